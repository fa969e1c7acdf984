/*
 * Wraps a real kit system, so that code under test runs against the working kit while its calls
 * are logged and chosen ones made to fail. CreateKitDouble makes the real system and puts the
 * wrapper around it; the wrapper's methods then consult the settings in KitDouble, which hold both
 * what a test asks for and what was recorded. Those settings are shared by the whole process, so a
 * test that must not see an earlier one's calls or failures needs ResetKitDouble first. Calls that
 * are not made to fail reach the real system, and some pass straight through without being logged.
 */
#include "Tests/Runtime/Audio/RecordingKitSystem.h"

#include <algorithm>

using namespace AudioKit;

namespace
{
class RecordingKitSystem : public System
{
public:
    explicit RecordingKitSystem(System* inner) : m_Inner(inner) {}
    // The wrapper owns the inner system, and this is where it is released; release below gets here
    // by deleting the wrapper.
    ~RecordingKitSystem() override { m_Inner->release(); }

    Result release() override
    {
        // Nothing may touch a member after this, and the caller's pointer is dead once the call
        // returns.
        delete this;
        return kOK;
    }
    Result getNumDrivers(int* count) override
    {
        if (Fails("getNumDrivers"))
            return KitDouble().failResult;
        const Result result = m_Inner->getNumDrivers(count);
        // Zero is a real override here, a machine with no drivers, so only a negative value keeps
        // the kit's own count. The other number overrides need a value above 0.
        if (KitDouble().drivers >= 0)
            *count = KitDouble().drivers;
        return result;
    }
    Result getDriver(int* driver) override { return m_Inner->getDriver(driver); }
    Result setDriver(int driver) override { return Fails("setDriver") ? KitDouble().failResult : m_Inner->setDriver(driver); }
    Result getDriverCaps(int driver, unsigned int* caps, int* minFrequency, int* maxFrequency,
                         SpeakerMode* controlPanelMode) override
    {
        if (Fails("getDriverCaps"))
            return KitDouble().failResult;
        const Result result = m_Inner->getDriverCaps(driver, caps, minFrequency, maxFrequency, controlPanelMode);
        // Replaced whatever the real driver reports, so speaker mode tests do not depend on the
        // machine they run on.
        if (controlPanelMode != nullptr)
            *controlPanelMode = KitDouble().controlPanelMode;
        return result;
    }
    Result setOutput(OutputType output) override
    {
        // Logged with the argument, so a test can fail setOutput for every type by the plain name,
        // or for a single type by the name followed by a space and its number.
        return Fails("setOutput", "setOutput " + std::to_string(output)) ? KitDouble().failResult
                                                                                 : m_Inner->setOutput(output);
    }
    Result getOutput(OutputType* output) override { return m_Inner->getOutput(output); }
    Result setSpeakerMode(SpeakerMode mode) override
    {
        return Fails("setSpeakerMode", "setSpeakerMode " + std::to_string(mode)) ? KitDouble().failResult
                                                                                          : m_Inner->setSpeakerMode(mode);
    }
    Result getSpeakerMode(SpeakerMode* mode) override { return m_Inner->getSpeakerMode(mode); }
    Result setDSPBufferSize(unsigned int length, int count) override
    {
        return Fails("setDSPBufferSize") ? KitDouble().failResult : m_Inner->setDSPBufferSize(length, count);
    }
    Result getDSPBufferSize(unsigned int* length, int* count) override { return m_Inner->getDSPBufferSize(length, count); }
    Result setStreamBufferSize(unsigned int size, TimeUnit unit) override
    {
        return Fails("setStreamBufferSize") ? KitDouble().failResult : m_Inner->setStreamBufferSize(size, unit);
    }
    Result getStreamBufferSize(unsigned int* size, TimeUnit* unit) override
    {
        return m_Inner->getStreamBufferSize(size, unit);
    }
    Result setDSPClockStart(unsigned int high, unsigned int low) override { return m_Inner->setDSPClockStart(high, low); }
    Result getSoftwareFormat(int* sampleRate, SoundFormat* format, int* outputChannels, int* maxInputChannels,
                             int* bits) override
    {
        const Result result = m_Inner->getSoftwareFormat(sampleRate, format, outputChannels, maxInputChannels, bits);
        // Only the reported numbers are changed: the real system goes on mixing in its own format.
        // Callers may pass null for values they do not want, so each override checks its pointer.
        ++KitDouble().softwareFormatQueries;
        if (KitDouble().sampleRate > 0 && sampleRate != nullptr)
            *sampleRate = KitDouble().sampleRate;
        if (KitDouble().outputChannels > 0 && outputChannels != nullptr)
            *outputChannels = KitDouble().outputChannels;
        if (KitDouble().maxInputChannels > 0 && maxInputChannels != nullptr)
            *maxInputChannels = KitDouble().maxInputChannels;
        return result;
    }
    Result setCallback(SystemCallback callback) override
    {
        return Fails("setCallback") ? KitDouble().failResult : m_Inner->setCallback(callback);
    }
    Result set3DRolloffCallback(RolloffCallback callback) override
    {
        return Fails("set3DRolloffCallback") ? KitDouble().failResult : m_Inner->set3DRolloffCallback(callback);
    }
    Result init(int maxChannels, unsigned int flags, void* data) override
    {
        return Fails("init", "init " + std::to_string(maxChannels)) ? KitDouble().failResult
                                                                            : m_Inner->init(maxChannels, flags, data);
    }
    Result close() override
    {
        // Logged only: the answer is ignored, so naming close as the failing call changes nothing
        // and the real system is closed regardless.
        Fails("close");
        return m_Inner->close();
    }
    Result update() override { return m_Inner->update(); }
    Result set3DSettings(float doppler, float distance, float rolloff) override
    {
        return m_Inner->set3DSettings(doppler, distance, rolloff);
    }
    Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                   const Vector* up) override
    {
        KitDouble().calls.push_back("set3DListenerAttributes");
        const Vector* given[4] = {position, velocity, forward, up};
        // A vector passed as null is stored as a default Vector, so nothing from an earlier call
        // stays behind in the record.
        for (int i = 0; i < 4; ++i)
            KitDouble().listener[i] = given[i] != nullptr ? *given[i] : Vector();
        return m_Inner->set3DListenerAttributes(listener, position, velocity, forward, up);
    }
    Result createChannelGroup(const char* name, ChannelGroup** group) override
    {
        // The name goes into the log, so it must not be null.
        return Fails("createChannelGroup", std::string("createChannelGroup ") + name)
                   ? KitDouble().failResult
                   : m_Inner->createChannelGroup(name, group);
    }
    Result getMasterChannelGroup(ChannelGroup** group) override
    {
        return Fails("getMasterChannelGroup") ? KitDouble().failResult : m_Inner->getMasterChannelGroup(group);
    }
    Result createSound(const char* nameOrData, uint32_t mode, CreateSoundExInfo* info, Sound** sound) override
    {
        // Logged under the suggested sound type, or 0 without an info. The answer is ignored:
        // creation fails only when the real kit refuses the sound.
        Fails("createSound " + std::to_string(info != nullptr ? info->suggestedSoundType : 0));
        KitDouble().lastMode = mode;
        KitDouble().lastInfoSize = info != nullptr ? info->size : 0;
        // Cleared first, so that a later sound from memory does not appear to have the previous
        // sound's path.
        KitDouble().lastPath.clear();
        // Only with the Unicode flag is the pointer read as a zero-terminated string of 16-bit
        // units. Otherwise it may be sound data with no terminator, and the path stays empty.
        if ((mode & kModeUnicode) != 0)
            for (const char16_t* unit = reinterpret_cast<const char16_t*>(nameOrData); *unit != 0; ++unit)
                KitDouble().lastPath += *unit;
        return m_Inner->createSound(nameOrData, mode, info, sound);
    }
    Result playSound(int index, Sound* sound, bool paused, Channel** channel) override
    {
        return m_Inner->playSound(index, sound, paused, channel);
    }
    Result playDSP(int index, DSP* dsp, bool paused, Channel** channel) override
    {
        return Fails("playDSP") ? KitDouble().failResult : m_Inner->playDSP(index, dsp, paused, channel);
    }
    Result createDSP(const DSPDescription* description, DSP** dsp) override { return m_Inner->createDSP(description, dsp); }
    Result createReverb(Reverb** reverb) override { return m_Inner->createReverb(reverb); }
    Result getDSPClock(unsigned int* high, unsigned int* low) override { return m_Inner->getDSPClock(high, low); }
    Result getChannelsPlaying(int* count) override { return m_Inner->getChannelsPlaying(count); }
    Result mixBlocks(float* interleaved, int blocks) override { return m_Inner->mixBlocks(interleaved, blocks); }

private:
    // Records the call; true when it is the one to fail.
    bool Fails(const std::string& call) { return Fails(call, call); }
    // Records the call with its argument; fails for either name.
    bool Fails(const std::string& call, const std::string& detailed)
    {
        // Logged before the comparison, so a call that is made to fail appears in the list as
        // well.
        KitDouble().calls.push_back(detailed);
        return KitDouble().failCall == call || KitDouble().failCall == detailed;
    }
    // Owned: created by CreateKitDouble and released in the destructor.
    System* m_Inner;
};
} // namespace

