/*
 * Tests what happens to the scene when a loaded level is put in place. Tests fill a queue with
 * objects, hand it to a single, additive or first-level load, and then check which objects live,
 * what events were recorded and which files were closed. A single load also reseeds random
 * generators, resets the graphics device state and runs player loop hooks. The lightmap tests call
 * the merge step directly, with doubles standing in for the settings and renderers. Services
 * installed through global setters point at objects that must outlive their use.
 */
#include <algorithm>
#include <vector>

#include "PreloadTestEnvironment.h"
#include "Runtime/BaseClasses/NullScriptingHost.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/LightmapServices.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LevelIntegration.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
enum : int
{
    // ID of the first game object queued by a test, which lets a test check that a queued object
    // is alive without holding a pointer to it.
    kFirstLevelObjectID = 700000,
};

// Adds helpers for scenes and for queued levels to the preload fixture. Objects made through
// MakeTransform are in the scene at once; those from QueueLoadedScriptObject stay unregistered
// until a load takes them from the queue.
class LevelIntegrationTest : public PreloadFixture
{
protected:
    Transform& MakeTransform(const char* name, Transform* parent = nullptr)
    {
        GameObject& gameObject = MakeGameObject(name);
        Transform& transform = Add<Transform>(gameObject);
        if (parent != nullptr)
            transform.SetParent(parent, 0);
        return transform;
    }
    // Gives the ID of the owning game object, not of the component, so the component has to be
    // attached. IDs are used because a reference is no longer valid once a load destroys the
    // object.
    static int32_t ID(Component& component) { return component.GetGameObject().GetInstanceID(); }

    // A level of one game object named name with a script, queued the way the
    // loading thread leaves it.
    void QueueLoadedScriptObject(LoadedObjectQueue& queue, const char* name)
    {
        // The game object takes the next ID and its script the one two above; the counter then
        // moves on by four. The first call uses 700000 and 700002, the second starts at 700004.
        GameObject& gameObject =
            static_cast<GameObject&>(MakeUnregisteredObject(GameObject::kClassID, m_NextLevelID, name));
        Component& script = static_cast<Component&>(MakeUnregisteredObject(MonoBehaviour::kClassID, m_NextLevelID + 2, ""));
        AttachUnregistered(gameObject, script);
        queue.Add(gameObject);
        queue.Add(script);
        m_NextLevelID += 4;
    }
    bool HasCall(const std::string& call)
    {
        // Matches the whole recorded text, so "UnloadFile level7" is not found by a part of it.
        const std::vector<std::string> calls = GetRecordingLoading().Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    int32_t m_NextLevelID = kFirstLevelObjectID;
};

// Lightmap services over the LightmapSettings and MeshRenderer doubles; the
// fixture puts the Null ones back.
class LightmapRendering : public NullLightmapServices
{
public:
    int GetLightmapsMode(Object& settings) override { return static_cast<LightmapSettings&>(settings).lightmapsMode; }
    int GetLightmapCount(Object& settings) override
    {
        return static_cast<int>(static_cast<LightmapSettings&>(settings).lightmaps.size());
    }
    void AppendLightmaps(Object& current, Object& loaded) override
    {
        // The added lightmaps go behind the current ones, so indices into the current list stay
        // valid and only the loaded objects need shifting.
        std::vector<int>& to = static_cast<LightmapSettings&>(current).lightmaps;
        const std::vector<int>& from = static_cast<LightmapSettings&>(loaded).lightmaps;
        to.insert(to.end(), from.begin(), from.end());
    }
    bool GetRendererLightmapIndex(Object& object, int& index) override
    {
        // For anything that is not a MeshRenderer the answer is false and index is left as it was.
        MeshRenderer* renderer = DynamicCast<MeshRenderer>(&object);
        if (renderer == nullptr)
            return false;
        index = renderer->lightmapIndex;
        return true;
    }
    void SetRendererLightmapIndex(Object& object, int index) override
    {
        // The cast is unchecked, so this is meant for objects that GetRendererLightmapIndex has
        // accepted.
        static_cast<MeshRenderer&>(object).lightmapIndex = index;
    }
};

class TerrainScripting : public NullScriptingHost
{
public:
    // The cast is unchecked, so the object has to be a MonoBehaviour.
    bool IsTerrainScriptComponent(Object& object) override { return static_cast<MonoBehaviour&>(object).isTerrain; }
};

// Held at namespace scope because the setters take their addresses, which have to stay valid until
// the fixture puts the Null services back after the test body.
LightmapRendering gLightmapRendering;
TerrainScripting gTerrainScripting;

void InstallLightmapServices()
{
    SetLightmapServices(&gLightmapRendering);
    SetScriptingHost(&gTerrainScripting);
}
} // namespace

