// Skinning: the kernels against the plain loops, the written edge cases and
// the byte widths; the skin matrices; smooth normals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"

namespace
{
// Runs CalculateNormals over tightly packed arrays. The positions are taken by value because the
// iterator wants a pointer it could write through.
std::vector<Vector3f> Normals(std::vector<Vector3f> positions, const std::vector<std::uint32_t>& triangles)
{
    // Starting from (9, 9, 9) shows whether every entry is written: a vertex that no triangle uses
    // must come back as zero, not as this value.
    std::vector<Vector3f> normals(positions.size(), Vector3f(9, 9, 9));
    StrideIterator<Vector3f> out{reinterpret_cast<std::uint8_t*>(normals.data()), int(sizeof(Vector3f))};
    const StrideIterator<Vector3f> in{reinterpret_cast<std::uint8_t*>(positions.data()), int(sizeof(Vector3f))};
    CalculateNormals(in, triangles.data(), std::uint32_t(positions.size()), std::uint32_t(triangles.size() / 3), out);
    // The output iterator comes back one past the last normal, so exactly one normal was stepped
    // over per vertex.
    EXPECT_EQ(reinterpret_cast<Vector3f*>(out.pointer), normals.data() + normals.size());
    return normals;
}
} // namespace

TEST(CalculateNormals, OneTriangleFacesAlongItsWinding)
{
    // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1). Vertex 3 belongs to no
    // triangle and ends up zero.
    const auto normals = Normals({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(3, 3, 3)}, {0, 1, 2});
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(normals[v], Vector3f(0, 0, 1)) << v;
    EXPECT_EQ(normals[3], Vector3f(0, 0, 0));
}

TEST(CalculateNormals, SharedVerticesAverageByArea)
{
    // Faces with normals (0, 0, 1) and (1, 0, 0), sharing the edge (0,0,0)-(0,1,0).
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
                                             Vector3f(0, 0, 1)};
    // Both faces have the same area, so vertex 0 sums to (1, 0, 1) before it is normalised, which
    // gives 0.7071 on x and z. Vertices 1 and 3 each belong to one face and keep its normal.
    auto normals = Normals(positions, {0, 1, 2, 0, 2, 3});
    EXPECT_NEAR(normals[0].x, 0.70710678f, 1e-6f);
    EXPECT_EQ(normals[0].y, 0.0f);
    EXPECT_NEAR(normals[0].z, 0.70710678f, 1e-6f);
    EXPECT_EQ(normals[1], Vector3f(0, 0, 1));
    EXPECT_EQ(normals[3], Vector3f(1, 0, 0));

    // Twice the side gives four times the area: the shared normal leans towards x.
    auto larger = Normals({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 2)},
                          {0, 1, 2, 0, 2, 3});
    // The cross products are now (0, 0, 2) and (4, 0, 0), so x to z is 2. Averaging unit normals
    // instead of raw cross products would give 1.
    EXPECT_NEAR(larger[0].x / larger[0].z, 2.0f, 1e-5f);

    // Degenerate triangles and no triangles at all leave zeros.
    auto degenerate = Normals({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)}, {0, 1, 2});
    // Points on one line have a zero cross product. Its length must not be divided by, or the
    // result would be NaN instead of zero.
    EXPECT_EQ(degenerate[1], Vector3f(0, 0, 0));
    auto none = Normals({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {});
    EXPECT_EQ(none[0], Vector3f(0, 0, 0));
}

// ---- Skinning -----------------------------------------------------------------------------------
namespace
{
// The values index kStrides, and each step adds a channel to the one before, so a comparison with
// >= asks whether normals are present.
enum SkinnedChannels
{
    kSkinPos = 0,
    kSkinPosNormal = 1,
    kSkinPosNormalTangent = 2
};
// Bytes per packed vertex: a position of 3 floats is 12, a normal makes 24, and a tangent of 4
// floats makes 40.
const int kStrides[3] = {12, 24, 40};

// A packed stream 0 with its influences and poses, skinned into a
// destination with guard bytes on both sides.
struct SkinCase
{
    // Set these before FillRandom, which sizes the arrays from them, and call Record last.
    int bones = 1;
    int channels = kSkinPos;
    int vertexCount = 1;
    int boneCount = 3;
    int stride() const { return kStrides[channels]; }

