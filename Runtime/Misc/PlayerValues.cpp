// Sections: player values; the quit request; pause; frame rate; script accessors.
#include "Runtime/Misc/PlayerValues.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LevelLoader.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Player values ------------------------------------------------------------------------
namespace
{
// The fields' starting values are repeated in ResetPlayerState, so a new field needs a line there
// too.
struct PlayerValues
{
    // Stays -1 until SetLoadedLevelIndex stores an index.
    int loadedLevelIndex = -1;
    // Instance IDs rather than pointers, so an entry neither owns its object nor dangles once the
    // object is gone.
    dynamic_array<int32_t> keepOnLoad{kMemDynamicArray};
    int pauseState = kPlayerRunning;
    int targetFrameRate = -1;
};

// Built on the first call, so code that runs during static initialisation also finds constructed
// values.
PlayerValues& Values()
{
    static PlayerValues values;
    return values;
}

} // namespace

// Writes the fields directly: unlike the setters, it sends no pause message and does not tell the
// shell about the frame rate.
void ResetPlayerState()
{
    PlayerValues& values = Values();
    values.loadedLevelIndex = -1;
    values.keepOnLoad.clear();
    values.pauseState = kPlayerRunning;
    values.targetFrameRate = -1;
    // An installed shell keeps its own quit request; the flag is cleared just on what
    // GetApplicationShell returns when none is installed.
    if (!IsApplicationShellInstalled())
        GetApplicationShell().SetQuitRequested(false);
}

// ---- The quit request -----------------------------------------------------------------------------
void SetQuitRequested(bool requested)
{
    GetApplicationShell().SetQuitRequested(requested);
}

bool IsQuitRequested()
{
    return GetApplicationShell().IsQuitRequested();
}

