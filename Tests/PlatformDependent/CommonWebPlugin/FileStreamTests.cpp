// The in-memory file streams: directory, CRC check, LZMA decoding, sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"
#include "DataTools/WebContainerWriter/WebContainerWriter.h"
#include "Tests/PlatformDependent/CommonWebPlugin/FileStreamFeeding.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
const char kDirectoryError[] = "Invalid Ovana Web File (Can't read Directory).";

// Entries point into the shared block array, not to bytes of their own. Offset p is byte p % size
// of block p / size: with 102400-byte blocks, offset 102401 is byte 1 of block 1. The end is
// exclusive, so start == end gives no bytes.
Bytes ReadEntry(const FileStreamEntry& entry)
{
    Bytes out;
    for (std::uint32_t p = entry.start; p < entry.end; ++p)
        out.push_back(entry.blocks[p / kWebStreamBlockSize][p % kWebStreamBlockSize]);
    return out;
}

// Plain data does not carry its length, so the expected size must be set before the first Feed.
std::unique_ptr<UncompressedFileStream> MakePlainStream(const Bytes& data)
{
    auto stream = std::make_unique<UncompressedFileStream>();
    stream->SetExpectedSize(static_cast<std::uint32_t>(data.size()));
    return stream;
}

std::vector<ContainedFile> StreamSampleFiles()
{
    // The second file spans several 102400-byte blocks.
    return {{"mainData", MakePatternBytes(5000, 1)},
            {"sharedassets0.assets", MakePatternBytes(250000, 2)},
            {"level0", MakePatternBytes(777, 3)}};
}

void ExpectSameFiles(const FileStream& stream, const std::vector<ContainedFile>& files)
{
    // A failed ASSERT leaves this helper only, not the calling test, but it keeps the loop from
    // indexing past the entries.
    ASSERT_EQ(stream.GetEntries().size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(stream.GetEntries()[i].name, files[i].name);
        EXPECT_TRUE(ReadEntry(stream.GetEntries()[i]) == files[i].data) << files[i].name;
    }
}

// ---- Directory ----------------------------------------------------------------------
TEST(FileStreamDirectory, EmptyDirectoryIsValid)
{
    const Bytes data = MakeRawDirectory({});
    auto stream = MakePlainStream(data);
    // A count of zero is a complete directory: the call succeeds with no entries and no error.
    EXPECT_TRUE(stream->ReadDirectory(data.data(), static_cast<std::uint32_t>(data.size())));
    EXPECT_TRUE(stream->GetEntries().empty());
    EXPECT_FALSE(stream->HasError());
}

TEST(FileStreamDirectory, BrokenDirectoriesFailWithTheDirectoryError)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        std::uint32_t total;
    };
    Bytes noNul = MakeRawDirectory({{"abc", 20, 1}});
    noNul.resize(4 + 2);  // the name is cut before its NUL
    Bytes shortNumbers = MakeRawDirectory({{"abc", 20, 1}});
    // Drops the last byte of the final number, so the name is whole but its offset and size are
    // not.
    shortNumbers.resize(shortNumbers.size() - 1);
    // Each case breaks one rule against a total of 100. 90 + 11 = 101 runs one byte past the end.
    // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, so a plain check of the sum would let it
    // through.
    const Case cases[] = {
        {"shorter than the count", {0, 0, 0}, 100},
        {"name without NUL", noNul, 100},
        {"offset and size cut off", shortNumbers, 100},
        {"more entries than bytes", MakeRawDirectory({{"a", 10, 1}}), 100},
        {"file beyond the data", MakeRawDirectory({{"a", 90, 11}}), 100},
        {"offset plus size wraps", MakeRawDirectory({{"a", 0xFFFFFFF0u, 0x20}}), 100},
        {"escaping name", MakeRawDirectory({{"../../evil", 20, 1}}), 100},
        {"escaping inner name", MakeRawDirectory({{"a/../../b", 20, 1}}), 100},
        {"absolute name", MakeRawDirectory({{"/etc/passwd", 20, 1}}), 100},
        {"parent name", MakeRawDirectory({{"..", 20, 1}}), 100},
        {"empty name", MakeRawDirectory({{"", 20, 1}}), 100},
    };
    for (const Case& c : cases)
    {
        Bytes bytes = c.bytes;
        // Raises the entry count stored in the first four bytes, so the reader runs out of bytes
        // after the one real entry.
        if (std::string(c.what) == "more entries than bytes")
            bytes[3] = 2;
        UncompressedFileStream stream;
        stream.SetExpectedSize(c.total);
        EXPECT_FALSE(stream.ReadDirectory(bytes.data(), static_cast<std::uint32_t>(bytes.size()))) << c.what;
        EXPECT_EQ(stream.GetError(), kDirectoryError) << c.what;
        // An entry read before the bad one is not kept either, as the case with too high a count
        // shows: its first entry is valid.
        EXPECT_TRUE(stream.GetEntries().empty()) << c.what;
    }
}

