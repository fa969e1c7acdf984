// The mesh renderer's group drawing: a run of instances that share a pass is
// cut into static batches (submeshes of one combined mesh drawn from its
// shared buffer with one index list), dynamic batches (small meshes moved
// into world space in one dynamic buffer) and single draws.
//
// Sections: limits; dynamic batchability; the walk (static runs, dynamic
// runs, single draws).
#include <bitset>

#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"

// ---- Limits -------------------------------------------------------------------------------------
namespace
{
// The device's static batch index list holds 49152 16-bit indices.
const std::uint32_t kStaticBatchIndexLimit = 49152;
// The sum checked against this includes the extra indices reserved for strips. A run's first
// submesh must stay below it, while later ones may bring the sum exactly to it.
const std::uint32_t kDynamicBatchIndexLimit = 32000;
// Summed vertices stay below this (16-bit indices).
const std::uint32_t kDynamicBatchVertexLimit = 65536;
// Applies to the vertices of one submesh, not to the whole mesh.
const std::uint32_t kDynamicBatchableVertices = 300;
// Limits channels times vertices: with 3 channels a submesh may have the full 300 vertices, with 4
// only 225.
const std::uint32_t kDynamicBatchableChannelVertices = 900;
} // namespace

// ---- Dynamic batchability ---------------------------------------------------------------------------
bool IsDynamicBatchable(const Mesh& mesh, std::uint32_t channelMask, std::uint32_t vertexCount)
{
    // The indices are handed to the device from the mesh's own index list, so a mesh without one
    // cannot be joined.
    if (mesh.GetMeshCompression() != 0 || mesh.GetIndexBuffer().empty() || vertexCount > kDynamicBatchableVertices)
        return false;
    // Counts the set bits of the mask. With 5 channels, 180 vertices give 900 and pass, while 181
    // give 905 and fail.
    return std::bitset<32>(channelMask).count() * vertexCount <= kDynamicBatchableChannelVertices;
}

// ---- The walk -------------------------------------------------------------------------------------
namespace
{
// Other renderer kinds may carry the mesh type (intermediate renderers do);
// only mesh renderers join batches.
MeshRenderer* AsMeshRenderer(const BatchInstance& instance) { return dynamic_cast<MeshRenderer*>(instance.renderer); }
// Unchecked cast: use it only on instances for which AsMeshRenderer gave a renderer.
MeshRenderer& RendererOf(const BatchInstance& instance) { return *static_cast<MeshRenderer*>(instance.renderer); }

// Strips need extra indices to be joined into one list, so both run loops ask this when they add
// up index counts.
bool IsStrip(const SubMesh& subMesh) { return subMesh.topology == kMeshTriangleStrip; }

// What every instance of a run must share with its first.
struct RunStart
{
    // A static run takes its whole index list from this mesh. In a dynamic run the later meshes
    // may differ.
    Mesh* mesh;
    // Static runs compare this pointer with that of each later instance; dynamic runs ask only
    // that later meshes have a buffer at all.
    VBO* vbo;
    const SubMesh* subMesh;
    // Zero means the renderer is in no static batch, which sends the instance to DynamicRun.
    int staticBatchKey;
    int transformType;
    int topology;
    std::uint32_t channels; // in the VBO and read by the pass
};

// Walks the instances once, in order, and cuts them greedily: a run grows until the first instance
// that does not fit, and that instance starts the next run. Instances are not reordered, so the
// drawing order given by the caller is kept.
class MeshBatcher
{
public:
    MeshBatcher(const BatchInstance* instances, std::size_t count, const ChannelAssigns& channels)
        : m_Instances(instances), m_Count(count), m_Channels(channels), m_Device(GetGfxDevice()),
          m_RequiredChannels(channels.GetSourceMap())
    {
        // Read once before any drawing. DynamicRun sets the device's inverse scale to 1 for its
        // batch, so the single draws have to set this value again.
        m_InverseScale = m_Device.GetBuiltinParamValues().GetInstanceVectorParam(kShaderInstanceVecScale).w;
        // Without build settings dynamic batching stays off, and instances outside static batches
        // are drawn one by one.
        const BuildSettings* settings = GetBuildSettingsPtr();
        m_DynamicBatching = settings != nullptr && settings->enableDynamicBatching;
    }

