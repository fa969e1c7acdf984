// A clip's samples as floats: reading past the clip's end, a read that wraps
// round the sound's end, writing into each sample format (a full-scale 1.0
// held at the format's largest value), streamed clips, and script-made clips
// without a scripting runtime (their lengths, a refused format).
#include <cmath>
#include <cstring>

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "Runtime/Audio/Kit/SampleFormat.h"
#include "Tests/Runtime/Audio/AudioTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"

using namespace AudioKit;

namespace
{
using AudioClipSamples = AudioFixture;

// A PCM WAV file of `bits` (8 unsigned as WAV keeps it, else signed) holding the values.
std::vector<uint8_t> WavBytes(int bits, int channels, const std::vector<int32_t>& values)
{
    const uint32_t bytesPerSample = uint32_t(bits / 8);
    const uint32_t dataBytes = uint32_t(values.size()) * bytesPerSample;
    std::vector<uint8_t> out = PCMWavHeader(bits, channels, 44100, dataBytes);
    // The lowest byte goes out first, as WAV keeps it. Dropping the high bytes of a two's
    // complement value keeps its sign: -64 in 16 bits becomes C0 FF.
    auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    // Unsigned 8-bit WAV has its silence at 128, so a value of 0 is written as 0x80. The wider
    // formats are signed already and go out unshifted.
    for (int32_t value : values)
        put(bits == 8 ? uint32_t(value + 128) : uint32_t(value), int(bytesPerSample));
    return out;
}

// The sound's own samples (raw, in its format) as signed values.
std::vector<int64_t> RawSamples(AudioClip& clip)
{
    Sound* sound = clip.GetSound();
    SoundFormat format = kFormatNone;
    sound->getFormat(nullptr, &format, nullptr, nullptr);
    void* data = nullptr;
    unsigned int bytes = 0;
    EXPECT_EQ(sound->lock(0, 0xFFFFFFFFu, &data, nullptr, &bytes, nullptr), kOK);
    const int width = BytesPerSample(format);
    std::vector<int64_t> values;
    for (unsigned int at = 0; at + width <= bytes; at += width)
    {
        uint64_t bits = 0;
        for (int b = 0; b < width; ++b)
            bits |= uint64_t(static_cast<const uint8_t*>(data)[at + b]) << (8 * b);
        // Moving the sample's top bit up to bit 63 and shifting back as a signed number copies the
        // sign into the upper bits. A 16-bit 0x8000 is shifted by 48 each way and comes out as
        // -32768, not 32768.
        values.push_back(static_cast<int64_t>(bits << (64 - 8 * width)) >> (64 - 8 * width));
    }
    sound->unlock(data, nullptr, bytes, 0);
    return values;
}

// The check on the sound is an EXPECT because a gtest ASSERT returns without a value, which a
// function returning a reference cannot do.
AudioClip& LoadedClip(AudioScope& scope, const std::vector<uint8_t>& bytes, int loadType = kDecompressOnLoad,
                      int type = kTypeWAV)
{
    AudioClip& clip = scope.MakeClip(bytes, type, loadType);
    clip.FinishLoad(0);
    EXPECT_NE(clip.GetSound(), nullptr);
    return clip;
}

std::vector<int32_t> Ramp(int count)
{
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(i * 100);
    return values;
}
} // namespace

TEST_F(AudioClipSamples, AnArrayLongerThanTheClipGetsTheWholeClipAndOneWarning)
{
    StartManager();
    AudioClip& clip = LoadedClip(*this, WavBytes(16, 1, Ramp(100)));
    // -7 lies outside the range of converted samples, so an element GetData left alone can be told
    // from one it wrote.
    std::vector<float> data(150, -7.0f);
    LogCapture log;
    clip.GetData(data.data(), uint32_t(data.size()), 0);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Data longer than the AudioClip: clip. 100 sample(s) copied");
    for (int i = 0; i < 100; ++i)
        ASSERT_FLOAT_EQ(data[i], i * 100 / 32768.0f) << i;
    EXPECT_EQ(data[100], -7.0f);
}