// ---- The single load ---------------------------------------------------------------------------------
TEST_F(LevelIntegrationTest, KeepOnLoadObjectsSurviveWithWhatTheyReferenceButNotWithAnUnsparedRoot)
{
    // One object for each outcome: a kept child under an unkept root, a kept root with a child,
    // something merely referenced, something plain, something with its own flag, and something
    // destroyed before the load.
    Transform& root = MakeTransform("Root");
    Transform& child = MakeTransform("SparedChild", &root);
    Transform& keptRoot = MakeTransform("KeptRoot");
    Transform& keptChild = MakeTransform("KeptChild", &keptRoot);
    Transform& referenced = MakeTransform("Referenced");
    Transform& plain = MakeTransform("Plain");
    // Referenced is never passed to DontDestroyOnLoad. This link from a script on KeptRoot is its
    // only reason to survive.
    Add<MonoBehaviour>(keptRoot.GetGameObject()).reference = PPtr<Object>(referenced.GetGameObject().GetInstanceID());
    Transform& alreadyDontSave = MakeTransform("AlreadyDontSave");
    // The flag is set before DontDestroyOnLoad, so the load has to tell flags it added for its own
    // use from flags that were there already.
    alreadyDontSave.GetGameObject().SetHideFlags(kDontSave);
    Transform& gone = MakeTransform("Gone");
    // Read now, since the object is destroyed a few lines further down.
    const int32_t goneID = ID(gone);

    DontDestroyOnLoad(&child.GetGameObject());
    DontDestroyOnLoad(&keptRoot.GetGameObject());
    DontDestroyOnLoad(&alreadyDontSave.GetGameObject());
    DontDestroyOnLoad(&gone.GetGameObject());
    // Leaves an entry in the keep list whose object no longer exists; the load has to cope with it
    // and drop it.
    DestroyObjectChecked(&gone.GetGameObject());
    // Taken before the load, because several of the references above refer to destroyed objects
    // afterwards. The checks below use the positions in this array.
    const int32_t ids[] = {ID(root), ID(child), ID(keptRoot), ID(keptChild), ID(referenced), ID(plain),
                           ID(alreadyDontSave)};

    LoadedObjectQueue queue;
    PlayerLoadLevel(3, "level3", queue);

    EXPECT_FALSE(IsAlive(ids[0]));
    EXPECT_FALSE(IsAlive(ids[1])) << "a spared child dies with its unspared root";
    EXPECT_TRUE(IsAlive(ids[2]));
    EXPECT_TRUE(IsAlive(ids[3]));
    EXPECT_TRUE(IsAlive(ids[4])) << "what a spared object references is spared";
    EXPECT_FALSE(IsAlive(ids[5]));
    // Asserted rather than expected, since the object is dereferenced further down.
    ASSERT_TRUE(IsAlive(ids[6]));
    EXPECT_EQ(Object::IDToPointer(ids[2])->GetHideFlags() & kDontSave, 0) << "the temporary flag is cleared";
    EXPECT_EQ(Object::IDToPointer(ids[4])->GetHideFlags() & kDontSave, 0);
    EXPECT_EQ(Object::IDToPointer(ids[6])->GetHideFlags() & kDontSave, kDontSave) << "an own flag stays";

    const dynamic_array<int32_t>& keepOnLoad = GetKeepOnLoadList();
    EXPECT_EQ(std::count(keepOnLoad.begin(), keepOnLoad.end(), goneID), 0);
    // Four objects were entered and the entry for Gone has been dropped, which leaves three.
    EXPECT_EQ(keepOnLoad.size(), 3u);
    EXPECT_EQ(GetLoadedLevelIndex(), 3);
    EXPECT_TRUE(HasCall("UnloadFile level3"));
}

