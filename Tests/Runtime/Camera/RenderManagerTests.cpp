// The render manager: depth order, changes made during the camera loops,
// a camera disabled while it culls, the off-screen loop's viewport, the
// renderables map and the list of all cameras.
#include <string>
#include <vector>

#include "CameraTestEnvironment.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// The recorder callback is a free function with no access to the fixture, so the names it collects
// live in a static list. SetUp and Frame empty it.
std::vector<std::string>& Rendered()
{
    static std::vector<std::string> names;
    return names;
}

// What a test wants done in the middle of the camera loop. It is empty unless a test sets it, and
// its captures refer to that test's locals, so it must not be run after the test has ended.
std::function<void(Camera&)>& DuringRender()
{
    static std::function<void(Camera&)> action;
    return action;
}

// Each camera's recorder hears its OnPostRender: the camera ran its render loop.
void RecordRender(MessageRecorder& recorder, const std::string& message)
{
    if (message != "OnPostRender")
        return;
    // The name is stored before the action runs, so whatever the action does to cameras cannot
    // lose this entry.
    Rendered().push_back(recorder.GetGameObject().GetName());
    // Calling an empty std::function throws, hence the check.
    if (DuringRender())
        DuringRender()(*static_cast<Camera*>(FindComponentOfClass(recorder.GetGameObject(), Camera::kClassID)));
}

class RenderManagers : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        SetGfxDevice(&device);
        manager = static_cast<RenderManager*>(
            CreateObjectFromClassID(RenderManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kRenderManager, manager);
        manager->SetWindowRect(Rectf(0.0f, 0.0f, 64.0f, 32.0f));
        Rendered().clear();
        DuringRender() = nullptr;
    }

    void TearDown() override
    {
        // The action goes first because the locals it captured no longer exist. The manager and
        // the device stay installed until the base class has finished its own teardown.
        DuringRender() = nullptr;
        CameraFixture::TearDown();
        SetManagerPtrInContext(kRenderManager, nullptr);
        SetGfxDevice(nullptr);
    }

    Camera& MakeCamera(const char* name, float depth)
    {
        GameObject& gameObject = CreateGameObject(name, "Camera", "MessageRecorder", nullptr);
        Camera& camera = *static_cast<Camera*>(FindComponentOfClass(gameObject, Camera::kClassID));
        RecorderOf(camera)->onCameraMessage = &RecordRender;
        camera.SetDepth(depth);
        // The camera is taken off and added again once its depth is set, so its place follows from
        // the given depth and, among equals, from the order of the MakeCamera calls.
        manager->RemoveCamera(&camera);
        manager->AddCamera(&camera);
        return camera;
    }

    // Runs one whole frame, the off-screen loop before the on-screen one, and returns a copy of
    // the names so that a later frame does not alter it.
    static std::vector<std::string> Frame(RenderManager& manager)
    {
        Rendered().clear();
        manager.RenderOffscreenCameras();
        manager.RenderCameras();
        return Rendered();
    }

    NullGfxDevice device;
    RenderManager* manager = nullptr;
};

using NameList = std::vector<std::string>;

TEST_F(RenderManagers, CamerasRenderByDepthAndEqualDepthsKeepRegistrationOrder)
{
    MakeCamera("first", 1.0f);
    MakeCamera("second", 1.0f);
    // Created last but expected first, because -1 is below 1. The two cameras at depth 1 show how
    // a tie is settled.
    MakeCamera("low", -1.0f);
    EXPECT_EQ(Frame(*manager), (NameList{"low", "first", "second"}));
}

TEST_F(RenderManagers, ACameraEnabledDuringTheLoopRendersFromTheNextFrame)
{
    Camera& late = MakeCamera("late", 5.0f);
    late.SetEnabled(false);
    MakeCamera("early", 0.0f);
    // The camera at depth 5 would have its turn after the one at 0, so it is enabled while its
    // place in this frame is still ahead. It must wait all the same.
    DuringRender() = [&late](Camera& camera) {
        if (camera.GetGameObject().GetName() == std::string("early"))
            late.SetEnabled(true);
    };
    EXPECT_EQ(Frame(*manager), (NameList{"early"}));
    DuringRender() = nullptr;
    EXPECT_EQ(Frame(*manager), (NameList{"early", "late"}));
}

TEST_F(RenderManagers, ACameraDisabledWhileItCullsIsNotRendered)
{
    Camera& camera = MakeCamera("shy", 0.0f);
    // Seen by the camera, which looks down +z.
    BoxRenderer& renderer = MakeRenderer("box", Vector3f(0.0f, 0.0f, 5.0f), true);
    // The renderer's callback fires while the camera culls, which is after the manager has started
    // on this camera but before anything is drawn.
    RecorderOf(renderer)->onWillRender = [&camera](MessageRecorder&) { camera.SetEnabled(false); };
    EXPECT_TRUE(Frame(*manager).empty());
    // An empty frame would also result if the camera had never culled. The disabled state shows
    // that the callback did run.
    EXPECT_FALSE(camera.GetEnabled());
}

