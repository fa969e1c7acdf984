// The strided vertex transform: which path each channel set takes, kernel
// output against the written order of operations bit for bit, the scale
// both paths give directions, and reads and writes that stop exactly at the
// ends of the source and destination (buffers fenced by unreadable pages).
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Filters/Mesh/TransformVertices.h"

namespace
{
enum Channel
{
    kPosition,
    kNormal,
    kColor,
    kUV,
    kUV2,
    kTangent,
    kChannelCount
};
const int kOffsets[kChannelCount] = {0, 12, 24, 28, 36, 44};
const int kSizes[kChannelCount] = {12, 12, 4, 8, 8, 16};
const int kFullStride = 60;

// Channels wanted: bit c of mask for channel c (the position always).
bool Wants(std::uint32_t mask, int channel)
{
    return channel == kPosition || (mask & (1u << channel)) != 0;
}

// A single stream holding exactly the wanted channels, packed in channel order.
struct PackedLayout
{
    explicit PackedLayout(std::uint32_t mask)
    {
        for (int c = 0; c < kChannelCount; ++c)
            if (Wants(mask, c))
            {
                offsets[c] = stride;
                stride += kSizes[c];
            }
            else
                offsets[c] = -1;
    }
    int offsets[kChannelCount];
    int stride = 0;
};

// Bytes that end exactly where a page nobody may touch begins: reading or
// writing one byte past the end faults.
class FencedBytes
{
public:
    explicit FencedBytes(std::size_t size) : m_Size(size)
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        m_Mapped = ((size + page - 1) / page + 1) * page;
        void* base = mmap(nullptr, m_Mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_Base = static_cast<std::uint8_t*>(base);
        mprotect(m_Base + m_Mapped - page, page, PROT_NONE);
        m_Data = m_Base + m_Mapped - page - size;
    }
    ~FencedBytes() { munmap(m_Base, m_Mapped); }
    FencedBytes(const FencedBytes&) = delete;
    FencedBytes& operator=(const FencedBytes&) = delete;
    std::uint8_t* data() { return m_Data; }
    std::size_t size() const { return m_Size; }

private:
    std::uint8_t* m_Base;
    std::uint8_t* m_Data;
    std::size_t m_Size, m_Mapped;
};

// Values that do not add up exactly, so a different order of operations shows.
float Awkward(int i)
{
    return std::sin(float(i) * 0.731f) * 3.7f + 0.1f * float(i % 7);
}

void FillVertices(std::uint8_t* bytes, std::size_t size)
{
    for (std::size_t i = 0; i + 4 <= size; i += 4)
    {
        const float value = Awkward(int(i / 4));
        std::memcpy(bytes + i, &value, 4);
    }
}

Matrix4x4f AwkwardMatrix()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = Awkward(100 + i);
    return m;
}

struct Channels
{
    StridedChannel of[kChannelCount];
};

Channels ChannelsOf(const std::uint8_t* base, const int* offsets, int stride, std::uint32_t mask)
{
    Channels channels;
    for (int c = 0; c < kChannelCount; ++c)
        if (Wants(mask, c))
            channels.of[c] = {base + offsets[c], stride};
    return channels;
}

void Transform(VertexTransformKernels kernels, const Channels& c, std::uint8_t* out, const Matrix4x4f& m,
               unsigned count, bool multiStream)
{
    TransformVerticesStridedWith(kernels, c.of[kPosition], c.of[kNormal], c.of[kColor], c.of[kUV], c.of[kUV2],
                                 c.of[kTangent], out, m, count, multiStream);
}