    // Each round moves position forward by at least one, since both run methods return an index
    // past the one they were given. That is what ends the loop.
    void Run()
    {
        std::size_t position = 0;
        while (position < m_Count)
        {
            // A null renderer takes this path too, because the cast gives null for it; DrawOther
            // then ignores it.
            if (AsMeshRenderer(m_Instances[position]) == nullptr)
            {
                DrawOther(m_Instances[position]);
                ++position;
                continue;
            }
            RunStart start;
            if (!Begin(m_Instances[position], start))
            {
                ++position;
                continue;
            }
            position = start.staticBatchKey != 0 ? StaticRun(position, start) : DynamicRun(position, start);
        }
    }

private:
    // False when the instance draws nothing (no mesh, buffer or submesh, or a
    // submesh of no known topology).
    bool Begin(const BatchInstance& instance, RunStart& start)
    {
        // Valid because Run has already sent instances of other classes to DrawOther.
        MeshRenderer& renderer = RendererOf(instance);
        start.mesh = renderer.GetRenderMesh();
        // Asks for a buffer with the channels the pass reads. The run loops pass the same mask, so
        // the pointers they compare answer the same request.
        start.vbo = start.mesh != nullptr ? start.mesh->GetSharedVBO(m_RequiredChannels) : nullptr;
        if (start.vbo == nullptr)
            return false;
        start.subMesh = GetClampedSubMesh(*start.mesh, instance.subsetIndex);
        if (start.subMesh == nullptr || !IsKnownTopology(start.subMesh->topology))
            return false;
        start.staticBatchKey = renderer.GetStaticBatchIndex();
        start.transformType = instance.xformType;
        start.topology = start.subMesh->topology;
        // Channels the pass wants but the mesh lacks are left out, so two meshes match only if
        // they lack the same ones.
        start.channels = start.mesh->GetChannelsInVBO() & m_RequiredChannels;
        return true;
    }

    // ---- Static runs ----
    std::size_t StaticRun(std::size_t first, const RunStart& start)
    {
        // A strip reserves one extra index when it opens the run and three when it follows. Strips
        // of 10 and 7 indices count as 11 + 10 = 21; triangle lists of the same sizes count as 17.
        std::uint32_t indexCount = start.subMesh->indexCount + (IsStrip(*start.subMesh) ? 1 : 0);
        std::size_t end = first + 1;
        for (; end < m_Count; ++end)
        {
            const BatchInstance& next = m_Instances[end];
            MeshRenderer* renderer = AsMeshRenderer(next);
            // The first mismatch ends the run instead of being skipped, since EndStaticBatching
            // draws the run as one piece and a skipped instance would lose its place in the order.
            if (renderer == nullptr || next.xformType != start.transformType ||
                renderer->GetStaticBatchIndex() != start.staticBatchKey)
                break;
            Mesh* mesh = renderer->GetRenderMesh();
            const SubMesh* subMesh = mesh != nullptr ? GetClampedSubMesh(*mesh, next.subsetIndex) : nullptr;
            if (subMesh == nullptr || subMesh->topology != start.topology)
                break;
            // The batch is drawn from one vertex buffer with one set of channels, so both must
            // equal those of the first instance.
            if (mesh->GetSharedVBO(m_RequiredChannels) != start.vbo ||
                (mesh->GetChannelsInVBO() & m_RequiredChannels) != start.channels)
                break;
            const std::uint32_t added = subMesh->indexCount + (IsStrip(*subMesh) ? 3 : 0);
            // A sum of exactly 49152 still fits. A first submesh that is over the limit by itself
            // gets no followers and is drawn singly.
            if (indexCount + added > kStaticBatchIndexLimit)
                break;
            indexCount += added;
        }

        IndexBufferData indices = {nullptr, 0};
        start.mesh->FillIndexBufferData(indices);
        // A run of one gains nothing from batching, and without a CPU index list there is nothing
        // to build the joined list from. In both cases the instances up to end are drawn here, so
        // the walk goes on after them.
        if (end - first < 2 || indices.indices == nullptr)
        {
            DrawSingly(first, end);
            return end;
        }
        m_Device.BeginStaticBatching(m_Channels, GfxPrimitiveType(start.topology));
        for (std::size_t i = first; i < end; ++i)
        {
            // The result is not tested for null because the loop above took only instances whose
            // submesh was found. Looking it up in the first mesh relies on the shared buffer
            // having been matched.
            const SubMesh& subMesh = *GetClampedSubMesh(*start.mesh, m_Instances[i].subsetIndex);
            m_Device.StaticBatchMesh(subMesh.firstVertex, subMesh.vertexCount, indices.indices, subMesh.firstByte,
                                     subMesh.indexCount);
        }
        // The first instance's matrix serves the whole batch. The loop compares only transform
        // types, not matrices, so renderers with the same static batch key must have vertices that
        // are already in one common space.
        m_Device.EndStaticBatching(*start.vbo, m_Instances[first].xform, start.transformType);
        // Inserted after the batch has been issued, so the fence kept by the mesh lies behind the
        // draw that reads its indices.
        start.mesh->SetCurrentCPUFence(m_Device.InsertCPUFence());
        return end;
    }

