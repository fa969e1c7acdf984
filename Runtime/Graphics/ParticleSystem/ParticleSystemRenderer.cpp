// ParticleSystemRenderer. Sections: life cycle; the mesh cache; drawing
// (one renderer, groups); bounds; the system set. The quads themselves are
// in ParticleQuadGeometry.cpp.
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Geometry/Destripify.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuadGeometry.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"

IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)

// ---- Life cycle ----------------------------------------------------------------------------------
ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode), m_RenderMode(kBillboard), m_SortMode(kSortNone),
      m_MaxParticleSize(0.5f), m_CameraVelocityScale(0.0f), m_VelocityScale(0.0f), m_LengthScale(2.0f),
      m_SortingFudge(0.0f), m_NormalDirection(1.0f), m_CachedMeshes{},
      m_CachedIndices{dynamic_array<uint16_t>(kMemParticles), dynamic_array<uint16_t>(kMemParticles),
                      dynamic_array<uint16_t>(kMemParticles), dynamic_array<uint16_t>(kMemParticles)},
      m_LocalBounds(AABB::zero)
{
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

void ParticleSystemRenderer::Reset()
{
    // The cached meshes and their index lists are not touched here; they follow the cleared
    // references at the next UpdateMeshCache.
    Super::Reset();
    m_RenderMode = kBillboard;
    m_SortMode = kSortNone;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    for (PPtr<Mesh>& mesh : m_Mesh)
        mesh = PPtr<Mesh>();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Not-a-number counts as below the limits.
    m_MaxParticleSize = m_MaxParticleSize >= 0.0f ? m_MaxParticleSize : 0.0f;
    // The comparison handles the lower end and std::min the upper: 1.7 becomes 1 and -0.2 becomes
    // 0.
    m_NormalDirection = m_NormalDirection >= 0.0f ? std::min(m_NormalDirection, 1.0f) : 0.0f;
}

void ParticleSystemRenderer::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Runs after the base class's load step because the cache is built from the m_Mesh references.
    // SetMesh changes a reference without rebuilding the cache.
    UpdateMeshCache();
}

// ---- The mesh cache ----------------------------------------------------------------------------------
namespace
{
// Submesh 0's whole triangles as a list, without those naming a vertex past
// the mesh's; empty for a topology other than triangles and strips, or a
// submesh that reaches past the index buffer.
void CopyTriangleIndices(const Mesh& mesh, dynamic_array<uint16_t>& out)
{
    // Cleared first so that each early return below leaves an empty list.
    out.clear();
    const SubMesh& subMesh = mesh.GetSubMeshes()[0];
    const size_t bytes = mesh.GetIndexBuffer().size();
    // The offset is tested first because the unsigned subtraction after it would otherwise wrap
    // round. Halving the remaining bytes, rather than doubling the index count, keeps the test
    // free of overflow: with 100 bytes and firstByte 40, up to 30 indices fit.
    if (subMesh.firstByte > bytes || (bytes - subMesh.firstByte) / 2 < subMesh.indexCount)
        return;
    const uint16_t* indices = mesh.GetSubMeshBuffer16(0);
    if (indices == nullptr)
        return;
    if (subMesh.topology == kMeshTriangles)
        out.assign(indices, indices + subMesh.indexCount - subMesh.indexCount % 3);
    else if (subMesh.topology == kMeshTriangleStrip)
    {
        // The size is counted beforehand because Destripify writes straight into the array, three
        // indices per triangle.
        out.resize_uninitialized(CountTrianglesInStrip(indices, subMesh.indexCount) * 3);
        Destripify(indices, subMesh.indexCount, out.data());
    }
    // Mesh particles copy these for every particle: a triangle naming a
    // vertex the mesh does not have would draw from another particle's
    // vertices, or from past the chunk.
    const uint32_t vertices = mesh.GetVertexCount();
    // Compacts in place: kept never passes t, so a triangle is read before its place is
    // overwritten. With three triangles of which the second is bad, the third moves from 6..8 to
    // 3..5 and kept ends at 6.
    size_t kept = 0;
    for (size_t t = 0; t + 3 <= out.size(); t += 3)
        if (out[t] < vertices && out[t + 1] < vertices && out[t + 2] < vertices)
        {
            out[kept] = out[t];
            out[kept + 1] = out[t + 1];
            out[kept + 2] = out[t + 2];
            kept += 3;
        }
    out.resize_uninitialized(kept);
}
} // namespace

