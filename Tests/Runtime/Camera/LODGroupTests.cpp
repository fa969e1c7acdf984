// LOD groups and the LOD manager: level switches by distance, bias and
// maximum level, cross-fades, renderers in several levels or groups, and
// what loaded groups with too many levels keep.
#include "CameraTestEnvironment.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Follows level selection from a group to the visible nodes. Registering a group gives it a record
// in the global LOD manager; the manager turns the camera position into a mask of active levels
// per record, and the culler matches that mask with the group index and level mask in each
// renderer's scene node. Helpers stop at the mask or go through the whole cull. Bias and maximum
// level belong to the shared manager, so TearDown resets them.
class LODGroups : public CameraFixture
{
protected:
    void TearDown() override
    {
        GetLODManager().SetLODBias(1.0f);
        GetLODManager().SetMaximumLODLevel(0);
        CameraFixture::TearDown();
    }

    // A group of size 1 at the origin with the given level heights; each
    // level lists the renderers given for it.
    LODGroup& MakeGroup(const char* name, std::vector<float> heights,
                        std::vector<std::vector<Renderer*>> renderers = {}, float transition = 0.0f)
    {
        GameObject& gameObject = CreateGameObject(name, "LODGroup", nullptr);
        LODGroup& group = *static_cast<LODGroup*>(FindComponentOfClass(gameObject, LODGroup::kClassID));
        // The new group is already registered. It is taken out while its levels change and
        // registered again below, which builds the record and hooks up the renderers from the
        // final values.
        group.Unregister();
        LODGroup::LODArray lods;
        for (size_t i = 0; i < heights.size(); ++i)
        {
            LOD level;
            level.screenRelativeHeight = heights[i];
            // Levels beyond the given lists stay without renderers, and an empty list skips a
            // level: {{}, {&r}} puts r in level 1 only.
            if (i < renderers.size())
                for (Renderer* renderer : renderers[i])
                    level.renderers.push_back(LODRenderer{PPtr<Renderer>(renderer)});
            lods.push_back(level);
        }
        group.SetLODs(lods);
        group.SetScreenRelativeTransitionHeight(transition);
        group.Register();
        return group;
    }

    // The group's mask for a 60-degree camera at distance d on the z axis.
    static uint8_t MaskAt(const LODGroup& group, float d)
    {
        // The box is far larger than the distances of the renderer tests, so what disappears does
        // so by its level and not by the planes. Only lodPosition moves.
        CullingParameters parameters = BoxParameters(100.0f);
        parameters.lodPosition = Vector3f(0.0f, 0.0f, -d);
        // Masks are computed for all records at once; the group's current index then picks its
        // own.
        GetLODManager().ComputeLODMasks(parameters);
        return GetLODManager().GetMask(group.GetLODGroupIndex());
    }

    // Culls with a 60-degree camera at distance d; the names seen.
    static std::vector<std::string> SeenAt(float d)
    {
        VisibleNodes visible;
        Culler culler;
        CullingParameters parameters = BoxParameters(100.0f);
        parameters.lodPosition = Vector3f(0.0f, 0.0f, -d);
        culler.Cull(parameters, nullptr, visible);
        return Names(visible);
    }
};

const std::vector<float> kThreeLevels = {0.6f, 0.3f, 0.1f};
}

