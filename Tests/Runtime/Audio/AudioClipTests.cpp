// The audio clip: its mode bits and info block, what it keeps of its bytes,
// stream instances, hardware streams, its stored form and streamed regions.
#include "Tests/Runtime/Audio/AudioTestEnvironment.h"

#include <cstdio>

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "PlatformDependent/Linux/OpenALOutput.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/TestSupport/LogCapture.h"

using namespace AudioKit;

namespace
{
using AudioClipSound = AudioFixture;

std::vector<float> Sine(int frames)
{
    return MakeSineWave(440.0f, 44100, frames, 0.5f);
}

// A source double that remembers being stopped for another playback.
class RecordingSource : public AudioSourcePlayer
{
public:
    void Update() override {}
    void FixedUpdate() override {}
    bool IsPlaying() override { return false; }
    void Pause() override {}
    void PlayUndelayed() override {}
    void SetOneShotsPaused(bool) override {}
    void StopForReuse() override { ++stops; }
    Channel* GetChannel() override { return nullptr; }
    bool GetPausedFlag() override { return false; }
    // The other overrides do no work, so this count shows how often the source lost its playback
    // to another one.
    int stops = 0;
};
} // namespace

TEST_F(AudioClipSound, TheModeBitsFollowDimensionLoadTypeAndTypeAndTheDataIsKeptOnlyForAStreamFromMemory)
{
    struct Case
    {
        const char* name;
        ClipEncoding encoding;
        int type;
        int loadType;
        bool is3D;
        uint32_t mode;
        bool keepsData;
    };
    // The first two rows differ in dimension alone: 0x10 for 3D against 0x08 for 2D. A stream from
    // memory adds 0x80, MPEG adds 0x4000, and MPEG kept compressed adds 0x200 in place of the
    // stream bit, so 0x4008852 becomes 0x400CA52. A stream's bytes are read while it plays, so
    // that row alone keeps its data.
    const Case cases[] = {
        {"3D WAV, decompressed", ClipEncoding::kWAV, kTypeWAV, kDecompressOnLoad, true, 0x4008852, false},
        {"2D WAV, decompressed", ClipEncoding::kWAV, kTypeWAV, kDecompressOnLoad, false, 0x400884A, false},
        {"3D Vorbis, compressed in memory", ClipEncoding::kOggVorbis, kTypeOggVorbis, kCompressedInMemory, true, 0x40088D2, true},
        {"3D MPEG, compressed in memory", ClipEncoding::kMPEG, kTypeMPEG, kCompressedInMemory, true, 0x400CA52, false},
        {"2D MPEG, decompressed", ClipEncoding::kMPEG, kTypeMPEG, kDecompressOnLoad, false, 0x400C84A, false},
    };
    StartManager();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioClip& clip = MakeClip(EncodeClip(c.encoding, Sine(4410), 44100), c.type, c.loadType, c.is3D);
        // The mode can be asked for before the load; the check on the kit double after LoadSound
        // shows that the same bits reached the kit.
        EXPECT_EQ(clip.GetSoundMode(), c.mode);
        CreateSoundExInfo info;
        clip.FillSoundInfo(info);
        EXPECT_EQ(info.size, 136);
        ASSERT_TRUE(clip.LoadSound());
        EXPECT_EQ(KitDouble().lastMode, c.mode);
        EXPECT_EQ(KitDouble().lastInfoSize, 136);
        EXPECT_EQ(clip.GetAudioData().empty(), !c.keepsData);
        EXPECT_EQ(clip.GetChannelCount(), 1);
        EXPECT_EQ(clip.GetFrequency(), 44100);
        EXPECT_EQ(clip.GetSampleCount(), 4410u);
        EXPECT_NEAR(clip.GetLengthSec(), 0.1f, 1e-6f);
        EXPECT_EQ(clip.Is3D(), c.is3D);
    }
}

