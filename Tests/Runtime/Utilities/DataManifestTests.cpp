/*
 * Tests the manifest that lists a Data folder's files by path, length and content hash, and the
 * check that compares such a folder with it. The first tests work in memory: entries are built
 * from a string, formatted to text and parsed back, or malformed text is parsed and its error
 * compared. The later ones write real files below the fixture's m_Root, build matching or
 * deliberately wrong entries for them, and look at the reported mismatches or at the start
 * decision and its console text. A start check reads the manifest from the folder itself, so those
 * tests write the DataManifest file before calling it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/DataFolderCheck.h"
#include "Runtime/Utilities/DataManifest.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolderTest.h"

namespace
{
// Builds the entry that intact content would have, straight from memory. The folder tests rely on
// this: an entry made from the good content is compared with a file that may hold something else.
DataManifestEntry EntryFor(const std::string& path, const std::string& content)
{
    DataManifestEntry entry;
    entry.path = path;
    entry.length = content.size();
    entry.hash = HashDataContent(content.data(), content.size());
    return entry;
}

// Uses EXPECT_TRUE because the fatal ASSERT macros of GoogleTest need a function that returns
// void. After a failure the test therefore goes on with whatever text was produced.
std::string Format(const std::vector<DataManifestEntry>& entries)
{
    std::string text, error;
    EXPECT_TRUE(FormatDataManifest(entries, text, error)) << error;
    return text;
}

TEST(DataManifestTest, TextRoundTripsPathsWithSpacesAndEmptyFiles)
{
    // The second path contains spaces, so the parser has to take the rest of the line as the path
    // and not stop at the next space. The third entry has length 0, which must be accepted as a
    // valid length.
    const std::vector<DataManifestEntry> written = {EntryFor("Managed/DemoScripts.dll", "image"),
                                                    EntryFor("ovana default resources", std::string(70000, 'r')),
                                                    EntryFor("empty", "")};
    const std::string text = Format(written);
    EXPECT_EQ(text.substr(0, text.find('\n')), "DataManifest 1 xxh128");
    std::vector<DataManifestEntry> read;
    std::string error;
    ASSERT_TRUE(ParseDataManifest(text, read, error)) << error;
    // Fatal on purpose: the loop below indexes both vectors with the same counter.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        EXPECT_EQ(read[i].path, written[i].path);
        EXPECT_EQ(read[i].length, written[i].length);
        EXPECT_TRUE(read[i].hash == written[i].hash);
    }
}

TEST(DataManifestTest, OneChangedByteChangesTheHash)
{
    std::string content(4096, 'a');
    const DataContentHash before = HashDataContent(content.data(), content.size());
    // The first, an inner and the last byte of the 4096, so a hash that left out either end of the
    // content would be noticed.
    for (size_t position : {size_t(0), size_t(1000), size_t(4095)})
    {
        std::string changed = content;
        // Flips the lowest bit, turning 'a' (0x61) into 0x60. The copy is made anew for each
        // position, so it differs from the original in exactly one byte.
        changed[position] ^= 1;
        EXPECT_TRUE(HashDataContent(changed.data(), changed.size()) != before) << position;
    }
}

TEST(DataManifestTest, MalformedTextIsRefusedWithItsLine)
{
    const std::string good = "0123456789abcdef0123456789abcdef 5 level0\n";
    const struct
    {
        const char* name;
        std::string text;
        // A fragment that must occur in the error, not the whole message. The length
        // 18446744073709551616 is 2^64, one more than a 64-bit number can hold, and must be
        // refused instead of wrapping round to 0.
        const char* error;
    } cases[] = {
        {"empty", "", "it is empty"},
        {"other header", "DataManifest 2 xxh128\n", "its first line is not"},
        {"no final line break", "DataManifest 1 xxh128\n" + good.substr(0, good.size() - 1), "line 2 does not end"},
        {"short hash", "DataManifest 1 xxh128\n0123 5 level0\n", "line 2 is not"},
        {"capital hex", "DataManifest 1 xxh128\n0123456789ABCDEF0123456789abcdef 5 level0\n", "line 2 is not"},
        {"signed length", "DataManifest 1 xxh128\n0123456789abcdef0123456789abcdef -5 level0\n", "line 2 is not"},
        {"length past 64 bits",
         "DataManifest 1 xxh128\n0123456789abcdef0123456789abcdef 18446744073709551616 level0\n", "line 2 is not"},
        {"no path", "DataManifest 1 xxh128\n0123456789abcdef0123456789abcdef 5 \n", "line 2 names no file"},
        {"absolute path", "DataManifest 1 xxh128\n" + good + "0123456789abcdef0123456789abcdef 5 /etc/passwd\n",
         "line 3 names no file"},
    };
    for (const auto& c : cases)
    {
        std::vector<DataManifestEntry> entries;
        std::string error;
        EXPECT_FALSE(ParseDataManifest(c.text, entries, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(DataManifestTest, PathsThatCannotBeWrittenOnOneLineAreRefused)
{
    // The writer refuses what the parser could not read back: an empty or absolute path names no
    // file there, and a line feed would split one entry into two lines.
    for (const char* path : {"", "/absolute", "two\nlines"})
    {
        std::string text, error;
        EXPECT_FALSE(FormatDataManifest({EntryFor(path, "x")}, text, error)) << path;
    }
}

using DataFolderCheckTest = TemporaryFolderTest;

TEST_F(DataFolderCheckTest, EachKindOfMismatchIsFoundAndDescribed)
{
    const std::string content = "the file's bytes";
    std::vector<DataManifestEntry> entries;
    // All five entries describe the same 16 bytes. What differs is what is put on disk under each
    // name, and nothing is written for "missing".
    for (const char* name : {"good", "flipped", "short", "missing", "folder"})
        entries.push_back(EntryFor(name, content));
    WriteText("good", content);
    std::string flipped = content;
    // Changes the space (0x20) to '0' (0x30). The length stays 16, so the difference can be found
    // only through the hash.
    flipped[3] ^= 0x10;
    WriteText("flipped", flipped);
    // Five bytes where the entry says 16: this is reported as a length problem, with both numbers
    // in the description.
    WriteText("short", content.substr(0, 5));
    ASSERT_TRUE(CreateDirectory(Path("folder")));

    std::vector<DataFileCheck> mismatches;
    // Mismatches are expected in the order of the entries, with "good" left out, so the table
    // below has four rows for five entries.
    CheckDataFilesAgainstManifest(m_Root, entries, mismatches);
    const struct
    {
        const char* path;
        DataFileProblem problem;
        const char* description;
    } expected[] = {
        {"flipped", DataFileProblem::kContent, "is damaged: its content does not match the Data folder's manifest"},
        {"short", DataFileProblem::kLength, "is damaged: it holds 5 bytes, the Data folder's manifest says 16"},
        {"missing", DataFileProblem::kMissing, "is missing: the Data folder's manifest lists it"},
        {"folder", DataFileProblem::kUnreadable, "cannot be read as a file"},
    };
    ASSERT_EQ(mismatches.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < mismatches.size(); ++i)
    {
        EXPECT_EQ(mismatches[i].entry->path, expected[i].path);
        EXPECT_EQ(mismatches[i].problem, expected[i].problem) << expected[i].path;
        EXPECT_EQ(DescribeDataFileProblem(mismatches[i]), expected[i].description);
    }
}

// A managed image that does not match refuses the start with one line; any
// other file is named in a warning and the start goes on.
TEST_F(DataFolderCheckTest, OnlyManagedImagesAndTheirSymbolsRefuseTheStart)
{
    // The folder has to exist before files can be written into it.
    ASSERT_TRUE(CreateDirectory(Path("Managed")));
    const struct
    {
        const char* damaged;
        bool starts;
        const char* line;
    } cases[] = {
        {nullptr, true, ""},
        {"level0", true, "These files of the Data folder do not match its manifest and may be damaged: level0"},
        {"Managed/Game.dll", false, "Managed/Game.dll is damaged: its content does not match the Data folder's manifest\n"},
        {"Managed/Game.dll.mdb", false,
         "Managed/Game.dll.mdb is damaged: its content does not match the Data folder's manifest\n"},
    };
    for (const auto& c : cases)
    {
        std::vector<DataManifestEntry> entries;
        for (const char* name : {"Managed/Game.dll", "Managed/Game.dll.mdb", "level0"})
        {
            entries.push_back(EntryFor(name, "good bytes"));
            // "bad! bytes" and "good bytes" are both 10 bytes long, so the damage shows in the
            // content check and not as a wrong length. Every file is written again in each round,
            // which undoes the damage of the round before.
            WriteText(name, c.damaged != nullptr && std::string(c.damaged) == name ? "bad! bytes" : "good bytes");
        }
        WriteText("DataManifest", Format(entries));
        LogCapture log;
        EXPECT_EQ(CheckDataFolderBeforeStart(m_Root), c.starts) << (c.damaged ? c.damaged : "none");
        // When the start goes on, the warning may be surrounded by other console text, so a
        // fragment is searched for. A refusal must print exactly its one line and nothing else,
        // hence the comparison of the whole text.
        if (c.starts)
            EXPECT_NE(log.Console().find(c.line), std::string::npos) << log.Console();
        else
            EXPECT_EQ(log.Console(), c.line);
    }
}

TEST_F(DataFolderCheckTest, AManagedImageTheManifestDoesNotListRefusesTheStart)
{
    ASSERT_TRUE(CreateDirectory(Path("Managed")));
    WriteText("Managed/Game.dll", "image");
    // Not in the manifest either, but the start below still succeeds: an unlisted file in Managed
    // matters when it is an image or its symbols, not when it is a text file.
    WriteText("Managed/notes.txt", "not an image");
    WriteText("DataManifest", Format({EntryFor("Managed/Game.dll", "image")}));
    {
        LogCapture log;
        EXPECT_TRUE(CheckDataFolderBeforeStart(m_Root)) << log.Console();
    }
    // A symbol file without a manifest entry is enough to refuse the start, even though the listed
    // image is still intact.
    WriteText("Managed/Extra.dll.mdb", "symbols");
    LogCapture log;
    EXPECT_FALSE(CheckDataFolderBeforeStart(m_Root));
    EXPECT_EQ(log.Console(), "Managed/Extra.dll.mdb is not listed in the Data folder's manifest\n");
}

// Without a usable manifest there is nothing to compare the files with, so the check reports that
// and lets the start go on. First the folder is empty, then its manifest holds bytes that do not
// parse.
TEST_F(DataFolderCheckTest, AMissingOrDamagedManifestWarnsOnceAndStarts)
{
    {
        LogCapture log;
        EXPECT_TRUE(CheckDataFolderBeforeStart(m_Root));
        EXPECT_NE(log.Console().find("The Data folder has no manifest (DataManifest)"), std::string::npos) << log.Console();
    }
    WriteText("DataManifest", std::string("\x7f\x45\x4c\x46\x02 not text", 14));
    LogCapture log;
    EXPECT_TRUE(CheckDataFolderBeforeStart(m_Root));
    EXPECT_NE(log.Console().find("The Data folder's manifest (DataManifest) is damaged: "), std::string::npos)
        << log.Console();
}
} // namespace
