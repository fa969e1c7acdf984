// The shape module's mesh: following the mesh (its list of users and its
// messages), the flat caches of its vertices and of submesh 0's triangles,
// and the start of particles on its vertices, edges or triangle surfaces.
//
// Sections: following the mesh; the caches; the triangle pick; the mesh start.
#include <algorithm>
#include <cmath>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Geometry/Destripify.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ShapeModule.h"

// ---- Following the mesh ----------------------------------------------------------------------------------
void ShapeModule::FinishLoad(ParticleSystem& owner, const ParticleSystemMainSettings& settings)
{
    meshListener.RemoveFromList();
    meshListener.SetData(&owner);
    cachedMesh = mesh.GetInstanceID() != 0 ? mesh.Resolve() : nullptr;
    if (cachedMesh != nullptr)
        ListNode<Object>::InsertBefore(cachedMesh->GetObjectUsers(), meshListener);
    BuildMeshCache();
    SeedRandom(settings);
}

void ShapeModule::OnMeshDeleted()
{
    // The mesh's list goes with the mesh.
    meshListener.RemoveFromList();
    cachedMesh = nullptr;
    ClearMeshCaches();
}

// ---- The caches ---------------------------------------------------------------------------------------------
namespace
{
// The channel when it holds at least dimension components of format;
// otherwise none (a layout the caches cannot read counts as absent).
template <class T>
StrideIterator<T> ReadableChannel(const VertexData& data, int channel, int format, int dimension)
{
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.format != format || info.dimension < dimension)
        return StrideIterator<T>{};
    return MakeStrideIterator<T>(data, channel);
}

// Submesh 0's indices, or null when they reach past the index buffer.
const uint16_t* SubMeshIndices(const Mesh& mesh, const SubMesh& subMesh)
{
    const uint64_t end = uint64_t(subMesh.firstByte) + 2ull * subMesh.indexCount;
    if (subMesh.indexCount == 0 || end > mesh.GetIndexBuffer().size())
        return nullptr;
    return mesh.GetSubMeshBuffer16(0);
}
} // namespace

void ShapeModule::ClearMeshCaches()
{
    meshVertices.clear();
    meshTriangles.clear();
    meshAreaSums.clear();
    totalArea = 0.0f;
    meshBounds = AABB::zero;
}

