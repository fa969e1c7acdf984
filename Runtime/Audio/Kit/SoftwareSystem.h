#pragma once
// The kit's one system implementation and the state behind its handles. Not
// for the engine: it talks to AudioKit.h.
//
// Sections: object state; the system; its threads.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Audio/Kit/AudioKit.h"
#include "Runtime/Audio/Kit/AudioKitOutput.h"
#include "Runtime/Audio/Kit/Decoder.h"

namespace AudioKit
{
const int kMaxOutputChannels = 8;

// ---- Object state --------------------------------------------------------------------------------
// A stream's decoder and the frames decoded ahead of the mixer. The stream
// thread and the mixer both fill it, under its own lock, in the same order:
// what the mixer reads does not depend on who decoded it.
struct StreamState
{
    std::mutex lock;
    std::unique_ptr<Decoder> decoder;
    std::vector<float> ring;
    size_t readAt = 0;
    bool ended = false;
};

struct SoundState
{
    Sound* handle = nullptr;
    uint32_t mode = 0;
    DecodedFormat format;
    float defaultFrequency = 44100.0f;
    int priority = 128;
    std::vector<float> pcm;            // a sample's frames
    std::unique_ptr<StreamState> stream;  // a stream's decoder
    int streamChannel = -1;            // the slot a stream plays on
    void* userData = nullptr;
    // What the last lock handed out, in the sound's own format, and where it starts.
    std::vector<uint8_t> lockBytes;
    size_t lockFirstSample = 0;
};

struct GroupState
{
    ChannelGroup* handle = nullptr;
    std::string name;
    float volume = 1.0f;
    bool paused = false;
    GroupState* parent = nullptr;
    std::vector<GroupState*> children;
    std::vector<DSP*> dsps;
    // The group's own block and its chain's output, while it has an active
    // DSP unit: kept, so a mixed block makes no heap call once they are grown.
    std::vector<float> ownBlock, processedBlock;
};

struct ChannelState
{
    bool active = false;
    uint32_t generation = 0;
    SoundState* sound = nullptr;
    GroupState* group = nullptr;
    bool paused = false;
    uint64_t startClock = 0;   // sounds from this DSP clock on
    double position = 0.0;     // in the sound's frames
    float volume = 1.0f;
    bool mute = false;         // silent, the volume kept
    float pan = 0.0f;
    float frequency = 44100.0f;  // as set; a negative one plays a sample backwards
    int priority = 128;
    uint32_t mode = 0;
    int loopCount = -1;
    Vector position3D, velocity3D, coneOrientation{0.0f, 0.0f, 1.0f};
    float minDistance = 1.0f, maxDistance = 10000.0f;
    float panLevel = 1.0f, spread = 0.0f, dopplerLevel = 1.0f;
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 1.0f;
    // Worked out by System::update for 3D channels.
    float gains3D[kMaxOutputChannels] = {};
    float pitch3D = 1.0f;
    float audibility = 1.0f;
    bool spatialised = false;
    // Played by System::playDSP: the unit's output is the channel's sound
    // (output channels at the mixing rate); null for a sound's channel.
    DSP* generator = nullptr;
    std::vector<DSP*> dsps;
    void* userData = nullptr;
    Channel* handle = nullptr;
};

// ---- The system ------------------------------------------------------------------------------------
class SoftwareSystem : public System, private BlockSource
{
public:
    SoftwareSystem();
    ~SoftwareSystem() override;

