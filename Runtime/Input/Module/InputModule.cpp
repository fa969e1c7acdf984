/*
 * Connects the player loop to the input manager through three hooks. Each hook looks the manager
 * up when it runs, so hooks may be installed before a manager is loaded and do nothing until then.
 */
#include "Runtime/Input/Module/InputModule.h"

#include "Runtime/Input/InputRegistration.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
void ProcessInput()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ProcessInput();
}

void InputEndFrame()
{
    if (InputManager* input = GetInputManagerPtr())
        input->InputEndFrame();
}

void ResetInputAxes()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ResetInputAxes();
}

void InstallInput()
{
    SetPlayerLoopHook(kHookInputProcess, &ProcessInput);
    SetPlayerLoopHook(kHookInputEndFrame, &InputEndFrame);
    SetPlayerLoopHook(kHookResetInputAxes, &ResetInputAxes);
}

// Clears the same three hooks in reverse order; a hook added to InstallInput needs its counterpart
// here.
void UninstallInput()
{
    SetPlayerLoopHook(kHookResetInputAxes, nullptr);
    SetPlayerLoopHook(kHookInputEndFrame, nullptr);
    SetPlayerLoopHook(kHookInputProcess, nullptr);
}
} // namespace

const EngineModule kInputModule = {"Input", kInputEntries, kInputEntryCount, &InstallInput, &UninstallInput};
