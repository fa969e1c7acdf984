#pragma once
// The command line as the process received it, recorded once by the process entry.

#include <string>
#include <vector>

void RecordCommandLine(int argc, const char* const* argv);
const std::vector<std::string>& GetRecordedCommandLine();
// True when some argument is "-" + name, ignoring ASCII case.
bool HasCommandLineSwitch(const char* name);
// Neither "-batchmode" nor "-automated" was given. Nothing changes behaviour on it.
bool IsInteractiveSession();
