// Sections: the node pool; queueing; dispatch (gathering, layout, repaint,
// input, Tab); the depth list; access.

#include "Runtime/IMGUI/GUIManager.h"

#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIWindowHooks.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/UserAuthorizationManager.h"

namespace
{
// Matches the 32 bits of m_MouseButtonMask; shifting by a larger button number would be undefined.
const int kTrackedButtons = 32;
const int kTabKey = 9;
const int kBackTabKey = 25;
// The depth from which behaviours lie under the windows.
const int32_t kWindowDepth = 1;

double RealtimeSinceStartup()
{
    // Before the time manager exists, or after it is gone, the raw clock stands in, so queueing an
    // event doesn't depend on it.
    if (TimeManager* time = GetTimeManagerPtr())
        return time->GetRealtime();
    return GetTimeManagerClock();
}

void BeginWindows(NativeGUIEvent& event)
{
    // The window hook is optional; with none set, the GUI runs without this step.
    if (auto begin = GetGUIWindowHooks().beginWindows)
        begin(event);
}

void EndWindows(NativeGUIEvent& event)
{
    if (auto end = GetGUIWindowHooks().endWindows)
        end(event);
}

// The windows' pass inside a clip bracket of its own.
void EndWindowsClipped(GUIFrameState& state, NativeGUIEvent& event)
{
    state.clipState.BeginOnGUI(event);
    EndWindows(event);
    state.clipState.EndOnGUI(event);
}

bool Call(const GUIDispatchRecord& record, int layoutType)
{
    // A null behaviour, as RemoveGUIScript leaves behind, counts as not having used the event, so
    // the passes move on to the next node.
    return record.behaviour != nullptr && GetScriptGUICallbacks().DoGUI(*record.behaviour, layoutType, 0);
}
}

// ---- The node pool -----------------------------------------------------------------------------
MemoryPool& GetGUIListNodePool()
{
    static MemoryPool pool(false, "mempoolalloc", sizeof(GUIDepthNode), 32768);
    return pool;
}

GUIManager::GUIManager()
    : m_MouseUsed(false), m_WindowsAteLastEvent(false), m_MouseButtonMask(0), m_DepthFirst(nullptr),
      m_DepthLast(nullptr), m_LastInputTime(0.0f)
{
    // The last event starts all zero, not as the empty (ignore) event.
    m_LastEvent.type = kGUIMouseDown;
}

GUIManager::~GUIManager()
{
    // The nodes belong to the process-wide pool, which outlives this manager, so they have to be
    // handed back here.
    ClearDepthList();
    m_GUIScripts.clear();
}

// ---- Queueing ----------------------------------------------------------------------------------------
void GUIManager::QueueEvent(const NativeGUIEvent& event)
{
    // Only buttons 0 to 31 have a bit; others are queued untracked.
    const bool tracked = event.button >= 0 && event.button < kTrackedButtons;
    // The mask mirrors the buttons now held: pressing 0 and then 1 gives 3, and releasing 0 leaves
    // 2.
    if (tracked && event.type == kGUIMouseDown)
        m_MouseButtonMask |= 1u << event.button;
    else if (tracked && event.type == kGUIMouseUp)
        m_MouseButtonMask &= ~(1u << event.button);

    // Moves are not queued or dispatched. They only refresh the last event, so the next Repaint
    // carries the new pointer position.
    if (event.type == kGUIMouseMove)
    {
        m_LastEvent = event;
        return;
    }
    if (event.type == kGUIIgnore)
        return;
    // Other queued types, such as drags and key-ups, leave the last input time as it was.
    if (event.type == kGUIMouseDown || event.type == kGUIMouseUp || event.type == kGUIKeyDown)
        m_LastInputTime = static_cast<float>(RealtimeSinceStartup());
    m_LastEvent = event;
    m_EventQueue.push_back(event);
}

void GUIManager::SendQueuedEvents()
{
    // The front stays in place while dispatching: a deque keeps its elements
    // where they are when an OnGUI queues more at the back.
    while (!m_EventQueue.empty())
    {
        DoGUIEvent(m_EventQueue.front(), true);
        m_EventQueue.pop_front();
    }
}