TEST_F(LevelIntegrationTest, ASingleLoadAwakesTheLevelSendsTheLevelIndexAndReseedsTheGenerators)
{
    // Every generator's owner is there.
    struct AllGenerators : LevelRandomGenerators
    {
        uint32_t* GetGeneratorState(int index) override { return states[index]; }
        uint32_t states[kLevelRandomGeneratorCount][kRandomStateWordCount];
    } owners;
    // An alias for the array inside owners, so the checks read the very words the load writes.
    uint32_t (&generators)[kLevelRandomGeneratorCount][kRandomStateWordCount] = owners.states;
    // Fills all the words with a pattern that no expected value equals, so a generator the load
    // skipped would fail the checks.
    for (int k = 0; k < kLevelRandomGeneratorCount; ++k)
        std::fill(std::begin(generators[k]), std::end(generators[k]), 0xDEADBEEFu);
    SetLevelRandomGenerators(&owners);
    // The listener needs a script to receive the message and a place in the keep list to live
    // through the load.
    GameObject& listener = MakeGameObject("Kept");
    Add<MonoBehaviour>(listener);
    DontDestroyOnLoad(&listener);

    LoadedObjectQueue queue;
    QueueLoadedScriptObject(queue, "Loaded");
    PlayerLoadLevel(4, "level4", queue);

    EXPECT_TRUE(IsAlive(kFirstLevelObjectID));
    EXPECT_EQ(PreloadEventsStartingWith("awake Loaded"), (std::vector<std::string>{"awake Loaded 3"}));
    std::vector<std::string> received = PreloadEventsStartingWith("OnLevelWasLoaded");
    // Sorted because the order in which the kept and the loaded script get the message is not part
    // of the test.
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<std::string>{"OnLevelWasLoaded Kept 4", "OnLevelWasLoaded Loaded 4"}));

    // The generator at index k is seeded with k + 1. In both rows the second word is the seed
    // times 1812433253 plus 1, modulo 2^32: for seed 5 that is 9062166266, which wraps to
    // 472231674.
    const uint32_t first[] = {1u, 1812433254u, 1900727103u, 3690981084u};
    const uint32_t fifth[] = {5u, 472231674u, 2253902499u, 2262062416u};
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), generators[0]));
    EXPECT_TRUE(std::equal(std::begin(fifth), std::end(fifth), generators[4]));
    for (int k = 0; k < kLevelRandomGeneratorCount; ++k)
        EXPECT_EQ(generators[k][0], static_cast<uint32_t>(k + 1));

    // The same sequences after the next load.
    generators[2][3] = 7;
    // One word of generator 2 has just been changed, as if numbers had been drawn. Loading an
    // empty level must bring back the full state for seed 3.
    LoadedObjectQueue nothing;
    PlayerLoadLevel(5, "level5", nothing);
    uint32_t third[kRandomStateWordCount];
    SeedRandomState(3, third);
    EXPECT_TRUE(std::equal(std::begin(third), std::end(third), generators[2]));
    // owners is a local, so it is uninstalled before it goes out of scope.
    SetLevelRandomGenerators(nullptr);
}

