#include "PreloadTestEnvironment.h"

#include <set>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/GfxDevice/LightmapServices.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/LevelIntegration.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

// ---- Class doubles -----------------------------------------------------------------------------
namespace
{
// Guards the event list while events are recorded, searched or cleared. PreloadEvents returns the
// list itself without taking this lock.
std::mutex gEventsMutex;
}

std::vector<std::string>& PreloadEvents()
{
    static std::vector<std::string> events;
    return events;
}

// Copies the matches out under the lock, in the order they were recorded. The prefix is plain
// text: "awake Cam" also finds "awake Camera 2", and an empty prefix finds every event.
std::vector<std::string> PreloadEventsStartingWith(const std::string& prefix)
{
    std::lock_guard<std::mutex> lock(gEventsMutex);
    std::vector<std::string> found;
    for (const std::string& event : PreloadEvents())
        if (event.compare(0, prefix.size(), prefix) == 0)
            found.push_back(event);
    return found;
}

namespace
{
void RecordEvent(const std::string& event)
{
    std::lock_guard<std::mutex> lock(gEventsMutex);
    PreloadEvents().push_back(event);
}

// A component without a game object is named "?", so events from detached components can still be
// recorded.
std::string OwnerName(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : "?";
}
} // namespace

namespace PreloadDoubles
{
IMPLEMENT_OBJECT_CLASS(Material, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(Material)
template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Texture", texture);
}

// The Component base is still whole while this body runs, so the owner can be looked up. A
// component already cut off from its game object records "destroyed ? 0".
TestComponentBase::~TestComponentBase() { Record("destroyed", 0); }
void TestComponentBase::FinishLoad(int mode)
{
    // The base runs first, so the event appears after anything the base call itself records.
    Component::FinishLoad(mode);
    Record("awake", mode);
}
void TestComponentBase::WillDestroyComponent() { Record("willDestroy", 0); }
void TestComponentBase::Deactivate(int operation)
{
    Component::Deactivate(operation);
    Record("deactivate", operation);
}
void TestComponentBase::Record(const char* what, int value)
{
    // Joins the three parts with spaces: Record("awake", 2) on a component of "Cube" gives "awake
    // Cube 2". Tests match this text, so a change of format reaches them too.
    RecordEvent(std::string(what) + " " + OwnerName(*this) + " " + std::to_string(value));
}
template <class TransferFunction>
void TestComponentBase::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer("m_Reference", reference, kCollectReferenceMetaFlag);
}

IMPLEMENT_OBJECT_CLASS(MeshRenderer, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)
template <class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    // Names TestComponentBase directly because the class is declared with Component as its parent
    // class; going through that parent would leave out m_Reference. The lightmap index is not
    // transferred, so a MeshRenderer read from data keeps its default of 255.
    TestComponentBase::Transfer(transfer);
}

namespace
{
void OnLevelWasLoadedReceived(Object* receiver, int, MessageData& data)
{
    // The cast to Component holds because this callback is registered for MonoBehaviour alone,
    // which derives from it.
    RecordEvent("OnLevelWasLoaded " + OwnerName(*static_cast<Component*>(receiver)) + " " +
                std::to_string(data.GetInt()));
}

void OnShiftLightmapIndexReceived(Object* receiver, int, MessageData& data)
{
    RecordEvent("ShiftLightmapIndex " + OwnerName(*static_cast<Component*>(receiver)) + " " +
                std::to_string(data.GetInt()));
}

// Given to the class macro below as its initialize function, so the callbacks are registered
// before StartObjectModel builds the message handler table.
void InitializeMonoBehaviour()
{
    RegisterMessageCallback(MonoBehaviour::kClassID, kOnLevelWasLoaded, &OnLevelWasLoadedReceived, kIntMessageParameter);
    RegisterMessageCallback(MonoBehaviour::kClassID, kShiftLightmapIndex, &OnShiftLightmapIndexReceived,
                            kIntMessageParameter);
}
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(MonoBehaviour, kConcreteClass, &InitializeMonoBehaviour, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)
template <class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    TestComponentBase::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(AssetBundle, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(AssetBundle)
template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Asset", asset);
}

IMPLEMENT_OBJECT_CLASS(LightmapSettings, kConcreteClass)
LightmapSettings::~LightmapSettings() { RecordEvent("destroyed LightmapSettings " + std::to_string(lightmaps.size())); }

IMPLEMENT_OBJECT_CLASS(RenderSettings, kConcreteClass)
RenderSettings::~RenderSettings() { RecordEvent(std::string("destroyed RenderSettings ") + GetName()); }
} // namespace PreloadDoubles

