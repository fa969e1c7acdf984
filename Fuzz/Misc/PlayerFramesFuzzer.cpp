// Starts the player's engine on one fuzzed "mainData" and runs three frames:
// the five preloaded and the remaining global managers, the first level
// (read on a loading thread, integrated on this one), the frames, then the
// world destroyed for the next input. The classes, the message table and the
// graphics start-up happen once, as in the player.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "Classes/ClassRegistration.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/RendererServices.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/LevelLoader.h"
#include "Runtime/Misc/LoadOperations.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
const char kMainData[] = "mainData";
const int kFrames = 3;
// Larger inputs only slow the search: the demo's mainData is a few kilobytes.
const size_t kMaximumInputSize = 256 * 1024;

NullGfxDevice gDevice;
std::string gDataFolder;

// The first level as the preload manager loads it, without its polling: the
// loading thread's part on a thread of its own, then the main thread's part.
class ImmediateLevelLoader : public NullLevelLoader
{
public:
    void LoadFirstLevel() override
    {
        PreloadLevelOperation* operation = PreloadLevelOperation::Create(kMainData, "sharedassets0.assets", 0,
                                                                         PreloadLevelOperation::kLoadMainData, true);
        std::thread loading([operation] { operation->Perform(); });
        loading.join();
        operation->IntegrateMainThread();
        operation->Release();
    }
};

ImmediateLevelLoader gLevelLoader;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    SetLogMainThreadToCurrent();
    char folderTemplate[] = "/tmp/ovana-frames-fuzz-XXXXXX";
    const char* bundle = mkdtemp(folderTemplate);
    if (bundle == nullptr)
        std::abort();
    gDataFolder = AppendPathName(bundle, "Data");
    CreateDirectory(gDataFolder);
    SetDataFolder(gDataFolder);

    SetNativeClassList(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InstallPlayerModules();
    SetLevelLoader(&gLevelLoader);
    if (!InitializeEngineNoGraphics())
        std::abort();
    SetGfxDevice(&gDevice);
    if (!InitializeEngineGraphics())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaximumInputSize)
        return 0;
    const std::string mainData = AppendPathName(gDataFolder, kMainData);
    if (!WriteFileBytes(data, size, mainData))
        std::abort();

    PersistentManager* persistent = new PathNamePersistentManager(0, 2);
    std::string error;
    PlayerPreloadGlobalManagers(error, kMainData);
    if (error.empty())
        PlayerLoadGlobalManagers(error, kMainData);
    if (error.empty())
    {
        GetRendererServices().CreateSharedHiddenTransform();
        PlayerLoadFirstLevel();
        for (int frame = 0; frame < kFrames; ++frame)
            PlayerLoop();
    }

    DestroyWorld();
    delete persistent;
    ResetPlayerState();
    return 0;
}