void GUIManager::Repaint()
{
    // Works on a copy, so m_LastEvent keeps its own type while its position and modifiers carry
    // over to the repaint.
    NativeGUIEvent repaint(m_LastEvent);
    repaint.type = kGUIRepaint;
    DoGUIEvent(repaint, false);
}

void GUIManager::AddGUIScript(ListNode<Behaviour>& node)
{
    m_GUIScripts.push_back(node);
}

void GUIManager::RemoveGUIScript(ListNode<Behaviour>& node)
{
    Behaviour* behaviour = node.GetData();
    node.RemoveFromList();
    // Entries are nulled, not erased: an OnGUI may cause this call while a pass is walking the
    // participants or the depth list, and erasing would break that walk.
    for (Participant& participant : m_Participants)
        if (participant.behaviour == behaviour)
            participant.behaviour = nullptr;
    for (GUIDepthNode* depthNode = m_DepthFirst; depthNode != nullptr; depthNode = depthNode->next)
        if (depthNode->record.behaviour == behaviour)
            depthNode->record.behaviour = nullptr;
}

// ---- Dispatch ------------------------------------------------------------------------------------------
void GUIManager::DoGUIEvent(const NativeGUIEvent& incoming, bool input)
{
    // One event goes through fixed steps: the event and keyboard state move into the frame state,
    // participants are gathered and laid out, a repaint or input pass follows, Tab may move the
    // focus, and the keyboard state moves back. Every exit after BeginFrame needs its EndFrame, or
    // the focus, named controls and windows would not reach the next event.
    GUIFrameState& state = GetGUIState();
    state.CopyEvent(incoming);
    // Fetched after CopyEvent, which makes the master event current first, so the reference names
    // the record that was just filled.
    NativeGUIEvent& event = state.GetEvent();
    state.BeginFrame(m_SavedKeyboardState);

    Behaviour* dialog = DynamicCast<Behaviour>(GetUserAuthorizationManager().GetAuthorizationDialog());
    if (m_GUIScripts.empty() && dialog == nullptr)
    {
        m_MouseUsed = false;
        // The keyboard state moved into the frame state goes back.
        state.EndFrame(m_SavedKeyboardState);
        return;
    }

    // A locked cursor has no meaningful position, so the pointer is put far off screen, where
    // ordinary control rectangles don't contain it.
    if (ScreenManager* screen = GetScreenManagerPtr())
        if (screen->GetLockCursor())
            event.mousePosition = Vector2f(-10000.0f, -10000.0f);

    // Read before any script runs, since a script may change the type of the shared event while
    // handling it.
    const int32_t incomingType = event.type;
    int tabDirection = 0;
    // Setting bit 16 maps 9 to 25 and leaves 25 alone, so one comparison catches both codes. Shift
    // alone decides the direction.
    if (incomingType == kGUIKeyDown && (event.keyCode | 16) == kBackTabKey)
        tabDirection = (event.modifiers & kGUIModifierShift) != 0 ? -1 : 1;
    static_assert((kTabKey | 16) == kBackTabKey, "Tab and back-tab share one test");

    bool used = false;
    GatherParticipants(dialog, used);
    // The previous event's nodes are kept until this point; they go before the layout pass builds
    // a new list.
    ClearDepthList();
    if (!m_Participants.empty())
        LayoutPass(state, event);

    // A repaint visits every node whatever the gathering step reported; only input stops at the
    // first user.
    if (!input)
        RepaintPass(state, event);
    else
        used = InputPass(state, event, used);

    // Tab moves the focus only when no script consumed it. It has to follow the input pass, in
    // which the control lists note the focused control and its neighbours.
    if (tabDirection != 0 && !used && m_DepthFirst != nullptr)
        CycleFocusOnTab(state, tabDirection > 0);

    // The window state must be back in the saved record before the release hook below is given it.
    state.EndFrame(m_SavedKeyboardState);
    if (m_SavedKeyboardState.windowState != nullptr)
        if (auto release = GetGUIWindowHooks().releaseScriptingObjects)
            release(*m_SavedKeyboardState.windowState);
    m_MouseUsed = state.mouseUsed != 0;
}

