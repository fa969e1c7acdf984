/*
 * Keeps a cube texture as six equal images in one Texture2D buffer. InitTexture checks the face
 * size and allocates the images, RebuildMipMap fills the smaller levels of each face, and
 * UploadTexture passes the whole buffer to the device. Uploading a texture that is not readable
 * frees its pixels, so mip maps must be rebuilt before that. Stored data may bypass the checks in
 * InitTexture, so the later steps test the shape again.
 */
#include "Runtime/Graphics/Texture/Cubemap.h"

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/TextureLog.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(Cubemap, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

namespace
{
// A power of two shares no bit with the number below it: 8 & 7 is 0, while 6 & 5 is 4. Zero and
// negative values are refused.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
} // namespace

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(kFaceCount)
{
}

// The caller's image count is ignored in favour of kFaceCount.
bool Cubemap::InitTexture(int width, int height, int format, std::uint32_t options, int)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
    {
        Texture2DErrorObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        Texture2DErrorObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, options, kFaceCount);
}

void Cubemap::UploadTexture(bool dontUseSubImage)
{
    if (!GetDeviceCapabilities().hasCubeMaps)
        return;
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kFaceCount)
        Texture2DErrorObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
    // A stored cube map whose pixels cannot back six square faces of its size
    // would have the device read past them: it is not uploaded.
    if (m_Data == nullptr || m_ImageCount < kFaceCount || m_Width != m_Height || m_Width != GetGLWidth() ||
        m_Width == 0)
        return;
    // The first upload passes 1 even if the caller allows a sub-image update, as there is no
    // earlier upload to update.
    if (IsGfxDevice())
        GetGfxDevice().UploadTextureCube(m_TexID, m_Data, m_CompleteImageSize, GetGLWidth(), m_TextureFormat,
                                         CountMipmaps(), dontUseSubImage || !m_Uploaded ? 1u : 0u);
    m_TextureSettings.m_WrapMode = 1;
    ApplySettings();
    m_Uploaded = true;
    if (!m_IsReadable)
    {
        FreePixels();
        m_CompleteImageSize = 0;
    }
}

void Cubemap::RebuildMipMap()
{
    if (m_Data == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        Texture2DErrorObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != kFaceCount)
    {
        Texture2DErrorObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // Faces of a stored cube map that are not square hold fewer bytes than a square chain writes.
    if (m_Width != m_Height)
        return;
    // Faces lie m_CompleteImageSize bytes apart, so face 2 starts at twice that size.
    for (int face = 0; face < kFaceCount; ++face)
        CreateMipMap(m_Data + std::int64_t(face) * m_CompleteImageSize, m_Width, m_Width, 1, m_TextureFormat);
}