// ---- The recording fake ------------------------------------------------------------------------
void RecordingThreadedLoading::Record(const std::string& call)
{
    // Takes m_Mutex itself, and std::mutex is not recursive, so methods of this class must call
    // Record before they lock or after they unlock.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back(call);
}

std::vector<std::string> RecordingThreadedLoading::Calls()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Returns a copy, so the caller can go through it while further calls are being recorded.
    return m_Calls;
}

std::vector<float> RecordingThreadedLoading::Budgets()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Budgets;
}

// Clears the tables a test has set as well as what was recorded. Other methods read those tables
// without the lock, so no load may be running.
void RecordingThreadedLoading::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.clear();
    m_Budgets.clear();
    m_Activation.clear();
    files.clear();
    builders.clear();
    instanceIDs.clear();
    streamLoaded.clear();
    progressSeen.clear();
}

int RecordingThreadedLoading::LoadWholeFileThreaded(const std::string& path, const int32_t* pathIDs,
                                                    int32_t* instanceIDs, int32_t count, bool reserveIDs,
                                                    LoadProgress* progress)
{
    // Recorded before the lookup, so a load of an unknown path, which returns 1, leaves a trace
    // too. A whole-file load with reserved IDs reads "LoadWholeFileThreaded level1 -1 reserved".
    Record("LoadWholeFileThreaded " + path + " " + std::to_string(count) + (reserveIDs ? " reserved" : ""));
    auto found = files.find(path);
    if (found == files.end())
        return 1;
    std::vector<int32_t> chosen;
    // A count of -1 asks for every object in the file. Only then is the progress total raised, by
    // the number of objects found; with an explicit list, pathIDs must hold count entries and the
    // total stays as it is.
    if (count == -1)
    {
        for (const FakeFileObject& object : found->second)
            chosen.push_back(object.pathID);
        if (progress != nullptr)
            progress->totalItems += static_cast<float>(chosen.size());
    }
    else
        chosen.assign(pathIDs, pathIDs + count);

    std::vector<int32_t> ids(chosen.size());
    for (size_t i = 0; i < chosen.size(); ++i)
    {
        // Reserved IDs are spaced by two: with reservedFirst at 600000, path ID 3 gets 600006.
        // Different path IDs therefore get different instance IDs, and without reservation each ID
        // is 0.
        ids[i] = reserveIDs ? reservedFirst + 2 * chosen[i] : 0;
        // IDs are written back only for an explicit list, where the caller's array has a known
        // length of count.
        if (instanceIDs != nullptr && count != -1)
            instanceIDs[i] = ids[i];
    }
    std::vector<Object*> made;
    // The builder is test code and runs without the lock, which is taken only to append what it
    // made. A path without a builder produces no objects, yet its progress still advances.
    auto builder = builders.find(path);
    if (builder != builders.end())
        builder->second(chosen, ids, made);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Activation.insert(m_Activation.end(), made.begin(), made.end());
    }
    for (size_t i = 0; i < chosen.size(); ++i)
    {
        if (progress != nullptr)
        {
            // One step for each object, so loading four objects with a progress value attached
            // adds four entries to progressSeen.
            progress->Step(1.0f);
            if (progress->progress != nullptr)
                progressSeen.push_back(progress->progress->load());
        }
    }
    return 0;
}

