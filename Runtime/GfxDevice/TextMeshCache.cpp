/*
 * Holds one flush callback; a later install replaces the earlier one.
 */
#include "Runtime/GfxDevice/TextMeshCache.h"

namespace
{
TextMeshCacheFlushFunction gFlush = nullptr;
}

void SetTextMeshCacheFlush(TextMeshCacheFlushFunction flush) { gFlush = flush; }

void FlushTextMeshCache()
{
    if (gFlush != nullptr)
        gFlush();
}
