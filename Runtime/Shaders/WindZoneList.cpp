/*
 * Keeps one heap-allocated list head behind a global pointer: made on demand, replaced or freed
 * through a shared unlink step.
 */
#include "Runtime/Shaders/WindZoneList.h"

#include <cstdlib>

namespace
{
WindZoneList* gWindZones = nullptr;

void UnlinkAndFree(WindZoneList* head)
{
    while (!WindZoneList::IsEmpty(*head))
        head->GetNext()->RemoveFromList();
    delete head;
}
} // namespace

WindZoneList& GetWindZoneList()
{
    if (gWindZones == nullptr)
    {
        gWindZones = new WindZoneList();
        WindZoneList::InitializeHead(*gWindZones);
    }
    return *gWindZones;
}

void SetWindZoneList(WindZoneList* head)
{
    // Installing the current head again must not free it.
    if (gWindZones != nullptr && gWindZones != head)
        UnlinkAndFree(gWindZones);
    gWindZones = head;
}

void DestroyWindZoneList()
{
    if (gWindZones == nullptr)
        return;
    UnlinkAndFree(gWindZones);
    // Null lets a later GetWindZoneList make a fresh list.
    gWindZones = nullptr;
}

void UpdateWindZones() {}

void RegisterWindZoneListExitHandler()
{
    // The static's initializer runs once, so the handler is registered once.
    static const bool registered = std::atexit(&DestroyWindZoneList) == 0;
    (void)registered;
}
