/*
 * Registers the classes the audio tests need once per process, and gives each scope its own audio
 * manager on a kit double. The constructor only makes the manager and puts it in its slot;
 * StartManager finishes its load, which leaves time to set an output first. What Create makes is
 * kept in a list and destroyed with the scope.
 */
#include "Tests/Runtime/Audio/AudioTestEnvironment.h"

#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Audio/Kit/AudioKitOutput.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
// The steps depend on each other: the classes are registered first, then their initialize
// functions run, and the message table is built last, from the classes then known.
void StartObjectModel()
{
    // Before the classes start: the physics manager's class makes the scene
    // in which an awoken rigidbody gets its actor.
    SetPhysicsKit(&GetBulletPhysicsKit());
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(&RegisterClass_Rigidbody)
        .Add(&RegisterClass_PhysicsManager)
        .Add(&RegisterClass_TimeManager)
        .Add(kAudioEntries, kAudioEntryCount);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);
} // namespace

AudioScope::AudioScope()
{
    ResetKitDouble();
    SetAudioKitSystemCreator(&CreateKitDouble);
    m_Manager = static_cast<AudioManager*>(CreateObjectFromClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kAudioManager, m_Manager);
}

// Objects go newest first and the manager after them, so sources and clips can still reach it
// while they are destroyed. Its slot, the kit creator and the output are cleared only once it is
// gone.
AudioScope::~AudioScope()
{
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DestroyEngineObject(*object);
    DestroyEngineObject(m_Manager);
    SetManagerPtrInContext(kAudioManager, nullptr);
    SetAudioKitSystemCreator(nullptr);
    AudioKit::SetPlatformOutput(nullptr);
}

void AudioScope::StartManager()
{
    m_Manager->FinishLoad(0);
}

Object* AudioScope::Create(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    m_Objects.push_back(object);
    return object;
}

// The clip is filled but not loaded: the caller must call FinishLoad before playing it.
AudioClip& AudioScope::MakeClip(const std::vector<uint8_t>& bytes, int type, int loadType, bool is3D)
{
    AudioClip& clip = *static_cast<AudioClip*>(Create(kAudioClipClassID));
    clip.SetName("clip");
    clip.SetAudioData(bytes);
    clip.SetType(type);
    clip.SetLoadType(loadType);
    clip.Set3D(is3D);
    return clip;
}

// The object is activated before it gets its transform, and the parent is set last, once there is
// a transform to attach.
Transform& AudioScope::MakeTransform(const char* name, Transform* parent)
{
    GameObject& gameObject = *static_cast<GameObject*>(Create(GameObject::kClassID));
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.FinishLoad(4);
    gameObject.Activate();
    Transform& transform = AddComponent<Transform>(gameObject);
    if (parent != nullptr)
        transform.SetParent(parent, 0);
    return transform;
}