    // ---- Dynamic runs ----
    std::size_t DynamicRun(std::size_t first, const RunStart& start)
    {
        std::uint32_t indexCount = start.subMesh->indexCount + (IsStrip(*start.subMesh) ? 1 : 0);
        std::uint32_t vertexCount = start.subMesh->vertexCount;
        // Tests the first instance alone. If it fails, the loop below does not run, end stays at
        // first + 1 and the instance is drawn singly.
        const bool batchable = m_DynamicBatching &&
                               IsDynamicBatchable(*start.mesh, m_RequiredChannels, start.subMesh->vertexCount) &&
                               (start.topology == kMeshTriangles || start.topology == kMeshTriangleStrip) &&
                               indexCount < kDynamicBatchIndexLimit;
        std::size_t end = first + 1;
        for (; batchable && end < m_Count; ++end)
        {
            const BatchInstance& next = m_Instances[end];
            MeshRenderer* renderer = AsMeshRenderer(next);
            // Members of a static batch end the run, so that Run can start a static run with them.
            if (renderer == nullptr || next.xformType != start.transformType || renderer->IsPartOfStaticBatch())
                break;
            Mesh* mesh = renderer->GetRenderMesh();
            const SubMesh* subMesh = mesh != nullptr ? GetClampedSubMesh(*mesh, next.subsetIndex) : nullptr;
            if (subMesh == nullptr || subMesh->topology != start.topology ||
                !IsDynamicBatchable(*mesh, m_RequiredChannels, subMesh->vertexCount))
                break;
            const std::uint32_t added = subMesh->indexCount + (IsStrip(*subMesh) ? 3 : 0);
            // The vertex sum may reach 65535 at most. With submeshes of 300 vertices, 218 make
            // 65400 and the next would make 65700, which ends the run.
            if (vertexCount + subMesh->vertexCount >= kDynamicBatchVertexLimit ||
                indexCount + added > kDynamicBatchIndexLimit)
                break;
            // The buffer itself is not used for the batch, so it may differ from the first one.
            // The channels may not, because the joined vertices share one layout.
            if (mesh->GetSharedVBO(m_RequiredChannels) == nullptr ||
                (mesh->GetChannelsInVBO() & m_RequiredChannels) != start.channels)
                break;
            vertexCount += subMesh->vertexCount;
            indexCount += added;
        }
        if (end - first < 2)
        {
            DrawSingly(first, first + 1);
            return first + 1;
        }

        // Taken before the loop because each mesh is marked as it is handed over. The
        // InsertCPUFence after the batch belongs to this value, so no other fence may be inserted
        // between the two.
        const std::uint32_t fence = m_Device.GetNextCPUFence();
        // The device gets the sums from the loop above, so the loop below must hand over exactly
        // the instances that were counted.
        m_Device.BeginDynamicBatching(m_Channels, start.channels, vertexCount, indexCount,
                                      GfxPrimitiveType(start.topology));
        for (std::size_t i = first; i < end; ++i)
        {
            const BatchInstance& instance = m_Instances[i];
            Mesh& mesh = *RendererOf(instance).GetRenderMesh();
            const SubMesh& subMesh = *GetClampedSubMesh(mesh, instance.subsetIndex);
            VertexBufferData vertices = {};
            // Uses the run's channels rather than the mesh's own, so that each mesh delivers the
            // layout announced to BeginDynamicBatching.
            mesh.FillVertexBufferData(vertices, start.channels);
            IndexBufferData indices = {nullptr, 0};
            mesh.FillIndexBufferData(indices);
            mesh.SetCurrentCPUFence(fence);
            m_Device.DynamicBatchMesh(instance.xform, vertices, subMesh.firstVertex, subMesh.vertexCount,
                                      indices.indices, subMesh.firstByte, subMesh.indexCount);
        }
        // The joined vertices are no longer uniformly scaled.
        int batchType = start.transformType;
        // Only a uniform scale is replaced. The mask clears the low two bits of the type and keeps
        // the others.
        if ((batchType & kUniformScaleTransform) != 0)
            batchType = (batchType & ~3) | kNonUniformScaleTransform;
        // The world space vertices already contain their scale, so there is none left to undo.
        // This is set before EndDynamicBatching closes the batch.
        m_Device.SetInverseScale(1.0f);
        m_Device.EndDynamicBatching(batchType);
        m_Device.InsertCPUFence();
        return end;
    }

