// The GUI manager dispatching to a real script component: the script's
// OnGUI reads the dispatched event through Event.current (the master event's
// record is the frame state's), a layout pass first; an event the script
// uses tells the loop the GUI took the mouse.

#include "ScriptComponentFixture.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
class GUIDispatchTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InstallIMGUI();
        SetScriptGUICallbacks(&GetMonoBehaviourCallbacks());
        CreateGUIManager();
    }
    void TearDown() override
    {
        ScriptComponentTest::TearDown();
        DestroyGUIManager();
        SetScriptGUICallbacks(nullptr);
        UninstallIMGUI();
    }
};

TEST_F(GUIDispatchTest, AScriptsOnGUISeesTheLayoutPassAndThenTheEvent)
{
    AddBehaviour("GUIEventReader");
    RunFrame();
    Journal();

    NativeGUIEvent down;
    down.type = kGUIMouseDown;
    down.mousePosition = Vector2f(12.0f, 34.0f);
    GetGUIManager().QueueEvent(down);
    GetGUIManager().SendQueuedEvents();
    EXPECT_EQ(Journal(), "Layout@(12.0, 34.0) MouseDown@(12.0, 34.0)");
    EXPECT_TRUE(GetGUIManager().GetMouseUsed());

    // The repaint carries the last event's position.
    GetGUIManager().Repaint();
    EXPECT_EQ(Journal(), "Layout@(12.0, 34.0) Repaint@(12.0, 34.0)");
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
}

// The exception is logged once per call and the other script still gets the
// event (the repaint draws the later-added one first); the frame state
// leaves every OnGUI balanced.
TEST_F(GUIDispatchTest, AThrowingOnGUIIsContainedAndTheNextScriptStillRuns)
{
    AddBehaviour("GUIThrower");
    AddBehaviour("GUIEventReader");
    RunFrame();
    Journal();
    LogCapture log;
    GetGUIManager().Repaint();
    EXPECT_EQ(Journal(), "throw@Layout Layout@(0.0, 0.0) Repaint@(0.0, 0.0) throw@Repaint");
    EXPECT_EQ(log.Count("from the GUI"), 2);
    EXPECT_EQ(GetGUIState().onGUIDepth, 0);
    EXPECT_EQ(GetGUIState().objectGUIState, nullptr);
}

TEST_F(GUIDispatchTest, ADestroyedScriptLeavesTheGUIList)
{
    MonoBehaviour& behaviour = AddBehaviour("GUIEventReader");
    RunFrame();
    Destroy(behaviour);
    Journal();
    GetGUIManager().Repaint();
    EXPECT_EQ(Journal(), "");
}

// Whichever order the two run in, the reader destroyed by the other's layout
// pass is not called again in that event's repaint.
TEST_F(GUIDispatchTest, AScriptDestroyedByAnotherOnGUIIsNotCalledLaterInTheSameEvent)
{
    AddBehaviour("GUIDestroyer");
    MonoBehaviour& reader = AddBehaviour("GUIEventReader");
    SetSecondGameObject(reader.GetGameObjectPtr());
    RunFrame();
    Journal();
    GetGUIManager().Repaint();
    const std::string journal = Journal();
    EXPECT_EQ(journal.find("Repaint@("), std::string::npos) << journal;
    EXPECT_NE(journal.find("destroy@Layout"), std::string::npos) << journal;
}
}
