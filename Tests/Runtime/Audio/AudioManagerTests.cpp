// The audio manager's start-up over the recording kit double, its speaker
// mode, its reload, its script buffers, volume, scheduled starts and update pass.
#include "Tests/Runtime/Audio/AudioTestEnvironment.h"

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "PlatformDependent/Linux/OpenALOutput.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/TestSupport/LogCapture.h"

using namespace AudioKit;

namespace
{
using AudioManagerStartup = AudioFixture;
using AudioManagerFrame = AudioFixture;

// A tenth of a second of mono sine at half scale: 4410 frames at 44100 per second. Enough for a
// test that needs a loadable clip and not its sound.
std::vector<uint8_t> ShortWAV()
{
    return EncodeClip(ClipEncoding::kWAV, MakeSineWave(440.0f, 44100, 4410, 0.5f), 44100);
}
} // namespace

// Arms the kit double to fail one call per row, then runs the whole start-up. The start-up must
// return false, log its own prefix joined to the kit's text for the code, keep that code as the
// last error and leave no script buffers behind.
TEST(AudioManagerStartupSteps, EachFailingStepLogsItsPrefixAndTheKitsTextAndEndsTheStartUp)
{
    struct Case
    {
        // Holds a call's name, or its name with an argument where the start-up makes the same call
        // several times: "createChannelGroup IgnoreMix" lets the MainMix group succeed and stops
        // the start-up further on.
        const char* failCall;
        Result result;
        // Looked for as a part of the log, so a row may give just the beginning of the kit's text.
        const char* message;
        // The setOutput row needs 0 here: finding no driver is what sends the start-up to the
        // no-sound output, and so to that call.
        int drivers;
        int dspBufferSize;
    };
    const Case cases[] = {
        {"System_Create", kErrMemory, "Audio kit failed to initialize ... There was not memory enough for the operation.", -1, 0},
        {"getNumDrivers", kErrOutputInit, "Audio kit failed to get number of drivers ... The output device could not be opened.", -1, 0},
        {"setOutput", kErrOutputInit, "Audio kit failed to initialize nosound device ... The output device could not be opened.", 0, 0},
        {"getDriverCaps", kErrOutputDriverCall, "Audio kit failed to get driver capabilities ... The output device's driver failed a call.", -1, 0},
        {"setDSPBufferSize", kErrInvalidParam, "Audio kit failed to set DSP Buffer size ... An argument lies outside what the operation takes.", -1, 512},
        {"init", kErrOutputInit, "Audio kit failed to initialize ... The output device could not be opened.", -1, 0},
        {"setStreamBufferSize", kErrInvalidParam, "Audio kit failed to initialize ... An argument lies outside", -1, 0},
        {"setCallback", kErrUnsupported, "Audio kit failed to setup system callbacks ... This object does not support that operation.", -1, 0},
        {"set3DRolloffCallback", kErrUnsupported, "Audio kit failed to setup channel callbacks ... This object does not", -1, 0},
        {"createChannelGroup MainMix", kErrMemory, "Audio kit failed to setup channel groups ... There was not memory enough for the operation.", -1, 0},
        {"getMasterChannelGroup", kErrInvalidHandle, "Audio kit failed to setup channel groups ... The handle names nothing live: a channel that ended or was taken, or an object released.", -1, 0},
        {"createChannelGroup IgnoreMix", kErrMemory, "Audio kit failed to setup channel groups ... There was not memory", -1, 0},
        {"createChannelGroup Preview", kErrMemory, "Audio kit failed to setup channel groups ... There was not memory", -1, 0},
        // A code the kit has no text for.
        {"init", static_cast<Result>(9999), "Audio kit failed to initialize ... Unknown error.", -1, 0},
        {"setSpeakerMode", kErrInvalidSpeaker, "Audio kit failed to set speaker mode ... The output cannot take that speaker mode.", -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failCall);
        // A new scope for each row gives it a manager that has not tried to start yet; a row's
        // failed start-up must not be the next row's starting point.
        AudioScope fixture;
        KitDouble().failCall = c.failCall;
        KitDouble().failResult = c.result;
        KitDouble().drivers = c.drivers;
        LogCapture log;
        AudioManager& manager = fixture.Manager();
        manager.SetDSPBufferSize(c.dspBufferSize);
        EXPECT_FALSE(manager.InitSoundSystem());
        EXPECT_TRUE(log.Contains(c.message)) << log.Console();
        EXPECT_EQ(manager.GetLastErrorCode(), c.result);
        EXPECT_EQ(manager.GetScriptBuffers(), nullptr);
        // What is left of a failed start-up takes the frame's calls.
        manager.SetVolume(0.5f);
        manager.Update();
        manager.FixedUpdate();
        CreateSoundExInfo info = {};
        info.size = sizeof(info);
        EXPECT_EQ(manager.CreateSound("missing.wav", info, kModeSoftware, false), nullptr);
    }
}

