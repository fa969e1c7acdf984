// The mesh compressor and decompressor: skin weights, directions, UV sets,
// the round trip through the stored form at each level, and stored forms
// that do not hold together.
#include "MeshTestSupport.h"

#include <cmath>

#include "Runtime/Filters/Mesh/PackedBitVector.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Filters/Mesh/ChannelMasks.h"
#include "Tests/Runtime/Filters/Mesh/UnpackedInts.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using CompressedMeshTest = MeshFixture;


// A mesh of count vertices with every channel filled with varied values, two submeshes and a skin.
void FillVaried(Mesh& mesh, std::uint32_t count)
{
    mesh.GetSkin().resize(count);
    mesh.ResizeVertices(count, kPosition | kNormal | kColor | kUV | kUV2 | kTangent);
    VertexData& data = mesh.GetVertexData();
    auto positions = MakeStrideIterator<Vector3f>(data, kShaderChannelVertex);
    auto normals = MakeStrideIterator<Vector3f>(data, kShaderChannelNormal);
    auto tangents = MakeStrideIterator<Vector4f>(data, kShaderChannelTangent);
    auto uv = MakeStrideIterator<Vector2f>(data, kShaderChannelTexCoord0);
    auto uv2 = MakeStrideIterator<Vector2f>(data, kShaderChannelTexCoord1);
    auto colors = MakeStrideIterator<ColorRGBA8>(data, kShaderChannelColor);
    for (std::uint32_t v = 0; v < count; ++v)
    {
        const float a = float(v) * 0.7f;
        // With 40 vertices y runs from -1 to 8.75, the widest of the three axes. The position
        // tolerances of the round trip assume a range of at most 12.
        positions[v] = Vector3f(std::sin(a) * 3.0f, float(v) * 0.25f - 1.0f, std::cos(a) * 2.0f);
        // Unit length by construction, since 0.36 + 0.64 = 1. This matters because z is not stored
        // and has to be rebuilt from x and y.
        normals[v] = Vector3f(std::cos(a) * 0.6f, 0.0f, std::sin(a) * 0.6f) +
                     Vector3f(0.0f, 0.8f * (v % 2 ? 1.0f : -1.0f), 0.0f);
        tangents[v] = Vector4f(std::sin(a), 0.0f, std::cos(a), v % 3 ? 1.0f : -1.0f);
        uv[v] = Vector2f(float(v) / float(count), 0.5f);
        // The second set reaches almost to 2 in y, which is why the UV tolerances below are worked
        // out from a range of 2.
        uv2[v] = Vector2f(0.25f, float(v) / float(count) * 2.0f);
        colors[v] = ColorRGBA8(std::uint8_t(v), 2, 3, 255);
        BoneInfluence& influence = mesh.GetSkin()[v];
        influence.weight[0] = 0.5f;
        influence.weight[1] = 0.5f;
        // Bone indices stay within 0 to 3, in step with the four bind poses set at the end.
        influence.boneIndex[0] = int(v % 4);
        influence.boneIndex[1] = 1;
    }
    std::vector<std::uint16_t> indices;
    // Written as `v + 2 < count` because `count - 2` would wrap round for fewer than two vertices.
    // The loop gives count - 2 overlapping triangles, so 40 vertices make 114 indices.
    for (std::uint32_t v = 0; v + 2 < count; ++v)
        indices.insert(indices.end(), {std::uint16_t(v), std::uint16_t(v + 1), std::uint16_t(v + 2)});
    // The index buffer is sized in bytes, two for each 16-bit index.
    mesh.GetIndexBuffer().resize(indices.size() * 2);
    std::memcpy(mesh.GetIndexBuffer().data(), indices.data(), indices.size() * 2);
    mesh.GetSubMeshes().resize(2);
    mesh.GetSubMeshes()[0].indexCount = 6;
    // The first submesh takes six indices of two bytes, so the second starts at byte 12.
    mesh.GetSubMeshes()[1].firstByte = 12;
    // Needs a count of at least 4: fewer vertices give fewer than six indices, and the subtraction
    // would wrap round.
    mesh.GetSubMeshes()[1].indexCount = std::uint32_t(indices.size() - 6);
    mesh.GetSubMeshes()[1].topology = kMeshTriangleStrip;
    mesh.GetBindPoses().resize(4);
    mesh.GetBindPoses()[2].m_Data[12] = 5.0f;
    // These bounds do not follow from the positions, so a load that worked them out again instead
    // of reading them would fail the round trip.
    mesh.SetLocalAABB(AABB(Vector3f(0.5f, 1, 2), Vector3f(3, 4, 5)));
}
} // namespace