// An owner that keeps only some generators (the particle emitters keep
// generators 5 and 2): those are re-seeded, the rest are asked for and skipped.
TEST_F(LevelIntegrationTest, ASingleLoadReseedsOnlyTheGeneratorsTheirOwnerKeeps)
{
    struct ParticleGenerators : LevelRandomGenerators
    {
        uint32_t* GetGeneratorState(int index) override
        {
            asked.push_back(index);
            // Index 4 and index 1 get a state to write to; null for the others tells the load to
            // leave that generator out.
            return index == 4 ? fifth : index == 1 ? second : nullptr;
        }
        // Both states start as zeros, so they match the expected words only if the load wrote
        // them.
        uint32_t fifth[kRandomStateWordCount] = {};
        uint32_t second[kRandomStateWordCount] = {};
        std::vector<int> asked;
    } owner;
    SetLevelRandomGenerators(&owner);
    LoadedObjectQueue nothing;
    PlayerLoadLevel(1, "level1", nothing);
    SetLevelRandomGenerators(nullptr);

    // Each index is asked for once, in ascending order, even after an earlier one gave null.
    EXPECT_EQ(owner.asked, (std::vector<int>{0, 1, 2, 3, 4}));
    uint32_t expected[kRandomStateWordCount];
    // Seeds follow the index and not the number of generators kept: index 4 takes seed 5 and index
    // 1 takes seed 2.
    SeedRandomState(5, expected);
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), owner.fifth));
    SeedRandomState(2, expected);
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), owner.second));
    // Without an owner installed a load re-seeds nothing and asks nothing.
    owner.asked.clear();
    PlayerLoadLevel(2, "level2", nothing);
    EXPECT_TRUE(owner.asked.empty());
}

// ---- The additive and first level loads ------------------------------------------------------------------
TEST_F(LevelIntegrationTest, AnAdditiveLoadKeepsTheSceneAndTheLevelIndexAndSendsNoLevelLoadedMessage)
{
    // Set to a known value first, so the check at the end can tell that the additive load left it
    // alone.
    SetLoadedLevelIndex(2);
    GameObject& existing = MakeGameObject("Existing");
    // The script could receive OnLevelWasLoaded, so the missing message below is not just a lack
    // of receivers.
    Add<MonoBehaviour>(existing);
    LoadedObjectQueue queue;
    QueueLoadedScriptObject(queue, "Added");
    LoadAdditiveLevel("level6", queue);

    EXPECT_TRUE(IsAlive(existing.GetInstanceID()));
    EXPECT_TRUE(IsAlive(kFirstLevelObjectID));
    EXPECT_EQ(PreloadEventsStartingWith("awake Added"), (std::vector<std::string>{"awake Added 3"}));
    EXPECT_TRUE(PreloadEventsStartingWith("OnLevelWasLoaded").empty());
    EXPECT_EQ(GetLoadedLevelIndex(), 2);
    EXPECT_TRUE(HasCall("UnloadFile level6"));
}

TEST_F(LevelIntegrationTest, TheFirstLevelReplacesTheLevelManagersAndSendsNoLevelLoadedMessage)
{
    GameManager* before = GetManagerFromSlot(kRenderSettings);
    ASSERT_NE(before, nullptr);
    LoadedObjectQueue queue;
    // The ID lies well clear of those given out from 700000, and the name sets this manager apart
    // from the one it replaces.
    Object& fromFile = MakeUnregisteredObject(RenderSettings::kClassID, 710000, "FromMainData");
    queue.Add(fromFile);
    QueueLoadedScriptObject(queue, "FirstScene");

    LoadFirstLevelManagers(queue);

    // One destroyed event, for the old manager. The one from the queue then has to be found in the
    // slot.
    EXPECT_EQ(PreloadEventsStartingWith("destroyed RenderSettings"),
              (std::vector<std::string>{"destroyed RenderSettings RenderSettings"}));
    EXPECT_EQ(GetManagerFromSlot(kRenderSettings), &fromFile);
    EXPECT_EQ(PreloadEventsStartingWith("awake FirstScene"), (std::vector<std::string>{"awake FirstScene 3"}));
    EXPECT_TRUE(PreloadEventsStartingWith("OnLevelWasLoaded").empty());
    EXPECT_TRUE(HasCall("UnloadFile mainData"));
}

