#include "FiltersTestEnvironment.h"

#include <map>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/CreatePrimitive.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

// ---- Recorded events ------------------------------------------------------------------------
std::vector<std::string>& TestLog()
{
    // Local to the function, so it is built on first use, whatever the order in which static
    // objects elsewhere are initialised.
    static std::vector<std::string> log;
    return log;
}

// ---- Doubles --------------------------------------------------------------------------------
void TestBoxRenderer::UpdateRenderer()
{
    // Logged before the base update, so this entry precedes anything logged during it. The
    // optional callback runs last and sees the renderer already updated.
    TestLog().push_back(std::string("update ") + GetName());
    Renderer::UpdateRenderer();
    if (onUpdate)
        onUpdate(*this);
}

void TestCollider::Reset()
{
    // The base class goes first here and in the two methods below, so an entry means that the step
    // has finished.
    Component::Reset();
    TestLog().push_back(GetClassName() + " reset");
}

void TestCollider::ResetWithContext()
{
    Component::ResetWithContext();
    TestLog().push_back(GetClassName() + " resetWithContext");
}

void TestCollider::FinishLoad(int mode)
{
    Component::FinishLoad(mode);
    // The mode is part of the text, which lets tests tell the awake after an add, "awake 4", from
    // a later "awake 0".
    TestLog().push_back(GetClassName() + " awake " + std::to_string(mode));
}

namespace
{
// Each row gives the ID, name, base class and factory. Collider has no factory: it cannot be
// created and only serves as the base of the four colliders, so lookups by base class work as
// well.
const ClassDoubleRecord kDoubles[] = {
    {kColliderID, "Collider", Component::kClassID, nullptr},
    {kMeshColliderID, "MeshCollider", kColliderID, &ProduceDouble<TestColliderOf<kMeshColliderID>>},
    {kBoxColliderID, "BoxCollider", kColliderID, &ProduceDouble<TestColliderOf<kBoxColliderID>>},
    {kSphereColliderID, "SphereCollider", kColliderID, &ProduceDouble<TestColliderOf<kSphereColliderID>>},
    {kCapsuleColliderID, "CapsuleCollider", kColliderID, &ProduceDouble<TestColliderOf<kCapsuleColliderID>>},
    {kTestBoxRendererID, "TestBoxRenderer", Renderer::kClassID, &ProduceDouble<TestBoxRenderer>},
    {kVisibilityRecorderID, "VisibilityRecorder", Component::kClassID, &ProduceDouble<VisibilityRecorder>},
};
// Must be a compile-time constant, as it is passed as a template argument below.
const int kDoubleCount = sizeof(kDoubles) / sizeof(kDoubles[0]);

void RecordVisibilityMessage(Object* receiver, int messageID, MessageData&)
{
    // Gives entries such as "message", the message's name and the component's name. The cast holds
    // because this callback is registered only for VisibilityRecorder, whose base is Component.
    TestLog().push_back(std::string("message ") + GetMessageHandler().GetMessageName(messageID) + " " +
                        static_cast<Component*>(receiver)->GetName());
}

class RecordingColliders : public PrimitiveColliders
{
public:
    void SetCapsuleColliderHeight(Component& capsule, float height) override
    {
        // The cast relies on the table above, where the capsule collider's factory makes a
        // TestCollider.
        static_cast<TestCollider&>(capsule).height = height;
        TestLog().push_back("capsule height " + std::to_string(height));
    }
};
// Registered by address, so it has to live as long as the process.
RecordingColliders gRecordingColliders;

void StartObjectModel()
{
    // The order is fixed: classes are registered and initialised first, then the message callbacks
    // that name their IDs, and the handler table is built once all callbacks are in.
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(&RegisterClass_BuildSettings)
        .Add(kFiltersEntries, kFiltersEntryCount)
        .Add(ClassDoubleEntries<kDoubles, kDoubleCount>());
    // The two test classes sit just above the player's own IDs.
    entries.RegisterAndInitialize(kVisibilityRecorderID + 1);
    CallClassInitializeFunctions();
    RegisterMessageCallback(kVisibilityRecorderID, kOnBecameVisible, &RecordVisibilityMessage, kNoMessageParameter);
    RegisterMessageCallback(kVisibilityRecorderID, kOnBecameInvisible, &RecordVisibilityMessage, kNoMessageParameter);
    // Mesh users.
    RegisterMessageCallback(kVisibilityRecorderID, kOnDidModifyMesh, &RecordVisibilityMessage, kNoMessageParameter);
    RegisterMessageCallback(kVisibilityRecorderID, kOnDidModifyMeshDelete, &RecordVisibilityMessage,
                            kNoMessageParameter);
    RegisterMessageCallback(kVisibilityRecorderID, kOnDidModifyMeshBounds, &RecordVisibilityMessage,
                            kNoMessageParameter);
    // Comes after the last RegisterMessageCallback, since it builds the table from what has been
    // registered.
    BuildMessageHandlerTable();
    SetPrimitiveColliders(&gRecordingColliders);
}

// Exists for its initialiser, which hands StartObjectModel to the test framework before main runs.
const ::testing::Environment* const gEnvironment = AddTestEnvironment(EnvironmentStart::kEveryRun, &StartObjectModel);

// Returns a snapshot. TearDown can destroy objects while looping over it, but its pointers go
// stale as they die.
std::vector<Object*> LiveObjects()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(0, &objects);
    return objects;
}

// Built-in resource name -> instance ID of the live object standing for it.
std::map<std::string, int32_t>& BuiltinObjects()
{
    static std::map<std::string, int32_t> objects;
    return objects;
}