void ParticleSystemRenderer::UpdateMeshCache()
{
    // Counts the meshes packed so far and is the next free cache slot. With only references 0 and
    // 2 usable, they land in slots 0 and 1, so a cache index is not an m_Mesh index.
    int usable = 0;
    for (int k = 0; k < kMeshCount; ++k)
    {
        m_CachedMeshes[k] = nullptr;
        // Clearing slot k cannot undo earlier work: usable is at most k, so the filled slots all
        // lie below k.
        m_CachedIndices[k].clear();
        Mesh* mesh = m_Mesh[k].GetInstanceID() != 0 ? m_Mesh[k].Resolve() : nullptr;
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        m_CachedMeshes[usable] = mesh;
        CopyTriangleIndices(*mesh, m_CachedIndices[usable]);
        ++usable;
    }
}

int ParticleSystemRenderer::GetCachedMeshCount() const
{
    // Relies on the packing done by UpdateMeshCache: the first null ends the usable meshes.
    int count = 0;
    while (count < kMeshCount && m_CachedMeshes[count] != nullptr)
        ++count;
    return count;
}

// ---- Drawing -------------------------------------------------------------------------------------------------
void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels)
{
    // The jobs may still be writing the particle arrays; counting or drawing before they finish
    // would read half-updated data.
    ParticleSystem::SyncJobs();
    ParticleSystem* system = GetParticleSystem();
    // A mode beyond the mesh mode draws nothing.
    if (system == nullptr || !(DrawsQuads() || m_RenderMode == kMesh))
        return;
    const uint32_t count = CountParticles(*system);
    if (count > 0)
        GenerateAndDraw(*system, *this, channels, nullptr, count);
}

namespace
{
ParticleSystemRenderer* ParticleRendererOf(const BatchInstance& instance)
{
    // Gives null for a batch entry whose renderer is of another class; CountDrawnParticles turns
    // that into a count of 0.
    return dynamic_cast<ParticleSystemRenderer*>(instance.renderer);
}

// What an entry adds to its group: nothing without a system or quads to draw.
uint32_t CountDrawnParticles(const BatchInstance& instance)
{
    ParticleSystemRenderer* renderer = ParticleRendererOf(instance);
    ParticleSystem* system = renderer != nullptr ? renderer->GetParticleSystem() : nullptr;
    if (system == nullptr || !renderer->DrawsQuads())
        return 0;
    return ParticleSystemRenderer::CountParticles(*system);
}

// One chunk for the group's quads, each entry's after the one before;
// an entry above the chunk's limit draws itself in chunks.
void DrawGroup(const BatchInstance* entries, size_t count, uint32_t total, const ChannelAssigns& channels)
{
    if (total == 0)
        return;
    // A total this large comes from a lone entry, because RenderMultiple closes a group before its
    // sum passes the limit. That is why entries[0] can stand for the whole group.
    if (total > ParticleSystemRenderer::kMaxParticlesPerChunk)
    {
        ParticleSystemRenderer& renderer = *ParticleRendererOf(entries[0]);
        GenerateAndDraw(*renderer.GetParticleSystem(), renderer, channels, nullptr, total);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Kept so that it can be put back after the draw: the group shares one draw call, for which
    // the view matrix is replaced below.
    const Matrix4x4f view = device.GetViewMatrix();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* memory = nullptr;
    // Four vertices per particle and no indices asked for, as the chunk is drawn as quads. A full
    // group of 5333 takes 21332 vertices. When no chunk can be had the group is not drawn, and the
    // view matrix has not been changed yet.
    if (!vbo.GetChunk(kParticleQuadChannels, total * 4, 0, DynamicVBO::kDrawQuads, &memory, nullptr))
        return;
    ParticleQuadVertex* out = static_cast<ParticleQuadVertex*>(memory);
    uint32_t written = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // The same count that RenderMultiple summed into total, so the writes below fill the
        // reserved chunk exactly. The two must keep using one rule, or the quads would run past
        // the chunk or leave part of it unwritten.
        const uint32_t n = CountDrawnParticles(entries[i]);
        if (n == 0)
            continue;
        ParticleSystemRenderer& renderer = *ParticleRendererOf(entries[i]);
        // Entries of 10, 0 and 5 particles write from vertex 0, not at all, and from vertex 40.
        GenerateAndDraw(*renderer.GetParticleSystem(), renderer, channels, out + size_t(written) * 4, n);
        written += n;
    }
    // The writing ends here; the chunk has to be released before it is drawn.
    vbo.ReleaseChunk(total * 4, 0);
    device.SetViewMatrix(Matrix4x4f());
    vbo.DrawChunk(channels);
    // A quad is two triangles and four vertices, so 15 particles report 30 and 60. A single entry
    // merged nothing and is left out of the statistics.
    if (count >= 2)
        device.AddBatchingStats(int(total * 2), int(total * 4), int(count));
    device.SetViewMatrix(view);
}
} // namespace

