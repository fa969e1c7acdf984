#pragma once
// Which components a component needs next to it on its game object, and the
// few classes of which one game object may carry several components. Both
// tables are built from the registered classes on first use and never change
// afterwards.

#include <vector>

// Ascending class IDs without duplicates; empty for a class without requirements.
const std::vector<int>& GetRequiredComponentClasses(int classID);
// Per exact class: a class derived from an allowed one is not allowed by that.
bool AllowsMultipleComponents(int classID);
