#pragma once
// The audio kit: a software mixer with a float mixer thread that mixes in
// DSP-buffer blocks, 100 channels chosen by priority, channel groups with
// volume and DSP chains, starts on a 64-bit DSP clock, 3D pan level, spread,
// cones and Doppler, and a stream thread that decodes ahead of the mixer.
// 3D gains (the rolloff callback) are worked out in System::update on the
// caller's thread, so nothing the engine owns is read by the mixer.
//
// The system is an interface (the engine's tests wrap it); its objects are
// handles the system owns. A channel handle of a channel that has ended or
// been stolen answers kErrInvalidHandle.
//
// Sections: sounds; channels; groups, DSP units, reverbs; the system.

#include <cstdint>

#include "Runtime/Audio/Kit/AudioKitTypes.h"

namespace AudioKit
{
class SoftwareSystem;
struct ChannelState;
struct SoundState;
struct GroupState;

// ---- Sounds --------------------------------------------------------------------------------------
class Sound
{
public:
    Result release();
    Result getLength(unsigned int* length, TimeUnit unit);
    Result getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits);
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result getMode(uint32_t* mode);
    // The loop bits (and 2D/3D) channels of this sound start with.
    Result setMode(uint32_t mode);
    // A sample's decoded floats; a stream has none to lock.
    Result lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                unsigned int* len2);
    Result unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2);
    // Bytes the kit holds for this sound.
    Result getMemoryUsed(unsigned int* bytes);
    Result setUserData(void* data);
    Result getUserData(void** data);

private:
    friend class SoftwareSystem;
    Sound(SoftwareSystem* system, SoundState* state) : m_System(system), m_State(state) {}
    ~Sound();
    SoftwareSystem* m_System;
    SoundState* m_State;
};

// ---- Channels ------------------------------------------------------------------------------------
class Channel
{
public:
    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result isPlaying(bool* playing);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    // Kept as given. A negative frequency plays a sample backwards (a stream
    // stands still at one); a channel of frequency 0 stands still. Standing
    // still is silent.
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    Result setPan(float pan);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    Result setPriority(int priority);
    Result getPriority(int* priority);
    // kMode2D / kMode3D and the loop bits; other bits are ignored.
    Result setMode(uint32_t mode);
    Result getMode(uint32_t* mode);
    Result setLoopCount(int count);
    // Type kDelayDSPClockStart: the channel starts at that DSP clock.
    Result setDelay(DelayType type, unsigned int high, unsigned int low);
    Result getDelay(DelayType type, unsigned int* high, unsigned int* low);
    Result setPosition(unsigned int position, TimeUnit unit);
    Result getPosition(unsigned int* position, TimeUnit unit);
    Result setChannelGroup(class ChannelGroup* group);
    Result getChannelGroup(class ChannelGroup** group);
    Result getCurrentSound(Sound** sound);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result get3DAttributes(Vector* position, Vector* velocity);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result get3DMinMaxDistance(float* minDistance, float* maxDistance);
    Result set3DPanLevel(float level);
    Result set3DSpread(float angle);
    Result get3DPanLevel(float* level);
    Result get3DSpread(float* angle);
    Result set3DDopplerLevel(float level);
    Result set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    Result set3DConeOrientation(const Vector* orientation);
    Result addDSP(class DSP* dsp);
    // The gains the last System::update worked out for this channel (tests, statistics).
    Result getAudibility(float* audibility);
    Result setUserData(void* data);
    Result getUserData(void** data);

private:
    friend class SoftwareSystem;
    Channel(SoftwareSystem* system, int slot, uint32_t generation) : m_System(system), m_Slot(slot), m_Generation(generation) {}
    ChannelState* Resolve() const;
    SoftwareSystem* m_System;
    int m_Slot;
    uint32_t m_Generation;
};

// ---- Groups, DSP units, reverbs ----------------------------------------------------------------------
class ChannelGroup
{
public:
    Result release();
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result addGroup(ChannelGroup* child);
    Result getParentGroup(ChannelGroup** parent);
    Result addDSP(class DSP* dsp);
    Result getNumChannels(int* count);
    Result stop();
    Result setPaused(bool paused);
    Result getName(char* name, int length);

private:
    friend class SoftwareSystem;
    friend class Channel;
    ChannelGroup(SoftwareSystem* system, GroupState* state) : m_System(system), m_State(state) {}
    ~ChannelGroup();
    SoftwareSystem* m_System;
    GroupState* m_State;
};