void ParticleSystemRenderer::RenderMultiple(const BatchInstance* instances, size_t count,
                                            const ChannelAssigns& channels)
{
    // One wait covers the whole run; the counts taken below must not change before DrawGroup takes
    // them again.
    ParticleSystem::SyncJobs();
    size_t groupStart = 0;
    uint32_t groupTotal = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t n = CountDrawnParticles(instances[i]);
        // Summed in 64 bits so that a huge count cannot wrap below the limit. With counts 3000,
        // 2000 and 1000 the first two make a group of 5000, and the third, which would give 6000,
        // starts the next group.
        if (uint64_t(groupTotal) + n > kMaxParticlesPerChunk)
        {
            // False when the entry that does not fit is also the group's first, as with an
            // oversized entry at the front; there is nothing to draw yet then.
            if (i > groupStart)
                DrawGroup(instances + groupStart, i - groupStart, groupTotal, channels);
            groupStart = i;
            groupTotal = 0;
            if (n > kMaxParticlesPerChunk)
            {
                DrawGroup(instances + i, 1, n, channels);
                // The oversized entry has been drawn by itself, so the next group begins after it,
                // with its total still 0.
                groupStart = i + 1;
                continue;
            }
        }
        groupTotal += n;
    }
    // Draws the group left open by the loop. When the last entry was oversized, groupStart equals
    // count and nothing remains.
    if (groupStart < count)
        DrawGroup(instances + groupStart, count - groupStart, groupTotal, channels);
}

// ---- Bounds ----------------------------------------------------------------------------------------------------
void ParticleSystemRenderer::SetLocalAABB(const AABB& box)
{
    m_LocalBounds = box;
    // Puts the renderer on the list for the update pass, where UpdateRenderer reports the changed
    // bounds.
    SetInDirtyList(true);
}

AABB ParticleSystemRenderer::GetWorldBounds()
{
    Vector3f position;
    Quaternionf rotation;
    GetTransform().GetPositionAndRotation(position, rotation);
    AABB world;
    TransformAABBPosRot(m_LocalBounds, position, rotation, world);
    return world;
}

// Feeds the base class's box from the one the particle system handed over.
void ParticleSystemRenderer::UpdateLocalAABB() { m_LocalAABB = m_LocalBounds; }

void ParticleSystemRenderer::UpdateRenderer()
{
    // Without a system there is no box to follow, so the renderer leaves the dirty list instead of
    // reporting a change.
    if (GetParticleSystem() != nullptr)
    {
        SetVisible(true);
        BoundsChanged();
    }
    else
        SetInDirtyList(false);
    Super::UpdateRenderer();
}

void ParticleSystemRenderer::BecameVisible()
{
    Super::BecameVisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->OnBecameVisible();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Super::BecameInvisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->OnBecameInvisible();
}

// ---- The system set -----------------------------------------------------------------------------------------------
ParticleSystem* FindParticleSystemOf(const GameObject& gameObject) { return FindComponent<ParticleSystem>(gameObject); }

ParticleSystemRenderer* FindParticleSystemRendererOf(const GameObject& gameObject)
{
    return FindComponent<ParticleSystemRenderer>(gameObject);
}

GameObject* GameObjectOfSystem(const ParticleSystem& system) { return system.GetGameObjectPtr(); }

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    // Looked up on each call rather than stored, so no pointer here can outlive a removed system.
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? FindParticleSystemOf(*gameObject) : nullptr;
}

uint32_t ParticleSystemRenderer::CountParticles(ParticleSystem& system)
{
    uint32_t count = 0;
    // A system of 100 particles with two drawn children of 20 and 5 gives 125.
    ForEachDrawnSystem(system, [&count](ParticleSystem& drawn) { count += drawn.GetParticleCount(); });
    return count;
}

void ParticleSystemRenderer::CalculateBounds(ParticleSystem& system, MinMaxAABB& box)
{
    Vector3f position;
    Quaternionf rotation;
    GetTransform().GetPositionAndRotation(position, rotation);
    // The first box replaces what the caller passed in and later ones extend it, so the start
    // value of box has no effect. ForEachDrawnSystem visits the system itself first, so box is set
    // at least once.
    bool first = true;
    ForEachDrawnSystem(system, [&](ParticleSystem& drawn) {
        const ParticleSystemRuntime& runtime = drawn.GetRuntime();
        AABB part;
        part.SetMinMax(runtime.boundsMin, runtime.boundsMax);
        // A world-space box comes into the renderer's frame (without scale).
        if (!drawn.GetMainSettings().moveWithTransform)
            InverseTransformAABB(part, position, rotation, part);
        if (first)
        {
            box = MinMaxAABB(part);
            first = false;
            return;
        }
        // Taking in the two opposite corners is enough to cover an axis-aligned box.
        box.Encapsulate(part.GetMin());
        box.Encapsulate(part.GetMax());
    });
}