// The kernels' operation order, written out: p' = ((c3 + c0 x) + c1 y) + c2 z,
// d' = (c0 x + c1 y) + c2 z, each product rounded before its sum.
void ReferenceKernelVertex(const Matrix4x4f& m, const std::uint8_t* vertex, const int* offsets, std::uint32_t mask,
                           std::uint8_t* out)
{
    const float* c = m.m_Data;
    float p[3];
    std::memcpy(p, vertex + offsets[kPosition], 12);
    for (int row = 0; row < 3; ++row)
    {
        const float sum0 = c[12 + row] + c[0 + row] * p[0];
        const float sum1 = sum0 + c[4 + row] * p[1];
        const float value = sum1 + c[8 + row] * p[2];
        std::memcpy(out + 4 * row, &value, 4);
    }
    out += 12;
    const auto direction = [&](const std::uint8_t* from) {
        float d[3];
        std::memcpy(d, from, 12);
        for (int row = 0; row < 3; ++row)
        {
            const float product0 = c[0 + row] * d[0];
            const float product1 = c[4 + row] * d[1];
            const float sum = product0 + product1;
            const float value = sum + c[8 + row] * d[2];
            std::memcpy(out + 4 * row, &value, 4);
        }
        out += 12;
    };
    if (Wants(mask, kNormal))
        direction(vertex + offsets[kNormal]);
    for (int extra : {kColor, kUV, kUV2})
        if (Wants(mask, extra))
        {
            std::memcpy(out, vertex + offsets[extra], std::size_t(kSizes[extra]));
            out += kSizes[extra];
        }
    if (Wants(mask, kTangent))
    {
        direction(vertex + offsets[kTangent]);
        std::memcpy(out, vertex + offsets[kTangent] + 12, 4);
    }
}

int PackedSize(std::uint32_t mask)
{
    return PackedVertexSize(Wants(mask, kNormal), Wants(mask, kColor), Wants(mask, kUV), Wants(mask, kUV2),
                            Wants(mask, kTangent));
}

VertexTransformPath PathOf(std::uint32_t mask, bool multiStream)
{
    return ChooseVertexTransformPath(Wants(mask, kNormal), Wants(mask, kColor), Wants(mask, kUV), Wants(mask, kUV2),
                                     Wants(mask, kTangent), multiStream);
}

std::uint32_t Mask(std::initializer_list<int> channels)
{
    std::uint32_t mask = 0;
    for (int c : channels)
        mask |= 1u << c;
    return mask;
}

// The wide family is the vector one where the processor lacks AVX: the
// fence and order tests then run the vector kernels twice.
const VertexTransformKernels kKernelFamilies[] = {kVertexTransformVectorKernels, kVertexTransformScalarKernels,
                                                  kVertexTransformWideKernels};

const char* FamilyName(VertexTransformKernels kernels)
{
    return kernels == kVertexTransformScalarKernels ? " (scalar)"
           : kernels == kVertexTransformWideKernels ? " (wide)"
                                                    : " (vector)";
}
} // namespace

TEST(TransformVerticesStrided, ChoosesItsTableEntryOrTheGeneralLoopByTheWantedChannels)
{
    struct Case
    {
        const char* name;
        std::uint32_t mask;
        bool multiStream;
        VertexTransformTable table;
        int extraWords;
        int bytesPerVertex;
    } const kCases[] = {
        {"position alone", 0, false, kVertexTransformPositions, 0, 12},
        {"position and uv", Mask({kUV}), false, kVertexTransformPositions, 2, 20},
        {"position, colour, uv, uv2", Mask({kColor, kUV, kUV2}), false, kVertexTransformPositions, 5, 32},
        {"position and normal", Mask({kNormal}), false, kVertexTransformPositionsNormals, 0, 24},
        {"position, normal, colour, uv", Mask({kNormal, kColor, kUV}), false, kVertexTransformPositionsNormals, 3, 36},
        {"all six", Mask({kNormal, kColor, kUV, kUV2, kTangent}), false, kVertexTransformPositionsNormalsTangents, 5,
         60},
        {"normal and tangent", Mask({kNormal, kTangent}), false, kVertexTransformPositionsNormalsTangents, 0, 40},
        {"colour and uv2 without uv", Mask({kColor, kUV2}), false, kVertexTransformGeneralLoop, 3, 24},
        {"colour and uv2 without uv, with normal and tangent", Mask({kNormal, kColor, kUV2, kTangent}), false,
         kVertexTransformGeneralLoop, 3, 52},
        {"tangent without normal", Mask({kTangent}), false, kVertexTransformGeneralLoop, 0, 28},
        {"a channel in stream 1", Mask({kUV}), true, kVertexTransformGeneralLoop, 2, 20},
        {"all six with a channel in stream 1", Mask({kNormal, kColor, kUV, kUV2, kTangent}), true,
         kVertexTransformGeneralLoop, 5, 60},
    };
    for (const Case& c : kCases)
    {
        const VertexTransformPath path = PathOf(c.mask, c.multiStream);
        EXPECT_EQ(path.table, c.table) << c.name;
        if (c.table != kVertexTransformGeneralLoop)
        {
            EXPECT_EQ(path.extraWords, c.extraWords) << c.name;
        }
        EXPECT_EQ(PackedSize(c.mask), c.bytesPerVertex) << c.name;
    }
}

