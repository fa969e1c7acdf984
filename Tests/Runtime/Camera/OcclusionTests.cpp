// Our occlusion layer and its set-up in the scene registry: the stored
// form and its refusals, static renderers in object order with
// placeholders, gates from portals, and frustum-only culling without data.
#include "CameraTestEnvironment.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
class Occlusion : public CameraFixture
{
protected:
    // Builds scene settings as if they had just been loaded. The numbers in objects and gates are
    // user IDs: an ID first counts through the renderer entries and then goes on through the
    // portals. A null renderer makes an empty entry that still uses up an ID.
    SceneSettings& MakeSettings(const std::vector<uint32_t>& objects, const std::vector<uint32_t>& gates,
                                const std::vector<Renderer*>& renderers, const std::vector<Object*>& portals = {})
    {
        SceneSettings& settings = *static_cast<SceneSettings*>(
            CreateObjectFromClassID(SceneSettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        dynamic_array<uint8_t> bytes;
        OcclusionData::Write(objects.data(), static_cast<int>(objects.size()), gates.data(),
                             static_cast<int>(gates.size()), bytes);
        settings.SetOcclusionBytes(bytes.data(), bytes.size());
        SceneSettings::RendererArray rendererEntries;
        for (Renderer* renderer : renderers)
            rendererEntries.push_back(PPtr<Renderer>(renderer));
        settings.SetPVSObjectsArray(rendererEntries);
        SceneSettings::PortalArray portalEntries;
        for (Object* portal : portals)
            portalEntries.push_back(PPtr<Object>(portal));
        settings.SetPVSPortalsArray(portalEntries);
        // The settings become the context's scene settings before FinishLoad, and the data and
        // both arrays are filled in by then, so the load step finds everything in place.
        SetManagerPtrInContext(kSceneSettings, &settings);
        settings.FinishLoad(3);
        return settings;
    }

    // Checks the rule that a renderer's handle is the index of its own node. Nodes move when
    // others are added or removed, and a handle that isn't updated along with them would reach
    // another renderer's node.
    void ExpectHandlesMatchNodes(const std::vector<BoxRenderer*>& renderers)
    {
        for (BoxRenderer* renderer : renderers)
            EXPECT_EQ(Scene().GetRendererNode(renderer->GetSceneHandle()).renderer, static_cast<BaseRenderer*>(renderer))
                << renderer->GetName();
    }

    std::vector<std::string> Cull(bool occlusion)
    {
        VisibleNodes visible;
        Culler culler;
        CullingParameters parameters = BoxParameters();
        parameters.useOcclusionCulling = occlusion;
        culler.Cull(parameters, nullptr, visible);
        std::vector<std::string> names = Names(visible);
        // Sorted so that the expectations don't depend on node order, which changes as nodes are
        // moved.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TestPortal& MakePortal(const char* name, bool open)
{
    GameObject& gameObject = CreateGameObject(name, "TestPortal", nullptr);
    TestPortal& portal = *static_cast<TestPortal*>(FindComponentOfClass(gameObject, kTestPortalID));
    // The state is set before the settings are made, as the gates take their starting state from
    // the portals.
    portal.open = open;
    return portal;
}
}

TEST(OcclusionDataTest, TheStoredFormLoadsAndDamagedFormsAreRefused)
{
    const uint32_t objects[] = {4, 5, 6};
    const uint32_t gates[] = {9};
    dynamic_array<uint8_t> bytes;
    OcclusionData::Write(objects, 3, gates, 1, bytes);
    // The header takes 16 bytes (tag, size, object count, gate count), followed by 3 object IDs
    // and 1 gate ID of 4 bytes each: 16 + 12 + 4 = 32.
    ASSERT_EQ(bytes.size(), 32u);
    OcclusionData* data = OcclusionData::Load(bytes.data(), bytes.size());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetObjectCount(), 3);
    EXPECT_EQ(data->GetGateCount(), 1);
    EXPECT_EQ(data->GetObjectUserID(2), 6u);
    EXPECT_EQ(data->GetGateUserID(0), 9u);
    EXPECT_EQ(data->GetGateStateSize(), 4);
    EXPECT_EQ(data->GetSize(), 32u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), data->GetBytes()));
    // The caller owns what Load returns and gives it back through Free.
    OcclusionData::Free(data);

