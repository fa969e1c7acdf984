/*
 * Turns a screen rectangle and a source rectangle into a small indexed triangle list and draws it
 * from a chunk of the device's dynamic vertex buffer, with the caller's material or a built-in
 * one. The two shorter entry points pass the whole 0 to 1 source rectangle on to DrawGUITexture,
 * which does the work. The chunk has to be filled and released before it is drawn, and the texture
 * has to be in the material's sheet before SetPass. Between calls this code itself keeps just the
 * built-in material's instance ID.
 */
#include "Runtime/Camera/RenderLayers/GUITexture.h"

#include <cmath>
#include <cstring>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The geometry -----------------------------------------------------------------------------------
namespace
{
float Snap(float value)
{
    // Halves go up, below zero too: 2.5 becomes 3 and -2.5 becomes -2.
    return std::floor(value + 0.5f);
}
} // namespace

int BuildGUITextureGeometry(const Rectf& screenRect, const Rectf& sourceRect, const GUITextureBorders& borders,
                            int textureWidth, int textureHeight, const ColorRGBA8& color,
                            GUITextureVertex* vertices, std::uint16_t* indices, int& indexCount)
{
    // Both edges are snapped, rather than the origin and the size, so rectangles that share an
    // edge still share it afterwards. An x of 10.4 with a width of 5.3 gives the edges 10 and 16.
    const float x0 = Snap(screenRect.x), x1 = Snap(screenRect.x + screenRect.width);
    const float y0 = Snap(screenRect.y), y1 = Snap(screenRect.y + screenRect.height);
    const float u0 = sourceRect.x, u1 = sourceRect.x + sourceRect.width;
    const float v0 = sourceRect.y, v1 = sourceRect.y + sourceRect.height;
    if (!borders.Any())
    {
        // V runs against screen Y: the y1 edge takes v0 and the y0 edge takes v1.
        vertices[0] = GUITextureVertex{x0, y1, 0.0f, color, u0, v0};
        vertices[1] = GUITextureVertex{x1, y1, 0.0f, color, u1, v0};
        vertices[2] = GUITextureVertex{x0, y0, 0.0f, color, u0, v1};
        vertices[3] = GUITextureVertex{x1, y0, 0.0f, color, u1, v1};
        const std::uint16_t quad[] = {0, 2, 1, 1, 2, 3};
        std::memcpy(indices, quad, sizeof(quad));
        indexCount = 6;
        return 4;
    }
    const float w = float(textureWidth), h = float(textureHeight);
    // Rows from the Y1 edge, columns from the X0 edge.
    const float rowY[4] = {y1, y1 - float(borders.bottom), y0 + float(borders.top), y0};
    // A border covers as many texels as screen pixels: 8 pixels of a texture 64 high take 8 screen
    // pixels and 0.125 of V. The division is by the whole texture's size, even when the source
    // rectangle covers a part of it.
    const float rowV[4] = {v0, v0 + float(borders.bottom) / h, v1 - float(borders.top) / h, v1};
    const float columnX[4] = {x0, x0 + float(borders.left), x1 - float(borders.right), x1};
    const float columnU[4] = {u0, u0 + float(borders.left) / w, u1 - float(borders.right) / w, u1};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            vertices[4 * r + c] = GUITextureVertex{columnX[c], rowY[r], 0.0f, color, columnU[c], rowV[r]};
    indexCount = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // The vertex below the cell's first corner is 4 further on. Row 1, column 2 gives i =
            // 6 and the triangles 6, 10, 7 and 7, 10, 11.
            const std::uint16_t i = std::uint16_t(4 * r + c);
            const std::uint16_t cell[] = {i, std::uint16_t(i + 4), std::uint16_t(i + 1),
                                          std::uint16_t(i + 1), std::uint16_t(i + 4), std::uint16_t(i + 5)};
            std::memcpy(indices + indexCount, cell, sizeof(cell));
            indexCount += 6;
        }
    return 16;
}