// The driver's mode is set to 7.1 so that 5.1 is not lowered before the kit sees it. The armed
// failure carries the number 5, so the second attempt with 2 goes through and the start-up
// succeeds. In the table of failing steps the same call is armed without a number, the fallback
// fails as well, and the start-up ends.
TEST_F(AudioManagerStartup, ASpeakerModeTheKitRefusesFallsBackToStereoWithItsMessage)
{
    KitDouble().failCall = "setSpeakerMode 5";
    KitDouble().controlPanelMode = kSpeaker7Point1;
    Manager().SetDefaultSpeakerMode(kSpeaker5Point1);
    LogCapture log;
    EXPECT_TRUE(Manager().InitSoundSystem());
    EXPECT_TRUE(log.Contains("Audio kit could not set speaker mode to the one specified in the project settings. "
                             "Falling back to stereo."));
    EXPECT_EQ(CountKitCalls("setSpeakerMode 2"), 1);
}

// A damaged "Default Speaker Mode" that names no mode takes the same way out,
// without handing the kit a value of no speaker mode.
TEST(AudioManagerStartupSteps, ASpeakerModeNumberThatNamesNoModeFallsBackToStereo)
{
    // Both numbers are negative, so a comparison with the driver's mode as an upper limit would
    // let them pass; the manager has to recognise that they name no mode.
    for (const int damaged : {-1, -202116109})
    {
        SCOPED_TRACE(damaged);
        AudioScope fixture;
        fixture.Manager().SetDefaultSpeakerMode(damaged);
        LogCapture log;
        EXPECT_TRUE(fixture.Manager().InitSoundSystem());
        EXPECT_TRUE(log.Contains("Falling back to stereo.")) << log.Console();
        // The damaged number must be caught before the call. Seeing the fallback's message is not
        // enough, since a refusal by the kit logs the same words.
        EXPECT_EQ(CountKitCalls("setSpeakerMode " + std::to_string(damaged)), 0);
        EXPECT_EQ(CountKitCalls("setSpeakerMode 2"), 1);
    }
}

// Having no driver is not an error: the start-up switches the output and then carries on to the
// same init call as with a driver.
TEST_F(AudioManagerStartup, NoDriverStartsOnTheNoSoundOutput)
{
    KitDouble().drivers = 0;
    EXPECT_TRUE(Manager().InitSoundSystem());
    EXPECT_EQ(CountKitCalls("setOutput 2"), 1);
    // Starts from a value other than the expected one, so a getOutput that wrote nothing would
    // fail the check.
    OutputType output = kOutputAutoDetect;
    Manager().GetSystem()->getOutput(&output);
    EXPECT_EQ(output, kOutputNoSound);
    EXPECT_EQ(CountKitCalls("init 100"), 1);
}