// ---- Pause ---------------------------------------------------------------------------------------------
void SetPlayerPauseState(int state)
{
    PlayerValues& values = Values();
    // A full pause already includes the audio pause, so going from 2 to 1 is dropped and the state
    // stays 2. Going from 1 to 2 is a real change and passes.
    if (state == values.pauseState || (values.pauseState == kPlayerPaused && state == kPlayerPausedAudio))
        return;
    // Leaves before the state is stored, so the same request made once build settings exist is not
    // taken for a repeat.
    if (GetBuildSettingsPtr() == nullptr)
        return;

    // Both pause states stop the audio and the time; they differ in what the shell and the scripts
    // are told below.
    GetAudioServices().SetPaused(state != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetPause(state != kPlayerRunning);

    // The shell is called before the new state is stored, so a GetPlayerPause from inside these
    // calls still returns the old one.
    if (state == kPlayerRunning)
        GetApplicationShell().OnPlayerResume();
    else if (state == kPlayerPaused)
        GetApplicationShell().CursorLeftWindow();
    else
    {
        // An audio-only pause ends here: scripts get no kOnApplicationPause message for it.
        values.pauseState = state;
        return;
    }
    // Stored before the message goes out, so a script handler reads the new state, and a nested
    // request for the same state returns at the first check.
    values.pauseState = state;
    MessageData paused(state == kPlayerPaused);
    SendMessageToEveryone(kOnApplicationPause, paused);
}

int GetPlayerPause()
{
    return Values().pauseState;
}

// A later SetPlayerPauseState with this same value counts as no change and therefore notifies no
// one either.
void SetPlayerPauseValue(int state)
{
    Values().pauseState = state;
}

// ---- Frame rate -------------------------------------------------------------------------------------------
int GetTargetFrameRate()
{
    return Values().targetFrameRate;
}

void SetTargetFrameRate(int framesPerSecond)
{
    Values().targetFrameRate = framesPerSecond;
    // The shell is told on each call, even when the value is the same, and after the store, so
    // GetTargetFrameRate already returns the new rate.
    GetApplicationShell().TargetFrameRateChanged(framesPerSecond);
}

// ---- Script accessors --------------------------------------------------------------------------------------
int GetLoadedLevelIndex()
{
    return Values().loadedLevelIndex;
}

void SetLoadedLevelIndex(int index)
{
    Values().loadedLevelIndex = index;
}

std::string GetLoadedLevelName()
{
    BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr ? build->GetLevelName(Values().loadedLevelIndex) : std::string();
}

int GetLevelCount()
{
    BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr ? build->GetLevelCount() : 0;
}

bool IsLoadingLevel()
{
    // With the preload module's loader installed, operations still waiting in the queue count as
    // loading too.
    return GetLevelLoader().IsLoadingLevel();
}

void DontDestroyOnLoad(Object* object)
{
    Values().keepOnLoad.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

// The live list, not a copy: edits made through the reference change what later callers see, and
// ResetPlayerState empties it.
dynamic_array<int32_t>& GetKeepOnLoadList()
{
    return Values().keepOnLoad;
}

bool CanStreamedLevelBeLoaded(const std::string& levelName)
{
    PersistentManager* persistent = GetPersistentManagerPtr();
    return persistent != nullptr && persistent->IsStreamLoaded("BuildPlayer-" + levelName);
}

// Tries a loaded streamed level first, then the build settings. An index of -1 asks for a lookup
// by name; with another index the name serves just the error text. On failure both paths are empty
// and outLevelIndex is -1.
bool GetLevelAndAssetPath(const std::string& levelName, int levelIndex, std::string& levelPath,
                          std::string& assetPath, int& outLevelIndex)
{
    // Cleared before levelName is read, so the caller must not pass the same string as name and
    // output.
    levelPath.clear();
    assetPath.clear();
    outLevelIndex = -1;
    if (levelIndex == -1 && CanStreamedLevelBeLoaded(levelName))
    {
        levelPath = Format("BuildPlayer-%s", levelName.c_str());
        assetPath = Format("BuildPlayer-%s.sharedAssets", levelName.c_str());
        // A streamed level succeeds with outLevelIndex still -1, so callers have to test the
        // return value, not the index.
        return true;
    }
    BuildSettings* build = GetBuildSettingsPtr();
    if (levelIndex == -1 && build != nullptr)
        levelIndex = build->GetLevelIndexByName(levelName);
    const std::string fileName = build != nullptr ? build->GetLevelFileName(levelIndex) : std::string();
    const bool fileFound = !fileName.empty() && IsFileCreated(PathToAbsolutePath(fileName));
    if (!fileFound)
    {
        // Asked by index, a level has no name to show: its index, and its
        // file when the build settings list one, say which it is.
        if (levelName.empty() && !fileName.empty())
            ErrorString(Format("Level %d couldn't be loaded because its file '%s' is missing.", levelIndex,
                               PathToAbsolutePath(fileName).c_str()));
        else
            ErrorString(Format("%s couldn't be loaded because it has not been added to the build settings.\nTo add "
                               "a level to the build settings use the menu File->Build Settings...",
                               levelName.empty() ? Format("Level %d", levelIndex).c_str()
                                                 : Format("Level '%s' (%d)", levelName.c_str(), levelIndex).c_str()));
        return false;
    }
    // The path goes out as the build settings give it; the absolute form is used for the file
    // check and the error text.
    levelPath = fileName;
    outLevelIndex = levelIndex;
    // Level 3, for example, gives "sharedassets3.assets".
    assetPath = Format("sharedassets%d.assets", levelIndex);
    return true;
}

bool GetRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->runInBackground;
}

void SetRunInBackground(bool run)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    // Compared before the setter runs, while the old value can still be read.
    const bool changed = settings->runInBackground != run;
    settings->SetRunInBackground(run);
    // Switching this on resumes a paused player; switching it off leaves the pause state alone.
    if (changed && run)
        SetPlayerPauseState(kPlayerRunning);
}
