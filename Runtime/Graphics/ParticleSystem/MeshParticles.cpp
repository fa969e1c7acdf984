// Sections: the meshes; one particle's vertices; the draw.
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

const uint32_t kNormalBit = 1u << kShaderChannelNormal;
const uint32_t kTangentBit = 1u << kShaderChannelTangent;
const uint32_t kBaseChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

// What a reader of a missing channel returns, every vertex alike. Never written.
Vector3f gZeroNormal(0.0f, 0.0f, 0.0f);
Vector4f gZeroTangent(0.0f, 0.0f, 0.0f, 0.0f);
ColorRGBA8 gWhite(255, 255, 255, 255);
Vector2f gZeroUV(0.0f, 0.0f);

template <class T>
StrideIterator<T> ConstantReader(T& value)
{
    return StrideIterator<T>{reinterpret_cast<uint8_t*>(&value), 0};
}

// The channel when it holds at least dimension components of format.
template <class T>
bool ReadChannel(const VertexData& data, int channel, int format, int dimension, StrideIterator<T>& out)
{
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
        const Mesh* mesh = renderer.GetCachedMesh(k);
        const dynamic_array<uint16_t>& indices = renderer.GetCachedIndices(k);
        if (mesh == nullptr || indices.empty())
            break;
        const VertexData& data = mesh->GetVertexData();
        MeshSource& source = out[count];
        if (data.GetVertexCount() == 0 ||
            !ReadChannel(data, kShaderChannelVertex, kChannelFormatFloat, 3, source.positions))
            break;
        source.vertexCount = data.GetVertexCount();
        if (!ReadChannel(data, kShaderChannelNormal, kChannelFormatFloat, 3, source.normals))
            source.normals = ConstantReader(gZeroNormal);
        if (!ReadChannel(data, kShaderChannelTangent, kChannelFormatFloat, 4, source.tangents))
            source.tangents = ConstantReader(gZeroTangent);
        if (!ReadChannel(data, kShaderChannelColor, kChannelFormatColor, 1, source.colors))
            source.colors = ConstantReader(gWhite);
        if (!ReadChannel(data, kShaderChannelTexCoord0, kChannelFormatFloat, 2, source.uvs))
            source.uvs = ConstantReader(gZeroUV);
        source.indices = indices.data();
        source.indexCount = uint32_t(indices.size());
        ++count;
    }
    return count;
}

int ChooseParticleMesh(uint32_t randomSeed, int meshCount)
{
    const float r = RandomWordToFloat(FirstRandomWordForSeed(randomSeed + kMeshChoiceSeed));
    const float share = 1.0f / float(meshCount);
    for (int j = 0; j < meshCount; ++j)
        if (float(j) * share <= r && r <= float(j + 1) * share)
            return j;
    return meshCount - 1;
}

// ---- One particle's vertices -------------------------------------------------------------------------------
uint32_t MeshParticleNormalTangentMask(uint32_t requestedChannels)
{
    uint32_t mask = requestedChannels & (kNormalBit | kTangentBit);
    if (mask & kTangentBit)
        mask |= kNormalBit;
    return mask;
}

uint32_t MeshParticleChannelMask(uint32_t normalTangentMask) { return kBaseChannels | normalTangentMask; }

uint32_t MeshParticleVertexStride(uint32_t normalTangentMask)
{
    uint32_t stride = 12 + 4 + 8;
    if (normalTangentMask & kNormalBit)
        stride += 12;
    if (normalTangentMask & kTangentBit)
        stride += 16;
    return stride;
}

