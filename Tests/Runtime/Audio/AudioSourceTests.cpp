// The audio source's playback: the limits a loaded source is held to, play,
// pause and resume, restarts, scheduled starts, clips, time and the player's
// pause.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "Tests/Runtime/Audio/AudioSourceTestSupport.h"
#include "Tests/TestSupport/LogCapture.h"

using namespace AudioKit;

namespace
{
using AudioSourcePlayback = AudioSourceFixture;

// A missing channel or a failed call counts as not paused. An expected true therefore also proves
// that the channel exists, but an expected false does not.
bool ChannelPaused(Channel* channel)
{
    bool paused = false;
    return channel != nullptr && channel->getPaused(&paused) == kOK && paused;
}

// Counts in samples of the clip, not in seconds or output frames. The channel must not be null.
unsigned int ChannelPosition(Channel* channel)
{
    unsigned int position = 0;
    channel->getPosition(&position, kTimeUnitPCM);
    return position;
}

TEST_F(AudioSourcePlayback, ALoadedSourceIsHeldToItsLimits)
{
    struct Case
    {
        const char* field;
        double stored;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        float (*read)(AudioSource&);
        float expected;
    };
    auto volume = [](AudioSource& s) { return s.GetVolume(); };
    auto pitch = [](AudioSource& s) { return s.GetPitch(); };
    auto priority = [](AudioSource& s) { return float(s.GetPriority()); };
    auto doppler = [](AudioSource& s) { return s.GetDopplerLevel(); };
    auto minDistance = [](AudioSource& s) { return s.GetMinDistance(); };
    auto maxDistance = [](AudioSource& s) { return s.GetMaxDistance(); };
    // Values outside a range land on its nearer end, and NaN on the lower one. Pitch runs from -3
    // to 3, so -2 is kept and -7 becomes -3. The maximum distance ends just above 1 rather than at
    // 0.5.
    const Case cases[] = {
        {"m_Volume", 1.5, volume, 1.0f},          {"m_Volume", -0.5, volume, 0.0f},
        {"m_Volume", kNaN, volume, 0.0f},         {"m_Pitch", 4.0, pitch, 3.0f},
        {"m_Pitch", -2.0, pitch, -2.0f},          {"m_Pitch", -7.0, pitch, -3.0f},
        {"Priority", 300, priority, 255.0f},      {"Priority", -5, priority, 0.0f},
        {"DopplerLevel", 6.0, doppler, 5.0f},     {"DopplerLevel", -1.0, doppler, 0.0f},
        {"MinDistance", -3.0, minDistance, 0.0f}, {"MinDistance", kNaN, minDistance, 0.0f},
        {"MaxDistance", 0.5, maxDistance, 1.0f + 1e-6f}, {"MaxDistance", kNaN, maxDistance, 1.0f + 1e-6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored));
        AudioSource& source = MakeSource("source", nullptr);
        StoredFieldSetter setter(c.field, c.stored);
        source.Transfer(setter);
        // Transfer only stores the raw value; the limits are applied by this call, which must
        // follow it.
        source.CheckConsistency();
        EXPECT_FLOAT_EQ(c.read(source), c.expected);
    }
}

TEST_F(AudioSourcePlayback, EmptyCurvesGetTheirDefaultKeysAndASingleKeyIsHeldToZeroToOne)
{
    AudioSource& source = MakeSource("source", nullptr);
    source.GetRolloffCurve().SetKeys(nullptr, 0);
    source.GetPanLevelCurve().SetKeys(nullptr, 0);
    // Each key is a time and a value, so the first lies at 0.5 with the value 3, above the range,
    // and the second at 0 with -1, below it.
    const AnimationCurve::KeyframeType tooLoud(0.5f, 3.0f), belowZero(0.0f, -1.0f);
    source.GetSpreadCurve().SetKeys(&belowZero, 1);
    source.CheckConsistency();
    // An empty rolloff curve becomes a fall from 1 at time 0 to 0 at time 1, and an empty pan
    // level curve a single key of 1. The spread curve had a key, so it keeps it, with -1 raised to
    // 0.
    ASSERT_EQ(source.GetRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(0).time, 0.0f);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(1).time, 1.0f);
    EXPECT_EQ(source.GetRolloffCurve().GetKey(1).value, 0.0f);
    ASSERT_EQ(source.GetPanLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).value, 1.0f);
    ASSERT_EQ(source.GetSpreadCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetSpreadCurve().GetKey(0).value, 0.0f);

    source.GetPanLevelCurve().SetKeys(&tooLoud, 1);
    source.Reset();
    // Reset empties all three and fills them again.
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).value, 1.0f);
    // The time tells a new key from the old one held to its limits, which would still be at 0.5.
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).time, 0.0f);
    source.GetPanLevelCurve().SetKeys(&tooLoud, 1);
    source.CheckConsistency();
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).value, 1.0f);
    // Only the value is limited, from 3 to 1; the key stays at its time.
    EXPECT_EQ(source.GetPanLevelCurve().GetKey(0).time, 0.5f);
}

