// One mesh particle's vertices by the four writers: the vector, wide and
// widest kernels against the plain loop, bit for bit, over every channel set, with
// and without vertex colours, the mesh's channels in one interleaved stream
// or apart, at counts that end the wide kernels' two-vertex steps at each
// remainder; and each writes exactly its vertices.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Graphics/ParticleSystem/MeshParticles.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
const uint32_t kMasks[3] = {0u, 1u << kShaderChannelNormal, (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent)};
const int kGuard = 64;
const uint8_t kFill = 0xCD;

// A mesh of random values: position, normal, tangent, colour and uv
// interleaved in one stream of 52 bytes, or each in its own packed array;
// a mesh without colours reads white through a reader of stride 0.
struct VertexCase
{
    uint32_t count;
    bool interleaved;
    bool colors;
    std::vector<uint8_t> stream, positions, normals, tangents, vertexColors, uvs;
    alignas(16) uint8_t white[16];

    VertexCase(uint32_t vertexCount, bool interleave, bool withColors, unsigned seed)
        : count(vertexCount), interleaved(interleave), colors(withColors)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(-4.0f, 4.0f);
        auto fill = [&](std::vector<uint8_t>& bytes, size_t size) {
            bytes.resize(size);
            for (size_t i = 0; i + 4 <= size; i += 4)
            {
                const float f = value(random);
                std::memcpy(&bytes[i], &f, 4);
            }
        };
        fill(stream, size_t(count) * 52);
        fill(positions, size_t(count) * 12);
        fill(normals, size_t(count) * 12);
        fill(tangents, size_t(count) * 16);
        fill(uvs, size_t(count) * 8);
        vertexColors.resize(size_t(count) * 4);
        for (uint8_t& c : vertexColors)
            c = uint8_t(random());
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(stream.data() + size_t(v) * 52 + 40, &vertexColors[size_t(v) * 4], 4);
        std::memset(white, 255, sizeof(white));
        // Normals of -0, whose sums keep or lose the sign by the matrix's
        // signs: a kernel that adds +0 to a direction shows.
        for (uint32_t v = 0; v < count; v += 3)
        {
            const float minusZero[3] = {-0.0f, -0.0f, -0.0f};
            std::memcpy(stream.data() + size_t(v) * 52 + 12, minusZero, 12);
            std::memcpy(normals.data() + size_t(v) * 12, minusZero, 12);
        }
    }

    MeshSource Source()
    {
        MeshSource mesh;
        mesh.vertexCount = count;
        mesh.indices = nullptr;
        mesh.indexCount = 0;
        if (interleaved)
        {
            uint8_t* at = stream.data();
            mesh.positions = StrideIterator<Vector3f>{at, 52};
            mesh.normals = StrideIterator<Vector3f>{at + 12, 52};
            mesh.tangents = StrideIterator<Vector4f>{at + 24, 52};
            mesh.colors = StrideIterator<ColorRGBA8>{at + 40, 52};
            mesh.uvs = StrideIterator<Vector2f>{at + 44, 52};
        }
        else
        {
            mesh.positions = StrideIterator<Vector3f>{positions.data(), 12};
            mesh.normals = StrideIterator<Vector3f>{normals.data(), 12};
            mesh.tangents = StrideIterator<Vector4f>{tangents.data(), 16};
            mesh.colors = StrideIterator<ColorRGBA8>{vertexColors.data(), 4};
            mesh.uvs = StrideIterator<Vector2f>{uvs.data(), 8};
        }
        if (!colors)
            mesh.colors = StrideIterator<ColorRGBA8>{white, 0};
        return mesh;
    }
};

// The bytes a writer puts in a destination with guards on both sides.
std::vector<uint8_t> Written(MeshVertexWriter writer, uint32_t mask, VertexCase& c, const Matrix4x4f& model,
                             const Matrix4x4f& rotation, ColorRGBA8 color)
{
    const size_t bytes = size_t(c.count) * MeshParticleVertexStride(mask);
    std::vector<uint8_t> out(bytes + 2 * kGuard, kFill);
    EXPECT_TRUE(WriteMeshVertices(mask, c.Source(), color, model, rotation, out.data() + kGuard, writer));
    for (int i = 0; i < kGuard; ++i)
    {
        EXPECT_EQ(out[size_t(i)], kFill) << "before the vertices, writer " << writer;
        EXPECT_EQ(out[kGuard + bytes + size_t(i)], kFill) << "after the vertices, writer " << writer;
    }
    return out;
}
} // namespace

TEST(MeshParticleVertices, KernelsAndThePlainLoopAgreeBitForBit)
{
    Matrix4x4f rotation;
    rotation.SetTR(Vector3f(1.5f, -2.25f, 3.0f), Quaternionf(0.1825742f, 0.3651484f, -0.5477226f, 0.7302967f));
    Matrix4x4f model = rotation;
    for (int k = 0; k < 3; ++k)
    {
        model.m_Data[k] *= 1.7f;
        model.m_Data[4 + k] *= 1.7f;
        model.m_Data[8 + k] *= 1.7f;
    }
    const ColorRGBA8 particle(200, 17, 255, 90);
    for (uint32_t count : {1u, 2u, 3u, 4u, 5u, 24u, 37u})
        for (bool interleaved : {true, false})
            for (bool colors : {true, false})
                for (uint32_t mask : kMasks)
                {
                    VertexCase c(count, interleaved, colors, count * 7 + mask + (colors ? 1 : 0));
                    const std::vector<uint8_t> plain = Written(kMeshVertexPlainLoop, mask, c, model, rotation, particle);
                    for (MeshVertexWriter writer : {kMeshVertexVectorKernels, kMeshVertexWideKernels, kMeshVertexWidestKernels})
                        EXPECT_EQ(Written(writer, mask, c, model, rotation, particle), plain)
                            << "writer " << writer << ", mask " << mask << ", " << count << " vertices"
                            << (interleaved ? ", interleaved" : ", apart") << (colors ? ", colours" : "");
                }
}
