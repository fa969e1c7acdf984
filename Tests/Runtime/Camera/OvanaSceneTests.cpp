// The scene registry: removal and its deferral, visibility over frames,
// the node tests and the cull's index buffer.
#include <algorithm>
#include <cstring>

#include "CameraTestEnvironment.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using SceneRegistry = CameraFixture;

bool KeepAll(void*, const SceneNode&, const AABB&, SceneHandle)
{
    return true;
}
}

// Five renderers take handles 0 to 4. Removing 3 must fill the hole with node 4 instead of
// shifting the array, so just one other renderer has its handle rewritten. Handles stay dense that
// way: after the removal 0 to 3 are in use and the count is 4.
TEST_F(SceneRegistry, RemovingAMiddleHandleMovesTheLastNodeIntoItsPlace)
{
    std::vector<BoxRenderer*> renderers;
    for (int i = 0; i < 5; ++i)
        renderers.push_back(&MakeRenderer(("R" + std::to_string(i)).c_str(), Vector3f(0.0f, 0.0f, 0.0f)));
    ASSERT_EQ(renderers[4]->GetSceneHandle(), 4);
    // A mark on the last node. Finding layer 7 at handle 3 afterwards shows that the whole node
    // moved, not just its renderer pointer.
    Scene().GetRendererNode(4).layer = 7;

    EXPECT_EQ(Scene().RemoveRenderer(3), static_cast<BaseRenderer*>(renderers[3]));
    ASSERT_EQ(Scene().GetNodeCount(), 4);
    EXPECT_EQ(Scene().GetRendererNode(3).renderer, static_cast<BaseRenderer*>(renderers[4]));
    EXPECT_EQ(Scene().GetRendererNode(3).layer, 7u);
    EXPECT_EQ(renderers[4]->GetSceneHandle(), 3);

    // The last one only shrinks the arrays.
    EXPECT_EQ(Scene().RemoveRenderer(3), static_cast<BaseRenderer*>(renderers[4]));
    // Handle 3 now belonged to renderers[4], the last node, so nothing had to move. That is why
    // renderers[2] still has handle 2 below.
    EXPECT_EQ(Scene().GetNodeCount(), 3);
    EXPECT_EQ(renderers[2]->GetSceneHandle(), 2);
    // Removed behind the renderers' backs: they must not remove themselves again.
    renderers[3]->SetSceneHandle(kInvalidSceneHandle);
    renderers[4]->SetSceneHandle(kInvalidSceneHandle);
}

// The visibility byte belongs to the node and has to travel with it. If the moved node took over
// an empty byte, the registry would forget that the renderer had been visible and its
// OnBecameInvisible would never go out.
TEST_F(SceneRegistry, AMovedNodeKeepsItsWholeVisibilityByte)
{
    BoxRenderer& first = MakeRenderer("First", Vector3f(0.0f, 0.0f, 0.0f), true);
    BoxRenderer& moved = MakeRenderer("Moved", Vector3f(0.0f, 0.0f, 0.0f), true);
    VisibleNodes visible;
    Culler culler;
    CullingParameters parameters = BoxParameters();
    culler.Cull(parameters, nullptr, visible);
    // The cull marks both nodes as seen in this frame. This call starts the next frame and turns
    // that mark into kVisibleLastFrame, which is then the only bit left in the byte.
    Scene().NotifyInvisible();
    ASSERT_EQ(Scene().GetVisibility(1), kVisibleLastFrame);

    // Disabling takes "First" out at handle 0, so "Moved" comes down from handle 1 to 0.
    first.SetEnabled(false);
    ASSERT_EQ(moved.GetSceneHandle(), 0);
    EXPECT_EQ(Scene().GetVisibility(0), kVisibleLastFrame);
    // The log is emptied here so that the comparison below sees only what the next NotifyInvisible
    // sends.
    CameraTestLog().clear();
    // Unseen for a frame, the moved renderer is still reported.
    Scene().NotifyInvisible();
    EXPECT_EQ(CameraTestLog(), std::vector<std::string>({"OnBecameInvisible Moved"}));
}

