/*
 * Holds one process-wide slot for each of the five interfaces between script components and the
 * camera, GUI and audio areas. An area or the script host sets its implementation, and callers on
 * the other side fetch it through the getter, so neither needs to link to the other's classes.
 */
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"

#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<CameraScriptServices, NullCameraScriptServices> gCamera;
ServiceSlot<GUIScriptServices, NullGUIScriptServices> gGUI;
ServiceSlot<AudioScriptServices, NullAudioScriptServices> gAudio;
ServiceSlot<ScriptRenderCallbacks, NullScriptRenderCallbacks> gRenderCallbacks;
ServiceSlot<ScriptGUICallbacks, NullScriptGUICallbacks> gGUICallbacks;
}

void NullGUIScriptServices::RemoveGUIScript(ListNode<Behaviour>& node)
{
    // The one Null method with an effect: the node may sit in a list, and a component going away
    // must not leave it linked there.
    node.RemoveFromList();
}

void SetCameraScriptServices(CameraScriptServices* services) { gCamera.Set(services); }
CameraScriptServices& GetCameraScriptServices() { return gCamera.Get(); }
// The getter returns a reference, which cannot be tested for null, so callers that must know
// whether a real service is present ask here.
bool IsCameraScriptServicesInstalled() { return gCamera.IsInstalled(); }

void SetGUIScriptServices(GUIScriptServices* services) { gGUI.Set(services); }
GUIScriptServices& GetGUIScriptServices() { return gGUI.Get(); }
bool IsGUIScriptServicesInstalled() { return gGUI.IsInstalled(); }

void SetAudioScriptServices(AudioScriptServices* services) { gAudio.Set(services); }
AudioScriptServices& GetAudioScriptServices() { return gAudio.Get(); }
bool IsAudioScriptServicesInstalled() { return gAudio.IsInstalled(); }

void SetScriptRenderCallbacks(ScriptRenderCallbacks* callbacks) { gRenderCallbacks.Set(callbacks); }
ScriptRenderCallbacks& GetScriptRenderCallbacks() { return gRenderCallbacks.Get(); }
bool IsScriptRenderCallbacksInstalled() { return gRenderCallbacks.IsInstalled(); }

void SetScriptGUICallbacks(ScriptGUICallbacks* callbacks) { gGUICallbacks.Set(callbacks); }
ScriptGUICallbacks& GetScriptGUICallbacks() { return gGUICallbacks.Get(); }
bool IsScriptGUICallbacksInstalled() { return gGUICallbacks.IsInstalled(); }