TEST(TransformVerticesStrided, KernelsMatchTheWrittenOrderOfOperationsBitForBit)
{
    // Every channel set the tables take, on a stream laid out with every
    // channel (so extras and tangents lie where the full layout puts them).
    const unsigned kVertices = 7;
    std::vector<std::uint8_t> source(std::size_t(kVertices) * kFullStride);
    FillVertices(source.data(), source.size());
    const Matrix4x4f matrix = AwkwardMatrix();
    std::set<std::pair<int, int>> entries;
    for (std::uint32_t mask = 0; mask < (1u << kChannelCount); mask += 2)
    {
        if (PathOf(mask, false).table == kVertexTransformGeneralLoop)
            continue;
        entries.insert({PathOf(mask, false).table, PathOf(mask, false).extraWords});
        const int outStride = PackedSize(mask);
        std::vector<std::uint8_t> expected(std::size_t(kVertices) * outStride);
        for (unsigned v = 0; v < kVertices; ++v)
            ReferenceKernelVertex(matrix, &source[v * kFullStride], kOffsets, mask, &expected[v * outStride]);
        const Channels channels = ChannelsOf(source.data(), kOffsets, kFullStride, mask);
        for (VertexTransformKernels kernels : kKernelFamilies)
        {
            std::vector<std::uint8_t> out(expected.size(), 0xAB);
            Transform(kernels, channels, out.data(), matrix, kVertices, false);
            EXPECT_EQ(0, std::memcmp(out.data(), expected.data(), out.size()))
                << "channel mask " << mask << FamilyName(kernels);
        }
    }
    EXPECT_EQ(entries.size(), 18u) << "three tables of six entries, each run";
}

TEST(TransformVerticesStrided, SignedZerosInfinitiesAndNaNsGiveTheScalarBitsInEveryFamily)
{
    // Directions whose every product is a zero of either sign, with an
    // infinity against a zero column, or with one NaN: the wide kernels add a
    // -0 to the normal's sums, which must leave each of them as it is.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float kNormals[][3] = {
        {-0.0f, -0.0f, -0.0f}, {0.0f, -0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {0.0f, 0.0f, 0.0f},
        {inf, 1.0f, -0.0f},    {nan, 2.0f, 3.0f},   {-inf, -0.0f, 1.0f},  {1e-45f, -1e-45f, 1e38f},
    };
    const unsigned kVertices = sizeof(kNormals) / sizeof(kNormals[0]);
    std::vector<std::uint8_t> source(std::size_t(kVertices) * kFullStride);
    FillVertices(source.data(), source.size());
    for (unsigned v = 0; v < kVertices; ++v)
    {
        const float position[3] = {-0.0f, kNormals[v][1], kNormals[v][2]};
        std::memcpy(&source[v * kFullStride + kOffsets[kPosition]], position, 12);
        std::memcpy(&source[v * kFullStride + kOffsets[kNormal]], kNormals[v], 12);
    }
    // Negative entries, zeros of both signs and no translation.
    Matrix4x4f matrix;
    matrix.SetZero();
    const float entries[16] = {-1.0f, 0.0f, -0.0f, 0.0f, 0.0f, 2.0f, -0.0f, 0.0f,
                               -0.0f, 0.5f, -3.0f, 0.0f, -0.0f, 0.0f, -0.0f, 1.0f};
    std::memcpy(matrix.m_Data, entries, sizeof(entries));
    for (std::uint32_t mask : {Mask({kNormal}), Mask({kNormal, kUV}), Mask({kNormal, kColor, kUV, kUV2, kTangent})})
    {
        const Channels channels = ChannelsOf(source.data(), kOffsets, kFullStride, mask);
        std::vector<std::uint8_t> expected(std::size_t(kVertices) * PackedSize(mask));
        Transform(kVertexTransformScalarKernels, channels, expected.data(), matrix, kVertices, false);
        for (VertexTransformKernels kernels : kKernelFamilies)
        {
            std::vector<std::uint8_t> out(expected.size(), 0xAB);
            Transform(kernels, channels, out.data(), matrix, kVertices, false);
            EXPECT_EQ(0, std::memcmp(out.data(), expected.data(), out.size()))
                << "channel mask " << mask << FamilyName(kernels);
        }
    }
}

