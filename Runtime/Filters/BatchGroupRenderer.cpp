/*
 * Finds, by renderer kind, the object that draws a whole group, using a small table with one slot
 * per batched kind. For a kind outside the table, setting an entry does nothing and getting one
 * returns a shared Null entry. That entry draws instance by instance through RenderBatchInstance.
 */
#include "Runtime/Filters/BatchGroupRenderer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/ServiceSlot.h"

void RenderBatchInstance(const BatchInstance& instance, const ChannelAssigns& channels)
{
    // Render is passed no matrix, so the device must be given this instance's before the call.
    GetGfxDevice().SetWorldMatrixAndType(instance.xform, instance.xformType);
    instance.renderer->Render(instance.subsetIndex, channels);
}

namespace
{
// The kinds drawn in groups, each with its entry's slot.
struct BatchedKind
{
    RendererType kind;
    ServiceSlot<BatchGroupRenderer, NullBatchGroupRenderer> slot;
};
BatchedKind gBatchedKinds[] = {{kRendererMesh, {}}, {kRendererParticleSystem, {}}};

BatchedKind* FindBatchedKind(RendererType kind)
{
    for (BatchedKind& batched : gBatchedKinds)
        if (batched.kind == kind)
            return &batched;
    return nullptr;
}
} // namespace

void NullBatchGroupRenderer::RenderMultiple(const BatchInstance* instances, size_t count,
                                            const ChannelAssigns& channels)
{
    // The renderers of a group lie anywhere in memory: each is asked for a
    // few draws before its own, so that the misses overlap the draws.
    const size_t kAhead = 16;
    // This loop asks for the first 16 entries and the next one for entry i + 16 while drawing i.
    // With 20 instances, entries 0 to 15 are requested here and 16 to 19 during draws 0 to 3.
    for (size_t i = 0; i < count && i < kAhead; ++i)
        __builtin_prefetch(instances[i].renderer);
    for (size_t i = 0; i < count; ++i)
    {
        if (i + kAhead < count)
            __builtin_prefetch(instances[i + kAhead].renderer);
        RenderBatchInstance(instances[i], channels);
    }
}

bool IsBatchedRendererKind(RendererType kind)
{
    return FindBatchedKind(kind) != nullptr;
}

void SetBatchGroupRenderer(RendererType kind, BatchGroupRenderer* renderer)
{
    if (BatchedKind* batched = FindBatchedKind(kind))
        batched->slot.Set(renderer);
}

BatchGroupRenderer& GetBatchGroupRenderer(RendererType kind)
{
    static NullBatchGroupRenderer unbatched;
    BatchedKind* batched = FindBatchedKind(kind);
    return batched != nullptr ? batched->slot.Get() : unbatched;
}

bool IsBatchGroupRendererInstalled(RendererType kind)
{
    BatchedKind* batched = FindBatchedKind(kind);
    return batched != nullptr && batched->slot.IsInstalled();
}
