// Writes the seeds for PlayerFramesFuzzer into the folder given: the demo
// data folder's "mainData" (the fuzzer plays mainData alone), and copies of
// it whose loaded references name objects of another class than the one the
// reference is used as, one whose first level also holds particle systems
// with hostile stored values, and one with hostile legacy emitters.
#include <cstdio>
#include <string>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDamagedReferences.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoHostileLegacyParticles.h"
#include "DataTools/DataBuilder/DemoHostileParticles.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
bool WriteMainData(const std::string& seedFolder, const std::string& seedName, const DemoDataVariant& variant)
{
    const std::string folder = AppendPathName(seedFolder, "build-" + seedName);
    if (!WriteDemoDataFolder(folder, variant))
        return false;
    const bool moved = std::rename(AppendPathName(folder, "mainData").c_str(),
                                   AppendPathName(seedFolder, "seed-" + seedName).c_str()) == 0;
    DeleteFileOrDirectory(folder);
    return moved;
}
} // namespace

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
    if (!WriteMainData(argv[1], "demo", DemoDataVariant()))
        return 1;
    for (int i = 0; i < kDemoDamagedReferencesCount; ++i)
    {
        const DemoDamagedReferences& seed = kDemoDamagedReferences[i];
        DemoDataVariant variant;
        variant.changeObjects = seed.changeObjects;
        if (!WriteMainData(argv[1], seed.name, variant))
            return 1;
    }
    DemoDataVariant hostileParticles;
    hostileParticles.changeObjects = &AddDemoHostileParticles;
    if (!WriteMainData(argv[1], "hostile-particles", hostileParticles))
        return 1;
    DemoDataVariant hostileLegacy;
    hostileLegacy.changeObjects = &AddDemoHostileLegacyParticles;
    if (!WriteMainData(argv[1], "hostile-legacy-particles", hostileLegacy))
        return 1;
    return 0;
}