// The channel's frequency is the pitch times the clip's sample rate, and the sign must survive the
// product: -2 * 44100 = -88200.
TEST_F(AudioSourcePlayback, ANegativePitchReachesTheKitAsANegativeFrequency)
{
    AudioSource& source = MakeSource("source", &MakeToneClip(0.5f));
    StoredFieldSetter setter("m_Pitch", -2.0);
    source.Transfer(setter);
    source.CheckConsistency();
    source.Play();
    ASSERT_NE(source.GetChannel(), nullptr);
    float frequency = 0.0f;
    source.GetChannel()->getFrequency(&frequency);
    EXPECT_FLOAT_EQ(frequency, -2.0f * 44100.0f);
}

TEST_F(AudioSourcePlayback, PlayOnADisabledSourceOnlyWarns)
{
    AudioSource& source = MakeSource("source", &MakeToneClip(0.5f));
    source.SetEnabled(false);
    // The capture starts after the setup, so the single message counted is the one from Play.
    LogCapture log;
    source.Play();
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Can not play a disabled audio source");
    EXPECT_EQ(source.GetChannel(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
}

// Play does one of two things, by the state of the source: a paused one goes on from where it was
// on the same channel, a playing one starts over from its start position. That position is 0.25 s
// * 44100 = 11025 samples, which the checks below use to tell the two apart.
TEST_F(AudioSourcePlayback, PlayResumesAPausedSourceOnItsChannelAndRestartsAPlayingOne)
{
    AudioSource& source = MakeSource("source", &MakeToneClip(1.0f));
    // Every new channel starts here.
    source.SetTime(0.25f);
    source.Play();
    Manager().Update();
    Render(4096);
    Channel* first = source.GetChannel();
    ASSERT_NE(first, nullptr);
    source.Pause();
    EXPECT_TRUE(ChannelPaused(first));
    EXPECT_FALSE(source.IsPlaying());
    const unsigned int pausedAt = ChannelPosition(first);
    // The rendered samples moved the channel beyond its start, so a resume can't be mistaken for a
    // restart.
    EXPECT_GT(pausedAt, 11025u);

    source.Play();
    EXPECT_EQ(source.GetChannel(), first);
    EXPECT_FALSE(ChannelPaused(first));
    // Nothing is rendered between the pause and this check, so the position must match exactly.
    EXPECT_EQ(ChannelPosition(first), pausedAt);

    source.Play();
    Channel* restarted = source.GetChannel();
    ASSERT_NE(restarted, nullptr);
    // Back at the start position, not at 0 and not at the place it had reached.
    EXPECT_EQ(ChannelPosition(restarted), 11025u);
    Manager().Update();
    EXPECT_TRUE(source.IsPlaying());
}

// Play leaves the channel paused, and the next update turns the delay into a start on the DSP
// clock. The delay is thus counted from the clock at the update, not from the clock at the call to
// Play.
TEST_F(AudioSourcePlayback, ADelayedPlayStartsAtTheNextUpdatesClockPlusTheDelay)
{
    AudioSource& source = MakeSource("source", &MakeToneClip(1.0f));
    Render(3000);
    source.Play(12345, 0);
    ASSERT_TRUE(ChannelPaused(source.GetChannel()));
    // Moves the clock between Play and the update. Without it both would see the same time and the
    // test could not tell which one the delay is added to.
    Render(2048);
    unsigned int high = 0, low = 0;
    Manager().GetSystem()->getDSPClock(&high, &low);
    Manager().Update();
    unsigned int startHigh = 0, startLow = 0;
    source.GetChannel()->getDelay(kDelayDSPClockStart, &startHigh, &startLow);
    // The kit hands out its 64-bit clock as two 32-bit halves, which are joined before the delay
    // is added.
    EXPECT_EQ((uint64_t(startHigh) << 32) | startLow, ((uint64_t(high) << 32) | low) + 12345);
    // The channel is no longer paused, although its start lies ahead: the kit now does the
    // waiting.
    EXPECT_FALSE(ChannelPaused(source.GetChannel()));
}

TEST_F(AudioSourcePlayback, TheSameClipKeepsPlayingAndAnotherStops)
{
    AudioClip& clip = MakeToneClip(1.0f);
    AudioSource& source = MakeSource("source", &clip);
    source.Play();
    Manager().Update();
    source.SetAudioClip(PPtr<AudioClip>(&clip));
    EXPECT_TRUE(source.IsPlaying());
    source.SetAudioClip(PPtr<AudioClip>(&MakeToneClip(1.0f)));
    // Another clip drops the channel within the call; no update is needed.
    EXPECT_EQ(source.GetChannel(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourcePlayback, PlayWithoutClipOrFilterWarnsWithTheObjectsName)
{
    AudioSource& source = MakeSource("Silent Speaker", nullptr);
    LogCapture log;
    source.Play();
    EXPECT_EQ(log.Count("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                        "audiosource (Silent Speaker)."),
              1);
    EXPECT_EQ(source.GetChannel(), nullptr);
}

// The player's pause stops each playing source but must remember which ones it stopped. When it
// ends, only those may go on, and a source paused on its own before stays paused.
TEST_F(AudioSourcePlayback, ASourcePausedBeforeThePlayersPauseStaysPausedAfterIt)
{
    AudioClip& clip = MakeToneClip(1.0f);
    AudioSource& playing = MakeSource("playing", &clip);
    AudioSource& paused = MakeSource("paused", &clip);
    playing.Play();
    paused.Play();
    Manager().Update();
    paused.Pause();
    Manager().SetPause(true);
    EXPECT_FALSE(playing.IsPlaying());
    // The channel is kept through the pause, so the source can go on from the same place.
    EXPECT_TRUE(ChannelPaused(playing.GetChannel()));
    Manager().SetPause(false);
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_TRUE(ChannelPaused(paused.GetChannel()));
}

// Negative and NaN times used to become huge unsigned positions.
TEST_F(AudioSourcePlayback, SetTimeHoldsNegativeAndNaNTimesAtTheStart)
{
    // SetTime works in two ways, and each case tries both. Without a channel it sets the start
    // position in samples, 0.5 * 44100 = 22050; with one it moves the channel, read here in
    // milliseconds as 500.
    struct Case
    {
        float seconds;
        uint32_t startPosition;
        unsigned int channelMS;
    };
    // NaN is tried with both signs, since a check of the sign alone would treat them differently.
    const Case cases[] = {{0.5f, 22050, 500}, {-1.0f, 0, 0}, {kNaN, 0, 0}, {-kNaN, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        AudioSource& source = MakeSource("source", &MakeToneClip(1.0f));
        source.SetTime(c.seconds);
        EXPECT_EQ(source.GetStartPosition(), c.startPosition);
        // Puts the start position back to 0, so the 500 ms expected below can only come from the
        // SetTime after Play.
        source.SetTime(0.0f);
        source.Play();
        source.SetTime(c.seconds);
        // A value no case expects, so a read that stores nothing fails.
        unsigned int ms = 12345;
        source.GetChannel()->getPosition(&ms, kTimeUnitMS);
        EXPECT_EQ(ms, c.channelMS);
        source.Stop();
    }
}
} // namespace

namespace
{
// Whether the group hangs under the manager's "MainMix".
bool UnderMainMix(AudioManager& manager, ChannelGroup* group)
{
    // A null group or a failed call gives false, so a true result also shows that the group is
    // still known to the kit.
    ChannelGroup* parent = nullptr;
    return group != nullptr && group->getParentGroup(&parent) == kOK && parent == manager.GetMainMixGroup();
}

float Peak(const std::vector<float>& interleaved)
{
    // Takes the absolute value, as a sine's loudest sample may be a negative one. Without samples
    // the peak is 0.
    float peak = 0.0f;
    for (float value : interleaved)
        peak = std::max(peak, std::fabs(value));
    return peak;
}
} // namespace

// A changed speaker mode closes the system, whose close frees every group it
// made: a source that was stopped (in no list of the manager) still held its
// two, and played into freed groups after the re-make.
TEST_F(AudioSourcePlayback, AReMadeSystemGivesEverySourceNewGroupsAndStopsThePlayingOnes)
{
    // Held compressed, so the clip keeps its bytes for the re-made system.
    AudioClip& clip = MakeClip(EncodeClip(ClipEncoding::kOggVorbis, MakeSineWave(440.0f, 44100, 44100, 0.5f), 44100),
                               kTypeOggVorbis, kCompressedInMemory);
    clip.FinishLoad(0);
    AudioSource& playing = MakeSource("playing", &clip);
    AudioSource& stopped = MakeSource("stopped", &clip);
    playing.SetLoop(true);
    playing.Play();
    stopped.Play();
    stopped.Stop();
    Manager().Update();
    // Makes sure the stopped source does hold a group of the first system; otherwise the checks
    // after the re-make would prove nothing about it.
    ASSERT_TRUE(UnderMainMix(Manager(), stopped.GetDryGroup()));
    const int groupsBefore = CountKitCalls("createChannelGroup Dry Group");

    // The new mode takes effect when the manager's load is finished a second time, which closes
    // the running system and makes another.
    Manager().SetDefaultSpeakerMode(kSpeakerMono);
    StartManager();
    ASSERT_EQ(CountKitCalls("close"), 1);
    // One new dry group for each of the two sources, counted from the log of the kit's calls.
    EXPECT_EQ(CountKitCalls("createChannelGroup Dry Group"), groupsBefore + 2);
    for (AudioSource* source : {&playing, &stopped})
    {
        SCOPED_TRACE(source->GetGameObject().GetName());
        // The looping source does not start again by itself: its channel belonged to the closed
        // system.
        EXPECT_EQ(source->GetChannel(), nullptr);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_TRUE(UnderMainMix(Manager(), source->GetDryGroup()));
        EXPECT_TRUE(UnderMainMix(Manager(), source->GetWetGroup()));
    }
    ASSERT_NE(clip.GetSound(), nullptr);

    // Both play again, through their new groups, on the mono output.
    stopped.Play();
    // Both starts come before the same update and both clips begin at 0, so the two sines add up
    // instead of cancelling each other.
    playing.Play();
    Manager().Update();
    ASSERT_EQ(loopback.Channels(), 1);
    std::vector<float> out(4096);
    // In mono a frame is one float, so the size of the buffer is also its number of frames. The
    // fixture's Render assumes two channels and is not used here.
    loopback.Render(out.data(), static_cast<int>(out.size()));
    EXPECT_TRUE(stopped.IsPlaying());
    // Two sines of 0.5 in step: both sound.
    EXPECT_GT(Peak(out), 0.9f);
}

// A damaged file may hold a second audio manager: it finds the output in use
// by the first, and its close touches only its own system, never the sources
// and clips of the manager in the slot, nor the output they play into.
TEST_F(AudioSourcePlayback, ASecondManagerOutsideTheSlotLeavesTheSourcesAndClipsAlone)
{
    // A clip that is not 3D needs no listener, and distance can't lower the peak checked at the
    // end.
    AudioClip& clip = MakeToneClip(1.0f, false);
    AudioSource& source = MakeSource("source", &clip);
    source.SetLoop(true);
    source.Play();
    Manager().Update();
    ASSERT_TRUE(source.IsPlaying());
    // Made directly instead of through Create, since the test destroys it itself and the scope
    // would destroy it a second time. It is not put in the context's slot, which keeps the first
    // manager.
    AudioManager* second =
        static_cast<AudioManager*>(CreateObjectFromClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
    second->SetDefaultSpeakerMode(kSpeakerMono);
    {
        LogCapture log;
        second->FinishLoad(0);
        EXPECT_TRUE(log.Contains("Audio kit failed to initialize ... The output device is in use elsewhere."))
            << log.Console();
    }
    // Although the output was refused, the second manager still has a system, so destroying it
    // does run a close.
    ASSERT_NE(second->GetSystem(), nullptr);
    DestroyEngineObject(second);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(UnderMainMix(Manager(), source.GetDryGroup()));
    EXPECT_NE(clip.GetSound(), nullptr);
    // Two floats for each of the 2048 frames. The tone's amplitude is 0.5, so a peak above 0.4
    // shows that the first manager's sound still reaches the output.
    std::vector<float> out(2 * 2048);
    loopback.Render(out.data(), 2048);
    EXPECT_GT(Peak(out), 0.4f);
}
