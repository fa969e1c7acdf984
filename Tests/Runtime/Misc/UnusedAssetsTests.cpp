/*
 * Runs the unused-asset collection over small object graphs and checks which objects survive.
 * Whatever is reached from scene objects, don't-save objects, asset bundles or wrappers held by
 * scripts stays; assets that are merely listed by the resource manager and prefabs nobody refers
 * to go. Objects refer to each other by instance ID, so the tests keep the IDs of objects they
 * expect to lose and ask for those afterwards. The script test installs a host whose handles live
 * in a fake managed heap, which is static and has to be emptied after each test.
 */
#include <map>
#include <set>

#include "PreloadTestEnvironment.h"
#include "Runtime/BaseClasses/NullScriptingHost.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// A managed heap where a wrapper survives a collection only while a script
// field (the rooted set) holds it or a strong handle does.
struct FakeManagedHeap
{
    struct Handle
    {
        ScriptingObjectPtr target;
        bool weak;
    };
    // A collected weak handle keeps its entry with a null target until it is freed.
    std::map<uint32_t, Handle> handles;
    std::set<ScriptingObjectPtr> heldByScripts;
    // Starts at 1, so 0 is never handed out as a handle.
    uint32_t nextHandle = 1;
    int collections = 0;

    static FakeManagedHeap& Get()
    {
        static FakeManagedHeap heap;
        return heap;
    }
};

uint32_t NewHandle(ScriptingObjectPtr target, bool weak)
{
    FakeManagedHeap& heap = FakeManagedHeap::Get();
    heap.handles[heap.nextHandle] = {target, weak};
    return heap.nextHandle++;
}
uint32_t NewPinned(ScriptingObjectPtr target) { return NewHandle(target, false); }
uint32_t NewWeak(ScriptingObjectPtr target, bool) { return NewHandle(target, true); }
// Gives null both for an unknown handle and for a weak one whose target was collected.
ScriptingObjectPtr Target(uint32_t handle)
{
    auto found = FakeManagedHeap::Get().handles.find(handle);
    return found != FakeManagedHeap::Get().handles.end() ? found->second.target : nullptr;
}
void Free(uint32_t handle) { FakeManagedHeap::Get().handles.erase(handle); }
void ClearNative(ScriptingObjectPtr) {}

// Works in two passes, since one target can have several handles: first everything held strongly
// is gathered, then weak handles to anything else are cleared. With wrappers 1 and 3 in script
// fields and only a weak handle on wrapper 2, wrapper 2 alone is lost. A wrapper that also has a
// strong handle keeps its weak ones.
void Collect()
{
    FakeManagedHeap& heap = FakeManagedHeap::Get();
    ++heap.collections;
    std::set<ScriptingObjectPtr> strong(heap.heldByScripts);
    for (const auto& entry : heap.handles)
        if (!entry.second.weak)
            strong.insert(entry.second.target);
    for (auto& entry : heap.handles)
        if (entry.second.weak && strong.count(entry.second.target) == 0)
            entry.second.target = nullptr;
}

// The handles and the collection of the fake heap; the rest is the Null host's.
class HeapScriptingHost : public NullScriptingHost
{
public:
    uint32_t NewPinnedHandle(ScriptingObjectPtr target) override { return NewPinned(target); }
    uint32_t NewWeakHandle(ScriptingObjectPtr target, bool track) override { return NewWeak(target, track); }
    ScriptingObjectPtr GetHandleTarget(uint32_t handle) override { return Target(handle); }
    void FreeHandle(uint32_t handle) override { Free(handle); }
    void ClearNativePointer(ScriptingObjectPtr object) override { ClearNative(object); }
    void CollectManagedHeap() override { Collect(); }
};
HeapScriptingHost gHeapHost;

// Makes distinct non-null addresses, such as 0x1010 for 1 and 0x1020 for 2. There is no object
// behind them: the fake heap only stores and compares them.
ScriptingObjectPtr Wrapper(uintptr_t n) { return reinterpret_cast<ScriptingObjectPtr>(0x1000 + 16 * n); }

