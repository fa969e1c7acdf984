/*
 * Holds the process-wide screen query record, which one function sets or empties and the other
 * reads.
 */
#include "Runtime/IMGUI/GUIScreenQueries.h"

#include "Runtime/Utilities/HookRecordSlot.h"

namespace
{
HookRecordSlot<GUIScreenQueries> gScreenQueries;
}

void SetGUIScreenQueries(const GUIScreenQueries* queries)
{
    gScreenQueries.Set(queries);
}

const GUIScreenQueries& GetGUIScreenQueries()
{
    return gScreenQueries.Get();
}
