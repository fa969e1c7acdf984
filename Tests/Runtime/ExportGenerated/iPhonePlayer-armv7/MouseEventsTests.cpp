// The mouse messages through the runtime: the managed SendMouseEvents finds
// the GUI element under the emulated mouse through a camera's GUILayer and
// sends the seven messages to its game object's scripts, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Input/InputState.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tests/Runtime/Mono/ScriptComponentFixture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
// Index of button 0 in the key sets of the input state. Frame sets the same index in both the
// down-this-frame set and the held set.
const int kMouse0 = 323;

// An element over a rectangle of the screen, standing for a script's component.
class RectElement : public GUILayerElement
{
public:
    RectElement(Component& component, const Rectf& rect) : m_Component(component), m_Rect(rect) {}
    Component& GetElementComponent() override { return m_Component; }
    void RenderGUIElement(Camera&, const Rectf&) override {}
    // The point is compared with the element's own rectangle and the second argument is ignored,
    // so a hit depends on the mouse position alone: (10, 10) falls in the rectangle (0, 0, 50,
    // 50).
    bool HitTest(const Vector2f& point, const Rectf&) override { return m_Rect.Contains(point.x, point.y); }

private:
    Component& m_Component;
    Rectf m_Rect;
};

class MouseEvents : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        SetGfxDevice(&device);
        manager = static_cast<RenderManager*>(
            CreateObjectFromClassID(RenderManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The manager is in the context before the camera object is created. TearDown keeps the
        // mirrored order: the camera object goes first, then the context entry, then the manager
        // itself.
        SetManagerPtrInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f));
        eye = &CreateGameObject("Eye", "Camera", "GUILayer", nullptr);
        a.reset(new RectElement(AddBehaviour("MouseJournal"), Rectf(0, 0, 50, 50)));
        b.reset(new RectElement(AddBehaviour("MouseJournal"), Rectf(100, 0, 50, 50)));
        // The journal prefixes each message with the game object's name, so these names are what
        // the expected strings such as "A.enter" refer to.
        a->GetElementComponent().GetGameObject().SetName("A");
        b->GetElementComponent().GetGameObject().SetName("B");
        AddGUIElementToLayers(*a);
        AddGUIElementToLayers(*b);
        GetInputState().Clear();
        // Clear what earlier frames left in the managed last-hit state.
        Frame(Vector2f(-10, -10), false, false, 1);
        Journal();
    }
    void TearDown() override
    {
        // The layers are given references to elements that the fixture owns, so both are taken out
        // here, before the unique_ptr members free them.
        RemoveGUIElementFromLayers(*a);
        RemoveGUIElementFromLayers(*b);
        GetGUIElementCount();
        DestroyGameObjectHierarchy(*eye);
        GetInputState().Clear();
        SetManagerPtrInContext(kRenderManager, nullptr);
        DestroyEngineObject(manager);
        SetGfxDevice(nullptr);
        ScriptComponentTest::TearDown();
    }

    // One frame's call with the mouse at the point and button 0's state.
    std::string Frame(Vector2f mouse, bool down, bool held, int mouseUsed = 0)
    {
        InputState& input = GetInputState();
        // Clearing first keeps the previous frame's button bits out of this one. Each call
        // therefore states the whole input: a press is down and held, a continued hold is held
        // only, a release is neither.
        input.Clear();
        input.m_MousePosition = mouse;
        input.m_KeyDownThisFrame.Set(kMouse0, down);
        input.m_KeyHeld.Set(kMouse0, held);
        MonoClass* klass = mono_class_from_name(GetTestMonoManager().GetEngineImage(), "OvanaEngine", "SendMouseEvents");
        EXPECT_NE(klass, nullptr);
        MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, "DoSendMouseEvents", 2) : nullptr;
        EXPECT_NE(method, nullptr);
        if (method == nullptr)
            return "";
        int skipRenderTextureCameras = 1;
        // mono_runtime_invoke takes value-type arguments by address, hence pointers to the two
        // ints and not the ints themselves.
        void* arguments[] = {&mouseUsed, &skipRenderTextureCameras};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr);
        return Journal();
    }

    NullGfxDevice device;
    RenderManager* manager = nullptr;
    GameObject* eye = nullptr;
    std::unique_ptr<RectElement> a, b;
};

// kOff is inside the 200 by 100 window but outside both rectangles, which end at x = 50 and x =
// 150 and at y = 50.
const Vector2f kOnA(10, 10), kOnB(110, 10), kOff(180, 90);

// Drag starts on the frame after the press, and it is sent even though the mouse has not moved. On
// release upAsButton comes before up, and over closes every frame in which the element is still
// hit.
TEST_F(MouseEvents, PressAndReleaseOnTheSameElementSendsDownDragUpAsButtonAndUp)
{
    EXPECT_EQ(Frame(kOnA, false, false), "A.enter A.over");
    EXPECT_EQ(Frame(kOnA, true, true), "A.down A.over");
    EXPECT_EQ(Frame(kOnA, false, true), "A.drag A.over");
    EXPECT_EQ(Frame(kOnA, false, true), "A.drag A.over");
    EXPECT_EQ(Frame(kOnA, false, false), "A.upAsButton A.up A.over");
    EXPECT_EQ(Frame(kOnA, false, false), "A.over");
}

// The pressed element keeps receiving drag after the mouse has left it. Releasing over B gives A
// its up without upAsButton, and B gets no up because it was never pressed.
TEST_F(MouseEvents, ReleasedElsewhereOnlyTheButtonUpGoesToThePressedElement)
{
    Frame(kOnA, true, true);
    EXPECT_EQ(Frame(kOff, false, true), "A.drag A.exit");
    EXPECT_EQ(Frame(kOnB, false, false), "A.up B.enter B.over");
}

TEST_F(MouseEvents, MovingFromOneElementToAnotherExitsEntersAndStaysOver)
{
    Frame(kOnA, false, false);
    EXPECT_EQ(Frame(kOnB, false, false), "A.exit B.enter B.over");
    EXPECT_EQ(Frame(kOnB, false, false), "B.over");
}

// With mouseUsed set to 1 no element counts as hit even though the point is on A, so A gets exit
// once. The second frame has no last hit left to exit, and only the drag of the pressed element
// remains.
TEST_F(MouseEvents, AMouseTheGUIUsedHitsNothingButAHeldButtonStillDrags)
{
    Frame(kOnA, true, true);
    EXPECT_EQ(Frame(kOnA, false, true, 1), "A.drag A.exit");
    EXPECT_EQ(Frame(kOnA, false, true, 1), "A.drag");
}
} // namespace
