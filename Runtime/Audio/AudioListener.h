#pragma once
// AudioListener: the ear of the sound system. Gives the kit its game object's
// position, velocity and orientation in its update pass, and is where the
// sources measure their distances to. Several may be enabled: the most
// recently enabled one is what the sources measure to.

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Math/Vector3.h"

class AudioListener : public AudioBehaviour, public AudioListenerPlayer
{
    DECLARE_OBJECT_CLASS(AudioListener, kAudioListenerClassID, AudioBehaviour)
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;

    DECLARE_OBJECT_SERIALIZE()
    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;

    void UpdateAttributes();
    // Hosts the game object's filters on the master group.
    void ApplyFilters() override;
    void ReleaseFilters() override {}
    AudioKit::Vector GetLastPosition() const override;
    int GetUpdatePass() const { return m_UpdatePass; }

private:
    Vector3f m_LastPosition = Vector3f::zero;
    int m_UpdatePass = 0;
};

DECLARE_CLASS_ENTRY(AudioListener)

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