    std::vector<std::uint8_t> source, influences;
    std::vector<Matrix4x4f> poses;
    std::vector<std::uint8_t> destination;
    static constexpr int kGuard = 64;
    // A byte of real output can happen to equal this value, so finding it does not prove that a
    // byte was skipped; finding another value does prove a write.
    static constexpr std::uint8_t kFill = 0xCD;

    // The seed fixes the data, so a failing case can be run again with the same input.
    void FillRandom(unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(-3.0f, 3.0f);
        source.resize(std::size_t(vertexCount) * stride());
        for (std::size_t i = 0; i < source.size(); i += 4)
        {
            const float f = value(random);
            std::memcpy(&source[i], &f, 4);
        }
        poses.resize(boneCount);
        for (Matrix4x4f& m : poses)
            for (float& f : m.m_Data)
                f = value(random);
        // One bone needs no weight, so its entry is a single 32-bit index. Otherwise all the
        // weights come first and then all the indices, 8 bytes per bone: 16 bytes for two bones
        // and 32 for four.
        const int entry = bones == 1 ? 4 : bones * 8;
        influences.resize(std::size_t(vertexCount) * entry);
        for (int v = 0; v < vertexCount; ++v)
        {
            std::uint8_t* at = &influences[std::size_t(v) * entry];
            for (int b = 0; b < bones && bones > 1; ++b)
            {
                // The weights are not made to add up to 1. The skinning code has to use them as
                // they are, so any rescaling in one path would show against another.
                const float w = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
                std::memcpy(at + 4 * b, &w, 4);
            }
            for (int b = 0; b < bones; ++b)
            {
                // Indices are kept below boneCount, so every one names a pose that exists.
                const std::int32_t index = std::int32_t(random() % unsigned(boneCount));
                std::memcpy(at + (bones == 1 ? 0 : 4 * bones) + 4 * b, &index, 4);
            }
        }
    }

    // Builds a record that borrows this case's arrays, poses included. Resizing them afterwards
    // would leave its pointers dangling. Each call also resets the destination to the fill, so two
    // paths can be run one after the other from the same start.
    SkinMeshInfo Record()
    {
        destination.assign(source.size() + 2 * kGuard, kFill);
        SkinMeshInfo info;
        info.bonesPerVertex = bones;
        info.compactSkin = influences.data();
        info.boneCount = boneCount;
        info.inVertices = source.data();
        info.outVertices = destination.data() + kGuard;
        info.inStride = info.outStride = stride();
        // The offsets are set even when the channel is absent; the two skin flags below decide
        // whether they are used.
        info.normalOffset = 12;
        info.tangentOffset = 24;
        info.skinNormals = channels >= kSkinPosNormal;
        info.skinTangents = channels == kSkinPosNormalTangent;
        info.vertexCount = vertexCount;
        info.cachedPose = poses.data();
        return info;
    }
    const std::uint8_t* Out() const { return destination.data() + kGuard; }
    Vector3f Vec3(int vertex, int offset) const
    {
        Vector3f v;
        // Copied out because a byte buffer may not simply be read as a vector.
        std::memcpy(&v, Out() + vertex * stride() + offset, 12);
        return v;
    }
    // Bytes outside [first, first + count) of the destination still hold the fill.
    bool UntouchedOutside(std::size_t first, std::size_t count) const
    {
        // The range counts from the start of the output, behind the front guard. An empty range
        // therefore checks the whole buffer, guards and output alike.
        for (std::size_t i = 0; i < destination.size(); ++i)
            if ((i < kGuard + first || i >= kGuard + first + count) && destination[i] != kFill)
                return false;
        return true;
    }
    bool Untouched() const { return UntouchedOutside(0, 0); }
};

void SetPoint(SkinCase& c, int vertex, int offset, float x, float y, float z, float w = 0.0f)
{
    const float values[4] = {x, y, z, w};
    // Offset 24 is the tangent, the one channel with a fourth float. Elsewhere 12 bytes are
    // written and w is ignored, so that the next channel is not overwritten. Call this after
    // FillRandom, which gives the source its size.
    std::memcpy(&c.source[std::size_t(vertex) * c.stride() + offset], values, offset == 24 ? 16 : 12);
}

// Two bones at 0.5 each on every vertex.
void HalfAndHalf(SkinCase& c)
{
    // The bone count must be set before FillRandom, so that every entry is laid out in 16 bytes.
    // Weights then go to the first 8 bytes and indices to the last 8. Halves are exact in binary,
    // which lets the tests compare without a tolerance.
    c.bones = 2;
    c.boneCount = 2;
    c.FillRandom(1);
    for (int v = 0; v < c.vertexCount; ++v)
    {
        const float w[2] = {0.5f, 0.5f};
        const std::int32_t i[2] = {0, 1};
        std::memcpy(&c.influences[std::size_t(v) * 16], w, 8);
        std::memcpy(&c.influences[std::size_t(v) * 16 + 8], i, 8);
    }
}

// A quarter turn: the cosine is 0 and the sine is 1 or -1. The x axis goes to (0, sine, 0), so the
// two signs send it in opposite directions.
Matrix4x4f RotationZ(float sine)
{
    Matrix4x4f m;
    m.Get(0, 0) = 0.0f;
    m.Get(1, 1) = 0.0f;
    m.Get(1, 0) = sine;
    m.Get(0, 1) = -sine;
    return m;
}
} // namespace

