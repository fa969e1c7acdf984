// The mixer through the loopback device: starts on the DSP clock, channel
// stealing by priority, group volumes and DSP chains, and the 3D update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Tests/Runtime/Audio/Kit/AudioKitTestSupport.h"

using namespace AudioKit;

namespace
{
const uint32_t k2DSample = kModeSoftware | kMode2D | kModeLoopOff | kModeOpenMemory;
const uint32_t k3DSample = kModeSoftware | kMode3D | kModeLoopOff | kModeOpenMemory;

// A constant level: every frame of it is exactly 0.5 after 16-bit PCM.
std::vector<uint8_t> Level(int frames)
{
    return EncodeClip(ClipEncoding::kWAV, std::vector<float>(size_t(frames), 0.5f), 44100);
}

// Gives the frame, not the index: in stereo, a first non-zero value at index 601 is frame 300.
// Complete silence gives -1, which no expected delay can equal.
int FirstNonZeroFrame(const std::vector<float>& interleaved, int channels)
{
    for (size_t i = 0; i < interleaved.size(); ++i)
        if (interleaved[i] != 0.0f)
            return static_cast<int>(i / channels);
    return -1;
}
} // namespace

TEST(AudioKitMixer, AChannelDelayedToADSPClockSoundsFromThatOutputFrameOn)
{
    struct Case
    {
        const char* name;
        uint64_t clockStart;
        uint64_t delay;
    };
    // The last start lies past a carry out of the clock's low word.
    const Case cases[] = {
        {"no delay", 0, 0},
        {"inside the first block", 0, 300},
        {"blocks later", 0, 5000},
        {"across the low word's carry", 0xFFFFFFFFull - 1500, 3000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Blocks of 512 frames put a delay of 300 inside the first block and one of 5000 inside
        // the tenth, so starts in the middle of a block are covered both at once and after whole
        // silent blocks.
        LoopbackKit kit(512, c.clockStart);
        Sound* sound = kit.Create(Level(8000), k2DSample, kTypeWAV);
        ASSERT_NE(sound, nullptr);
        unsigned int high = 0, low = 0;
        kit.system->getDSPClock(&high, &low);
        EXPECT_EQ((uint64_t(high) << 32) | low, c.clockStart);
        Channel* channel = nullptr;
        // Started paused, so that no frame can be mixed before the delay is set.
        ASSERT_EQ(kit.system->playSound(kChannelFree, sound, true, &channel), kOK);
        // The engine's 64-bit sum of clock and delay, word by word.
        const uint64_t low64 = uint64_t(low) + uint32_t(c.delay);
        // For the carry row, low is 0xFFFFFFFF - 1500; adding 3000 gives 2^32 + 1499, so the start
        // is high word 1, low word 1499. Without the carried 1 the start would lie far behind the
        // clock.
        const unsigned startHigh = high + static_cast<unsigned>(c.delay >> 32) + static_cast<unsigned>(low64 >> 32);
        const unsigned startLow = static_cast<unsigned>(low64);
        // The first row sets no delay at all, so it covers a channel that was never given a start
        // time.
        if (c.delay != 0)
        {
            ASSERT_EQ(channel->setDelay(kDelayDSPClockStart, startHigh, startLow), kOK);
        }
        channel->setPaused(false);
        const std::vector<float> out = kit.Render(8192);
        EXPECT_EQ(FirstNonZeroFrame(out, 2), static_cast<int>(c.delay));
        // The first sounding frame must already have the full level on both sides: a start is
        // neither faded in nor blended with the silence before it.
        EXPECT_EQ(out[size_t(c.delay) * 2], 0.5f);
        EXPECT_EQ(out[size_t(c.delay) * 2 + 1], 0.5f);
    }
}

TEST(AudioKitMixer, AnEndedChannelsHandleIsInvalidAndItsSlotIsFreeAgain)
{
    LoopbackKit kit(256);
    // With blocks of 256 frames, the 300 frames end 44 frames into the second block, so the end is
    // not on a block border.
    Sound* sound = kit.Create(Level(300), k2DSample, kTypeWAV);
    Channel* channel = nullptr;
    ASSERT_EQ(kit.system->playSound(kChannelFree, sound, false, &channel), kOK);
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), kOK);
    EXPECT_TRUE(playing);
    const std::vector<float> out = kit.Render(1024);
    EXPECT_EQ(out[299 * 2], 0.5f);
    EXPECT_EQ(out[300 * 2], 0.0f);
    // The pointer can still be called after the channel has ended: the call answers with an error
    // and also writes false over the true left from before.
    EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);
    EXPECT_EQ(channel->setVolume(1.0f), kErrInvalidHandle);
}

