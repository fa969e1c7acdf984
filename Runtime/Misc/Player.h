#pragma once
// The player: the engine's top-level driver. The app shell brings the engine
// up in three calls, runs PlayerLoop (PlayerLoop.h) once per frame while the
// pause state is 0, and takes it down with ShutdownPlayer. Scripts read and
// set the player values through the accessors at the end.
//
// Sections: services; start-up and shutdown; pause; target frame rate; script accessors.

#include <cstdint>
#include <string>

#include "Runtime/Utilities/dynamic_array.h"

class Object;

// ---- Services ---------------------------------------------------------------------------
// The player reaches the app shell (ApplicationShell.h), the level loader
// (LevelLoader.h), the scripting host (ScriptingHost.h) and the render
// areas' services (RendererServices.h, MovieTextureServices.h) through their installers.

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