// Covers both ways a call can be turned down: a removal with a handle outside the array logs and
// returns null, and an addition while the registry is locked returns kInvalidSceneHandle.
TEST_F(SceneRegistry, ABadHandleLogsAndALockedRegistryRefusesRenderers)
{
    MakeRenderer("R", Vector3f(0.0f, 0.0f, 0.0f));
    LogCapture log;
    // One renderer is registered, so 0 is the only valid handle. 1 is the first past the end and
    // -1 the first below the start; each must log once, which makes the two messages counted
    // below.
    EXPECT_EQ(Scene().RemoveRenderer(1), nullptr);
    EXPECT_EQ(Scene().RemoveRenderer(-1), nullptr);
    EXPECT_EQ(log.Count("Invalid SceneHandle"), 2);

    Scene().SetLocked(true);
    GameObject& gameObject = CreateGameObject("Late", "BoxRenderer", nullptr);
    Renderer& late = *static_cast<Renderer*>(FindComponentOfClass(gameObject, kBoxRendererID));
    EXPECT_EQ(Scene().AddRenderer(late), kInvalidSceneHandle);
    Scene().SetLocked(false);
    // The refusal left nothing behind: once unlocked, the same renderer is accepted and gets 1,
    // the next handle after the one "R" holds.
    EXPECT_EQ(Scene().AddRenderer(late), 1);
    Scene().RemoveRenderer(1);
}

// Removals asked for while a camera renders are kept until EndCameraRender and carried out from
// the highest handle down. With 1 and 3 queued among four nodes, 3 is the last and only shrinks
// the array, then 2 moves into 1. Lowest first, node 3 would move into 1 and the queued 3 would
// lie past the three nodes left, giving the "Invalid SceneHandle" message the test looks for.
TEST_F(SceneRegistry, RemovalsAskedDuringOnWillRenderObjectRunAfterTheCameraHighestFirst)
{
    std::vector<BoxRenderer*> renderers;
    for (int i = 0; i < 4; ++i)
        renderers.push_back(&MakeRenderer(("R" + std::to_string(i)).c_str(), Vector3f(0.0f, 0.0f, 0.0f), true));
    // Runs inside the cull, when "R1" and "R3" have already passed the node tests. The culler must
    // therefore drop them from its output afterwards.
    RecorderOf(*renderers[0])->onWillRender = [&](MessageRecorder&) {
        renderers[1]->SetEnabled(false);
        renderers[3]->SetEnabled(false);
    };
    VisibleNodes visible;
    Culler culler;
    CullingParameters parameters = BoxParameters();
    // Installed before the camera starts, so it hears both the cull and the deferred removals in
    // EndCameraRender.
    LogCapture log;
    Scene().BeginCameraRender();
    culler.Cull(parameters, nullptr, visible);

    // Still there while the camera runs, but no longer drawn.
    EXPECT_EQ(Scene().GetNodeCount(), 4);
    EXPECT_EQ(Names(visible), std::vector<std::string>({"R0", "R2"}));
    Scene().EndCameraRender();
    ASSERT_EQ(Scene().GetNodeCount(), 2);
    // 3 went first, so 2 moved into 1 rather than into a stale handle.
    EXPECT_EQ(Scene().GetRendererNode(1).renderer, static_cast<BaseRenderer*>(renderers[2]));
    EXPECT_EQ(renderers[2]->GetSceneHandle(), 1);
    EXPECT_FALSE(log.Contains("Invalid SceneHandle"));
}

// Here the renderer is destroyed, not just disabled. A pointer left in the output would lead to
// freed memory, so its entry must be gone when Cull returns, while the node itself is only
// required to be gone after EndCameraRender.
TEST_F(SceneRegistry, ARendererDestroyedDuringOnWillRenderObjectLeavesTheOutput)
{
    BoxRenderer& keeper = MakeRenderer("Keeper", Vector3f(0.0f, 0.0f, 0.0f), true);
    BoxRenderer& doomed = MakeRenderer("Doomed", Vector3f(0.0f, 0.0f, 0.0f));
    RecorderOf(keeper)->onWillRender = [&](MessageRecorder&) { DestroyEngineObject(&doomed); };
    VisibleNodes visible;
    Culler culler;
    CullingParameters parameters = BoxParameters();
    culler.Cull(parameters, nullptr, visible);
    EXPECT_EQ(Names(visible), std::vector<std::string>({"Keeper"}));
    Scene().EndCameraRender();
    EXPECT_EQ(Scene().GetNodeCount(), 1);
}

