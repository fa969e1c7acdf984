// Texture2D: construction, initialisation, reading, readability and pixel
// access. The device upload and extraction are in Texture2DUpload.cpp, the
// upload queue in Texture2DUploadQueue.cpp.
#include "Runtime/Graphics/Texture/Texture2D.h"

#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/TextureLog.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/TextUtilities.h"

// Keeps the CPU pixel buffer of a 2D texture in step with the fields that describe it. InitTexture
// and PrepareReadImageData both check size and format, allocate one zeroed block for the frames
// and recompute the power-of-two device size. Pixel writes change only that block; Apply then
// rebuilds mip maps if asked and uploads, so it has to follow SetPixel for a change to show. A
// null m_Data means there are no CPU pixels, and the two uploaded flags tell which device textures
// exist.
IMPLEMENT_OBJECT_CLASS(Texture2D, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

namespace
{
// Zero passes as well, since 0 & -1 is 0, so an empty texture counts as power-of-two.
bool IsPowerOfTwoOrZero(int value) { return (value & (value - 1)) == 0; }

// Doubles from 1 until value is reached: 100 gives 128, 64 stays 64, and 0 gives 1, so the result
// can be divided by. The 1 << 30 cap keeps the shift from overflowing int.
int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

int Log2OfNextPowerOfTwo(int value)
{
    int log = 0;
    while ((1 << log) < value && log < 30)
        ++log;
    return log;
}

bool IsPVRTCFormat(int format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }

// Allocation and release both derive the label here, so a buffer goes back under the label it was
// taken with, provided both callers pass the same object label.
MemoryLabel TextureDataLabel(MemoryLabel objectLabel)
{
    return objectLabel == kMemTextureCache ? kMemTextureCache : kMemTexture;
}

const char kNotReadableMessage[] = "Texture '%s' is not readable, the texture memory can not be accessed from scripts. "
                                   "You can make the texture readable in the Texture Import Settings.";
} // namespace

int CalculateMipLevelForSize(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight)
{
    // The side that shrinks more decides. From 100 x 60 to 32 x 32 the differences are 7 - 5 = 2
    // and 6 - 5 = 1, so level 2 is chosen; enlarging ends as level 0. The caller still has to
    // clamp the result to the mip chain it has.
    const int byWidth = Log2OfNextPowerOfTwo(sourceWidth) - Log2OfNextPowerOfTwo(destinationWidth);
    const int byHeight = Log2OfNextPowerOfTwo(sourceHeight) - Log2OfNextPowerOfTwo(destinationHeight);
    const int level = byWidth > byHeight ? byWidth : byHeight;
    return level > 0 ? level : 0;
}

std::uint8_t* AllocateTextureData(std::int64_t size, int format, MemoryLabel objectLabel)
{
    // The spare pixel makes the request nonzero even for an empty uncompressed texture, so a 0 x 0
    // texture can have a non-null m_Data. The limit is tested on the 64-bit sum, because buffer
    // sizes are passed on as int elsewhere.
    const std::int64_t total = size + (IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixel(format));
    if (size < 0 || total > std::numeric_limits<std::int32_t>::max())
        return nullptr;
    void* data = MallocWithLabel(std::size_t(total), 32, TextureDataLabel(objectLabel), 1, OVANA_SOURCE_FILE,
                                 __LINE__);
    if (data != nullptr)
        std::memset(data, 0, std::size_t(total));
    return static_cast<std::uint8_t*>(data);
}

void FreeTextureData(std::uint8_t* data, MemoryLabel objectLabel) { FreeWithLabel(data, TextureDataLabel(objectLabel)); }

// ---- Life cycle -------------------------------------------------------------------------------
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_SecondaryTexID = IsGfxDevice() ? GetGfxDevice().CreateTextureID() : GfxDevice::NextTextureID();
}

Texture2D::~Texture2D()
{
    // Leaves the queue before anything is freed, so that no queued entry outlives the object. The
    // ID is given back last, after the texture made under it is deleted.
    LeaveUploadQueue();
    UnloadFromGfxDevice();
    if (IsGfxDevice())
        GetGfxDevice().FreeTextureID(m_SecondaryTexID);
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings = GLTextureSettings();
}

void Texture2D::FreePixels()
{
    // m_CompleteImageSize is left alone here, so a caller that drops the pixels without replacing
    // them has to clear it itself.
    FreeTextureData(m_Data, GetMemoryLabel());
    m_Data = nullptr;
}

void Texture2D::UnloadFromGfxDevice()
{
    FreePixels();
    if (IsGfxDevice())
    {
        if (m_Uploaded)
            GetGfxDevice().DeleteTexture(m_TexID);
        if (m_SecondaryUploaded)
            GetGfxDevice().DeleteTexture(m_SecondaryTexID);
    }
    // Cleared even without a device; the next UploadTexture then asks for new storage instead of
    // updating a deleted texture.
    m_Uploaded = false;
    m_SecondaryUploaded = false;
}