TEST_F(RenderManagers, ACameraDestroyedDuringTheLoopLeavesTheLists)
{
    Camera& doomed = MakeCamera("doomed", 1.0f);
    MakeCamera("killer", 0.0f);
    // The action keeps the game object rather than the camera. At depth 0 the other camera renders
    // first, so this one is destroyed while it still waits for its turn at depth 1.
    GameObject* doomedObject = &doomed.GetGameObject();
    DuringRender() = [doomedObject](Camera& camera) {
        if (camera.GetGameObject().GetName() == std::string("killer"))
            DestroyGameObjectHierarchy(*doomedObject);
    };
    Frame(*manager);
    // Cleared before the next frame, as the action would otherwise destroy the same object a
    // second time.
    DuringRender() = nullptr;
    EXPECT_EQ(manager->GetOnscreenCameras().size(), 1u);
    EXPECT_EQ(Frame(*manager), (NameList{"killer"}));
}

TEST_F(RenderManagers, RemovingTheCurrentCameraMakesTheFirstOneCurrent)
{
    Camera& first = MakeCamera("first", 0.0f);
    Camera& second = MakeCamera("second", 1.0f);
    manager->SetCurrentCamera(&second);
    // Removal falls back to the first camera left in the list, and to null when the last one goes.
    manager->RemoveCamera(&second);
    EXPECT_EQ(manager->GetCurrentCamera(), &first);
    manager->RemoveCamera(&first);
    EXPECT_EQ(manager->GetCurrentCamera(), nullptr);
}

TEST_F(RenderManagers, OffscreenCamerasKeepTheViewportAndAreListedLast)
{
    RenderTexture& texture = *static_cast<RenderTexture*>(
        CreateObjectFromClassID(RenderTexture::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    texture.SetWidth(16);
    texture.SetHeight(8);
    Camera& offscreen = MakeCamera("offscreen", -10.0f);
    offscreen.SetTargetTexture(&texture);
    // Registered again now that it has a target texture, so that the manager files it with the
    // off-screen cameras.
    manager->RemoveCamera(&offscreen);
    manager->AddCamera(&offscreen);
    Camera& onscreen = MakeCamera("onscreen", 0.0f);
    // By depth alone -10 would come before 0; the off-screen camera is last because the on-screen
    // ones are listed first.
    EXPECT_EQ(manager->GetAllCameras(), (std::vector<Camera*>{&onscreen, &offscreen}));

    const RectInt before{1, 2, 3, 4};
    manager->SetCurrentViewport(before);
    Rendered().clear();
    manager->RenderOffscreenCameras();
    EXPECT_EQ(Rendered(), (NameList{"offscreen"}));
    EXPECT_TRUE(manager->GetCurrentViewport() == before);
    // The pixel rect follows the 16 by 8 texture, not the 64 by 32 window set in SetUp.
    EXPECT_EQ(offscreen.GetPixelRect(), Rectf(0.0f, 0.0f, 16.0f, 8.0f));
    // The texture is detached from the camera and made inactive, so neither refers to it when the
    // fixture tears down.
    offscreen.SetTargetTexture(nullptr);
    RenderTexture::SetActive(nullptr);
}

// Does nothing when drawn, as the test compares only the addresses stored in the map.
class CountingRenderable : public Renderable
{
public:
    void RenderRenderable() override {}
};

TEST_F(RenderManagers, RenderablesKeepQueueOrderAndAreRemovedEverywhere)
{
    CountingRenderable a;
    CountingRenderable b;
    manager->AddCameraRenderable(&a, 3000);
    manager->AddCameraRenderable(&b, 3000);
    // One renderable may be registered at several queues. The order becomes a at 1000, then a and
    // b at 3000, where the earlier registration wins the tie.
    manager->AddCameraRenderable(&a, 1000);
    std::vector<Renderable*> order;
    for (const auto& entry : manager->GetRenderables())
        order.push_back(entry.second);
    EXPECT_EQ(order, (std::vector<Renderable*>{&a, &a, &b}));
    manager->RemoveCameraRenderable(&a);
    // An assertion that stops the test, because the next line dereferences begin(), which is not
    // allowed on an empty map.
    ASSERT_EQ(manager->GetRenderables().size(), 1u);
    EXPECT_EQ(manager->GetRenderables().begin()->second, &b);
}
} // namespace
