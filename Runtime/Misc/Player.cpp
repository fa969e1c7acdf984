// Sections: constants; start-up; the first level; shutdown. The values
// scripts read and set are PlayerValues.cpp's.
#include "Runtime/Misc/Player.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/GfxDevice/MovieTextureServices.h"
#include "Runtime/GfxDevice/RendererServices.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/AudioServices.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LevelLoader.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Constants ------------------------------------------------------------------------------
namespace
{
const char kMainDataFile[] = "mainData";
const int kPersistentManagerOptions = 0;
const int kPersistentManagerCacheCount = 2;
} // namespace

// ---- Start-up ---------------------------------------------------------------------------------
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    // Tested before anything is created, so this failure leaves nothing to undo.
    if (!IsFileCreated(AppendPathName(dataFolder, kMainDataFile)))
    {
        PrintfConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    // No pointer is kept here; ShutdownPlayer reaches the manager through GetPersistentManagerPtr
    // and deletes it.
    PersistentManager* persistent = new PathNamePersistentManager(kPersistentManagerOptions,
                                                                  kPersistentManagerCacheCount);
    SetDataFolder(dataFolder);
    // Set before the engine is initialized, so built-in resources can be found from then on. An
    // application folder of "/app" gives "/app/Data/ovana default resources".
    persistent->SetPathRemap(kBuiltinResourcesPath, applicationFolder + "/" + "Data/ovana default resources");

    if (!InitializeEngineNoGraphics())
    {
        PrintfConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    std::string error;
    // Failure is reported through the string: empty means success.
    PlayerPreloadGlobalManagers(error, kMainDataFile);
    if (!error.empty())
    {
        PrintfConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Second half of start-up, to be called after PlayerInitEngineNoGraphics, which creates the
// persistent manager and preloads the global managers from the same file.
bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintfConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    std::string error;
    PlayerLoadGlobalManagers(error, kMainDataFile);
    if (!error.empty())
    {
        PrintfConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    GetRendererServices().CreateSharedHiddenTransform();
    return true;
}

// ---- The first level -------------------------------------------------------------------------------
void PlayerLoadFirstLevel()
{
    // Starts with no keep-on-load objects; later single loads read this list to decide what to
    // spare.
    GetKeepOnLoadList().free_and_clear();
    SetLoadedLevelIndex(0);

    // The queue is empty because no level has been read yet; this call is for the global managers,
    // which must be in place before the first level loads.
    LoadedObjectQueue noObjects;
    AwakeAndAssignGameManagers(noObjects);

    GetLevelLoader().LoadFirstLevel();

    // LoadFirstLevel returns once the level is integrated, so time is reset after the load, not
    // before it.
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime();
}

// ---- Shutdown ---------------------------------------------------------------------------------------
bool NotifyPlayerQuit(bool forceQuit)
{
    // Without player settings there is nobody to ask, and the quit is allowed at once.
    if (GetManagerFromSlot(kPlayerSettings) == nullptr)
        return true;
    // Set before the message goes out, so that a script can withdraw the request while handling
    // it. The check below then finds it cleared and refuses the quit, unless it is forced.
    SetQuitRequested(true);
    MessageData noData;
    SendMessageToEveryone(kOnApplicationQuit, noData);
    if (!forceQuit && !IsQuitRequested())
        return false;

    // From here on the quit is settled, so services may be stopped for good.
    GetMovieTextureServices().SuspendTextures();
    if (GameManager* network = GetManagerFromSlot(kNetworkManager))
        network->NetworkShutdown();
    if (GameManager* masterServer = GetManagerFromSlot(kMasterServerInterface))
        masterServer->NetworkShutdown();
    GetApplicationShell().CursorLeftWindow();
    GetLevelLoader().StopPreloadThread();
    return true;
}

bool ShutdownPlayer(bool cleanup, bool forceQuit)
{
    // Paused while the scripts are asked; a refused quit sets the player running and shuts nothing
    // down.
    SetPlayerPauseValue(kPlayerPaused);
    if (!NotifyPlayerQuit(forceQuit))
    {
        SetPlayerPauseValue(kPlayerRunning);
        return false;
    }
    // Goes before CleanupEngine, as its operations may still hold queued engine objects.
    GetLevelLoader().DeletePreloadManager();
    GetApplicationShell().WritePlayerPreferences();
    if (cleanup)
    {
        CleanupEngine();
        GetScriptingHost().ShutdownManagedRuntime();
    }
    GetApplicationShell().ResetInputState();
    // Runs last and whatever cleanup says; deleting a null pointer does nothing.
    delete GetPersistentManagerPtr();
    return true;
}