class UnusedAssetsTest : public PreloadFixture
{
protected:
    // The wrappers are detached while the heap host is still installed, so that any handle
    // released on the way goes back to the host that issued it. Only then are the host removed and
    // the heap emptied. Objects the collection has unloaded are no longer found by their ID and
    // are skipped.
    void TearDown() override
    {
        for (int32_t instanceID : m_Wrapped)
            if (Object* object = Object::IDToPointer(instanceID))
                object->SetCachedScriptingObject(nullptr);
        SetScriptingHost(nullptr);
        FakeManagedHeap::Get() = FakeManagedHeap();
        PreloadFixture::TearDown();
    }
    void Wrap(Object& object, uintptr_t n)
    {
        object.SetCachedScriptingObject(Wrapper(n));
        // The ID is kept and not the pointer, because the collection under test may destroy the
        // object before TearDown runs.
        m_Wrapped.push_back(object.GetInstanceID());
    }
    // The console line's count of unloaded assets.
    static std::string UnloadedLine(int count)
    {
        // The loaded-object count is taken when this line is built, so call it after the
        // collection and before creating or destroying anything else. The text stops before the
        // duration, which differs from run to run.
        return "\nUnloading " + std::to_string(count) + " unused Assets to reduce memory usage. Loaded Objects now: " +
               std::to_string(Object::FindObjectsOfType(Object::kClassID, nullptr)) + ". Operation took ";
    }
    std::vector<int32_t> m_Wrapped;
};
} // namespace

TEST_F(UnusedAssetsTest, ATextureStaysWhileASceneRendererUsesItsMaterialAndGoesAfter)
{
    Texture2D& texture = MakeAsset<Texture2D>("texture");
    Material& material = MakeAsset<Material>("material");
    material.texture = PPtr<Object>(texture.GetInstanceID());
    GameObject& lit = MakeGameObject("Lit");
    // The chain is game object, renderer, material, texture; the texture is reached only through
    // all the others.
    Add<MeshRenderer>(lit).reference = PPtr<Object>(material.GetInstanceID());
    // Taken now, because both references dangle after the second collection.
    const int32_t textureID = texture.GetInstanceID();
    const int32_t materialID = material.GetInstanceID();

    {
        LogCapture log;
        GarbageCollectSharedAssets();
        EXPECT_TRUE(ConsoleHas(log, UnloadedLine(0))) << log.Console();
    }
    EXPECT_TRUE(IsAlive(textureID));
    EXPECT_TRUE(IsAlive(materialID));

    // The renderer goes with its game object and was the material's only user, so the next run
    // unloads two assets: the material and the texture.
    DestroyObjectChecked(&lit);
    LogCapture log;
    GarbageCollectSharedAssets();
    EXPECT_FALSE(IsAlive(textureID));
    EXPECT_FALSE(IsAlive(materialID));
    EXPECT_TRUE(ConsoleHas(log, UnloadedLine(2))) << log.Console();
    EXPECT_TRUE(GetRecordingLoading().Calls().back() == "UnloadUnusedFiles");
}

TEST_F(UnusedAssetsTest, AnAssetListedOnlyByTheResourceManagerIsUnloadedAndASecondRunUnloadsNothing)
{
    Texture2D& texture = MakeAsset<Texture2D>("resource");
    const int32_t textureID = texture.GetInstanceID();
    GetResourceManager().AddResource("textures/resource", PPtr<Object>(textureID));
    // The manager has to sit in its slot, or the test would not show that a collection which can
    // see the listing still ignores it.
    ASSERT_EQ(GetManagerFromSlot(kResourceManager), &GetResourceManager());

    {
        LogCapture log;
        GarbageCollectSharedAssets();
        EXPECT_TRUE(ConsoleHas(log, UnloadedLine(1))) << log.Console();
    }
    EXPECT_FALSE(IsAlive(textureID));
    LogCapture log;
    GarbageCollectSharedAssets();
    EXPECT_TRUE(ConsoleHas(log, UnloadedLine(0))) << log.Console();
}

