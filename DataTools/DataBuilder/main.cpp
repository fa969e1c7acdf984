// ovana-databuilder <output folder>: writes the demo "Data" folder.
#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Utilities/LogAssert.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoScriptFields.h"

// The managed runtime the builder starts keeps its own allocations until the
// process ends; a leak-checking build must not count them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0\nleak:mono_\nleak:__vasprintf_internal\n";
}

int main(int argc, char** argv)
{
    SetLogMainThreadToCurrent();
    if (argc != 2)
    {
        PrintfConsole("usage: %s <output folder>\n", argc > 0 ? argv[0] : "ovana-databuilder");
        return 2;
    }
    // Every class of the player, so the files hold what the player reads.
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    CallClassInitializeFunctions();
    // The script images built into the folder give the demo behaviours their stored fields.
    StartDemoScriptRuntime(argv[1]);
    if (!WriteDemoDataFolder(argv[1]))
        return 1;
    for (int i = 0; i < kDemoDataFileCount; ++i)
        PrintfConsole("wrote %s/%s\n", argv[1], kDemoDataFiles[i].fileName);
    return 0;
}
