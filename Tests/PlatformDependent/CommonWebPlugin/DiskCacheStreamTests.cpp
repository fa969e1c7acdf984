// The disk-cache file streams: contained files written into the asset cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"
#include "Tests/PlatformDependent/CommonWebPlugin/CacheTestFixture.h"
#include "DataTools/WebContainerWriter/WebContainerWriter.h"
#include "Tests/PlatformDependent/CommonWebPlugin/FileStreamFeeding.h"
#include "Tests/TestSupport/LogCapture.h"

using namespace WebPluginPlatform;

namespace
{
// The query must not reach the folder name, while the "cached to" log line prints the URL in full.
const char kURL[] = "http://host.example/games/world.ovana3d?x=1";

std::vector<ContainedFile> CacheSampleFiles()
{
    return {{"mainData", MakePatternBytes(4000, 4)},
            {"sharedassets0.assets", MakePatternBytes(600000, 5)},
            {"level0", MakePatternBytes(1234, 6)}};
}

// A file that cannot be read gives empty bytes, so a comparison with non-empty expected data
// fails.
Bytes ReadFileBytes(const std::string& path)
{
    std::string text;
    if (!ReadTextFile(path, text))
        return {};
    return Bytes(text.begin(), text.end());
}

class DiskCacheStreamFixture : public CacheFixture
{
protected:
    // Takes the uncompressed container in both cases. Plain data does not carry its own length, so
    // that stream must be told it before the first Feed; the compressed one reads it from the LZMA
    // header. CurrentCache comes first so that the start scan is over before the stream makes its
    // temporary folder.
    std::unique_ptr<FileStream> MakeStream(bool compressed, const Bytes& data, std::int32_t version = 0)
    {
        CurrentCache();
        if (compressed)
            return std::make_unique<CompressedFileStreamDiskCache>(kURL, version);
        auto plain = std::make_unique<UncompressedFileStreamDiskCache>(kURL, version);
        plain->SetExpectedSize(static_cast<std::uint32_t>(data.size()));
        return plain;
    }

    std::string CachedFolderFor(std::int32_t version)
    {
        return Shared() + "/" + CurrentCache().URLToFolderName(kURL, version);
    }

