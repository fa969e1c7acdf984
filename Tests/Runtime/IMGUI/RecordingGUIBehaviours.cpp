/*
 * Puts recorded fakes in the place of script behaviours and GUI windows, so a test can read which
 * events reached whom and in what order. The manager calls RecordingCallbacks with a Behaviour
 * reference, which is turned back into the test's own struct; its settings then steer the call.
 * RecordingGUIScope sets the hooks before it creates the manager and undoes these steps in
 * reverse. The logs and the logging switch are shared by the whole program, so each new scope
 * clears the logs and turns logging on.
 */
#include "RecordingGUIBehaviours.h"

#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/IMGUI/GUIWindowHooks.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"

namespace
{
RecordingGUIBehaviour& Recording(Behaviour& behaviour)
{
    // Works only for references that began as a RecordingGUIBehaviour, whose node holds its own
    // address cast to Behaviour. A real Behaviour would be misread here.
    return *reinterpret_cast<RecordingGUIBehaviour*>(&behaviour);
}

bool gLogging = true;

void Log(const std::string& name, int type)
{
    if (!gLogging)
        return;
    const std::string line = name + ":" + std::to_string(type);
    GUIFullCallLog().push_back(line);
    if (type != kGUILayout)
        GUICallLog().push_back(line);
}

// The recording behaviours' OnGUI: each logs the event it saw and may use it.
class RecordingCallbacks : public ScriptGUICallbacks
{
public:
    bool DoGUI(Behaviour& behaviour, int layout, int skin) override;
    bool UsesGUILayout(Behaviour& behaviour) override;
    ObjectGUIState* GetObjectGUIState(Behaviour& behaviour) override;
};

bool RecordingCallbacks::DoGUI(Behaviour& behaviour, int, int)
{
    RecordingGUIBehaviour& recording = Recording(behaviour);
    GUIScriptServices& hooks = GetGUIScriptServices();
    hooks.BeginOnGUI(recording.state);
    GUIFrameState& state = GetGUIState();
    NativeGUIEvent& event = state.GetEvent();
    // Logged before the body runs, because the body or usesInput may still change the type to
    // kGUIUsed.
    Log(recording.name, event.type);
    state.depth = recording.depth;
    if (recording.body)
        recording.body(state);
    if (recording.usesInput && (event.type == kGUIMouseDown || event.type == kGUIKeyDown))
        event.type = kGUIUsed;
    hooks.EndOnGUI();
    return hooks.CurrentEventType() == kGUIUsed;
}

bool RecordingCallbacks::UsesGUILayout(Behaviour& behaviour)
{
    return Recording(behaviour).usesLayout;
}

ObjectGUIState* RecordingCallbacks::GetObjectGUIState(Behaviour& behaviour)
{
    return &Recording(behaviour).state;
}

RecordingCallbacks gRecordingCallbacks;

const GUIWindowHooks kRecordingWindows = {
    [](NativeGUIEvent& event) { Log("windows.begin", event.type); },
    [](NativeGUIEvent& event) { Log("windows.end", event.type); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};
}

void SetGUICallLogging(bool on)
{
    gLogging = on;
}

std::vector<std::string>& GUICallLog()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string>& GUIFullCallLog()
{
    static std::vector<std::string> log;
    return log;
}

RecordingGUIScope::RecordingGUIScope()
{
    InstallIMGUI();
    SetScriptGUICallbacks(&gRecordingCallbacks);
    SetGUIWindowHooks(&kRecordingWindows);
    CreateGUIManager();
    // Starts the control ID state afresh, so a test does not depend on what ran before it.
    GetControlIDState() = GUIControlIDState();
    GUICallLog().clear();
    GUIFullCallLog().clear();
    gLogging = true;
}

RecordingGUIScope::~RecordingGUIScope()
{
    DestroyGUIManager();
    SetGUIWindowHooks(nullptr);
    SetScriptGUICallbacks(nullptr);
    UninstallIMGUI();
}

NativeGUIEvent MakeGUIEvent(int type, float x, float y)
{
    NativeGUIEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

NativeGUIEvent MakeKeyDown(int keyCode, int modifiers)
{
    NativeGUIEvent event = MakeGUIEvent(kGUIKeyDown);
    event.keyCode = static_cast<uint16_t>(keyCode);
    event.modifiers = modifiers;
    return event;
}