void ShapeModule::BuildMeshCache()
{
    ClearMeshCaches();
    if (cachedMesh == nullptr || cachedMesh->GetSubMeshCount() == 0)
        return;
    const Mesh& source = *cachedMesh;
    const SubMesh& subMesh = source.GetSubMeshes()[0];
    if (subMesh.topology != kMeshTriangles && subMesh.topology != kMeshTriangleStrip)
    {
        cachedMesh = nullptr;
        return;
    }
    meshBounds = subMesh.localAABB;
    const VertexData& data = source.GetVertexData();
    const StrideIterator<Vector3f> positions = ReadableChannel<Vector3f>(data, kShaderChannelVertex, kChannelFormatFloat, 3);
    const uint32_t vertexCount = positions.pointer != nullptr ? data.GetVertexCount() : 0;
    if (vertexCount == 0)
        return;

    const uint16_t* indices = SubMeshIndices(source, subMesh);
    size_t indexCount = indices != nullptr ? subMesh.indexCount : 0;
    dynamic_array<uint16_t> list(kMemParticlesTemp);
    if (indices != nullptr && subMesh.topology == kMeshTriangleStrip)
    {
        list.resize_uninitialized(CountTrianglesInStrip(indices, indexCount) * 3);
        Destripify(indices, indexCount, list.data());
        indices = list.data();
        indexCount = list.size();
    }
    meshTriangles.reserve(indexCount / 3);
    for (size_t t = 0; t + 3 <= indexCount; t += 3)
    {
        const uint16_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // A damaged mesh may name vertices it does not have, or place them
        // where no area can be taken: such triangles are left out.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        const float area = TriangleArea3D(positions[a], positions[b], positions[c]);
        if (!std::isfinite(area))
            continue;
        meshTriangles.push_back(EmitTriangle{area, {a, b, c}});
        totalArea += area;
    }
    std::sort(meshTriangles.begin(), meshTriangles.end(),
              [](const EmitTriangle& x, const EmitTriangle& y) { return x.area > y.area; });
    meshAreaSums.resize_uninitialized(meshTriangles.size());
    float sum = 0.0f;
    for (size_t t = 0; t < meshTriangles.size(); ++t)
        meshAreaSums[t] = sum += meshTriangles[t].area;

    const StrideIterator<Vector3f> normals = ReadableChannel<Vector3f>(data, kShaderChannelNormal, kChannelFormatFloat, 3);
    const StrideIterator<ColorRGBA8> colors = ReadableChannel<ColorRGBA8>(data, kShaderChannelColor, kChannelFormatColor, 1);
    meshVertices.resize_uninitialized(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
        meshVertices[v] = EmitVertex{positions[v], normals.pointer != nullptr ? normals[v] : Vector3f(0.0f, 0.0f, 0.0f),
                                     colors.pointer != nullptr ? colors[v] : ColorRGBA8(255, 255, 255, 255)};
}

// ---- The triangle pick ----------------------------------------------------------------------------------------
uint32_t ShapeModule::PickTriangle(float target) const
{
    // The running sums never fall (no area is negative or not a number), so
    // the first that reaches the target is where a walk would stop.
    const float* first = meshAreaSums.begin();
    const float* last = meshAreaSums.end();
    const float* found = std::lower_bound(first, last, target);
    return found != last ? uint32_t(found - first) : 0u;
}

// ---- The mesh start ---------------------------------------------------------------------------------------------
namespace
{
// The three weights of a point of the triangle from two draws; with edge,
// one more draw moves it onto one of the three edges with equal chance.
void TriangleWeights(ParticleRandom& random, bool edge, float w[3])
{
    float a = RandomWordToFloat(random.Get());
    float b = RandomWordToFloat(random.Get());
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    w[0] = a;
    w[1] = b;
    w[2] = 1.0f - a - b;
    if (!edge)
        return;
    // The edge opposite vertex k: k's weight is shared by the other two.
    const uint32_t k = random.Get() % 3u;
    const float half = w[k] * 0.5f;
    w[k] = 0.0f;
    w[(k + 1) % 3] += half;
    w[(k + 2) % 3] += half;
}

ColorRGBA8 WeightedColor(const EmitVertex* v[3], const float w[3])
{
    ColorRGBAf sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (int k = 0; k < 3; ++k)
        sum = sum + v[k]->color.ToColorRGBAf() * w[k];
    return ConvertColorToRGBA32(sum);
}

// The particle's colour tinted by the sampled one, channel by channel.
inline uint8_t Tint(uint8_t particle, uint8_t sampled) { return uint8_t(((1u + sampled) * particle) >> 8); }
} // namespace

void ShapeModule::StartFromMesh(ParticleBuffer& buffer, const Matrix4x4f& M, const Vector3f& scale, uint32_t first)
{
    // Without a mesh the particles keep their start position and velocity.
    if (cachedMesh == nullptr || meshVertices.empty() || meshTriangles.empty())
        return;
    const uint32_t vertexCount = uint32_t(meshVertices.size());
    for (uint32_t i = first; i < buffer.Count(); ++i)
    {
        Vector3f p, d;
        ColorRGBA8 sampled;
        if (placementMode == kVertex)
        {
            const EmitVertex& v = meshVertices[random.Get() % vertexCount];
            p = v.position;
            d = v.normal;
            sampled = v.color;
        }
        else
        {
            const EmitTriangle& triangle =
                meshTriangles[PickTriangle((1.0f - RandomWordToFloat(random.Get())) * totalArea)];
            float w[3];
            TriangleWeights(random, placementMode == kEdge, w);
            const EmitVertex* v[3] = {&meshVertices[triangle.indices[0]], &meshVertices[triangle.indices[1]],
                                      &meshVertices[triangle.indices[2]]};
            p = v[0]->position * w[0] + v[1]->position * w[1] + v[2]->position * w[2];
            d = v[0]->normal * w[0] + v[1]->normal * w[1] + v[2]->normal * w[2];
            sampled = WeightedColor(v, w);
        }
        ApplyShapeSample(M, scale, buffer, i, p, d, random, randomDirection);
        ColorRGBA8& c = buffer.color[i];
        c = ColorRGBA8(Tint(c.r, sampled.r), Tint(c.g, sampled.g), Tint(c.b, sampled.b), Tint(c.a, sampled.a));
    }
}
