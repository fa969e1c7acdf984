// Textured GUI rectangles: snapping, the plain quad, the nine-slice, a
// null texture, and which copy of a texture the GUI binds.
#include <gtest/gtest.h>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The tests compare only the alpha, 40, with what arrives in the vertices.
const ColorRGBA8 kTint(10, 20, 30, 40);
}

TEST(GUITexture, ARectangleSnapsToWholePixelsAsTwoTriangles)
{
    // The arrays are sized for the largest result, since the builder writes into them without
    // being told their length.
    GUITextureVertex vertices[kGUITextureMaxVertices];
    std::uint16_t indices[kGUITextureMaxIndices];
    int indexCount = 0;
    // Edges are rounded, not the size: the left edge 10.4 becomes 10 and the right edge 10.4 +
    // 100.2 = 110.6 becomes 111, a width of 101. Vertically 20.6 becomes 21 and 71.1 becomes 71.
    const int vertexCount = BuildGUITextureGeometry(Rectf(10.4f, 20.6f, 100.2f, 50.5f), Rectf(0.0f, 0.0f, 1.0f, 1.0f),
                                                    GUITextureBorders(), 64, 64, kTint, vertices, indices, indexCount);
    ASSERT_EQ(vertexCount, 4);
    ASSERT_EQ(indexCount, 6);
    // The two triangles share the diagonal between vertices 1 and 2.
    EXPECT_EQ(std::vector<std::uint16_t>(indices, indices + 6), std::vector<std::uint16_t>({0, 2, 1, 1, 2, 3}));
    // (X0, Y1, U0, V0), (X1, Y1, U1, V0), (X0, Y0, U0, V1), (X1, Y0, U1, V1).
    const float expected[4][4] = {{10, 71, 0, 0}, {111, 71, 1, 0}, {10, 21, 0, 1}, {111, 21, 1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(vertices[i].x, expected[i][0]) << i;
        EXPECT_EQ(vertices[i].y, expected[i][1]) << i;
        EXPECT_EQ(vertices[i].u, expected[i][2]) << i;
        EXPECT_EQ(vertices[i].v, expected[i][3]) << i;
        EXPECT_EQ(vertices[i].z, 0.0f);
        EXPECT_EQ(vertices[i].color.a, 40);
    }
}

TEST(GUITexture, BordersCutANineSliceWithFixedEdges)
{
    GUITextureVertex vertices[kGUITextureMaxVertices];
    std::uint16_t indices[kGUITextureMaxIndices];
    int indexCount = 0;
    GUITextureBorders borders;
    // The same 5 counts as texels in the 64 by 64 texture and as pixels on screen, which is why
    // the edges keep their size while the middle stretches.
    borders.left = borders.right = borders.top = borders.bottom = 5;
    const int vertexCount = BuildGUITextureGeometry(Rectf(0.0f, 0.0f, 100.0f, 40.0f), Rectf(0.0f, 0.0f, 1.0f, 1.0f),
                                                    borders, 64, 64, kTint, vertices, indices, indexCount);
    // A nine-slice is a grid of 4 by 4 vertices. Its 9 cells take two triangles each, so 9 * 6 =
    // 54 indices.
    ASSERT_EQ(vertexCount, 16);
    ASSERT_EQ(indexCount, 54);
    EXPECT_FLOAT_EQ(vertices[1].u, 5.0f / 64.0f);
    // The far border is measured from the opposite side: (64 - 5) / 64 in the texture and 100 - 5
    // = 95 on screen.
    EXPECT_FLOAT_EQ(vertices[2].u, 59.0f / 64.0f);
    EXPECT_FLOAT_EQ(vertices[4].v, 5.0f / 64.0f);
    EXPECT_FLOAT_EQ(vertices[8].v, 59.0f / 64.0f);
    EXPECT_EQ(vertices[1].x, 5.0f);
    EXPECT_EQ(vertices[2].x, 95.0f);
    // Vertices run row by row, so rows start at 0, 4 and 8. The first row has the largest y, 40,
    // and the next ones follow at 40 - 5 = 35 and at 5, while v grows from row to row.
    EXPECT_EQ(vertices[0].y, 40.0f);
    EXPECT_EQ(vertices[4].y, 35.0f);
    EXPECT_EQ(vertices[8].y, 5.0f);
    // The middle cell: corner 5.
    EXPECT_EQ(std::vector<std::uint16_t>(indices + 24, indices + 30), std::vector<std::uint16_t>({5, 9, 6, 6, 9, 10}));
    // The last cell has corner 10 and the pattern c, c+4, c+1, c+1, c+4, c+5, so the final index
    // is 10 + 5 = 15, the last vertex of the grid.
    EXPECT_EQ(indices[53], 15);
}

TEST(GUITexture, ANullTextureIsReportedAndNothingIsTaken)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    // Has to exist before the draw call to catch its message.
    LogCapture log;
    DrawGUITextureSimple(Rectf(0, 0, 10, 10), nullptr, kTint, nullptr);
    EXPECT_EQ(log.Count("DrawGUITexture: texture is null"), 1);
    // The null check must come before a chunk is requested from the dynamic buffer, so the count
    // stays at zero.
    EXPECT_EQ(device.GetDynamicVBO().GetChunkVertexCount(), 0u);
    SetGfxDevice(nullptr);
}

