#pragma once
// Stand-ins for the asset (but the real Texture2D), renderer, lightmap and
// script classes a level load meets, a recording fake of the persistent manager's threaded loading, and a
// fixture that starts the object model once and removes what a test made.
//
// Sections: class doubles; the recording fake; the fixture.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/ThreadedLoading.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

// The hide flag that keeps an object out of saving and out of a level's unload.
enum : int { kDontSave = 4 };

// ---- Class doubles -----------------------------------------------------------------------------
// "event object-name value", in order.
std::vector<std::string>& PreloadEvents();
std::vector<std::string> PreloadEventsStartingWith(const std::string& prefix);

// The doubles carry the real classes' names and IDs, in a namespace of their
// own so that they can never be linked in place of the real classes.
namespace PreloadDoubles
{
class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, kMaterialClassID, NamedObject)
public:
    Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    PPtr<Object> texture;
};

// A component that records its callbacks and carries one reference.
class TestComponentBase : public Component
{
public:
    TestComponentBase(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~TestComponentBase() override;
    void FinishLoad(int mode) override;
    void WillDestroyComponent() override;
    void Deactivate(int operation) override;
    void Record(const char* what, int value);
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    PPtr<Object> reference;
};

// MeshRenderer with its lightmap index.
class MeshRenderer : public TestComponentBase
{
    DECLARE_OBJECT_CLASS(MeshRenderer, kMeshRendererClassID, Component)
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : TestComponentBase(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    int lightmapIndex = 255;
};

// MonoBehaviour; "Terrain" when isTerrain.
class MonoBehaviour : public TestComponentBase
{
    DECLARE_OBJECT_CLASS(MonoBehaviour, kMonoBehaviourClassID, Component)
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : TestComponentBase(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    bool isTerrain = false;
};

class AssetBundle : public NamedObject
{
    DECLARE_OBJECT_CLASS(AssetBundle, kAssetBundleClassID, NamedObject)
public:
    AssetBundle(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    PPtr<Object> asset;
};

// LightmapSettings: a mode and a list of lightmaps (numbers here).
class LightmapSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(LightmapSettings, kLightmapSettingsClassID, LevelGameManager)
public:
    LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~LightmapSettings() override;
    int lightmapsMode = 0;
    std::vector<int> lightmaps;
};

// RenderSettings: a per-level manager.
class RenderSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(RenderSettings, kRenderSettingsClassID, LevelGameManager)
public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~RenderSettings() override;
};

DECLARE_CLASS_ENTRY(Material)
DECLARE_CLASS_ENTRY(MeshRenderer)
DECLARE_CLASS_ENTRY(MonoBehaviour)
DECLARE_CLASS_ENTRY(AssetBundle)
DECLARE_CLASS_ENTRY(LightmapSettings)
DECLARE_CLASS_ENTRY(RenderSettings)
} // namespace PreloadDoubles
using namespace PreloadDoubles;

// ---- The recording fake ------------------------------------------------------------------------
struct FakeFileObject
{
    int32_t pathID;
    int classID;
};

class RecordingThreadedLoading : public ThreadedLoading
{
public:
    // Makes the objects of a level file's path IDs, unregistered, under the
    // given instance IDs (the whole level at once, so links can be set).
    using LevelBuilder = std::function<void(const std::vector<int32_t>& pathIDs,
                                            const std::vector<int32_t>& instanceIDs, std::vector<Object*>& made)>;

    int LoadWholeFileThreaded(const std::string& path, const int32_t* pathIDs, int32_t* instanceIDs, int32_t count,
                              bool reserveIDs, LoadProgress* progress) override;
    void LoadObjectListThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress) override;
    void WaitForIntegration() override;
    void IntegrateLoadedObjects(float budgetSeconds) override;
    void IntegrateAllLoadedObjects() override;
    void CopyActivationListToQueue(LoadedObjectQueue& queue) override;
    bool HasPendingIntegration() override { return false; }
    bool ReloadFromDisk(Object& object) override;
    void Lock() override;
    void Unlock() override;
    void ListLoadableObjects(const std::string& path, std::vector<int32_t>& pathIDs,
                             std::vector<int>& classIDs) override;
    int32_t PathAndLocalIDToInstanceID(const std::string& path, int32_t pathID) override;
    bool IsStreamLoaded(const std::string& path) override;
    void UnloadFile(const std::string& path) override;
    void UnloadUnusedFiles() override;

    void Reset();
    std::vector<std::string> Calls();
    std::vector<float> Budgets();

    // Set before a load starts.
    std::map<std::string, std::vector<FakeFileObject>> files;
    std::map<std::string, LevelBuilder> builders;
    std::map<std::pair<std::string, int32_t>, int32_t> instanceIDs;
    std::vector<std::string> streamLoaded;
    // The first reserved instance ID of a level file.
    int32_t reservedFirst = 600000;
    // Progress seen by the loading thread after each stepped read.
    std::vector<float> progressSeen;

private:
    void Record(const std::string& call);
    std::mutex m_Mutex;
    std::vector<std::string> m_Calls;
    std::vector<float> m_Budgets;
    std::vector<Object*> m_Activation;
};

RecordingThreadedLoading& GetRecordingLoading();

// A level object made the way the reader makes it: unregistered, under instanceID.
Object& MakeUnregisteredObject(int classID, int32_t instanceID, const char* name);
// Links an unregistered component to its game object.
void AttachUnregistered(GameObject& gameObject, Component& component);

class LogCapture;
bool ConsoleHas(const LogCapture& log, const std::string& text);

// ---- The fixture --------------------------------------------------------------------------------
class PreloadFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& MakeGameObject(const char* name);
    template <class T>
    T& Add(GameObject& gameObject)
    {
        return static_cast<T&>(AddComponent(gameObject, T::kClassID));
    }
    Component& AddComponent(GameObject& gameObject, int classID);
    template <class T>
    T& MakeAsset(const char* name)
    {
        Object* object = CreateObjectFromClassID(T::kClassID, 0, kMemBaseObject, kCreateAndRegister);
        object->Reset();
        object->SetName(name);
        return static_cast<T&>(*object);
    }
    static bool IsAlive(int32_t instanceID) { return Object::IDToPointer(instanceID) != nullptr; }
    // Drops everything unused, so a test starts from a settled scene.
    static void SettleUnusedAssets();
};