TEST_F(AudioClipSound, AClipWithoutBytesOrSystemHasNoSound)
{
    AudioClip& empty = MakeClip({}, kTypeWAV, kDecompressOnLoad);
    // This fails before the manager starts and again after, so missing bytes are enough on their
    // own. Length, sample count and channel then come back as zero or null.
    EXPECT_FALSE(empty.LoadSound());
    StartManager();
    EXPECT_FALSE(empty.LoadSound());
    EXPECT_EQ(empty.GetLengthSec(), 0.0f);
    EXPECT_EQ(empty.GetSampleCount(), 0u);
    EXPECT_EQ(empty.CreateChannel(nullptr), nullptr);
    EXPECT_EQ(empty.GetLoadState(), 3);
}

namespace
{
// A resource file holding `bytes` after `before` bytes of something else.
std::string WriteResourceFile(const char* name, size_t before, const std::vector<uint8_t>& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    // Bytes written after this filler start at offset `before`, which is what a clip's region has
    // to name. The caller removes the file.
    const std::vector<uint8_t> padding(before, 0x33);
    std::fwrite(padding.data(), 1, padding.size(), file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}
} // namespace

TEST_F(AudioClipSound, AResourcePathReachesTheKitAsUTF16WithTheUnicodeBitAndMPEGTriesTheAudioQueueFirst)
{
    const std::vector<uint8_t> mpeg = EncodeClip(ClipEncoding::kMPEG, Sine(4410), 44100);
    // The escapes spell U+00E9 in UTF-8. Neither the t nor the dot after them is a hex digit, so
    // each escape ends after two digits.
    const std::string path = WriteResourceFile("clip-\xC3\xA9t\xC3\xA9.resS", 100, mpeg);
    StartManager();
    AudioClip& clip = MakeClip({}, kTypeMPEG, kStreamFromDisc);
    clip.SetResourceRegion(path, 100, static_cast<uint32_t>(mpeg.size()));
    ASSERT_TRUE(clip.LoadSound());
    EXPECT_NE(KitDouble().lastMode & kModeUnicode, 0u);
    EXPECT_NE(KitDouble().lastMode & kModeCreateStream, 0u);
    // The two UTF-8 bytes of each accented letter must arrive as one UTF-16 unit. The temporary
    // directory is widened byte by byte, which matches only while its path is ASCII.
    std::u16string expected;
    for (char c : std::string(::testing::TempDir()))
        expected += static_cast<char16_t>(static_cast<unsigned char>(c));
    expected += u"clip-\u00E9t\u00E9.resS";
    EXPECT_EQ(KitDouble().lastPath, expected);
    // One creation call is counted for each of two type numbers while LoadSound still succeeds, so
    // a try that gives no sound is followed by one with another type.
    EXPECT_EQ(CountKitCalls("createSound 24"), 1);
    EXPECT_EQ(CountKitCalls("createSound 13"), 1);
    EXPECT_TRUE(clip.IsStreamedSound());
    EXPECT_EQ(clip.GetSampleCount(), 4410u);
    std::remove(path.c_str());
}

TEST_F(AudioClipSound, ARegionPastTheEndOfItsResourceFileGivesNoSoundAndAMessage)
{
    const std::vector<uint8_t> wav = EncodeClip(ClipEncoding::kWAV, Sine(4410), 44100);
    const std::string path = WriteResourceFile("short.resS", 10, wav);
    StartManager();
    struct Case
    {
        const char* name;
        uint32_t offset;
        uint32_t size;
    };
    // With n for wav.size(), the file is n + 10 bytes long. The first region ends at n + 11, one
    // byte beyond it; the second starts at n + 20. In the third, 10 + 0xFFFFFFFF wraps to 9 in 32
    // bits and would seem to fit, so the end has to be worked out without that wrap.
    const Case cases[] = {
        {"size one byte too many", 10, static_cast<uint32_t>(wav.size()) + 1},
        {"offset past the end", static_cast<uint32_t>(wav.size()) + 20, 16},
        {"offset and size wrapping 32 bits", 10, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioClip& clip = MakeClip({}, kTypeWAV, kStreamFromDisc);
        clip.SetName("Damaged");
        clip.SetResourceRegion(path, c.offset, c.size);
        LogCapture log;
        EXPECT_FALSE(clip.LoadSound());
        EXPECT_TRUE(log.Contains("The audio clip 'Damaged' lies beyond the end of its resource file")) << log.Console();
        EXPECT_EQ(clip.GetSound(), nullptr);
        EXPECT_EQ(clip.CreateChannel(nullptr), nullptr);
    }
    std::remove(path.c_str());
}

TEST(AudioClipStreams, TwoPlaybacksOfAStreamGetTwoInstancesAndAThirdReusesTheFinishedOneStoppingItsSource)
{
    // Declared before the scope, the loopback is destroyed after it and so outlives what uses it.
    // It is set as the platform output before the manager starts.
    OpenALLoopbackOutput loopback;
    AudioScope scope;
    SetPlatformOutput(&loopback);
    scope.StartManager();
    AudioClip& clip = scope.MakeClip(EncodeClip(ClipEncoding::kOggVorbis, Sine(2000), 44100), kTypeOggVorbis,
                                     kCompressedInMemory);
    ASSERT_TRUE(clip.LoadSound());
    EXPECT_EQ(clip.GetStreamInstanceCount(), 1u);
    RecordingSource first, second, third;
    Channel* a = clip.CreateChannel(&first);
    ASSERT_NE(a, nullptr);
    a->setUserData(&first);
    Channel* b = clip.CreateChannel(&second);
    ASSERT_NE(b, nullptr);
    b->setUserData(&second);
    EXPECT_EQ(clip.GetStreamInstanceCount(), 2u);
    // The first plays out; the second stays paused.
    a->setPaused(false);
    // The clip is 2000 frames long and 8192 stereo frames are rendered, so this one call plays the
    // first channel to its end.
    std::vector<float> out(8192 * 2);
    loopback.Render(out.data(), 8192);
    // It starts as true so that a call that fails to write it cannot pass for a finished playback.
    bool playing = true;
    a->isPlaying(&playing);
    EXPECT_FALSE(playing);
    // No third instance is made: the finished one is taken over and its old source is stopped
    // once. The paused second still counts as playing, as the last check shows, so it is left
    // alone.
    Channel* c = clip.CreateChannel(&third);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(clip.GetStreamInstanceCount(), 2u);
    EXPECT_EQ(first.stops, 1);
    EXPECT_EQ(second.stops, 0);
    EXPECT_EQ(third.stops, 0);
    b->isPlaying(&playing);
    EXPECT_TRUE(playing);
}

TEST_F(AudioClipSound, AHardwareStreamHasNoSoundBetweenPlaybacks)
{
    StartManager();
    AudioClip& clip = MakeClip(EncodeClip(ClipEncoding::kOggVorbis, Sine(4410), 44100), kTypeOggVorbis,
                               kCompressedInMemory);
    clip.SetUseHardware(true);
    ASSERT_TRUE(clip.LoadSound());
    // The load succeeds yet leaves no sound or instance, though the channel count is already
    // known. CreateChannel makes the sound for its playback, and only then does the clip report a
    // sample count.
    EXPECT_EQ(clip.GetSound(), nullptr);
    EXPECT_EQ(clip.GetLengthSec(), 0.0f);
    EXPECT_EQ(clip.GetSampleCount(), 0u);
    EXPECT_EQ(clip.GetStreamInstanceCount(), 0u);
    EXPECT_EQ(clip.GetChannelCount(), 1);
    Channel* channel = clip.CreateChannel(nullptr);
    ASSERT_NE(channel, nullptr);
    EXPECT_NE(clip.GetSound(), nullptr);
    EXPECT_EQ(clip.GetSampleCount(), 4410u);
}

TEST_F(AudioClipSound, TheStoredFormRoundTripsAtVersion4)
{
    AudioClip& clip = MakeClip(EncodeClip(ClipEncoding::kWAV, Sine(441), 44100), kTypeWAV, kCompressedInMemory, false);
    clip.SetName("Stored");
    clip.SetFormat(kFormatPCM16);
    clip.SetUseHardware(true);
    TypeTree tree;
    BuildTypeTreeForObject(clip, tree);
    EXPECT_EQ(tree.m_Type, "AudioClip");
    EXPECT_EQ(tree.m_Version, 4);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    // The order matters as well as the names, since the fields are stored one after another.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name", "m_Format", "m_Type", "m_3D", "m_UseHardware", "m_Stream",
                                               "m_AudioData"}));

    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(clip, bytes));
    // This clip starts as 3D and without bytes, unlike the stored one, so those two can match
    // below only if they were read.
    AudioClip& back = MakeClip({}, 0, 0, true);
    ReadObjectFromVector(back, bytes);
    EXPECT_STREQ(back.GetName(), "Stored");
    EXPECT_EQ(back.GetFormat(), kFormatPCM16);
    EXPECT_EQ(back.GetType(), kTypeWAV);
    EXPECT_FALSE(back.Is3D());
    EXPECT_TRUE(back.GetUseHardware());
    EXPECT_EQ(back.GetLoadType(), kCompressedInMemory);
    EXPECT_EQ(back.GetAudioData(), clip.GetAudioData());
}

