/*
 * Exercises block-wise reading and writing over memory and files. A CachedBlockReader or
 * CachedBlockWriter works on a cache that locks and unlocks fixed-size blocks, from InitRead or
 * InitWrite until End or CompleteWriting. Counting bytes serve as test data, so results can be
 * compared with the source at the same offset. The helpers supply separately allocated blocks, a
 * temporary file, and a file cache that records its calls. The tests cover range limits, block
 * changes, eviction, reads around the cache and resource images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/Serialize/CachedBlockWriter.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Block size of the file caches here; byte position p lies in block p / 7168.
const int kFileBlock = 7168;

// Byte i is i * 7 + 3 modulo 256, so 3, 10, 17 and on, with 255 at i = 36 and 6 at i = 37. A run
// of 256 bytes holds each value once, which exposes a read that is off by a few bytes.
ByteVector MakeCounting(size_t size)
{
    ByteVector bytes;
    bytes.resize_initialized(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// The bytes in 256-byte blocks allocated one by one, so a reader moves from
// block to block as in a file's cache instead of reading on in memory.
class SeparateBlocks
{
public:
    // Copies the bytes block by block: 600 bytes give blocks starting at 0, 256 and 512, the last
    // with 88 real bytes. m_Length stays 600, so the padding counts as lying outside the data.
    explicit SeparateBlocks(const ByteVector& bytes) : m_Length(bytes.size())
    {
        for (size_t start = 0; start < bytes.size(); start += kBlock)
        {
            m_Storage.emplace_back(bytes.begin() + start, bytes.begin() + std::min(bytes.size(), start + kBlock));
            // Pads a short last block to full size, so that the whole block is valid memory.
            m_Storage.back().resize(kBlock);
        }
        // Pointers are collected after the padding because resize may move a block's bytes.
        for (std::vector<uint8_t>& block : m_Storage)
            m_Pointers.push_back(block.data());
    }
    // The cache works on pointers into m_Storage, so this object must outlive it.
    MemoryCacherReadBlocks Cache() const { return MemoryCacherReadBlocks(m_Pointers, m_Length, kBlock); }

private:
    static const size_t kBlock = 256;
    size_t m_Length;
    std::vector<std::vector<uint8_t>> m_Storage;
    std::vector<uint8_t*> m_Pointers;
};

// A temporary file with counting bytes, removed at the end of the test.
class TempFile
{
public:
    // mkstemp fills in the X characters in place, so the path is copied afterwards. fclose flushes
    // the data and closes the descriptor too, so the file is complete before a test opens it by
    // path.
    explicit TempFile(size_t size) : m_Bytes(MakeCounting(size))
    {
        char name[] = "/tmp/ovana-serialize-XXXXXX";
        const int fd = mkstemp(name);
        m_Path = name;
        FILE* file = fdopen(fd, "wb");
        std::fwrite(m_Bytes.data(), 1, m_Bytes.size(), file);
        std::fclose(file);
    }
    // The tests declare the file before its cache or image, so it is unlinked after they are
    // destroyed.
    ~TempFile() { unlink(m_Path.c_str()); }
    const std::string& Path() const { return m_Path; }
    const ByteVector& Bytes() const { return m_Bytes; }

private:
    std::string m_Path;
    ByteVector m_Bytes;
};

// Records which blocks go through the cache and what is read around it.
class RecordingFileCacher : public FileCacherRead
{
public:
    RecordingFileCacher(const std::string& path) : FileCacherRead(path, kFileBlock, 2) {}
    // Notes the call and then forwards it, so the data read can still be checked.
    void DirectRead(void* destination, size_t position, size_t size) override
    {
        directReads.push_back({position, size});
        FileCacherRead::DirectRead(destination, position, size);
    }
    // Records requests, not loads from disk: locking a block that is already cached adds an entry
    // too.
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override
    {
        lockedBlocks.push_back(block);
        FileCacherRead::LockCacheBlock(block, begin, end);
    }
    // Position and size of the direct reads, in call order.
    std::vector<std::pair<size_t, size_t>> directReads;
    std::vector<int> lockedBlocks;
};

// A read that crosses the end is refused as a whole: the ten bytes inside the range come back as
// zeros as well. The 0xAA fill proves that the zeros were written. Later reads on the same reader
// add no second message.
TEST(CachedBlockReader, ReadPastRangeLogsOnceAndYieldsZeros)
{
    ByteVector bytes = MakeCounting(100);
    MemoryCacheReader cache(bytes);
    CachedBlockReader reader;
    reader.InitRead(cache, 0, 10);
    LogCapture capture;
    uint8_t out[12];
    std::memset(out, 0xAA, sizeof(out));
    reader.Read(out, 12);
    for (uint8_t b : out)
        EXPECT_EQ(b, 0);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].message,
              "The file 'MemoryStream' is corrupted! Remove it and launch ovana again!\n"
              "[Position out of bounds! 12 > 10]");
    EXPECT_TRUE(reader.IsOutOfBounds());
    reader.Read(out, 12);
    reader.ReadDirect(out, 12);
    EXPECT_EQ(capture.Messages().size(), 1u);
    reader.End();
}

// The range's end checked in whichever block holds it, and a start past the
// file's end: each read outside gives zeros after one message, never bytes
// of the next object or memory outside the data.
TEST(CachedBlockReader, RangeEndAndFileEndHoldInEveryBlock)
{
    struct Case
    {
        size_t fileSize, position, size;
        // How many whole four-byte values fit before the limit.
        int valuesInRange;
        const char* message;
    };
    // 300 bytes hold 75 values and the next would end at 304. From 256, ten bytes end at 266: two
    // values reach 264 and the third would end at 268. In the last case the start, 150, is already
    // past the file's 100 bytes, so the message gives the start and the file length.
    const Case cases[] = {
        {600, 0, 300, 75, "[Position out of bounds! 304 > 300]"},
        {600, 0, 600, 150, "[Position out of bounds! 604 > 600]"},
        {600, 256, 10, 2, "[Position out of bounds! 268 > 266]"},
        {100, 150, 10, 0, "[Position out of bounds! 150 > 100]"},
    };
    for (const Case& c : cases)
    {
        ByteVector bytes = MakeCounting(c.fileSize);
        SeparateBlocks blocks(bytes);
        MemoryCacherReadBlocks cache = blocks.Cache();
        LogCapture capture;
        CachedBlockReader reader;
        reader.InitRead(cache, c.position, c.size);
        for (int i = 0; i < c.valuesInRange; ++i)
        {
            uint32_t value = 0;
            reader.ReadValue(value);
            ASSERT_EQ(0, std::memcmp(&value, &bytes[c.position + 4 * i], 4)) << c.position << " " << i;
        }
        // Three failing reads, yet one message in all: the first reports and the rest just give
        // zeros.
        for (int i = 0; i < 3; ++i)
        {
            uint32_t value = 0xAAAAAAAA;
            reader.ReadValue(value);
            EXPECT_EQ(value, 0u) << c.position << "+" << c.size;
        }
        ASSERT_EQ(capture.Messages().size(), 1u) << c.position << "+" << c.size;
        EXPECT_NE(capture.Messages()[0].message.find(c.message), std::string::npos) << capture.Messages()[0].message;
        reader.End();
    }
}

// Position 254 is two bytes short of a 256-byte boundary, so the value takes bytes 254 and 255
// from one block and 256 and 257 from the next. It is read first from contiguous memory, then from
// separate blocks, where reading straight on would leave the first allocation.
TEST(CachedBlockReader, ValueAcrossBlockBoundaryJoinsBothBlocks)
{
    ByteVector bytes = MakeCounting(600);
    {
        MemoryCacheReader cache(bytes);
        CachedBlockReader reader;
        reader.InitRead(cache, 254, 100);
        uint8_t out[4];
        reader.Read(out, 4);
        EXPECT_EQ(0, std::memcmp(out, &bytes[254], 4));
        EXPECT_EQ(reader.GetPosition(), 258u);
        reader.End();
        // End must have released the reader's block.
        EXPECT_EQ(cache.GetLockCount(), 0);
    }
    SeparateBlocks blocks(bytes);
    MemoryCacherReadBlocks cache = blocks.Cache();
    CachedBlockReader reader;
    reader.InitRead(cache, 254, 100);
    uint8_t out[4];
    reader.Read(out, 4);
    EXPECT_EQ(0, std::memcmp(out, &bytes[254], 4));
    EXPECT_EQ(reader.GetPosition(), 258u);
    reader.End();
}

// An empty range is valid: starting at 300 with no bytes to read is not out of bounds, and End
// returns the start.
TEST(CachedBlockReader, EndRightAfterInitReturnsPositionSilently)
{
    ByteVector bytes = MakeCounting(600);
    MemoryCacheReader cache(bytes);
    CachedBlockReader reader;
    LogCapture capture;
    reader.InitRead(cache, 300, 0);
    EXPECT_EQ(reader.End(), 300u);
    EXPECT_TRUE(capture.Messages().empty());
}

// A count of -20 one-byte elements leads from 300 back to 280, which is below the range's start.
TEST(CachedBlockReader, ReadBeforeRangeStartUsesLessThanMessage)
{
    ByteVector bytes = MakeCounting(600);
    MemoryCacheReader cache(bytes);
    CachedBlockReader reader;
    reader.InitRead(cache, 300, 50);
    LogCapture capture;
    EXPECT_FALSE(reader.CheckCountFits(-20, 1));
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_NE(capture.Messages()[0].message.find("[Position out of bounds! 280 < 300]"), std::string::npos);
    reader.End();
}

TEST(CachedBlockReader, CountChecksAgainstTheRestOfTheRange)
{
    struct Case
    {
        int64_t count;
        size_t elementSize;
        bool fits;
    };
    // The range is 10 to 60 and ten bytes are skipped, so 40 remain from position 20. Ten elements
    // of four bytes just fit and eleven need 44. A count of -1 is refused although 20 - 4 = 16 is
    // still inside the range. Elements of size zero take no room.
    const Case cases[] = {
        {0, 4, true}, {10, 4, true}, {11, 4, false}, {40, 1, true}, {41, 1, false},
        {0x7FFFFFFF, 1, false}, {-1, 4, false}, {5, 0, true},
    };
    ByteVector bytes = MakeCounting(100);
    for (const Case& c : cases)
    {
        MemoryCacheReader cache(bytes);
        CachedBlockReader reader;
        reader.InitRead(cache, 10, 50);
        uint8_t skip[10];
        reader.Read(skip, 10);
        // Made anew for each case after the skip, so it counts just the messages of the check.
        LogCapture capture;
        EXPECT_EQ(reader.CheckCountFits(c.count, c.elementSize), c.fits) << c.count;
        EXPECT_EQ(capture.Messages().size(), c.fits ? 0u : 1u) << c.count;
        reader.End();
    }
}

// The writer changes block as soon as one is full: 252 + 4 = 256 bytes, and the buffer has already
// grown to 512. CompleteWriting cuts it back to 256. The reader differs: having used up a block's
// last four bytes, it still holds that block.
TEST(CachedBlockWriter, ValueFillingTheBlockMovesToTheNextBlock)
{
    ByteVector bytes;
    MemoryCacheWriter cache(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(cache);
    const uint8_t filler[252] = {};
    writer.WriteBulk(filler, sizeof(filler));
    EXPECT_EQ(bytes.size(), 256u);
    const uint32_t value = 0x11223344;
    writer.Write(&value, 4);
    EXPECT_EQ(writer.GetPosition(), 256u);
    EXPECT_EQ(bytes.size(), 512u) << "the writer must already hold the next block";
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(bytes.size(), 256u);
    uint32_t back = 0;
    std::memcpy(&back, &bytes[252], 4);
    EXPECT_EQ(back, value);

    // Reading it back with exactly 4 bytes left stays in the block.
    bytes.resize_initialized(600);
    MemoryCacheReader readCache(bytes);
    CachedBlockReader reader;
    reader.InitRead(readCache, 252, 300);
    uint32_t read = 0;
    reader.Read(&read, 4);
    EXPECT_EQ(read, value);
    EXPECT_EQ(readCache.GetLockCount(), 1) << "no block change";
    reader.End();
}

// 300 bytes need two blocks of 256, hence 512 while writing. Completion trims the capacity as well
// as the size.
TEST(MemoryCacheWriter, GrowsInWholeBlocksAndTrimsToTheWrittenSize)
{
    ByteVector bytes;
    MemoryCacheWriter cache(bytes);
    CachedBlockWriter writer;
    writer.InitWrite(cache);
    const ByteVector data = MakeCounting(300);
    writer.WriteBulk(data.data(), data.size());
    EXPECT_EQ(bytes.size(), 512u);
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(bytes.size(), 300u);
    EXPECT_EQ(bytes.capacity(), 300u);
    EXPECT_EQ(AsStd(bytes), AsStd(data));
    EXPECT_EQ(cache.GetLockCount(), 0);
}

// With room for two blocks, locking block 2 pushes out block 0, which was used longest ago, and
// keeps block 1. The file is three blocks and ten bytes long, so block 3 ends after ten bytes.
TEST(FileCacherRead, EvictsTheLeastRecentlyUsedUnlockedBlock)
{
    TempFile file(kFileBlock * 3 + 10);
    FileCacherRead cache(file.Path(), kFileBlock, 2);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    cache.LockCacheBlock(0, &begin, &end);
    cache.UnlockCacheBlock(0);
    cache.LockCacheBlock(1, &begin, &end);
    cache.UnlockCacheBlock(1);
    cache.LockCacheBlock(2, &begin, &end);
    EXPECT_FALSE(cache.IsBlockCached(0));
    EXPECT_TRUE(cache.IsBlockCached(1));
    EXPECT_TRUE(cache.IsBlockCached(2));
    EXPECT_EQ(0, std::memcmp(begin, &file.Bytes()[2 * kFileBlock], kFileBlock));
    cache.UnlockCacheBlock(2);

    cache.LockCacheBlock(3, &begin, &end);
    EXPECT_EQ(end - begin, 10) << "the last block is short";
    cache.UnlockCacheBlock(3);
}

// The limit of two gives way to locks: three locked blocks all stay. Unlocking block 1 brings the
// cache back to two by dropping that block at once; the later unlocks are within the limit and
// drop nothing.
TEST(FileCacherRead, AllLockedBlocksStayUntilAnUnlock)
{
    TempFile file(kFileBlock * 3);
    FileCacherRead cache(file.Path(), kFileBlock, 2);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    cache.LockCacheBlock(0, &begin, &end);
    cache.LockCacheBlock(1, &begin, &end);
    cache.LockCacheBlock(2, &begin, &end);
    EXPECT_EQ(cache.GetCachedBlockCount(), 3);
    cache.UnlockCacheBlock(1);
    EXPECT_EQ(cache.GetCachedBlockCount(), 2);
    EXPECT_FALSE(cache.IsBlockCached(1));
    cache.UnlockCacheBlock(0);
    cache.UnlockCacheBlock(2);
    EXPECT_EQ(cache.GetCachedBlockCount(), 2);
}

// The read starts at 7168 - 50 = 7118 and covers 21604 bytes, ending 50 bytes into block 4. Blocks
// 1 to 3 are wanted whole, so they come in a single direct read of 21504 bytes at 7168.
TEST(FileCacherRead, BulkReadBypassesTheCacheForWholeBlocks)
{
    TempFile file(kFileBlock * 6);
    RecordingFileCacher cache(file.Path());
    const size_t start = kFileBlock - 50;
    const size_t size = 3 * kFileBlock + 100;
    CachedBlockReader reader;
    reader.InitRead(cache, start, size);
    // Forgets the locking done by InitRead, leaving just what ReadDirect asks for.
    cache.lockedBlocks.clear();
    std::vector<uint8_t> out(size);
    reader.ReadDirect(out.data(), size);
    EXPECT_EQ(0, std::memcmp(out.data(), &file.Bytes()[start], size));
    ASSERT_EQ(cache.directReads.size(), 1u);
    EXPECT_EQ(cache.directReads[0].first, static_cast<size_t>(kFileBlock));
    EXPECT_EQ(cache.directReads[0].second, static_cast<size_t>(3 * kFileBlock));
    // 50 bytes from block 0 (already locked), then 50 from block 4 through the cache.
    EXPECT_EQ(cache.lockedBlocks, std::vector<int>({4}));
    EXPECT_EQ(reader.End(), start + size);
}

// A file that cannot be opened behaves as one of length zero: the constructor logs the failure,
// and a read then gives zeros and marks the reader out of bounds.
TEST(FileCacherRead, MissingFileIsReportedAndReadsFail)
{
    LogCapture capture;
    FileCacherRead cache("/tmp/ovana-serialize-missing-file", kFileBlock, 2);
    EXPECT_TRUE(capture.Contains("Could not open file /tmp/ovana-serialize-missing-file for read"));
    EXPECT_EQ(cache.GetFileLength(), 0u);
    CachedBlockReader reader;
    reader.InitRead(cache, 0, 4);
    uint32_t value = 7;
    reader.Read(&value, 4);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.IsOutOfBounds());
    reader.End();
}

// The 240 bytes from position 5 come as 95, 100 and 45 from the three blocks.
TEST(MemoryCacherReadBlocks, ReadsAcrossItsBlocks)
{
    const ByteVector data = MakeCounting(250);
    std::vector<std::vector<uint8_t>> storage = {std::vector<uint8_t>(data.begin(), data.begin() + 100),
                                                 std::vector<uint8_t>(data.begin() + 100, data.begin() + 200),
                                                 std::vector<uint8_t>(data.begin() + 200, data.end())};
    // The third block has 50 real bytes and is filled up to the block size; the length of 250
    // given to the cache excludes the filling.
    storage[2].resize(100);
    std::vector<uint8_t*> blocks = {storage[0].data(), storage[1].data(), storage[2].data()};
    MemoryCacherReadBlocks cache(blocks, 250, 100);
    // This address reaches no further than the first 100 bytes, as the blocks are separate
    // vectors.
    EXPECT_EQ(cache.GetAddressOfMemory(), storage[0].data());
    EXPECT_EQ(cache.GetPathName(), "none");
    std::vector<uint8_t> out(240);
    CachedBlockReader reader;
    reader.InitRead(cache, 5, 245);
    reader.ReadDirect(out.data(), out.size());
    EXPECT_EQ(0, std::memcmp(out.data(), &data[5], out.size()));
    reader.End();
}

// The refusal is a null pointer plus a log message, for reader and writer alike, so callers have
// to check the result.
TEST(CacheReaderBase, AddressOfMemoryIsRefusedWhereNotContiguous)
{
    TempFile file(16);
    FileCacherRead cache(file.Path(), kFileBlock, 2);
    LogCapture capture;
    EXPECT_EQ(cache.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(capture.Contains("GetAddressOfMemory called on CacheReaderBase which does not support it"));
    ByteVector bytes;
    MemoryCacheWriter writer(bytes);
    EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(capture.Contains("GetAddressOfMemory called on CacheWriterBase which does not support it"));
}

// The second argument chooses the mode: false reads the file into memory, true leaves the data
// null and keeps the path.
TEST(ResourceImage, LoadsTheWholeFileOrOnlyRemembersAStreamedPath)
{
    TempFile file(1000);
    ResourceImage loaded(file.Path(), false);
    ASSERT_EQ(loaded.GetSize(), 1000u);
    EXPECT_EQ(0, std::memcmp(loaded.GetData(), file.Bytes().data(), 1000));
    ResourceImage streamed(file.Path(), true);
    EXPECT_EQ(streamed.GetData(), nullptr);
    EXPECT_EQ(streamed.GetStreamedPath(), file.Path());
}
} // namespace
