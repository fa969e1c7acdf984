/*
 * Feeds one game object's position, velocity and axes to the sound system and puts that object's
 * script filters on the master group. While it is in the audio manager's list, the manager calls
 * both Update and FixedUpdate, and the cached pass number decides which of them acts.
 * UpdateAttributes measures velocity from the position it stored the time before, which
 * AddToManager seeds. ApplyFilters may run many times: on enabling, when a component is added and
 * after the sound system was reloaded.
 */
#include "Runtime/Audio/AudioListener.h"

#include <string>
#include <vector>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void LogListenerKitError(AudioKit::Result result)
{
    if (result != AudioKit::kOK)
        ErrorString(std::string("Audio kit: ") + AudioKit::GetErrorText(result));
}

void InitializeAudioListenerClass()
{
    // A script filter added while the listener already exists reaches the master group through
    // this message, without the listener being enabled again.
    RegisterMessageCallback(AudioListener::kClassID, kOnDidAddComponent,
                            &MessageMethodNoParameter<AudioListener, &AudioListener::ApplyFilters>,
                            Component::kClassID);
}

// The local axis through the world matrix, scale included, so that a
// direction of (almost) no length has none: (0, 0, 0).
AudioKit::Vector Direction(const Transform& transform, const Vector3f& local)
{
    const Vector3f world = transform.GetLocalToWorldMatrix().MultiplyVector3(local);
    const float length = Magnitude(world);
    // Dividing by the length takes the scale out again: under a uniform scale of 2 the forward
    // axis comes back with length 2 and leaves with length 1.
    const Vector3f unit = length > 1e-5f ? world / length : Vector3f::zero;
    AudioKit::Vector out;
    out.x = unit.x;
    out.y = unit.y;
    out.z = unit.z;
    return out;
}
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(AudioListener, kConcreteClass, &InitializeAudioListenerClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(*this);
}

void AudioListener::AddToManager()
{
    // Seeds the velocity measurement. Without it the first update would take the way from the old
    // position, at first the origin, as one step's movement.
    if (GameObject* gameObject = GetGameObjectPtr())
        if (const Transform* transform = FindComponent<Transform>(*gameObject))
            m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddListener(*this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(*this);
}

void AudioListener::Update()
{
    // 0 means not determined yet. Once found, the pass is kept for the listener's life, so the
    // walk up the parents is not repeated each frame.
    if (m_UpdatePass == 0 && GetGameObjectPtr() != nullptr)
        m_UpdatePass = AudioManager::GetUpdatePass(*GetGameObjectPtr());
    if (m_UpdatePass == kAudioPassFrame)
        UpdateAttributes();
}

void AudioListener::FixedUpdate()
{
    if (m_UpdatePass == 0 && GetGameObjectPtr() != nullptr)
        m_UpdatePass = AudioManager::GetUpdatePass(*GetGameObjectPtr());
    if (m_UpdatePass == kAudioPassFixedStep)
        UpdateAttributes();
}

void AudioListener::UpdateAttributes()
{
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? FindComponent<Transform>(*gameObject) : nullptr;
    AudioManager* manager = GetAudioManagerPtr();
    if (transform == nullptr || manager == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    // Distance since the last update times the inverse step: 0.5 units in a step of 0.02 s is 0.5
    // x 50 = 25 units per second. Without a time manager the velocity is zero.
    const Vector3f velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    AudioKit::Vector kitPosition, kitVelocity;
    kitPosition.x = position.x;
    kitPosition.y = position.y;
    kitPosition.z = position.z;
    kitVelocity.x = velocity.x;
    kitVelocity.y = velocity.y;
    kitVelocity.z = velocity.z;
    manager->SetListenerAttributes(kitPosition, kitVelocity, Direction(*transform, Vector3f(0.0f, 0.0f, 1.0f)),
                                   Direction(*transform, Vector3f(0.0f, 1.0f, 0.0f)));
    m_LastPosition = position;
}

// The game object's filters process everything heard: they go on the master group.
void AudioListener::ApplyFilters()
{
    GameObject* gameObject = GetGameObjectPtr();
    AudioManager* manager = GetAudioManagerPtr();
    if (gameObject == nullptr || manager == nullptr || manager->GetMasterGroup() == nullptr)
        return;
    std::vector<AudioKit::DSP*> dsps;
    AudioCustomFilter::CollectDSPs(*gameObject, dsps, true);
    for (AudioKit::DSP* dsp : dsps)
    {
        // Taken out first because the unit may already be in the group from an earlier call;
        // adding alone would insert it again.
        LogListenerKitError(dsp->remove());
        LogListenerKitError(manager->GetMasterGroup()->addDSP(dsp));
    }
}

AudioKit::Vector AudioListener::GetLastPosition() const
{
    AudioKit::Vector out;
    out.x = m_LastPosition.x;
    out.y = m_LastPosition.y;
    out.z = m_LastPosition.z;
    return out;
}