TEST_F(LevelIntegrationTest, AStreamLoadedLevelFileStaysOpen)
{
    // Only the names in this list count as stream loaded. The second, ordinary file shows that
    // closing still works as usual.
    GetRecordingLoading().streamLoaded.push_back("BuildPlayer-Streamed");
    LoadedObjectQueue queue;
    CloseLevelFileAndAwake("BuildPlayer-Streamed", queue);
    CloseLevelFileAndAwake("level7", queue);
    EXPECT_FALSE(HasCall("UnloadFile BuildPlayer-Streamed"));
    EXPECT_TRUE(HasCall("UnloadFile level7"));
}

// A single load forgets the device's cached state and brings the new scene's
// particles and renderers up to date through the loop's own hooks, in that order.
std::vector<std::string>& CompletionSteps()
{
    // Kept in one static list because the device and the hooks have no shared object to write to.
    // It lives on between tests, so a test has to clear it before recording.
    static std::vector<std::string> steps;
    return steps;
}

class RecordingDevice : public NullGfxDevice
{
public:
    void InvalidateState() override { CompletionSteps().push_back("InvalidateState"); }
};

TEST_F(LevelIntegrationTest, ASingleLoadResetsTheDeviceStateThenUpdatesParticlesAndRenderers)
{
    struct HookCase
    {
        PlayerLoopHook hook;
        // The recorders capture nothing and reach the list through CompletionSteps, so they need
        // no state of their own.
        PlayerLoopHookFunction record;
    };
    const HookCase hooks[] = {
        {kHookParticlesBegin, [] { CompletionSteps().push_back("ParticlesBegin"); }},
        {kHookParticlesEnd, [] { CompletionSteps().push_back("ParticlesEnd"); }},
        {kHookLegacyParticles, [] { CompletionSteps().push_back("LegacyParticles"); }},
        {kHookRendererUpdate, [] { CompletionSteps().push_back("RendererUpdate"); }},
    };
    RecordingDevice device;
    SetGfxDevice(&device);
    for (const HookCase& c : hooks)
        SetPlayerLoopHook(c.hook, c.record);
    // Cleared after the device and hooks are installed, so only steps of the load itself are
    // compared.
    CompletionSteps().clear();

    LoadedObjectQueue queue;
    PlayerLoadLevel(1, "level1", queue);

    for (const HookCase& c : hooks)
        SetPlayerLoopHook(c.hook, nullptr);
    // The device is a local, so it is taken out before the test ends, as the hooks were just
    // before.
    SetGfxDevice(nullptr);
    // The device comes first, so that updates which may touch it do not build on state remembered
    // from the old scene.
    EXPECT_EQ(CompletionSteps(), (std::vector<std::string>{"InvalidateState", "ParticlesBegin", "ParticlesEnd",
                                                           "LegacyParticles", "RendererUpdate"}));
}

