/*
 * Keeps a copy of the process arguments, answers switch queries by searching it from the front,
 * and derives the two session flags once, at recording time.
 */
#include "Runtime/Utilities/CommandLine.h"

#include "Runtime/Utilities/TextUtilities.h"

namespace
{
std::vector<std::string> g_Arguments;
bool g_BatchMode = false;
bool g_Automated = false;
} // namespace

void RecordCommandLine(int argc, const char* const* argv)
{
    g_Arguments.clear();
    for (int i = 0; i < argc; ++i)
        g_Arguments.emplace_back(argv[i] ? argv[i] : "");
    // The switch search reads g_Arguments, so both flags have to be set after the loop.
    g_BatchMode = HasCommandLineSwitch("batchmode");
    g_Automated = HasCommandLineSwitch("automated");
}

const std::vector<std::string>& GetRecordedCommandLine() { return g_Arguments; }

bool HasCommandLineSwitch(const char* name)
{
    for (const std::string& argument : g_Arguments)
        if (!argument.empty() && argument[0] == '-' && StrICmp(argument.c_str() + 1, name) == 0)
            return true;
    return false;
}

bool IsInteractiveSession() { return !g_BatchMode && !g_Automated; }