TEST_F(LODGroups, LevelsSwitchWhereTheScreenHeightFallsBelowEachLevel)
{
    LODGroup& group = MakeGroup("G", kThreeLevels);
    // Index 0 is the record shared by disabled groups, so an enabled group has to lie above it.
    ASSERT_GT(group.GetLODGroupIndex(), 0);
    struct Case
    {
        float bias;
        uint32_t maximumLevel;
        float distance;
        uint8_t mask;
    };
    // 1 / (d * 2 tan 30) against 0.6, 0.3 and 0.1: 1.443, 2.887, 8.660.
    const Case cases[] = {
        {1.0f, 0, 0.1f, 0b001},  {1.0f, 0, 1.44f, 0b001},  {1.0f, 0, 1.45f, 0b010}, {1.0f, 0, 2.88f, 0b010},
        {1.0f, 0, 2.89f, 0b100}, {1.0f, 0, 8.65f, 0b100},  {1.0f, 0, 8.67f, 0},     {2.0f, 0, 2.88f, 0b001},
        {2.0f, 0, 2.90f, 0b010}, {2.0f, 0, 5.77f, 0b010},  {2.0f, 0, 5.78f, 0b100}, {2.0f, 0, 17.31f, 0b100},
        {2.0f, 0, 17.33f, 0},    {1.0f, 1, 0.0f, 0b010},   {1.0f, 1, 2.88f, 0b010}, {1.0f, 3, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        // Bias 2 doubles the switch distances to 2.887, 5.774 and 17.32, so 2.88 goes from level 1
        // to level 0. Maximum level 1 shows level 1 even at distance 0, and 3 lies past the last
        // level, so nothing is active.
        GetLODManager().SetLODBias(c.bias);
        GetLODManager().SetMaximumLODLevel(c.maximumLevel);
        EXPECT_EQ(MaskAt(group, c.distance), c.mask)
            << "bias " << c.bias << ", maximum level " << c.maximumLevel << ", distance " << c.distance;
    }
}

TEST_F(LODGroups, TheQualityLevelsPushBiasAndMaximumLevelThroughTheSceneRegistry)
{
    SceneRegistryServices& rendering = GetSceneRegistryServices();
    ASSERT_TRUE(rendering.HasLODManager());
    rendering.SetLODBias(2.0f);
    // A negative level is clamped to 0 and does not wrap round to a huge unsigned value.
    rendering.SetMaximumLODLevel(-3);
    EXPECT_FLOAT_EQ(GetLODManager().GetLODBias(), 2.0f);
    EXPECT_EQ(GetLODManager().GetMaximumLODLevel(), 0u);
}

TEST_F(LODGroups, ATransitionHeightCrossFadesTheFirstTwoLevels)
{
    BoxRenderer& fine = MakeRenderer("Fine", Vector3f(0.0f, 0.0f, 0.0f));
    BoxRenderer& coarse = MakeRenderer("Coarse", Vector3f(0.0f, 0.0f, 0.0f));
    LODGroup& group = MakeGroup("G", kThreeLevels, {{&fine}, {&coarse}}, 0.1f);
    const int index = group.GetLODGroupIndex();
    // Fade distance 1/0.5 - 1/0.6; at r = 1.6 the level-0 switch is 1/15 away.
    const float d = 1.6f / (2.0f * std::tan(30.0f * 3.14159265358979323846f / 180.0f));
    // Both levels are active inside the fade range, which is what lets the culler return both
    // renderers.
    EXPECT_EQ(MaskAt(group, d), 0b011);
    const float fineFade = GetLODManager().GetLODFade(index, 0b001);
    const float coarseFade = GetLODManager().GetLODFade(index, 0b010);
    // The switch lies at 1/0.6 = 1.6667, so 0.0667 is left of a range of 0.3333: 0.2 for the level
    // going out and 0.8 for the one coming in.
    EXPECT_NEAR(fineFade, 0.2f, 1e-4f);
    EXPECT_NEAR(fineFade + coarseFade, 1.0f, 1e-5f);
    // 0.999 stands for no fade. A renderer in both fading levels gets it because it is visible on
    // either side of the switch.
    EXPECT_FLOAT_EQ(GetLODManager().GetLODFade(index, 0b011), 0.999f);
    EXPECT_FLOAT_EQ(GetLODManager().GetLODFade(index, 0), 0.999f);
    EXPECT_EQ(SeenAt(d), std::vector<std::string>({"Fine", "Coarse"}));
    // The culler gives each visible node its own level's fade.
    VisibleNodes visible;
    Culler culler;
    CullingParameters parameters = BoxParameters(100.0f);
    parameters.lodPosition = Vector3f(0.0f, 0.0f, -d);
    culler.Cull(parameters, nullptr, visible);
    ASSERT_EQ(Names(visible), std::vector<std::string>({"Fine", "Coarse"}));
    EXPECT_EQ(visible[0].lodFade, fineFade);
    EXPECT_EQ(visible[1].lodFade, coarseFade);
    // Far from the switch only level 0 shows, fully.
    EXPECT_EQ(MaskAt(group, 0.5f), 0b001);
    EXPECT_FLOAT_EQ(GetLODManager().GetLODFade(index, 0b001), 0.999f);
}

TEST_F(LODGroups, ARendererInLevelsZeroAndTwoIsSeenWhileEitherIsActive)
{
    BoxRenderer& both = MakeRenderer("Both", Vector3f(0.0f, 0.0f, 0.0f));
    BoxRenderer& middle = MakeRenderer("Middle", Vector3f(0.0f, 0.0f, 0.0f));
    LODGroup& group = MakeGroup("G", kThreeLevels, {{&both}, {&middle}, {&both}});
    // The scene node merges the levels, bits 0 and 2, so one renderer needs only one node.
    EXPECT_EQ(Scene().GetRendererNode(both.GetSceneHandle()).lodMask, 0b101u);
    EXPECT_EQ(Scene().GetRendererNode(both.GetSceneHandle()).lodGroupIndex, static_cast<uint32_t>(group.GetLODGroupIndex()));
    // The distances fall into level 0 (below 1.443), level 1 (to 2.887), level 2 (to 8.660) and
    // beyond the last level.
    EXPECT_EQ(SeenAt(1.0f), std::vector<std::string>({"Both"}));
    EXPECT_EQ(SeenAt(2.0f), std::vector<std::string>({"Middle"}));
    EXPECT_EQ(SeenAt(5.0f), std::vector<std::string>({"Both"}));
    EXPECT_TRUE(SeenAt(20.0f).empty());

    // A renderer updated later asks the group for its levels again.
    TransformOf(both).SetPosition(Vector3f(0.0f, 0.1f, 0.0f));
    // Rewrites the scene node of the moved renderer; losing the level mask here would detach it
    // from its group.
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_EQ(Scene().GetRendererNode(both.GetSceneHandle()).lodMask, 0b101u);
}

TEST_F(LODGroups, ADisabledGroupCullsItsRenderers)
{
    BoxRenderer& renderer = MakeRenderer("R", Vector3f(0.0f, 0.0f, 0.0f));
    BoxRenderer& free = MakeRenderer("Free", Vector3f(0.0f, 0.0f, 0.0f));
    LODGroup& group = MakeGroup("G", kThreeLevels, {{&renderer}});
    group.Unregister();
    group.SetEnabled(false);
    group.Register();
    // Registered but disabled is index 0, whose record has no levels; not registered at all is -1,
    // checked below.
    EXPECT_EQ(group.GetLODGroupIndex(), 0);
    EXPECT_EQ(SeenAt(1.0f), std::vector<std::string>({"Free"}));
    group.Unregister();
    EXPECT_EQ(group.GetLODGroupIndex(), -1);
    // With the mask cleared the renderer no longer depends on any group.
    EXPECT_EQ(Scene().GetRendererNode(renderer.GetSceneHandle()).lodMask, 0u);
    (void)free;
}

TEST_F(LODGroups, ARendererInTwoGroupsWarnsAndStaysWithTheFirst)
{
    BoxRenderer& renderer = MakeRenderer("Shared", Vector3f(0.0f, 0.0f, 0.0f));
    LODGroup& first = MakeGroup("First", kThreeLevels, {{&renderer}});
    LogCapture log;
    // The renderer is in level 1 here and in level 0 of the first group, so a mask of 0b001 below
    // shows that the second group added nothing.
    LODGroup& second = MakeGroup("Second", kThreeLevels, {{}, {&renderer}});
    EXPECT_EQ(log.Count("Renderer 'Shared' is registered with more than one LODGroup ('Second' and 'First')."), 1);
    EXPECT_EQ(renderer.GetLODGroup(), &first);
    EXPECT_EQ(Scene().GetRendererNode(renderer.GetSceneHandle()).lodMask, 0b001u);
    // The refused renderer is not cached either, so unregistering the second group has no claim on
    // it.
    EXPECT_TRUE(second.GetCachedRenderers().empty());
}

TEST_F(LODGroups, ARendererDestroyedWithoutTheCameraServicesIsNotReachedByItsGroup)
{
    BoxRenderer& renderer = MakeRenderer("Gone", Vector3f(0.0f, 0.0f, 0.0f));
    BoxRenderer& kept = MakeRenderer("Kept", Vector3f(0.0f, 0.0f, 0.0f));
    LODGroup& group = MakeGroup("G", kThreeLevels, {{&renderer, &kept}});
    ASSERT_EQ(group.GetCachedRenderers().size(), 2u);
    // As in a tool that loads files without the camera's services: the
    // destroyed renderer does not take itself off its group's list.
    renderer.SetLODGroup(nullptr);
    DestroyObjectChecked(&renderer.GetGameObject());
    // Must pass over the stale entry and still detach the living renderer after it.
    group.Unregister();
    EXPECT_EQ(kept.GetLODGroup(), nullptr);
    EXPECT_TRUE(group.GetCachedRenderers().empty());
}

TEST_F(LODGroups, RemovingAGroupMovesTheLastRecordAndItsRenderersFollow)
{
    BoxRenderer& renderer = MakeRenderer("R", Vector3f(0.0f, 0.0f, 0.0f));
    LODGroup& first = MakeGroup("First", kThreeLevels);
    LODGroup& last = MakeGroup("Last", kThreeLevels, {{&renderer}});
    const int firstIndex = first.GetLODGroupIndex();
    ASSERT_EQ(last.GetLODGroupIndex(), firstIndex + 1);
    // Records stay packed: the last one moves into the freed place, so its group and the scene
    // nodes of that group's renderers must take the new index. An index saved before a removal may
    // point to another group afterwards.
    first.Unregister();
    EXPECT_EQ(first.GetLODGroupIndex(), -1);
    EXPECT_EQ(last.GetLODGroupIndex(), firstIndex);
    EXPECT_EQ(Scene().GetRendererNode(renderer.GetSceneHandle()).lodGroupIndex, static_cast<uint32_t>(firstIndex));
    EXPECT_EQ(SeenAt(1.0f), std::vector<std::string>({"R"}));
}

TEST_F(LODGroups, TenLevelsKeepEight)
{
    LODGroup& group = MakeGroup("G", {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f});
    // Registered before any check: the record holds eight levels only.
    const LODRecord& record = GetLODManager().GetRecord(group.GetLODGroupIndex());
    EXPECT_EQ(record.levelCount, 8u);
    // The cull distance comes from the eighth height, 0.2, and not from the tenth: 1 / 0.2 = 5,
    // squared 25.
    EXPECT_FLOAT_EQ(record.cullDistanceSquared, (1.0f / 0.2f) * (1.0f / 0.2f));
    // Trims the group's own list, which until now could be longer than its record.
    group.CheckConsistency();
    EXPECT_EQ(group.GetLODs().size(), 8u);
}

TEST_F(LODGroups, ASmartResetGivesThreeEmptyLevels)
{
    GameObject& gameObject = CreateGameObject("G", "LODGroup", nullptr);
    LODGroup& group = *static_cast<LODGroup*>(FindComponentOfClass(gameObject, LODGroup::kClassID));
    group.Reset();
    group.ResetWithContext();
    ASSERT_EQ(group.GetLODs().size(), 3u);
    EXPECT_FLOAT_EQ(group.GetLODs()[0].screenRelativeHeight, 0.6f);
    EXPECT_FLOAT_EQ(group.GetLODs()[2].screenRelativeHeight, 0.1f);
    EXPECT_TRUE(group.GetLODs()[1].renderers.empty());
}

TEST_F(LODGroups, StoredLevelsAndTheirRenderersReadBack)
{
    BoxRenderer& renderer = MakeRenderer("R", Vector3f(0.0f, 0.0f, 0.0f));
    LODGroup& group = MakeGroup("G", {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f},
                                {{&renderer}}, 0.05f);
    group.SetSize(2.5f);
    ByteVector written;
    ASSERT_TRUE(WriteObjectToVector(group, written));

    GameObject& gameObject = CreateGameObject("Read", "LODGroup", nullptr);
    LODGroup& read = *static_cast<LODGroup*>(FindComponentOfClass(gameObject, LODGroup::kClassID));
    // Taken out before reading, because the read replaces the levels from which its record was
    // built.
    read.Unregister();
    ASSERT_TRUE(ReadObjectFromVector(read, written));
    EXPECT_FLOAT_EQ(read.GetSize(), 2.5f);
    EXPECT_FLOAT_EQ(read.GetScreenRelativeTransitionHeight(), 0.05f);
    // All ten levels are stored and read back; the limit of eight applies to the record and in
    // CheckConsistency, not to the transfer.
    ASSERT_EQ(read.GetLODs().size(), 10u);
    ASSERT_EQ(read.GetLODs()[0].renderers.size(), 1u);
    // The reference comes back as the same instance ID, so it still names the living renderer.
    EXPECT_EQ(read.GetLODs()[0].renderers[0].renderer.GetInstanceID(), renderer.GetInstanceID());
    EXPECT_FLOAT_EQ(read.GetLODs()[9].screenRelativeHeight, 0.05f);
}

TEST_F(LODGroups, ADisabledGroupsTransformChangeLeavesTheSharedRecordZero)
{
    LODGroup& group = MakeGroup("G", kThreeLevels);
    group.Unregister();
    group.SetEnabled(false);
    group.Register();
    ASSERT_EQ(group.GetLODGroupIndex(), 0);
    group.SetLocalReferencePoint(Vector3f(3.0f, 0.0f, 0.0f));
    // All disabled groups share record 0, so a transform change must not write this group's
    // reference point into it.
    group.TransformChanged(8);
    group.TransformChanged(1);
    const LODRecord& record = GetLODManager().GetRecord(0);
    EXPECT_EQ(record.group, nullptr);
    EXPECT_EQ(record.levelCount, 0u);
    EXPECT_EQ(record.worldReferencePoint, Vector3f(0.0f, 0.0f, 0.0f));
    // A group index past the records fades nothing.
    EXPECT_FLOAT_EQ(GetLODManager().GetLODFade(1000, 0b001), 0.999f);
}