TEST_F(CompressedMeshTest, SkinWeightsQuantiseToThirtyFirstsWithAnImpliedFourth)
{
    // The codes of a vertex end as soon as they add up to 31, so one full weight needs one code
    // and one bone, and two halves need 15 + 16. If three codes fall short, the fourth weight is
    // not stored but gets the rest: 31 - 7 - 7 - 7 = 10. Its bone index is stored all the same,
    // which makes four bones for three codes.
    const struct
    {
        float weights[4];
        std::vector<std::uint32_t> codes;
        std::vector<std::uint32_t> bones;
        float decoded[4];
    } cases[] = {
        {{1, 0, 0, 0}, {31}, {4}, {1, 0, 0, 0}},
        {{0.5f, 0.5f, 0, 0}, {15, 16}, {4, 5}, {15 / 31.0f, 16 / 31.0f, 0, 0}},
        {{0.25f, 0.25f, 0.25f, 0.25f}, {7, 7, 7}, {4, 5, 6, 7}, {7 / 31.0f, 7 / 31.0f, 7 / 31.0f, 10 / 31.0f}},
        // Truncation leaves 30 of 31: the fourth bone carries the rest.
        {{0.2f, 0, 0.8f, 0}, {6, 0, 24}, {4, 5, 6, 7}, {6 / 31.0f, 0, 24 / 31.0f, 1 / 31.0f}},
    };
    for (const auto& c : cases)
    {
        Mesh& mesh = MakeMesh();
        Fill(mesh, 1, kPosition, {});
        mesh.GetSkin().resize(1);
        for (int j = 0; j < 4; ++j)
        {
            mesh.GetSkin()[0].weight[j] = c.weights[j];
            // Four different indices that do not start at 0, so a lost or shifted bone cannot pass
            // for the right one.
            mesh.GetSkin()[0].boneIndex[j] = 4 + j;
        }
        CompressedMesh compressed;
        compressed.Compress(mesh, 1);
        EXPECT_EQ(Unpacked(compressed.m_Weights), c.codes) << c.weights[0];
        EXPECT_EQ(Unpacked(compressed.m_BoneIndices), c.bones);
        Mesh& read = MakeMesh();
        ASSERT_TRUE(compressed.Decompress(read));
        ASSERT_EQ(read.GetSkin().size(), 1u);
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_EQ(read.GetSkin()[0].weight[j], c.decoded[j]) << c.weights[0] << " " << j;
            // A bone left without weight may have no stored index, as in the first two cases, so
            // its index is not checked.
            if (c.decoded[j] != 0)
            {
                EXPECT_EQ(read.GetSkin()[0].boneIndex[j], 4 + j);
            }
        }
    }
}