namespace
{
inline ColorRGBA8 TintByParticle(ColorRGBA8 mesh, ColorRGBA8 particle)
{
    return ColorRGBA8(uint8_t(((1u + mesh.r) * particle.r) >> 8), uint8_t(((1u + mesh.g) * particle.g) >> 8),
                      uint8_t(((1u + mesh.b) * particle.b) >> 8), uint8_t(((1u + mesh.a) * particle.a) >> 8));
}

// The vertex layout of a chunk: position, normal, colour, uv, tangent, each
// present by the mask, in channel order, as 32-bit words. The words go
// straight to the chunk through a pointer that aliases nothing: through a
// byte pointer every store would make the compiler read the matrices and
// readers again, and a vertex gathered on the stack first would be read
// back before its stores had landed.
// The 3 x 4 part of a matrix, held in locals.
struct Affine
{
    float m0, m1, m2, m4, m5, m6, m8, m9, m10, m12, m13, m14;
    explicit Affine(const Matrix4x4f& m)
        : m0(m.m_Data[0]), m1(m.m_Data[1]), m2(m.m_Data[2]), m4(m.m_Data[4]), m5(m.m_Data[5]), m6(m.m_Data[6]),
          m8(m.m_Data[8]), m9(m.m_Data[9]), m10(m.m_Data[10]), m12(m.m_Data[12]), m13(m.m_Data[13]),
          m14(m.m_Data[14])
    {
    }
    void Point(const float p[3], float out[3]) const
    {
        out[0] = m0 * p[0] + m4 * p[1] + m8 * p[2] + m12;
        out[1] = m1 * p[0] + m5 * p[1] + m9 * p[2] + m13;
        out[2] = m2 * p[0] + m6 * p[1] + m10 * p[2] + m14;
    }
    void Vector(const float v[3], float out[3]) const
    {
        out[0] = m0 * v[0] + m4 * v[1] + m8 * v[2];
        out[1] = m1 * v[0] + m5 * v[1] + m9 * v[2];
        out[2] = m2 * v[0] + m6 * v[1] + m10 * v[2];
    }
};

template <bool WithNormal, bool WithTangent>
void WriteVertices(const MeshSource& mesh, ColorRGBA8 particleColor, const Matrix4x4f& model,
                   const Matrix4x4f& rotation, uint8_t* out)
{
    const Affine m(model);
    const Affine r(rotation);
    const uint8_t* position = mesh.positions.pointer;
    const uint8_t* normal = mesh.normals.pointer;
    const uint8_t* tangent = mesh.tangents.pointer;
    const uint8_t* color = mesh.colors.pointer;
    const uint8_t* uv = mesh.uvs.pointer;
    const int positionStride = mesh.positions.stride, normalStride = mesh.normals.stride;
    const int tangentStride = mesh.tangents.stride, colorStride = mesh.colors.stride, uvStride = mesh.uvs.stride;
    // A mesh without colours tints every vertex alike.
    ColorRGBA8 constant;
    std::memcpy(&constant, color, sizeof(constant));
    const uint32_t constantColor = TintByParticle(constant, particleColor).GetUInt32();
    const int colorWord = WithNormal ? 6 : 3;
    const int words = colorWord + 3 + (WithTangent ? 4 : 0);
    float* __restrict o = reinterpret_cast<float*>(out);
    const uint32_t count = mesh.vertexCount;
    for (uint32_t v = 0; v < count; ++v, o += words)
    {
        float p[3];
        std::memcpy(p, position, sizeof(p));
        m.Point(p, o);
        if constexpr (WithNormal)
        {
            float n[3];
            std::memcpy(n, normal, sizeof(n));
            r.Vector(n, o + 3);
        }
        uint32_t tinted = constantColor;
        if (colorStride != 0)
        {
            ColorRGBA8 c;
            std::memcpy(&c, color, sizeof(c));
            tinted = TintByParticle(c, particleColor).GetUInt32();
        }
        std::memcpy(o + colorWord, &tinted, sizeof(tinted));
        float t[2];
        std::memcpy(t, uv, sizeof(t));
        o[colorWord + 1] = t[0];
        o[colorWord + 2] = t[1];
        if constexpr (WithTangent)
        {
            float q[4];
            std::memcpy(q, tangent, sizeof(q));
            r.Vector(q, o + colorWord + 3);
            o[colorWord + 6] = q[3];
        }
        position += positionStride;
        normal += normalStride;
        tangent += tangentStride;
        color += colorStride;
        uv += uvStride;
    }
}
} // namespace

bool WriteMeshVertices(uint32_t normalTangentMask, const MeshSource& mesh, ColorRGBA8 particleColor,
                       const Matrix4x4f& model, const Matrix4x4f& rotation, uint8_t* out)
{
    switch (normalTangentMask)
    {
    case 0:
        WriteVertices<false, false>(mesh, particleColor, model, rotation, out);
        return true;
    case kNormalBit:
        WriteVertices<true, false>(mesh, particleColor, model, rotation, out);
        return true;
    case kNormalBit | kTangentBit:
        WriteVertices<true, true>(mesh, particleColor, model, rotation, out);
        return true;
    default:
        ErrorString("Invalid normalTangentMask");
        return false;
    }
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
    model = rotation;
    const float size = data.size[i];
    for (int k = 0; k < 3; ++k)
    {
        model.m_Data[k] *= size;
        model.m_Data[4 + k] *= size;
        model.m_Data[8 + k] *= size;
    }
}
} // namespace

bool DrawMeshParticles(const ParticleRenderParams& params, const ParticleSystemRenderer& renderer,
                       const ParticleBuffer& buffer, const RenderParticleData& data, const Matrix4x4f& particleMatrix,
                       const ChannelAssigns& channels)
{
    MeshSource meshes[kMaxParticleMeshes];
    const int meshCount = BuildMeshSources(renderer, meshes);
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
            const MeshSource& mesh = meshes[ChooseParticleMesh(buffer.randomSeed[i], meshCount)];
            ParticleMatrices(buffer, data, i, model, rotation);
            WriteMeshVertices(mask, mesh, data.color[i], model, rotation, out + size_t(base) * stride);
            for (uint32_t k = 0; k < mesh.indexCount; ++k)
                *outIndices++ = uint16_t(mesh.indices[k] + base);
            base += mesh.vertexCount;
        }
        vbo.ReleaseChunk(vertices, indices);
        device.SetViewMatrix(params.viewMatrix);
        device.SetWorldMatrix(particleMatrix);
        vbo.DrawChunk(channels);
        start = end;
    }
    return true;
}
