// Culling by the renderers below the component, with the real renderers and
// the animation manager's passes on a fake clock: the component plays only
// while one of them is seen, poses itself the moment one becomes visible and
// forgets a renderer that goes; culling by bounds, which the scene's cull
// reports; and a handler that makes its component visible in the middle of
// an update.

#include <climits>

#include <gtest/gtest.h>

#include "AnimationRuntimeFixture.h"
#include "AnimationManagerSlots.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"

namespace
{

class AnimationCullingTest : public AnimationRuntimeTest
{
protected:
    void SetUp() override
    {
        AnimationRuntimeTest::SetUp();
        gManualClockNow = 0.0;
        slots.Install(&ReadManualClock);
        time = slots.time;
        manager = slots.manager;
    }
    void TearDown() override
    {
        if (body != nullptr && Object::IDToPointer(bodyID) == body)
            DestroyObjectChecked(body);
        AnimationRuntimeTest::TearDown();
        slots.Clear();
        DestroyEngineObject(manager);
        DestroyEngineObject(time);
        if (madeScene)
            DestroyScene();
    }
    // The renderer registry the cameras cull, when the runtime has none.
    void UseScene()
    {
        if (GetOvanaScene() != nullptr)
            return;
        CreateScene();
        madeScene = true;
    }

    // The actor's clip moves its root's x from 0 to 1; a child draws.
    AnimationState& CulledActor(std::vector<const char*> scripts, std::vector<EventSpec> events)
    {
        AnimationState& state = Actor(scripts, events, kWrapLoop);
        Vector3Curve position;
        position.curve.AddKey(KeyframeT<Vector3f>(0.0f, Vector3f(0.0f, 0.0f, 0.0f)));
        position.curve.AddKey(KeyframeT<Vector3f>(1.0f, Vector3f(1.0f, 0.0f, 0.0f)));
        clip->GetPositionCurves().push_back(position);
        clip->NotifyDidModify();
        body = static_cast<GameObject*>(CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
        body->Reset();
        body->SetName("Body");
        bodyID = body->GetInstanceID();
        Transform* transform =
            static_cast<Transform*>(CreateObjectFromClassID(kTransformClassID, 0, kMemBaseObject, kCreateAndRegister));
        transform->Reset();
        body->AddComponentInternal(transform);
        transform->SetParent(Root(), 0);
        renderer = static_cast<MeshRenderer*>(
            CreateObjectFromClassID(MeshRenderer::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        renderer->Reset();
        body->AddComponentInternal(renderer);
        body->Activate();
        animation->AddToManager();
        return state;
    }
    Transform* Root() { return GetTransform(animation->GetGameObject()); }
    float X() { return Root()->GetLocalPosition().x; }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            gManualClockNow += 0.02;
            time->Update();
            manager->Update();
        }
    }

    // One camera's pass over the scene: a box of half-size 10 about the origin.
    static void CameraPass()
    {
        CullingParameters parameters;
        const float half = 10.0f;
        parameters.planes[kPlaneLeft] = Plane(1.0f, 0.0f, 0.0f, half);
        parameters.planes[kPlaneRight] = Plane(-1.0f, 0.0f, 0.0f, half);
        parameters.planes[kPlaneBottom] = Plane(0.0f, 1.0f, 0.0f, half);
        parameters.planes[kPlaneTop] = Plane(0.0f, -1.0f, 0.0f, half);
        parameters.planes[kPlaneNear] = Plane(0.0f, 0.0f, 1.0f, half);
        parameters.planes[kPlaneFar] = Plane(0.0f, 0.0f, -1.0f, half);
        parameters.planeCount = kCameraPlaneCount;
        parameters.cullingMask = ~0u;
        parameters.fieldOfView = 60.0f;
        OvanaScene& scene = *GetOvanaScene();
        scene.BeginCameraRender();
        scene.Cull(parameters, [](void*, const SceneNode&, const AABB&, SceneHandle) { return true; }, nullptr, nullptr);
        scene.EndCameraRender();
    }

    AnimationManagerSlots slots;
    TimeManager* time = nullptr;
    AnimationManager* manager = nullptr;
    bool madeScene = false;
    GameObject* body = nullptr;
    int32_t bodyID = 0;
    MeshRenderer* renderer = nullptr;
};
} // namespace

TEST_F(AnimationCullingTest, ByRenderersTheComponentPlaysWhileOneIsSeen)
{
    AnimationState& state = CulledActor({}, {});
    ASSERT_TRUE(animation->IsInManagerList());
    animation->SetCullingType(kAnimationBasedOnRenderers);
    ASSERT_EQ(animation->GetCullingRenderers(), std::vector<Renderer*>({renderer}));
    EXPECT_FALSE(animation->IsInManagerList()) << "nothing below is seen";
    Frames(5);
    EXPECT_EQ(X(), 0.0f);
    // Seen: in the list, and posed at once at the clock's time.
    renderer->BecameVisible();
    EXPECT_TRUE(animation->IsInManagerList());
    EXPECT_EQ(state.GetLastGlobalTime(), time->GetCurTime());
    EXPECT_GT(X(), 0.0f);
    Frames(3);
    const float seen = X();
    renderer->BecameInvisible();
    EXPECT_FALSE(animation->IsInManagerList());
    Frames(3);
    EXPECT_EQ(X(), seen);
    // A renderer that goes is forgotten, and with it the component's visibility.
    renderer->BecameVisible();
    ASSERT_TRUE(animation->IsInManagerList());
    DestroyObjectChecked(body);
    body = nullptr;
    EXPECT_TRUE(animation->GetCullingRenderers().empty());
    EXPECT_FALSE(animation->IsInManagerList());
    // Always animating again: back in the list.
    animation->SetCullingType(kAnimationAlwaysAnimate);
    EXPECT_TRUE(animation->IsInManagerList());
}

TEST_F(AnimationCullingTest, ByBoundsTheScenesCullSaysWhenTheComponentPlays)
{
    UseScene();
    AnimationState& state = CulledActor({}, {});
    // Bounds about the origin, inside the camera's box.
    animation->SetUserAABB(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(animation->GetCullingType(), kAnimationBasedOnUserBounds);
    EXPECT_TRUE(animation->IsInSceneListeners());
    EXPECT_FALSE(animation->IsInManagerList()) << "not seen yet";
    Frames(2);
    CameraPass();
    EXPECT_TRUE(animation->IsInManagerList());
    EXPECT_EQ(state.GetLastGlobalTime(), time->GetCurTime()) << "posed the moment it was seen";
    Frames(2);
    // Bounds out of the box: the next pass but one reports it unseen.
    animation->SetUserAABB(AABB(Vector3f(50.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    CameraPass();
    CameraPass();
    EXPECT_FALSE(animation->IsInManagerList());
    const float unseen = X();
    Frames(3);
    EXPECT_EQ(X(), unseen);
    // The clips' bounds follow the clips: the clip's own box at the origin is seen.
    clip->SetBounds(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    animation->SetCullingType(kAnimationBasedOnClipBounds);
    EXPECT_TRUE(animation->IsInSceneListeners());
    CameraPass();
    EXPECT_TRUE(animation->IsInManagerList());
    // Always animating leaves the scene's listeners.
    animation->SetCullingType(kAnimationAlwaysAnimate);
    EXPECT_FALSE(animation->IsInSceneListeners());
    EXPECT_TRUE(animation->IsInManagerList());
}

// The handler removes its own clip, then culls by the renderers, one of which
// is seen: the component joins the list and poses itself, an update inside
// the update that fires the handler. The inner one leaves the removed state
// alone; the outer one, still walking it, deletes it.
TEST_F(AnimationCullingTest, AHandlerThatMakesItsComponentVisibleMidUpdate)
{
    CulledActor({"AnimationClipHandlers"}, {{0.5f, "RemoveItselfAndCullByRenderers", nullptr, 0, 0}});
    renderer->BecameVisible();
    Frames(30);
    EXPECT_EQ(Journal(), "RemoveItselfAndCullByRenderers");
    EXPECT_EQ(animation->GetCullingType(), kAnimationBasedOnRenderers);
    EXPECT_TRUE(animation->GetStates().empty());
    EXPECT_EQ(animation->GetClipCount(), 0);
    Frames(3);
}