TEST(FileStreamDirectory, FileEndingAtTheTotalIsAccepted)
{
    // Both limits are inclusive: "a" ends at 90 + 10 = 100, and the empty file starts at 100.
    // Offset 20 lies inside the directory's own bytes and is accepted as well.
    const Bytes directory = MakeRawDirectory({{"a", 90, 10}, {"empty", 100, 0}, {"sub/name.assets", 20, 5}});
    UncompressedFileStream stream;
    stream.SetExpectedSize(100);
    Bytes data = directory;
    data.resize(100, 7);
    // An entry is listed once its bytes have arrived, so the data is fed before the directory is
    // read.
    stream.Feed(data.data(), 100);
    EXPECT_TRUE(stream.ReadDirectory(directory.data(), static_cast<std::uint32_t>(directory.size())));
    ASSERT_EQ(stream.GetEntries().size(), 3u);
    EXPECT_EQ(stream.GetEntries()[0].start, 90u);
    EXPECT_EQ(stream.GetEntries()[0].end, 100u);
}

// ---- Memory kinds ------------------------------------------------------------------------
TEST(UncompressedFileStream, FilesAppearOnceCompleteAndRoundTrip)
{
    const std::vector<ContainedFile> files = StreamSampleFiles();
    const Bytes data = MakeContainerData(files);
    const std::vector<std::uint32_t> ends = ContainedFileEnds(files);
    auto stream = MakePlainStream(data);

    // Exactly up to the end of the first file: that file is complete.
    stream->Feed(data.data(), ends[0]);
    // The argument says that more data may come. Entries that end beyond the bytes received are
    // left out, so just the first of the three files is listed.
    ASSERT_TRUE(stream->ReadDirectoryFromBlocks(true));
    ASSERT_EQ(stream->GetEntries().size(), 1u);
    EXPECT_EQ(stream->GetEntries()[0].end, ends[0]);

    stream->Feed(data.data() + ends[0], static_cast<std::uint32_t>(data.size() - ends[0]));
    // Setting the CRC after the last Feed is early enough, because the comparison is made in
    // Finish.
    stream->SetExpectedCRC(ContainerCRC(files));
    stream->Finish();
    EXPECT_EQ(stream->GetError(), "");
    EXPECT_EQ(stream->GetKind(), kUncompressedFileStreamMemory);
    EXPECT_EQ(stream->GetProcessedSize(), data.size());
    ExpectSameFiles(*stream, files);
}

TEST(UncompressedFileStream, DirectoryReadFromPartialDataKeepsEarlierError)
{
    const Bytes data = MakeContainerData(StreamSampleFiles());
    auto stream = MakePlainStream(data);
    // Three bytes are less than the four-byte entry count, so not even the count can be read.
    stream->Feed(data.data(), 3);
    EXPECT_FALSE(stream->ReadDirectoryFromBlocks(true));
    EXPECT_FALSE(stream->HasError());  // discarded: more data will come
    // With false the same shortage is final, and the error stays on the stream.
    EXPECT_FALSE(stream->ReadDirectoryFromBlocks(false));
    EXPECT_EQ(stream->GetError(), kDirectoryError);
}