TEST(TransformVerticesStrided, NoVerticesWriteNothingOnEitherPath)
{
    std::vector<std::uint8_t> source(std::size_t(kFullStride), 0);
    const Matrix4x4f matrix = AwkwardMatrix();
    for (std::uint32_t mask : {0u, Mask({kUV}), Mask({kNormal, kColor, kUV, kUV2, kTangent}), Mask({kTangent})})
        for (bool multiStream : {false, true})
            for (VertexTransformKernels kernels : kKernelFamilies)
            {
                std::vector<std::uint8_t> out(64, 0xAB);
                Transform(kernels, ChannelsOf(source.data(), kOffsets, kFullStride, mask), out.data(), matrix, 0,
                          multiStream);
                EXPECT_EQ(out, std::vector<std::uint8_t>(64, 0xAB)) << "channel mask " << mask;
                // Nowhere to write at all is fine too.
                Transform(kernels, ChannelsOf(source.data(), kOffsets, kFullStride, mask), nullptr, matrix, 0,
                          multiStream);
            }
}

TEST(TransformVerticesStrided, ReadsAndWritesStopAtTheEndsOfTheStreamAndTheDestination)
{
    // The source stream holds exactly the wanted channels and ends at an
    // unreadable page, as does the destination: one byte too far faults. The
    // general loop is run too, with the stream flagged as a second one.
    const unsigned kVertices = 5;
    const Matrix4x4f matrix = AwkwardMatrix();
    for (std::uint32_t mask = 0; mask < (1u << kChannelCount); mask += 2)
    {
        const PackedLayout layout(mask);
        FencedBytes source(std::size_t(kVertices) * layout.stride);
        FillVertices(source.data(), source.size());
        const Channels channels = ChannelsOf(source.data(), layout.offsets, layout.stride, mask);
        for (bool multiStream : {false, true})
            for (VertexTransformKernels kernels : kKernelFamilies)
            {
                FencedBytes out(std::size_t(kVertices) * PackedSize(mask));
                std::memset(out.data(), 0xAB, out.size());
                Transform(kernels, channels, out.data(), matrix, kVertices, multiStream);
                // The first vertex's position landed at the start.
                float first[3];
                std::memcpy(first, out.data(), 12);
                float p[3];
                std::memcpy(p, source.data(), 12);
                EXPECT_NEAR(first[0], matrix.MultiplyPoint3(Vector3f(p[0], p[1], p[2])).x, 1e-4f) << mask;
            }
    }
}

