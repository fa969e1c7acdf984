#include "Classes/AppShellModule.h"

#include "Classes/AppController.h"
#include "Classes/SendMessageQueue.h"
#include "Classes/UI/KeyboardShell.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "PlatformDependent/Linux/OpenALOutput.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
// The Linux shell with the keyboard delegate's keyboard, whose frame-rate
// changes reach the display link.
class PlayerApplicationShell : public KeyboardShell
{
public:
    void TargetFrameRateChanged(int framesPerSecond) override { UpdateDisplayLinkFrameInterval(framesPerSecond); }

    // The managed SendMouseEvents.DoSendMouseEvents, looked up with the
    // common classes; an exception it throws is logged and the frame goes on.
    void SendMouseEvents(int mouseUsed, int skipRenderTextureCameras) override
    {
        ScriptingManager* scripting = GetScriptingManagerPtr();
        const MethodHandle* method =
            scripting != nullptr ? scripting->GetCommonClasses().Method(kCommonSendMouseEventsDoSendMouseEvents)
                                 : nullptr;
        if (method == nullptr)
            return;
        void* arguments[] = {&mouseUsed, &skipRenderTextureCameras};
        MonoException* exception = nullptr;
        ScriptingMethodInvoke(*method, nullptr, arguments, &exception);
        if (exception != nullptr)
            LogScriptingException(reinterpret_cast<MonoObject*>(exception), 0, nullptr);
    }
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
