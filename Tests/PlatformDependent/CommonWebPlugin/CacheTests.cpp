// Asset cache folders: names, info files, expiry, freeing space, temporary folders.
#include <gtest/gtest.h>

#include "PlatformDependent/CommonWebPlugin/SHA1String.h"
#include "Tests/PlatformDependent/CommonWebPlugin/CacheTestFixture.h"

using namespace WebPluginPlatform;

namespace
{
const std::int64_t kDay = 24 * 60 * 60;

// Text of a folder's info file: -1, the time, the number of files, then one name per line.
// UpdateTimestamp writes the same layout.
std::string FolderInfo(std::int64_t time)
{
    return "-1\n" + std::to_string(time) + "\n1\nmainData\n";
}

TEST_F(CacheFixture, FolderNamesIgnoreHostFolderAndQuery)
{
    Cache& cache = CurrentCache();
    const std::string name = cache.URLToFolderName("http://a.example/games/level.ovana3d", 0);
    EXPECT_EQ(name, ComputeSHA1String("level.ovana3d"));
    EXPECT_EQ(name.size(), 40u);
    // The query has to be cut before the last slash is looked for: in "?path=x/y" the last slash
    // of the whole URL would give "y" as the file name.
    const char* same[] = {
        "https://b.example/other/level.ovana3d",
        "http://a.example/games/level.ovana3d?session=42",
        "http://a.example/games/level.ovana3d?path=x/y",
        "level.ovana3d",
    };
    for (const char* url : same)
        EXPECT_EQ(cache.URLToFolderName(url, 0), name) << url;
}

TEST_F(CacheFixture, VersionIsAppendedBeforeHashing)
{
    Cache& cache = CurrentCache();
    // The version joins the file name as "@5" and the result is hashed. Version 0 adds nothing, so
    // it shares its folder name with a URL that has no version.
    EXPECT_EQ(cache.URLToFolderName("http://h/x/file.ovana3d", 5), ComputeSHA1String("file.ovana3d@5"));
    EXPECT_EQ(cache.URLToFolderName("http://h/x/file.ovana3d", 0), ComputeSHA1String("file.ovana3d"));
}

TEST_F(CacheFixture, ScanDeletesExpiredFoldersAndRegistersTheRest)
{
    const std::int64_t now = CurrentTimeSeconds();
    // The folders must exist before CurrentCache is called, because the scan runs when the cache
    // is built.
    ASSERT_TRUE(CreateDirectoryRecursive(Shared() + "/old"));
    ASSERT_TRUE(CreateDirectoryRecursive(Shared() + "/recent"));
    ASSERT_TRUE(CreateDirectoryRecursive(Shared() + "/noinfo"));
    // 151 and 149 days lie on either side of the expiry limit, with enough slack that the seconds
    // the test itself takes cannot tip the result.
    WriteFile(Shared() + "/old/__info", FolderInfo(now - 151 * kDay));
    WriteFile(Shared() + "/recent/__info", FolderInfo(now - 149 * kDay));
    WriteFile(Shared() + "/recent/mainData", std::string(1000, 'x'));

    Cache& cache = CurrentCache();
    EXPECT_FALSE(IsDirectoryCreated(Shared() + "/old"));
    EXPECT_TRUE(IsDirectoryCreated(Shared() + "/recent"));
    const std::vector<CachedFolder> folders = cache.GetCachedFolders();
    ASSERT_EQ(folders.size(), 2u);
    // No info file: time 0, sorts first.
    EXPECT_EQ(folders[0].path, Shared() + "/noinfo");
    EXPECT_EQ(folders[0].time, 0);
    EXPECT_EQ(folders[1].path, Shared() + "/recent");
    // The size counts the info file as well as the data: 1000 bytes of mainData plus the length of
    // the info text.
    EXPECT_EQ(folders[1].size, 1000u + FolderInfo(now - 149 * kDay).size());
    EXPECT_EQ(cache.GetBytesUsed(), folders[0].size + folders[1].size);
    // The starting limit is 2^63 - 1, the largest signed 64-bit value, which stands for
    // "unlimited".
    EXPECT_EQ(cache.GetMaximumBytes(), 9223372036854775807ull);
}

TEST_F(CacheFixture, CacheInfoFileIsRewrittenWithFreshExpiration)
{
    ASSERT_TRUE(CreateDirectoryRecursive(Shared()));
    // The first line is the expiration. 100 seconds after the epoch is long past, so a value that
    // was merely read back would fail the check below.
    WriteFile(Shared() + "/__info", "100\n1\n0\n");
    // Taken before the cache exists, so it is a lower bound however long the scan takes.
    const std::int64_t before = CurrentTimeSeconds();
    Cache& cache = CurrentCache();
    EXPECT_GE(cache.GetExpiration(), before + Cache::kDefaultExpirationDelay);
    std::string text;
    ASSERT_TRUE(ReadTextFile(Shared() + "/__info", text));
    EXPECT_EQ(text, std::to_string(cache.GetExpiration()) + "\n1\n0\n");
}

TEST_F(CacheFixture, FreeSpaceDeletesOldestUnusedFoldersFirst)
{
    Cache& cache = CurrentCache();
    const std::int64_t now = CurrentTimeSeconds();
    struct Folder
    {
        const char* name;
        std::int64_t time;
        bool locked;
    };
    // The times set the order of deletion. "a" gets no info file, so its record keeps time 0 and
    // counts as the oldest.
    const Folder folders[] = {{"a", 0, false}, {"b", now - 10, true}, {"c", now - 5, false}, {"d", now, false}};
    int lockDescriptor = -1;
    for (const Folder& folder : folders)
    {
        const std::string path = Shared() + "/" + folder.name;
        ASSERT_TRUE(CreateDirectoryRecursive(path));
        if (folder.time != 0)
            WriteFile(path + "/__info", FolderInfo(folder.time));
        // The held lock marks "b" as in use until CloseLockedFile further down.
        if (folder.locked)
            lockDescriptor = OpenAndLockFile(path + "/__lock");
        // The size is the caller's figure, not measured on disk, so four folders give exactly 400
        // bytes.
        cache.AddCacheFolder(path, 100);
    }
    EXPECT_EQ(cache.GetBytesUsed(), 400u);

    // Unlimited: nothing is ever deleted.
    EXPECT_TRUE(cache.FreeSpace(1000));
    EXPECT_EQ(cache.GetCachedFolders().size(), 4u);

    cache.SetMaximumBytes(400);
    // 400 used plus 150 wanted is 150 over the limit, so one folder of 100 is not enough. After
    // two are gone, 200 + 150 = 350 fits.
    EXPECT_TRUE(cache.FreeSpace(150));  // frees "a" (oldest), skips "b" (in use), frees "c"
    EXPECT_FALSE(IsDirectoryCreated(Shared() + "/a"));
    EXPECT_TRUE(IsDirectoryCreated(Shared() + "/b"));
    EXPECT_FALSE(IsDirectoryCreated(Shared() + "/c"));
    EXPECT_TRUE(IsDirectoryCreated(Shared() + "/d"));
    EXPECT_EQ(cache.GetBytesUsed(), 200u);

    // 350 fits only if at most 50 bytes stay in use. Deleting "d" leaves the 100 of "b", so the
    // call fails, but "d" stays deleted.
    EXPECT_FALSE(cache.FreeSpace(350));  // "b" stays in use
    EXPECT_EQ(cache.GetBytesUsed(), 100u);
    CloseLockedFile(lockDescriptor);
    // With the lock released "b" can go too, and 0 + 350 fits into 400.
    EXPECT_TRUE(cache.FreeSpace(350));
    EXPECT_EQ(cache.GetBytesUsed(), 0u);
}

TEST_F(CacheFixture, FolderRegisteredAgainReplacesItsRecord)
{
    Cache& cache = CurrentCache();
    ASSERT_TRUE(CreateDirectoryRecursive(Shared() + "/same"));
    cache.AddCacheFolder(Shared() + "/same", 100);
    // The path is the key: the second size replaces the first, so the total is 300 and not 400.
    cache.AddCacheFolder(Shared() + "/same", 300);
    EXPECT_EQ(cache.GetCachedFolders().size(), 1u);
    EXPECT_EQ(cache.GetBytesUsed(), 300u);
}

TEST_F(CacheFixture, VersionIsReadFromTheFolderName)
{
    Cache& cache = CurrentCache();
    // Neither folder exists on disk; a record can be made from the path alone. The digits after
    // "@" become the version, and a name without "@" gets 0.
    cache.AddCacheFolder(Shared() + "/name@12", 1);
    cache.AddCacheFolder(Shared() + "/plain", 1);
    const std::vector<CachedFolder> folders = cache.GetCachedFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].version, 12);
    EXPECT_EQ(folders[1].version, 0);
}

