// Writer -> reader round trips: a table of objects spread over three files
// with references inside a file, across files, to null and to objects
// outside the set, written in every layout the writer offers and read back
// through the persistent manager.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"
#include "Tests/TestSupport/LogCapture.h"
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"

namespace
{
// One table of objects drives both halves of the round trip. The first test creates a live object
// for each row, links them through ReferenceTo, writes them with ObjectFileSet and loads them
// through a persistent manager. ExpectedID turns the same row indices into the instance IDs that
// the loaded references must hold. This repeats for each layout, in a folder of its own. The
// second test goes one level lower: it hands raw records to SerializedFileWriter and reads the
// bytes back from memory blocks with SerializedFile.
const int kNull = -1;
const int kOutside = -2;

struct StoredCase
{
    const char* file;
    int32_t pathID;
    int32_t value;
    std::string name;
    int reference;  // index into the table, kNull or kOutside
    std::vector<int> references;
};

const std::vector<StoredCase>& Cases()
{
    // Row order matters, because references are indices into this table. Row 0 points to row 1 in
    // its own file, then to row 2 in level0 and row 3 in sharedassets0.assets, and the external
    // list expected of mainData follows from that order.
    static const std::vector<StoredCase> cases = {
        {"mainData", 1, 10, "manager", 1, {2, 3}},
        {"mainData", 2, 20, "", kNull, {}},
        {"level0", 5, -30, "scene object", 0, {2, 4, kNull}},
        {"sharedassets0.assets", 1, 40, std::string(300, 'n'), 2, {0, 1, 2, 3, 4}},
        {"sharedassets0.assets", 100000, INT_MIN, "x", kOutside, {kOutside, 3}},
    };
    return cases;
}

struct Layout
{
    const char* folder;
    SerializedFileWriterOptions options;
};

std::vector<Layout> Layouts()
{
    // Entry 0 keeps the default options, and the others change one option each, so a failure names
    // the option behind it through its folder.
    std::vector<Layout> layouts(4);
    layouts[0].folder = "current";
    layouts[1].folder = "longIDs";
    layouts[1].options.longPathIDs = true;
    layouts[2].folder = "version8";
    layouts[2].options.version = 8;
    layouts[3].folder = "version7";
    layouts[3].options.version = 7;
    return layouts;
}

// Owns the objects a test creates or loads and destroys them newest first, also when a failed
// ASSERT leaves the test early.
class LiveObjects
{
public:
    ~LiveObjects()
    {
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DestroyEngineObject(*object);
    }
    FixtureAsset* Make()
    {
        m_Objects.push_back(CreateObjectFromClassID(FixtureAsset::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        return static_cast<FixtureAsset*>(m_Objects.back());
    }
    void Adopt(Object* object) { m_Objects.push_back(object); }

private:
    std::vector<Object*> m_Objects;
};

PPtr<Object> ReferenceTo(int index, const std::vector<FixtureAsset*>& made, Object* outside)
{
    if (index == kNull)
        return PPtr<Object>();
    if (index == kOutside)
        return PPtr<Object>(outside);
    // Both negative markers must be handled before this, since the index goes straight into the
    // vector.
    return PPtr<Object>(made[index]);
}

int32_t ExpectedID(PersistentManager& manager, const std::string& folder, int index)
{
    // Null and outside references are both expected to read back as ID 0, so a reference to an
    // object that was not written comes back as null.
    if (index < 0)
        return 0;
    return manager.PathAndLocalIDToInstanceID(folder + "/" + Cases()[index].file, Cases()[index].pathID);
}
}

TEST(SerializedFileWriterRoundTrip, ObjectsAndReferencesReadBackInEveryLayout)
{
    for (const Layout& layout : Layouts())
    {
        const std::string folder = layout.folder;
        LiveObjects live;
        std::vector<FixtureAsset*> made;
        // The objects must all exist before any reference is set, because rows point forwards (row
        // 0 to row 3) and row 3 points to itself.
        for (size_t i = 0; i < Cases().size(); ++i)
            made.push_back(live.Make());
        // This object is not added to the file set, which is what makes references to it lead
        // outside.
        Object* outside = live.Make();
        ObjectFileSet files(layout.options);
        for (size_t i = 0; i < Cases().size(); ++i)
        {
            const StoredCase& c = Cases()[i];
            made[i]->m_Value = c.value;
            made[i]->m_Name = c.name;
            made[i]->m_Reference = ReferenceTo(c.reference, made, outside);
            for (int index : c.references)
                made[i]->m_References.push_back(ReferenceTo(index, made, outside));
            ASSERT_EQ(c.pathID, files.AddObject(folder + "/" + c.file, *made[i], c.pathID));
        }
        // Capturing starts before the write, so the check for an empty log below covers writing as
        // well as loading.
        LogCapture log;
        ASSERT_TRUE(files.WriteAll(GetFixtureFolder()));

        PathNamePersistentManager manager(0, 2);
        for (size_t i = 0; i < Cases().size(); ++i)
        {
            const StoredCase& c = Cases()[i];
            const int32_t id = ExpectedID(manager, folder, static_cast<int>(i));
            Object* object = PPtr<Object>(id).Resolve();
            ASSERT_NE(nullptr, object) << folder << " case " << i;
            // Loaded objects are separate from the ones in made, so they are handed over here to
            // be destroyed too.
            live.Adopt(object);
            FixtureAsset& read = *static_cast<FixtureAsset*>(object);
            EXPECT_EQ(c.value, read.m_Value) << folder << " case " << i;
            EXPECT_EQ(c.name, read.m_Name) << folder << " case " << i;
            EXPECT_EQ(ExpectedID(manager, folder, c.reference), read.m_Reference.GetInstanceID()) << folder << " case " << i;
            ASSERT_EQ(c.references.size(), read.m_References.size());
            for (size_t r = 0; r < c.references.size(); ++r)
                EXPECT_EQ(ExpectedID(manager, folder, c.references[r]), read.m_References[r].GetInstanceID())
                    << folder << " case " << i << " reference " << r;
        }
        EXPECT_TRUE(log.Messages().empty()) << folder;

        // Each file lists exactly the other files its objects refer to, in first-use order.
        manager.Lock();
        SerializedFile* mainData = manager.GetSerializedFileForPath(folder + "/mainData");
        ASSERT_NE(nullptr, mainData);
        ASSERT_EQ(2u, mainData->GetExternalReferenceCount());
        EXPECT_EQ(folder + "/level0", mainData->GetExternalReference(0).pathName);
        EXPECT_EQ(folder + "/sharedassets0.assets", mainData->GetExternalReference(1).pathName);
        EXPECT_EQ(layout.options.version >= 8 ? 9 : -2, mainData->GetTargetPlatform());
        manager.Unlock();
    }
}

TEST(SerializedFileWriterRoundTrip, RecordsReadBackByteForByte)
{
    SerializedFileWriter writer;
    SerializedObjectRecord record;
    record.pathID = 12;
    record.classID = 150;
    // A negative type ID that differs from the class ID shows that the two are stored separately
    // and that the sign survives.
    record.typeID = -7;
    record.data = {1, 2, 3, 4, 5, 6, 7};
    writer.AddRecord(record);
    writer.AddObject(3, FixtureAsset::kClassID, FixtureAssetBytes(1, "first"));
    FileIdentifier external("elsewhere", 3);
    external.guid[0] = 0x01020304;
    external.guid[3] = 0xA0B0C0D0;
    EXPECT_EQ(1, writer.AddExternal(external));
    // The same path gives the same number, 1, even without the type and GUID. The values read back
    // below are those of the first call.
    EXPECT_EQ(1, writer.AddExternal(FileIdentifier("elsewhere")));
    const SerializedBytes bytes = writer.WriteToBytes();

    std::vector<uint8_t*> blocks = MakeMemoryBlocks(bytes);
    SerializedFile file;
    ASSERT_TRUE(file.InitializeReadFromMemoryBlocks(blocks, bytes.size(), 0, 0));
    ASSERT_EQ(2u, file.GetObjectTable().size());
    // Path ID 12 was added first but is found second, after path ID 3: the table comes back in
    // path ID order, not in the order of adding.
    const ObjectTableEntry& entry = file.GetObjectTable()[1];
    EXPECT_EQ(12, entry.pathID);
    EXPECT_EQ(150, entry.classID);
    EXPECT_EQ(-7, entry.typeID);
    ASSERT_EQ(7u, entry.byteSize);
    // byteStart counts from the start of the whole file, so it indexes the written bytes directly.
    EXPECT_EQ(0, std::memcmp(&bytes[entry.byteStart], record.data.data(), 7));
    const ExternalReference& read = file.GetExternalReference(0);
    EXPECT_EQ("elsewhere", read.pathName);
    EXPECT_EQ(3, read.type);
    EXPECT_EQ(0x01020304u, read.guid[0]);
    EXPECT_EQ(0xA0B0C0D0u, read.guid[3]);
    FreeMemoryBlocks(blocks);
}
