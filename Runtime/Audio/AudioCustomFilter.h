#pragma once
// AudioCustomFilter: a script behaviour with "OnAudioFilterRead" as an audio
// filter. It owns one kit DSP unit, made bypassed and switched with the
// behaviour; sources and listeners put the unit in their groups, and a
// source without a clip plays it as its own channel (the filter's player).
// The kit's mixer calls the unit with blocks of floats, which pass through
// the filter array of the script buffers into the script and back.
//
// Every filter is listed while it lives, so that the sound system's close
// can take all their units back (a unit outlives no system).
//
// Sections: the filter; the script services.

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Audio/Kit/AudioKit.h"

class AudioSource;
class GameObject;
class MonoBehaviour;
class AudioScriptServices;

// ---- The filter ---------------------------------------------------------------------------------
class AudioCustomFilter
{
public:
    // Creates its unit when there is a sound system.
    explicit AudioCustomFilter(MonoBehaviour& behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    AudioKit::DSP* GetDSP() const { return m_DSP; }
    AudioKit::DSP* GetOrCreateDSP();
    // Makes the unit (bypassed) when there is none; the current domain becomes the filter's.
    void CreateDSP();
    // Stops the player first, then releases the unit.
    void Cleanup();

    // The filter whose unit this is, or null (any address may be asked).
    static AudioCustomFilter* FromDSP(AudioKit::DSP* dsp);
    // The unit's bypass and the switch the mixer reads (the behaviour's enabled flag).
    void SetBypass(bool bypass);
    bool IsEnabledForMixer() const { return m_Enabled.load(std::memory_order_acquire); }

    MonoBehaviour& GetBehaviour() const { return *m_Behaviour; }
    AudioSource* GetPlayer() const { return m_Player; }
    void SetPlayer(AudioSource* player) { m_Player = player; }
    bool IsInCallback() const { return m_InCallback.load(std::memory_order_relaxed) != 0; }

    // The kit's read callback, on its mixer thread for every block.
    static AudioKit::Result ReadCallback(AudioKit::DSP* dsp, const float* in, float* out, unsigned int length,
                                         int inChannels, int outChannels);
    // Every filter's unit released (the system closes).
    static void CleanupAll();
    // The filter units of the game object's components in component order:
    // each script behaviour's (made when `create`), none missing; whether any.
    // (The engine's effect-filter components would join here; none is built.)
    static bool CollectDSPs(const GameObject& gameObject, std::vector<AudioKit::DSP*>& dsps, bool create);

private:
    // One script call per piece that fits the filter array.
    void Process(const float* in, float* out, unsigned int length, int inChannels);

    // Set again on the main thread whenever the unit is asked for, read by the mixer.
    std::atomic<void*> m_Domain{nullptr};
    AudioKit::DSP* m_DSP = nullptr;
    MonoBehaviour* m_Behaviour;
    std::atomic<int> m_InCallback{0};
    AudioSource* m_Player = nullptr;
    // Written on the main thread, read by the mixer: the old or the new value.
    std::atomic<bool> m_Enabled{false};
};

// ---- The script services ----------------------------------------------------------------------------
// What a script component asks of the audio (ScriptComponentAreaHooks.h),
// installed by the audio module.
AudioScriptServices& GetAudioCustomFilterServices();
