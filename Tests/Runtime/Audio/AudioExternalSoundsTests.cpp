// Clips that play a download's bytes and clips fed from a PCM queue: the
// file callbacks against a download whose body the test grows (opening
// before any byte, the size estimated from the progress, reads at and past
// the end, seeks), the sounds' mode bits, and the queue's whole-block reads.
#include <cstring>

#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "Runtime/Network/WWW.h"
#include "Tests/Runtime/Audio/AudioTestEnvironment.h"

using namespace AudioKit;

namespace
{
using DownloadSounds = AudioFixture;
using QueuedPCMSounds = AudioFixture;

// A download whose body, progress and done flag the test sets.
class TestDownload : public WWW
{
public:
    TestDownload() : WWW("http://example.invalid/sound.wav") {}
    bool IsDone() const override { return done; }
    const std::uint8_t* GetPartialData() const override { return body.empty() ? nullptr : body.data(); }
    std::size_t GetPartialSize() const override { return body.size(); }
    std::uint32_t GetSizeHint() const override { return 0; }
    float GetProgress() const override { return progress; }

    std::vector<std::uint8_t> body;
    float progress = 0.0f;
    bool done = false;

private:
    ~TestDownload() override = default;
};

struct OpenFile
{
    Result result;
    unsigned int size;
    void* handle;
    void* record;
};

OpenFile Open(WWW* download)
{
    OpenFile file = {kOK, 0, nullptr, nullptr};
    file.result = AudioManager::DownloadFileOpen(reinterpret_cast<const char*>(download), 0, &file.size, &file.handle,
                                                 &file.record);
    return file;
}
} // namespace

TEST(DownloadFile, OpensOnceBytesArriveWithTheBodysSizeEstimatedFromTheProgress)
{
    TestDownload* download = new TestDownload();
    EXPECT_EQ(Open(download).result, kErrNotReady);
    EXPECT_EQ(Open(nullptr).result, kErrInvalidParam);

    struct Case
    {
        const char* what;
        size_t received;
        float progress;
        unsigned int size;
    };
    // Without a known share (progress 0) the received bytes are the estimate, not infinity.
    const Case cases[] = {
        {"half done", 1000, 0.5f, 2000},
        {"a quarter", 300, 0.25f, 1200},
        {"done", 640, 1.0f, 640},
        {"no share known", 700, 0.0f, 700},
        {"a share past 1", 500, 2.0f, 500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        download->body.assign(c.received, 7);
        download->progress = c.progress;
        OpenFile file = Open(download);
        ASSERT_EQ(file.result, kOK);
        EXPECT_EQ(file.size, c.size);
        EXPECT_EQ(file.handle, download);
        EXPECT_EQ(AudioManager::DownloadFileClose(file.handle, file.record), kOK);
    }
    EXPECT_EQ(AudioManager::DownloadFileClose(nullptr, nullptr), kErrInvalidParam);
    download->Release();
}

TEST(DownloadFile, ReadsCopyWhatHasArrivedAndSeeksStayInsideTheEstimate)
{
    TestDownload* download = new TestDownload();
    for (int i = 0; i < 100; ++i)
        download->body.push_back(uint8_t(i));
    download->progress = 0.5f;
    OpenFile file = Open(download);
    ASSERT_EQ(file.result, kOK);
    uint8_t buffer[64] = {};
    unsigned int read = 0;
    EXPECT_EQ(AudioManager::DownloadFileRead(file.handle, buffer, 60, &read, file.record), kOK);
    EXPECT_EQ(read, 60u);
    EXPECT_EQ(buffer[59], 59);
    // Reaching the end of what has arrived: the bytes there are and end of file.
    EXPECT_EQ(AudioManager::DownloadFileRead(file.handle, buffer, 60, &read, file.record), kErrFileEOF);
    EXPECT_EQ(read, 40u);
    EXPECT_EQ(buffer[0], 60);
    EXPECT_EQ(buffer[39], 99);
    // More arrives: the read goes on from there.
    download->body.push_back(200);
    EXPECT_EQ(AudioManager::DownloadFileRead(file.handle, buffer, 1, &read, file.record), kOK);
    EXPECT_EQ(buffer[0], 200);
    // Past what has arrived (inside the estimate of 200): not ready yet.
    EXPECT_EQ(AudioManager::DownloadFileSeek(file.handle, 150, file.record), kOK);
    EXPECT_EQ(AudioManager::DownloadFileRead(file.handle, buffer, 1, &read, file.record), kErrNotReady);
    EXPECT_EQ(AudioManager::DownloadFileSeek(file.handle, 201, file.record), kErrFileCouldNotSeek);
    EXPECT_EQ(AudioManager::DownloadFileSeek(file.handle, 200, file.record), kOK);
    EXPECT_EQ(AudioManager::DownloadFileRead(nullptr, buffer, 1, &read, file.record), kErrInvalidParam);
    EXPECT_EQ(AudioManager::DownloadFileSeek(nullptr, 0, file.record), kErrInvalidParam);
    AudioManager::DownloadFileClose(file.handle, file.record);
    download->Release();
}

TEST_F(DownloadSounds, AClipPlaysTheDownloadsWAVOnceCompleteAndAStreamNeverSeeks)
{
    StartManager();
    const std::vector<uint8_t> wav = EncodeClip(ClipEncoding::kWAV, MakeSineWave(440.0f, 44100, 4410, 0.5f), 44100);
    TestDownload* download = new TestDownload();
    // Destroyed by the test: the download outlives them.
    auto makeClip = [] {
        return static_cast<AudioClip*>(CreateObjectFromClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateAndRegister));
    };
    AudioClip& clip = *makeClip();
    clip.SetType(kTypeWAV);
    clip.Set3D(false);
    clip.AttachDownload(*download, false);
    EXPECT_EQ(download->GetAudioClip(), &clip);
    EXPECT_EQ(download->GetRefCount(), 2);
    // A sample waits for the whole body.
    download->body.assign(wav.begin(), wav.begin() + 1000);
    download->progress = 0.5f;
    EXPECT_FALSE(clip.IsReadyToPlay());
    download->body = wav;
    download->progress = 1.0f;
    download->done = true;
    ASSERT_TRUE(clip.IsReadyToPlay());
    // 2D, loop normal, custom rolloff, software, ignore tags, a sample.
    EXPECT_EQ(KitDouble().lastMode, 0x600014Au);
    EXPECT_EQ(KitDouble().lastInfoSize, 136);
    EXPECT_EQ(clip.GetSampleCount(), 4410u);

    AudioClip& streamed = *makeClip();
    streamed.SetType(kTypeWAV);
    streamed.AttachDownload(*download, true);
    ASSERT_TRUE(streamed.IsReadyToPlay());
    // 3D, a stream.
    EXPECT_EQ(KitDouble().lastMode, 0x60000D2u);
    OpenFile file = Open(download);
    ASSERT_EQ(file.result, kOK);
    EXPECT_EQ(AudioManager::DownloadFileSeek(file.handle, 0, file.record), kErrFileCouldNotSeek);
    AudioManager::DownloadFileClose(file.handle, file.record);

    // The clips let go of the download and clear its slot.
    DestroyEngineObject(&streamed);
    DestroyEngineObject(&clip);
    EXPECT_EQ(download->GetAudioClip(), nullptr);
    EXPECT_EQ(download->GetRefCount(), 1);
    download->Release();
}