// Each callback destroys the other renderer, so the test holds in whichever order they are called.
// One of the two references dangles after the cull, which is why the checks below use only counts
// and never touch "first" or "second".
TEST_F(SceneRegistry, ARendererDestroyedByAnotherOnWillRenderObjectIsNotSentItsOwn)
{
    BoxRenderer& first = MakeRenderer("First", Vector3f(0.0f, 0.0f, 0.0f), true);
    BoxRenderer& second = MakeRenderer("Second", Vector3f(0.0f, 0.0f, 0.0f), true);
    RecorderOf(first)->onWillRender = [&](MessageRecorder&) { DestroyEngineObject(&second); };
    RecorderOf(second)->onWillRender = [&](MessageRecorder&) { DestroyEngineObject(&first); };
    VisibleNodes visible;
    Culler culler;
    CullingParameters parameters = BoxParameters();
    CameraTestLog().clear();
    culler.Cull(parameters, nullptr, visible);
    // Whichever was asked first, the other one is gone before its turn.
    const std::vector<std::string>& log = CameraTestLog();
    // rfind with position 0 can match only at the start of the line, so this counts the lines
    // beginning with the message name, whichever renderer follows it.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("OnWillRenderObject", 0) == 0; }),
              1);
    EXPECT_EQ(visible.size(), 1u);
    Scene().EndCameraRender();
    EXPECT_EQ(Scene().GetNodeCount(), 1);
}

// Visibility is kept per renderer and frame, not per camera: the second cull finds the renderer
// already marked and sends no second OnBecameVisible, while OnWillRenderObject goes out once for
// each camera.
TEST_F(SceneRegistry, TwoCamerasGiveOneBecameVisibleAndAnUnseenFrameGivesBecameInvisible)
{
    MakeRenderer("R", Vector3f(0.0f, 0.0f, 0.0f), true);
    Culler first;
    VisibleNodes firstNodes;
    Culler second;
    VisibleNodes secondNodes;
    CullingParameters parameters = BoxParameters();

    // Starts the frame, as the later calls do. Nothing has been seen yet, so it adds no line to
    // the log compared below.
    Scene().NotifyInvisible();
    first.Cull(parameters, nullptr, firstNodes);
    second.Cull(parameters, nullptr, secondNodes);
    // Became-visible goes out from the registry's cull, before the culler's messages.
    EXPECT_EQ(CameraTestLog(), std::vector<std::string>({"OnBecameVisible R", "OnWillRenderObject R",
                                                         "OnWillRenderObject R"}));
    CameraTestLog().clear();

    // Seen in the previous frame: nothing yet; the frame after an unseen one reports it.
    Scene().NotifyInvisible();
    EXPECT_TRUE(CameraTestLog().empty());
    Scene().NotifyInvisible();
    EXPECT_EQ(CameraTestLog(), std::vector<std::string>({"OnBecameInvisible R"}));
    CameraTestLog().clear();
    // The report cleared the last bit, so further unseen frames stay silent and the message is
    // sent once, not every frame.
    Scene().NotifyInvisible();
    EXPECT_TRUE(CameraTestLog().empty());
}