// ---- Drawing -------------------------------------------------------------------------------------------
namespace
{
const int kHiddenDontSave = 13;

bool IsPowerOfTwo(int value)
{
    // A power of two has a single bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero would pass
    // the mask test, hence the first condition.
    return value > 0 && (value & (value - 1)) == 0;
}

// Made once from the built-in shader; made again only after it was destroyed.
Material* GetGUITextureMaterial()
{
    // An ID is kept instead of a pointer, so a destroyed material shows up as a failed Resolve and
    // not as a dangling pointer.
    static std::int32_t instanceID = 0;
    if (Material* material = PPtr<Material>(instanceID).Resolve())
        return material;
    // Cleared first, so a failed creation leaves no old ID behind and the next call tries again.
    instanceID = 0;
    Object* shader = GetBuiltinResourceManager().GetResource(kShaderClassID, "Internal-GUITexture.shader");
    Material* material = shader != nullptr ? Material::CreateMaterial(*shader, kHiddenDontSave) : nullptr;
    if (material != nullptr)
        instanceID = material->GetInstanceID();
    return material;
}

// The stored share of the device texture at the level the limit selects. 100 over 128 gives 50 /
// 64 = 0.78125 with a limit of 1 and 12 / 16 = 0.75 with a limit of 3, as the shifts drop
// fractions. A device size shifted down to zero gives 1.
float DeviceScale(int dataSize, int deviceSize, int limit)
{
    const int shiftedDevice = deviceSize >> limit;
    return shiftedDevice != 0 ? float(dataSize >> limit) / float(shiftedDevice) : 1.0f;
}
} // namespace

void SetGUITextureProperty(Prismoda::PropertySheet& sheet, Texture* texture)
{
    const FastPropertyName mainTexture("_MainTex");
    sheet.SetTexture(mainTexture, texture);
    if (texture == nullptr || sheet.GetTextureProperty(mainTexture) == nullptr)
        return;
    float sx = texture->GetUVScale().x;
    float sy = texture->GetUVScale().y;
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    const bool padded =
        texture->GetClassIDVirtual() == kTexture2DClassID && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height));
    if (padded)
    {
        // The master limit drops mip levels, so it counts only for a texture that has them.
        const int limit = texture->HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
        sx *= DeviceScale(width, texture->GetGLWidth(), limit);
        sy *= DeviceScale(height, texture->GetGLHeight(), limit);
    }
    sheet.SetTextureWithPlacement(mainTexture, texture, sx, sy, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // The sheet bound the scaled copy; texel for pixel needs the padded one,
    // whose stored part the scale above picks out.
    if (padded)
        if (Prismoda::TexEnv* environment = sheet.GetTexEnvRaw(mainTexture))
            environment->SetTextureIDWithUVScale(texture->GetTextureID(), texture->GetUVScale().x,
                                                 texture->GetUVScale().y);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, const GUITextureBorders& borders,
                    const ColorRGBA8& color, Material* material)
{
    Material* builtin = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (!IsGfxDevice())
        return;
    GUITextureVertex vertices[kGUITextureMaxVertices];
    std::uint16_t indices[kGUITextureMaxIndices];
    int indexCount = 0;
    const int vertexCount = BuildGUITextureGeometry(screenRect, sourceRect, borders, texture->GetDataWidth(),
                                                    texture->GetDataHeight(), color, vertices, indices, indexCount);
    // These channels have to describe GUITextureVertex exactly, because whole vertices are copied
    // into the chunk as bytes.
    const std::uint32_t channels =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* chunkVertices = nullptr;
    void* chunkIndices = nullptr;
    if (!vbo.GetChunk(channels, unsigned(vertexCount), unsigned(indexCount), DynamicVBO::kDrawIndexedTriangles,
                      &chunkVertices, &chunkIndices))
        return;
    std::memcpy(chunkVertices, vertices, sizeof(GUITextureVertex) * size_t(vertexCount));
    std::memcpy(chunkIndices, indices, sizeof(std::uint16_t) * size_t(indexCount));
    vbo.ReleaseChunk(unsigned(vertexCount), unsigned(indexCount));

    Material* drawWith = material != nullptr ? material : builtin;
    if (drawWith == nullptr)
        return;
    if (Prismoda::PropertySheet* sheet = drawWith->GetProperties())
        SetGUITextureProperty(*sheet, texture);
    const int passes = drawWith->GetPassCount();
    // The same chunk is drawn again for each pass; a pass without channel assigns is skipped.
    for (int pass = 0; pass < passes; ++pass)
        if (const ChannelAssigns* assigns = drawWith->SetPass(pass))
            vbo.DrawChunk(*assigns);
}

void DrawGUITextureWithBorder(const Rectf& screenRect, Texture* texture, const GUITextureBorders& borders,
                              const ColorRGBA8& color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), borders, color, material);
}

void DrawGUITextureSimple(const Rectf& screenRect, Texture* texture, const ColorRGBA8& color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), GUITextureBorders(), color, material);
}
