// The web stream: chunk feeding, the stream's thread, level readiness and the
// hand-over of complete files to the persistent manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamFileOpener.h"
#include "Tests/PlatformDependent/CommonWebPlugin/CacheTestFixture.h"
#include "DataTools/WebContainerWriter/WebContainerWriter.h"
#include "Tests/TestSupport/LogCapture.h"

using namespace WebPluginPlatform;

namespace
{
// ---- Chunk queue ----------------------------------------------------------------------
class ChunkQueueTest : public ::testing::Test
{
protected:
    // Chunks still in the queue hold buffers from acquire. Clear passes them to this callback,
    // whose delete[] matches the new[] there.
    ~ChunkQueueTest() override
    {
        queue.Clear([](std::uint8_t* buffer) { delete[] buffer; });
    }
    // Called when a new chunk is needed, not when the last one is topped up; the counter lets the
    // test tell the two apart.
    WebStreamChunkQueue::AcquireBuffer acquire = [this] {
        ++acquired;
        return new std::uint8_t[kWebStreamChunkSize];
    };
    WebStreamChunkQueue queue;
    int acquired = 0;
};

TEST_F(ChunkQueueTest, FeedSplitsIntoFullChunksAndTopsUpTheLast)
{
    const Bytes data = MakePatternBytes(300000, 1);
    ASSERT_TRUE(queue.Append(data.data(), 300000, acquire));
    // 300000 = 2 * 131072 + 37856, so the third chunk is partly filled.
    EXPECT_EQ(queue.GetFills(), (std::vector<std::uint32_t>{131072, 131072, 37856}));
    ASSERT_TRUE(queue.Append(data.data(), 100000, acquire));
    // The second feed first adds 93216 bytes to the third chunk, and the remaining 6784 start a
    // fourth.
    EXPECT_EQ(queue.GetFills(), (std::vector<std::uint32_t>{131072, 131072, 131072, 6784}));
    EXPECT_EQ(acquired, 4);

    WebStreamChunk chunk;
    // A taken chunk leaves the queue together with its buffer, so the test must free it. With
    // false, a chunk is given out only when it is full.
    ASSERT_EQ(queue.TakeFront(false, chunk), WebStreamChunkQueue::kFrontTaken);
    EXPECT_TRUE(std::equal(chunk.buffer, chunk.buffer + 131072, data.begin()));
    delete[] chunk.buffer;
    ASSERT_EQ(queue.TakeFront(false, chunk), WebStreamChunkQueue::kFrontTaken);
    delete[] chunk.buffer;
    ASSERT_EQ(queue.TakeFront(false, chunk), WebStreamChunkQueue::kFrontTaken);
    // 300000 - 262144 bytes of the first feed, then the start of the second.
    EXPECT_TRUE(std::equal(chunk.buffer, chunk.buffer + 37856, data.begin() + 262144));
    // The topped-up part holds the first 93216 bytes of the second feed, right behind the end of
    // the first.
    EXPECT_TRUE(std::equal(chunk.buffer + 37856, chunk.buffer + 131072, data.begin()));
    delete[] chunk.buffer;
    // The last chunk has 6784 bytes and stays queued, since more data could still fill it. Passing
    // true, as at the end of a download, takes it as it is.
    EXPECT_EQ(queue.TakeFront(false, chunk), WebStreamChunkQueue::kFrontNotFull);
    ASSERT_EQ(queue.TakeFront(true, chunk), WebStreamChunkQueue::kFrontTaken);
    EXPECT_EQ(chunk.fill, 6784u);
    delete[] chunk.buffer;
    EXPECT_EQ(queue.TakeFront(true, chunk), WebStreamChunkQueue::kQueueEmpty);
}

TEST_F(ChunkQueueTest, NoBufferStopsFeeding)
{
    const Bytes data = MakePatternBytes(1000, 1);
    // A null buffer makes Append return false, and no empty chunk is left behind in the queue.
    EXPECT_FALSE(queue.Append(data.data(), 1000, [] { return static_cast<std::uint8_t*>(nullptr); }));
    EXPECT_TRUE(queue.GetFills().empty());
}

// ---- Web streams ----------------------------------------------------------------------
class RecordingFileOpener : public WebStreamFileOpener
{
public:
    // Keeps the nesting depth rather than a flag, so the load below can check that the lock is
    // held exactly once.
    void Lock() override { ++locks; }
    void Unlock() override { --locks; }
    // Answers from the recorded files, so a path that has been loaded counts as open from then on.
    bool IsFileOpen(const std::string& path) override { return opened.count(path) != 0; }
    bool LoadFileFromMemoryBlocks(const std::string& path, std::uint8_t** blocks, std::uint32_t start,
                                  std::uint32_t end) override
    {
        EXPECT_EQ(locks, 1);
        Bytes bytes;
        for (std::uint32_t p = start; p < end; ++p)
            bytes.push_back(blocks[p / kWebStreamBlockSize][p % kWebStreamBlockSize]);
        // Copies the bytes, because the blocks belong to the stream and the test compares them
        // later.
        opened[path] = bytes;
        // The map would hide a second load of the same path; this list would show it.
        order.push_back(path);
        return true;
    }
    int locks = 0;
    std::map<std::string, Bytes> opened;
    std::vector<std::string> order;
};

class WebStreamFixture : public CacheFixture
{
protected:
    void SetUp() override
    {
        // The library folder and the cleared manager must be in place before a stream can use
        // them.
        CacheFixture::SetUp();
        SetWebStreamFileOpener(&opener);
    }
    void TearDown() override
    {
        // The opener is a member of this fixture, so the global pointer has to be cleared before
        // the fixture is destroyed.
        SetWebStreamFileOpener(nullptr);
        CacheFixture::TearDown();
    }

