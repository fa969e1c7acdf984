// The reader over files the writer makes: header checks, versions, metadata
// checks (including damaged and hostile metadata), object reads.
#include <gtest/gtest.h>

#include <climits>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"
#include "Tests/TestSupport/LogCapture.h"
#include "DataTools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// The full stop matters: rejected headers are logged with "corrupted: " and a reason, so this text
// matches only the metadata failures.
const char kCorrupted[] = "because it is corrupted.";

// A file with fixture assets at the given path IDs.
SerializedBytes MakeFile(const std::vector<int32_t>& pathIDs,
                         const SerializedFileWriterOptions& options = SerializedFileWriterOptions())
{
    // Object values are ten times the path ID, which lets a test tell from m_Value which object it
    // was given. The one external reference is added even when there are no objects, so the
    // metadata does not end with the object records.
    SerializedFileWriter writer(options);
    for (int32_t pathID : pathIDs)
        writer.AddObject(pathID, FixtureAsset::kClassID, FixtureAssetBytes(pathID * 10, "asset"));
    writer.AddExternal(FileIdentifier("sharedassets0.assets"));
    return writer.WriteToBytes();
}

// Opens bytes the way web-stream data is opened (memory blocks).
class OpenedFile
{
public:
    // Copies the bytes into blocks first, so a temporary can be passed in. The size given to the
    // file is the end position, baseOffset + bytes.size(), and not the length of the fixture
    // alone.
    explicit OpenedFile(const SerializedBytes& bytes, uint32_t options = 0, uint32_t baseOffset = 0)
        : m_Blocks(MakeMemoryBlocks(bytes, baseOffset))
    {
        m_Opened = m_File.InitializeReadFromMemoryBlocks(m_Blocks, baseOffset + bytes.size(), baseOffset, options,
                                                         "fixture");
    }
    ~OpenedFile() { FreeMemoryBlocks(m_Blocks); }

    bool Opened() const { return m_Opened; }
    SerializedFile& File() { return m_File; }

private:
    // Owned here and not by the file, which reads objects out of these blocks for as long as the
    // fixture is in use.
    std::vector<uint8_t*> m_Blocks;
    SerializedFile m_File;
    bool m_Opened;
};

// Receives the object through ReadObject's out parameter and destroys it at the end of the scope,
// so objects do not pile up between loop passes. The pointer stays null when a read makes nothing,
// which is what the failure tests look for.
struct ScopedObjectPtr
{
    Object* object = nullptr;
    ~ScopedObjectPtr() { DestroyEngineObject(object); }
};

// Offset of the first object record of a version-9 file with the default
// engine version: header, "4.0.1f2\0", platform, type-tree count, long-ID
// flag, object count.
const size_t kFirstRecord = 20 + 8 + 4 + 4 + 4 + 4;
// Size of a record with a short path ID. The tests rely on the path ID being at offset 0 and the
// byte size at offset 8; long path IDs make a record 24 bytes.
const size_t kRecordSize = 20;
}

