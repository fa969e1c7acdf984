// Every decoder, through the loopback device: a one-second 440 Hz sine as
// each encoding, as a sample and as a stream from memory.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Audio/Kit/SampleFormat.h"
#include "Tests/Runtime/Audio/Kit/AudioKitTestSupport.h"

using namespace AudioKit;

namespace
{
// The type does double duty: it goes in as the suggested sound type and is expected back from
// getFormat. The encoder is a plain function pointer, which captureless lambdas convert to, so the
// bytes are made when a test reaches the row and not while the table is initialised.
struct EncodedCase
{
    const char* name;
    int type;
    std::vector<uint8_t> (*encode)();
};

std::vector<float> Sine()
{
    return MakeSineWave(440.0f, 44100, 44100, 0.5f);
}

// Row order matters: the test that compares playback with the sine itself takes the first four
// rows by index. MPEG and MOD stand after them and are compared only with their own decoded
// frames, so a new row has to go on the side of that border that fits it.
const EncodedCase kEncodedCases[] = {
    {"WAV", kTypeWAV, [] { return EncodeClip(ClipEncoding::kWAV, Sine(), 44100); }},
    {"AIFF", kTypeAIFF, [] { return EncodeClip(ClipEncoding::kAIFF, Sine(), 44100); }},
    {"raw", kTypeRaw, [] { return EncodeClip(ClipEncoding::kRaw, Sine(), 44100); }},
    {"Ogg Vorbis", kTypeOggVorbis, [] { return EncodeClip(ClipEncoding::kOggVorbis, Sine(), 44100); }},
    {"MPEG", kTypeMPEG, [] { return EncodeClip(ClipEncoding::kMPEG, Sine(), 44100); }},
    {"MOD", kTypeMOD, [] { return WriteSineModule(); }},
};

const uint32_t kSampleMode = kModeSoftware | kMode2D | kModeLoopOff | kModeOpenMemory;
// Adds nothing but the stream flag, so a stream reads the same bytes from memory under otherwise
// equal flags.
const uint32_t kStreamMode = kSampleMode | kModeCreateStream;

// The lock hands out the sound's own format.
std::vector<float> LockedFrames(Sound* sound)
{
    SoundFormat format = kFormatNone;
    EXPECT_EQ(sound->getFormat(nullptr, &format, nullptr, nullptr), kOK);
    void* data = nullptr;
    unsigned int bytes = 0;
    EXPECT_EQ(sound->lock(0, 0xFFFFFFFFu, &data, nullptr, &bytes, nullptr), kOK);
    // The lock reports bytes, so 88200 bytes of 16-bit samples give 44100 values; values and
    // frames are the same number only while the sound is mono. The check for 0 below keeps a
    // format without a sample size from dividing by zero.
    const size_t bytesPerSample = size_t(BytesPerSample(format));
    std::vector<float> frames(bytesPerSample != 0 ? bytes / bytesPerSample : 0);
    SamplesToFloats(format, static_cast<const uint8_t*>(data), frames.size(), frames.data());
    sound->unlock(data, nullptr, bytes, 0);
    return frames;
}

// The sound's left channel as the loopback device plays it, from its start.
std::vector<float> PlayThroughLoopback(LoopbackKit& kit, Sound* sound, int frames)
{
    Channel* channel = nullptr;
    EXPECT_EQ(kit.system->playSound(kChannelFree, sound, false, &channel), kOK);
    // The kit is stereo by default, so every second value from index 0 is the left channel.
    std::vector<float> left = Deinterleave(kit.Render(frames), 2, 0);
    left.resize(frames);
    return left;
}
} // namespace

TEST(AudioKitDecoders, EachEncodingLoadsAsOneSecondMonoAndPlaysBackWhatItDecodes)
{
    for (const EncodedCase& c : kEncodedCases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = c.encode();
        ASSERT_FALSE(bytes.empty());
        LoopbackKit kit;
        Sound* sample = kit.Create(bytes, kSampleMode, c.type);
        ASSERT_NE(sample, nullptr);
        unsigned int frames = 0, ms = 0;
        int channels = 0;
        float frequency = 0;
        SoundType type = kTypeUnknown;
        sample->getLength(&frames, kTimeUnitPCM);
        sample->getLength(&ms, kTimeUnitMS);
        sample->getFormat(&type, nullptr, &channels, nullptr);
        sample->getDefaults(&frequency, nullptr, nullptr, nullptr);
        EXPECT_EQ(frames, 44100u);
        EXPECT_EQ(ms, 1000u);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(frequency, 44100.0f);
        EXPECT_EQ(type, c.type);

        const std::vector<float> decoded = LockedFrames(sample);
        ASSERT_EQ(decoded.size(), 44100u);
        // Playback is compared with the decoder's own frames, not with the sine, so what a lossy
        // encoding changes does not count against the mixer.
        EXPECT_GT(Correlation(PlayThroughLoopback(kit, sample, 44100), decoded), 0.99);

        // A stream of the same bytes plays the same frames, then stops.
        LoopbackKit streamKit;
        // The stream gets a kit of its own, so the count of playing channels below cannot include
        // the sample's channel.
        Sound* stream = streamKit.Create(bytes, kStreamMode, c.type);
        ASSERT_NE(stream, nullptr);
        EXPECT_GT(Correlation(PlayThroughLoopback(streamKit, stream, 44100), decoded), 0.99);
        // Two more blocks of the default 1024 frames take the stream past its last frame. The
        // count starts at -1, so a query that writes nothing cannot pass for 0.
        streamKit.Render(2048);
        int playing = -1;
        streamKit.system->getChannelsPlaying(&playing);
        EXPECT_EQ(playing, 0);
    }
}