TEST_F(CompressedMeshTest, DirectionsKeepXAndYAndTheSignOfZ)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 2, kPosition | kNormal | kTangent, {});
    auto normals = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal);
    auto tangents = MakeStrideIterator<Vector4f>(mesh.GetVertexData(), kShaderChannelTangent);
    normals[0] = Vector3f(0.6f, 0.0f, -0.8f);
    normals[1] = Vector3f(0.0f, 0.0f, 1.0f);
    tangents[0] = Vector4f(0.0f, 0.6f, 0.8f, -1.0f);
    tangents[1] = Vector4f(1.0f, 0.0f, 0.0f, 1.0f);
    CompressedMesh compressed;
    compressed.Compress(mesh, 1);
    // One bit for each normal, set when z is positive: -0.8 gives 0 and 1.0 gives 1.
    EXPECT_EQ(Unpacked(compressed.m_NormalSigns), std::vector<std::uint32_t>({0, 1}));
    // Two bits for each tangent, z before w. The second tangent has z = 0, which counts as not
    // positive, and w = 1.
    EXPECT_EQ(Unpacked(compressed.m_TangentSigns), std::vector<std::uint32_t>({1, 0, 0, 1}));
    Mesh& read = MakeMesh();
    ASSERT_TRUE(compressed.Decompress(read));
    auto n = MakeStrideIterator<Vector3f>(read.GetVertexData(), kShaderChannelNormal);
    auto t = MakeStrideIterator<Vector4f>(read.GetVertexData(), kShaderChannelTangent);
    const float step = 1.2f / 255.0f;
    EXPECT_NEAR(n[0].x, 0.6f, step);
    // z is the root of 1 - x² - y² with the stored sign, so it takes on the errors of both
    // components and is allowed twice the step.
    EXPECT_NEAR(n[0].z, -0.8f, 2 * step);
    EXPECT_NEAR(n[1].z, 1.0f, 2 * step);
    EXPECT_NEAR(t[0].z, 0.8f, 2 * step);
    // w comes back exactly, because it is nothing but its sign bit.
    EXPECT_EQ(t[0].w, -1.0f);
    EXPECT_EQ(t[1].w, 1.0f);
}

TEST_F(CompressedMeshTest, UVSetsShareOneVectorAndASecondSetAloneIsDropped)
{
    Mesh& both = MakeMesh();
    Fill(both, 3, kPosition | kUV | kUV2, {});
    CompressedMesh compressed;
    compressed.Compress(both, 2);
    // Two sets of three vertices with two components each, all in one vector: 2 x 3 x 2 = 12.
    EXPECT_EQ(compressed.m_UV.m_NumItems, 12u);

    Mesh& secondOnly = MakeMesh();
    Fill(secondOnly, 3, kPosition | kUV2, {});
    LogCapture log;
    CompressedMesh dropped;
    dropped.Compress(secondOnly, 2);
    EXPECT_EQ(log.Count("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
                        "UVs will be dropped."),
              1);
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(dropped.m_UV.m_NumItems, 0u);
    // Only the UVs are lost: the three positions are still stored, as nine values.
    EXPECT_EQ(dropped.m_Vertices.m_NumItems, 9u);
}

