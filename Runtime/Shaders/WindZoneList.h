#pragma once
// The process-wide list of wind zone components, which the particle systems'
// external forces walk for their wind. No wind zone class is registered in
// this program, so the list stays empty; it must still exist when asked for.
// Main thread only.

#include "Runtime/Utilities/LinkedList.h"

class Object;

// Each node's owner is a wind zone component.
using WindZoneList = ListNode<Object>;

// The list, made empty (a self-linked head) on the first call.
WindZoneList& GetWindZoneList();
// Installs head in place of the stored list; a different previous list has
// every node unlinked and is freed.
void SetWindZoneList(WindZoneList* head);
// Unlinks every node and frees the head (the exit handler); nothing when the
// list was never made.
void DestroyWindZoneList();
// Nothing to refresh: the external forces call it after GetWindZoneList.
void UpdateWindZones();
// Registers DestroyWindZoneList to run at process exit; later calls do nothing.
void RegisterWindZoneListExitHandler();
