/*
 * Starts the object model the camera tests run in, once per process, and cleans up after each
 * test. The start-up registers engine classes together with the test doubles, hooks the message
 * callbacks and installs the camera module. Renderer messages go to one shared log, which the
 * fixture empties before and after each test, while camera messages go straight to a handler
 * stored in the recorder. The fixture finds what a test created by comparing the live objects with
 * a snapshot taken in SetUp.
 */
#include "CameraTestEnvironment.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

// ---- Recorded events ------------------------------------------------------------------------
std::vector<std::string>& CameraTestLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace
{
// Each row gives a double's class id, its name, the class it derives from and the function that
// produces it.
const ClassDoubleRecord kDoubles[] = {
    {kBoxRendererID, "BoxRenderer", Renderer::kClassID, &ProduceDouble<BoxRenderer>},
    {kMessageRecorderID, "MessageRecorder", Component::kClassID, &ProduceDouble<MessageRecorder>},
    {kTestPortalID, "TestPortal", Component::kClassID, &ProduceDouble<TestPortal>},
};
const int kDoubleCount = sizeof(kDoubles) / sizeof(kDoubles[0]);

void RecordMessage(Object* receiver, int messageID, MessageData&)
{
    // The cast needs no check because this callback is registered for the recorder's class id
    // alone.
    MessageRecorder& recorder = *static_cast<MessageRecorder*>(receiver);
    // An entry is the message name, a space and the game object's name. It is written before the
    // handler runs, so whatever the handler does, the message is on record.
    CameraTestLog().push_back(std::string(GetMessageHandler().GetMessageName(messageID)) + " " +
                              recorder.GetGameObject().GetName());
    if (messageID == kOnWillRenderObject.messageID && recorder.onWillRender)
        recorder.onWillRender(recorder);
    if (messageID == kOnBecameVisible.messageID && recorder.onBecameVisible)
        recorder.onBecameVisible(recorder);
}

// One callback serves the three camera messages and passes the name on so the handler can tell
// them apart. Nothing goes to the shared log.
void RecordCameraMessage(Object* receiver, int messageID, MessageData&)
{
    MessageRecorder& recorder = *static_cast<MessageRecorder*>(receiver);
    if (recorder.onCameraMessage)
        recorder.onCameraMessage(recorder, GetMessageHandler().GetMessageName(messageID));
}

void StartObjectModel()
{
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(&RegisterClass_QualitySettings)
        .Add(kFiltersEntries, kFiltersEntryCount)
        .Add(kCameraEntries, kCameraEntryCount)
        .Add(ClassDoubleEntries<kDoubles, kDoubleCount>());
    entries.RegisterAndInitialize(kTestPortalID + 1);
    CallClassInitializeFunctions();
    RegisterMessageCallback(kMessageRecorderID, kOnBecameVisible, &RecordMessage, kNoMessageParameter);
    RegisterMessageCallback(kMessageRecorderID, kOnBecameInvisible, &RecordMessage, kNoMessageParameter);
    RegisterMessageCallback(kMessageRecorderID, kOnWillRenderObject, &RecordMessage, kNoMessageParameter);
    for (const MessageIdentifier* message : {&kOnPreCull, &kOnPreRender, &kOnPostRender})
        RegisterMessageCallback(kMessageRecorderID, *message, &RecordCameraMessage, kNoMessageParameter);
    // The table is built after the callbacks above are registered, so that it includes them.
    BuildMessageHandlerTable();
    kCameraModule.install();
}

// Initialised before main runs, which is what registers the start-up function; the pointer itself
// is not used again here.
const ::testing::Environment* const gEnvironment = AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);

std::vector<Object*> LiveObjects()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(0, &objects);
    return objects;
}
}

// ---- Fixture -----------------------------------------------------------------------------------
void CameraFixture::SetUp()
{
    const std::vector<Object*> live = LiveObjects();
    m_LiveBefore.insert(live.begin(), live.end());
    CameraTestLog().clear();
}

void CameraFixture::TearDown()
{
    // The settings object may be one the test made, so the context lets go of it before the
    // objects are destroyed.
    SetManagerPtrInContext(kSceneSettings, nullptr);
    std::vector<Object*> components;
    std::vector<Object*> others;
    for (Object* object : LiveObjects())
    {
        // Objects are sorted into lists first and destroyed afterwards. Components go before the
        // rest, so none is still attached when its game object is destroyed.
        if (m_LiveBefore.count(object) == 0)
            (DynamicCast<Component>(object) != nullptr ? components : others).push_back(object);
    }
    for (Object* object : components)
        DestroyEngineObject(object);
    for (Object* object : others)
        DestroyEngineObject(object);
    Renderer::UpdateAllDirtyRenderers();
    // Placeholders and pending set-up go with the test's occlusion data.
    Scene().CleanupOcclusion();
    Scene().ResetVisibility();
    Scene().EndFrame();
    CameraTestLog().clear();
}

BoxRenderer& CameraFixture::MakeRenderer(const char* name, const Vector3f& position, bool recorder)
{
    GameObject& gameObject = recorder ? CreateGameObject(name, "BoxRenderer", "MessageRecorder", nullptr)
                                      : CreateGameObject(name, "BoxRenderer", nullptr);
    GetTransform(gameObject)->SetPosition(position);
    BoxRenderer& renderer = *static_cast<BoxRenderer*>(FindComponentOfClass(gameObject, kBoxRendererID));
    // Brings the pending renderer changes up to date, so the new position counts as soon as the
    // caller has the renderer.
    Renderer::UpdateAllDirtyRenderers();
    return renderer;
}

MessageRecorder* CameraFixture::RecorderOf(Component& component)
{
    return static_cast<MessageRecorder*>(FindComponentOfClass(component.GetGameObject(), kMessageRecorderID));
}

// Six planes facing inwards around a cube at the origin. With halfSize 10, a point at x = 4 gives
// 14 and 6 on the left and right planes and is inside; x = 12 gives 22 and -2 and is outside. The
// mask has every bit set, so no layer is culled.
CullingParameters CameraFixture::BoxParameters(float halfSize)
{
    CullingParameters parameters;
    parameters.planes[kPlaneLeft] = Plane(1.0f, 0.0f, 0.0f, halfSize);
    parameters.planes[kPlaneRight] = Plane(-1.0f, 0.0f, 0.0f, halfSize);
    parameters.planes[kPlaneBottom] = Plane(0.0f, 1.0f, 0.0f, halfSize);
    parameters.planes[kPlaneTop] = Plane(0.0f, -1.0f, 0.0f, halfSize);
    parameters.planes[kPlaneNear] = Plane(0.0f, 0.0f, 1.0f, halfSize);
    parameters.planes[kPlaneFar] = Plane(0.0f, 0.0f, -1.0f, halfSize);
    parameters.planeCount = kCameraPlaneCount;
    parameters.cullingMask = ~0u;
    parameters.fieldOfView = 60.0f;
    return parameters;
}

// Keeps the order of the nodes, so tests can check the order as well as the names.
std::vector<std::string> CameraFixture::Names(const VisibleNodes& nodes)
{
    std::vector<std::string> names;
    for (const VisibleNode& node : nodes)
        names.push_back(static_cast<Renderer*>(node.renderer)->GetName());
    return names;
}