// Written at a level and read back: the same submeshes, bind poses and
// bounds, every channel within the level's quantisation, and nothing in the
// plain index buffer, skin or vertex data of the stored form.
TEST_F(CompressedMeshTest, AMeshRoundTripsThroughTheStoredFormAtEachLevel)
{
    // Each tolerance is a range divided by the highest code of a bit count. For positions,
    // 1048575, 65535 and 1023 are the highest codes of 20, 16 and 10 bits.
    const struct
    {
        int level;
        float positionStep, uvStep, directionStep;
    } levels[] = {{1, 12.0f / 1048575, 2.0f / 65535, 2.0f / 255}, {2, 12.0f / 65535, 2.0f / 1023, 2.0f / 255},
                  {3, 12.0f / 1023, 2.0f / 255, 2.0f / 63}};
    for (const auto& level : levels)
    {
        Mesh& written = MakeMesh("Packed");
        FillVaried(written, 40);
        written.SetMeshCompression(level.level);
        ByteVector bytes;
        ASSERT_TRUE(WriteObjectToVector(written, bytes));
        ByteVector plain;
        // Writing at a level leaves the mesh in memory as it was, so the same object can be
        // written plain for the size comparison and then serve as the reference for every value
        // below.
        written.SetMeshCompression(0);
        ASSERT_TRUE(WriteObjectToVector(written, plain));
        EXPECT_LT(bytes.size(), plain.size());

        Mesh& read = MakeMesh("Read");
        ASSERT_TRUE(ReadObjectFromVector(read, bytes));
        LogCapture log;
        // The packed data is decoded in this call and not while the object is read, so the log is
        // captured around it.
        read.FinishLoad(0);
        EXPECT_TRUE(log.Messages().empty()) << level.level;
        EXPECT_EQ(read.GetMeshCompression(), level.level);
        ASSERT_EQ(read.GetVertexCount(), 40u);
        ASSERT_EQ(read.GetSubMeshCount(), 2);
        EXPECT_EQ(read.GetSubMeshes()[1].firstByte, 12u);
        EXPECT_EQ(read.GetSubMeshes()[1].topology, kMeshTriangleStrip);
        // Indices are packed without loss, unlike the positions, directions and UVs.
        EXPECT_EQ(read.GetIndexBuffer(), written.GetIndexBuffer());
        ASSERT_EQ(read.GetBindPoses().size(), 4u);
        EXPECT_EQ(read.GetBindPoses()[2].m_Data[12], 5.0f);
        EXPECT_EQ(read.GetLocalAABB().m_Center, Vector3f(0.5f, 1, 2));
        EXPECT_EQ(read.GetAvailableChannels(), written.GetAvailableChannels());
        ASSERT_EQ(read.GetSkin().size(), 40u);
        // The weight 0.5 was stored as 16 of 31 and does not come back as 0.5. The bone of vertex
        // 7 is 7 % 4 = 3.
        EXPECT_EQ(read.GetSkin()[7].weight[1], 16 / 31.0f);
        EXPECT_EQ(read.GetSkin()[7].boneIndex[0], 3);

        const VertexData& a = written.GetVertexData();
        const VertexData& b = read.GetVertexData();
        auto pa = MakeStrideIterator<Vector3f>(a, kShaderChannelVertex);
        auto pb = MakeStrideIterator<Vector3f>(b, kShaderChannelVertex);
        auto na = MakeStrideIterator<Vector3f>(a, kShaderChannelNormal);
        auto nb = MakeStrideIterator<Vector3f>(b, kShaderChannelNormal);
        auto ua = MakeStrideIterator<Vector2f>(a, kShaderChannelTexCoord1);
        auto ub = MakeStrideIterator<Vector2f>(b, kShaderChannelTexCoord1);
        auto ca = MakeStrideIterator<ColorRGBA8>(a, kShaderChannelColor);
        auto cb = MakeStrideIterator<ColorRGBA8>(b, kShaderChannelColor);
        for (std::uint32_t v = 0; v < 40; ++v)
        {
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(pb[v][k], pa[v][k], level.positionStep) << level.level << " " << v;
            ASSERT_NEAR(nb[v].y, na[v].y, level.directionStep);
            ASSERT_NEAR(ub[v].y, ua[v].y, level.uvStep);
            // Colours have to match exactly, with no tolerance.
            ASSERT_EQ(cb[v], ca[v]);
        }

        // The plain fields of the stored form are empty: read as plain, it has no geometry.
        const std::uint8_t flags[] = {std::uint8_t(level.level), 0, 1, 0, 0};
        std::size_t at = 0;
        // Searches for the level byte together with the bytes that follow it, since a single byte
        // would match in many places. `at` doubles as the sign that nothing was found, and the
        // loop stops at the first match.
        for (std::size_t i = 0; i + sizeof(flags) <= bytes.size() && at == 0; ++i)
            if (std::memcmp(bytes.data() + i, flags, sizeof(flags)) == 0)
                at = i;
        ASSERT_NE(at, 0u);
        // With the level set to 0 the same bytes are read as an uncompressed mesh, which shows
        // what the plain fields hold.
        bytes[at] = 0;
        Mesh& asPlain = MakeMesh("Plain");
        ASSERT_TRUE(ReadObjectFromVector(asPlain, bytes));
        EXPECT_EQ(asPlain.GetVertexCount(), 0u);
        EXPECT_TRUE(asPlain.GetIndexBuffer().empty());
        EXPECT_TRUE(asPlain.GetSkin().empty());
        // Bind poses are the exception: they are also present in the plain fields.
        EXPECT_EQ(asPlain.GetBindPoses().size(), 4u);
    }
}

