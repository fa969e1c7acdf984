/*
 * Connects the GUI to the rest of the engine by installing callbacks and service objects: player
 * loop steps, the capture repaint, the script components' GUI calls, screen queries and the window
 * record. The callbacks look up the GUI manager or frame state at the moment they are called, so
 * they can be installed before either exists and fall back to doing nothing or to a neutral value.
 * UninstallIMGUI empties each record that InstallIMGUI filled.
 */
#include "Runtime/IMGUI/IMGUIRegistration.h"

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GUIRepaint.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextMeshCache.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIScreenQueries.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/TextMeshGenerator2.h"
#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
void SendQueuedGUIEvents()
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SendQueuedEvents();
}

void RepaintGUI()
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->Repaint();
}

// The same repaint, for a super-size capture's tiles.
class ManagerGUIRepaint : public GUIRepaint
{
public:
    // The leading :: is needed; without it the method would call itself without end.
    void RepaintGUI() override { ::RepaintGUI(); }
};

ManagerGUIRepaint gGUIRepaint;

// ---- The script component's GUI services -----------------------------------------------------
class ManagerGUIScriptServices : public GUIScriptServices
{
public:
    void AddGUIScript(ListNode<Behaviour>& node) override
    {
        if (GUIManager* manager = GetGUIManagerPtr())
            manager->AddGUIScript(node);
    }
    void RemoveGUIScript(ListNode<Behaviour>& node) override
    {
        // Without a manager the node must still leave its list, so it is unlinked directly.
        if (GUIManager* manager = GetGUIManagerPtr())
            manager->RemoveGUIScript(node);
        else
            node.RemoveFromList();
    }
    ObjectGUIState* CreateObjectGUIState() override { return new ObjectGUIState(); }
    void DestroyObjectGUIState(ObjectGUIState* state) override { delete state; }
    void BeginOnGUI(ObjectGUIState& objectState) override
    {
        if (GUIFrameState* state = GetGUIStatePtr())
        {
            // The clip stack opens before the object's control list and closes after it in
            // EndOnGUI, so the two stay nested.
            state->clipState.BeginOnGUI(state->GetEvent());
            state->BeginOnGUI(objectState);
        }
    }
    void EndOnGUI() override
    {
        if (GUIFrameState* state = GetGUIStatePtr())
        {
            state->EndOnGUI();
            state->clipState.EndOnGUI(state->GetEvent());
        }
    }
    void EndOnGUIThroughException() override
    {
        if (GUIFrameState* state = GetGUIStatePtr())
        {
            // Here the clip stack is ended first, through its own exception path, and the control
            // list afterwards, unlike the normal end.
            state->clipState.EndThroughException();
            state->EndOnGUI();
        }
    }
    int CurrentEventType() override
    {
        GUIFrameState* state = GetGUIStatePtr();
        // Without a frame state there is no event to handle, so callers see the ignore type.
        return state != nullptr ? state->GetEvent().type : int(kGUIIgnore);
    }
};

ManagerGUIScriptServices gGUIScriptServices;
}

// ---- The cameras' screen utilities for the clip stack ----------------------------------------
void GetRenderTargetSize(int& width, int& height)
{
    // An active render texture takes precedence over the screen: while one is bound, its size is
    // what the clip stack gets. With neither a texture nor a screen manager the size is 0 by 0.
    if (const RenderTexture* texture = GetGfxDevice().GetActiveRenderTexture())
    {
        width = texture->GetWidth();
        height = texture->GetHeight();
        return;
    }
    const ScreenManager* screen = GetScreenManagerPtr();
    width = screen != nullptr ? screen->GetWidth() : 0;
    height = screen != nullptr ? screen->GetHeight() : 0;
}

void MakeOrtho(const Rectf& rect, Matrix4x4f& out)
{
    out = MakeOrthoFromRect(rect);
}

// Filled by position, so the order must match the members of GUIScreenQueries.
const GUIScreenQueries kScreenQueries = {&GetRenderTargetSize, &SetGUIViewportFromRect, &MakeOrtho,
                                         &ApplyHalfTexelOffset};

void InstallIMGUI()
{
    SetGUIScreenQueries(&kScreenQueries);
    SetPlayerLoopHook(kHookGUIDispatchInput, &SendQueuedGUIEvents);
    SetPlayerLoopHook(kHookGUIRepaint, &RepaintGUI);
    SetGUIRepaint(&gGUIRepaint);
    SetPlayerLoopHook(kHookTextMeshCache, &TextMeshGenerator2::GarbageCollect);
    SetTextMeshCacheFlush(&TextMeshGenerator2::Flush);
    SetGUIScriptServices(&gGUIScriptServices);
    InstallGUIWindows();
}

void UninstallIMGUI()
{
    // The windows were installed last and are taken out first; passing null empties each remaining
    // slot, so nothing calls into the GUI through them afterwards.
    UninstallGUIWindows();
    SetGUIScreenQueries(nullptr);
    SetGUIRepaint(nullptr);
    SetGUIScriptServices(nullptr);
    SetTextMeshCacheFlush(nullptr);
    SetPlayerLoopHook(kHookTextMeshCache, nullptr);
    SetPlayerLoopHook(kHookGUIRepaint, nullptr);
    SetPlayerLoopHook(kHookGUIDispatchInput, nullptr);
}

const EngineModule kIMGUIModule = {"IMGUI", nullptr, 0, &InstallIMGUI, &UninstallIMGUI};