TEST_F(AudioClipSound, AStreamedClipRecordsSizeThenOffsetAndStreamsThatRegion)
{
    const std::vector<uint8_t> wav = EncodeClip(ClipEncoding::kWAV, Sine(4410), 44100);
    const std::string path = WriteResourceFile("streamed.resS", 64, wav);
    // The stored clip as the reader meets it: the fields, then size and offset in place of the bytes.
    AudioClip& stored = MakeClip({}, kTypeWAV, kStreamFromDisc, false);
    stored.SetName("Streamed");
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(stored, bytes));
    ASSERT_GE(bytes.size(), 4u);
    bytes.resize_uninitialized(bytes.size() - 4);  // the empty array's count
    // Each number takes 4 bytes, so 8 bytes replace the 4 removed. The offset of 64 is the filler
    // length given to WriteResourceFile.
    const uint32_t region[] = {static_cast<uint32_t>(wav.size()), 64};
    const uint8_t* regionBytes = reinterpret_cast<const uint8_t*>(region);
    for (size_t i = 0; i < sizeof(region); ++i)
        bytes.push_back(regionBytes[i]);

    ResourceImage image(path, true);
    ResourceImageGroup images;
    // The stored bytes hold no path; the clip gets it from the image in this slot. The group must
    // therefore be on the transfer before the clip is read, and the image, held by pointer, must
    // live until then.
    images.resourceImages[kStreamedResourceImageSlot] = &image;
    AudioClip& clip = MakeClip({}, 0, 0, true);
    MemoryCacheReader cache(bytes);
    StreamReadTransfer transfer(0);
    transfer.SetResourceImageGroup(images);
    transfer.SetCacheReader(cache, 0, bytes.size());
    clip.VirtualRedirectTransfer(transfer);
    transfer.End();
    EXPECT_EQ(clip.GetLoadType(), kStreamFromDisc);
    EXPECT_EQ(clip.GetResourcePath(), path);
    EXPECT_EQ(clip.GetResourceOffset(), 64u);
    EXPECT_EQ(clip.GetResourceSize(), wav.size());
    EXPECT_TRUE(clip.GetAudioData().empty());

    // The system starts only now, because reading the fields needs no sound. LoadSound then opens
    // the region from the path, offset and size just read, so the file must still exist here.
    StartManager();
    ASSERT_TRUE(clip.LoadSound());
    EXPECT_TRUE(clip.IsStreamedSound());
    EXPECT_EQ(clip.GetSampleCount(), 4410u);
    std::remove(path.c_str());
}
