#pragma once
// GUIManager: the entry side of the immediate-mode GUI. It collects input
// events between frames, and dispatches each event (and one repaint per
// frame) to every behaviour with an OnGUI, in depth order after a layout
// pass, with the GUI windows interleaved; between events it keeps the
// keyboard-focus state and moves focus on Tab.
//
// Sections: dispatch records; the manager; access.

#include <cstdint>
#include <deque>

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/NativeGUIEvent.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class Behaviour;
class MemoryPool;

// ---- Dispatch records ---------------------------------------------------------------------------
// The behaviour's OnGUI and control state are reached through the script
// host's ScriptGUICallbacks (ScriptComponentAreaHooks.h).
struct GUIDispatchRecord
{
    int32_t depth;
    // Null once the behaviour left the list during the event.
    Behaviour* behaviour;
};

// One node of the depth list, from the pool of GetGUIListNodePool.
struct GUIDepthNode
{
    GUIDispatchRecord record;
    GUIDepthNode* next;
    GUIDepthNode* prev;
};

// Blocks of one depth-list node, carved from 32768-byte chunks; made on first
// use and kept for the process.
MemoryPool& GetGUIListNodePool();

// ---- The manager ------------------------------------------------------------------------------------
class GUIManager
{
public:
    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Between frames, from the app shell's input (tests queue their own).
    void QueueEvent(const NativeGUIEvent& event);
    // Every queued event, also those queued while dispatching.
    void SendQueuedEvents();
    // The last event as a repaint.
    void Repaint();
    void DoGUIEvent(const NativeGUIEvent& event, bool input);

    // Appends (or moves to the end) a behaviour's GUI list node.
    void AddGUIScript(ListNode<Behaviour>& node);
    // Off the list, and no longer reached by the event being dispatched.
    void RemoveGUIScript(ListNode<Behaviour>& node);
    float GetLastInputEventTime() const { return m_LastInputTime; }
    void SetDidGUIWindowsEatLastEvent(bool ate) { m_WindowsAteLastEvent = ate; }
    bool GetDidGUIWindowsEatLastEvent() const { return m_WindowsAteLastEvent; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    uint32_t GetMouseButtonMask() const { return m_MouseButtonMask; }
    const NativeGUIEvent& GetLastEvent() const { return m_LastEvent; }
    size_t GetQueuedEventCount() const { return m_EventQueue.size(); }
    GUIKeyboardState& GetSavedKeyboardState() { return m_SavedKeyboardState; }

private:
    struct Participant
    {
        Behaviour* behaviour;
    };

    void GatherParticipants(Behaviour* dialog, bool& used);
    void LayoutPass(GUIFrameState& state, NativeGUIEvent& event);
    void RepaintPass(GUIFrameState& state, NativeGUIEvent& event);
    bool InputPass(GUIFrameState& state, NativeGUIEvent& event, bool used);
    void CycleFocusOnTab(GUIFrameState& state, bool forward);
    void AppendDepthNode(const GUIDispatchRecord& record);
    void ClearDepthList();
    void SortDepthList();

    List<Behaviour> m_GUIScripts;
    std::deque<NativeGUIEvent> m_EventQueue;
    bool m_MouseUsed;
    bool m_WindowsAteLastEvent;
    uint32_t m_MouseButtonMask;
    GUIDepthNode* m_DepthFirst;
    GUIDepthNode* m_DepthLast;
    float m_LastInputTime;
    NativeGUIEvent m_LastEvent;
    GUIKeyboardState m_SavedKeyboardState;
    // Reused from event to event, so a warm dispatch allocates nothing.
    dynamic_array<Participant> m_Participants;
    dynamic_array<ObjectGUIState*> m_TabLists;
};

// ---- Access ---------------------------------------------------------------------------------------------
// The manager, then the frame state.
void CreateGUIManager();
// The frame state, then the manager.
void DestroyGUIManager();
GUIManager& GetGUIManager();
// Null outside the engine's life.
GUIManager* GetGUIManagerPtr();
