// Sections: the pool; the list.
#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryPool.h"

// ---- The pool ---------------------------------------------------------------------------------
namespace
{
MemoryPool& GetIntermediateRendererPool()
{
    // Made on first use and kept for the process.
    static MemoryPool pool(false, "IntermediateRenderer", sizeof(IntermediateRenderer), 65536, kMemRenderer);
    return pool;
}
}

void* IntermediateRenderer::operator new(size_t size)
{
    // A larger derived renderer cannot live in a pool block.
    if (size > sizeof(IntermediateRenderer))
        return OVANA_MALLOC(kMemRenderer, size);
    return GetIntermediateRendererPool().Allocate(size);
}

void IntermediateRenderer::operator delete(void* block, size_t size)
{
    if (size > sizeof(IntermediateRenderer))
        OVANA_FREE(kMemRenderer, block);
    else
        GetIntermediateRendererPool().Deallocate(block);
}

// ---- The list ---------------------------------------------------------------------------------
void IntermediateRenderers::Clear()
{
    for (IntermediateRenderer* renderer : m_Renderers)
        delete renderer;
    m_Renderers.clear();
}