TEST_F(AudioClipSamples, AReadPastTheEndWrapsRoundAndTheTwoPartsLieBackToBack)
{
    StartManager();
    // Stereo: sample k is the pair (2k, 2k + 1).
    AudioClip& clip = LoadedClip(*this, WavBytes(16, 2, Ramp(200)));
    std::vector<float> data(40 * 2);
    LogCapture log;
    // Length and offset count samples per channel, so 40 of them fill 80 floats and the clip's 200
    // values make 100. The read takes samples 80 to 99, then 0 to 19. No warning is due: the
    // length fits the clip, even though 80 + 40 does not.
    clip.GetData(data.data(), 40, 80);
    EXPECT_TRUE(log.Messages().empty());
    for (int i = 0; i < 40; ++i)
    {
        const int sample = (80 + i) % 100;
        ASSERT_FLOAT_EQ(data[2 * i], sample * 2 * 100 / 32768.0f) << i;
        ASSERT_FLOAT_EQ(data[2 * i + 1], (sample * 2 + 1) * 100 / 32768.0f) << i;
    }
    // A write that wraps puts its second part at the start.
    std::vector<float> halves(40 * 2, 0.5f);
    clip.SetData(halves.data(), 40, 80);
    const std::vector<int64_t> raw = RawSamples(clip);
    // The write set samples 80 to 99 and 0 to 19 to 0.5 * 32768 = 16384. Index 39 is the right
    // channel of sample 19, the last one written; index 40 starts sample 20, which still has its
    // ramp value 40 * 100 = 4000.
    EXPECT_EQ(raw[0], 16384);
    EXPECT_EQ(raw[2 * 19 + 1], 16384);
    EXPECT_EQ(raw[2 * 20], 4000);
    EXPECT_EQ(raw[2 * 80], 16384);
}

TEST_F(AudioClipSamples, WritesHoldEachFormatsRangeAndPCM24IsLeftAlone)
{
    StartManager();
    struct Case
    {
        int bits;
        float value;
        int64_t stored;
        float readBack;
    };
    // Values scale by two to the power of bits - 1 and are held inside the signed range. In 16
    // bits 1.0 would be 32768, one too many, so 32767 is stored, while -1.0 fits exactly as
    // -32768. In 32 bits 2147483647 / 2147483648 rounds to 1.0 as a float, so that row reads back
    // unchanged.
    const Case cases[] = {
        {16, 0.5f, 16384, 0.5f},
        {16, 1.0f, 32767, 32767 / 32768.0f},
        {16, -1.0f, -32768, -1.0f},
        {16, 2.0f, 32767, 32767 / 32768.0f},
        {8, 1.0f, 127, 127 / 128.0f},
        {8, -0.5f, -64, -0.5f},
        {32, 1.0f, 2147483647, 1.0f},
        {32, -0.25f, -536870912, -0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.value));
        AudioClip& clip = LoadedClip(*this, WavBytes(c.bits, 1, std::vector<int32_t>(8, 0)));
        ASSERT_EQ(clip.GetBitsPerSample(), c.bits);
        const std::vector<float> values(3, c.value);
        // Three values from sample 2 cover 2, 3 and 4. Samples 1 and 5 must stay 0, which would
        // show a wrong byte offset or length in each sample width.
        clip.SetData(values.data(), 3, 2);
        const std::vector<int64_t> raw = RawSamples(clip);
        EXPECT_EQ(raw[1], 0);
        EXPECT_EQ(raw[2], c.stored);
        EXPECT_EQ(raw[4], c.stored);
        EXPECT_EQ(raw[5], 0);
        std::vector<float> back(1);
        clip.GetData(back.data(), 1, 3);
        EXPECT_FLOAT_EQ(back[0], c.readBack);
    }

    AudioClip& pcm24 = LoadedClip(*this, WavBytes(24, 1, Ramp(8)));
    ASSERT_EQ(pcm24.GetFormat(), kFormatPCM24);
    // 0.75 differs from each ramp value, so an unwanted write would show in the read below. PCM24
    // can be read as floats, but a write leaves it as it is and logs nothing.
    const std::vector<float> values(8, 0.75f);
    LogCapture log;
    pcm24.SetData(values.data(), 8, 0);
    EXPECT_TRUE(log.Messages().empty());
    std::vector<float> back(8);
    pcm24.GetData(back.data(), 8, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(back[i], i * 100 / 8388608.0f) << i;
}

TEST_F(AudioClipSamples, AWriteLongerThanTheClipIsCutWithAWarning)
{
    StartManager();
    AudioClip& clip = LoadedClip(*this, WavBytes(16, 1, Ramp(10)));
    const std::vector<float> values(14, 0.5f);
    LogCapture log;
    // Fourteen values meet ten samples: the excess of 4 is dropped, not wrapped round to the
    // start.
    clip.SetData(values.data(), 14, 0);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Data too long to fit the audioclip: clip. 4 sample(s) discarded");
    EXPECT_EQ(RawSamples(clip), std::vector<int64_t>(10, 16384));
}