// A level above 3 packs no bits: positions come back as the smallest value, not NaN.
TEST_F(CompressedMeshTest, AnUnknownLevelStoresZeroBitsThatUnpackToTheStart)
{
    Mesh& mesh = MakeMesh();
    Fill(mesh, 3, kPosition, {{0, 1, 2}});
    CompressedMesh compressed;
    compressed.Compress(mesh, 7);
    // With 0 bits the highest code is 0, and scaling by it would divide zero by zero. That is
    // where a NaN could come from.
    EXPECT_EQ(compressed.m_Vertices.m_BitSize, 0);
    Mesh& read = MakeMesh();
    ASSERT_TRUE(compressed.Decompress(read));
    auto positions = MakeStrideIterator<Vector3f>(read.GetVertexData(), kShaderChannelVertex);
    EXPECT_EQ(positions[2], Vector3f(0, 0, 0));
}

// Each damage is refused before anything is written: the mesh is left
// without vertices, indices or skin.
TEST_F(CompressedMeshTest, AStoredFormThatDoesNotHoldTogetherDecodesToNothing)
{
    Mesh& source = MakeMesh();
    // Six vertices make 18 position values and 12 indices, and the valid indices are 0 to 5. The
    // counts in the cases below are chosen against these.
    FillVaried(source, 6);
    CompressedMesh good;
    good.Compress(source, 1);
    const struct
    {
        const char* what;
        void (*damage)(CompressedMesh&);
    } cases[] = {
        {"bit size above 32", [](CompressedMesh& c) { c.m_Vertices.m_BitSize = 40; }},
        {"data shorter than the items", [](CompressedMesh& c) { c.m_Vertices.m_Data.pop_back(); }},
        {"int data shorter", [](CompressedMesh& c) { c.m_Colors.m_Data.resize(3); }},
        {"positions not a multiple of 3", [](CompressedMesh& c) { c.m_Vertices.m_NumItems -= 1; }},
        {"more than 65000 vertices",
         [](CompressedMesh& c) {
             // 0 bits for each item means that no data is needed, so the size check passes and
             // only the limit on vertices can refuse this form.
             c.m_Vertices.m_NumItems = 3 * 65001;
             c.m_Vertices.m_BitSize = 0;
         }},
        {"index not below the vertex count",
         [](CompressedMesh& c) {
             // 6 is the first index out of range for six vertices.
             std::vector<std::uint16_t> indices = {0, 1, 6};
             PackedBitVector::PackInts16(c.m_Triangles, indices.data(), 3);
         }},
        {"normals off", [](CompressedMesh& c) { c.m_NormalSigns.m_NumItems -= 1; }},
        {"uv off", [](CompressedMesh& c) { c.m_UV.m_NumItems = 6; }},
        {"colours off", [](CompressedMesh& c) { c.m_Colors.m_NumItems = 5; }},
        {"tangent signs off", [](CompressedMesh& c) { c.m_TangentSigns.m_NumItems = 6; }},
        {"bind poses not whole", [](CompressedMesh& c) {
             // 15 values of 32 bits fill the 60 bytes exactly. Only the count is wrong, one short
             // of a 4 x 4 matrix.
             c.m_BindPoses.m_NumItems = 15;
             c.m_BindPoses.m_Data.assign(60, 0);
             c.m_BindPoses.m_BitSize = 32;
         }},
        {"skin walk past the bone indices", [](CompressedMesh& c) { c.m_BoneIndices.m_NumItems -= 1; }},
        {"weights for more vertices",
         [](CompressedMesh& c) {
             // Each code of 31 completes a vertex by itself, so these describe 14 vertices where
             // the mesh has six.
             std::vector<std::uint32_t> weights(14, 31);
             PackedBitVector::PackInts(c.m_Weights, weights.data(), weights.size());
         }},
        {"bind poses without bits",
         [](CompressedMesh& c) {
             // A multiple of 16 that needs no data, so it passes for whole matrices and only its
             // size gives it away. Accepting it would mean room for more than 268 million
             // matrices.
             c.m_BindPoses.m_NumItems = 0xFFFFFFF0u;
             c.m_BindPoses.m_BitSize = 0;
         }},
        {"many items without bits",
         [](CompressedMesh& c) {
             // Divisible by 3 and again without data, so neither the triangle count nor the data
             // size looks wrong.
             c.m_Triangles.m_NumItems = 0xFFFFFFF0u;
             c.m_Triangles.m_BitSize = 0;
         }},
    };
    for (const auto& c : cases)
    {
        CompressedMesh damaged = good;
        c.damage(damaged);
        Mesh& read = MakeMesh();
        // The target starts with vertices, indices and a skin, so the checks below prove that a
        // refusal clears them.
        Fill(read, 3, kPosition, {{0, 1, 2}});
        read.GetSkin().resize(3);
        EXPECT_FALSE(damaged.Decompress(read)) << c.what;
        EXPECT_EQ(read.GetVertexCount(), 0u) << c.what;
        EXPECT_TRUE(read.GetIndexBuffer().empty()) << c.what;
        EXPECT_TRUE(read.GetSkin().empty()) << c.what;
    }
    // The undamaged form still decodes, so the refusals above come from the damage and not from
    // the source mesh.
    Mesh& read = MakeMesh();
    EXPECT_TRUE(good.Decompress(read));
    EXPECT_EQ(read.GetVertexCount(), 6u);
}