KitDoubleSettings& KitDouble()
{
    // Created on first use, so it is ready whichever file's code asks for it first.
    static KitDoubleSettings settings;
    return settings;
}

void ResetKitDouble()
{
    // Assigning a fresh object clears the log and the overrides in one step, including any field
    // added later.
    KitDouble() = KitDoubleSettings();
}

Result CreateKitDouble(System** system)
{
    KitDouble().calls.push_back("System_Create");
    // This failure comes before the real system is made, so nothing has to be released and the
    // caller's pointer is left untouched.
    if (KitDouble().failCall == "System_Create")
        return KitDouble().failResult;
    System* inner = nullptr;
    const Result result = System_Create(&inner);
    if (result != kOK)
        return result;
    // Set on the inner system directly, before the caller sees the wrapper and can call init, and
    // so without an entry in the log.
    inner->setDSPClockStart(static_cast<unsigned int>(KitDouble().clockStart >> 32),
                            static_cast<unsigned int>(KitDouble().clockStart));
    *system = new RecordingKitSystem(inner);
    return kOK;
}

int CountKitCalls(const std::string& call)
{
    // Matches whole entries: a call logged with its argument is not found by its bare name, so
    // counting setSpeakerMode gives 0 even after the mode was set.
    return static_cast<int>(std::count(KitDouble().calls.begin(), KitDouble().calls.end(), call));
}
