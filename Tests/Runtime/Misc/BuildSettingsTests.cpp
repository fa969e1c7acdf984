/*
 * These tests write build settings to bytes, read them back and check the names derived from the
 * level list, the stored layout and the type tree. After loading, each level has a file name based
 * on its index and a short name based on its path. StoredBuildSettings builds the expected stream
 * by hand, so reading and writing are checked against fixed bytes and not only against each other.
 */
#include <gtest/gtest.h>

#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Utilities/VersionNumber.h"
#include "SettingsTestEnvironment.h"
#include "SettingsTransferHelpers.h"

namespace
{
TEST(BuildSettings, LevelsAreStoredInMainDataAndNumberedFilesAfterLoad)
{
    ScopedManager<BuildSettings> written;
    written->levels = {"Assets/A.scene", "Assets/b.scene", "X"};
    written->m_Version = "4.0.1f2";
    ByteVector bytes = WriteObject(*written);

    ScopedManager<BuildSettings> read;
    LoadObject(*read, bytes);
    ASSERT_EQ(read->GetLevelCount(), 3);
    // The first level lives in mainData, which shifts the numbering of the others by one: index 2
    // is level1.
    EXPECT_EQ(read->GetLevelFileName(0), "mainData");
    EXPECT_EQ(read->GetLevelFileName(1), "level0");
    EXPECT_EQ(read->GetLevelFileName(2), "level1");
    EXPECT_EQ(read->GetLevelName(0), "A");
    EXPECT_EQ(read->GetLevelName(1), "b");
    EXPECT_EQ(read->GetLevelName(2), "X");
    // The lookup ignores case, as the stored short name is "b".
    EXPECT_EQ(read->GetLevelIndexByName("B"), 1);
    EXPECT_EQ(read->GetLevelIndexByName("missing"), -1);
    EXPECT_EQ(read->GetVersionNumber(), PackVersionNumber("4.0.1f2"));
}

TEST(BuildSettings, IndexesOutsideTheListGiveEmptyNames)
{
    ScopedManager<BuildSettings> settings;
    settings->levels = {"Assets/A.scene"};
    // The list is assigned by hand, so FinishLoad is called directly in place of a load.
    settings->FinishLoad(0);
    // One index below the list, one just past its single entry, and one far beyond. Each must give
    // an empty string instead of reading outside the list.
    for (int index : {-1, 1, 1000})
    {
        EXPECT_EQ(settings->GetLevelFileName(index), "") << index;
        EXPECT_EQ(settings->GetLevelName(index), "") << index;
    }
}

TEST(BuildSettings, ShortNamesDropFoldersAndOnlyAnExtensionOfTheLastComponent)
{
    ScopedManager<BuildSettings> settings;
    // The dot in "dir.two" belongs to a folder and must not cut the name. In "c.d.scene" only the
    // last extension goes, leaving "c.d". The two dup entries differ in case and extension but
    // share a short name when case is ignored.
    settings->levels = {"dir.two/Level", "a/b/c.d.scene", "plain", "Assets/dup.scene", "Other/Dup.stage"};
    settings->FinishLoad(0);
    EXPECT_EQ(settings->GetLevelName(0), "Level");
    EXPECT_EQ(settings->GetLevelName(1), "c.d");
    EXPECT_EQ(settings->GetLevelName(2), "plain");
    // A name that occurs twice gives its first index.
    EXPECT_EQ(settings->GetLevelIndexByName("DUP"), 3);
}

TEST(BuildSettings, AnEmptyListReadsAsOneLevel)
{
    // No levels are set before writing. Reading still reports one level, stored in mainData with
    // an empty name, so callers can rely on level 0 existing.
    ScopedManager<BuildSettings> written;
    written->m_Version = "";
    ByteVector bytes = WriteObject(*written);

    ScopedManager<BuildSettings> read;
    LoadObject(*read, bytes);
    EXPECT_EQ(read->GetLevelCount(), 1);
    EXPECT_EQ(read->GetLevelFileName(0), "mainData");
    EXPECT_EQ(read->GetLevelName(0), "");
    // An empty version string packs to 0 instead of failing.
    EXPECT_EQ(read->GetVersionNumber(), 0u);
}

TEST(BuildSettings, ConstructionGivesTheDefaults)
{
    ScopedManager<BuildSettings> settings;
    EXPECT_TRUE(settings->enableDynamicBatching);
    EXPECT_TRUE(settings->isDebugBuild);
    EXPECT_TRUE(settings->usesOnMouseEvents);
    EXPECT_EQ(settings->m_Version, "1.6.0");
    EXPECT_EQ(settings->m_AuthToken, "");
    EXPECT_STREQ(settings->GetName(), "BuildSettings");
}

// levels, twelve bytes, version, token, class hashes.
ByteVector StoredBuildSettings(uint8_t reservedValue)
{
    StreamBuilder stream;
    stream.Int(2).String("Assets/One.scene").String("Two");
    // The reserved bytes come before the three flags. Their value is a parameter so that a test
    // can show that it has no influence.
    for (int i = 0; i < BuildSettings::kReservedByteCount; ++i)
        stream.Byte(reservedValue);
    // In stream order these are dynamic batching off, debug build on and mouse events off. The
    // alignment has to follow the last flag, before the version string begins.
    stream.Byte(0).Byte(1).Byte(0).Align();
    stream.String("3.5.0").String("token");
    // A count of 2, then the pairs (114, 0xDEADBEEF) and (4, 7).
    stream.Int(2).Int(114).UInt(0xDEADBEEFu).Int(4).UInt(7u);
    return stream.Bytes();
}

TEST(BuildSettings, ReservedBytesDoNotChangeWhatIsRead)
{
    ScopedManager<BuildSettings> zero;
    ScopedManager<BuildSettings> nonzero;
    ByteVector zeroBytes = StoredBuildSettings(0);
    ByteVector nonzeroBytes = StoredBuildSettings(0xA5);
    LoadObject(*zero, zeroBytes);
    LoadObject(*nonzero, nonzeroBytes);
    for (BuildSettings* settings : {zero.get(), nonzero.get()})
    {
        EXPECT_EQ(settings->levels, (std::vector<std::string>{"Assets/One.scene", "Two"}));
        EXPECT_FALSE(settings->enableDynamicBatching);
        EXPECT_TRUE(settings->isDebugBuild);
        EXPECT_FALSE(settings->usesOnMouseEvents);
        EXPECT_EQ(settings->m_Version, "3.5.0");
        EXPECT_EQ(settings->m_AuthToken, "token");
        ASSERT_EQ(settings->runtimeClassHashes.size(), 2u);
        // The pairs keep their stream order, with 114 ahead of 4. Sorting them by key would change
        // the bytes written back.
        EXPECT_EQ(settings->runtimeClassHashes[0], std::make_pair(114, 0xDEADBEEFu));
        EXPECT_EQ(settings->runtimeClassHashes[1], std::make_pair(4, 7u));
    }
}

TEST(BuildSettings, WritingGivesTheStoredLayoutByteForByte)
{
    ScopedManager<BuildSettings> read;
    // The reserved bytes are 0 here because that is what writing produces, and the comparison
    // covers every byte.
    ByteVector stored = StoredBuildSettings(0);
    ReadObjectFromVector(*read, stored);
    EXPECT_TRUE(SameBytes(WriteObject(*read), stored));
}

TEST(BuildSettings, TypeTreeListsTheFieldsInStreamOrder)
{
    ScopedManager<BuildSettings> settings;
    TypeTree tree = BuildTypeTree(*settings);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "BuildSettings");
    EXPECT_EQ(tree.m_Version, 2);
    const std::vector<std::string> names = ChildNames(tree);
    // Sixteen fields: the levels, nine reserved bytes, three flags, then version, token and
    // hashes. That puts the first flag at index 10 and the version at 13, so a field added or
    // moved breaks the indexes below.
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), "levels");
    EXPECT_EQ(names[10], "enableDynamicBatching");
    EXPECT_EQ(names[13], "m_Version");
    EXPECT_EQ(names[14], "m_AuthToken");
    EXPECT_EQ(names[15], "runtimeClassHashes");
    const TypeTree* hashes = TypeTree::FindByPath(tree, "runtimeClassHashes");
    ASSERT_NE(hashes, nullptr);
    // The type is given as a map, although the object holds the hashes as an indexed list of
    // pairs.
    EXPECT_EQ(hashes->m_Type, "map");
    const TypeTree* reserved = TypeTree::FindByPath(tree, "m_Reserved0");
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(reserved->m_Type, "bool");
    EXPECT_EQ(reserved->m_ByteSize, 1);
}
} // namespace