// Every kernel family (the wide one is the vector one on a processor
// without AVX, the widest the wide one without AVX-512), at counts that end
// the wide and widest kernels' four-vertex steps at each remainder, against
// the plain loops.
TEST(SkinMesh, KernelsAndPlainLoopsAgreeBitForBit)
{
    for (SkinKernelFamily family : {kSkinVectorKernels, kSkinWideKernels, kSkinWidestKernels})
        for (int vertexCount : {37, 1, 2, 3, 4, 5, 6, 7})
            for (int bones : {1, 2, 4})
                for (int channels : {kSkinPos, kSkinPosNormal, kSkinPosNormalTangent})
                {
                    SkinCase c;
                    c.bones = bones;
                    c.channels = channels;
                    c.vertexCount = vertexCount;
                    c.boneCount = 5;
                    // Each mix of bones, channels and count gets its own seed; two bones with
                    // normals on 37 vertices use 20 + 1 + 3700 = 3721. The family is not part of
                    // it, so all three families face the same data.
                    c.FillRandom(unsigned(bones * 10 + channels + vertexCount * 100));
                    // Directions of -0s, whose sums keep or lose the sign by the
                    // poses' signs: a path that adds +0 to a direction shows.
                    for (int v = 0; v < vertexCount && channels != kSkinPos; v += 3)
                        SetPoint(c, v, 12, -0.0f, -0.0f, -0.0f);
                    SkinMeshInfo record = c.Record();
                    ASSERT_TRUE(SkinMeshWithKernels(record, family));
                    // A copy is needed because the next Record refills the destination.
                    const std::vector<std::uint8_t> byKernels = c.destination;
                    record = c.Record();
                    SkinMeshGeneric(record);
                    // Whole buffers are compared as bytes, so +0 and -0 count as different. The
                    // kernels must follow the same order of operations as the plain loops, not
                    // just come close. Once the buffers are equal, checking the guards of one
                    // covers both.
                    EXPECT_EQ(byKernels, c.destination) << "family " << family << ", " << bones << " bones, channels "
                                                        << channels << ", " << vertexCount << " vertices";
                    EXPECT_TRUE(c.UntouchedOutside(0, c.source.size()));
                }
}