TEST(TransformVerticesStrided, DirectionsKeepTheScaleOnTheKernelPathAndLoseItOnTheGeneralOne)
{
    // Position, normal, colour, uv, uv2 and tangent in one stream of stride 60;
    // the tangent's w is -1.
    std::uint8_t source[kFullStride] = {};
    const float position[3] = {1.0f, 2.0f, 3.0f}, normal[3] = {0.0f, 0.6f, 0.8f},
                tangent[4] = {1.0f, 0.0f, 0.0f, -1.0f};
    std::memcpy(source + kOffsets[kPosition], position, 12);
    std::memcpy(source + kOffsets[kNormal], normal, 12);
    source[kOffsets[kColor]] = 7;
    std::memcpy(source + kOffsets[kTangent], tangent, 16);
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2.0f, 2.0f, 2.0f));
    matrix.m_Data[12] = 5.0f;
    for (std::uint32_t mask : {Mask({kNormal, kColor, kUV, kUV2, kTangent}), Mask({kNormal, kColor})})
        for (bool multiStream : {false, true})
        {
            std::uint8_t out[kFullStride] = {};
            Transform(kVertexTransformVectorKernels, ChannelsOf(source, kOffsets, kFullStride, mask), out, matrix, 1,
                      multiStream);
            float result[6];
            std::memcpy(result, out, 24);
            EXPECT_FLOAT_EQ(result[0], 7.0f);
            EXPECT_FLOAT_EQ(result[1], 4.0f);
            EXPECT_FLOAT_EQ(result[2], 6.0f);
            const float length = std::sqrt(result[3] * result[3] + result[4] * result[4] + result[5] * result[5]);
            EXPECT_FLOAT_EQ(length, multiStream ? 1.0f : 2.0f) << "channel mask " << mask;
            EXPECT_EQ(out[24], 7);
            if (Wants(mask, kTangent))
            {
                float t[4];
                std::memcpy(t, out + 44, 16);
                EXPECT_FLOAT_EQ(t[0], multiStream ? 1.0f : 2.0f);
                EXPECT_EQ(t[3], -1.0f);
            }
        }
}

TEST(TransformVerticesStrided, EveryChannelCombinationPacksAlikeOnBothPaths)
{
    // One stream with every channel in the float layout (stride 60); small
    // integers keep every sum exact, and a quarter turn about z plus a
    // translation has no scale, so both paths use the same directions.
    const int kVertices = 5;
    std::vector<std::uint8_t> source(std::size_t(kVertices) * kFullStride);
    for (int v = 0; v < kVertices; ++v)
    {
        float values[15];
        for (int i = 0; i < 15; ++i)
            values[i] = float((v * 15 + i) % 11 - 5);
        std::uint8_t* vertex = &source[std::size_t(v) * kFullStride];
        std::memcpy(vertex, values, 24);
        const std::uint8_t color[4] = {std::uint8_t(v), 2, 3, 4};
        std::memcpy(vertex + 24, color, 4);
        std::memcpy(vertex + 28, values + 6, 32);
    }
    Matrix4x4f matrix;
    matrix.SetZero();
    matrix[1] = 1.0f;
    matrix[4] = -1.0f;
    matrix[10] = 1.0f;
    matrix[12] = 3.0f;
    matrix[13] = -2.0f;
    matrix[14] = 7.0f;
    matrix[15] = 1.0f;
    for (std::uint32_t mask = 0; mask < (1u << kChannelCount); mask += 2)
    {
        const Channels channels = ChannelsOf(source.data(), kOffsets, kFullStride, mask);
        const int outStride = PackedSize(mask);
        std::vector<std::uint8_t> packed(std::size_t(kVertices) * outStride + 16, 0xAB), general = packed;
        Transform(kVertexTransformVectorKernels, channels, packed.data(), matrix, kVertices, false);
        Transform(kVertexTransformVectorKernels, channels, general.data(), matrix, kVertices, true);
        EXPECT_EQ(packed, general) << "channel mask " << mask;
        EXPECT_EQ(packed[std::size_t(kVertices) * outStride], 0xAB);
        float first[3], p[3];
        std::memcpy(first, packed.data(), 12);
        std::memcpy(p, source.data(), 12);
        EXPECT_EQ(first[0], -p[1] + 3.0f);
        EXPECT_EQ(first[1], p[0] - 2.0f);
        EXPECT_EQ(first[2], p[2] + 7.0f);
    }
}