    struct Damage
    {
        const char* what;
        size_t byte;
        uint8_t value;
        size_t size;
    };
    // Each row changes one byte and passes its own size to Load. The counts must account for the
    // size exactly: 9 objects would need 36 bytes where 16 remain, and 0 gates would end at 28
    // instead of 32. Setting byte 11 to 0xff makes the object count so large that a careless size
    // calculation could overflow.
    const Damage damages[] = {
        {"tag", 0, 0x00, 32},         {"size field", 4, 33, 32},        {"object count past the end", 8, 9, 32},
        {"gate count too small", 12, 0, 32}, {"huge object count", 11, 0xff, 32}, {"cut short", 0, 'O', 28},
        {"not whole words", 0, 'O', 30}, {"shorter than a header", 0, 'O', 12}, {"empty", 0, 'O', 0},
    };
    for (const Damage& damage : damages)
    {
        // A new copy for each row keeps one damage from hiding the next. The buffer stays whole
        // even for the short sizes, so Load has to go by the size it is given.
        dynamic_array<uint8_t> damaged(bytes);
        damaged[damage.byte] = damage.value;
        EXPECT_EQ(OcclusionData::Load(damaged.data(), damage.size), nullptr) << damage.what;
    }
}

TEST_F(Occlusion, StaticRenderersTakeTheFirstHandlesInObjectOrderWithPlaceholders)
{
    BoxRenderer& d0 = MakeRenderer("D0", Vector3f(0.0f, 0.0f, 0.0f));
    BoxRenderer& d1 = MakeRenderer("D1", Vector3f(50.0f, 0.0f, 0.0f));
    BoxRenderer& s0 = MakeRenderer("S0", Vector3f(1.0f, 0.0f, 0.0f));
    BoxRenderer& s1 = MakeRenderer("S1", Vector3f(50.0f, 1.0f, 0.0f));
    BoxRenderer& d2 = MakeRenderer("D2", Vector3f(2.0f, 0.0f, 0.0f));
    // Objects: S1, S0, a user ID past the renderer entries, an entry without a renderer.
    MakeSettings({1, 0, 7, 2}, {}, {&s0, &s1, nullptr});
    Scene().BeginCameraRender();
    ASSERT_TRUE(Scene().HasOcclusionQuery());
    // Four slots for the objects come first, then the three dynamic renderers D0, D1 and D2. User
    // ID 7 and the empty entry 2 still take up slots, because a node's index must equal its object
    // index in the occlusion data.
    ASSERT_EQ(Scene().GetNodeCount(), 7);
    EXPECT_EQ(s1.GetSceneHandle(), 0);
    EXPECT_EQ(s0.GetSceneHandle(), 1);
    for (int placeholder : {2, 3})
    {
        EXPECT_EQ(Scene().GetRendererNode(placeholder).renderer, nullptr);
        EXPECT_EQ(Scene().GetRendererNode(placeholder).occlusionIndex, placeholder);
    }
    ExpectHandlesMatchNodes({&d0, &d1, &s0, &s1, &d2});

    // The query leaves the plane test to decide; placeholders are never seen.
    EXPECT_EQ(Cull(true), std::vector<std::string>({"D0", "D2", "S0"}));
    // D1 and S1 are missing in both runs because they stand at x = 50, outside the culling volume.
    EXPECT_EQ(Cull(false), std::vector<std::string>({"D0", "D2", "S0"}));

    // A static renderer leaves a placeholder behind; a dynamic one moves the last node.
    s0.SetEnabled(false);
    // The slot of S0 has to stay, as removing it would shift the object indices of the static
    // nodes behind it.
    EXPECT_EQ(Scene().GetNodeCount(), 7);
    EXPECT_EQ(Scene().GetRendererNode(1).renderer, nullptr);
    d0.SetEnabled(false);
    // Taking D0 out moves the last node into its slot, so the handle of the moved renderer must
    // change with it.
    EXPECT_EQ(Scene().GetNodeCount(), 6);
    ExpectHandlesMatchNodes({&d1, &s1, &d2});
    EXPECT_EQ(Cull(true), std::vector<std::string>({"D2"}));

    // Without the data the placeholders go and every node moves down.
    Scene().CleanupOcclusion();
    // Of the six nodes three are placeholders: the two from the start and the one S0 left.
    EXPECT_EQ(Scene().GetNodeCount(), 3);
    ExpectHandlesMatchNodes({&d1, &s1, &d2});
}

