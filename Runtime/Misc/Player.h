#pragma once
// The player: the engine's top-level driver. The app shell brings the engine
// up in three calls, runs PlayerLoop (PlayerLoop.h) once per frame while the
// pause state is 0, and takes it down with ShutdownPlayer. Scripts read and
// set the player values through the accessors at the end.
//
// Sections: services of the app shell and later subsystems; start-up and
// shutdown; pause; target frame rate; script accessors.

#include <cstdint>
#include <string>

#include "Runtime/Utilities/dynamic_array.h"

class Object;

// ---- Services ---------------------------------------------------------------------------
// What the player asks of the app shell, audio, the input and screen
// managers, textures, the managed runtime and the preload manager. Unset
// entries do nothing (queries answer false).
struct PlayerServices
{
    void (*setAudioPaused)(bool paused);
    void (*onPlayerResume)();
    // The screen manager: the cursor left the window; cursor locking is forbidden.
    void (*cursorLeftWindow)();
    void (*suspendTextures)();
    void (*writePlayerPreferences)();
    void (*shutdownManagedRuntime)();
    void (*resetInputState)();
    // The app shell recomputes its frame interval from the new rate.
    void (*targetFrameRateChanged)(int framesPerSecond);
    // The input manager's quit-requested flag; without these the player keeps its own.
    void (*setQuitRequested)(bool requested);
    bool (*isQuitRequested)();
    // The preload manager.
    bool (*isLoadingLevel)();
    void (*stopPreloadThread)();
    void (*deletePreloadManager)();
    // Queues "mainData" as level 0 and returns once it is integrated (the
    // preload manager's level load); unset, only the managers are set up.
    void (*loadFirstLevel)();
};
// Copied; null clears.
void SetPlayerServices(const PlayerServices* services);
const PlayerServices& GetPlayerServices();

// ---- Start-up and shutdown ----------------------------------------------------------------
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
bool PlayerInitEngineGraphics();
void PlayerLoadFirstLevel();
// False when a script cancelled a quit that was not forced.
bool ShutdownPlayer(bool cleanup, bool forceQuit);
bool NotifyPlayerQuit(bool forceQuit);

// The quit request (the input manager's flag, or the player's own).
void SetQuitRequested(bool requested);
bool IsQuitRequested();

// ---- Pause ------------------------------------------------------------------------------------
enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPausedAudio = 1,
    kPlayerPaused = 2,
};
void SetPlayerPauseState(int state);
int GetPlayerPause();

// ---- Target frame rate ---------------------------------------------------------------------------
int GetTargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

// ---- Script accessors -----------------------------------------------------------------------------
int GetLoadedLevelIndex();
void SetLoadedLevelIndex(int index);
std::string GetLoadedLevelName();
int GetLevelCount();
bool IsLoadingLevel();
// Null keeps instance ID 0; duplicates are kept.
void DontDestroyOnLoad(Object* object);
dynamic_array<int32_t>& GetKeepOnLoadList();
bool CanStreamedLevelBeLoaded(const std::string& levelName);
bool GetLevelAndAssetPath(const std::string& levelName, int levelIndex, std::string& levelPath,
                          std::string& assetPath, int& outLevelIndex);
bool GetRunInBackground();
void SetRunInBackground(bool run);

// Back to the values before start-up (tests).
void ResetPlayerState();