// ---- Lightmaps ------------------------------------------------------------------------------------------
TEST_F(LevelIntegrationTest, AddedLightmapsAreAppendedAndRealIndicesShiftedWithAWarningOnModeMismatch)
{
    InstallLightmapServices();
    LightmapSettings* current = static_cast<LightmapSettings*>(GetManagerFromSlot(kLightmapSettings));
    ASSERT_NE(current, nullptr);
    // Two current lightmaps mean that a loaded index has to move up by two.
    current->lightmaps = {10, 11};
    current->lightmapsMode = 0;

    LoadedObjectQueue queue;
    LightmapSettings& loaded = MakeAsset<LightmapSettings>("loaded");
    loaded.lightmapsMode = 1;
    loaded.lightmaps = {20};
    queue.Add(loaded);
    GameObject& lit = MakeGameObject("Lit");
    // Indices 0 and 253 are real and get shifted; 254 and 255 are special values that must stay as
    // they are.
    const int indices[] = {0, 253, 254, 255};
    std::vector<MeshRenderer*> renderers;
    for (int index : indices)
    {
        GameObject& gameObject = MakeGameObject("Lit");
        renderers.push_back(&Add<MeshRenderer>(gameObject));
        renderers.back()->lightmapIndex = index;
        queue.Add(*renderers.back());
    }
    // A game object is neither renderer nor script, so the merge has to pass over it.
    queue.Add(lit);
    MonoBehaviour& terrain = Add<MonoBehaviour>(MakeGameObject("Terrain"));
    terrain.isTerrain = true;
    queue.Add(terrain);
    // A script that is no terrain must not be told to shift, so only Terrain appears in the events
    // below.
    queue.Add(Add<MonoBehaviour>(MakeGameObject("Other")));
    // Kept because the merge destroys the loaded settings.
    const int32_t loadedID = loaded.GetInstanceID();

    LogCapture log;
    MergeLightmapsOfAdditiveLevel(queue);

    EXPECT_TRUE(log.Contains("The loaded level has a different lightmaps mode than the current one. Current: Single "
                             "Lightmaps. Loaded: Dual Lightmaps. Will use: Single Lightmaps."));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].logType, 2);
    // 0 + 2 = 2 and 253 + 2 = 255, while 254 and 255 are unchanged.
    const int shifted[] = {2, 255, 254, 255};
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->lightmapIndex, shifted[i]) << indices[i];
    EXPECT_EQ(PreloadEventsStartingWith("ShiftLightmapIndex"), (std::vector<std::string>{"ShiftLightmapIndex Terrain 2"}));
    // The loaded lightmap 20 now sits at index 2, just where the renderer that had index 0 points.
    EXPECT_EQ(current->lightmaps, (std::vector<int>{10, 11, 20}));
    EXPECT_FALSE(IsAlive(loadedID));
    // The current settings stay in their slot and take over the lightmaps; the loaded object never
    // replaces them.
    EXPECT_EQ(GetManagerFromSlot(kLightmapSettings), current);
}

TEST_F(LevelIntegrationTest, AnAddedLevelWithoutLightmapsShiftsNothing)
{
    InstallLightmapServices();
    LightmapSettings* current = static_cast<LightmapSettings*>(GetManagerFromSlot(kLightmapSettings));
    current->lightmaps = {10};
    LoadedObjectQueue queue;
    LightmapSettings& loaded = MakeAsset<LightmapSettings>("empty");
    // The mode is set but the lightmap list stays empty. With nothing to merge, no warning is due.
    loaded.lightmapsMode = 2;
    queue.Add(loaded);
    MeshRenderer& renderer = Add<MeshRenderer>(MakeGameObject("Lit"));
    // With one current lightmap, a wrong shift would turn this index into 1.
    renderer.lightmapIndex = 0;
    queue.Add(renderer);
    const int32_t loadedID = loaded.GetInstanceID();

    LogCapture log;
    MergeLightmapsOfAdditiveLevel(queue);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(renderer.lightmapIndex, 0);
    // The loaded settings are destroyed even when they bring no lightmaps, so no second settings
    // object stays behind.
    EXPECT_FALSE(IsAlive(loadedID));
    EXPECT_EQ(current->lightmaps, (std::vector<int>{10}));
}

TEST(LightmapsModeNames, NameEachModeAndAnUnknownOne)
{
    EXPECT_STREQ(GetLightmapsModeName(0), "Single Lightmaps");
    EXPECT_STREQ(GetLightmapsModeName(1), "Dual Lightmaps");
    EXPECT_STREQ(GetLightmapsModeName(2), "Directional Lightmaps");
    // Values on both sides of the known range, 3 and -1, give a name and not a null pointer.
    EXPECT_STREQ(GetLightmapsModeName(3), "Unknown");
    EXPECT_STREQ(GetLightmapsModeName(-1), "Unknown");
}