    // Runs the per-frame update until the stream is done (finished or failed).
    static void RunFramesUntilDone(OvanaWebStream& stream)
    {
        // Up to 400 frames of 0.01 s, about four seconds, so a stuck stream ends in failed checks
        // and not in a hang.
        for (int frame = 0; frame < 400; ++frame)
        {
            OvanaWebStream::UpdateAll();
            // An error ends the wait at once. A finished stream must also have left the live
            // count, so that its thread is gone before the checks.
            if (stream.HasError() || (stream.IsFinished() && !IsLive(stream)))
                break;
            SleepSeconds(0.01);
        }
        // One more pass, in case the stream changed after the last update in the loop.
        OvanaWebStream::UpdateAll();
    }
    // Ignores its argument and looks at the count of all live streams, so the answer is right only
    // while a test has a single stream.
    static bool IsLive(OvanaWebStream&) { return OvanaWebStream::GetLiveStreamCount() > 0; }

    // Makes no UpdateAll calls, so during the wait the stream advances on its own thread alone.
    static void WaitForFinishedOrError(OvanaWebStream& stream)
    {
        for (int i = 0; i < 400 && !stream.IsFinished() && !stream.HasError(); ++i)
            SleepSeconds(0.01);
    }

    static std::vector<ContainedFile> Files()
    {
        // level0 comes before the large shared file, so the first level can be complete while most
        // of the container is still to come.
        return {{"mainData", MakePatternBytes(3000, 7)},
                {"level0", MakePatternBytes(900, 9)},
                {"sharedassets0.assets", MakePatternBytes(400000, 8)},
                {"level1", MakePatternBytes(2000, 10)}};
    }

    static WebContainerOptions TwoLevels(const std::vector<ContainedFile>& files, bool compressed)
    {
        const std::vector<std::uint32_t> ends = ContainedFileEnds(files);
        WebContainerOptions options;
        options.compressed = compressed;
        // One ready level is enough for CanLoad.
        options.levelsBeforeLoad = 1;
        // The first level needs the data up to the end of level0 (files 0 and 1), the second needs
        // all four files.
        options.levelEnds = {ends[1], ends[3]};
        return options;
    }