TEST(SkinMesh, OneVertexWritesExactlyItsWidth)
{
    // Paths 0 to 2 are cast to kernel families and path 3 is the plain loop. With one vertex, a
    // store wider than the vertex has no next vertex to hide in and lands in the guard.
    for (int channels : {kSkinPos, kSkinPosNormal, kSkinPosNormalTangent})
        for (int path : {0, 1, 2, 3})
        {
            SkinCase c;
            c.channels = channels;
            c.FillRandom(7);
            const SkinMeshInfo record = c.Record();
            if (path == 3)
                SkinMeshGeneric(record);
            else
                (void)SkinMeshWithKernels(record, SkinKernelFamily(path));
            EXPECT_TRUE(c.UntouchedOutside(0, std::size_t(c.stride()))) << c.stride() << " path " << path;
            // The guard check alone would pass if nothing were written, for instance when a kernel
            // declines. Counting bytes catches that. More than half is asked, not all, because
            // some output bytes may equal the fill by chance.
            std::size_t written = 0;
            for (int i = 0; i < c.stride(); ++i)
                written += c.Out()[i] != SkinCase::kFill;
            EXPECT_GT(written, std::size_t(c.stride() / 2)) << c.stride();
        }
}

TEST(SkinMesh, OneBoneWithTheIdentityPoseCopiesByteForByte)
{
    for (int channels : {kSkinPos, kSkinPosNormal, kSkinPosNormalTangent})
    {
        SkinCase c;
        c.channels = channels;
        c.vertexCount = 9;
        c.boneCount = 1;
        c.FillRandom(3);
        // Replaced after FillRandom, which had put random values in it. With one bone in the case
        // every index is 0, so all vertices use this pose.
        c.poses[0].SetIdentity();
        SkinMesh(c.Record());
        EXPECT_EQ(0, std::memcmp(c.Out(), c.source.data(), c.source.size())) << channels;
    }
}

TEST(SkinMesh, TwoHalfBonesBlendWithoutRenormalising)
{
    SkinCase c;
    c.channels = kSkinPosNormalTangent;
    c.vertexCount = 2;
    HalfAndHalf(c);
    // Vertex 0 on translations; vertex 1 on opposite quarter turns about z.
    c.poses[0].SetTranslate(Vector3f(2, 0, 0));
    c.poses[1].SetTranslate(Vector3f(0, 2, 0));
    SetPoint(c, 0, 0, 0, 0, 0);
    SetPoint(c, 0, 12, 0, 0, 1);
    SetPoint(c, 0, 24, 1, 0, 0, -1.0f);
    SkinMesh(c.Record());
    // The two poses move the origin to (2, 0, 0) and (0, 2, 0), and half of each gives (1, 1, 0).
    // The normal is a direction, so translation leaves it alone.
    EXPECT_EQ(c.Vec3(0, 0), Vector3f(1, 1, 0));
    EXPECT_EQ(c.Vec3(0, 12), Vector3f(0, 0, 1));
    float w;
    std::memcpy(&w, c.Out() + 36, 4);
    EXPECT_EQ(w, -1.0f) << "the tangent's w stays";

    c.vertexCount = 1;
    // Vertex 0 is used again with new poses, and the source is cut to its 40 bytes. The turns send
    // the normal (1, 0, 0) to (0, 1, 0) and (0, -1, 0), whose halves cancel. The zero must stand:
    // a path that normalised the result would not return it.
    c.poses[0] = RotationZ(1.0f);
    c.poses[1] = RotationZ(-1.0f);
    SetPoint(c, 0, 12, 1, 0, 0);
    c.source.resize(40);
    SkinMesh(c.Record());
    EXPECT_EQ(c.Vec3(0, 12), Vector3f(0, 0, 0));
}

