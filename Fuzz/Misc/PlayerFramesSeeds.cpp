// Writes the seed for PlayerFramesFuzzer into the folder given: the demo
// data folder's "mainData" (its other files are removed: the fuzzer plays
// mainData alone).
#include <cstdio>
#include <string>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Utilities/LogAssert.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        PrintfConsole("usage: %s <seed folder>\n", argc > 0 ? argv[0] : "PlayerFramesFuzzer-seeds");
        return 2;
    }
    SetLogMainThreadToCurrent();
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    CallClassInitializeFunctions();
    if (!WriteDemoDataFolder(argv[1]))
        return 1;
    for (int i = 0; i < kDemoDataFileCount; ++i)
    {
        const std::string name = kDemoDataFiles[i].fileName;
        if (name != "mainData")
            std::remove((std::string(argv[1]) + "/" + name).c_str());
    }
    return 0;
}