TEST_F(UnusedAssetsTest, ADontSaveObjectIsNeverUnloadedNorWhatItRefersTo)
{
    Material& kept = MakeAsset<Material>("dontSave");
    // The flag alone makes this material a root, as nothing refers to it; the texture then stays
    // because the material uses it.
    kept.SetHideFlags(kDontSave);
    Texture2D& texture = MakeAsset<Texture2D>("referenced");
    kept.texture = PPtr<Object>(texture.GetInstanceID());
    AssetBundle& bundle = MakeAsset<AssetBundle>("bundle");
    Material& inBundle = MakeAsset<Material>("inBundle");
    bundle.asset = PPtr<Object>(inBundle.GetInstanceID());

    GarbageCollectSharedAssets();
    EXPECT_TRUE(IsAlive(kept.GetInstanceID()));
    EXPECT_TRUE(IsAlive(texture.GetInstanceID()));
    EXPECT_TRUE(IsAlive(bundle.GetInstanceID())) << "an asset bundle is a root";
    EXPECT_TRUE(IsAlive(inBundle.GetInstanceID()));
    // Both are roots that no collection would remove, so the test destroys them itself.
    DestroyEngineObject(&kept);
    DestroyEngineObject(&bundle);
}

TEST_F(UnusedAssetsTest, AnAssetHeldOnlyByAScriptFieldStays)
{
    // Installed before the objects are wrapped, so that their handles come from the fake heap.
    SetScriptingHost(&gHeapHost);
    Texture2D& held = MakeAsset<Texture2D>("held");
    Texture2D& dropped = MakeAsset<Texture2D>("dropped");
    Material& heldMaterial = MakeAsset<Material>("heldMaterial");
    Texture2D& throughMaterial = MakeAsset<Texture2D>("throughMaterial");
    heldMaterial.texture = PPtr<Object>(throughMaterial.GetInstanceID());
    Wrap(held, 1);
    Wrap(dropped, 2);
    Wrap(heldMaterial, 3);
    // Wrapper 2 is left out, so nothing but its object's own handle knows it.
    FakeManagedHeap::Get().heldByScripts = {Wrapper(1), Wrapper(3)};
    const int32_t droppedID = dropped.GetInstanceID();

    // A wrapper can only be lost if its handle is weak while the managed heap is collected.
    // Objects whose wrapper survives then count as used, together with what they refer to.
    GarbageCollectSharedAssets();
    EXPECT_EQ(FakeManagedHeap::Get().collections, 1);
    EXPECT_TRUE(IsAlive(held.GetInstanceID()));
    EXPECT_EQ(held.GetCachedScriptingObject(), Wrapper(1)) << "the wrapper is held strongly again";
    EXPECT_TRUE(IsAlive(heldMaterial.GetInstanceID()));
    EXPECT_TRUE(IsAlive(throughMaterial.GetInstanceID())) << "what a surviving wrapper's object uses stays";
    EXPECT_FALSE(IsAlive(droppedID));
}

TEST_F(UnusedAssetsTest, AnUnreferencedPrefabGoesWithItsComponentsWithoutCallbacks)
{
    GameObject& prefab = MakeGameObject("Prefab");
    MeshRenderer& renderer = Add<MeshRenderer>(prefab);
    // Being persistent is what makes this a prefab and not a scene object, which would be a root.
    // The component carries its own flag and needs it set too.
    prefab.SetIsPersistent(true);
    renderer.SetIsPersistent(true);
    GameObject& usedPrefab = MakeGameObject("UsedPrefab");
    Add<MeshRenderer>(usedPrefab);
    usedPrefab.SetIsPersistent(true);
    usedPrefab.GetComponentPtrAtIndex(0)->SetIsPersistent(true);
    // The spawner stays a scene object, so its reference keeps the second prefab and its renderer.
    Add<MonoBehaviour>(MakeGameObject("Spawner")).reference = PPtr<Object>(usedPrefab.GetInstanceID());
    const int32_t prefabID = prefab.GetInstanceID();
    const int32_t rendererID = renderer.GetInstanceID();
    // Drops the events of the set-up, so that the last check sees only those of the collection.
    PreloadEvents().clear();

    GarbageCollectSharedAssets();
    EXPECT_FALSE(IsAlive(prefabID));
    EXPECT_FALSE(IsAlive(rendererID));
    EXPECT_TRUE(IsAlive(usedPrefab.GetInstanceID()));
    EXPECT_TRUE(IsAlive(usedPrefab.GetComponentPtrAtIndex(0)->GetInstanceID()));
    // Comparing the whole list also shows that no other event was recorded for the renderer or the
    // game object.
    EXPECT_EQ(PreloadEvents(), (std::vector<std::string>{"destroyed Prefab 0"}));
}
