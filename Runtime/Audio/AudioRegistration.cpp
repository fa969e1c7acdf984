/*
 * Ties the audio area into the engine as one module record: a table of class registration
 * functions with its count, and an install and uninstall pair. Installing points the player-loop
 * hooks and the two service slots at the functions and objects here; uninstalling clears them
 * again. The update hooks and the pause service look the manager up on every call instead of
 * keeping a pointer, so they do nothing while no manager exists.
 */
#include "Runtime/Audio/AudioRegistration.h"

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/Misc/AudioServices.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

const ClassEntryFunction kAudioEntries[] = {&RegisterClass_AudioManager, &RegisterClass_AudioClip,
                                            &RegisterClass_AudioBehaviour, &RegisterClass_AudioListener,
                                            &RegisterClass_AudioSource};
const int kAudioEntryCount = sizeof(kAudioEntries) / sizeof(kAudioEntries[0]);

namespace
{
// The player's pause reaches the manager, when there is one.
class ManagerAudioServices : public AudioServices
{
public:
    void SetPaused(bool paused) override
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->SetPause(paused);
    }
};

ManagerAudioServices gServices;

void AudioUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->Update();
}

void AudioFixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void InstallAudio()
{
    // The hooks and gServices have static lifetime, so the pointers handed out here stay valid
    // until UninstallAudio clears them.
    SetPlayerLoopHook(kHookAudioUpdate, &AudioUpdate);
    SetPlayerLoopHook(kHookAudioFixedUpdate, &AudioFixedUpdate);
    SetAudioServices(&gServices);
    SetAudioScriptServices(&GetAudioCustomFilterServices());
}

// The kit's threads stop before the outputs they feed go away.
void UninstallAudio()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->CloseSoundSystem();
    // The slots are cleared in the reverse order of InstallAudio, after the sound system has
    // closed.
    SetAudioScriptServices(nullptr);
    SetAudioServices(nullptr);
    SetPlayerLoopHook(kHookAudioFixedUpdate, nullptr);
    SetPlayerLoopHook(kHookAudioUpdate, nullptr);
}
} // namespace

const EngineModule kAudioModule = {"Audio", kAudioEntries, kAudioEntryCount, &InstallAudio, &UninstallAudio};