TEST(UncompressedFileStream, FeedingMoreThanExpectedIsLoggedAndDropped)
{
    LogCapture log;
    const Bytes data = MakeContainerData(StreamSampleFiles());
    auto stream = MakePlainStream(data);
    stream->Feed(data.data(), static_cast<std::uint32_t>(data.size()));
    // The total has already been reached, so these ten bytes have no place to go. The log line
    // gives the size they would have led to.
    stream->Feed(data.data(), 10);
    const std::string expected = "Processing more than expected, " + std::to_string(data.size() + 10) + " < " +
                                 std::to_string(data.size());
    EXPECT_EQ(log.Count(expected), 1);
    // The overrun sets no error here, but it leaves the processed and total sizes unequal.
    EXPECT_NE(stream->GetProcessedSize(), stream->GetTotalSize());
}

TEST(UncompressedFileStream, ExpectedSizeAboveTheLimitFailsClearly)
{
    UncompressedFileStream stream;
    stream.SetExpectedSize(0xFFFFFFF0u);  // an "OvanaRaw" header without a complete size
    const std::uint8_t byte = 0;
    stream.Feed(&byte, 1);
    EXPECT_NE(stream.GetError().find("larger than the limit"), std::string::npos) << stream.GetError();
    // No block array means that the size was refused before memory was set aside for it.
    EXPECT_EQ(stream.GetBlocks(), nullptr);
}

TEST(CompressedFileStreamMemory, RoundTripInVariousPieceSizes)
{
    const std::vector<ContainedFile> files = StreamSampleFiles();
    const Bytes data = MakeContainerData(files);
    const Bytes compressed = LzmaCompress(data);
    // 13 is exactly the LZMA header, five property bytes and an eight-byte size, so the first Feed
    // then brings no compressed data. The last size feeds the whole stream at once.
    for (std::size_t piece : {std::size_t(13), std::size_t(1000), std::size_t(131072), compressed.size()})
    {
        CompressedFileStreamMemory stream;
        stream.SetExpectedCRC(ContainerCRC(files));
        // The LZMA header must come in the first piece.
        const std::size_t first = std::min(compressed.size(), std::max<std::size_t>(piece, 13));
        stream.Feed(compressed.data(), static_cast<std::uint32_t>(first));
        // Empty when the first piece was the whole stream; FeedInPieces then makes no call.
        Bytes rest(compressed.begin() + first, compressed.end());
        FeedInPieces(stream, rest, piece);
        stream.Finish();
        EXPECT_EQ(stream.GetError(), "") << piece;
        EXPECT_EQ(stream.GetKind(), kCompressedFileStreamMemory);
        // No expected size was set on this stream: the total comes from the LZMA header.
        EXPECT_EQ(stream.GetTotalSize(), data.size());
        EXPECT_EQ(stream.GetProcessedSize(), data.size());
        ExpectSameFiles(stream, files);
    }
}

TEST(CompressedFileStreamMemory, ShortLzmaHeader)
{
    const Bytes compressed = LzmaCompress(MakeContainerData(StreamSampleFiles()));
    CompressedFileStreamMemory stream;
    // One byte short of the 13-byte header. The bytes are not kept back for a later Feed; the
    // stream fails at once.
    stream.Feed(compressed.data(), 12);
    EXPECT_EQ(stream.GetError(), "Invalid Ovana Web File (LZMA header to short, got 12, needed 13).");
    // Data after an error is ignored: the first error stays.
    stream.Feed(compressed.data(), static_cast<std::uint32_t>(compressed.size()));
    EXPECT_EQ(stream.GetError(), "Invalid Ovana Web File (LZMA header to short, got 12, needed 13).");
}

TEST(CompressedFileStreamMemory, BadPropertiesAndBadData)
{
    Bytes badProps = LzmaCompress(MakeContainerData(StreamSampleFiles()));
    badProps[0] = 0xFF;  // lc/lp/pb out of range
    CompressedFileStreamMemory props;
    props.Feed(badProps.data(), static_cast<std::uint32_t>(badProps.size()));
    // rfind from position 0 tests for a prefix, so the property bytes after "ff" are not compared.
    EXPECT_EQ(props.GetError().rfind("Invalid Ovana Web File (Couldn't Decode LZMA Header, Error 4, props: ff", 0), 0u)
        << props.GetError();

    Bytes garbage = LzmaCompress(MakeContainerData(StreamSampleFiles()));
    // Starts after the 13-byte header, which stays valid, so the failure comes from the decoder
    // and not from the header check.
    for (std::size_t i = 13; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 7919);
    garbage[13] = 0xFF;  // the range coder's first byte must be 0
    CompressedFileStreamMemory data;
    data.Feed(garbage.data(), static_cast<std::uint32_t>(garbage.size()));
    EXPECT_EQ(data.GetError(), "Invalid Ovana Web File (Decompression Failure).");
}