struct DSPDescription
{
    char name[32];
    int channels;
    DSPReadCallback read;
    void* userData;
};

class DSP
{
public:
    Result release();
    // Takes the unit out of the chain it is in.
    Result remove();
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    Result setUserData(void* data);
    Result getUserData(void** data);

private:
    friend class SoftwareSystem;
    friend class Channel;
    friend class ChannelGroup;
    DSP(SoftwareSystem* system, const DSPDescription& description) : m_System(system), m_Description(description) {}
    SoftwareSystem* m_System;
    DSPDescription m_Description;
    bool m_Bypass = false;
    // The channel slot or group whose chain holds it.
    int m_ChannelSlot = -1;
    GroupState* m_Group = nullptr;
};

// Kept and positioned for the engine's reverb zones; the mixer adds no reverb.
class Reverb
{
public:
    Result release();
    Result setProperties(const ReverbProperties* properties);
    Result getProperties(ReverbProperties* properties);
    Result set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result setActive(bool active);
    Result getActive(bool* active);

private:
    friend class SoftwareSystem;
    explicit Reverb(SoftwareSystem* system) : m_System(system) {}
    SoftwareSystem* m_System;
    ReverbProperties m_Properties = {};
    Vector m_Position;
    float m_MinDistance = 0.0f, m_MaxDistance = 0.0f;
    bool m_Active = false;
};

// ---- The system ------------------------------------------------------------------------------------
class System
{
public:
    virtual ~System() = default;
    // Closes and deletes the system.
    virtual Result release() = 0;

    virtual Result getNumDrivers(int* count) = 0;
    virtual Result getDriver(int* driver) = 0;
    virtual Result setDriver(int driver) = 0;
    virtual Result getDriverCaps(int driver, unsigned int* caps, int* minFrequency, int* maxFrequency,
                                 SpeakerMode* controlPanelMode) = 0;
    virtual Result setOutput(OutputType output) = 0;
    virtual Result getOutput(OutputType* output) = 0;
    virtual Result setSpeakerMode(SpeakerMode mode) = 0;
    virtual Result getSpeakerMode(SpeakerMode* mode) = 0;
    virtual Result setDSPBufferSize(unsigned int length, int count) = 0;
    virtual Result getDSPBufferSize(unsigned int* length, int* count) = 0;
    virtual Result setStreamBufferSize(unsigned int size, TimeUnit unit) = 0;
    virtual Result getStreamBufferSize(unsigned int* size, TimeUnit* unit) = 0;
    // The first DSP clock value (before init); 0 by default.
    virtual Result setDSPClockStart(unsigned int high, unsigned int low) = 0;
    virtual Result getSoftwareFormat(int* sampleRate, SoundFormat* format, int* outputChannels,
                                     int* maxInputChannels, int* bits) = 0;
    virtual Result setCallback(SystemCallback callback) = 0;
    virtual Result set3DRolloffCallback(RolloffCallback callback) = 0;

    // `extraDriverData` is the platform's output data (unused here).
    virtual Result init(int maxChannels, unsigned int flags, void* extraDriverData) = 0;
    virtual Result close() = 0;
    virtual Result update() = 0;

    virtual Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) = 0;
    virtual Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                           const Vector* forward, const Vector* up) = 0;
    virtual Result createChannelGroup(const char* name, ChannelGroup** group) = 0;
    virtual Result getMasterChannelGroup(ChannelGroup** group) = 0;
    // A file path, UTF-16 with kModeUnicode, the bytes with kModeOpenMemory.
    virtual Result createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* info, Sound** sound) = 0;
    virtual Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel) = 0;
    // A channel whose sound is the unit's output (its input is silence), at
    // the mixing rate with the output's channel count; the unit leaves the
    // chain it is in. Releasing the unit ends the channel.
    virtual Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel) = 0;
    virtual Result createDSP(const DSPDescription* description, DSP** dsp) = 0;
    virtual Result createReverb(Reverb** reverb) = 0;
    virtual Result getDSPClock(unsigned int* high, unsigned int* low) = 0;
    virtual Result getChannelsPlaying(int* count) = 0;

    // Mixes `blocks` blocks now (an output that renders on demand, or a test).
    virtual Result mixBlocks(float* interleaved, int blocks) = 0;
};

Result System_Create(System** system);
} // namespace AudioKit