TEST(AudioKitDecoders, TheSineItselfComesBackFromTheSampledEncodings)
{
    const std::vector<float> sine = Sine();
    for (int i = 0; i < 4; ++i)
    {
        const EncodedCase& c = kEncodedCases[i];
        SCOPED_TRACE(c.name);
        LoopbackKit kit;
        // Create copies the bytes into the kit, so the temporary from encode may die at the end of
        // this statement.
        Sound* sample = kit.Create(c.encode(), kSampleMode, c.type);
        ASSERT_NE(sample, nullptr);
        EXPECT_GT(Correlation(PlayThroughLoopback(kit, sample, 44100), sine), 0.99);
    }
}

TEST(AudioKitDecoders, BytesNoDecoderTakesAnswerUnsupportedFormat)
{
    struct Case
    {
        const char* name;
        int type;
        std::vector<uint8_t> bytes;
    };
    // Well-formed WAV bytes, so the audio queue row is refused for its type and not for its
    // contents; the last row keeps just the first 20 of them.
    const std::vector<uint8_t> wav = EncodeClip(ClipEncoding::kWAV, Sine(), 44100);
    const Case cases[] = {
        // The phone's audio-queue decoder is not here.
        {"audio queue", kTypeAudioQueue, wav},
        {"noise as WAV", kTypeWAV, std::vector<uint8_t>(3000, 0x5A)},
        {"noise as MOD", kTypeMOD, std::vector<uint8_t>(3000, 0x5A)},
        {"noise, any type", kTypeUnknown, std::vector<uint8_t>(3000, 0x5A)},
        {"a cut WAV header", kTypeWAV, std::vector<uint8_t>(wav.begin(), wav.begin() + 20)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackKit kit;
        Result result = kOK;
        EXPECT_EQ(kit.Create(c.bytes, kSampleMode, c.type, &result), nullptr);
        EXPECT_EQ(result, kErrFormat);
    }
}

TEST(AudioKitDecoders, AFileRegionStreamsOnlyThatRegionAndARegionPastTheEndIsRefused)
{
    const std::vector<uint8_t> wav = EncodeClip(ClipEncoding::kWAV, Sine(), 44100);
    const std::string path = ::testing::TempDir() + "audiokit-region.resource";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::vector<uint8_t> padding(1000, 0x77);
    std::fwrite(padding.data(), 1, padding.size(), file);
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fwrite(padding.data(), 1, padding.size(), file);
    // Closing flushes the buffered writes, which has to happen before the kit opens the file by
    // its path.
    std::fclose(file);

    LoopbackKit kit;
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    // The WAV begins after 1000 bytes of padding; if the offset were ignored, the decoder would
    // start on 0x77 bytes instead of a header.
    info.fileOffset = 1000;
    info.length = static_cast<unsigned>(wav.size());
    info.suggestedSoundType = kTypeWAV;
    Sound* sound = nullptr;
    // Without kModeOpenMemory the first argument is a path, not data.
    ASSERT_EQ(kit.system->createSound(path.c_str(), kMode2D | kModeCreateStream, &info, &sound), kOK);
    unsigned int frames = 0;
    sound->getLength(&frames, kTimeUnitPCM);
    EXPECT_EQ(frames, 44100u);

    // The region now starts where the WAV ends. Only the 1000 bytes of trailing padding are left
    // there, while the length still asks for the whole WAV, whose 44100 frames alone need far
    // more.
    info.fileOffset = 1000 + static_cast<unsigned>(wav.size());
    Sound* past = nullptr;
    EXPECT_EQ(kit.system->createSound(path.c_str(), kMode2D | kModeCreateStream, &info, &past), kErrFileBad);
    EXPECT_EQ(past, nullptr);
    std::remove(path.c_str());
}