    // ---- Single draws ----
    void DrawSingly(std::size_t first, std::size_t end)
    {
        // Sets scale and matrix anew for each instance, because a batch drawn earlier may have
        // left other values in the device.
        for (std::size_t i = first; i < end; ++i)
        {
            const BatchInstance& instance = m_Instances[i];
            Mesh* mesh = RendererOf(instance).GetRenderMesh();
            VBO* vbo = mesh != nullptr ? mesh->GetSharedVBO(m_RequiredChannels) : nullptr;
            if (vbo == nullptr)
                continue;
            m_Device.SetInverseScale(m_InverseScale);
            m_Device.SetWorldMatrixAndType(instance.xform, instance.xformType);
            DrawMeshRaw(*vbo, *mesh, m_Channels, instance.subsetIndex);
        }
    }

    // A renderer of another class draws itself, as a batch of one would.
    void DrawOther(const BatchInstance& instance)
    {
        if (instance.renderer == nullptr)
            return;
        m_Device.SetInverseScale(m_InverseScale);
        m_Device.SetWorldMatrixAndType(instance.xform, instance.xformType);
        instance.renderer->Render(instance.subsetIndex, m_Channels);
    }

    // Not owned, like the channels below: both belong to the caller and must outlive the walk.
    const BatchInstance* m_Instances;
    std::size_t m_Count;
    const ChannelAssigns& m_Channels;
    GfxDevice& m_Device;
    // The channels the pass reads. Buffer requests, channel comparisons and the dynamic vertex
    // limit all go by this mask.
    std::uint32_t m_RequiredChannels;
    float m_InverseScale;
    bool m_DynamicBatching;
};
} // namespace

// The batcher lives only for this call, so no run is carried over to the next group. A count of
// zero draws nothing.
void MeshRenderer::RenderMultiple(const BatchInstance* instances, std::size_t count, const ChannelAssigns& channels)
{
    MeshBatcher(instances, count, channels).Run();
}