TEST_F(QueuedPCMSounds, AReadTakesAWholeBlockOrNothingAndTheSoundIsAnEndlessStream)
{
    StartManager();
    AudioClip& clip = *static_cast<AudioClip*>(Create(kAudioClipClassID));
    clip.Set3D(true);
    clip.SetQueuedPCMSource();
    ASSERT_TRUE(clip.IsReadyToPlay());
    EXPECT_EQ(KitDouble().lastMode, 0x60004D2u);
    EXPECT_EQ(clip.GetFrequency(), 22050);
    EXPECT_EQ(clip.GetChannelCount(), 1);
    EXPECT_EQ(clip.GetSampleCount(), 0u);
    EXPECT_EQ(clip.GetLengthSec(), 0.0f);

    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    clip.AppendQueuedPCM(bytes, 6);
    uint8_t block[8] = {};
    EXPECT_EQ(AudioManager::QueuedPCMRead(clip.GetSound(), block, 8), kErrNotReady);
    EXPECT_EQ(clip.GetQueuedPCMSize(), 6u);
    EXPECT_EQ(AudioManager::QueuedPCMRead(clip.GetSound(), block, 4), kOK);
    EXPECT_EQ(block[3], 4);
    EXPECT_EQ(clip.GetQueuedPCMSize(), 2u);
    EXPECT_FALSE(clip.PopQueuedPCM(block, 3));
    EXPECT_TRUE(clip.PopQueuedPCM(block, 2));
    EXPECT_EQ(block[1], 6);

    AudioClip& flat = *static_cast<AudioClip*>(Create(kAudioClipClassID));
    flat.Set3D(false);
    flat.SetQueuedPCMSource();
    ASSERT_TRUE(flat.IsReadyToPlay());
    EXPECT_EQ(KitDouble().lastMode, 0x60004CAu);
}