// The mode used is the lower of the project's and the driver's: 7.1 on a 5.1 driver gives 5.1,
// while mono on a stereo driver stays mono. The matrix mode is exempt and reaches the kit
// unchanged even on a stereo driver.
TEST(AudioManagerStartupSteps, ADefaultSpeakerModeAboveTheDriversIsLoweredToItExceptTheMatrixMode)
{
    struct Case
    {
        int defaultMode;
        SpeakerMode controlPanel;
        int active;
    };
    const Case cases[] = {
        {kSpeaker5Point1, kSpeakerStereo, kSpeakerStereo},
        {kSpeaker7Point1, kSpeaker5Point1, kSpeaker5Point1},
        {kSpeakerMono, kSpeakerStereo, kSpeakerMono},
        {kSpeakerStereo, kSpeakerStereo, kSpeakerStereo},
        {kSpeakerSRS5Point1Matrix, kSpeakerStereo, kSpeakerSRS5Point1Matrix},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.defaultMode);
        AudioScope fixture;
        KitDouble().controlPanelMode = c.controlPanel;
        AudioManager& manager = fixture.Manager();
        manager.SetDefaultSpeakerMode(c.defaultMode);
        ASSERT_TRUE(manager.InitSoundSystem());
        EXPECT_EQ(CountKitCalls("setSpeakerMode " + std::to_string(c.active)), 1);
        // None of the rows expects the raw mode, so it shows whether getSpeakerMode really wrote
        // its answer.
        SpeakerMode mode = kSpeakerRaw;
        manager.GetSystem()->getSpeakerMode(&mode);
        EXPECT_EQ(mode, c.active);
    }
}

// Starts the manager three times: first for real, then with the same settings, which must do
// nothing, then with another speaker mode, which must close the system, start it again and load
// the clip's sound anew. The call counts tell the three apart.
TEST_F(AudioManagerStartup, AChangedDefaultSpeakerModeRemakesTheSystemAndEverySound)
{
    // Held compressed, so the clip keeps its bytes for the re-made system.
    AudioClip& clip = MakeClip(EncodeClip(ClipEncoding::kOggVorbis, MakeSineWave(440.0f, 44100, 4410, 0.5f), 44100),
                               kTypeOggVorbis, kCompressedInMemory);
    StartManager();
    ASSERT_TRUE(clip.LoadSound());
    EXPECT_EQ(CountKitCalls("init 100"), 1);
    EXPECT_EQ(CountKitCalls("createSound 14"), 1);

    // Read again unchanged: nothing is re-made.
    StartManager();
    EXPECT_EQ(CountKitCalls("init 100"), 1);

    // The settings read again with another speaker mode.
    AudioManager& changed = *static_cast<AudioManager*>(Create(kAudioManagerClassID));
    // This second manager is never started. It serves to write a set of settings, which are then
    // read into the first manager the way stored settings would be.
    changed.SetDefaultSpeakerMode(kSpeakerMono);
    ByteVector stored;
    ASSERT_TRUE(WriteObjectToVector(changed, stored));
    ReadObjectFromVector(Manager(), stored);
    // Reading changes the setting alone; the system is still the old one until the manager is
    // started again.
    EXPECT_EQ(Manager().GetDefaultSpeakerMode(), kSpeakerMono);
    StartManager();
    // One close and a second init show that the old system was shut down and replaced, not
    // adjusted in place.
    EXPECT_EQ(CountKitCalls("close"), 1);
    EXPECT_EQ(CountKitCalls("init 100"), 2);
    EXPECT_EQ(CountKitCalls("setSpeakerMode 1"), 1);
    EXPECT_EQ(CountKitCalls("createSound 14"), 2);
    EXPECT_EQ(Manager().GetActiveSpeakerMode(), kSpeakerMono);
    // The clip was not asked to load again. Its sound comes from the restart, made from the
    // compressed bytes the clip kept, and has its full length of 4410 frames.
    ASSERT_NE(clip.GetSound(), nullptr);
    EXPECT_EQ(clip.GetSampleCount(), 4410u);
    EXPECT_NE(Manager().GetMainMixGroup(), nullptr);
    EXPECT_NE(Manager().GetScriptBuffers(), nullptr);
}

