#pragma once
// The shared libraries mapped into the process, and keeping the ones a step
// loaded mapped until the process ends.
//
// The display keeps its driver this way: the driver holds process-lifetime
// state (made once, reachable only from the driver's own globals) that
// terminating the display does not free. Unmapping the driver on every
// display teardown would orphan that state, make each new display load the
// whole driver again, and leave leak reports with frames in no module.

#include <string>
#include <vector>

// The paths of the mapped shared libraries, sorted; the program itself and
// unnamed mappings are left out.
std::vector<std::string> LoadedModulePaths();

// Marks every library mapped now but not in `before` (from
// LoadedModulePaths) as never to be unloaded.
void KeepModulesLoadedSince(const std::vector<std::string>& before);