TEST_F(Occlusion, GatesStartFromThePortalsAndGatesWithoutOneStayClosed)
{
    BoxRenderer& s0 = MakeRenderer("S0", Vector3f(0.0f, 0.0f, 0.0f));
    TestPortal& closed = MakePortal("Closed", false);
    TestPortal& open = MakePortal("Open", true);
    // Gate user IDs count on from the one renderer entry.
    MakeSettings({0}, {2, 1, 40}, {&s0}, {&closed, &open});
    Scene().BeginCameraRender();
    const GateStateVector* gates = Scene().GetGateStates();
    ASSERT_NE(gates, nullptr);
    // With one renderer entry the portals have user IDs 1 (Closed) and 2 (Open). The gate list {2,
    // 1, 40} therefore makes gate 0 the open portal and gate 1 the closed one, while 40 matches no
    // portal.
    EXPECT_TRUE(gates->IsGateOpen(0));
    EXPECT_FALSE(gates->IsGateOpen(1));
    EXPECT_FALSE(gates->IsGateOpen(2));
    // Portals learn their index in the gate list, which here is the reverse of their order in the
    // portal array.
    EXPECT_EQ(open.gateIndex, 0);
    EXPECT_EQ(closed.gateIndex, 1);
}

TEST_F(Occlusion, WithoutOcclusionDataEveryCameraCullsByItsPlanes)
{
    BoxRenderer& inside = MakeRenderer("Inside", Vector3f(0.0f, 0.0f, 0.0f));
    MakeRenderer("Outside", Vector3f(0.0f, 0.0f, 40.0f));
    SceneSettings& settings = MakeSettings({}, {}, {&inside});
    // Takes away the data that MakeSettings attached but leaves the renderer entry, so what
    // remains is a scene with entries and no occlusion block.
    settings.SetOcclusionBytes(nullptr, 0);
    Scene().BeginCameraRender();
    EXPECT_FALSE(Scene().HasOcclusionQuery());
    EXPECT_EQ(Scene().GetQueryFlags(), 1u);
    // Occlusion culling is asked for, yet without data the planes alone decide, and they leave out
    // the box at z = 40.
    EXPECT_EQ(Cull(true), std::vector<std::string>({"Inside"}));
}

// Both objects carry user ID 0. The first one gets the renderer; the second must not claim it too,
// since a renderer has a single handle and would otherwise sit in two nodes.
TEST_F(Occlusion, ARendererNamedByTwoObjectsTakesOneAndTheOtherIsAPlaceholder)
{
    BoxRenderer& s0 = MakeRenderer("S0", Vector3f(0.0f, 0.0f, 0.0f));
    MakeSettings({0, 0}, {}, {&s0});
    Scene().BeginCameraRender();
    ASSERT_EQ(Scene().GetNodeCount(), 2);
    EXPECT_EQ(s0.GetSceneHandle(), 0);
    EXPECT_EQ(Scene().GetRendererNode(1).renderer, nullptr);
    EXPECT_EQ(Cull(true), std::vector<std::string>({"S0"}));
}

TEST_F(Occlusion, SceneSettingsWriteTheBlockBackByteForByte)
{
    BoxRenderer& s0 = MakeRenderer("S0", Vector3f(0.0f, 0.0f, 0.0f));
    TestPortal& portal = MakePortal("P", true);
    // Object ID 3 belongs to no entry, as the renderer is 0 and the portal 1. It must survive the
    // round trip unchanged, because the block is kept as stored.
    SceneSettings& settings = MakeSettings({0, 3}, {1}, {&s0}, {&portal});
    ByteVector written;
    ASSERT_TRUE(WriteObjectToVector(settings, written));

    SceneSettings& read = *static_cast<SceneSettings*>(
        CreateObjectFromClassID(SceneSettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    ASSERT_TRUE(ReadObjectFromVector(read, written));
    ASSERT_NE(read.GetOcclusionData(), nullptr);
    const OcclusionData& original = *settings.GetOcclusionData();
    // The sizes are asserted first because std::equal reads as many bytes from the second block as
    // the first one has.
    ASSERT_EQ(read.GetOcclusionData()->GetSize(), original.GetSize());
    EXPECT_TRUE(std::equal(original.GetBytes(), original.GetBytes() + original.GetSize(),
                           read.GetOcclusionData()->GetBytes()));
    EXPECT_EQ(read.GetQueryMode(), 1u);
    ASSERT_EQ(read.GetPVSObjectsArray().size(), 1u);
    EXPECT_EQ(read.GetPVSObjectsArray()[0].GetInstanceID(), s0.GetInstanceID());
    ASSERT_EQ(read.GetPVSPortalsArray().size(), 1u);
    EXPECT_EQ(read.GetPVSPortalsArray()[0].GetInstanceID(), portal.GetInstanceID());
    ByteVector again;
    ASSERT_TRUE(WriteObjectToVector(read, again));
    // Writing the loaded copy must give the same bytes as the first write, which also covers
    // fields that are not compared one by one above.
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()), std::vector<uint8_t>(written.begin(), written.end()));
}