// Makes no objects; it records the IDs, as in "LoadObjectListThreaded 12 14", and advances the
// progress by the whole count in one step. An empty list records the bare name and takes no step.
void RecordingThreadedLoading::LoadObjectListThreaded(const int32_t* ids, int32_t count, LoadProgress* progress)
{
    std::string call = "LoadObjectListThreaded";
    for (int32_t i = 0; i < count; ++i)
        call += " " + std::to_string(ids[i]);
    Record(call);
    if (progress != nullptr && count > 0)
        progress->Step(static_cast<float>(count));
}

void RecordingThreadedLoading::WaitForIntegration() { Record("WaitForIntegration"); }

void RecordingThreadedLoading::IntegrateLoadedObjects(float budgetSeconds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Budgets are kept apart from the call list, so these integration calls show up in Budgets()
    // and not in Calls().
    m_Budgets.push_back(budgetSeconds);
}

void RecordingThreadedLoading::IntegrateAllLoadedObjects() { Record("IntegrateAllLoadedObjects"); }

void RecordingThreadedLoading::CopyActivationListToQueue(LoadedObjectQueue& queue)
{
    Record("CopyActivationListToQueue");
    std::vector<Object*> activation;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The swap empties the held list, so each made object is handed over once and a second
        // call adds nothing. The queue is then filled outside the lock.
        activation.swap(m_Activation);
    }
    queue.Reserve(activation.size());
    for (Object* object : activation)
        queue.Add(*object);
}

bool RecordingThreadedLoading::ReloadFromDisk(Object& object)
{
    Record("ReloadFromDisk " + std::to_string(object.GetInstanceID()));
    // Reports success without touching the object; a test can only see that the reload was asked
    // for.
    return true;
}

void RecordingThreadedLoading::Lock() { Record("Lock"); }
void RecordingThreadedLoading::Unlock() { Record("Unlock"); }

void RecordingThreadedLoading::ListLoadableObjects(const std::string& path, std::vector<int32_t>& pathIDs,
                                                   std::vector<int>& classIDs)
{
    Record("ListLoadableObjects " + path);
    auto found = files.find(path);
    if (found == files.end())
        return;
    // Both vectors grow together, so equal positions describe the same object. Entries already in
    // them stay, and an unknown path adds none.
    for (const FakeFileObject& object : found->second)
    {
        pathIDs.push_back(object.pathID);
        classIDs.push_back(object.classID);
    }
}

// Answers from the table set by the test, independently of the reserved IDs, and gives 0 for an
// unknown pair. The query is not recorded.
int32_t RecordingThreadedLoading::PathAndLocalIDToInstanceID(const std::string& path, int32_t pathID)
{
    auto found = instanceIDs.find(std::make_pair(path, pathID));
    return found != instanceIDs.end() ? found->second : 0;
}

bool RecordingThreadedLoading::IsStreamLoaded(const std::string& path)
{
    for (const std::string& loaded : streamLoaded)
        if (loaded == path)
            return true;
    return false;
}

void RecordingThreadedLoading::UnloadFile(const std::string& path) { Record("UnloadFile " + path); }
void RecordingThreadedLoading::UnloadUnusedFiles() { Record("UnloadUnusedFiles"); }

RecordingThreadedLoading& GetRecordingLoading()
{
    // Static, because StartObjectModel installs its address once and the tests go on using it.
    static RecordingThreadedLoading loading;
    return loading;
}

Object& MakeUnregisteredObject(int classID, int32_t instanceID, const char* name)
{
    Object* object = CreateObjectFromClassID(classID, instanceID, kMemBaseObject, kCreateDeferRegistration);
    object->Reset();
    object->SetName(name);
    // The cast gives null for other classes, so only game objects are switched active.
    if (GameObject* gameObject = DynamicCast<GameObject>(object))
        gameObject->SetSelfActiveInternal(true);
    return *object;
}

