#pragma once
// What a script component (MonoBehaviour, above this layer) asks of the
// cameras and render manager, the immediate-mode GUI and the audio, and what
// those areas call on a listed script component. Each area installs its
// services from its module; until then its Null answers (idle): the script
// component's image-filter, render-object and GUI callbacks and its audio
// filter are never reached. The script host installs the callbacks those
// areas make on a script component.
//
// Sections: the image filters; the cameras; the GUI; the audio; the
// callbacks on a script component; the installers.

template <class T>
class ListNode;
class Behaviour;
class Component;
class Object;
// Owned by the GUI and the audio areas; the script component only keeps them.
class ObjectGUIState;
class AudioCustomFilter;

// ---- The image filters ------------------------------------------------------------------------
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

// ---- Cameras and the render manager ----------------------------------------------------------
class CameraScriptServices
{
public:
    virtual ~CameraScriptServices() = default;
    virtual void AddImageFilter(Component& camera, const ImageFilter& filter) = 0;
    // Every filter of the component with that callback.
    virtual void RemoveImageFilter(Component& camera, Behaviour& component, RenderImageFunction renderImage) = 0;
    // Appends the component's node to the render manager's render-object list.
    virtual void AddRenderObject(ListNode<Behaviour>& node) = 0;
};

class NullCameraScriptServices : public CameraScriptServices
{
public:
    void AddImageFilter(Component&, const ImageFilter&) override {}
    void RemoveImageFilter(Component&, Behaviour&, RenderImageFunction) override {}
    void AddRenderObject(ListNode<Behaviour>&) override {}
};

// ---- The immediate-mode GUI -------------------------------------------------------------------
class GUIScriptServices
{
public:
    virtual ~GUIScriptServices() = default;
    // Appends the component's node to the GUI manager's script list.
    virtual void AddGUIScript(ListNode<Behaviour>& node) = 0;
    virtual ObjectGUIState* CreateObjectGUIState() = 0;
    virtual void DestroyObjectGUIState(ObjectGUIState* state) = 0;
    // The clip state's and then the frame state's begin, for this component's state.
    virtual void BeginOnGUI(ObjectGUIState& state) = 0;
    // The frame state's and then the clip state's end.
    virtual void EndOnGUI() = 0;
    // The clip state's end through the exception path, then the frame state's end.
    virtual void EndOnGUIThroughException() = 0;
    // 12: the current event was used.
    virtual int CurrentEventType() = 0;
    // Takes the component's node off the script list, and out of the event
    // being dispatched: an OnGUI may destroy another component mid-event.
    virtual void RemoveGUIScript(ListNode<Behaviour>& node) = 0;
};

// Without the GUI no OnGUI runs (the script component asks whether the GUI
// is installed before it starts one); a node only leaves its list.
class NullGUIScriptServices : public GUIScriptServices
{
public:
    void AddGUIScript(ListNode<Behaviour>&) override {}
    ObjectGUIState* CreateObjectGUIState() override { return nullptr; }
    void DestroyObjectGUIState(ObjectGUIState*) override {}
    void BeginOnGUI(ObjectGUIState&) override {}
    void EndOnGUI() override {}
    void EndOnGUIThroughException() override {}
    int CurrentEventType() override { return 0; }
    void RemoveGUIScript(ListNode<Behaviour>& node) override;
};

// ---- The audio's script filters ("OnAudioFilterRead") ----------------------------------------
class AudioScriptServices
{
public:
    virtual ~AudioScriptServices() = default;
    // Null when the audio makes no filter.
    virtual AudioCustomFilter* CreateFilter(Behaviour& component) = 0;
    virtual void DestroyFilter(AudioCustomFilter* filter) = 0;
    virtual void* GetOrCreateDSP(AudioCustomFilter& filter) = 0;
    virtual void* GetDSP(AudioCustomFilter& filter) = 0;
    virtual void SetDSPBypass(void* dsp, bool bypass) = 0;
};

class NullAudioScriptServices : public AudioScriptServices
{
public:
    AudioCustomFilter* CreateFilter(Behaviour&) override { return nullptr; }
    void DestroyFilter(AudioCustomFilter*) override {}
    void* GetOrCreateDSP(AudioCustomFilter&) override { return nullptr; }
    void* GetDSP(AudioCustomFilter&) override { return nullptr; }
    void SetDSPBypass(void*, bool) override {}
};

// ---- The callbacks on a script component -------------------------------------------------------
// What the render manager calls on a script component it lists for
// OnRenderObject. The script host provides it and installs it from its
// module; until then the Null answers and nothing runs.
class ScriptRenderCallbacks
{
public:
    virtual ~ScriptRenderCallbacks() = default;
    virtual void RenderObject(Behaviour& component) = 0;
};

class NullScriptRenderCallbacks : public ScriptRenderCallbacks
{
public:
    void RenderObject(Behaviour&) override {}
};

// What the GUI manager calls on a listed script component; provided and
// installed as the render callbacks are. The Null runs no OnGUI and uses no
// event; a component takes part in the layout pass and has no control state.
class ScriptGUICallbacks
{
public:
    virtual ~ScriptGUICallbacks() = default;
    // Whether the current event was used.
    virtual bool DoGUI(Behaviour& component, int layout, int skin) = 0;
    virtual bool UsesGUILayout(Behaviour& component) = 0;
    virtual ObjectGUIState* GetObjectGUIState(Behaviour& component) = 0;
};

class NullScriptGUICallbacks : public ScriptGUICallbacks
{
public:
    bool DoGUI(Behaviour&, int, int) override { return false; }
    bool UsesGUILayout(Behaviour&) override { return true; }
    ObjectGUIState* GetObjectGUIState(Behaviour&) override { return nullptr; }
};

// ---- The installers ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the Null back. Read on the main thread.
void SetCameraScriptServices(CameraScriptServices* services);
CameraScriptServices& GetCameraScriptServices();
bool IsCameraScriptServicesInstalled();
void SetGUIScriptServices(GUIScriptServices* services);
GUIScriptServices& GetGUIScriptServices();
bool IsGUIScriptServicesInstalled();
void SetAudioScriptServices(AudioScriptServices* services);
AudioScriptServices& GetAudioScriptServices();
bool IsAudioScriptServicesInstalled();

void SetScriptRenderCallbacks(ScriptRenderCallbacks* callbacks);
ScriptRenderCallbacks& GetScriptRenderCallbacks();
bool IsScriptRenderCallbacksInstalled();
void SetScriptGUICallbacks(ScriptGUICallbacks* callbacks);
ScriptGUICallbacks& GetScriptGUICallbacks();
bool IsScriptGUICallbacksInstalled();
