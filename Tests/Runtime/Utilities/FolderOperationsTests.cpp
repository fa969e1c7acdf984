/*
 * Tests the folder helpers against a real temporary folder: listing, telling files from folders,
 * creating, deleting and finding paths in use. Most calls are made with paths relative to the data
 * folder, others with absolute ones, and both must reach the same place. Links, locks and modes
 * are set up with direct POSIX calls, so the helpers are checked against state they did not create
 * themselves.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <set>

#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/TestSupport/TemporaryFolderTest.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using FolderTest = TemporaryFolderTest;

TEST_F(FolderTest, ListingSkipsHiddenVersionControlBackupAndTemporaryNames)
{
    const char* const skipped[] = {".x", ".tmpx", "CVS", "cvs", "a~", "x.TMP", "y.tmp"};
    // Near misses of the skipped names: "tmp" lacks the dot, "cvsroot" merely begins with cvs, and
    // in the last two the tilde and the ending .tmp are not at the end.
    const char* const kept[] = {"tmp", "mainData", "cvsroot", "a~b", "x.tmp.old"};
    for (const char* name : skipped)
        WriteText(name, "");
    for (const char* name : kept)
        WriteText(name, "");
    ASSERT_TRUE(CreateDirectory("sub"));

    std::set<std::string> listed;
    ASSERT_TRUE(ListFolder(m_Root, listed));
    // Folders are listed along with files, and the names carry the absolute path because m_Root
    // was given as one.
    std::set<std::string> expected = {Path("sub")};
    for (const char* name : kept)
        expected.insert(Path(name));
    EXPECT_EQ(listed, expected);

    std::set<std::string> relative;
    ASSERT_TRUE(ListFolder("sub", relative)); // names keep the path as given
    EXPECT_TRUE(relative.empty());
    WriteText("sub/inner", "");
    ASSERT_TRUE(ListFolder("sub", relative));
    EXPECT_EQ(relative, std::set<std::string>{"sub/inner"});

    std::set<std::string> none;
    EXPECT_FALSE(ListFolder(Path("absent"), none));
}

TEST_F(FolderTest, StatusTestsTellFilesFromFolders)
{
    WriteText("file", "x");
    ASSERT_EQ(symlink(Path("file").c_str(), Path("link").c_str()), 0);
    EXPECT_TRUE(IsFileCreated("file"));
    EXPECT_FALSE(IsDirectoryCreated("file"));
    EXPECT_TRUE(IsFileCreated("link")); // links are followed
    EXPECT_TRUE(IsDirectoryCreated(m_Root));
    EXPECT_FALSE(IsFileCreated(m_Root));
    EXPECT_FALSE(IsFileCreated("absent"));
    EXPECT_FALSE(IsDirectoryCreated("absent"));
}

TEST_F(FolderTest, CreateDirectoryRefusesAFileAndAcceptsAnExistingFolder)
{
    WriteText("taken", "x");
    EXPECT_FALSE(CreateDirectory("taken"));
    EXPECT_TRUE(CreateDirectory("made"));
    EXPECT_TRUE(CreateDirectory("made"));
    // Just the last level is created, so a missing parent is a failure here; CreateDirectoryTree
    // is the call that makes parents.
    EXPECT_FALSE(CreateDirectory("no/parent"));
    struct stat status;
    ASSERT_EQ(stat(Path("made").c_str(), &status), 0);
    // Only the owner's bits are compared, since the umask of the process commonly removes bits of
    // the others.
    EXPECT_EQ(status.st_mode & 0700, 0700u);
}

TEST_F(FolderTest, CreateDirectoryTreeMakesEveryMissingLevel)
{
    EXPECT_TRUE(CreateDirectoryTree(Path("a/b/c")));
    EXPECT_TRUE(IsDirectoryCreated(Path("a/b/c")));
    EXPECT_TRUE(CreateDirectoryTree("a/b/c/d")); // relative, inside the data folder
    EXPECT_TRUE(IsDirectoryCreated(Path("a/b/c/d")));
    WriteText("a/file", "x");
    // A file in the way is a failure both as the last level and, in the next call, as a level in
    // between.
    EXPECT_FALSE(CreateDirectoryTree(Path("a/file")));
    EXPECT_FALSE(CreateDirectoryTree(Path("a/file/below")));
}

TEST_F(FolderTest, DeleteRemovesFoldersWithEverythingInThem)
{
    ASSERT_TRUE(CreateDirectoryTree(Path("tree/x/y")));
    WriteText("tree/x/y/deep", "1");
    // ListFolder leaves out names like this one. Deletion must still find it, or the folder would
    // not be empty and could not be removed.
    WriteText("tree/.hidden", "2");
    WriteText("outside", "3");
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("tree/link").c_str()), 0);
    EXPECT_TRUE(DeleteFileOrDirectory("tree"));
    EXPECT_FALSE(IsDirectoryCreated("tree"));
    EXPECT_TRUE(IsFileCreated("outside")); // a link is removed, not followed
    EXPECT_TRUE(DeleteFileOrDirectory("outside"));
    // The file is already gone, so deleting it a second time reports failure.
    EXPECT_FALSE(DeleteFileOrDirectory("outside"));
}

TEST_F(FolderTest, PathInUseFollowsAdvisoryLocks)
{
    ASSERT_TRUE(CreateDirectoryTree(Path("busy/inner")));
    WriteText("busy/inner/file", "x");
    EXPECT_FALSE(IsPathInUse(Path("absent")));
    EXPECT_FALSE(IsPathInUse(Path("busy/inner/file")));
    EXPECT_FALSE(IsPathInUse(Path("busy")));

    const int holder = open(Path("busy/inner/file").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // A flock belongs to the open file description, so this lock conflicts with a descriptor
    // opened separately, even in the same process. The folder "busy" counts as in use because of a
    // file two levels below it.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_TRUE(IsPathInUse(Path("busy/inner/file")));
    EXPECT_TRUE(IsPathInUse(Path("busy")));
    // Closing the only descriptor releases the lock, with no explicit unlock.
    close(holder);
    EXPECT_FALSE(IsPathInUse(Path("busy")));
}

TEST_F(FolderTest, PathInUseEndsOnFolderLinkCycles)
{
    ASSERT_TRUE(CreateDirectoryTree(Path("loop/inner")));
    // The link leads from loop/inner back to loop, so a walk that followed it without limit would
    // come through the same folders again and again. That the call returns is the main point of
    // the test.
    ASSERT_EQ(symlink(Path("loop").c_str(), Path("loop/inner/back").c_str()), 0);
    EXPECT_FALSE(IsPathInUse(Path("loop")));
}
} // namespace