// Calls the node test directly, with one table row for each rule, so no scene, callback or frustum
// result can hide which rule decided.
TEST_F(SceneRegistry, NodeTestsOfLayersLODMasksAndLayerDistances)
{
    BoxRenderer& renderer = MakeRenderer("R", Vector3f(0.0f, 0.0f, 0.0f));
    // The box spans z 4 to 6 with its centre at 5. The distances in the table are chosen around
    // these numbers: a sphere of radius 4 only touches the near face and does not count as
    // reaching it.
    const AABB bounds(Vector3f(0.0f, 0.0f, 5.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // Indexed by LOD group. Entry 1 says that group 1 currently shows level 0, and every node in
    // the table belongs to group 1.
    const uint8_t lodMasks[] = {0, 0b001};
    struct Case
    {
        const char* what;
        uint32_t layer;
        uint32_t cullingMask;
        uint32_t lodMask;
        int32_t layerCullMode;
        float layerDistance;
        bool visible;
    };
    // A node's lodMask of 0 means that it has no LOD test. Otherwise it needs a bit in common with
    // its group's mask: 0b010 & 0b001 is 0 and hides the node, 0b011 & 0b001 is 1 and shows it.
    // Layers 32 and 40 have no bit in a 32-bit mask. Shifting by them is undefined, and where the
    // hardware wraps the count they would pass as layers 0 and 8, so they must be turned away even
    // with a full mask.
    const Case cases[] = {
        {"layer in the mask", 3, 1u << 3, 0, kLayerCullNone, 0.0f, true},
        {"layer outside the mask", 3, ~(1u << 3), 0, kLayerCullNone, 0.0f, false},
        {"layer 32", 32, ~0u, 0, kLayerCullNone, 0.0f, false},
        {"layer 40", 40, ~0u, 0, kLayerCullNone, 0.0f, false},
        {"LOD level 1 while the group shows level 0", 0, ~0u, 0b010, kLayerCullNone, 0.0f, false},
        {"LOD level 0 shown", 0, ~0u, 0b011, kLayerCullNone, 0.0f, true},
        {"sphere of radius 4 around the origin", 0, ~0u, 0, kLayerCullSpherical, 4.0f, false},
        {"sphere of radius 6", 0, ~0u, 0, kLayerCullSpherical, 6.0f, true},
        {"sphere 0 is unlimited", 0, ~0u, 0, kLayerCullSpherical, 0.0f, true},
        {"far plane at 3.5: box from 4 on is behind", 0, ~0u, 0, kLayerCullPlanar, 3.5f, false},
        {"far plane at 4.5 cuts the box", 0, ~0u, 0, kLayerCullPlanar, 4.5f, true},
    };
    for (const Case& c : cases)
    {
        SceneNode node;
        node.renderer = &renderer;
        node.layer = c.layer;
        node.lodGroupIndex = 1;
        node.lodMask = c.lodMask;
        CullingParameters parameters = BoxParameters();
        parameters.cullingMask = c.cullingMask;
        parameters.lodMasks = lodMasks;
        parameters.lodMaskCount = 2;
        parameters.layerCullMode = c.layerCullMode;
        // The plane faces the origin: its distance is 10 - z, so z up to 10 is inside. The planar
        // cases pull that limit in to the layer distance: at 3.5 the whole box lies beyond it, at
        // 4.5 the box straddles it and stays.
        parameters.planes[kPlaneFar] = Plane(0.0f, 0.0f, -1.0f, 10.0f);
        // The same distance goes to every layer, so a case need not care which entry its own layer
        // reads.
        for (float& distance : parameters.layerCullDistances)
            distance = c.layerDistance;
        EXPECT_EQ(OvanaScene::IsNodeVisible(node, bounds, parameters), c.visible) << c.what;
    }
    SceneNode placeholder;
    EXPECT_FALSE(OvanaScene::IsNodeVisible(placeholder, bounds, BoxParameters())) << "no renderer";

    // A group index past the masks has no level to test: the node stays visible.
    SceneNode stale;
    stale.renderer = &renderer;
    // The array has two masks, so 2 is the first index past it. The lodMask of 0b010 would hide
    // the node under group 1's mask, so staying visible shows that no mask was applied.
    stale.lodGroupIndex = 2;
    stale.lodMask = 0b010;
    CullingParameters parameters = BoxParameters();
    parameters.lodMasks = lodMasks;
    parameters.lodMaskCount = 2;
    EXPECT_TRUE(OvanaScene::IsNodeVisible(stale, bounds, parameters)) << "group index past the masks";
    // As a signed number this index is -1. A signed comparison with the count would let it through
    // and read before the array.
    stale.lodGroupIndex = 0xffffffffu;
    EXPECT_TRUE(OvanaScene::IsNodeVisible(stale, bounds, parameters)) << "group index far past the masks";
}

// The size is 4 bytes for each node plus 15: 496 nodes need 1984 + 15 = 1999 and still fit, 497
// need 1988 + 15 = 2003 and do not. The limit depends on the number of nodes registered, not on
// how many turn out visible.
TEST_F(SceneRegistry, TheIndexBufferComesFromTheStackBelow2000Bytes)
{
    EXPECT_EQ(GetCullIndexBufferSize(496), 1999);
    EXPECT_TRUE(IsCullIndexBufferOnStack(496));
    EXPECT_EQ(GetCullIndexBufferSize(497), 2003);
    EXPECT_FALSE(IsCullIndexBufferOnStack(497));

    // Both kinds of buffer hold every visible node.
    for (int count : {496, 497})
    {
        std::vector<BoxRenderer*> renderers;
        // Even indices sit inside the culling box and odd ones 50 units away, outside it. The
        // expected number is thus the count halved and rounded up: 248 of 496 and 249 of 497.
        for (int i = 0; i < count; ++i)
            renderers.push_back(&MakeRenderer("R", Vector3f(i % 2 == 0 ? 0.0f : 50.0f, 0.0f, 0.0f)));
        CullingParameters parameters = BoxParameters();
        int seen = 0;
        // The callback is a plain function pointer, so the lambda cannot capture and gets its
        // counter through the context pointer. Returning true keeps the node.
        Scene().Cull(
            parameters, [](void* context, const SceneNode&, const AABB&, SceneHandle) {
                ++*static_cast<int*>(context);
                return true;
            },
            &seen, nullptr);
        EXPECT_EQ(seen, (count + 1) / 2) << count;
        // The objects must go before the next round, otherwise it would start with these nodes
        // still registered and its count would no longer be 497.
        for (BoxRenderer* renderer : renderers)
            DestroyObjectChecked(&renderer->GetGameObject());
        Scene().ResetVisibility();
    }
}

// Past the stack block the indices live in memory the scene keeps, so a
// repeated cull makes no heap call; a cull started inside another's callback
// cannot share it and still sees every node.
struct NestedCullCounts
{
    // Kept here because the outer callback receives nothing but the context pointer and needs
    // parameters for the cull it starts.
    CullingParameters parameters;
    int outer = 0, inner = 0;
    bool nest = false;
};

// Used only by the nested cull. It starts no cull of its own, so the nesting ends at one level.
bool CountInnerNode(void* context, const SceneNode&, const AABB&, SceneHandle)
{
    ++static_cast<NestedCullCounts*>(context)->inner;
    return true;
}

// Starts the nested cull at the first node only: "outer" is raised after the nested cull returns,
// so it is 0 just once. At that moment the outer cull still has its indices in use, and a nested
// cull writing to the same memory would spoil the nodes still to come.
bool CountOuterNode(void* context, const SceneNode&, const AABB&, SceneHandle)
{
    NestedCullCounts& counts = *static_cast<NestedCullCounts*>(context);
    if (counts.nest && counts.outer == 0)
    {
        CullingParameters nested = counts.parameters;
        GetOvanaScene()->Cull(nested, &CountInnerNode, &counts, nullptr);
    }
    ++counts.outer;
    return true;
}

// 2000 nodes need 8000 + 15 bytes, well past the stack block, so each cull here goes through the
// other kind of buffer. Half the renderers stand outside the box, which makes 1000 the right
// answer for every cull.
TEST_F(SceneRegistry, ALargeSceneCullsWithoutAHeapCallAndANestedCullStillSeesEveryNode)
{
    const int count = 2000;
    std::vector<BoxRenderer*> renderers;
    for (int i = 0; i < count; ++i)
        renderers.push_back(&MakeRenderer("R", Vector3f(i % 2 == 0 ? 0.0f : 50.0f, 0.0f, 0.0f)));
    ASSERT_FALSE(IsCullIndexBufferOnStack(Scene().GetNodeCount()));
    NestedCullCounts counts;
    const auto cull = [&](bool nest) {
        // Starts from zero each time, so the checks after a call speak of that cull alone.
        counts = NestedCullCounts();
        counts.nest = nest;
        counts.parameters = BoxParameters();
        CullingParameters parameters = BoxParameters();
        Scene().Cull(parameters, &CountOuterNode, &counts, nullptr);
        Scene().ResetVisibility();
    };
    // The first cull may allocate, since the kept memory has to grow to this size once. Only the
    // second one is measured.
    cull(false);
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    cull(false);
    EXPECT_EQ(GetMemoryManager().GetHeapAllocationCallCount() - before, 0u);
    EXPECT_EQ(counts.outer, count / 2);
    // The heap counter is not read for this run, because the nested cull has to find memory of its
    // own. Only the node counts matter: a total below 1000 on either side would mean that the two
    // culls disturbed each other's indices.
    cull(true);
    EXPECT_EQ(counts.outer, count / 2);
    EXPECT_EQ(counts.inner, count / 2);
    for (BoxRenderer* renderer : renderers)
        DestroyObjectChecked(&renderer->GetGameObject());
}

// A culler is busy until its Cull returns. A call from a callback into the same culler must log,
// write nothing and leave the running cull intact.
TEST_F(SceneRegistry, RecursiveCullingWithTheSameCameraIsRefused)
{
    BoxRenderer& renderer = MakeRenderer("R", Vector3f(0.0f, 0.0f, 0.0f), true);
    VisibleNodes visible;
    // A list apart from the outer one, so anything the refused call wrote would show.
    VisibleNodes inner;
    Culler culler;
    CullingParameters parameters = BoxParameters();
    RecorderOf(renderer)->onWillRender = [&](MessageRecorder&) { culler.Cull(parameters, nullptr, inner); };
    LogCapture log;
    culler.Cull(parameters, nullptr, visible);
    EXPECT_EQ(log.Count("Recursive culling with the same camera is not possible"), 1);
    EXPECT_EQ(Names(visible), std::vector<std::string>({"R"}));
    EXPECT_TRUE(inner.empty());
    // The refused call must leave the nesting count balanced too; a count left raised would make
    // later code believe that a camera is still rendering.
    EXPECT_EQ(GetRenderNesting(), 0);
}

TEST_F(SceneRegistry, TheCullerCopiesTransformInformationAndFlushAllEmptiesOutputs)
{
    BoxRenderer& renderer = MakeRenderer("R", Vector3f(2.0f, 0.0f, 0.0f));
    // Moved after registration, so a centre of 3 below means that the cull brought the node's
    // record up to date, while 2 would be the place it was created at.
    TransformOf(renderer).SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    VisibleNodes visible;
    Culler culler;
    CullingParameters parameters = BoxParameters();
    culler.Cull(parameters, nullptr, visible);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].worldAABB.m_Center, Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(visible[0].localAABB.m_Extent, Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(visible[0].lodFade, 0.999f);

    LogCapture log;
    // A static call that is not given the list, yet empties it: the culler remembers which output
    // it filled.
    Culler::FlushAll();
    EXPECT_TRUE(visible.empty());
    EXPECT_FALSE(log.Contains("Flushing Culler"));
    // The flush also wipes the registry's visibility byte, both this frame's mark and the last
    // frame's.
    EXPECT_EQ(Scene().GetVisibility(0), 0);
    // The nesting state is global. It is raised only around this call, to draw the message, and
    // put back so that later tests do not start inside a render.
    SetRenderNesting(true);
    Culler::FlushAll();
    SetRenderNesting(false);
    EXPECT_EQ(log.Count("Flushing Culler but we havent completed rendering"), 1);
}

// Each visible node holds its own renderer's transform information as the
// renderer computes it at the end of the cull: after a move before the cull,
// a move by its own or another's callback during it, a non-uniform scale, and
// a removal that moved the last record into a freed handle.
TEST_F(SceneRegistry, EveryVisibleNodeHoldsItsRenderersCurrentTransformInformation)
{
    BoxRenderer& still = MakeRenderer("Still", Vector3f(1.0f, 0.0f, 0.0f));
    BoxRenderer& removed = MakeRenderer("Removed", Vector3f(-4.0f, 0.0f, 0.0f));
    BoxRenderer& movedBefore = MakeRenderer("MovedBefore", Vector3f(0.0f, 1.0f, 0.0f));
    BoxRenderer& movesItself = MakeRenderer("MovesItself", Vector3f(0.0f, 0.0f, 1.0f), true);
    BoxRenderer& movedByOther = MakeRenderer("MovedByOther", Vector3f(2.0f, 2.0f, 0.0f), true);
    BoxRenderer& scaled = MakeRenderer("Scaled", Vector3f(-2.0f, 0.0f, 0.0f));
    BoxRenderer& last = MakeRenderer("Last", Vector3f(0.0f, -3.0f, 2.0f));
    // The two kinds of scale take different paths: unequal factors must give a transform type
    // other than 0, while the equal factor 3 given to "Last" is also reported as an inverse of
    // 1/3.
    TransformOf(scaled).SetLocalScale(Vector3f(2.0f, 1.0f, 0.5f));
    TransformOf(last).SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    VisibleNodes visible;
    Culler culler;
    CullingParameters parameters = BoxParameters();
    // This first cull gives every renderer a record, so the changes that follow have old values to
    // replace.
    culler.Cull(parameters, nullptr, visible);

    // "Last" moves into the removed renderer's handle, its record with it.
    removed.SetEnabled(false);
    // Seven renderers were registered, so "Last" held handle 6 and fills the hole at 1.
    ASSERT_EQ(last.GetSceneHandle(), 1);
    TransformOf(movedBefore).SetPosition(Vector3f(0.0f, 4.0f, 0.0f));
    RecorderOf(movesItself)->onWillRender = [&](MessageRecorder&) {
        TransformOf(movesItself).SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
    };
    // This callback moves "Still", not its own renderer. "Still" has had no callback of its own,
    // so its record can only be right if the transforms are copied after the messages have gone
    // out.
    RecorderOf(movedByOther)->onBecameVisible = [&](MessageRecorder&) {
        TransformOf(still).SetPosition(Vector3f(6.0f, 0.0f, 0.0f));
    };
    // Unseen for a frame, so "MovedByOther" becomes visible again.
    Scene().NotifyInvisible();
    Scene().NotifyInvisible();
    culler.Cull(parameters, nullptr, visible);

    ASSERT_EQ(visible.size(), 6u);
    for (const VisibleNode& node : visible)
    {
        BaseRenderer& renderer = *node.renderer;
        SCOPED_TRACE(static_cast<Renderer&>(renderer).GetGameObject().GetName());
        const AABB bounds = renderer.GetWorldAABB();
        EXPECT_EQ(node.worldAABB.m_Center, bounds.m_Center);
        EXPECT_EQ(node.worldAABB.m_Extent, bounds.m_Extent);
        EXPECT_EQ(node.localAABB.m_Center, renderer.GetLocalAABB().m_Center);
        EXPECT_EQ(node.localAABB.m_Extent, renderer.GetLocalAABB().m_Extent);
        // Compares the bytes, which is stricter than comparing floats: the node must hold the very
        // matrix that the renderer returns, not a nearly equal one.
        EXPECT_EQ(0, std::memcmp(node.worldMatrix.m_Data, renderer.GetWorldMatrix().m_Data,
                                 sizeof(node.worldMatrix.m_Data)));
        EXPECT_EQ(node.inverseScale, renderer.GetInverseUniformScale());
        EXPECT_EQ(node.transformType, renderer.GetTransformType());
    }
    const auto centerOf = [&](BoxRenderer& renderer) {
        for (const VisibleNode& node : visible)
            if (node.renderer == static_cast<BaseRenderer*>(&renderer))
                return node.worldAABB.m_Center;
        // No renderer here stands at this place, so one missing from the output fails the
        // comparison that asks for it.
        return Vector3f(-99.0f, -99.0f, -99.0f);
    };
    // The loop above only shows that node and renderer agree. These fixed positions show that the
    // moves really took effect.
    EXPECT_EQ(centerOf(movedBefore), Vector3f(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(centerOf(movesItself), Vector3f(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(centerOf(still), Vector3f(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(centerOf(last), Vector3f(0.0f, -3.0f, 2.0f));
    EXPECT_NE(scaled.GetTransformType(), 0);
    EXPECT_FLOAT_EQ(last.GetInverseUniformScale(), 1.0f / 3.0f);
}

// A camera rendered from a callback culls too, and stores the records the
// callback changed before the outer cull copies them again.
TEST_F(SceneRegistry, ACullInsideACallbackLeavesTheOuterCullTheMovedRenderersNewPlace)
{
    BoxRenderer& caller = MakeRenderer("Caller", Vector3f(0.0f, 0.0f, 0.0f), true);
    BoxRenderer& moved = MakeRenderer("Moved", Vector3f(1.0f, 0.0f, 0.0f));
    VisibleNodes visible, inner;
    // Two cullers, because a nested cull with the same one would be refused.
    Culler culler, other;
    CullingParameters parameters = BoxParameters();
    bool inside = false;
    RecorderOf(caller)->onWillRender = [&](MessageRecorder&) {
        // The inner cull sends OnWillRenderObject to "Caller" again. Without this flag the
        // callback would start a further cull from inside itself.
        if (inside)
            return;
        inside = true;
        TransformOf(moved).SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
        CullingParameters innerParameters = BoxParameters();
        other.Cull(innerParameters, nullptr, inner);
    };
    LogCapture log;
    culler.Cull(parameters, nullptr, visible);
    // Must stop the test on a mismatch, because the next lines index visible[1] and rely on it
    // being "Moved".
    ASSERT_EQ(Names(visible), std::vector<std::string>({"Caller", "Moved"}));
    EXPECT_EQ(visible[1].worldAABB.m_Center, Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(visible[1].worldMatrix.GetPosition(), Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(Names(inner), std::vector<std::string>({"Caller", "Moved"}));
    EXPECT_FALSE(log.Contains("Recursive culling"));
}

// The list has never held anything, so it has no storage. Clear must cope with that and not
// allocate any.
TEST_F(SceneRegistry, AnEmptyIntermediateListClearsAndKeepsItsCapacity)
{
    IntermediateRenderers list;
    list.Clear();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.capacity(), 0u);
    (void)KeepAll;
}

// The second request must not be queued as a removal of its own. With three nodes, carrying out
// the first moves node 2 into handle 1, and a second removal of 1 would then take out
// renderers[2], leaving one node instead of two.
TEST_F(SceneRegistry, ARemovalAskedTwiceWhileLockedIsCarriedOutOnce)
{
    std::vector<BoxRenderer*> renderers;
    for (int i = 0; i < 3; ++i)
        renderers.push_back(&MakeRenderer(("R" + std::to_string(i)).c_str(), Vector3f(0.0f, 0.0f, 0.0f)));
    Scene().SetLocked(true);
    Scene().RemoveRenderer(1);
    // While the registry is locked the node is still in place, so asking again returns the same
    // renderer and not null.
    EXPECT_EQ(Scene().RemoveRenderer(1), static_cast<BaseRenderer*>(renderers[1]));
    // Without its handle the renderer will not ask for removal again when it is destroyed, by
    // which time handle 1 belongs to renderers[2].
    renderers[1]->SetSceneHandle(kInvalidSceneHandle);
    Scene().SetLocked(false);
    // Unlocking is not relied on to remove anything; the queue is worked off here.
    Scene().EndCameraRender();
    ASSERT_EQ(Scene().GetNodeCount(), 2);
    EXPECT_EQ(Scene().GetRendererNode(0).renderer, static_cast<BaseRenderer*>(renderers[0]));
    EXPECT_EQ(Scene().GetRendererNode(1).renderer, static_cast<BaseRenderer*>(renderers[2]));
    EXPECT_EQ(renderers[2]->GetSceneHandle(), 1);
}

// OnBecameVisible goes out before the output is filled, so the list of nodes still to be told must
// itself survive a renderer being destroyed. The test relies on "First", registered first, being
// called before "Second".
TEST_F(SceneRegistry, ARendererDestroyedByAnEarlierBecameVisibleIsNeitherCalledNorDrawn)
{
    BoxRenderer& first = MakeRenderer("First", Vector3f(0.0f, 0.0f, 0.0f), true);
    BoxRenderer& second = MakeRenderer("Second", Vector3f(0.0f, 0.0f, 0.0f), true);
    RecorderOf(first)->onBecameVisible = [&](MessageRecorder&) { DestroyEngineObject(&second); };
    VisibleNodes visible;
    Culler culler;
    CullingParameters parameters = BoxParameters();
    culler.Cull(parameters, nullptr, visible);
    EXPECT_EQ(Names(visible), std::vector<std::string>({"First"}));
    // The log is never cleared in this test, so the counts cover everything since the renderers
    // were made.
    EXPECT_EQ(std::count(CameraTestLog().begin(), CameraTestLog().end(), "OnBecameVisible Second"), 0);
    // Nor is it asked "OnWillRenderObject" (its memory is gone).
    EXPECT_EQ(std::count(CameraTestLog().begin(), CameraTestLog().end(), "OnWillRenderObject Second"), 0);
    EXPECT_EQ(std::count(CameraTestLog().begin(), CameraTestLog().end(), "OnWillRenderObject First"), 1);
    Scene().EndCameraRender();
    EXPECT_EQ(Scene().GetNodeCount(), 1);
}
