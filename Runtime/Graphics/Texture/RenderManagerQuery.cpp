/*
 * Holds the installed query in one slot for the whole process; the Null answers stand in while it
 * is empty.
 */
#include "Runtime/Graphics/Texture/RenderManagerQuery.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<RenderManagerQuery, NullRenderManagerQuery> gQuery;
}

void SetRenderManagerQuery(RenderManagerQuery* query) { gQuery.Set(query); }
RenderManagerQuery& GetRenderManagerQuery() { return gQuery.Get(); }
bool IsRenderManagerQueryInstalled() { return gQuery.IsInstalled(); }