// A damaged stored form loads empty under one message naming the mesh.
TEST_F(CompressedMeshTest, ADamagedStoredFormLoadsEmptyWithOneMessage)
{
    Mesh& written = MakeMesh("Packed");
    Fill(written, 3, kPosition, {{0, 1, 2}});
    written.SetMeshCompression(1);
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(written, bytes));
    // The triangles: 3 items, 1 byte of data holding 0, 1, 2 with 2 bits.
    const std::uint8_t triangles[] = {3, 0, 0, 0, 1, 0, 0, 0, 0x24};
    std::size_t at = 0;
    // Looks for the item count and the data size as little-endian 32-bit numbers, then the packed
    // byte. The lowest bits come first: 0 + (1 << 2) + (2 << 4) = 0x24.
    for (std::size_t i = 0; i + sizeof(triangles) <= bytes.size() && at == 0; ++i)
        if (std::memcmp(bytes.data() + i, triangles, sizeof(triangles)) == 0)
            at = i;
    ASSERT_NE(at, 0u);
    // Only the item count changes and the data size stays, so the layout of the stream is intact
    // and reading still succeeds. The mismatch comes to light when FinishLoad decodes.
    bytes[at] = 5; // 10 bits need 2 bytes
    Mesh& read = MakeMesh("Read");
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    LogCapture log;
    read.FinishLoad(0);
    // The message says 'Packed' although the object was made as "Read": the name was loaded with
    // the rest of the data.
    EXPECT_EQ(log.Count("Mesh 'Packed' has a corrupted compressed form (level 1); it loads without vertices, "
                        "indices or skin"),
              1);
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(read.GetVertexCount(), 0u);
    // The submesh itself remains, but its index count is set to 0 so that it does not refer to
    // indices that are gone.
    EXPECT_EQ(read.GetSubMeshes()[0].indexCount, 0u);
    EXPECT_EQ(read.GetSharedVBO(kPosition), nullptr);
}