TEST(SkinMesh, TangentsWithoutNormalsSkinPositionsOnly)
{
    SkinCase c;
    c.channels = kSkinPosNormalTangent;
    c.vertexCount = 3;
    c.FillRandom(5);
    SkinMeshInfo record = c.Record();
    record.skinNormals = false;
    // False means that the kernels did nothing and another path has to take over, so they must
    // decline before the first write. SkinMesh then reaches the plain loops, which skin the 12
    // position bytes and leave bytes 12 to 39 alone, although skinTangents is still set.
    EXPECT_FALSE(SkinMeshWithKernels(record)) << "the kernels decline";
    EXPECT_TRUE(c.Untouched());
    SkinMesh(record);
    for (int v = 0; v < c.vertexCount; ++v)
    {
        EXPECT_NE(c.Out()[v * 40], SkinCase::kFill);
        for (int i = 12; i < 40; ++i)
            EXPECT_EQ(c.Out()[v * 40 + i], SkinCase::kFill) << v << ":" << i;
    }
}

TEST(SkinMesh, NothingIsWrittenForAnOddBoneCountOrNoVertices)
{
    struct Case
    {
        int bonesPerVertex;
        int vertexCount;
    };
    // The bone counts handled are 1, 2 and 4. The first three rows break that and the last two
    // have no vertices, one of them through a negative count that must not be taken for a huge
    // unsigned one.
    for (const Case& test : {Case{3, 4}, Case{0, 4}, Case{-2, 4}, Case{4, 0}, Case{1, -1}})
    {
        SkinCase c;
        c.bones = 4;
        c.channels = kSkinPosNormal;
        c.vertexCount = 4;
        c.FillRandom(9);
        SkinMeshInfo record = c.Record();
        // The counts are changed in the finished record, so all its pointers and strides stay
        // valid and the count alone has to stop the work.
        record.bonesPerVertex = test.bonesPerVertex;
        record.vertexCount = test.vertexCount;
        // True here means that the call is settled, with nothing to do, unlike the false that
        // passes a layout on to the plain loops.
        EXPECT_TRUE(SkinMeshWithKernels(record));
        SkinMeshGeneric(record);
        EXPECT_TRUE(c.Untouched()) << test.bonesPerVertex << " bones, " << test.vertexCount << " vertices";
    }
}

TEST(SkinMesh, PlainLoopsHonourStridesOffsetsAndTheCopiedBlock)
{
    // Source vertex of 48 bytes: position 0, two words to copy at 12, normal
    // at 20, a word left alone at 32, tangent ... none; destination stride 36.
    const int inStride = 48, outStride = 36, count = 3;
    std::vector<std::uint8_t> source(std::size_t(inStride) * count), out(std::size_t(outStride) * count, 0xCD);
    for (int v = 0; v < count; ++v)
    {
        const float p[3] = {float(v), 1, 2}, n[3] = {0, 1, 0};
        // The first word differs from vertex to vertex, so a block copied from the wrong vertex is
        // noticed.
        const std::uint32_t words[2] = {0x11111111u * unsigned(v + 1), 0xABCDEF01u};
        std::memcpy(&source[v * inStride], p, 12);
        std::memcpy(&source[v * inStride + 12], words, 8);
        std::memcpy(&source[v * inStride + 20], n, 12);
    }
    const std::int32_t bone[3] = {0, 0, 0};
    Matrix4x4f pose;
    pose.SetTranslate(Vector3f(10, 0, 0));
    SkinMeshInfo info;
    info.bonesPerVertex = 1;
    info.compactSkin = bone;
    info.boneCount = 1;
    info.inVertices = source.data();
    info.outVertices = out.data();
    info.inStride = inStride;
    info.outStride = outStride;
    // The copied block runs from 12 to 20, where the normal begins. A size of 9 rounds down to two
    // words; a third would lie on the normal.
    info.copyDataOffset = 12;
    info.copyDataSize = 9; // two whole words
    info.normalOffset = 20;
    info.skinNormals = true;
    info.vertexCount = count;
    info.cachedPose = &pose;
    EXPECT_FALSE(SkinMeshWithKernels(info)) << "not a packed layout";
    SkinMesh(info);
    for (int v = 0; v < count; ++v)
    {
        Vector3f p, n;
        std::memcpy(&p, &out[v * outStride], 12);
        std::memcpy(&n, &out[v * outStride + 20], 12);
        // The pose moves positions by 10 along x, so vertex v lands at 10 + v, while the normal is
        // not translated.
        EXPECT_EQ(p, Vector3f(10.0f + float(v), 1, 2));
        EXPECT_EQ(n, Vector3f(0, 1, 0));
        EXPECT_EQ(0, std::memcmp(&out[v * outStride + 12], &source[v * inStride + 12], 8));
        // Byte 32 follows the normal and is inside the output stride but belongs to no channel, so
        // it must keep the fill.
        EXPECT_EQ(out[v * outStride + 32], 0xCD);
    }
}