TEST(CompressedFileStreamMemory, UncompressedSizeAboveTheLimitFailsBeforeAllocating)
{
    Bytes compressed = LzmaCompress(MakeContainerData(StreamSampleFiles()));
    // Bytes 5 to 12 hold the uncompressed size as a little-endian 64-bit number. Filling the low
    // four gives 0xFFFFFFFF while the high four stay zero.
    for (int i = 5; i < 9; ++i)
        compressed[i] = 0xFF;  // 4 GiB - 1
    CompressedFileStreamMemory stream;
    stream.Feed(compressed.data(), static_cast<std::uint32_t>(compressed.size()));
    EXPECT_NE(stream.GetError().find("larger than the limit"), std::string::npos) << stream.GetError();
    EXPECT_EQ(stream.GetBlocks(), nullptr);
}

TEST(CompressedFileStreamMemory, TrailingBytesAfterTheDataAreIgnored)
{
    const std::vector<ContainedFile> files = StreamSampleFiles();
    Bytes compressed = LzmaCompress(MakeContainerData(files));
    // The decoder stops once it has produced the size given in the header, so bytes after that
    // point must neither fail the stream nor add output.
    compressed.insert(compressed.end(), 64, 0xAB);
    CompressedFileStreamMemory stream;
    stream.Feed(compressed.data(), static_cast<std::uint32_t>(compressed.size()));
    stream.Finish();
    EXPECT_EQ(stream.GetError(), "");
    ExpectSameFiles(stream, files);
}

// ---- CRC check ------------------------------------------------------------------------------
TEST(FileStreamCRC, ZeroNeverFailsAndMismatchIsReported)
{
    const std::vector<ContainedFile> files = StreamSampleFiles();
    const Bytes data = MakeContainerData(files);
    const std::uint32_t right = ContainerCRC(files);

    // No expected CRC is set on this stream; it stays 0, which turns the comparison off.
    auto unchecked = MakePlainStream(data);
    unchecked->Feed(data.data(), static_cast<std::uint32_t>(data.size()));
    unchecked->Finish();
    EXPECT_FALSE(unchecked->HasError());

    auto checked = MakePlainStream(data);
    // Flipping the lowest bit gives a value that is certain to differ from the right one.
    checked->SetExpectedCRC(right ^ 1);
    checked->Feed(data.data(), static_cast<std::uint32_t>(data.size()));
    checked->Finish();
    char expected[128];
    std::snprintf(expected, sizeof(expected), "CRC Mismatch. Expected %x, got %x. Will not load AssetBundle", right ^ 1,
                  right);
    EXPECT_EQ(checked->GetError(), expected);
}

TEST(FileStreamCRC, CoversExactlyTheFilesBytesAcrossBlocks)
{
    // One file from offset 100000 to 310000: three blocks, neither end on a boundary;
    // the bytes around it (directory, padding) must not count.
    Bytes data = MakeRawDirectory({{"big", 100000, 210000}});
    // Leaves 10000 filler bytes after the file's end at 310000, so a CRC that ran too far on
    // either side would take in foreign bytes and fail.
    data.resize(320000, 0x5A);
    const Bytes content = MakePatternBytes(210000, 9);
    std::copy(content.begin(), content.end(), data.begin() + 100000);
    auto stream = MakePlainStream(data);
    // Computed from the content alone, so it does not depend on where the file lies in the data.
    stream->SetExpectedCRC(ContainerCRC({{"big", content}}));
    stream->Feed(data.data(), static_cast<std::uint32_t>(data.size()));
    stream->Finish();
    EXPECT_EQ(stream->GetError(), "");
}
} // namespace