    std::vector<std::string> TempEntries()
    {
        std::vector<std::string> names;
        ListDirectory(Temp(), names);
        return names;
    }
};

TEST_F(DiskCacheStreamFixture, BothKindsWriteTheFilesAndRegisterTheFolder)
{
    const std::vector<ContainedFile> files = CacheSampleFiles();
    const Bytes data = MakeContainerData(files);
    for (bool compressed : {true, false})
    {
        LogCapture log;
        const Bytes part = compressed ? LzmaCompress(data) : data;
        // Different versions give different folders, so the second round does not replace the
        // result of the first.
        const std::int32_t version = compressed ? 5 : 0;
        auto stream = MakeStream(compressed, data, version);
        EXPECT_EQ(stream->GetKind(), compressed ? kCompressedFileStreamDiskCache : kUncompressedFileStreamDiskCache);
        // 131032-byte pieces do not line up with the file boundaries, and the plain 600000-byte
        // file is spread over several of them.
        FeedInPieces(*stream, part, 131072 - 40);
        stream->Finish();
        ASSERT_EQ(stream->GetError(), "") << compressed;

        const std::string folder = CachedFolderFor(version);
        for (const ContainedFile& file : files)
            EXPECT_TRUE(ReadFileBytes(folder + "/" + file.name) == file.data) << file.name;
        std::string info;
        ASSERT_TRUE(ReadTextFile(folder + "/__info", info));
        EXPECT_NE(info.find("\n3\nmainData\nsharedassets0.assets\nlevel0\n"), std::string::npos);
        // Once Finish has succeeded, the lock file is not left in the cached folder and the
        // temporary folder is gone.
        EXPECT_FALSE(IsFileCreated(folder + "/__lock"));
        EXPECT_TRUE(TempEntries().empty());
        EXPECT_TRUE(log.Console().find(std::string(kURL) + " cached to " + folder + "\n") != std::string::npos)
            << log.Console();

        bool registered = false;
        for (const CachedFolder& record : CurrentCache().GetCachedFolders())
        {
            if (record.path == folder)
            {
                registered = true;
                // The record covers the three files, 605234 bytes, plus the info file written
                // beside them.
                EXPECT_EQ(record.size, 4000u + 600000u + 1234u + info.size());
            }
        }
        EXPECT_TRUE(registered);
    }
}

TEST_F(DiskCacheStreamFixture, TemporaryFolderIsLockedWhileWriting)
{
    const Bytes data = MakeContainerData(CacheSampleFiles());
    auto stream = MakeStream(false, data);
    // The constructor already makes the temporary folder, before any data is fed.
    const std::vector<std::string> temp = TempEntries();
    ASSERT_EQ(temp.size(), 1u);
    EXPECT_TRUE(IsPathInUse(Temp() + "/" + temp[0]));
    // 5000 bytes are more than the 4000 of mainData, so its file is on disk under the temporary
    // folder well before Finish.
    stream->Feed(data.data(), 5000);
    EXPECT_TRUE(IsFileCreated(Temp() + "/" + temp[0] + "/mainData"));
}

TEST_F(DiskCacheStreamFixture, InterruptedDownloadLeavesNothingBehind)
{
    const Bytes data = MakeContainerData(CacheSampleFiles());
    for (bool compressed : {true, false})
    {
        const Bytes part = compressed ? LzmaCompress(data) : data;
        auto stream = MakeStream(compressed, data);
        // Half of the data leaves at least one file incomplete, which is what keeps Finish from
        // caching the folder.
        stream->Feed(part.data(), static_cast<std::uint32_t>(part.size() / 2));
        // Finished early (an aborted web stream does this): nothing is cached.
        stream->Finish();
        EXPECT_FALSE(IsDirectoryCreated(CachedFolderFor(0))) << compressed;
        // The temporary folder belongs to the stream: it outlives Finish and goes with the
        // destructor.
        EXPECT_EQ(TempEntries().size(), 1u);
        stream.reset();
        EXPECT_TRUE(TempEntries().empty()) << compressed;
    }
}

TEST_F(DiskCacheStreamFixture, EscapingNamesAreRejectedAndNothingIsWrittenOutside)
{
    // "../evil" would land in the cache's "Temp" folder, "../../../evil" outside the cache.
    for (const char* name : {"../evil", "../../../evil", "/tmp/evil"})
    {
        // A valid file comes first to show that one bad name rejects the whole directory.
        const std::vector<ContainedFile> files = {{"mainData", MakePatternBytes(100, 1)},
                                                  {name, MakePatternBytes(100, 2)}};
        const Bytes data = MakeContainerData(files);
        for (bool compressed : {true, false})
        {
            auto stream = MakeStream(compressed, data);
            const Bytes part = compressed ? LzmaCompress(data) : data;
            stream->Feed(part.data(), static_cast<std::uint32_t>(part.size()));
            stream->Finish();
            EXPECT_EQ(stream->GetError(), "Invalid Ovana Web File (Can't read Directory).") << name;
        }
    }
    // Names are resolved from a folder inside Temp: one step up is Temp itself, two the cache
    // root, three the library folder.
    EXPECT_FALSE(IsFileCreated(Temp() + "/evil"));
    EXPECT_FALSE(IsFileCreated(m_Library + "/evil"));
    EXPECT_FALSE(IsFileCreated(Root() + "/evil"));
}

TEST_F(DiskCacheStreamFixture, ExistingCachedFolderIsReplaced)
{
    LogCapture log;
    const std::vector<ContainedFile> first = {{"mainData", MakePatternBytes(300, 1)}, {"old", MakePatternBytes(5, 1)}};
    const std::vector<ContainedFile> second = {{"mainData", MakePatternBytes(400, 2)}};
    // Both rounds use the same URL and version, so they aim at the same cached folder.
    for (const auto& files : {first, second})
    {
        const Bytes data = MakeContainerData(files);
        auto stream = MakeStream(false, data);
        stream->Feed(data.data(), static_cast<std::uint32_t>(data.size()));
        stream->Finish();
        ASSERT_EQ(stream->GetError(), "");
    }
    EXPECT_TRUE(ReadFileBytes(CachedFolderFor(0) + "/mainData") == second[0].data);
    // The folder is replaced as a whole, not merged: a file that exists only in the first
    // container must be gone.
    EXPECT_FALSE(IsFileCreated(CachedFolderFor(0) + "/old"));
    EXPECT_EQ(CurrentCache().GetCachedFolders().size(), 1u);
}

TEST_F(DiskCacheStreamFixture, NotEnoughSpace)
{
    const Bytes data = MakeContainerData(CacheSampleFiles());
    for (bool compressed : {true, false})
    {
        auto stream = MakeStream(compressed, data);
        // The limit changes after the stream is made but before data arrives. 1000 bytes are less
        // than the 4000 of mainData, so the error is already set after Feed, without Finish.
        CurrentCache().SetMaximumBytes(1000);
        const Bytes part = compressed ? LzmaCompress(data) : data;
        stream->Feed(part.data(), static_cast<std::uint32_t>(part.size()));
        EXPECT_EQ(stream->GetError(), "Not enough space in cache to write file.") << compressed;
        // Both rounds share one cache, so the unlimited value is put back before the next stream.
        CurrentCache().SetMaximumBytes(9223372036854775807ull);
    }
}

TEST_F(DiskCacheStreamFixture, InterleavedFilesFailInsteadOfCachingPartialFiles)
{
    // "b" lies inside "a", which runs past the first 262144-byte piece: while
    // "a" is still open, "b"'s bytes in that piece cannot be written.
    Bytes data = MakeRawDirectory({{"a", 100, 299900}, {"b", 200, 50}});
    // Makes the directory itself valid: "a" ends at 100 + 299900 = 300000, exactly the total, and
    // "b" at 250. The failure therefore comes from writing and not from reading the directory.
    data.resize(300000, 1);
    auto stream = MakeStream(false, data);
    stream->Feed(data.data(), static_cast<std::uint32_t>(data.size()));
    EXPECT_EQ(stream->GetError(), "Couldn't write to cache file!");
}

TEST(DiskCacheWithoutLibrary, EveryWriteFailsWithACacheError)
{
    SetLibraryPath("");
    CleanupCachingManager();
    const Bytes data = MakeContainerData(CacheSampleFiles());
    // Without a cache root the constructor still returns a usable object; the error appears with
    // the first Feed.
    UncompressedFileStreamDiskCache stream(kURL, 0);
    stream.SetExpectedSize(static_cast<std::uint32_t>(data.size()));
    stream.Feed(data.data(), static_cast<std::uint32_t>(data.size()));
    EXPECT_EQ(stream.GetError(), "Couldn't write to cache file!");
    CleanupCachingManager();
}
} // namespace