// ---- Header ----------------------------------------------------------------------------
TEST(SerializedFileHeader, RejectedHeadersNameTheFileAndWhatIsWrong)
{
    struct Case
    {
        const char* name;
        void (*damage)(SerializedBytes& bytes);
        const char* problem;
    };
    // Header words are big-endian, so byte 11 is the low byte of the version and byte 12 the high
    // byte of the data offset, where 0x7F points far beyond the file. Bytes 0 to 3 are the
    // metadata size and byte 16 is the byte-order mark. The truncated copy loses one byte while
    // its header still states the old size.
    const Case cases[] = {
        {"empty", [](SerializedBytes& b) { b.clear(); }, "it holds 0 bytes, fewer than its 20-byte header"},
        {"shorter than 20 bytes", [](SerializedBytes& b) { b.resize(19); },
         "it holds 19 bytes, fewer than its 20-byte header"},
        {"version 1", [](SerializedBytes& b) { b[11] = 1; }, "its format version 1 is not one this reader knows"},
        {"version 10", [](SerializedBytes& b) { b[11] = 10; }, "its format version 10 is not one this reader knows"},
        {"metadata size 0xFFFFFFFF", [](SerializedBytes& b) { b[0] = b[1] = b[2] = b[3] = 0xFF; },
         "its header gives no metadata size"},
        {"data offset beyond the file size", [](SerializedBytes& b) { b[12] = 0x7F; }, "its data offset "},
        {"endianness byte 2", [](SerializedBytes& b) { b[16] = 2; }, "its byte-order mark is 2, not 0 or 1"},
        {"file size beyond the data (truncated copy)", [](SerializedBytes& b) { b.resize(b.size() - 1); },
         "bytes but only "},
        {"old format with metadata size 0", [](SerializedBytes& b) { b[0] = b[1] = b[2] = b[3] = 0; b[11] = 8; },
         "its metadata size 0 does not fit its size of "},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so that one case's damage does not reach the next.
        SerializedBytes bytes = MakeFile({1, 2});
        c.damage(bytes);
        LogCapture log;
        OpenedFile file(bytes);
        EXPECT_FALSE(file.Opened()) << c.name;
        // One message and no more: a rejected header must not go on to the metadata and log a
        // second failure.
        ASSERT_EQ(1u, log.Messages().size()) << c.name;
        const std::string& message = log.Messages()[0].message;
        EXPECT_EQ(0u, message.find("Failed to read file 'fixture' because it is corrupted: ")) << message;
        EXPECT_NE(std::string::npos, message.find(c.problem)) << message;
    }
}