TEST(SkinMeshInfo, StartsZeroedAndReleasesItsMatricesOnce)
{
    // Counted as a difference, since other live records would otherwise upset the numbers.
    const int live = GetLiveSkinPoseCount();
    SkinMeshInfo info;
    EXPECT_EQ(info.cachedPose, nullptr);
    EXPECT_EQ(info.vertexCount, 0);
    EXPECT_EQ(info.bonesPerVertex, 0);
    info.Allocate(3);
    ASSERT_NE(info.cachedPose, nullptr);
    // The matrices start on a 64-byte boundary, the size of one matrix, so each of them lies
    // within a single 64-byte block.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info.cachedPose) % 64, 0u);
    EXPECT_EQ(info.boneCount, 3);
    EXPECT_EQ(GetLiveSkinPoseCount(), live + 1);
    info.Release();
    // The second call must find nothing left to release; counting it again would bring the live
    // count below where it began.
    info.Release();
    EXPECT_EQ(GetLiveSkinPoseCount(), live);

    // Next frame's record of as many bones or fewer takes the released block: no heap call.
    const std::uint64_t calls = GetMemoryManager().GetHeapAllocationCallCount();
    SkinMeshInfo next;
    next.Allocate(2);
    // Two matrices fit in the block that three had used, so the heap call counter stands still.
    EXPECT_EQ(GetMemoryManager().GetHeapAllocationCallCount(), calls);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(next.cachedPose) % 64, 0u);
    next.Release();
}

TEST(MultiplyMatrixArrayWithBase4x4, FormsTheInnerProductFirstInTheWrittenOrder)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    Matrix4x4f base, a[3], b[3], out[3];
    for (Matrix4x4f* m : {&base, &a[0], &a[1], &a[2], &b[0], &b[1], &b[2]})
        for (float& f : m->m_Data)
            f = value(random);
    // Floating-point products are not associative: base x (a x b) and (base x a) x b can differ in
    // the last bits. The comparison below is by bytes, so the grouping is part of what the
    // function promises.
    MultiplyMatrixArrayWithBase4x4(base, a, b, out, 3);
    // The reference product adds its four terms one at a time, from 0 to 3, since a different
    // order of addition could round differently.
    auto product = [](const Matrix4x4f& x, const Matrix4x4f& y) {
        Matrix4x4f r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
            {
                float sum = x.Get(row, 0) * y.Get(0, c);
                sum = sum + x.Get(row, 1) * y.Get(1, c);
                sum = sum + x.Get(row, 2) * y.Get(2, c);
                sum = sum + x.Get(row, 3) * y.Get(3, c);
                r.Get(row, c) = sum;
            }
        return r;
    };
    for (int i = 0; i < 3; ++i)
    {
        const Matrix4x4f expected = product(base, product(a[i], b[i]));
        EXPECT_EQ(0, std::memcmp(&out[i], &expected, 64)) << i;
    }

    // Translations compose: base (1,0,0) after a (0,2,0) after b (0,0,3).
    Matrix4x4f tBase, tA, tB, composed;
    tBase.SetTranslate(Vector3f(1, 0, 0));
    tA.SetTranslate(Vector3f(0, 2, 0));
    tB.SetTranslate(Vector3f(0, 0, 3));
    MultiplyMatrixArrayWithBase4x4(tBase, &tA, &tB, &composed, 1);
    EXPECT_EQ(composed.GetPosition(), Vector3f(1, 2, 3));
}