// The filter buffer must hold one block of whichever side is wider. With 2 outputs, 8 inputs and
// blocks of 256 that is 8 * 256 = 2048 floats; with 6 outputs and 2 inputs it is 6 * 256 = 1536.
// The clip buffer is 4096 floats in all three rows.
TEST(AudioManagerStartupSteps, ScriptBuffersHold4096ClipFloatsAndTheWiderChannelCountTimesTheBlockForFilters)
{
    struct Case
    {
        int outputs;
        int inputs;
        int block;
        size_t filterFloats;
    };
    const Case cases[] = {{2, 8, 256, 8 * 256}, {6, 2, 256, 6 * 256}, {2, 2, 1024, 2 * 1024}};
    for (const Case& c : cases)
    {
        AudioScope fixture;
        KitDouble().outputChannels = c.outputs;
        KitDouble().maxInputChannels = c.inputs;
        AudioManager& manager = fixture.Manager();
        // The block size has to be set before the start-up, which sizes the filter buffer from it.
        manager.SetDSPBufferSize(c.block);
        ASSERT_TRUE(manager.InitSoundSystem());
        ASSERT_NE(manager.GetScriptBuffers(), nullptr);
        EXPECT_EQ(manager.GetScriptBuffers()->ClipSize(), 4096u);
        EXPECT_EQ(manager.GetScriptBuffers()->FilterSize(), c.filterFloats);
        // Writable from end to end.
        manager.GetScriptBuffers()->FilterData()[c.filterFloats - 1] = 1.0f;
        manager.GetScriptBuffers()->ClipData()[4095] = 1.0f;
    }
}

// The volume lives in the running system: before the start-up the manager goes on reporting 1 and
// the main mix group starts at 1. Set again afterwards, 0.25 reaches both the manager and the
// group. A float holds 0.25 exactly, so exact comparison is fine.
TEST_F(AudioManagerStartup, AVolumeSetBeforeStartUpIsLost)
{
    Manager().SetVolume(0.25f);
    EXPECT_EQ(Manager().GetVolume(), 1.0f);
    StartManager();
    float volume = 0.0f;
    Manager().GetMainMixGroup()->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);
    Manager().SetVolume(0.25f);
    Manager().GetMainMixGroup()->getVolume(&volume);
    EXPECT_EQ(volume, 0.25f);
    EXPECT_EQ(Manager().GetVolume(), 0.25f);
}

namespace
{
// A source double: one channel, scheduled by the test.
class ScheduledSource : public AudioSourcePlayer
{
public:
    // Counts the calls so that the scheduling test can tell that one manager update reaches the
    // source exactly once.
    void Update() override { ++updates; }
    void FixedUpdate() override {}
    // Having a channel is all that playing means here; the manager sees the source as playing from
    // the moment the test hands it one.
    bool IsPlaying() override { return channel != nullptr; }
    void Pause() override {}
    void PlayUndelayed() override {}
    void SetOneShotsPaused(bool) override {}
    void StopForReuse() override {}
    Channel* GetChannel() override { return channel; }
    bool GetPausedFlag() override { return false; }
    Channel* channel = nullptr;
    int updates = 0;
};
} // namespace