std::map<int32_t, int32_t>& BuiltinIDs()
{
    static std::map<int32_t, int32_t> ids;
    return ids;
}

int32_t BuiltinInstanceID(const std::string&, int32_t localID)
{
    std::map<int32_t, int32_t>::const_iterator found = BuiltinIDs().find(localID);
    return found != BuiltinIDs().end() ? found->second : 0;
}
}

// ---- The recording scene --------------------------------------------------------------------
SceneHandle RecordingScene::AddRenderer(Renderer& renderer)
{
    // Counted before the lock is checked, so refused attempts are counted too.
    ++addCalls;
    if (locked)
        return kInvalidSceneHandle;
    // nodes and bounds run in parallel, and a handle is the index into both. Every change has to
    // touch the two together.
    SceneNode node;
    node.renderer = &renderer;
    node.layer = renderer.GetLayer();
    nodes.push_back(node);
    bounds.push_back(renderer.GetWorldAABB());
    return static_cast<SceneHandle>(nodes.size() - 1);
}

BaseRenderer* RecordingScene::RemoveRenderer(SceneHandle handle)
{
    // A negative handle, which includes one never assigned, or one past the end is reported and
    // leaves the scene unchanged.
    if (handle < 0 || static_cast<size_t>(handle) >= nodes.size())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* removed = nodes[handle].renderer;
    const SceneHandle last = static_cast<SceneHandle>(nodes.size() - 1);
    // The last node fills the gap to keep the arrays dense. With three nodes, removing handle 0
    // moves node 2 into slot 0 and tells its renderer that its handle is now 0; without that its
    // old handle would point past the end. Removing the last node moves nothing.
    if (handle != last)
    {
        nodes[handle] = nodes[last];
        bounds[handle] = bounds[last];
        static_cast<Renderer*>(nodes[handle].renderer)->SetSceneHandle(handle);
    }
    nodes.pop_back();
    bounds.pop_back();
    return removed;
}

// ---- Fixture -----------------------------------------------------------------------------------
void FiltersFixture::SetUp()
{
    const std::vector<Object*> live = LiveObjects();
    // Whatever is alive now belongs to the environment and must survive TearDown.
    m_LiveBefore.insert(live.begin(), live.end());
    TestLog().clear();
    rendering.scene = &scene;
    SetSceneRegistryServices(&rendering);
}

void FiltersFixture::TearDown()
{
    DestroyIdentityTransform();
    // Components first, so each still finds its game object while it goes.
    std::vector<Object*> components;
    std::vector<Object*> others;
    for (Object* object : LiveObjects())
    {
        // Only objects made since SetUp are collected, split into components and the rest.
        if (m_LiveBefore.count(object) == 0)
            (DynamicCast<Component>(object) != nullptr ? components : others).push_back(object);
    }
    for (Object* object : components)
        DestroyEngineObject(object);
    for (Object* object : others)
        DestroyEngineObject(object);
    // Whatever a test left queued goes with it.
    Renderer::UpdateAllDirtyRenderers();
    // Comes after the objects are destroyed and the dirty list is drained, as both may still need
    // the scene.
    SetSceneRegistryServices(nullptr);
    GetBuiltinResourceManager().Clear();
    // These maps are static and would otherwise hand the next test IDs of destroyed objects.
    BuiltinObjects().clear();
    BuiltinIDs().clear();
    TestLog().clear();
}

TestBoxRenderer& FiltersFixture::MakeRenderer(const char* name, Transform* parent)
{
    GameObject& gameObject = CreateGameObject(name, "TestBoxRenderer", nullptr);
    // Without a parent the transform stays at the root.
    if (parent != nullptr)
        GetTransform(gameObject)->SetParent(parent, 0);
    return *static_cast<TestBoxRenderer*>(FindComponentOfClass(gameObject, kTestBoxRendererID));
}

Material& FiltersFixture::MakeBuiltinMaterial(const char* name)
{
    Object& material = *CreateObjectFromClassID(Material::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    material.Reset();
    material.SetName(name);
    // Recorded by name for RegisterBuiltins. Making another object with the same name replaces the
    // entry, while both objects live on until TearDown.
    BuiltinObjects()[name] = material.GetInstanceID();
    return static_cast<Material&>(material);
}

Mesh& FiltersFixture::MakeBuiltinMesh(const char* name)
{
    Object& mesh = *CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    mesh.Reset();
    mesh.SetName(name);
    BuiltinObjects()[name] = mesh.GetInstanceID();
    return static_cast<Mesh&>(mesh);
}

void FiltersFixture::RegisterBuiltins()
{
    // The table's resource IDs first, then the objects standing for them.
    BuiltinIDs().clear();
    // The first of two passes. With the ID map empty every resource gets ID 0, but the manager's
    // table now lists the names and resource IDs to match against.
    RegisterBuiltinResources(&BuiltinInstanceID);
    for (const BuiltinResource& resource : GetBuiltinResourceManager().GetResources())
    {
        std::map<std::string, int32_t>::const_iterator found = BuiltinObjects().find(resource.name);
        if (found != BuiltinObjects().end() && Object::IDToPointer(found->second)->GetClassIDVirtual() == resource.classID)
            BuiltinIDs()[resource.resourceID] = found->second;
    }
    RegisterBuiltinResources(&BuiltinInstanceID);
}

std::vector<std::string> FiltersFixture::ComponentClassNames(const GameObject& gameObject)
{
    // Kept in component order, so tests can check the order in which components were added.
    std::vector<std::string> names;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        names.push_back(ClassIDToString(gameObject.GetComponentClassIDAtIndex(i)));
    return names;
}

int FiltersFixture::CountLiveObjects()
{
    return static_cast<int>(LiveObjects().size());
}
