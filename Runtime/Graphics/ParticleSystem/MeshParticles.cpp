// Sections: the meshes; the draw. One particle's vertices are written in
// MeshParticleVertices.cpp.
#include "Runtime/Graphics/ParticleSystem/MeshParticles.h"

#include <cmath>
#include <cstring>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleModuleRandom.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuadGeometry.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Added (modulo 2^32) to a particle's seed for its mesh.
const uint32_t kMeshChoiceSeed = 3159510623u; // 0xBC524E5F
// A batch stops taking particles once it holds this many indices.
const uint32_t kBatchIndexLimit = 32000;
// 16-bit indices address this many vertices.
const uint32_t kChunkVertexLimit = 65536;

// What a reader of a missing channel returns, every vertex alike: zeros
// for a normal, tangent or texture coordinate, white for a colour. Never
// written. The zeros are 16 bytes, as a vertex kernel may read them.
alignas(16) uint8_t gZeros[16] = {};
ColorRGBA8 gWhite(255, 255, 255, 255);

// A stride of 0 keeps every index on the same element, so the vertex writers read a missing
// channel just as they read a real one, without a branch.
template <class T>
StrideIterator<T> ConstantReader(void* value)
{
    return StrideIterator<T>{static_cast<uint8_t*>(value), 0};
}

// The channel when it holds at least dimension components of format.
template <class T>
bool ReadChannel(const VertexData& data, int channel, int format, int dimension, StrideIterator<T>& out)
{
    // The format must match exactly, while extra components are accepted: a four-component float
    // normal passes for dimension 3. On false, out is left untouched and the caller has to set it.
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.format != format || info.dimension < dimension || data.GetChannelDataPtr(channel) == nullptr)
        return false;
    out = MakeStrideIterator<T>(data, channel);
    return true;
}
} // namespace

// ---- The meshes -------------------------------------------------------------------------------------
int BuildMeshSources(const ParticleSystemRenderer& renderer, MeshSource out[kMaxParticleMeshes])
{
    int count = 0;
    for (int k = 0; k < kMaxParticleMeshes; ++k)
    {
        // Every failure below leaves the loop, so count equals k here and a source's index is also
        // its cache position. Skipping a bad entry instead would shift the meshes that particles
        // pick.
        const Mesh* mesh = renderer.GetCachedMesh(k);
        const dynamic_array<uint16_t>& indices = renderer.GetCachedIndices(k);
        if (mesh == nullptr || indices.empty())
            break;
        const VertexData& data = mesh->GetVertexData();
        MeshSource& source = out[count];
        // Positions are the one channel without a constant in its place: a mesh that cannot supply
        // them ends the list.
        if (data.GetVertexCount() == 0 ||
            !ReadChannel(data, kShaderChannelVertex, kChannelFormatFloat, 3, source.positions))
            break;
        source.vertexCount = data.GetVertexCount();
        if (!ReadChannel(data, kShaderChannelNormal, kChannelFormatFloat, 3, source.normals))
            source.normals = ConstantReader<Vector3f>(gZeros);
        if (!ReadChannel(data, kShaderChannelTangent, kChannelFormatFloat, 4, source.tangents))
            source.tangents = ConstantReader<Vector4f>(gZeros);
        if (!ReadChannel(data, kShaderChannelColor, kChannelFormatColor, 1, source.colors))
            source.colors = ConstantReader<ColorRGBA8>(&gWhite);
        if (!ReadChannel(data, kShaderChannelTexCoord0, kChannelFormatFloat, 2, source.uvs))
            source.uvs = ConstantReader<Vector2f>(gZeros);
        // Only the pointer is taken. The cached indices and the mesh's vertex data must stay
        // unchanged until the sources are no longer used.
        source.indices = indices.data();
        source.indexCount = uint32_t(indices.size());
        ++count;
    }
    return count;
}

// Cuts 0 to 1 into meshCount equal shares and returns the one holding the seed's random number.
// Shares include both ends and the lower is tested first: with four meshes 0.5 gives mesh 1, and
// 0.6 gives mesh 2. meshCount must be at least 1, as 0 would return -1.
int ChooseParticleMesh(uint32_t randomSeed, int meshCount)
{
    const float r = RandomWordToFloat(FirstRandomWordForSeed(randomSeed + kMeshChoiceSeed));
    const float share = 1.0f / float(meshCount);
    for (int j = 0; j < meshCount; ++j)
        if (float(j) * share <= r && r <= float(j + 1) * share)
            return j;
    // Taken when no share holds r, so the result is still a valid index.
    return meshCount - 1;
}