void GUIManager::GatherParticipants(Behaviour* dialog, bool& used)
{
    ScriptGUICallbacks& script = GetScriptGUICallbacks();
    m_Participants.clear();
    // While the authorization dialog exists it is the sole participant, so the other behaviours
    // get neither layout nor input nor repaint.
    if (dialog != nullptr)
    {
        m_Participants.push_back({dialog});
        return;
    }
    ForEachListData(m_GUIScripts.head(), [&](Behaviour* behaviour) {
        // Behaviours without GUI layout are called at once, in list order and ahead of any sorted
        // one. After one of them uses the event the rest of their kind are skipped. Layout users
        // are still gathered, but InputPass then calls none of them.
        if (script.UsesGUILayout(*behaviour))
            m_Participants.push_back({behaviour});
        else if (!used)
            used = script.DoGUI(*behaviour, 0, 0);
    });
}

void GUIManager::LayoutPass(GUIFrameState& state, NativeGUIEvent& event)
{
    // The shared event poses as a layout event for this pass only; the real type is put back at
    // the end for the pass that follows.
    const int32_t incomingType = event.type;
    event.type = kGUILayout;
    BeginWindows(event);
    for (const Participant& participant : m_Participants)
    {
        // The depth of 0 is a placeholder until the call below has run.
        GUIDispatchRecord record = {0, participant.behaviour};
        Call(record, 1);
        // The depth the script left in GUI.depth.
        record.depth = state.depth;
        AppendDepthNode(record);
    }
    EndWindowsClipped(state, event);
    // Sorting waits until every script has run, because each one chooses its depth during its own
    // call.
    SortDepthList();
    event.type = incomingType;
}

void GUIManager::RepaintPass(GUIFrameState& state, NativeGUIEvent& event)
{
    // A text field that still has focus sets it again while it is drawn.
    GetApplicationShell().SetTextFieldInput(false);
    // Each repaint clears the used flag in both places, so it can't carry over into later input.
    state.mouseUsed = 0;
    m_MouseUsed = false;
    BeginWindows(event);
    // Largest depth first, so smaller depths are drawn later, on top; the
    // windows go above depth 1 and more, below depth 0 and less.
    bool windowsDrawn = false;
    for (GUIDepthNode* node = m_DepthLast; node != nullptr; node = node->prev)
    {
        Call(node->record, 1);
        // With depths 5, 1 and 0, the calls go 5, 1, windows, 0. The test for no previous node
        // makes sure the windows are still drawn when no depth is below 1.
        if (!windowsDrawn && (node->prev == nullptr || node->prev->record.depth < kWindowDepth))
        {
            EndWindowsClipped(state, event);
            windowsDrawn = true;
        }
    }
}

bool GUIManager::InputPass(GUIFrameState& state, NativeGUIEvent& event, bool used)
{
    const int32_t incomingType = event.type;
    // Carries the flag over from the event before, so types other than mouse-down and mouse-up
    // pass it on unless a script changes it.
    state.mouseUsed = m_MouseUsed ? 1 : 0;
    bool windowsBegun = false;
    for (GUIDepthNode* node = m_DepthFirst; node != nullptr && !used; node = node->next)
    {
        // Walks from the smallest depth up. With 0, 1 and 5, the windows bracket the call at depth
        // 1; if no depth reaches 1, they bracket the last node. When an earlier node uses the
        // event, the loop ends before the windows are begun.
        const bool windowsHere = !windowsBegun && (node->next == nullptr || node->record.depth >= kWindowDepth);
        if (windowsHere)
        {
            BeginWindows(event);
            windowsBegun = true;
        }
        used = Call(node->record, 1);
        if (windowsHere)
            EndWindows(event);
    }
    // A click on nothing removes keyboard focus.
    if (incomingType == kGUIMouseDown && !used)
        state.keyboardControl = 0;
    // Normalised to 0 or 1, and set when either a script call reported use or the flag was already
    // on.
    if (incomingType == kGUIMouseDown || incomingType == kGUIMouseUp)
        state.mouseUsed = (state.mouseUsed != 0 || used) ? 1 : 0;
    return used;
}

