#include "Classes/AppShellModule.h"

#include "Classes/AppController.h"
#include "Classes/SendMessageQueue.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
// The Linux shell, whose frame-rate changes reach the display link.
class PlayerApplicationShell : public LinuxApplicationShell
{
public:
    void TargetFrameRateChanged(int framesPerSecond) override { UpdateDisplayLinkFrameInterval(framesPerSecond); }
};

PlayerApplicationShell gShell;

void InstallAppShell()
{
    SetApplicationShell(&gShell);
    SetPlayerLoopHook(kHookShellMessages, &ProcessShellMessages);
}

void UninstallAppShell()
{
    SetPlayerLoopHook(kHookShellMessages, nullptr);
    SetApplicationShell(nullptr);
}
} // namespace

const EngineModule kAppShellModule = {"AppShell", nullptr, 0, &InstallAppShell, &UninstallAppShell};
