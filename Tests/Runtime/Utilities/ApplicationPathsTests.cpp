/*
 * Checks how the application's folders follow from one process-wide PlatformFolders value, and how
 * the recorded command line answers questions about switches. The fixture saves the current
 * folders and puts them back, so each test can install its own, with those that must exist kept
 * under a temporary folder. The command line is global as well, and each RecordCommandLine call
 * replaces the one before.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Tests/TestSupport/TemporaryFolderTest.h"

namespace
{
class ApplicationPathsTest : public TemporaryFolderTest
{
protected:
    void SetUp() override
    {
        TemporaryFolderTest::SetUp();
        m_Previous = GetPlatformFolders();
    }
    void TearDown() override
    {
        // The saved folders return before the temporary one is torn down.
        SetPlatformFolders(m_Previous);
        TemporaryFolderTest::TearDown();
    }
    PlatformFolders m_Previous;
};

TEST_F(ApplicationPathsTest, DataAndStreamingAssetsComeFromTheBundle)
{
    PlatformFolders folders;
    folders.bundle = "/games/giant/";
    SetPlatformFolders(folders);
    // Built from the text alone: the bundle folder need not exist.
    EXPECT_EQ(GetApplicationDataPath(), "/games/giant/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), "/games/giant/Data/Raw");
}

TEST_F(ApplicationPathsTest, CacheAndDocumentsAreCreatedWhenMissing)
{
    PlatformFolders folders;
    folders.documents = Path("user/Documents");
    folders.caches = Path("user/Library/Caches");
    SetPlatformFolders(folders);
    EXPECT_EQ(GetApplicationPersistentDataPath(), Path("user/Documents"));
    EXPECT_EQ(GetApplicationTemporaryCachePath(), Path("user/Library/Caches"));
    EXPECT_TRUE(IsDirectoryCreated(Path("user/Documents")));
    EXPECT_TRUE(IsDirectoryCreated(Path("user/Library/Caches")));
}

TEST_F(ApplicationPathsTest, MissingOrUncreatableFoldersGiveEmptyText)
{
    // A plain file stands where the parent folder should be, so Caches cannot be created below it.
    // documents is left unset for the other case.
    WriteText("blocked", "a file where a folder should go");
    PlatformFolders folders;
    folders.caches = Path("blocked/Caches");
    SetPlatformFolders(folders);
    EXPECT_EQ(GetApplicationPersistentDataPath(), "");
    EXPECT_EQ(GetApplicationTemporaryCachePath(), "");
}

TEST(CommandLine, SwitchesIgnoreCaseAndNeedTheDash)
{
    const char* const argv[] = {"ovana-player", "-BatchMode", "automated", "--data"};
    RecordCommandLine(4, argv);
    ASSERT_EQ(GetRecordedCommandLine().size(), 4u);
    EXPECT_EQ(GetRecordedCommandLine()[1], "-BatchMode");
    EXPECT_TRUE(HasCommandLineSwitch("batchmode"));
    EXPECT_FALSE(HasCommandLineSwitch("automated"));
    // One dash is the switch mark and the rest is the name, so "--data" answers to "-data".
    EXPECT_TRUE(HasCommandLineSwitch("-data"));
    EXPECT_FALSE(IsInteractiveSession());

    const char* const automated[] = {"ovana-player", "-AUTOMATED"};
    // Replaces the first record, so only -AUTOMATED can make this session non-interactive, again
    // whatever its case.
    RecordCommandLine(2, automated);
    EXPECT_FALSE(IsInteractiveSession());

    const char* const plain[] = {"ovana-player"};
    RecordCommandLine(1, plain);
    EXPECT_TRUE(IsInteractiveSession());
    EXPECT_FALSE(HasCommandLineSwitch("batchmode"));
}
} // namespace
