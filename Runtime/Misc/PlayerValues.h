#pragma once
// The player's values that scripts and level loads read and set: the quit
// request, the pause state, the target frame rate, the loaded level and the
// objects kept across loads, the level files and running in the background.
// Below the player's start-up and loop, so that the level loads and the
// script bindings reach them without linking the player.
//
// Sections: the quit request; pause; target frame rate; script accessors.

#include <cstdint>
#include <string>

#include "Runtime/Utilities/dynamic_array.h"

class Object;

// ---- The quit request ---------------------------------------------------------------------
// The input manager's flag, or the player's own.
void SetQuitRequested(bool requested);
bool IsQuitRequested();

// ---- Pause ------------------------------------------------------------------------------------
enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPausedAudio = 1,
    kPlayerPaused = 2,
};
// Tells the audio, the time manager, the shell and the scripts.
void SetPlayerPauseState(int state);
int GetPlayerPause();
// The state alone, telling no one (the shutdown's own pause).
void SetPlayerPauseValue(int state);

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
