#include "Classes/AppShellModule.h"

#include "Classes/AppController.h"
#include "Classes/SendMessageQueue.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "PlatformDependent/Linux/LinuxApplicationShell.h"
#include "PlatformDependent/Linux/OpenALOutput.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
// The Linux shell, whose frame-rate changes reach the display link and
// whose on-screen keyboard is the keyboard delegate's.
class PlayerApplicationShell : public LinuxApplicationShell
{
public:
    void TargetFrameRateChanged(int framesPerSecond) override { UpdateDisplayLinkFrameInterval(framesPerSecond); }

    void CreateKeyboard(OnScreenKeyboardRecord& record, const std::string& text, int keyboardType,
                        bool autocorrection, bool multiline, bool secure, bool alert,
                        const std::string& placeholder) override
    {
        LinuxApplicationShell::CreateKeyboard(record, text, keyboardType, autocorrection, multiline, secure, alert,
                                              placeholder);
        KeyboardDelegate& keyboard = InitKeyboardDelegate();
        keyboard.SetText(text);
        keyboard.ShowKeyboard(keyboardType, autocorrection, multiline, secure, alert, placeholder);
    }
    std::string GetKeyboardText(const OnScreenKeyboardRecord& record) override
    {
        const KeyboardDelegate* keyboard = GetKeyboardDelegate();
        return keyboard != nullptr ? keyboard->GetKeyboardText(record.multiline) : record.text;
    }
    bool IsKeyboardDone() override
    {
        const KeyboardDelegate* keyboard = GetKeyboardDelegate();
        return keyboard != nullptr && keyboard->IsDone();
    }
    void HideOnScreenKeyboard() override { HideKeyboard(); }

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