void Texture2D::RecomputeSizes()
{
    m_GLWidth = NextPowerOfTwo(m_Width);
    m_GLHeight = NextPowerOfTwo(m_Height);
    SetTexelSize(1.0f / float(m_GLWidth), 1.0f / float(m_GLHeight));
}

int Texture2D::CountMipmaps() const
{
    // Counts the chain of the device size, not of the stored pixels, which can be one level
    // shorter: 100 x 60 has 7 levels, 128 x 64 has 8.
    return m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1;
}

// ---- Initialisation ---------------------------------------------------------------------------
bool Texture2D::InitTexture(int width, int height, int format, std::uint32_t options, int imageCount)
{
    if (width < 0 || width > kMaxSize || height < 0 || height > kMaxSize)
    {
        Texture2DErrorObject("Texture has out of range widht / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        Texture2DErrorObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const std::int64_t frameSize = (options & kMipmapMask) != 0 ? CalculateImageMipMapSize(width, height, format)
                                                                 : CalculateImageSize(width, height, format);
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    // frameSize is held to 32 bits first, so its product with the int imageCount cannot overflow
    // 64 bits. An imageCount of 0 passes; UploadTexture skips such a texture.
    if (imageCount < 0 || frameSize > limit || frameSize * imageCount + GetBytesPerPixel(format) > limit)
        return false;
    // Allocated before the old state is touched, so a failed call leaves the previous pixels and
    // fields as they were.
    std::uint8_t* data = AllocateTextureData(frameSize * imageCount, format, GetMemoryLabel());
    if (data == nullptr)
        return false;

    if ((options & kDontReleasePreviousMask) == 0)
        UnloadFromGfxDevice();
    else
        FreePixels(); // the device textures stay; the old buffer has no other owner
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = int(frameSize);
    m_Data = data;
    m_MipMap = (options & kMipmapMask) != 0;
    m_InitOptions = options;
    m_ImageCount = imageCount;
    m_PowerOfTwo = IsPowerOfTwoOrZero(width) && IsPowerOfTwoOrZero(height);
    RecomputeSizes();
    return true;
}

bool Texture2D::PrepareReadImageData(std::int32_t byteCount)
{
    UnloadFromGfxDevice();
    const bool noPixels = byteCount == 0 && m_CompleteImageSize == 0;
    bool sound = !noPixels && byteCount > 0 && m_Width >= 0 && m_Width <= kMaxSize && m_Height >= 0 &&
                 m_Height <= kMaxSize && m_ImageCount > 0 && IsValidTextureFormat(m_TextureFormat);
    if (sound)
    {
        const std::int64_t frameSize = m_MipMap ? CalculateImageMipMapSize(m_Width, m_Height, m_TextureFormat)
                                                : CalculateImageSize(m_Width, m_Height, m_TextureFormat);
        // byteCount arrives as a product cut to 32 bits, so it is compared with the full 64-bit
        // product; a stored size and count that wrapped round cannot match and lead to a short
        // buffer.
        sound = frameSize == m_CompleteImageSize && frameSize * m_ImageCount == byteCount &&
                (!IsPVRTCFormat(m_TextureFormat) ||
                 (IsPowerOfTwoOrZero(m_Width) && IsPowerOfTwoOrZero(m_Height)));
    }
    if (sound)
        m_Data = AllocateTextureData(byteCount, m_TextureFormat, GetMemoryLabel());
    if (!sound && !noPixels)
        Texture2DErrorObject(Format("Texture '%s' has image data that does not match its size and format (%d x %d, "
                                    "format %d, %d bytes); its pixels are dropped",
                                    GetName(), m_Width, m_Height, m_TextureFormat, byteCount),
                             GetInstanceID());
    // Covers unsound data and a failed allocation alike, so the size field does not promise bytes
    // that are not there.
    if (m_Data == nullptr)
        m_CompleteImageSize = 0;
    // A dimension no texture has reads as none; a texture with pixels is two-dimensional.
    if (m_TextureDimension < kTexDimNone || m_TextureDimension >= kTexDimCount)
        m_TextureDimension = kTexDimNone;
    if (m_TextureDimension == kTexDimNone && m_Data != nullptr)
        m_TextureDimension = kTexDim2D;
    // Pixels were only allocated for sizes in range, so this affects pixel-less textures alone. It
    // precedes RecomputeSizes, which would otherwise round the bad values.
    if (m_Width < 0 || m_Width > kMaxSize || m_Height < 0 || m_Height > kMaxSize)
        m_Width = m_Height = 0;
    RecomputeSizes();
    return m_Data != nullptr;
}

// ---- Loading ----------------------------------------------------------------------------------
void Texture2D::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Returning here keeps a texture without pixels from logging UploadTexture's missing-memory
    // error in these modes.
    if ((mode == 0 || mode == 4) && m_Data == nullptr)
        return;
    if ((mode & 2) != 0 && m_Uploaded)
        return;
    UploadTexture(false);
}

void Texture2D::FinishLoadThreaded() { QueueForUpload(); }

// ---- Readability and mip maps -----------------------------------------------------------------
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // Set before the upload because UploadTexture frees the CPU copy at its end when m_IsReadable
    // is false. m_PixelsReleased makes ReloadToGfxDevice return at once.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_PixelsReleased = true;
    }
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipmaps)
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

