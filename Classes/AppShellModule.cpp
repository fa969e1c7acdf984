#include "Classes/AppShellModule.h"

#include "Classes/AppController.h"
#include "Classes/SendMessageQueue.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/OpenALOutput.h"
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
// The audio kit plays on the default device; without one the kit finds no driver.
OpenALDeviceOutput gAudioOutput;

void InstallAppShell()
{
    SetApplicationShell(&gShell);
    AudioKit::SetPlatformOutput(&gAudioOutput);
    SetPlayerLoopHook(kHookShellMessages, &ProcessShellMessages);
}

void UninstallAppShell()
{
    SetPlayerLoopHook(kHookShellMessages, nullptr);
    AudioKit::SetPlatformOutput(nullptr);
    SetApplicationShell(nullptr);
}
} // namespace

const EngineModule kAppShellModule = {"AppShell", nullptr, 0, &InstallAppShell, &UninstallAppShell};