// Played at another rate than the output's, a sound read between its frames
// stops at its end, in whichever block that falls, and reads nothing after it
// in the blocks that follow; a looping one sounds throughout.
TEST(AudioKitMixer, ASoundPlayedAtAnotherRateStopsAtItsEndAndReadsNothingPastIt)
{
    struct Case
    {
        const char* name;
        float frequency;
        uint32_t loop;
        int soundingFrames; // output frames with the level; -1: all of them
    };
    // A sound of 300 frames lasts 300 * 44100 / frequency output frames: 441 at 30000 Hz, and
    // 220.5, so 221, at 60000 Hz. With blocks of 256 the first ends in the second block and the
    // other in the first.
    const Case cases[] = {
        {"once, slower", 30000.0f, kModeLoopOff, 441},
        {"once, faster", 60000.0f, kModeLoopOff, 221},
        {"looping, slower", 30000.0f, kModeLoopNormal, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackKit kit(256);
        Sound* sound = kit.Create(Level(300), kModeSoftware | kMode2D | kModeOpenMemory | c.loop, kTypeWAV);
        ASSERT_NE(sound, nullptr);
        Channel* channel = nullptr;
        ASSERT_EQ(kit.system->playSound(kChannelFree, sound, true, &channel), kOK);
        ASSERT_EQ(channel->setFrequency(c.frequency), kOK);
        channel->setPaused(false);
        const std::vector<float> out = kit.Render(2048);
        const int frames = static_cast<int>(out.size() / 2);
        int sounding = 0;
        for (int f = 0; f < frames; ++f)
            if (out[size_t(f) * 2] != 0.0f)
                ++sounding;
        if (c.soundingFrames < 0)
        {
            EXPECT_EQ(sounding, frames);
            continue;
        }
        // One frame of tolerance, since the end can fall between two output frames.
        EXPECT_NEAR(sounding, c.soundingFrames, 1);
        EXPECT_EQ(out[size_t(frames - 1) * 2], 0.0f);
        bool playing = true;
        channel->isPlaying(&playing);
        EXPECT_FALSE(playing) << "the channel ended";
    }
}

namespace
{
// 4000 frames at 0.25, then 4000 at 0.5: which half sounds shows the direction.
std::vector<uint8_t> TwoLevels()
{
    std::vector<float> frames(8000, 0.25f);
    std::fill(frames.begin() + 4000, frames.end(), 0.5f);
    return EncodeClip(ClipEncoding::kWAV, frames, 44100);
}
} // namespace

// The engine hands a negative pitch on as a negative frequency: it is kept,
// and a sample plays backwards from where it stands, to its start (once) or
// round past it from its end (looping). A stream, decoded only forwards, and
// a channel of frequency 0 stand still in silence; muting silences a channel
// without losing its volume.
TEST(AudioKitMixer, ANegativeFrequencyPlaysASampleBackwardsAndIsKept)
{
    struct Case
    {
        const char* name;
        float frequency;
        uint32_t extraMode;
        unsigned int startFrame;
        bool mute;
        float at100, at5000, at9000; // output frames 100, 5000 and 9000
        bool endsByItself;
    };
    // Output frame n reads source frame n forwards and 7999 - n backwards from the end: frame 5000
    // is then source 2999, in the 0.25 half, and frame 9000 lies before the start, so silent.
    // Looping backwards from 0 wraps at once, so frame 100 reads near 7900 (0.5), frame 5000 near
    // 3000 (0.25) and frame 9000, on its second round, near 7000 (0.5).
    const Case cases[] = {
        {"forwards, once", 44100.0f, kModeLoopOff, 0, false, 0.25f, 0.5f, 0.0f, true},
        {"backwards from the end, once", -44100.0f, kModeLoopOff, 7999, false, 0.5f, 0.25f, 0.0f, true},
        {"backwards from the start, looping", -44100.0f, kModeLoopNormal, 0, false, 0.5f, 0.25f, 0.5f, false},
        {"backwards as a stream: still", -44100.0f, kModeLoopOff | kModeCreateStream, 0, false, 0.0f, 0.0f, 0.0f, false},
        {"zero: still", 0.0f, kModeLoopOff, 0, false, 0.0f, 0.0f, 0.0f, false},
        {"muted", 44100.0f, kModeLoopNormal, 0, true, 0.0f, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackKit kit(512);
        Sound* sound = kit.Create(TwoLevels(), kModeSoftware | kMode2D | kModeOpenMemory | c.extraMode, kTypeWAV);
        ASSERT_NE(sound, nullptr);
        Channel* channel = nullptr;
        ASSERT_EQ(kit.system->playSound(kChannelFree, sound, true, &channel), kOK);
        // Position, frequency and mute are set while the channel is paused, so the first rendered
        // frame already obeys them. Playing once backwards from frame 0 would end almost at once,
        // hence the start at 7999 in that row.
        ASSERT_EQ(channel->setPosition(c.startFrame, kTimeUnitPCM), kOK);
        channel->setFrequency(c.frequency);
        channel->setMute(c.mute);
        channel->setPaused(false);
        const std::vector<float> out = kit.Render(10240);
        EXPECT_NEAR(out[100 * 2], c.at100, 1e-4f);
        EXPECT_NEAR(out[5000 * 2], c.at5000, 1e-4f);
        EXPECT_NEAR(out[9000 * 2], c.at9000, 1e-4f);
        bool playing = false;
        channel->isPlaying(&playing);
        // A channel that stands still or is muted must go on counting as playing; only reaching an
        // end that does not loop finishes it.
        EXPECT_EQ(playing, !c.endsByItself);
        // An ended channel's handle is invalid, so its settings can no longer be read back.
        if (c.endsByItself)
            continue;
        // The starting values differ from the expected ones, so a getter that writes nothing fails
        // the test.
        float frequency = 1.0f, volume = 0.0f;
        bool muted = !c.mute;
        channel->getFrequency(&frequency);
        channel->getVolume(&volume);
        channel->getMute(&muted);
        EXPECT_EQ(frequency, c.frequency);
        EXPECT_EQ(volume, 1.0f);
        EXPECT_EQ(muted, c.mute);
    }
}

TEST(AudioKitMixer, AllChannelsBusyStealsTheLeastImportantUnlessTheNewSoundIsLessImportant)
{
    LoopbackKit kit;
    Sound* sound = kit.Create(Level(44100), k2DSample, kTypeWAV);
    // As many channels as the kit is initialised with, so the loop below uses up every slot;
    // paused channels hold theirs too.
    std::vector<Channel*> channels(100);
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(kit.system->playSound(kChannelFree, sound, true, &channels[i]), kOK);
        // A larger number means less important: channel 42 at 200 is the one to lose its slot, as
        // a new sound comes in at 128, between 200 and 10.
        channels[i]->setPriority(i == 42 ? 200 : 10);
    }
    Channel* extra = nullptr;
    ASSERT_EQ(kit.system->playSound(kChannelFree, sound, true, &extra), kOK);
    bool playing = false;
    EXPECT_EQ(channels[42]->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(channels[41]->isPlaying(&playing), kOK);
    // Now every channel is more important (10) than a new one would be (128 after this).
    extra->setPriority(10);
    Channel* refused = nullptr;
    EXPECT_EQ(kit.system->playSound(kChannelFree, sound, true, &refused), kErrChannelAlloc);
    EXPECT_EQ(refused, nullptr);
}

namespace
{
// Halves the signal and counts its runs through the user pointer from the DSP's description. The
// length is in frames, so the loop covers length times channels interleaved values.
Result HalveAndCount(DSP* dsp, const float* in, float* out, unsigned int length, int inChannels, int)
{
    void* user = nullptr;
    dsp->getUserData(&user);
    ++*static_cast<int*>(user);
    for (unsigned int i = 0; i < length * unsigned(inChannels); ++i)
        out[i] = in[i] * 0.5f;
    return kOK;
}
} // namespace

TEST(AudioKitMixer, GroupVolumesMultiplyDownTheTreeAndADSPChainRunsOncePerBlockUnlessBypassed)
{
    LoopbackKit kit(512);
    ChannelGroup* master = nullptr;
    ChannelGroup* mix = nullptr;
    ChannelGroup* inner = nullptr;
    kit.system->getMasterChannelGroup(&master);
    kit.system->createChannelGroup("Mix", &mix);
    kit.system->createChannelGroup("Inner", &inner);
    master->addGroup(mix);
    mix->addGroup(inner);
    mix->setVolume(0.5f);
    inner->setVolume(0.5f);
    // Mix already contains Inner, so this would close a circle in the tree; it must be refused and
    // leave the groups as they were for the levels below.
    EXPECT_EQ(inner->addGroup(mix), kErrDSPConnection);

    int calls = 0;
    DSPDescription description = {"halve", 0, &HalveAndCount, &calls};
    DSP* dsp = nullptr;
    ASSERT_EQ(kit.system->createDSP(&description, &dsp), kOK);
    inner->addDSP(dsp);

    Sound* sound = kit.Create(Level(44100), k2DSample, kTypeWAV);
    Channel* channel = nullptr;
    kit.system->playSound(kChannelFree, sound, false, &channel);
    // The sound already plays, but nothing is mixed until mixBlocks is called, so even the first
    // block goes through Inner.
    channel->setChannelGroup(inner);
    // Two blocks of 512 stereo frames, 2048 values; index 2047 is the right side of the last
    // frame, so the check there covers the second block too.
    std::vector<float> out(2 * 512 * 2);
    kit.system->mixBlocks(out.data(), 2);
    // The level 0.5, Mix's volume, Inner's volume and the DSP each halve: 0.0625. The volumes must
    // multiply down the tree, not replace one another.
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.5f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(out[2047], 0.5f * 0.5f * 0.5f * 0.5f);
    EXPECT_EQ(calls, 2);
    dsp->setBypass(true);
    kit.system->mixBlocks(out.data(), 2);
    // A bypassed DSP passes the signal through unhalved, giving 0.125, and is not called: the
    // count stays at 2.
    EXPECT_FLOAT_EQ(out[0], 0.5f * 0.5f * 0.5f);
    EXPECT_EQ(calls, 2);

    // A released group hands its channels to the master; stopping a group stops its channels.
    int count = -1;
    inner->getNumChannels(&count);
    EXPECT_EQ(count, 1);
    inner->release();
    kit.system->mixBlocks(out.data(), 1);
    // The full 0.5 shows that the channel went to the master and not to Mix, the released group's
    // parent, where it would sound at 0.25.
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    master->stop();
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
    // The master group belongs to the system and cannot be released by a caller.
    EXPECT_EQ(master->release(), kErrBadCommand);
}

namespace
{
// A global, because the rolloff callback gets only the channel and the distance, with no pointer
// to a test's own data. It has to be cleared for each case, or the count of calls would add up
// over the rows.
std::vector<float> gRolloffDistances;
float HalfGainRolloff(Channel*, float distance)
{
    gRolloffDistances.push_back(distance);
    return 0.5f;
}
} // namespace

TEST(AudioKitMixer, TheUpdateCallsTheRolloffForEach3DChannelAndPansByDirection)
{
    struct Case
    {
        const char* name;
        Vector position;
        float panLevel;
        float spread;
        bool louderLeft;
        bool even;
    };
    // The last two rows lie to the right like the first, so it is the spread or the pan level
    // alone that makes them even. The louderLeft value is not read in rows marked even.
    const Case cases[] = {
        {"right of the listener", {3, 0, 0}, 1.0f, 0.0f, false, false},
        {"left of the listener", {-3, 0, 0}, 1.0f, 0.0f, true, false},
        {"right, spread wide", {3, 0, 0}, 1.0f, 180.0f, false, true},
        {"right, pan level 0 (2D)", {3, 0, 0}, 0.0f, 0.0f, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gRolloffDistances.clear();
        LoopbackKit kit(512);
        kit.system->set3DRolloffCallback(&HalfGainRolloff);
        Sound* sound = kit.Create(Level(44100), k3DSample, kTypeWAV);
        Channel* channel = nullptr;
        kit.system->playSound(kChannelFree, sound, true, &channel);
        channel->set3DAttributes(&c.position, nullptr);
        channel->set3DPanLevel(c.panLevel);
        channel->set3DSpread(c.spread);
        channel->setPaused(false);
        // The update turns position, pan level and spread into what the mixer uses, so it comes
        // after the setters and before the render.
        kit.system->update();
        // Exactly one call for the one 3D channel, even at pan level 0. The distance is 3 on
        // either side, as the listener is left at the origin.
        ASSERT_EQ(gRolloffDistances.size(), 1u);
        EXPECT_FLOAT_EQ(gRolloffDistances[0], 3.0f);
        const std::vector<float> out = kit.Render(512);
        if (c.even)
        {
            EXPECT_NEAR(out[0], out[1], 1e-5f);
        }
        else
        {
            EXPECT_EQ(out[0] > out[1], c.louderLeft);
        }
    }
}

TEST(AudioKitMixer, DopplerRaisesThePitchOfAnApproachingSourceAndConesQuietenTheBack)
{
    LoopbackKit kit(512);
    Sound* sound = kit.Create(EncodeClip(ClipEncoding::kWAV, MakeSineWave(441.0f, 44100, 44100, 0.5f), 44100), k3DSample,
                              kTypeWAV);
    Channel* channel = nullptr;
    kit.system->playSound(kChannelFree, sound, false, &channel);
    const Vector position{0, 0, 100};
    const Vector towards{0, 0, -34};  // a tenth of the speed of sound
    channel->set3DAttributes(&position, &towards);
    kit.system->update();
    const std::vector<float> left = Deinterleave(kit.Render(22050), 2, 0);
    // Counts upward crossings of zero only, so each cycle of the sine counts once: 490 Hz over
    // 22050 frames, half a second, gives 245.
    int crossings = 0;
    for (size_t i = 1; i < left.size(); ++i)
        crossings += left[i - 1] < 0.0f && left[i] >= 0.0f ? 1 : 0;
    // 441 Hz heard at 441 / (1 - 0.1) = 490 Hz, for half a second.
    EXPECT_NEAR(crossings, 245, 2);

    // Facing away from the listener, outside the cone: a tenth of the level.
    float front = 0, back = 0;
    const Vector still{0, 0, 0};
    const Vector away{0, 0, 1};
    const Vector toward{0, 0, -1};
    kit.system->playSound(kChannelFree, sound, true, &channel);
    channel->set3DAttributes(&position, &still);
    // The cone angles are full angles around the orientation. Facing the listener is inside the
    // inner 90 degrees at full level; facing away is 180 degrees off the axis, beyond the 90 on
    // either side of the outer cone, where the outside volume of 0.1 applies.
    channel->set3DConeSettings(90.0f, 180.0f, 0.1f);
    channel->set3DConeOrientation(&toward);
    kit.system->update();
    channel->getAudibility(&front);
    channel->set3DConeOrientation(&away);
    kit.system->update();
    channel->getAudibility(&back);
    // Both readings are taken from the same position, so the attenuation by distance cancels out
    // of the ratio and the cone's share remains.
    EXPECT_NEAR(back / front, 0.1f, 1e-5f);
}
