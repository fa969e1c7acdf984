/*
 * Stores integers, floats and strings under keys, writes them to a text file and reads them back,
 * and checks what happens when that file is missing, damaged or cannot be written. The fixture
 * gives each test a path inside a fresh temporary folder; tests either let Synchronize create the
 * file there or plant contents with WriteFile before Load. The file starts with a header line,
 * followed by one entry a line: a kind letter, the key and the value, with special characters
 * written as percent escapes. Load reports damage through its log message and NeedsWriting, not
 * through its result.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "PlatformDependent/Linux/UserDefaults.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
class UserDefaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("ovana-userdefaults"));
        // At this point neither the file nor its parent folders exist; only the temporary folder
        // itself does.
        m_Path = GetUserDefaultsFilePath(AppendPathName(m_Folder.Path(), "Library"));
    }
    void TearDown() override { m_Folder.Remove(); }

    void WriteFile(const std::string& contents)
    {
        // SetUp makes only the outer folder, so the Library and Preferences levels have to be
        // created before the file can be written.
        CreateDirectoryTree(PathWithoutLastComponent(m_Path));
        ASSERT_TRUE(WriteFileBytes(contents.data(), contents.size(), m_Path));
    }

    TemporaryFolder m_Folder;
    std::string m_Path;
};

// A key holds one value of one kind. A getter of another kind returns the caller's default instead
// of converting, so the defaults here are chosen to differ from the stored values.
TEST_F(UserDefaultsTest, KindsAreKeptApart)
{
    UserDefaults defaults;
    defaults.SetInt("level", 3);
    defaults.SetFloat("volume", 3.7f);
    defaults.SetString("name", "giant");
    EXPECT_EQ(defaults.GetKind("level"), UserDefaults::kIntegerValue);
    EXPECT_EQ(defaults.GetKind("volume"), UserDefaults::kFloatValue);
    EXPECT_EQ(defaults.GetKind("name"), UserDefaults::kStringValue);
    EXPECT_EQ(defaults.GetKind("missing"), UserDefaults::kNoValue);
    EXPECT_EQ(defaults.GetInt("level", -1), 3);
    // A float is not an integer, and neither is a string.
    EXPECT_EQ(defaults.GetInt("volume", -1), -1);
    EXPECT_EQ(defaults.GetInt("name", -1), -1);
    EXPECT_EQ(defaults.GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(defaults.GetString("level", "none"), "none");
    EXPECT_EQ(defaults.GetString("name", "none"), "giant");
    // Setting another kind replaces the value.
    defaults.SetString("level", "high");
    EXPECT_EQ(defaults.GetInt("level", -1), -1);
    EXPECT_EQ(defaults.GetString("level", ""), "high");
    defaults.DeleteKey("level");
    EXPECT_FALSE(defaults.HasKey("level"));
    defaults.DeleteAll();
    EXPECT_FALSE(defaults.HasKey("name"));
}

// Two separate objects share nothing but the path, so whatever the second one returns must have
// come through the file.
TEST_F(UserDefaultsTest, SynchronizeThenLoadGivesTheSameValues)
{
    UserDefaults written(m_Path);
    written.SetInt("OvanaGraphicsQuality", 5);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied.
    written.SetInt("negative", -2147483647 - 1);
    written.SetFloat("third", 1.0f / 3.0f);
    // Below the smallest normal float, about 1.18e-38, so the text form has to carry a subnormal
    // value too.
    written.SetFloat("tiny", 1e-38f);
    // Spaces and line ends separate entries in the file and the percent sign starts an escape, so
    // all three must be escaped on writing and restored on reading.
    written.SetString("key with spaces", "line one\nline two % 100");
    written.SetString("empty", "");
    written.SetString("phoneLanguage", "en-GB");
    ASSERT_TRUE(written.Synchronize());

    UserDefaults read(m_Path);
    ASSERT_TRUE(read.Load());
    EXPECT_EQ(read.GetInt("OvanaGraphicsQuality", 0), 5);
    EXPECT_EQ(read.GetInt("negative", 0), -2147483647 - 1);
    // Exact equality on purpose: the text must hold enough digits to give back the very same
    // float.
    EXPECT_EQ(read.GetFloat("third", 0.0f), 1.0f / 3.0f);
    EXPECT_EQ(read.GetFloat("tiny", 0.0f), 1e-38f);
    EXPECT_EQ(read.GetString("key with spaces", ""), "line one\nline two % 100");
    // An empty string is a stored value, not a missing one, so its kind survives and the default
    // is not returned.
    EXPECT_EQ(read.GetKind("empty"), UserDefaults::kStringValue);
    EXPECT_EQ(read.GetString("empty", "x"), "");
    EXPECT_EQ(read.GetString("phoneLanguage", ""), "en-GB");
    EXPECT_FALSE(IsFileCreated(m_Path + ".tmp"));
}

TEST_F(UserDefaultsTest, AMissingFileIsAnEmptyStore)
{
    UserDefaults defaults(m_Path);
    // Load replaces what is in memory. This key is set first to show that even a missing file
    // empties the store, without a message.
    defaults.SetInt("stale", 1);
    LogCapture log;
    EXPECT_TRUE(defaults.Load());
    EXPECT_FALSE(defaults.HasKey("stale"));
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(UserDefaultsTest, DamagedEntriesAreSkippedWithOneMessage)
{
    // Five lines are bad: a number too large for an int, a float that is not a number, an unknown
    // kind letter, an escape that is not hexadecimal, and a line with no key. The good entries
    // before and after them are still read.
    WriteFile("OvanaUserDefaults 1\n"
              "i good 7\n"
              "i toolarge 99999999999\n"
              "f notanumber abc\n"
              "x unknown 1\n"
              "s bad%ZZ value\n"
              "i\n"
              "s fine value%20with%20space\n");
    UserDefaults defaults(m_Path);
    LogCapture log;
    EXPECT_TRUE(defaults.Load());
    EXPECT_EQ(defaults.GetInt("good", 0), 7);
    EXPECT_EQ(defaults.GetString("fine", ""), "value with space");
    EXPECT_FALSE(defaults.HasKey("toolarge"));
    EXPECT_FALSE(defaults.HasKey("notanumber"));
    // The damage is counted and reported once, not once a line.
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(log.Contains("has 5 damaged entries"));
}

TEST_F(UserDefaultsTest, AFileOfAnotherKindIsIgnored)
{
    // The second line would be a valid entry under the right header, so its absence afterwards
    // shows that the first line decides for the whole file.
    WriteFile("<?xml version=\"1.0\"?>\ni key 1\n");
    UserDefaults defaults(m_Path);
    LogCapture log;
    EXPECT_TRUE(defaults.Load());
    EXPECT_FALSE(defaults.HasKey("key"));
    EXPECT_EQ(log.Messages().size(), 1u);
}

// A file found damaged is marked for writing, so the end of a run leaves a
// good one; a good or missing file is left as it is.
TEST_F(UserDefaultsTest, OnlyADamagedFileNeedsWriting)
{
    // An empty file counts as damaged because it lacks the header, while a missing one does not.
    const struct
    {
        const char* name;
        const char* contents; // null: no file; "/": a folder in its place
        bool needsWriting;
    } cases[] = {
        {"missing", nullptr, false},
        {"good", "OvanaUserDefaults 1\ni a 1\n", false},
        {"empty", "", true},
        {"another kind", "\x7f\x45LF random", true},
        {"damaged entry", "OvanaUserDefaults 1\ni a one\n", true},
        {"folder", "/", true},
    };
    for (const auto& c : cases)
    {
        // The cases share one path, so whatever the previous case left there is removed first.
        DeleteFileOrDirectory(m_Path);
        if (c.contents != nullptr && std::string(c.contents) == "/")
            ASSERT_TRUE(CreateDirectoryTree(m_Path));
        else if (c.contents != nullptr)
            WriteFile(c.contents);
        UserDefaults defaults(m_Path);
        LogCapture log;
        EXPECT_TRUE(defaults.Load()) << c.name;
        EXPECT_EQ(defaults.NeedsWriting(), c.needsWriting) << c.name;
        if (!c.needsWriting)
            continue;
        // In the folder case this also shows that an empty folder standing at the path gives way
        // to the file.
        ASSERT_TRUE(defaults.Synchronize()) << c.name;
        // A successful write clears the mark, so the same damage is not written over twice.
        EXPECT_FALSE(defaults.NeedsWriting()) << c.name;
        std::string written;
        ASSERT_TRUE(ReadFileToString(written, m_Path)) << c.name;
        EXPECT_EQ(written.substr(0, written.find('\n')), "OvanaUserDefaults 1") << c.name;
    }
}

// An empty folder at the path is replaced, but one with something in it makes Synchronize fail,
// and its contents must survive.
TEST_F(UserDefaultsTest, AFolderWithFilesInPlaceOfTheFileIsLeftAlone)
{
    ASSERT_TRUE(CreateDirectoryTree(m_Path));
    ASSERT_TRUE(WriteFileBytes("x", 1, AppendPathName(m_Path, "kept")));
    UserDefaults defaults(m_Path);
    defaults.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(IsFileCreated(AppendPathName(m_Path, "kept")));
}

TEST_F(UserDefaultsTest, AnUnwritableFolderIsReported)
{
    WriteFile("OvanaUserDefaults 1\n");
    // The file's folder path runs through a file, so nothing can be made there.
    UserDefaults defaults(AppendPathName(m_Path, "inside"));
    defaults.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_EQ(log.Messages().size(), 1u);
}

TEST_F(UserDefaultsTest, TheFileLivesInTheLibraryPreferencesFolder)
{
    EXPECT_EQ(GetUserDefaultsFilePath("/home/p/.local/share/ovana/Library"),
              "/home/p/.local/share/ovana/Library/Preferences/UserDefaults");
    EXPECT_EQ(GetUserDefaultsFilePath(""), "");
    UserDefaults memoryOnly;
    memoryOnly.SetInt("a", 1);
    // A store without a path has nowhere to write, and that counts as success, not as an error.
    EXPECT_TRUE(memoryOnly.Synchronize());
}
} // namespace