    Result release() override;
    Result getNumDrivers(int* count) override;
    Result getDriver(int* driver) override;
    Result setDriver(int driver) override;
    Result getDriverCaps(int driver, unsigned int* caps, int* minFrequency, int* maxFrequency,
                         SpeakerMode* controlPanelMode) override;
    Result setOutput(OutputType output) override;
    Result getOutput(OutputType* output) override;
    Result setSpeakerMode(SpeakerMode mode) override;
    Result getSpeakerMode(SpeakerMode* mode) override;
    Result setDSPBufferSize(unsigned int length, int count) override;
    Result getDSPBufferSize(unsigned int* length, int* count) override;
    Result setStreamBufferSize(unsigned int size, TimeUnit unit) override;
    Result getStreamBufferSize(unsigned int* size, TimeUnit* unit) override;
    Result setDSPClockStart(unsigned int high, unsigned int low) override;
    Result getSoftwareFormat(int* sampleRate, SoundFormat* format, int* outputChannels, int* maxInputChannels,
                             int* bits) override;
    Result setCallback(SystemCallback callback) override;
    Result set3DRolloffCallback(RolloffCallback callback) override;
    Result init(int maxChannels, unsigned int flags, void* extraDriverData) override;
    Result close() override;
    Result update() override;
    Result set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale) override;
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                   const Vector* up) override;
    Result createChannelGroup(const char* name, ChannelGroup** group) override;
    Result getMasterChannelGroup(ChannelGroup** group) override;
    Result createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* info, Sound** sound) override;
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel) override;
    Result playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel) override;
    Result createDSP(const DSPDescription* description, DSP** dsp) override;
    Result createReverb(Reverb** reverb) override;
    Result getDSPClock(unsigned int* high, unsigned int* low) override;
    Result getChannelsPlaying(int* count) override;
    Result mixBlocks(float* interleaved, int blocks) override;

    // For the handles: every state change and every mixed block holds this.
    std::recursive_mutex& Lock() { return m_Lock; }
    ChannelState* ResolveChannel(int slot, uint32_t generation);
    void StopChannel(ChannelState& channel);
    void ReleaseSound(Sound* sound);
    void ReleaseGroup(ChannelGroup* group);
    void RemoveDSP(DSP* dsp);
    void RemoveChannelDSP(int slot, DSP* dsp);
    void ForgetGenerator(DSP* dsp);
    int CountChannels(const GroupState* group);
    void StopGroup(const GroupState* group);
    void ReleaseReverb(Reverb* reverb);
    GroupState* Master() { return m_Master; }
    int OutputChannels() const { return m_OutputChannels; }

private:
    // The mixer (Mixer.cpp).
    void MixBlock(float* interleaved) override;
    void MixGroup(GroupState& group, float* out, int frames, float parentVolume);
    void MixChannel(ChannelState& channel, float* out, int frames, float groupVolume);
    int64_t ReadSource(ChannelState& channel, float* frames, int64_t count, double step);
    bool FillStream(StreamState& stream, size_t frames, bool loop);
    // A slot for a new channel of that priority (a free one, else the
    // weakest not more important), or -1.
    int ChooseSlot(int priority);
    Channel* StartChannel(int slot, SoundState* sound, DSP* generator, bool paused);
    // The 3D update (Spatializer.cpp).
    void Spatialise(ChannelState& channel, float distanceGain);
    void StreamThread();
    void MixerThread();
    void StartThreads();
    void StopThreads();
    Output& ActiveOutput();

    std::recursive_mutex m_Lock;
    bool m_Initialised = false;
    OutputType m_OutputType = kOutputAutoDetect;
    NoSoundOutput m_NoSound;
    Output* m_Output = nullptr;
    int m_Driver = 0;
    SpeakerMode m_SpeakerMode = kSpeakerStereo;
    int m_OutputChannels = 2;
    int m_SampleRate = 44100;
    unsigned int m_BlockFrames = 1024;
    int m_BlockCount = 4;
    unsigned int m_StreamBufferSize = 16384;
    TimeUnit m_StreamBufferUnit = kTimeUnitRawBytes;
    uint64_t m_Clock = 0;
    SystemCallback m_Callback = nullptr;
    RolloffCallback m_Rolloff = nullptr;
    float m_DopplerScale = 1.0f, m_DistanceFactor = 1.0f, m_RolloffScale = 1.0f;
    Vector m_ListenerPosition, m_ListenerVelocity, m_ListenerForward{0.0f, 0.0f, 1.0f}, m_ListenerUp{0.0f, 1.0f, 0.0f};

    std::vector<ChannelState> m_Channels;
    std::deque<Channel> m_ChannelHandles;  // kept until close: engine objects may still hold one
    std::vector<Sound*> m_Sounds;
    std::vector<GroupState*> m_Groups;
    GroupState* m_Master = nullptr;
    std::vector<DSP*> m_DSPs;
    std::vector<Reverb*> m_Reverbs;
    std::vector<float> m_GroupScratch, m_ChannelScratch, m_SourceScratch;
    // The 3D update's per-channel work, kept so a frame allocates nothing.
    std::vector<std::pair<int, float>> m_RolloffQueue;
    std::vector<float> m_RolloffGains;
    std::vector<uint32_t> m_RolloffGenerations;

    std::thread m_MixerThread, m_StreamThread;
    std::atomic<bool> m_Running{false};
    std::mutex m_WakeLock;
    std::condition_variable m_Wake;
};
} // namespace AudioKit
