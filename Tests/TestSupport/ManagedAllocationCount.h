#pragma once
// Managed allocations counted by class, for finding what a long run allocates
// a frame. The runtime reports allocations only when asked before it starts,
// and its compiled code then allocates through a slower path: a diagnostic
// for test and benchmark hosts, never for figures.

#include <vector>

#include "Tests/TestSupport/ManagedHeapCensus.h"

// Before the runtime starts; false when the runtime refuses.
bool StartCountingManagedAllocations();

// The allocations since the last call (or the start), most bytes first.
std::vector<ManagedClassCount> TakeManagedAllocationCounts();
