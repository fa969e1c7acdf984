#pragma once
// Recording stand-ins for OnGUI behaviours: the GUI manager reaches them
// through the script host's callback record, as it reaches MonoBehaviour. Each
// OnGUI call is bracketed by the GUI's own script hooks (clip stack and frame
// state), sets GUI.depth, runs the behaviour's body and answers whether the
// event was used, as MonoBehaviour::DoGUI does. A recording window pass logs
// where the windows run.

#include <functional>
#include <string>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Utilities/LinkedList.h"

struct RecordingGUIBehaviour
{
    explicit RecordingGUIBehaviour(const char* behaviourName, int guiDepth = 1)
        : name(behaviourName), depth(guiDepth), node(reinterpret_cast<Behaviour*>(this))
    {
    }

    std::string name;
    int depth;
    bool usesLayout = true;
    // Uses every mouse-down and key-down it sees.
    bool usesInput = false;
    // Called inside OnGUI with the frame state.
    std::function<void(GUIFrameState&)> body;
    ObjectGUIState state;
    ListNode<Behaviour> node;
};

// One line per call outside the layout pass: "<name>:<event type>", and
// "windows.begin:<type>" / "windows.end:<type>".
std::vector<std::string>& GUICallLog();
// The same, with the layout pass's calls too.
std::vector<std::string>& GUIFullCallLog();
// Off: the behaviours and windows log nothing (allocation counts, benchmarks).
void SetGUICallLogging(bool on);

// Installs the GUI module's hooks, the recording script callbacks and window
// pass, and makes a fresh GUI manager; the destructor takes all of it down.
class RecordingGUIScope
{
public:
    RecordingGUIScope();
    ~RecordingGUIScope();
    RecordingGUIScope(const RecordingGUIScope&) = delete;
    RecordingGUIScope& operator=(const RecordingGUIScope&) = delete;

    GUIManager& manager() { return GetGUIManager(); }
    GUIFrameState& state() { return GetGUIState(); }
    void Add(RecordingGUIBehaviour& behaviour) { manager().AddGUIScript(behaviour.node); }
};

NativeGUIEvent MakeGUIEvent(int type, float x = 0.0f, float y = 0.0f);
NativeGUIEvent MakeKeyDown(int keyCode, int modifiers = 0);