TEST(SerializedFileHeader, OldFormatsWithTheMetadataAtTheEndAreRead)
{
    // Version 1 is left out because the reader refuses it, as the header cases show.
    for (uint32_t version : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
    {
        SerializedFileWriterOptions options;
        options.version = version;
        // Files before version 7 carry no engine version: only the built-in
        // resources (which skip the check) can have objects in them.
        const uint32_t readOptions = version < 7 ? kSerializedFileBuiltinResourcesOption : 0u;
        LogCapture log;
        OpenedFile file(MakeFile({3, 5}, options), readOptions);
        ASSERT_TRUE(file.Opened()) << version;
        EXPECT_TRUE(log.Messages().empty()) << version;
        ASSERT_EQ(2u, file.File().GetObjectTable().size());
        EXPECT_EQ(5, file.File().GetHighestPathID());
        ASSERT_EQ(1u, file.File().GetExternalReferenceCount());
        EXPECT_EQ("sharedassets0.assets", file.File().GetExternalReference(0).pathName);
        // The platform is reported from version 8 on; for older files the reader answers -2.
        EXPECT_EQ(version >= 8 ? 9 : -2, file.File().GetTargetPlatform());

        ScopedObjectPtr read;
        file.File().ReadObject(5, 0, kCreateAndRegister, true, nullptr, &read.object);
        ASSERT_NE(nullptr, read.object);
        // Path ID 5 times ten. Reading the second object also shows that its start was worked out
        // from the right data position in both layouts.
        EXPECT_EQ(50, static_cast<FixtureAsset*>(read.object)->m_Value) << version;
        EXPECT_TRUE(log.Messages().empty()) << version;
    }
}

// Version 6 has no engine version to compare, so the actual version in the message is empty and
// only the final full stop follows it. The file has an object and is opened without the built-in
// resources option, so the check is not skipped.
TEST(SerializedFileHeader, OldFormatWithoutEngineVersionFailsTheVersionCheck)
{
    SerializedFileWriterOptions options;
    options.version = 6;
    LogCapture log;
    OpenedFile file(MakeFile({1}, options));
    EXPECT_FALSE(file.Opened());
    EXPECT_TRUE(log.Contains("Invalid serialized file version. File: \"fixture\". Expected version: 4.0.1f2. Actual version: ."));
}

TEST(SerializedFileHeader, FileInsideLargerDataStartsAtTheBaseOffset)
{
    // The base lies beyond the first 102400-byte block, so the header itself starts in the second
    // block, and each offset in the file has to be taken from the base.
    OpenedFile file(MakeFile({1, 2}), 0, 150000);
    ASSERT_TRUE(file.Opened());
    ScopedObjectPtr read;
    file.File().ReadObject(2, 0, kCreateAndRegister, true, nullptr, &read.object);
    ASSERT_NE(nullptr, read.object);
    EXPECT_EQ(20, static_cast<FixtureAsset*>(read.object)->m_Value);
}

// ---- Metadata ----------------------------------------------------------------------------
TEST(SerializedFileMetadata, ObjectEndingAtTheDataEndIsAcceptedOneByteMoreIsNot)
{
    const SerializedBytes bytes = MakeFile({1});
    // The same arguments that MakeFile uses for path ID 1, so this is the size stored in its
    // record.
    const uint32_t size = static_cast<uint32_t>(FixtureAssetBytes(10, "asset").size());
    // The only object is the last thing in the file.
    {
        OpenedFile file(bytes);
        ASSERT_TRUE(file.Opened());
        const ObjectTableEntry& entry = file.File().GetObjectTable()[0];
        // byteStart in the table counts from the start of the file and not from the data offset,
        // so start plus size is the file's length here.
        EXPECT_EQ(bytes.size(), entry.byteStart + entry.byteSize);
    }
    SerializedBytes longer = bytes;
    // Raises the stored size by one while the data stays as it was, so the object would end one
    // byte past the file.
    PatchWord(longer, kFirstRecord + 8, size + 1);
    LogCapture log;
    OpenedFile file(longer);
    EXPECT_FALSE(file.Opened());
    EXPECT_TRUE(log.Contains("Failed to read file 'fixture' because it is corrupted."));
}

TEST(SerializedFileMetadata, LongPathIDsUseWiderRecordsAndKeepTheLowHalf)
{
    SerializedFileWriterOptions options;
    options.longPathIDs = true;
    SerializedBytes bytes = MakeFile({5, 9}, options);
    const SerializedBytes shortBytes = MakeFile({5, 9});
    // Two records, 4 bytes wider each.
    EXPECT_EQ(ReadBigEndianWord(shortBytes, 0) + 8, ReadBigEndianWord(bytes, 0));
    // A high half of the first path ID that is not the sign: only the low half counts.
    PatchWord(bytes, kFirstRecord + 4, 0x12345678u);
    OpenedFile file(bytes);
    ASSERT_TRUE(file.Opened());
    ASSERT_EQ(2u, file.File().GetObjectTable().size());
    EXPECT_EQ(5, file.File().GetObjectTable()[0].pathID);
    EXPECT_EQ(9, file.File().GetObjectTable()[1].pathID);
    ScopedObjectPtr read;
    file.File().ReadObject(9, 0, kCreateAndRegister, true, nullptr, &read.object);
    ASSERT_NE(nullptr, read.object);
    EXPECT_EQ(90, static_cast<FixtureAsset*>(read.object)->m_Value);
}

TEST(SerializedFileMetadata, EngineVersionCheck)
{
    struct Case
    {
        const char* version;
        bool passes;
    };
    // An exact match passes, and so does any other text when a newline and 1 end it. The ending 2
    // fails even after the right version, and a further newline after the 1 fails too.
    const Case cases[] = {
        {"4.0.1f2", true},   {"4.0.1f3", false},       {"", false},
        {"anything\n1", true}, {"4.0.1f2\n2", false}, {"a\n1\n", false},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriterOptions options;
        options.engineVersion = c.version;
        LogCapture log;
        OpenedFile file(MakeFile({1}, options));
        EXPECT_EQ(c.passes, file.Opened()) << c.version;
        const std::string message = std::string("Invalid serialized file version. File: \"fixture\". Expected version: "
                                                "4.0.1f2. Actual version: ") + c.version + ".";
        // A refused version gives two messages, the version text and the general corruption text,
        // once each; an accepted one gives neither.
        EXPECT_EQ(c.passes ? 0 : 1, log.Count(message)) << c.version;
        EXPECT_EQ(c.passes ? 0 : 1, log.Count(kCorrupted)) << c.version;
    }
}

TEST(SerializedFileMetadata, VersionCheckIsSkippedForAnEmptyTableAndTheBuiltinResources)
{
    SerializedFileWriterOptions options;
    options.engineVersion = "3.5.7f6";
    LogCapture log;
    // With no objects there is nothing whose layout could differ, so a file from another engine
    // version still opens.
    OpenedFile empty(MakeFile({}, options));
    EXPECT_TRUE(empty.Opened());
    OpenedFile builtin(MakeFile({1}, options), kSerializedFileBuiltinResourcesOption);
    EXPECT_TRUE(builtin.Opened());
    EXPECT_TRUE(log.Messages().empty());
}

TEST(SerializedFileMetadata, TypeTreesAreReportedAndIgnored)
{
    SerializedFileWriterOptions options;
    // A type-tree count above zero is worth a message but does not stop the file from opening.
    options.typeTreeCount = 1;
    LogCapture log;
    OpenedFile file(MakeFile({1}, options));
    EXPECT_TRUE(file.Opened());
    EXPECT_EQ(1, log.Count("Serialized file contains typetree's but the target can't use them. Will ignore typetrees."));
}

TEST(SerializedFileMetadata, AnotherBuildTargetIsRefused)
{
    SerializedFileWriterOptions options;
    // The writer's default platform is 9, as the old-format test shows. A different one is refused
    // with its own explanation, followed by the general corruption message.
    options.targetPlatform = 5;
    LogCapture log;
    OpenedFile file(MakeFile({1}, options));
    EXPECT_FALSE(file.Opened());
    EXPECT_TRUE(log.Contains("The file can not be loaded because it was created for another build target that is not "
                             "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                             "target platform that it is used by.\nFile's Build target is: 5\n"));
    EXPECT_TRUE(log.Contains(kCorrupted));
}

TEST(SerializedFileMetadata, CountsAndStringsBeyondTheMetadataAreCorruption)
{
    struct Case
    {
        const char* name;
        void (*damage)(SerializedBytes& bytes);
    };
    // The object count is the word before the first record, at byte 40, and the external count
    // follows the two records, at byte 84. A count of 0x7FFFFFFF times 20 bytes does not fit 32
    // bits, so a size check done in that width could wrap round and pass.
    const Case cases[] = {
        {"huge object count", [](SerializedBytes& b) { PatchWord(b, kFirstRecord - 4, 0x7FFFFFFFu); }},
        {"negative object count", [](SerializedBytes& b) { PatchWord(b, kFirstRecord - 4, 0xFFFFFFFFu); }},
        {"huge external count", [](SerializedBytes& b) { PatchWord(b, kFirstRecord + 2 * kRecordSize, 0x10000000u); }},
        {"engine version without its NUL", [](SerializedBytes& b) {
             // The metadata ends inside the version string.
             b[0] = b[1] = b[2] = 0;
             // The version text starts at byte 20 and has 7 characters, so metadata of 7 bytes
             // stops just before its NUL.
             b[3] = 7;
         }},
        {"metadata cut before the externals", [](SerializedBytes& b) {
             b[0] = b[1] = b[2] = 0;
             // 44 - 20 + 40 = 64 bytes of metadata, which end at byte 84, where the external count
             // would begin.
             b[3] = static_cast<uint8_t>(kFirstRecord - 20 + 2 * kRecordSize);
         }},
        {"metadata larger than the file", [](SerializedBytes& b) { b[0] = 0x7F; }},
    };
    for (const Case& c : cases)
    {
        SerializedBytes bytes = MakeFile({1, 2});
        c.damage(bytes);
        LogCapture log;
        OpenedFile file(bytes);
        EXPECT_FALSE(file.Opened()) << c.name;
        EXPECT_EQ(1, log.Count(kCorrupted)) << c.name;
    }
}

TEST(SerializedFileMetadata, EveryCutOfTheMetadataFailsCleanly)
{
    const SerializedBytes bytes = MakeFile({1, 2});
    const uint32_t metadataSize = ReadBigEndianWord(bytes, 0);
    // The full size is left out because that file opens.
    for (uint32_t size = 0; size < metadataSize; ++size)
    {
        SerializedBytes cut = bytes;
        // Only the size in the header changes. The bytes after the cut are still there and still
        // valid, so a reader that ran past the stated end would open the file and fail this test.
        WriteBigEndianWord(&cut[0], size);
        LogCapture log;
        OpenedFile file(cut);
        // Only the user information's terminator may be missing... and it may not.
        EXPECT_FALSE(file.Opened()) << size;
        EXPECT_EQ(1, log.Count(kCorrupted)) << size;
    }
}

TEST(SerializedFileMetadata, RecordsOutOfOrderOrRepeatedAreRejected)
{
    // Path IDs have to rise strictly from record to record: 3 before 1 breaks the order, and 2
    // twice breaks it by being equal.
    for (const std::vector<int32_t>& order : {std::vector<int32_t>{3, 1}, std::vector<int32_t>{2, 2}})
    {
        SerializedFileWriterOptions options;
        // Makes the writer leave the records as they were added, so that the bad order reaches the
        // file.
        options.keepRecordOrder = true;
        LogCapture log;
        OpenedFile file(MakeFile(order, options));
        EXPECT_FALSE(file.Opened());
        EXPECT_EQ(1, log.Count(kCorrupted));
    }
}

TEST(SerializedFileMetadata, BigEndianMetadataIsReadButItsObjectsAreNotMade)
{
    SerializedFileWriterOptions options;
    options.bigEndian = true;
    OpenedFile file(MakeFile({4, 7}, options));
    ASSERT_TRUE(file.Opened());
    EXPECT_TRUE(file.File().IsByteSwapped());
    ASSERT_EQ(2u, file.File().GetObjectTable().size());
    EXPECT_EQ(7, file.File().GetHighestPathID());
    // The class is looked up by path ID, not by position in the table.
    EXPECT_EQ(FixtureAsset::kClassID, file.File().GetClassID(4));
    EXPECT_EQ("sharedassets0.assets", file.File().GetExternalReference(0).pathName);

    // Starts after the file is open, so it holds only what the read logs.
    LogCapture log;
    ScopedObjectPtr read;
    file.File().ReadObject(4, 0, kCreateAndRegister, true, nullptr, &read.object);
    EXPECT_EQ(nullptr, read.object);
    EXPECT_TRUE(log.Contains("Could not read object 4 of file 'fixture': its data is big-endian"));
}

// In big-endian order the high half comes first. For -3 the words are 0xFFFFFFFF and 0xFFFFFFFD,
// so keeping the first would give -1, and for 6 it would give 0.
TEST(SerializedFileMetadata, LongPathIDsInABigEndianFileKeepTheSecondWord)
{
    SerializedFileWriterOptions options;
    options.bigEndian = true;
    options.longPathIDs = true;
    OpenedFile file(MakeFile({-3, 6}, options));
    ASSERT_TRUE(file.Opened());
    EXPECT_EQ(-3, file.File().GetObjectTable()[0].pathID);
    EXPECT_EQ(6, file.File().GetObjectTable()[1].pathID);
}

// ---- Table queries ---------------------------------------------------------------------------
TEST(SerializedFileTable, MarkDestroyedAndLoadableObjects)
{
    SerializedFileWriter writer;
    writer.AddObject(2, FixtureAsset::kClassID, FixtureAssetBytes(1, "a"));
    writer.AddObject(4, 150, SerializedBytes(8, 0));  // no such class
    writer.AddObject(6, FixtureAsset::kClassID, FixtureAssetBytes(2, "b"));
    SerializedObjectRecord gone;
    gone.pathID = 8;
    gone.classID = FixtureAsset::kClassID;
    gone.destroyed = true;
    // A record that is destroyed from the start, added without any object bytes.
    writer.AddRecord(gone);
    OpenedFile file(writer.WriteToBytes());
    ASSERT_TRUE(file.Opened());

    std::vector<int32_t> loadable;
    file.File().ListLoadableObjects(loadable);
    // Object 4 is left out for its unknown class and object 8 because it is destroyed.
    EXPECT_EQ((std::vector<int32_t>{2, 6}), loadable);
    EXPECT_FALSE(file.File().IsAvailable(8));
    // Destroyed records still count towards the highest path ID.
    EXPECT_EQ(8, file.File().GetHighestPathID());

    EXPECT_FALSE(file.File().IsModified());
    EXPECT_TRUE(file.File().MarkDestroyed(6));
    EXPECT_FALSE(file.File().IsAvailable(6));
    // The answer is false because no object 5 existed, yet the call still adds a destroyed record
    // for it. The table stays sorted, now 2, 4, 5, 6, 8, which is why index 2 holds path ID 5
    // below.
    EXPECT_FALSE(file.File().MarkDestroyed(5));
    EXPECT_FALSE(file.File().IsAvailable(5));
    EXPECT_TRUE(file.File().IsModified());
    EXPECT_EQ(5, file.File().GetObjectTable()[2].pathID);
    // The largest possible ID goes through the same path and has to be placed at the end of the
    // table.
    EXPECT_FALSE(file.File().MarkDestroyed(INT_MAX));
    EXPECT_EQ(INT_MAX, file.File().GetHighestPathID());
}

// ---- Objects -----------------------------------------------------------------------------------
TEST(SerializedFileObjects, ShortReadIsReportedAndTheObjectKept)
{
    struct Case
    {
        int classID;
        const char* message;
    };
    // Both classes read one of the two stored words, so the counts are 4 and 8 in both messages.
    // The wording depends on the class ID: the built-in class is named, while the script class
    // gets a hint about its scripts.
    const Case cases[] = {
        {ShortReadingBuiltin::kClassID,
         "Mismatched serialization in the builtin class 'ShortReadingBuiltin'. (Read 4 bytes but expected 8 bytes)"},
        {ShortReadingScript::kClassID,
         "A script behaviour has a different serialization layout when loading. (Read 4 bytes but expected 8 "
         "bytes)\nDid you #ifdef OVANA_EDITOR a section of your serialized properties in any of your scripts?"},
    };
    for (const Case& c : cases)
    {
        SerializedFileWriter writer;
        const int32_t values[2] = {77, 88};
        writer.AddObject(1, c.classID, SerializedBytes(reinterpret_cast<const uint8_t*>(values),
                                                       reinterpret_cast<const uint8_t*>(values) + 8));
        OpenedFile file(writer.WriteToBytes());
        ASSERT_TRUE(file.Opened());
        LogCapture log;
        ScopedObjectPtr read;
        // Starts as true so that the false expected below can only come from ReadObject.
        bool unread = true;
        file.File().ReadObject(1, 0, kCreateAndRegister, true, &unread, &read.object);
        ASSERT_NE(nullptr, read.object);
        EXPECT_EQ(1, log.Count(c.message)) << c.classID;
        // The two classes are separate instances of one template with no shared type that has
        // m_First, so the cast has to follow the class ID.
        const int32_t first = c.classID == ShortReadingBuiltin::kClassID
                                  ? static_cast<ShortReadingBuiltin*>(read.object)->m_First
                                  : static_cast<ShortReadingScript*>(read.object)->m_First;
        EXPECT_EQ(77, first);
        EXPECT_FALSE(unread);
    }
}

TEST(SerializedFileObjects, UnknownClassIsNotProduced)
{
    SerializedFileWriter writer;
    // No class is registered under 150. The file still opens with such an object in it, and only
    // the attempt to read it fails, with a message.
    writer.AddObject(1, 150, SerializedBytes(4, 0));
    OpenedFile file(writer.WriteToBytes());
    ASSERT_TRUE(file.Opened());
    LogCapture log;
    ScopedObjectPtr read;
    file.File().ReadObject(1, 0, kCreateAndRegister, true, nullptr, &read.object);
    EXPECT_EQ(nullptr, read.object);
    EXPECT_TRUE(log.Contains("Could not produce class with ID 150"));
}

TEST(SerializedFileObjects, ReadSetsPersistenceAndHidesBuiltinResources)
{
    for (uint32_t options : {0u, uint32_t(kSerializedFileBuiltinResourcesOption)})
    {
        OpenedFile file(MakeFile({1}), options);
        ASSERT_TRUE(file.Opened());
        ScopedObjectPtr read;
        file.File().ReadObject(1, 0, kCreateAndRegister, true, nullptr, &read.object);
        ASSERT_NE(nullptr, read.object);
        EXPECT_TRUE(read.object->IsPersistent());
        // Objects from the built-in resources come back with hide flags 15, others with none. Both
        // kinds are persistent.
        EXPECT_EQ(options ? 15 : 0, read.object->GetHideFlags());
        EXPECT_EQ("asset", static_cast<FixtureAsset*>(read.object)->m_Name);
    }
}

TEST(SerializedFileObjects, AbsentAndDestroyedObjectsAreNotRead)
{
    OpenedFile file(MakeFile({1, 2}));
    ASSERT_TRUE(file.Opened());
    // Marks the object in the open file's table, so its bytes are still present and only the mark
    // keeps the read from making it.
    file.File().MarkDestroyed(2);
    ScopedObjectPtr absent;
    file.File().ReadObject(3, 0, kCreateAndRegister, true, nullptr, &absent.object);
    ScopedObjectPtr destroyed;
    file.File().ReadObject(2, 0, kCreateAndRegister, true, nullptr, &destroyed.object);
    EXPECT_EQ(nullptr, absent.object);
    EXPECT_EQ(nullptr, destroyed.object);
}

// Objects of many sizes over blocks smaller than most of them, read in every
// kind of order: each read starts in the block the file keeps between reads,
// or moves it, and reads on into blocks of its own.
TEST(SerializedFileObjects, ReadsInAnyOrderAcrossSmallBlocksGiveEachObjectItsBytes)
{
    // Name lengths are the ID times 37, modulo 150: 37 for ID 1, 74 for 2, 111 for 3, 35 for 5. As
    // 37 and 150 share no factor, all 40 lengths differ, so bytes taken from a neighbouring object
    // cannot pass as the expected name.
    const int kObjects = 40;
    SerializedFileWriter writer;
    for (int32_t pathID = 1; pathID <= kObjects; ++pathID)
        writer.AddObject(pathID, FixtureAsset::kClassID,
                         FixtureAssetBytes(pathID * 10, std::string((pathID * 37) % 150, char('a' + pathID % 26))));
    const std::string path = WriteFixtureFile("small-blocks", writer.WriteToBytes());

    std::vector<int32_t> forward;
    for (int32_t pathID = 1; pathID <= kObjects; ++pathID)
        forward.push_back(pathID);
    const std::vector<int32_t> backward(forward.rbegin(), forward.rend());
    std::vector<int32_t> strided;
    // Gives 1, 8, 15 and so on up to 36, then 2, 9, 16. The seven starts together visit each ID
    // once, in forward jumps with a step back at each new start.
    for (int32_t start = 1; start <= 7; ++start)
        for (int32_t pathID = start; pathID <= kObjects; pathID += 7)
            strided.push_back(pathID);
    // Covers the same object twice in a row, the first and the last object, and jumps between the
    // two ends of the file.
    const std::vector<int32_t> repeated = {3, 3, 1, 40, 40, 2, 39};

    const std::vector<const std::vector<int32_t>*> orders = {&forward, &backward, &strided, &repeated};
    for (const std::vector<int32_t>* order : orders)
    {
        // With blocks of 64 bytes a single object can spread over several, since most names alone
        // are longer than that, while one block of 7168 bytes holds many objects.
        for (int blockSize : {64, 200, 7168})
        {
            // A new reader for each order and block size, so that no block kept from an earlier
            // pass can help or spoil this one.
            SerializedFile file;
            ASSERT_TRUE(file.InitializeReadFromFile(path, ResourceImageGroup(), blockSize, 2, 0));
            LogCapture log;
            for (int32_t pathID : *order)
            {
                ScopedObjectPtr read;
                file.ReadObject(pathID, 0, kCreateAndRegister, true, nullptr, &read.object);
                ASSERT_NE(nullptr, read.object);
                const FixtureAsset& asset = *static_cast<FixtureAsset*>(read.object);
                EXPECT_EQ(pathID * 10, asset.m_Value) << pathID << " with blocks of " << blockSize;
                EXPECT_EQ(std::string((pathID * 37) % 150, char('a' + pathID % 26)), asset.m_Name) << pathID;
            }
            // A read that ended short or long would have logged a mismatch even if the fields
            // looked right.
            EXPECT_TRUE(log.Messages().empty());
        }
    }
}