TEST_F(AudioClipSamples, AStreamedClipRefusesBothWaysAndKeepsTheArray)
{
    StartManager();
    AudioClip& clip = LoadedClip(*this, EncodeClip(ClipEncoding::kOggVorbis, MakeSineWave(440.0f, 44100, 4410, 0.5f), 44100),
                                 kCompressedInMemory, kTypeOggVorbis);
    ASSERT_TRUE(clip.IsStreamedSound());
    std::vector<float> data(16, 3.0f);
    LogCapture log;
    clip.GetData(data.data(), 16, 0);
    clip.SetData(data.data(), 16, 0);
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[0].message, "Cannot get data from streamed sample");
    EXPECT_EQ(log.Messages()[1].message, "Cannot set data on streamed sample");
    EXPECT_EQ(data, std::vector<float>(16, 3.0f));
}

TEST_F(AudioClipSamples, AClipWithoutASoundCopiesNothing)
{
    StartManager();
    // LoadedClip is no use here, since it expects a sound. Without bytes the load ends with none,
    // and both calls then return without a message, unlike those on a streamed clip.
    AudioClip& clip = MakeClip({}, kTypeWAV, kDecompressOnLoad);
    clip.FinishLoad(0);
    std::vector<float> data(4, 2.0f);
    LogCapture log;
    clip.GetData(data.data(), 4, 0);
    clip.SetData(data.data(), 4, 0);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(data, std::vector<float>(4, 2.0f));
}

TEST_F(AudioClipSamples, ConvertingAFormatWithoutFloatsLogsAndWritesNothing)
{
    // Two 24-bit samples, lowest byte first: 0x800000 is the least value, -8388608, and 0x7FFFFF
    // the greatest, 8388607. The second falls just short of 1.0 because the divisor is 8388608.
    const uint8_t bytes[6] = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F};
    float out[2] = {};
    ConvertToFloat(kFormatPCM24, bytes, bytes + 6, out);
    EXPECT_FLOAT_EQ(out[0], -1.0f);
    EXPECT_FLOAT_EQ(out[1], 8388607 / 8388608.0f);
    float untouched[1] = {5.0f};
    LogCapture log;
    ConvertToFloat(9, bytes, bytes + 6, untouched);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Conversion from this format NOT supported");
    EXPECT_EQ(untouched[0], 5.0f);
}

TEST_F(AudioClipSamples, AScriptClipReportsItsSamplesPerChannelAndRefusesNoChannelsOrRate)
{
    StartManager();
    AudioClip& stereo = *static_cast<AudioClip*>(Create(kAudioClipClassID));
    // The length counts samples per channel, so 44100 in stereo is reported as 44100, neither
    // halved nor doubled.
    stereo.Init("stereo", 44100, 2, 44100, false, false);
    EXPECT_EQ(stereo.GetSampleCount(), 44100u);
    EXPECT_EQ(stereo.GetChannelCount(), 2);
    EXPECT_EQ(stereo.GetFormat(), kFormatPCMFloat);
    EXPECT_TRUE(stereo.IsReadyToPlay());
    EXPECT_EQ(KitDouble().lastMode, 0x400844Au);  // 2D, open-user, no stream bit
    struct Refused
    {
        int channels;
        int frequency;
        uint32_t length;
    };
    // Each row has one bad argument. In the last, 0x80000000 samples of 2 channels make
    // 0x100000000 values, which would wrap to 0 in 32 bits.
    for (const Refused& r : {Refused{0, 44100, 100}, Refused{1, 0, 100}, Refused{-2, 44100, 100},
                             Refused{2, 44100, 0x80000000u}})
    {
        SCOPED_TRACE(std::to_string(r.channels) + " channels at " + std::to_string(r.frequency));
        AudioClip& clip = *static_cast<AudioClip*>(Create(kAudioClipClassID));
        LogCapture log;
        clip.Init("refused", r.length, r.channels, r.frequency, false, true);
        EXPECT_EQ(clip.GetSound(), nullptr);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_NE(log.Messages()[0].message.find("It has no sound."), std::string::npos);
        std::vector<float> data(8, 1.0f);
        clip.GetData(data.data(), 4, 0);
        EXPECT_EQ(data, std::vector<float>(8, 1.0f));
    }
}
