#pragma once
// What a script component (MonoBehaviour, above this layer) asks of the
// cameras and render manager, the immediate-mode GUI and the audio, and what
// those areas call on a listed script component. The areas fill their record
// when they start; until then a record is empty (idle): the script component
// calls nothing of it, so its image-filter, render-object and GUI callbacks
// and its audio filter are never reached.

template <class T>
class ListNode;
class Behaviour;
class Component;
class Object;
// Owned by the GUI and the audio areas; the script component only keeps them.
class ObjectGUIState;
class AudioCustomFilter;

// A camera's call into a script's image filter: its source and destination
// render textures (null for the back buffer).
using RenderImageFunction = void (*)(Behaviour& component, Object* source, Object* destination);

struct ImageFilter
{
    Behaviour* component;
    RenderImageFunction renderImage;
    bool transformsToLDR;
    bool afterOpaque;
};

// Cameras and the render manager.
struct CameraScriptHooks
{
    void (*addImageFilter)(Component& camera, const ImageFilter& filter);
    // Every filter of the component with that callback.
    void (*removeImageFilter)(Component& camera, Behaviour& component, RenderImageFunction renderImage);
    // Appends the component's node to the render manager's render-object list.
    void (*addRenderObject)(ListNode<Behaviour>& node);
};

// The immediate-mode GUI.
struct GUIScriptHooks
{
    // Appends the component's node to the GUI manager's script list.
    void (*addGUIScript)(ListNode<Behaviour>& node);
    ObjectGUIState* (*createObjectGUIState)();
    void (*destroyObjectGUIState)(ObjectGUIState* state);
    // The clip state's and then the frame state's begin, for this component's state.
    void (*beginOnGUI)(ObjectGUIState& state);
    // The frame state's and then the clip state's end.
    void (*endOnGUI)();
    // The clip state's end through the exception path, then the frame state's end.
    void (*endOnGUIThroughException)();
    // 12: the current event was used.
    int (*currentEventType)();
    // Takes the component's node off the script list, and out of the event
    // being dispatched: an OnGUI may destroy another component mid-event.
    void (*removeGUIScript)(ListNode<Behaviour>& node);
};

// The audio's script filters ("OnAudioFilterRead").
struct AudioScriptHooks
{
    AudioCustomFilter* (*createFilter)(Behaviour& component);
    void (*destroyFilter)(AudioCustomFilter* filter);
    void* (*getOrCreateDSP)(AudioCustomFilter& filter);
    void* (*getDSP)(AudioCustomFilter& filter);
    void (*setDSPBypass)(void* dsp, bool bypass);
};

// What the areas call on a listed script component; the script host fills it.
struct ScriptComponentCallbacks
{
    void (*renderObject)(Behaviour& component);
    // Whether the current event was used.
    bool (*doGUI)(Behaviour& component, int layout, int skin);
    bool (*usesGUILayout)(Behaviour& component);
    ObjectGUIState* (*getObjectGUIState)(Behaviour& component);
};

// Null empties a record again. The records are read on the main thread.
void SetCameraScriptHooks(const CameraScriptHooks* hooks);
void SetGUIScriptHooks(const GUIScriptHooks* hooks);
void SetAudioScriptHooks(const AudioScriptHooks* hooks);
void SetScriptComponentCallbacks(const ScriptComponentCallbacks* callbacks);
// Every member is null while a record is empty.
const CameraScriptHooks& GetCameraScriptHooks();
const GUIScriptHooks& GetGUIScriptHooks();
const AudioScriptHooks& GetAudioScriptHooks();
const ScriptComponentCallbacks& GetScriptComponentCallbacks();