// The clock and the delay are 64-bit numbers handled as pairs of 32-bit words, so a carry from the
// low word must reach the high one. 0xFFFFF000 + 0x2000 is 0x100001000: high word 1, low word
// 0x1000. In the last row the high words 1 and 3 give 5, not 4, because the low words carry.
TEST(AudioManagerScheduling, AScheduledStartIsPlacedAtTheClockPlusItsDelayAcrossTheLowWordsCarry)
{
    struct Case
    {
        const char* name;
        uint64_t clock;
        uint64_t delay;
    };
    const Case cases[] = {
        {"no delay: only unpaused", 1000, 0},
        {"within the low word", 1000, 5000},
        {"carrying out of the low word", 0xFFFFF000ull, 0x2000},
        {"with a high word of its own", 0x1FFFFFFF0ull, 0x300000020ull},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // On demand: the clock moves only when the test renders.
        OpenALLoopbackOutput loopback;
        // Declared after the loopback output and therefore destroyed before it, so the output
        // outlives the manager that runs on it.
        AudioScope fixture;
        AudioKit::SetPlatformOutput(&loopback);
        // Set before the start-up, so the system begins with its clock already at the row's value.
        KitDouble().clockStart = c.clock;
        AudioClip& clip = fixture.MakeClip(ShortWAV(), kTypeWAV, 0);
        AudioManager& manager = fixture.Manager();
        ASSERT_TRUE(manager.InitSoundSystem());
        ASSERT_TRUE(clip.LoadSound());
        ScheduledSource source;
        source.channel = clip.CreateChannel(&source);
        ASSERT_NE(source.channel, nullptr);
        // The low word goes first here, while getDelay below hands back the high word first.
        manager.ScheduleSource(source, static_cast<uint32_t>(c.delay), static_cast<uint32_t>(c.delay >> 32));
        manager.Update();
        // Starts as true, so the check passes only if the channel reports that the update unpaused
        // it.
        bool paused = true;
        source.channel->getPaused(&paused);
        EXPECT_FALSE(paused);
        EXPECT_EQ(source.updates, 1);
        unsigned int startHigh = 0, startLow = 0;
        source.channel->getDelay(kDelayDSPClockStart, &startHigh, &startLow);
        EXPECT_EQ((uint64_t(startHigh) << 32) | startLow, c.clock + c.delay);
        // The source is a local of this round; the manager must let go of it before it is
        // destroyed.
        manager.RemoveSource(source);
    }
}

// Pass 1 is the fixed step and pass 2 the ordinary one. The rigidbody on Root must be found from
// Leaf, two levels down, which means the search climbs through all parents and not just the
// nearest.
TEST_F(AudioManagerFrame, TheUpdatePassIsTheFixedStepWithARigidbodyOnTheObjectOrAnAncestor)
{
    Transform& root = MakeTransform("Root");
    Transform& middle = MakeTransform("Middle", &root);
    Transform& leaf = MakeTransform("Leaf", &middle);
    Transform& other = MakeTransform("Other");
    Transform& alone = MakeTransform("Alone");
    // Asked before a rigidbody exists, to show that the later 1 comes from adding it.
    EXPECT_EQ(AudioManager::GetUpdatePass(leaf.GetGameObject()), 2);
    auto addRigidbody = [this](GameObject& gameObject) {
        Component* body = static_cast<Component*>(Create(kRigidbodyClassID));
        body->Reset();
        gameObject.AddComponentInternal(body);
    };
    addRigidbody(root.GetGameObject());
    addRigidbody(alone.GetGameObject());
    EXPECT_EQ(AudioManager::GetUpdatePass(leaf.GetGameObject()), 1);
    EXPECT_EQ(AudioManager::GetUpdatePass(middle.GetGameObject()), 1);
    EXPECT_EQ(AudioManager::GetUpdatePass(alone.GetGameObject()), 1);
    // Other is a root of its own without a body, so bodies elsewhere in the scene must not count.
    EXPECT_EQ(AudioManager::GetUpdatePass(other.GetGameObject()), 2);
}

// Stored data is laid out by this order and these names, spaces included. Renaming or moving a
// field changes the layout, and this test is where it shows.
TEST_F(AudioManagerStartup, TheSettingsAreStoredInTheirOrderWithTheVolumesFlag)
{
    TypeTree tree;
    BuildTypeTreeForObject(Manager(), tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    // After the manager base's (empty) fields.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Volume", "Rolloff Scale", "m_SpeedOfSound", "Doppler Factor",
                                               "Default Speaker Mode", "m_DSPBufferSize"}));
    ASSERT_FALSE(tree.m_Children.empty());
    EXPECT_NE(tree.m_Children.front().m_MetaFlag & 2048u, 0u);
    // The child at index 4 is "Default Speaker Mode". It is stored as a signed integer, so a
    // damaged negative number can arrive from the data, the case the speaker mode fallback covers.
    EXPECT_EQ(std::next(tree.m_Children.begin(), 4)->m_Type, "SInt32");
}