void GUIManager::CycleFocusOnTab(GUIFrameState& state, bool forward)
{
    m_TabLists.clear();
    const GUIWindowHooks& windows = GetGUIWindowHooks();
    // When a window has focus, Tab cycles within that window's controls alone.
    ObjectGUIState* focusedWindow = state.windowState != nullptr && windows.getFocusedWindowState != nullptr
                                        ? windows.getFocusedWindowState(*state.windowState)
                                        : nullptr;
    if (focusedWindow != nullptr)
        m_TabLists.push_back(focusedWindow);
    else
        for (GUIDepthNode* node = m_DepthFirst; node != nullptr; node = node->next)
            if (node->record.behaviour != nullptr)
                if (ObjectGUIState* list = GetScriptGUICallbacks().GetObjectGUIState(*node->record.behaviour))
                    m_TabLists.push_back(list);
    // The lists are in dispatch order, smallest depth first, and that is the order in which focus
    // moves from one script to the next.
    state.CycleKeyboardFocus(m_TabLists.data(), static_cast<int>(m_TabLists.size()), forward);
}

// ---- The depth list ------------------------------------------------------------------------------------------
void GUIManager::AppendDepthNode(const GUIDispatchRecord& record)
{
    // The pool returns raw memory and no constructor runs, so every field has to be set here.
    GUIDepthNode* node = static_cast<GUIDepthNode*>(GetGUIListNodePool().Allocate());
    node->record = record;
    node->next = nullptr;
    node->prev = m_DepthLast;
    if (m_DepthLast != nullptr)
        m_DepthLast->next = node;
    else
        m_DepthFirst = node;
    m_DepthLast = node;
}

void GUIManager::ClearDepthList()
{
    MemoryPool& pool = GetGUIListNodePool();
    for (GUIDepthNode* node = m_DepthFirst; node != nullptr;)
    {
        // Read before the node is freed, since its memory may no longer be touched afterwards.
        GUIDepthNode* next = node->next;
        pool.Deallocate(node);
        node = next;
    }
    m_DepthFirst = m_DepthLast = nullptr;
}

namespace
{
// Stable: on equal depths the left run's node comes first.
GUIDepthNode* MergeByDepth(GUIDepthNode* left, GUIDepthNode* right)
{
    // A dummy on the stack that spares a special case for the first node; only its next pointer is
    // used.
    GUIDepthNode head;
    GUIDepthNode* tail = &head;
    while (left != nullptr && right != nullptr)
    {
        // A reference to the run's own pointer, so advancing it below moves that run along.
        // Merging 1, 3 with 2 takes 1, then 2, and the leftover 3 is attached whole.
        GUIDepthNode*& smaller = right->record.depth < left->record.depth ? right : left;
        tail->next = smaller;
        tail = smaller;
        smaller = smaller->next;
    }
    tail->next = left != nullptr ? left : right;
    return head.next;
}

GUIDepthNode* MergeSortByDepth(GUIDepthNode* first)
{
    if (first == nullptr || first->next == nullptr)
        return first;
    // The fast pointer starts one node ahead so that two nodes split one and one. Starting level
    // would leave the second half empty and the recursion would never end. Five nodes split three
    // and two.
    GUIDepthNode* slow = first;
    for (GUIDepthNode* fast = first->next; fast != nullptr && fast->next != nullptr; fast = fast->next->next)
        slow = slow->next;
    GUIDepthNode* second = slow->next;
    slow->next = nullptr;
    return MergeByDepth(MergeSortByDepth(first), MergeSortByDepth(second));
}
}

void GUIManager::SortDepthList()
{
    m_DepthFirst = MergeSortByDepth(m_DepthFirst);
    // The merge maintains only the next pointers, so prev and the tail are rebuilt here;
    // RepaintPass walks backwards through them.
    GUIDepthNode* previous = nullptr;
    for (GUIDepthNode* node = m_DepthFirst; node != nullptr; node = node->next)
    {
        node->prev = previous;
        previous = node;
    }
    m_DepthLast = previous;
}

// ---- Access ------------------------------------------------------------------------------------------------------
namespace
{
GUIManager* gGUIManager = nullptr;
}

void CreateGUIManager()
{
    // A second call keeps the existing manager and its state.
    if (gGUIManager != nullptr)
        return;
    gGUIManager = new GUIManager();
    CreateGUIState();
}

void DestroyGUIManager()
{
    DestroyGUIState();
    delete gGUIManager;
    gGUIManager = nullptr;
}

GUIManager& GetGUIManager()
{
    // Not checked: call it only between creation and destruction, and use GetGUIManagerPtr where
    // the manager may be absent.
    return *gGUIManager;
}

GUIManager* GetGUIManagerPtr()
{
    return gGUIManager;
}