void Texture2D::UpdateImageData()
{
    // Mip maps come first, since the upload may free the pixels they are built from.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap() { UploadTexture(false); }

void Texture2D::RebuildMipMap()
{
    if (m_Data == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        Texture2DErrorObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    for (int frame = 0; frame < m_ImageCount; ++frame)
        CreateMipMap(m_Data + std::int64_t(frame) * m_CompleteImageSize, m_Width, m_Height, 1, m_TextureFormat);
}

void Texture2D::ApplySettings()
{
    const int colorSpace = GetDeviceColorSpace();
    ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), m_MipMap, colorSpace);
    if (m_SecondaryUploaded)
        ApplyTextureSettings(m_TextureSettings, m_SecondaryTexID, GetDimension(), m_MipMap, colorSpace);
    NotifyMipBiasChanged();
}

// ---- Pixel access -----------------------------------------------------------------------------
bool Texture2D::GetWriteImageReference(ImageReference* image, int frame, int mipLevel)
{
    if (m_Data == nullptr || IsCompressedTextureFormat(m_TextureFormat) || frame < 0 || frame >= m_ImageCount ||
        mipLevel < 0 || mipLevel >= (m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1))
        return false;
    const int width = std::max(m_Width >> mipLevel, 1);
    const int height = std::max(m_Height >> mipLevel, 1);
    // Skips whole frames and the larger levels of this one. In a 4 x 4 RGBA32 texture with mip
    // maps, level 1 of frame 1 starts at 84 + 64 = 148 bytes. The reference points into m_Data and
    // dangles once the pixels are freed or replaced.
    std::uint8_t* data = m_Data + CalculateMipMapsSize(m_Width, m_Height, m_TextureFormat, mipLevel) +
                         std::int64_t(frame) * m_CompleteImageSize;
    *image = ImageReference(width, height, int(GetRowBytesFromWidthAndFormat(width, m_TextureFormat)),
                            m_TextureFormat, data);
    return true;
}

bool Texture2D::CheckHasPixelData() const
{
    if (m_Data != nullptr)
        return true;
    if (m_IsReadable)
        Texture2DErrorObject(Format("Texture '%s' has no data", GetName()), GetInstanceID());
    else
        Texture2DErrorObject(Format(kNotReadableMessage, GetName()), GetInstanceID());
    return false;
}

ColorRGBAf Texture2D::GetPixelBilinear(int frame, float u, float v)
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckHasPixelData())
        return white;
    if (frame < 0 || frame >= m_ImageCount)
    {
        Texture2DErrorObject(Format("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                                    m_ImageCount - 1),
                             GetInstanceID());
        return white;
    }
    // An empty texture can pass the pixel test because of the spare pixel, so the size needs its
    // own test before sampling.
    if (m_Width == 0 || m_Height == 0)
        return white;
    return GetImagePixelBilinear(m_Data + std::int64_t(frame) * m_CompleteImageSize, m_Width, m_Height,
                                 m_TextureFormat, m_TextureSettings.m_WrapMode, u, v);
}

void Texture2D::SetPixel(int frame, int x, int y, const ColorRGBAf& color)
{
    if (!CheckHasPixelData())
        return;
    if (frame < 0 || frame >= m_ImageCount)
    {
        Texture2DErrorObject(Format("SetPixel called on an undefined image (valid values are 0 - %d",
                                    m_ImageCount - 1),
                             GetInstanceID());
        return;
    }
    ImageReference image;
    // Level 0 only, and only in the CPU copy: smaller levels and the device texture stay as they
    // were until Apply.
    if (!GetWriteImageReference(&image, frame, 0))
    {
        Texture2DErrorObject(IsCompressedTextureFormat(m_TextureFormat)
                                 ? "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"
                                 : "Unable to retrieve image reference",
                             GetInstanceID());
        return;
    }
    if (image.GetImageData() == nullptr)
        return; // an empty level (0 x 0) has nothing to write
    // Formats the pixel writer does not handle log its unsupported-format message.
    SetImagePixel(image, x, y, m_TextureSettings.m_WrapMode, color);
}
