#pragma once
// AudioServices: what the player asks of audio (the audio manager's pause).
// Provided by the audio module, which installs it from its install; until
// then the NullAudioServices does nothing.
//
// Sections: the interface; the installer.

// ---- The interface -------------------------------------------------------------------------
class AudioServices
{
public:
    virtual ~AudioServices() = default;
    // True for the player's audio-paused and paused states, false for running.
    virtual void SetPaused(bool paused) = 0;
};

class NullAudioServices : public AudioServices
{
public:
    void SetPaused(bool) override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullAudioServices back.
void SetAudioServices(AudioServices* services);
// The installed services, else the NullAudioServices.
AudioServices& GetAudioServices();
bool IsAudioServicesInstalled();
