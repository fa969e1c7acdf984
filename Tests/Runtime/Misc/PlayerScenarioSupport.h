#pragma once
// Support for player scenarios that each run in a death-test process of their
// own: checks that end the process with a message, the scenario's bundle
// folder (removed when the scenario ends) and a writer run in a forked child.

#include <functional>
#include <string>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

// Removes the bundle folder, then _exit(code): a scenario's process ends
// without destructors.
[[noreturn]] void ExitScenario(int code);
// Prints "scenario check failed: <what>" and ends the scenario with 1.
[[noreturn]] void Fail(const std::string& what);
void Check(bool condition, const std::string& what);

// Makes /tmp/<prefix>-XXXXXX as the scenario's bundle and returns its "Data"
// folder (not made yet).
std::string MakeDataFolder(const char* prefix);

using WriteFiles = std::function<bool(const std::string& folder)>;

// The writer runs in a process of its own, with classList registered.
void WriteInSubprocess(const std::vector<ClassEntryFunction>& classList, const std::string& folder,
                       const WriteFiles& write);

// The player's own class table, as a list a scenario can hand on.
inline const std::vector<ClassEntryFunction>& PlayerClassList()
{
    static const std::vector<ClassEntryFunction> entries(GetPlayerClassEntries(),
                                                         GetPlayerClassEntries() + GetPlayerClassEntryCount());
    return entries;
}
