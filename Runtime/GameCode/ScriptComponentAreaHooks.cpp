#include "Runtime/GameCode/ScriptComponentAreaHooks.h"

namespace
{
// One slot per record: the installed one, else an empty one.
template <class Record>
struct HookSlot
{
    const Record* installed = nullptr;
    const Record& Get() const
    {
        static const Record kEmpty = {};
        return installed != nullptr ? *installed : kEmpty;
    }
};

HookSlot<CameraScriptHooks> gCamera;
HookSlot<GUIScriptHooks> gGUI;
HookSlot<AudioScriptHooks> gAudio;
HookSlot<ScriptComponentCallbacks> gCallbacks;
}

void SetCameraScriptHooks(const CameraScriptHooks* hooks)
{
    gCamera.installed = hooks;
}

void SetGUIScriptHooks(const GUIScriptHooks* hooks)
{
    gGUI.installed = hooks;
}

void SetAudioScriptHooks(const AudioScriptHooks* hooks)
{
    gAudio.installed = hooks;
}

void SetScriptComponentCallbacks(const ScriptComponentCallbacks* callbacks)
{
    gCallbacks.installed = callbacks;
}

const CameraScriptHooks& GetCameraScriptHooks()
{
    return gCamera.Get();
}

const GUIScriptHooks& GetGUIScriptHooks()
{
    return gGUI.Get();
}

const AudioScriptHooks& GetAudioScriptHooks()
{
    return gAudio.Get();
}

const ScriptComponentCallbacks& GetScriptComponentCallbacks()
{
    return gCallbacks.Get();
}