TEST(GUITexture, TheChunkHoldsTheInterleavedVertices)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    Object* texture = CreateObjectFromClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    texture->Reset();
    static_cast<Texture2D*>(texture)->InitTexture(64, 64, 4, 0, 1);
    GUITextureBorders borders;
    // One border that is not zero is enough for the nine-slice. The other three stay at zero, yet
    // all 16 vertices and 54 indices are still written.
    borders.left = 5;
    DrawGUITextureWithBorder(Rectf(0, 0, 32, 32), static_cast<Texture*>(texture), borders, kTint, nullptr);
    const DynamicVBO& vbo = device.GetDynamicVBO();
    // The vertices go into the buffer in the struct's own layout, so a field added to
    // GUITextureVertex changes the stride as well.
    EXPECT_EQ(vbo.GetChunkStride(), int(sizeof(GUITextureVertex)));
    EXPECT_EQ(vbo.GetChunkVertexCount(), 16u);
    EXPECT_EQ(vbo.GetChunkIndexCount(), 54u);
    DestroyEngineObject(texture);
    // The device is a local variable, so the global pointer is cleared before it goes out of
    // scope.
    SetGfxDevice(nullptr);
}

// A material property binds the texture's main ID (for other than
// power-of-two sizes the scaled copy); the GUI binds the padded copy with the
// scale to its stored part, keeping the main ID as the one assigned.
TEST(GUITexture, TheGUIBindsThePaddedCopyWhereAMaterialBindsTheScaledOne)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    const struct
    {
        // The scale is the stored size over the padded size. 100x60 is padded to 128x64 and 64x20
        // to 64x32, giving 20 / 32 = 0.625 for y. 64x32 is already a power of two both ways, so it
        // needs no second copy.
        int width, height;
        bool padded;
        float scaleX, scaleY;
    } cases[] = {
        {100, 60, true, 100.0f / 128.0f, 60.0f / 64.0f},
        {64, 20, true, 1.0f, 20.0f / 32.0f},
        {64, 32, false, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        Texture2D* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        texture->Reset();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1));
        texture->UploadTexture(false);
        // The two IDs differ exactly when there is a padded copy. For 64x32 they are equal, and
        // the binding checks below then expect one and the same ID.
        ASSERT_EQ(texture->GetTextureID() != texture->GetMainTextureID(), c.padded) << c.width << "x" << c.height;
        const FastPropertyName mainTexture("_MainTex");

        Prismoda::PropertySheet material;
        material.SetTexture(mainTexture, texture);
        const Prismoda::TexEnv& bound = *material.GetTexEnvRaw(mainTexture);
        EXPECT_EQ(bound.GetEffectiveTextureID(), texture->GetMainTextureID()) << c.width << "x" << c.height;

        Prismoda::PropertySheet gui;
        SetGUITextureProperty(gui, texture);
        const Prismoda::TexEnv& drawn = *gui.GetTexEnvRaw(mainTexture);
        // The effective ID is the one that gets bound, while the plain ID on the next line still
        // names the main texture.
        EXPECT_EQ(drawn.GetEffectiveTextureID(), texture->GetTextureID()) << c.width << "x" << c.height;
        EXPECT_EQ(drawn.GetTextureID(), texture->GetMainTextureID()) << c.width << "x" << c.height;
        // x and y of this vector are the scale.
        const Vector4f scaleOffset = *gui.GetTextureProperty(mainTexture)->scaleOffset;
        EXPECT_FLOAT_EQ(scaleOffset.x, c.scaleX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(scaleOffset.y, c.scaleY) << c.width << "x" << c.height;
        DestroyEngineObject(texture);
    }
    SetGfxDevice(nullptr);
}
