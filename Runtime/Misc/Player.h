#pragma once
// The player: the engine's top-level driver. The app shell brings the engine
// up in three calls, runs PlayerLoop (PlayerLoop.h) once per frame while the
// pause state is 0, and takes it down with ShutdownPlayer. Scripts read and
// set the player values through the accessors of PlayerValues.h.
//
// Sections: services; start-up and shutdown.

#include <cstdint>
#include <string>

#include "Runtime/Misc/PlayerValues.h"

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
