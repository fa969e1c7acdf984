/*
 * Tests File, which reads and writes at explicit or current positions, and the helpers that handle
 * a whole file in one call. The fixture's temporary folder serves as the data folder, so relative
 * paths resolve inside it. Tests of failure hold a LogCapture and count the messages that reach
 * the log. The retry tests measure how long Open takes, since the number of attempts can be seen
 * only through the pauses between them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Runtime/Utilities/File.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolderTest.h"

namespace
{
using FileTest = TemporaryFolderTest;

TEST_F(FileTest, RelativePathOpensInsideTheDataFolder)
{
    WriteText("mainData", "abc");
    EXPECT_EQ(PathToAbsolutePath("mainData"), Path("mainData"));
    EXPECT_EQ(PathToAbsolutePath("/elsewhere"), "/elsewhere");

    File file;
    ASSERT_TRUE(file.Open("mainData", kReadPermission));
    // Zeroed and one longer than the three bytes read, so the result is terminated for the string
    // comparison.
    char buffer[4] = {};
    EXPECT_EQ(file.Read(0, buffer, 3), 3);
    EXPECT_STREQ(buffer, "abc");
    // GetPath gives back the path as it was passed to Open, not the absolute one, and is empty
    // again after Close.
    EXPECT_EQ(file.GetPath(), "mainData");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileTest, ReadAtTheEndReturnsZeroAndKeepsThePosition)
{
    WriteText("f", "12345");
    File file;
    ASSERT_TRUE(file.Open(Path("f"), kReadPermission));
    char buffer[8];
    // Three of the five bytes lie behind offset 2, so the position ends at 2 + 3 = 5.
    EXPECT_EQ(file.Read(2, buffer, 8), 3); // a short count at the end is not an error
    EXPECT_EQ(file.GetPosition(), 5);
    EXPECT_EQ(file.Read(5, buffer, 4), 0);
    EXPECT_EQ(file.GetPosition(), 5);
    EXPECT_EQ(file.Read(1, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "23");
    EXPECT_EQ(file.GetPosition(), 3);
}

TEST_F(FileTest, AppendStartsAtTheEndAndCreatesMissingFiles)
{
    WriteText("log", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(Path("log"), kAppendPermission));
    // Opening for append puts the position at the existing length, 10, and the two bytes written
    // move it to 12.
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_TRUE(file.Write("ab", 2));
    EXPECT_EQ(file.GetPosition(), 12);
    file.Close();
    std::string text;
    ASSERT_TRUE(ReadFileToString(text, Path("log")));
    EXPECT_EQ(text, "0123456789ab");

    ASSERT_TRUE(file.Open(Path("new"), kAppendPermission));
    EXPECT_EQ(file.GetPosition(), 0);
}

TEST_F(FileTest, WriteAtPositionsAndReadBack)
{
    File file;
    ASSERT_TRUE(file.Open(Path("w"), kWritePermission));
    EXPECT_TRUE(file.Write(0, "hello", 5));
    // Overwrites in place: "hello" becomes "hELlo" and the position is 1 + 2 = 3, not the end of
    // the file.
    EXPECT_TRUE(file.Write(1, "EL", 2));
    EXPECT_EQ(file.GetPosition(), 3);
    file.Close();

    // This mode keeps the existing content. Writing one byte at offset 4 changes just the last
    // letter.
    ASSERT_TRUE(file.Open(Path("w"), kReadWritePermission));
    EXPECT_TRUE(file.Write(4, "O", 1));
    char buffer[5];
    EXPECT_EQ(file.Read(0, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "hELlO");
}

TEST_F(FileTest, ReadWriteModeNeedsAnExistingFile)
{
    LogCapture capture;
    File file;
    EXPECT_FALSE(file.Open(Path("absent"), kReadWritePermission));
    EXPECT_FALSE(file.Open(Path("absent"), 7)); // no such mode
    EXPECT_EQ(capture.Count("Failed to open file at path: " + Path("absent")), 2);
    // A failed open must not leave an empty file behind.
    EXPECT_FALSE(IsFileCreated(Path("absent")));
}

TEST_F(FileTest, AccessWithoutAnOpenFileIsReported)
{
    LogCapture capture;
    File file;
    char buffer[4];
    EXPECT_EQ(file.Read(0, buffer, 4), 0);
    EXPECT_FALSE(file.Write(0, buffer, 4));
    EXPECT_FALSE(file.Write(buffer, 4));
    EXPECT_EQ(capture.Count("Reading failed because the file was not opened"), 1);
    EXPECT_EQ(capture.Count("Writing failed because the file was not opened"), 2);
    // The name and number are compared as literal text, so changing what File passes to the log
    // for this message means changing this string too.
    EXPECT_NE(capture.Console().find("(Filename: Runtime/Utilities/File Line: 385)"), std::string::npos);
}

TEST_F(FileTest, FailedSeekSetsPositionMinusOne)
{
    WriteText("f", "x");
    LogCapture capture;
    File file;
    ASSERT_TRUE(file.Open(Path("f"), kReadPermission));
    char buffer[1];
    // The negative offset makes the seek fail. The read then reports 0 bytes, the same count as at
    // the end of a file; the position of -1 tells the two apart.
    EXPECT_EQ(file.Read(-5, buffer, 1), 0);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(file.Read(0, buffer, 1), 1); // the next access seeks again
    EXPECT_EQ(file.GetPosition(), 1);
}

// Returns the duration and hands the result of Open back through opened. The steady clock is used
// because adjustments of the system time do not affect it.
double SecondsToOpen(File& file, const std::string& path, unsigned options, bool& opened)
{
    const auto start = std::chrono::steady_clock::now();
    opened = file.Open(path, kReadPermission, options);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(FileTest, SilentRetryMakesFiveAttemptsAndLogsNothing)
{
    LogCapture capture;
    File file;
    // Starts with the opposite of the expected result, so the check below proves that Open's
    // result was stored.
    bool opened = true;
    const double seconds = SecondsToOpen(file, Path("missing"), kSilentReturnOnOpenFail | kRetryOnOpenFail, opened);
    EXPECT_FALSE(opened);
    // Four pauses of 0.2 s between five attempts; a fifth pause would pass 1 s.
    EXPECT_GE(seconds, 0.79);
    EXPECT_LT(seconds, 0.99);
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(capture.Console(), "");
}

TEST_F(FileTest, RetryWithoutSilenceLogsOnceAtTheEnd)
{
    LogCapture capture;
    File file;
    bool opened = true;
    SecondsToOpen(file, Path("missing"), kRetryOnOpenFail, opened);
    EXPECT_FALSE(opened);
    // The failed attempts in between are not logged; one message follows the last of them.
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].message, "Failed to open file at path: " + Path("missing"));
    EXPECT_EQ(capture.Messages()[0].logType, 0);
    EXPECT_NE(capture.Console().find("(Filename: Runtime/Utilities/File Line: 288)"), std::string::npos);
}

TEST_F(FileTest, RetryOpensAFileThatAppearsMeanwhile)
{
    LogCapture capture;
    const std::string path = Path("late");
    std::thread writer([&] {
        // With attempts about 0.2 s apart, those at 0 and 0.2 s fail and the one at 0.4 s finds
        // the file. That is well below the 0.8 s that all four pauses would take.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        WriteFileBytes("z", 1, path);
    });
    File file;
    bool opened = false;
    const double seconds = SecondsToOpen(file, path, kRetryOnOpenFail, opened);
    // Joined before the checks, and while path, which the thread uses by reference, still exists.
    writer.join();
    EXPECT_TRUE(opened);
    EXPECT_LT(seconds, 0.79);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(FileTest, SilentOpenWithoutRetryFailsAtOnce)
{
    LogCapture capture;
    File file;
    bool opened = true;
    // The limit is shorter than a single pause of 0.2 s, so even one retry would fail the test.
    EXPECT_LT(SecondsToOpen(file, Path("missing"), kSilentReturnOnOpenFail, opened), 0.1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(FileTest, WholeFileOperations)
{
    // The zero byte in the middle shows that the given size decides how much is written and read,
    // not a terminator.
    const char bytes[] = {'m', 'a', 'g', '\0', 'x'};
    ASSERT_TRUE(WriteFileBytes(bytes, sizeof(bytes), Path("bin")));
    EXPECT_EQ(GetFileLength(Path("bin")), 5u);
    // A missing file and a folder both give 0, so a caller cannot tell them from an empty file by
    // the length.
    EXPECT_EQ(GetFileLength(Path("none")), 0u);
    EXPECT_EQ(GetFileLength(m_Root), 0u); // a folder is no file
    EXPECT_EQ(GetFileLength("bin"), 5u);  // relative to the data folder

    char prefix[4] = {};
    EXPECT_TRUE(ReadFilePrefix(Path("bin"), prefix, 3));
    EXPECT_EQ(std::string(prefix, 3), "mag");
    char tooLong[8];
    // Six bytes are asked of a file of five. A prefix is read in full or the call fails.
    EXPECT_FALSE(ReadFilePrefix(Path("bin"), tooLong, 6));
    EXPECT_FALSE(ReadFilePrefix(Path("none"), tooLong, 1));

    // Old text in the target must be replaced, not extended.
    std::string text = "previous";
    EXPECT_TRUE(ReadFileToString(text, Path("bin")));
    EXPECT_EQ(text, std::string(bytes, sizeof(bytes)));
    EXPECT_FALSE(ReadFileToString(text, Path("none")));

    // Writing zero bytes empties the existing file and counts as success.
    EXPECT_TRUE(WriteFileBytes("", 0, Path("bin")));
    EXPECT_TRUE(ReadFileToString(text, Path("bin")));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(WriteFileBytes("x", 1, Path("no/such/folder/f")));
}
} // namespace