TEST_F(CacheFixture, UpdateTimestampWritesTheFolderInfo)
{
    Cache& cache = CurrentCache();
    ASSERT_TRUE(CreateDirectoryRecursive(Shared() + "/f"));
    // Returns the length of the info text it wrote. The time on the second line depends on the
    // clock, so the checks below go around it.
    const std::uint32_t size = cache.UpdateTimestamp(Shared() + "/f", {"mainData", "level0"});
    std::string text;
    ASSERT_TRUE(ReadTextFile(Shared() + "/f/__info", text));
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(text.rfind("-1\n", 0), 0u);
    EXPECT_NE(text.find("\n2\nmainData\nlevel0\n"), std::string::npos) << text;
    // A folder that does not exist gives 0 bytes instead of being created.
    EXPECT_EQ(cache.UpdateTimestamp(Shared() + "/missing", {"x"}), 0u);
}

TEST_F(CacheFixture, StaleTemporaryFoldersAreRemovedAtStart)
{
    ASSERT_TRUE(CreateDirectoryRecursive(Temp() + "/stale"));
    ASSERT_TRUE(CreateDirectoryRecursive(Temp() + "/unlocked"));
    ASSERT_TRUE(CreateDirectoryRecursive(Temp() + "/busy"));
    // A lock file alone does not protect a folder; some descriptor must hold the lock. This one is
    // held by nobody, so the folder goes like the one without a lock file.
    WriteFile(Temp() + "/unlocked/__lock", "");
    const int descriptor = OpenAndLockFile(Temp() + "/busy/__lock");
    // Called for its effect: the cleanup is done by the time the cache is ready.
    CurrentCache();
    EXPECT_FALSE(IsDirectoryCreated(Temp() + "/stale"));
    EXPECT_FALSE(IsDirectoryCreated(Temp() + "/unlocked"));
    EXPECT_TRUE(IsDirectoryCreated(Temp() + "/busy"));
    CloseLockedFile(descriptor);
}

TEST_F(CacheFixture, TemporaryFoldersAreFreshUUIDs)
{
    Cache& cache = CurrentCache();
    const std::string a = cache.GetTemporaryFolder();
    const std::string b = cache.GetTemporaryFolder();
    EXPECT_NE(a, b);
    EXPECT_TRUE(IsDirectoryCreated(a));
    const std::string name = GetLastPathNameComponent(a);
    // A 128-bit UUID as 32 lower-case hex digits, without hyphens.
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(a.substr(0, Temp().size()), Temp());
}

TEST(CacheWithoutLibrary, EmptyRootMakesNoFolders)
{
    // No fixture here, so the test sets the empty path itself, and does so before dropping the
    // manager so that the next one is built on it.
    SetLibraryPath("");
    CleanupCachingManager();
    Cache& cache = *GetCachingManager().GetCurrentCache();
    EXPECT_EQ(cache.GetTemporaryFolder(), "");
    EXPECT_EQ(cache.GetFolder("x", true), "");
    // Keeps a manager built on the empty path from reaching the next test.
    CleanupCachingManager();
}
} // namespace
