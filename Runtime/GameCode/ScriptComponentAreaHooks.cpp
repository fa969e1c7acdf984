#include "Runtime/GameCode/ScriptComponentAreaHooks.h"

#include "Runtime/Utilities/HookRecordSlot.h"

namespace
{
HookRecordSlot<CameraScriptHooks> gCamera;
HookRecordSlot<GUIScriptHooks> gGUI;
HookRecordSlot<AudioScriptHooks> gAudio;
HookRecordSlot<ScriptComponentCallbacks> gCallbacks;
}

void SetCameraScriptHooks(const CameraScriptHooks* hooks)
{
    gCamera.Set(hooks);
}

void SetGUIScriptHooks(const GUIScriptHooks* hooks)
{
    gGUI.Set(hooks);
}

void SetAudioScriptHooks(const AudioScriptHooks* hooks)
{
    gAudio.Set(hooks);
}

void SetScriptComponentCallbacks(const ScriptComponentCallbacks* callbacks)
{
    gCallbacks.Set(callbacks);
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