    RecordingFileOpener opener;
};

TEST_F(WebStreamFixture, ContainerRoundTripThroughTheStream)
{
    const std::vector<ContainedFile> files = Files();
    for (bool compressed : {true, false})
    {
        // The opener serves both rounds. Without this, IsFileOpen would report the first round's
        // files as open and the second round would load nothing.
        opener.opened.clear();
        const Bytes container = MakeWebContainer(files, TwoLevels(files, compressed));
        // A null URL means no disk cache, so the stream keeps its files in memory.
        OvanaWebStream stream(nullptr, 0, ContainerCRC(files));
        stream.SetLoadIntoPersistentManager(true);
        // Uneven pieces, as a download delivers them.
        for (std::size_t at = 0; at < container.size();)
        {
            // Pieces run from 70000 to 78999 bytes, with a shorter last one, so they do not match
            // the 131072-byte chunks.
            const std::size_t piece = std::min<std::size_t>(70000 + at % 9000, container.size() - at);
            // The last argument marks the end of the download. Until it is true, a partly filled
            // chunk is held back.
            stream.FeedDownloadData(container.data() + at, static_cast<std::uint32_t>(piece),
                                    at + piece == container.size());
            at += piece;
        }
        RunFramesUntilDone(stream);
        ASSERT_FALSE(stream.HasError()) << stream.GetError();
        EXPECT_TRUE(stream.IsFinished());
        EXPECT_EQ(stream.GetReadyLevels(), 2);
        EXPECT_TRUE(stream.CanLoad());
        EXPECT_TRUE(stream.GetHeader().compressed == compressed);
        // The stream object still exists here; what has ended is its thread.
        EXPECT_EQ(OvanaWebStream::GetLiveStreamCount(), 0);
        ASSERT_EQ(opener.opened.size(), files.size());
        for (const ContainedFile& file : files)
            EXPECT_TRUE(opener.opened[file.name] == file.data) << file.name;
        EXPECT_EQ(stream.GetFileStream()->GetKind(),
                  compressed ? kCompressedFileStreamMemory : kUncompressedFileStreamMemory);
        // All chunk buffers have been given back by the end.
        EXPECT_LE(stream.GetOutstandingChunks(), 0);
    }
}

TEST_F(WebStreamFixture, LevelsBecomeReadyAsTheirDataArrives)
{
    const std::vector<ContainedFile> files = Files();
    const std::vector<std::uint32_t> ends = ContainedFileEnds(files);
    WebContainerOptions options = TwoLevels(files, false);
    const Bytes container = MakeWebContainer(files, options);
    // The data is stored uncompressed, so whatever MakeWebContainer adds in front of it is the
    // header.
    const std::uint32_t headerSize = static_cast<std::uint32_t>(container.size() - MakeContainerData(files).size());

    OvanaWebStream stream(nullptr, 0, 0);
    stream.SetLoadIntoPersistentManager(true);
    // Data up to exactly the end of level 0; full chunks only go before the end.
    const std::uint32_t firstPart = ((headerSize + ends[1]) / kWebStreamChunkSize + 1) * kWebStreamChunkSize;
    // With these sizes firstPart is one chunk of 131072 bytes: past the end of level0, but far
    // short of the end of the 400000-byte shared file.
    ASSERT_LT(firstPart, container.size());
    stream.FeedDownloadData(container.data(), firstPart, false);
    // Waits at most about two seconds for the first level.
    for (int i = 0; i < 200 && stream.GetReadyLevels() == 0; ++i)
    {
        OvanaWebStream::UpdateAll();
        SleepSeconds(0.01);
    }
    EXPECT_EQ(stream.GetReadyLevels(), 1);
    EXPECT_TRUE(stream.CanLoad());
    EXPECT_EQ(opener.opened.size(), 2u);  // the files after level0 are not complete yet
    EXPECT_EQ(opener.opened.count("level0"), 1u);
    EXPECT_EQ(opener.opened.count("sharedassets0.assets"), 0u);

    // Continues exactly where the first part stopped and marks the end, which lets the last
    // partial chunk through.
    stream.FeedDownloadData(container.data() + firstPart, static_cast<std::uint32_t>(container.size() - firstPart), true);
    RunFramesUntilDone(stream);
    EXPECT_EQ(stream.GetReadyLevels(), 2);
    EXPECT_EQ(opener.opened.size(), 4u);
    EXPECT_EQ(opener.order.size(), 4u);  // files already open are not opened again
}

TEST_F(WebStreamFixture, NothingIsOpenedUnlessAsked)
{
    const std::vector<ContainedFile> files = Files();
    const Bytes container = MakeWebContainer(files, TwoLevels(files, true));
    OvanaWebStream stream(nullptr, 0, 0);
    stream.FeedDownloadData(container.data(), static_cast<std::uint32_t>(container.size()), true);
    RunFramesUntilDone(stream);
    // Readiness does not depend on opening: the levels count as ready although
    // SetLoadIntoPersistentManager was not called.
    EXPECT_EQ(stream.GetReadyLevels(), 2);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(WebStreamFixture, LevelsBeforeLoadZeroCanLoadAfterTheFirstChange)
{
    const std::vector<ContainedFile> files = Files();
    WebContainerOptions options = TwoLevels(files, true);
    options.levelsBeforeLoad = 0;
    const Bytes container = MakeWebContainer(files, options);
    OvanaWebStream stream(nullptr, 0, 0);
    // An update without data must not make the stream loadable, even though zero levels are
    // required.
    OvanaWebStream::UpdateAll();
    EXPECT_FALSE(stream.CanLoad());
    stream.FeedDownloadData(container.data(), static_cast<std::uint32_t>(container.size()), true);
    RunFramesUntilDone(stream);
    EXPECT_TRUE(stream.CanLoad());
}

TEST_F(WebStreamFixture, Failures)
{
    const std::vector<ContainedFile> files = Files();
    const Bytes good = MakeWebContainer(files, TwoLevels(files, true));
    Bytes notContainer(200000, 'x');
    // Losing the last 100 bytes leaves the header intact, so the shortage shows only when the
    // stream ends.
    Bytes truncated(good.begin(), good.begin() + good.size() - 100);
    // The bytes are unchanged; this case fails through the expected CRC of 1234 that is passed to
    // the stream.
    Bytes badCRC = good;
    WebContainerOptions rawOptions = TwoLevels(files, false);
    Bytes rawTooLong = MakeWebContainer(files, rawOptions);
    // 50 bytes more than the header announces. The memory stream drops such bytes, and the
    // difference between processed and total size becomes "Bad file length."
    rawTooLong.insert(rawTooLong.end(), 50, 0);
    struct Case
    {
        const char* what;
        // A reference, so the byte arrays above must outlive the cases.
        const Bytes& bytes;
        std::uint32_t crc;
        std::string error;
    };
    char crcError[128];
    std::snprintf(crcError, sizeof(crcError), "CRC Mismatch. Expected %x, got %x. Will not load AssetBundle", 1234u,
                  ContainerCRC(files));
    const Case cases[] = {
        {"not a container", notContainer, 0, "Invalid Ovana Web File (Can't parse header)."},
        {"truncated", truncated, 0, "Bad file length."},
        {"CRC mismatch", badCRC, 1234, crcError},
        {"raw data longer than expected", rawTooLong, 0, "Bad file length."},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        OvanaWebStream stream(nullptr, 0, c.crc);
        stream.FeedDownloadData(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), true);
        WaitForFinishedOrError(stream);
        // The first update comes after the failure, and it must not report levels as ready from
        // the data that did arrive.
        OvanaWebStream::UpdateAll();
        EXPECT_TRUE(stream.HasError()) << c.what;
        EXPECT_EQ(stream.GetError(), c.error) << c.what;
        EXPECT_EQ(stream.GetReadyLevels(), 0) << c.what;
    }
}

TEST_F(WebStreamFixture, FastDownloadOfGarbageDoesNotHang)
{
    // More than nine chunks of non-container bytes: the stream fails on the
    // first, and feeding stops instead of waiting for buffers forever.
    const Bytes garbage(20 * kWebStreamChunkSize, 'g');
    OvanaWebStream stream(nullptr, 0, 0);
    // A single call with 20 chunks has to return although the stream stops taking data early.
    stream.FeedDownloadData(garbage.data(), static_cast<std::uint32_t>(garbage.size()), true);
    WaitForFinishedOrError(stream);
    EXPECT_EQ(stream.GetError(), "Invalid Ovana Web File (Can't parse header).");
    // Some buffers may still be out after a failure, so the check is against the limit and not
    // against zero.
    EXPECT_LE(stream.GetOutstandingChunks(), kMaxOutstandingChunks);
}

TEST_F(WebStreamFixture, DiskCacheStreamCachesTheContainer)
{
    LogCapture log;
    const std::vector<ContainedFile> files = Files();
    for (bool compressed : {true, false})
    {
        const Bytes container = MakeWebContainer(files, TwoLevels(files, compressed));
        const char* url = "http://host.example/a/world.ovana3d";
        // Both rounds use the same URL and version, so the second replaces the folder that the
        // first one cached.
        OvanaWebStream stream(url, 3, 0);
        stream.SetLoadIntoPersistentManager(true);
        stream.FeedDownloadData(container.data(), static_cast<std::uint32_t>(container.size()), true);
        RunFramesUntilDone(stream);
        ASSERT_FALSE(stream.HasError()) << stream.GetError();
        EXPECT_EQ(stream.GetReadyLevels(), 2);
        EXPECT_EQ(stream.GetFileStream()->GetKind(),
                  compressed ? kCompressedFileStreamDiskCache : kUncompressedFileStreamDiskCache);
        const std::string folder = Shared() + "/" + CurrentCache().URLToFolderName(url, 3);
        for (const ContainedFile& file : files)
        {
            std::string text;
            ASSERT_TRUE(ReadTextFile(folder + "/" + file.name, text)) << file.name;
            EXPECT_TRUE(Bytes(text.begin(), text.end()) == file.data) << file.name;
        }
        EXPECT_TRUE(opener.opened.empty());  // cached files are not opened from memory
    }
}

TEST_F(WebStreamFixture, FailingDiskCacheFallsBackToMemory)
{
    const std::vector<ContainedFile> files = Files();
    const Bytes container = MakeWebContainer(files, TwoLevels(files, true));
    CurrentCache().SetMaximumBytes(10);  // too small: the first data fails in the cache
    OvanaWebStream stream("http://host.example/a/world.ovana3d", 0, 0);
    stream.SetLoadIntoPersistentManager(true);
    stream.FeedDownloadData(container.data(), static_cast<std::uint32_t>(container.size()), true);
    RunFramesUntilDone(stream);
    // The data that failed in the cache is not lost: the stream goes on in memory and still
    // delivers all files.
    ASSERT_FALSE(stream.HasError()) << stream.GetError();
    EXPECT_EQ(stream.GetFileStream()->GetKind(), kCompressedFileStreamMemory);
    // The URL is cleared when the stream gives up caching.
    EXPECT_EQ(stream.GetCacheURL(), "");
    EXPECT_EQ(opener.opened.size(), files.size());
    std::vector<std::string> temp;
    ListDirectory(Temp(), temp);
    // Falling back also removes the temporary folder that the disk stream had made.
    EXPECT_TRUE(temp.empty());
}

TEST_F(WebStreamFixture, DeletingAStreamMidDownloadStopsItsThread)
{
    const std::vector<ContainedFile> files = Files();
    const Bytes container = MakeWebContainer(files, TwoLevels(files, false));
    {
        OvanaWebStream stream("http://host.example/a/partial.ovana3d", 0, 0);
        // Two full chunks without the end mark: the thread has data to work on and then has to
        // wait for more.
        stream.FeedDownloadData(container.data(), 2 * kWebStreamChunkSize, false);
        // Gives the thread time to take the chunks, so the stream is destroyed in the middle of
        // its work.
        SleepSeconds(0.1);
        EXPECT_EQ(OvanaWebStream::GetLiveStreamCount(), 1);
    }
    // The destructor does not return before the thread has left the live count.
    EXPECT_EQ(OvanaWebStream::GetLiveStreamCount(), 0);
    std::vector<std::string> temp;
    ListDirectory(Temp(), temp);
    EXPECT_TRUE(temp.empty());
    // The bare file name is enough, because the folder name ignores the host, the path and the
    // query.
    EXPECT_FALSE(IsDirectoryCreated(Shared() + "/" + CurrentCache().URLToFolderName("partial.ovana3d", 0)));
}

TEST_F(WebStreamFixture, RetainCountsOwners)
{
    OvanaWebStream stream(nullptr, 0, 0);
    // The count starts at 0, so creating a stream makes nobody its owner, and two calls give 2.
    stream.Retain();
    stream.Retain();
    EXPECT_EQ(stream.GetRefCount(), 2);
}
} // namespace