void AttachUnregistered(GameObject& gameObject, Component& component)
{
    // Links both directions by hand: the container entry lets the game object find the component,
    // and the back pointer below lets the component find its owner. Without the back pointer its
    // events would name "?".
    gameObject.GetComponentContainerInternal().push_back(
        GameObject::ComponentPair{component.GetClassIDVirtual(), DeferredObjectPtr<Component>(&component)});
    component.SetGameObjectInternal(&gameObject);
}

bool ConsoleHas(const LogCapture& log, const std::string& text)
{
    return log.Console().find(text) != std::string::npos;
}

// ---- The fixture --------------------------------------------------------------------------------
namespace
{
// The unqualified names resolve to the doubles through the header's using directive, while
// Transform, PreloadData and Texture2D are the real classes. A new double needs its entry here to
// be registered.
const ClassEntryFunction kTestEntries[] = {
    &RegisterClass_Transform,     &RegisterClass_PreloadData,       &RegisterClass_Texture2D,
    &RegisterClass_Material,  &RegisterClass_MeshRenderer,      &RegisterClass_MonoBehaviour,
    &RegisterClass_AssetBundle, &RegisterClass_LightmapSettings, &RegisterClass_RenderSettings,
};
const int kTestEntryCount = sizeof(kTestEntries) / sizeof(kTestEntries[0]);

// The order matters: classes are registered first, their initialize functions add message
// callbacks, and only then is the handler table built. The fake loader is in place before the
// managers are assigned, which happens with an empty queue because nothing has been loaded.
void StartObjectModel()
{
    ClassEntryTable()
        .Add(kInputEntries, kInputEntryCount)
        .Add(kGameCodeEntries, kGameCodeEntryCount)
        .Add(kMiscEntries, kMiscEntryCount)
        .Add(kTestEntries, kTestEntryCount)
        .RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    InitializeManagerClassIDs();
    SetThreadedLoading(&GetRecordingLoading());
    LoadedObjectQueue noObjects;
    AwakeAndAssignGameManagers(noObjects);
}

// Initializing this constant is what registers the start and end functions, before main runs the
// tests.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kEveryRun, &StartObjectModel, &DeletePreloadManager);
} // namespace

void PreloadFixture::SetUp()
{
    // Collects leftovers before the logs are cleared, because destroying a double records an event
    // that would otherwise show up in the new test.
    SettleUnusedAssets();
    GetRecordingLoading().Reset();
    {
        std::lock_guard<std::mutex> lock(gEventsMutex);
        PreloadEvents().clear();
    }
}

void PreloadFixture::TearDown()
{
    // The test's own services are detached first, so that destroying the scene below does not call
    // into them.
    SetLightmapServices(nullptr);
    SetScriptingHost(nullptr);
    SetLevelRandomGenerators(nullptr);
    // Emptied before the scene is destroyed, so objects a test put on the list do not stay behind
    // for the next one.
    GetKeepOnLoadList().clear();
    // Whatever the scene holds now goes, the way a single load would clear it.
    DestroyPreviousScene();
    LoadedObjectQueue noObjects;
    AwakeAndAssignGameManagers(noObjects);
    SettleUnusedAssets();
    GetRecordingLoading().Reset();
}

void PreloadFixture::SettleUnusedAssets()
{
    // Holds the collection's log output until the function returns, so it does not mix with the
    // test's own.
    LogCapture quiet;
    GarbageCollectSharedAssets();
}

GameObject& PreloadFixture::MakeGameObject(const char* name)
{
    // The component list ends at once, so the game object starts without any component, not even a
    // Transform.
    return CreateGameObject(name, nullptr);
}

Component& PreloadFixture::AddComponent(GameObject& gameObject, int classID)
{
    // Script components need the scripting host's checks; the double skips them.
    if (classID == MonoBehaviour::kClassID)
    {
        Component* script =
            static_cast<Component*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister));
        script->Reset();
        gameObject.AddComponentInternal(script);
        return *script;
    }
    std::string error;
    Component* component = AddComponentChecked(gameObject, classID, nullptr, error);
    EXPECT_NE(component, nullptr) << error;
    return *component;
}