// ---- The draw ----------------------------------------------------------------------------------------------
namespace
{
// The particle's placement: the quaternion (axis sin(a/2), cos(a/2)) with
// the axis as stored, then the size as a uniform scale of the model.
void ParticleMatrices(const ParticleBuffer& buffer, const RenderParticleData& data, uint32_t i, Matrix4x4f& model,
                      Matrix4x4f& rotation)
{
    const float half = buffer.rotation[i] * 0.5f;
    const float s = std::sin(half);
    const Vector3f& axis = buffer.axisOfRotation[i];
    rotation.SetTR(buffer.position[i], Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half)));
    // Copied before the scaling, so that rotation stays free of the size for the normals and
    // tangents.
    model = rotation;
    const float size = data.size[i];
    for (int k = 0; k < 3; ++k)
    {
        // Only the 3x3 part is scaled. The translation is left alone, so a particle grows about
        // its own position.
        model.m_Data[k] *= size;
        model.m_Data[4 + k] *= size;
        model.m_Data[8 + k] *= size;
    }
}
} // namespace

// Works in batches of two passes: the first adds up vertices and indices for as many particles as
// fit, the second fills a chunk of exactly that size. Both passes must pick the same mesh for a
// particle.
bool DrawMeshParticles(const ParticleRenderParams& params, const ParticleSystemRenderer& renderer,
                       const ParticleBuffer& buffer, const RenderParticleData& data, const Matrix4x4f& particleMatrix,
                       const ChannelAssigns& channels)
{
    MeshSource meshes[kMaxParticleMeshes];
    const int meshCount = BuildMeshSources(renderer, meshes);
    // Having nothing to draw counts as success. The axis test comes first because ParticleMatrices
    // reads an axis for each particle.
    if (meshCount == 0 || !buffer.usesAxisOfRotation)
        return true;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t mask = MeshParticleNormalTangentMask(channels.GetSourceMap());
    const uint32_t stride = MeshParticleVertexStride(mask);
    const uint32_t count = data.count;
    for (uint32_t start = 0; start < count;)
    {
        uint32_t end = start;
        uint32_t vertices = 0, indices = 0;
        while (end < count)
        {
            const MeshSource& mesh = meshes[ChooseParticleMesh(buffer.randomSeed[end], meshCount)];
            // The first particle is taken unconditionally, so every batch advances. The index
            // limit is tested before adding: at 31998 indices a mesh of 36 still goes in, giving
            // 32034. The vertex limit includes the new mesh: 65500 + 24 fits, another 24 would
            // make 65548 and starts a new batch.
            if (end > start && !(indices < kBatchIndexLimit && vertices + mesh.vertexCount <= kChunkVertexLimit))
                break;
            vertices += mesh.vertexCount;
            indices += mesh.indexCount;
            ++end;
        }
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (!vbo.GetChunk(MeshParticleChannelMask(mask), vertices, indices, DynamicVBO::kDrawIndexedTriangles,
                          &vertexMemory, &indexMemory))
            return false;
        uint8_t* out = static_cast<uint8_t*>(vertexMemory);
        uint16_t* outIndices = static_cast<uint16_t*>(indexMemory);
        uint32_t base = 0;
        Matrix4x4f model, rotation;
        for (uint32_t i = start; i < end; ++i)
        {
            // Chosen again from the seed instead of being stored. A different answer here would
            // overrun the chunk sized above.
            const MeshSource& mesh = meshes[ChooseParticleMesh(buffer.randomSeed[i], meshCount)];
            ParticleMatrices(buffer, data, i, model, rotation);
            WriteMeshVertices(mask, mesh, data.color[i], model, rotation, out + size_t(base) * stride);
            // Mesh indices count from the mesh's own first vertex, so base moves them to this
            // particle's copy: index 5 after 48 vertices becomes 53. The vertex limit keeps the
            // sum within 16 bits.
            for (uint32_t k = 0; k < mesh.indexCount; ++k)
                *outIndices++ = uint16_t(mesh.indices[k] + base);
            base += mesh.vertexCount;
        }
        vbo.ReleaseChunk(vertices, indices);
        device.SetViewMatrix(params.viewMatrix);
        // The vertices already hold each particle's own placement, so one world matrix serves the
        // whole batch.
        device.SetWorldMatrix(particleMatrix);
        vbo.DrawChunk(channels);
        start = end;
    }
    return true;
}
