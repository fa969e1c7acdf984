#include "PlatformDependent/Linux/GameCenterModule.h"

#include "PlatformDependent/Linux/GameCenter.h"
#include "PlatformDependent/Linux/GameCenterScriptBridge.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
GameCenterScriptBridge gBridge;

void InstallGameCenter()
{
    SetGameCenterScripts(&gBridge);
    SetPlayerLoopHook(kHookGameCenterCallbacks, &ProcessGameCenterCallbacks);
}

// The service itself lives for the process: a kit handler may still hold it.
void UninstallGameCenter()
{
    SetPlayerLoopHook(kHookGameCenterCallbacks, nullptr);
}
} // namespace

const EngineModule kGameCenterModule = {"GameCenter", nullptr, 0, &InstallGameCenter, &UninstallGameCenter};
