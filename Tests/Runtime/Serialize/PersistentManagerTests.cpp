// The path-name file table, the remapper and the persistent manager's files
// and identifiers, over files written into the fixture folder (the data
// folder of this test process).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"
#include "Tests/TestSupport/LogCapture.h"
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"

namespace
{
// Fixture with one manager per test and a list of objects to destroy when the test ends. Files are
// written below GetFixtureFolder() and asked for by bare name, which the manager resolves against
// that same folder.
class PersistentManagerTest : public ::testing::Test
{
protected:
    PersistentManagerTest() : m_Manager(0, 2) {}
    // The body runs before the members are destroyed, so m_Manager still exists while the objects
    // go. They are destroyed newest first.
    ~PersistentManagerTest() override
    {
        for (auto object = m_Made.rbegin(); object != m_Made.rend(); ++object)
            DestroyEngineObject(*object);
    }

    template <class T>
    T* Make()
    {
        // Passes 0 in place of an instance ID. The object still ends up with a usable one: the
        // test of the ID limits below reads a negative ID from an object made here.
        T* object = static_cast<T*>(CreateObjectFromClassID(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(object);
        return object;
    }

    // Loads a stored object as a reference to it would.
    FixtureAsset* Load(const std::string& path, int32_t pathID)
    {
        // Naming the pair gives it an instance ID even when the file does not exist; resolving the
        // PPtr is what opens the file and reads the object, and gives null on failure. The result
        // is not put into m_Made, so a test that keeps the object must add it there itself.
        return PPtr<FixtureAsset>(m_Manager.PathAndLocalIDToInstanceID(path, pathID)).Resolve();
    }

    // Removes a live object without detaching it from its file, as unloading
    // unused assets does.
    static void Forget(Object* object)
    {
        // The caller's pointer is dead after this, so a forgotten object must not be in m_Made, or
        // the destructor would destroy it a second time. The pair in the remapper stays, which
        // lets a later Resolve of the same ID read the object again.
        LockObjectCreation();
        DeleteObjectInternal(object);
        UnlockObjectCreation();
    }

    // Two files: "refsA" holds an asset referring to itself, to an asset of
    // "refsB" and to an object outside the set; "refsB" holds that asset.
    void WriteReferenceFiles(const std::string& a, const std::string& b)
    {
        FixtureAsset* first = Make<FixtureAsset>();
        FixtureAsset* second = Make<FixtureAsset>();
        FixtureAsset* outside = Make<FixtureAsset>();
        first->m_Value = 1;
        second->m_Value = 2;
        first->m_Reference = PPtr<Object>(second);
        // The object outside is never added to the file set, so its entry has no file to point to
        // and reads back as ID 0. The list keeps its length of three: null references are stored,
        // not dropped.
        first->m_References = {PPtr<Object>(first), PPtr<Object>(outside), PPtr<Object>(second)};
        ObjectFileSet files;
        // The path IDs 3 and 7 are what the tests pass to Load. As first refers to second, file a
        // lists file b as its one external file.
        files.AddObject(a, *first, 3);
        files.AddObject(b, *second, 7);
        // A failing ASSERT returns from this helper alone; the calling test carries on and then
        // fails at its first Load.
        ASSERT_TRUE(files.WriteAll(GetFixtureFolder()));
    }

    PathNamePersistentManager m_Manager;
    // Each live object may be listed once at most. Objects from Make are added there, loaded ones
    // by the test, and those already destroyed or forgotten must stay out.
    std::vector<Object*> m_Made;
};
}

// ---- Path-name file table --------------------------------------------------------------------
TEST_F(PersistentManagerTest, PathsAreNumberedInOrderAndMatchedWithoutCase)
{
    EXPECT_EQ(0, m_Manager.PathToFileIndex("Level0", true));
    EXPECT_EQ(1, m_Manager.PathToFileIndex("mainData", true));
    EXPECT_EQ(2, m_Manager.PathToFileIndex("sharedassets0.assets", true));
    // Another spelling finds the existing slot instead of taking slot 3, and the slot keeps the
    // spelling it was first given, as the next line checks.
    EXPECT_EQ(0, m_Manager.PathToFileIndex("LEVEL0", true));
    EXPECT_EQ("Level0", m_Manager.GetPathName(0));
    EXPECT_EQ(1, m_Manager.InsertFileIdentifier(FileIdentifier("MAINDATA"), false));
    EXPECT_EQ("mainData", m_Manager.GetFileIdentifier(1).pathName);
    EXPECT_EQ(0, m_Manager.GetFileIdentifier(1).type);

    // With false the call just looks up: an unknown path gives -1 and adds no slot, so the count
    // stays at the three paths added above.
    EXPECT_EQ(-1, m_Manager.PathToFileIndex("level1", false));
    EXPECT_EQ(3, m_Manager.GetFileSlotCount());
    EXPECT_EQ("", m_Manager.GetPathName(3));
}

// ---- Remapper ---------------------------------------------------------------------------------
TEST(RemapperTest, StoredObjectsKeepTheirInstanceIDs)
{
    Remapper remapper;
    // File index -1 means no file and gives the null ID 0. It uses up no ID, so the first real
    // pair still gets 2; from there each new pair gets the next even number.
    EXPECT_EQ(0, remapper.GetOrAllocateInstanceID(-1, 5));
    EXPECT_EQ(2, remapper.GetOrAllocateInstanceID(0, 5));
    EXPECT_EQ(4, remapper.GetOrAllocateInstanceID(1, 5));
    EXPECT_EQ(2, remapper.GetOrAllocateInstanceID(0, 5));
    int32_t fileIndex = 0;
    int32_t pathID = 0;
    EXPECT_TRUE(remapper.LookupInstanceID(4, fileIndex, pathID));
    EXPECT_EQ(1, fileIndex);
    EXPECT_EQ(5, pathID);
    remapper.Remove(4);
    // A failed lookup overwrites both outputs, here 1 and 5 from the call before, with -1 and 0.
    // Callers can't rely on their old values surviving.
    EXPECT_FALSE(remapper.LookupInstanceID(4, fileIndex, pathID));
    EXPECT_EQ(-1, fileIndex);
    EXPECT_EQ(0, pathID);
    // The removed ID 4 is not handed out again. The pair gets the next one, 6, so an old reference
    // holding 4 cannot end up naming another object.
    EXPECT_EQ(6, remapper.GetOrAllocateInstanceID(1, 5));
    EXPECT_EQ(2u, remapper.GetMappedCount());
}

// Lookups start from the pair last found or added: pairs named in any order,
// around removals of that very pair, keep their IDs and each gets one.
TEST(RemapperTest, PairsNamedInAnyOrderKeepTheirIDs)
{
    Remapper remapper;
    struct Step
    {
        int32_t fileIndex, pathID, expected;
    };
    // The 14 steps name 8 different pairs, which get 2 to 16 in order of first appearance. Five
    // steps repeat a pair and must return its first ID, and {-1, 3} gives 0 without moving the
    // counter, so {0, 0} gets 16. Path ID 0 is an ordinary key here; it is the file index that
    // makes a pair null.
    const Step steps[] = {
        {0, 5, 2}, {0, 1, 4}, {0, 3, 6}, {0, 4, 8}, {0, 5, 2}, {1, 0, 10}, {0, 6, 12},
        {0, 2, 14}, {0, 1, 4}, {0, 2, 14}, {0, 3, 6}, {-1, 3, 0}, {1, 0, 10}, {0, 0, 16},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.expected, remapper.GetOrAllocateInstanceID(step.fileIndex, step.pathID))
            << step.fileIndex << "/" << step.pathID;
    EXPECT_EQ(8u, remapper.GetMappedCount());

    // The pair just found goes; its neighbours and a new pair in its place are unharmed.
    EXPECT_EQ(14, remapper.GetOrAllocateInstanceID(0, 2));
    // The lookup just before made (0, 2) the pair last found, so this removes the very entry the
    // next search would start from. A start position left pointing at it would break the lookups
    // of paths 3 and 1 that follow.
    remapper.Remove(14);
    EXPECT_EQ(6, remapper.GetOrAllocateInstanceID(0, 3));
    EXPECT_EQ(4, remapper.GetOrAllocateInstanceID(0, 1));
    // The last ID given was 16, so the pair comes back as 18 and, after the second removal, as 20.
    // The count remains 8, because each removal is matched by one new entry.
    EXPECT_EQ(18, remapper.GetOrAllocateInstanceID(0, 2));
    remapper.Remove(18);
    EXPECT_EQ(20, remapper.GetOrAllocateInstanceID(0, 2));
    int32_t fileIndex = 0;
    int32_t pathID = 0;
    ASSERT_TRUE(remapper.LookupInstanceID(20, fileIndex, pathID));
    EXPECT_EQ(0, fileIndex);
    EXPECT_EQ(2, pathID);
    EXPECT_EQ(8u, remapper.GetMappedCount());
}

// A whole file's objects named one after the other get consecutive IDs; a
// removal inside that run, a reserved block or an advanced counter between
// two pairs must not make a lookup compute an ID the pair does not have.
TEST(RemapperTest, ConsecutivePairsKeepTheirIDsAroundBreaksAndRemovals)
{
    Remapper remapper;
    for (int32_t pathID = 1; pathID <= 4; ++pathID)
        EXPECT_EQ(2 * pathID, remapper.GetOrAllocateInstanceID(0, pathID));
    // Another file's pair comes between: the next pair of file 0 gets 12, not 10.
    EXPECT_EQ(10, remapper.GetOrAllocateInstanceID(1, 1));
    EXPECT_EQ(12, remapper.GetOrAllocateInstanceID(0, 5));
    // Sets the last used value, not the next one: the following pair gets 100 + 2 = 102. Path IDs
    // 5 and 6 are neighbours, yet their IDs are 12 and 102, so an ID can't be computed from the
    // path ID across this jump.
    remapper.AdvanceNextFileInstanceID(100);
    EXPECT_EQ(102, remapper.GetOrAllocateInstanceID(0, 6));
    EXPECT_EQ(104, remapper.GetOrAllocateInstanceID(0, 7));
    for (int32_t pathID = 1; pathID <= 4; ++pathID)
        EXPECT_EQ(2 * pathID, remapper.GetOrAllocateInstanceID(0, pathID));
    EXPECT_EQ(12, remapper.GetOrAllocateInstanceID(0, 5));
    EXPECT_EQ(102, remapper.GetOrAllocateInstanceID(0, 6));

    // Removing a pair of the latest run gives that path ID a new ID.
    remapper.Remove(102);
    EXPECT_EQ(104, remapper.GetOrAllocateInstanceID(0, 7));
    EXPECT_EQ(106, remapper.GetOrAllocateInstanceID(0, 6));
    // The counter stands at 106, so the block starts at 108 and covers path IDs 0 to 3 of file 2,
    // up to 114. Inside it an ID is the block's start plus twice the path ID.
    ASSERT_TRUE(remapper.ReserveInstanceIDBlock(2, 3));
    EXPECT_EQ(108 + 2 * 3, remapper.GetOrAllocateInstanceID(2, 3));
    remapper.ClearReservedBlock();
    // Closing the block does not give its IDs back: numbering goes on after 114, although just one
    // ID of the block was asked for.
    EXPECT_EQ(116, remapper.GetOrAllocateInstanceID(0, 8));
    EXPECT_EQ(118, remapper.GetOrAllocateInstanceID(0, 9));
    EXPECT_EQ(106, remapper.GetOrAllocateInstanceID(0, 6));
    EXPECT_EQ(116, remapper.GetOrAllocateInstanceID(0, 8));
    int32_t fileIndex = 0;
    int32_t pathID = 0;
    ASSERT_TRUE(remapper.LookupInstanceID(118, fileIndex, pathID));
    EXPECT_EQ(9, pathID);
    // Nine pairs of file 0 and one of file 1. The pair (2, 3) was answered from the block without
    // being entered in the map, and went away with it.
    EXPECT_EQ(10u, remapper.GetMappedCount());
}

// Whole files' objects named in order: every pair keeps its ID and answers
// both ways, whichever file came last, around removals that split a run
// into a long part and a short one, at its ends and in between.
TEST(RemapperTest, WholeFilesNamedInOrderAnswerBothWaysAroundRemovals)
{
    Remapper remapper;
    const int32_t kFirstFile = 100;
    const int32_t kSecondFile = 50;
    // File 0 takes 2..200, file 1 takes 202..300, file 0 again 302..; the
    // third file's run is still open while the first two are closed.
    for (int32_t pathID = 1; pathID <= kFirstFile; ++pathID)
        ASSERT_EQ(2 * pathID, remapper.GetOrAllocateInstanceID(0, pathID));
    for (int32_t pathID = 1; pathID <= kSecondFile; ++pathID)
        ASSERT_EQ(200 + 2 * pathID, remapper.GetOrAllocateInstanceID(1, pathID));
    // File 2 takes 302 to 380. No other file's pair follows, so this is the run that a next path
    // ID could still extend.
    for (int32_t pathID = 1; pathID <= 40; ++pathID)
        ASSERT_EQ(300 + 2 * pathID, remapper.GetOrAllocateInstanceID(2, pathID));
    EXPECT_EQ(190u, remapper.GetMappedCount());

    struct Pair
    {
        int32_t fileIndex, pathID, instanceID;
    };
    // GetOrAllocateInstanceID adds a pair it does not find, so this may be used just for pairs
    // that are present. If one were lost, the check would fail and also move the counter, shifting
    // the IDs expected further down.
    const auto expectBothWays = [&](const Pair& pair) {
        EXPECT_EQ(pair.instanceID, remapper.GetOrAllocateInstanceID(pair.fileIndex, pair.pathID))
            << pair.fileIndex << "/" << pair.pathID;
        int32_t fileIndex = 0;
        int32_t pathID = 0;
        EXPECT_TRUE(remapper.LookupInstanceID(pair.instanceID, fileIndex, pathID)) << pair.instanceID;
        EXPECT_EQ(pair.fileIndex, fileIndex) << pair.instanceID;
        EXPECT_EQ(pair.pathID, pathID) << pair.instanceID;
    };
    // fileIndex starts at 0 so that the -1 checked below must have been written by the failed
    // lookup.
    const auto expectUnknown = [&](int32_t instanceID) {
        int32_t fileIndex = 0;
        int32_t pathID = 0;
        EXPECT_FALSE(remapper.LookupInstanceID(instanceID, fileIndex, pathID)) << instanceID;
        EXPECT_EQ(-1, fileIndex);
        EXPECT_EQ(0, pathID);
    };
    for (const Pair& pair : {Pair{0, 1, 2}, Pair{0, 57, 114}, Pair{0, 100, 200}, Pair{1, 1, 202}, Pair{1, 50, 300},
                             Pair{2, 1, 302}, Pair{2, 40, 380}})
        expectBothWays(pair);
    // Odd IDs and IDs between or beyond the runs name nothing.
    for (int32_t unknown : {0, 3, 113, 301, 382, 1000})
        expectUnknown(unknown);

    // Inside the first file's run: 10 pairs stay before the removed one, 89
    // after; then its ends; then a pair of the open run.
    for (int32_t removed : {22, 2, 200, 330})
        remapper.Remove(removed);
    for (int32_t removed : {22, 2, 200, 330})
        expectUnknown(removed);
    // The four removals hit path IDs 11, 1 and 100 of file 0 and path ID 15 of file 2, leaving 190
    // - 4 pairs. The pairs checked next are mostly direct neighbours of the gaps, such as IDs 20
    // and 24 around 22, where a wrongly split run would show first.
    EXPECT_EQ(186u, remapper.GetMappedCount());
    for (const Pair& pair : {Pair{0, 2, 4}, Pair{0, 10, 20}, Pair{0, 12, 24}, Pair{0, 99, 198}, Pair{2, 14, 328},
                             Pair{2, 16, 332}, Pair{2, 40, 380}, Pair{1, 25, 250}})
        expectBothWays(pair);
    // Removed pairs named again get new IDs, as does a new path ID.
    EXPECT_EQ(382, remapper.GetOrAllocateInstanceID(0, 11));
    // Path ID 41 follows file 2's last path ID, 40, but not its last ID: 382 has just gone to file
    // 0. The pair must get 384 and cannot be joined to the run that ended at 380.
    EXPECT_EQ(384, remapper.GetOrAllocateInstanceID(2, 41));
    expectBothWays(Pair{0, 11, 382});
    expectBothWays(Pair{2, 41, 384});
    EXPECT_EQ(188u, remapper.GetMappedCount());
    // Removing a pair twice, or one never given, changes nothing.
    remapper.Remove(22);
    remapper.Remove(1001);
    // Path ID 11 of file 0 now lives under 382, so removing its old ID 22 again must not touch it.
    EXPECT_EQ(188u, remapper.GetMappedCount());
}

// A list of one file's path IDs gets, element for element, what single calls
// in the same order give, whatever the remapper already holds: pairs in the
// maps or kept runs inside the list's range, an open run it continues, a
// reserved block, repeats and gaps; and both remappers answer alike after.
TEST(RemapperTest, ListsGetTheIDsSingleCallsGive)
{
    struct Case
    {
        const char* name;
        // Brings a remapper into its starting state. It is run on two separate remappers, so it
        // may depend on nothing but its argument; otherwise they would differ before the
        // comparison begins.
        std::function<void(Remapper&)> before;
        int32_t fileIndex;
        std::vector<int32_t> pathIDs;
    };
    // Both ends are included: range(1, 300) has 300 elements.
    const auto range = [](int32_t first, int32_t last) {
        std::vector<int32_t> ids;
        for (int32_t id = first; id <= last; ++id)
            ids.push_back(id);
        return ids;
    };
    const auto concat = [](std::vector<int32_t> a, const std::vector<int32_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"fresh", [](Remapper&) {}, 0, range(1, 300)},
        {"pairs mapped inside the range", [](Remapper& r) {
             // Named out of order, these get 2, 4, 6, 8 and 10, and the pair of file 1 gets 12.
             // The list then has to return these five at their places and number the rest from 14
             // on.
             for (int32_t id : {40, 7, 120, 121, 299})
                 r.GetOrAllocateInstanceID(0, id);
             r.GetOrAllocateInstanceID(1, 1);
         }, 0, range(1, 300)},
        {"a kept run inside the range", [](Remapper& r) {
             for (int32_t id = 100; id < 180; ++id)
                 r.GetOrAllocateInstanceID(0, id);
             // A pair of another file ends the run, so the list meets path IDs 100 to 179 as a
             // kept run, with IDs 2 to 160, and not as one it could extend.
             r.GetOrAllocateInstanceID(1, 1);
         }, 0, range(1, 300)},
        {"continuing the open run", [](Remapper& r) {
             for (int32_t id = 1; id <= 50; ++id)
                 r.GetOrAllocateInstanceID(0, id);
         }, 0, range(1, 120)},
        {"another file's pairs around", [](Remapper& r) {
             for (int32_t id = 1; id <= 60; ++id)
                 r.GetOrAllocateInstanceID(2, id);
             r.GetOrAllocateInstanceID(0, 500);
         }, 1, range(1, 200)},
        {"a removal in a kept run", [](Remapper& r) {
             for (int32_t id = 1; id <= 100; ++id)
                 r.GetOrAllocateInstanceID(0, id);
             r.GetOrAllocateInstanceID(1, 1);
             // In a fresh remapper path ID n gets 2 * n, so this removes path ID 50. With 202
             // taken by file 1, the list gives path ID 50 the ID 204 and path ID 101 the ID 206,
             // while the others up to 100 keep theirs.
             r.Remove(2 * 50);
         }, 0, range(1, 150)},
        {"repeats, gaps and a step back", [](Remapper&) {}, 0,
         concat(concat(range(1, 40), {40, 40, 45, 46, 47, 3, 48, 49}), range(60, 99))},
        {"the file's reserved block open", [](Remapper& r) { r.ReserveInstanceIDBlock(0, 50); }, 0, range(1, 80)},
        {"an advanced counter", [](Remapper& r) {
             r.GetOrAllocateInstanceID(0, 1);
             // Path ID 1 keeps ID 2, and path ID 2 gets 5002.
             r.AdvanceNextFileInstanceID(5000);
         }, 0, range(1, 90)},
        {"no file", [](Remapper&) {}, -1, range(1, 10)},
    };
    for (const Case& c : cases)
    {
        Remapper single;
        Remapper listed;
        c.before(single);
        c.before(listed);
        std::vector<int32_t> expected;
        for (int32_t pathID : c.pathIDs)
            expected.push_back(single.GetOrAllocateInstanceID(c.fileIndex, pathID));
        // The list call writes through a plain pointer, so the vector needs its full size
        // beforehand. -7 is an ID neither remapper gives here, so an element left unwritten shows
        // up as a difference.
        std::vector<int32_t> got(c.pathIDs.size(), -7);
        listed.GetOrAllocateInstanceIDs(c.fileIndex, c.pathIDs.data(), got.data(), static_cast<int32_t>(got.size()));
        EXPECT_EQ(expected, got) << c.name;
        EXPECT_EQ(single.GetMappedCount(), listed.GetMappedCount()) << c.name;
        // An equal counter shows that the list call used up no IDs beyond those it returned.
        EXPECT_EQ(single.GetNextFileInstanceID(), listed.GetNextFileInstanceID()) << c.name;
        // Walks through odd IDs, removed ones and a few beyond the counter as well. For a miss the
        // outputs are compared too, so both remappers must fail in the same way.
        for (int32_t instanceID = 0; instanceID <= single.GetNextFileInstanceID() + 4; ++instanceID)
        {
            int32_t singleFile = 0, singlePath = 0, listedFile = 0, listedPath = 0;
            const bool singleFound = single.LookupInstanceID(instanceID, singleFile, singlePath);
            ASSERT_EQ(singleFound, listed.LookupInstanceID(instanceID, listedFile, listedPath)) << c.name << " " << instanceID;
            ASSERT_EQ(singleFile, listedFile) << c.name << " " << instanceID;
            ASSERT_EQ(singlePath, listedPath) << c.name << " " << instanceID;
        }
        // Pairs given afterwards come out the same too.
        for (int32_t pathID : {1, 2, 301, 302, 1000})
            EXPECT_EQ(single.GetOrAllocateInstanceID(c.fileIndex, pathID),
                      listed.GetOrAllocateInstanceID(c.fileIndex, pathID)) << c.name << " " << pathID;
    }
}

TEST(RemapperTest, ReservedBlockAnswersForItsFileUntilClosed)
{
    Remapper remapper;
    remapper.GetOrAllocateInstanceID(0, 1);  // 2
    ASSERT_TRUE(remapper.ReserveInstanceIDBlock(3, 10));
    // The block begins right after the last ID, 2, and ends at 4 + 2 * 10, with room for path IDs
    // 0 to 10 of file 3.
    EXPECT_EQ(4, remapper.GetReservedFirst());
    EXPECT_EQ(24, remapper.GetReservedLast());
    EXPECT_EQ(4 + 2 * 7, remapper.GetOrAllocateInstanceID(3, 7));
    int32_t fileIndex = 0;
    int32_t pathID = 0;
    // The way back is computed as well: (18 - 4) / 2 gives path ID 7.
    ASSERT_TRUE(remapper.LookupInstanceID(18, fileIndex, pathID));
    EXPECT_EQ(3, fileIndex);
    EXPECT_EQ(7, pathID);
    // Other files go on after the block.
    EXPECT_EQ(26, remapper.GetOrAllocateInstanceID(1, 1));
    // A reference beyond the block must not take an ID given to another object.
    EXPECT_EQ(28, remapper.GetOrAllocateInstanceID(3, 11));
    // Path ID 11 got 28 above because the block's formula would have given 4 + 2 * 11 = 26, which
    // belongs to file 1. As an ordinary pair it survives the closing of the block, while 18 names
    // nothing from here on.
    remapper.ClearReservedBlock();
    EXPECT_FALSE(remapper.LookupInstanceID(18, fileIndex, pathID));
    // One pair from before the block, and the two that got 26 and 28.
    EXPECT_EQ(1u + 2u, remapper.GetMappedCount());
}

TEST(RemapperTest, BlocksThatWouldWrapAroundAreRefused)
{
    Remapper remapper;
    remapper.AdvanceNextFileInstanceID(10000);
    // The block would start at 10002, and adding twice INT_MAX / 2 to that exceeds INT_MAX. A
    // refused request leaves the counter where it was, which is checked below.
    EXPECT_FALSE(remapper.ReserveInstanceIDBlock(0, INT_MAX / 2));
    EXPECT_FALSE(remapper.ReserveInstanceIDBlock(0, -1));
    EXPECT_FALSE(remapper.HasReservedBlock());
    EXPECT_EQ(10000, remapper.GetNextFileInstanceID());
    // The largest path ID is 1073736820 here, so the block ends at 10002 + 2 * 1073736820 =
    // 2147483642, just below INT_MAX. Had the sum wrapped around, the last ID would be negative.
    EXPECT_TRUE(remapper.ReserveInstanceIDBlock(0, (INT_MAX - 10004) / 2 - 1));
    EXPECT_GT(remapper.GetReservedLast(), 0);
}

TEST(RemapperTest, PoolBlocksHoldOneMapNode)
{
    // 28 bytes with 32-bit pointers; the 64-bit node is wider.
    EXPECT_EQ(sizeof(void*) == 4 ? 28u : 48u, kRemapperPoolBlockSize);
}

TEST_F(PersistentManagerTest, InstanceIDLimitsAfterTheGlobalManagers)
{
    m_Manager.PathAndLocalIDToInstanceID("mainData", 1);
    // The first pair took ID 2. This call lifts the counter to 10000, so the next stored object
    // gets 10002 and not 4.
    m_Manager.SetInstanceIDLimits();
    EXPECT_EQ(10002, m_Manager.PathAndLocalIDToInstanceID("mainData", 2));
    // Run-time objects now come from -10000 down.
    Object* runtime = Make<FixtureAsset>();
    // An upper bound and not an exact ID, since Make does not go through m_Manager and earlier
    // run-time objects may already have taken IDs.
    EXPECT_LE(runtime->GetInstanceID(), -10002);

    PathNamePersistentManager beyond(0, 2);
    Remapper& remapper = beyond.GetRemapper();
    // This counter is already past 10000. Setting the limits must not move it back, or IDs in use
    // would be given out again.
    remapper.AdvanceNextFileInstanceID(12000);
    beyond.SetInstanceIDLimits();
    EXPECT_EQ(12002, beyond.PathAndLocalIDToInstanceID("mainData", 1));
}

// ---- Files and identifiers -----------------------------------------------------------------------
TEST_F(PersistentManagerTest, ReferenceIntoAnotherFileGetsAnIDWithoutOpeningIt)
{
    WriteReferenceFiles("refsA", "refsB");
    FixtureAsset* first = Load("refsA", 3);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, first->m_Value);
    EXPECT_EQ((std::vector<int>{1}), first->finishLoadModes);
    EXPECT_TRUE(first->IsPersistent());

    const int32_t secondID = first->m_Reference.GetInstanceID();
    EXPECT_GT(secondID, 0);
    EXPECT_FALSE(m_Manager.IsFileOpen("refsB"));
    // IDToPointer looks among live objects and loads nothing, unlike Resolve further down. Null
    // here shows that the reference has an ID but no object yet.
    EXPECT_EQ(nullptr, Object::IDToPointer(secondID));
    ASSERT_EQ(3u, first->m_References.size());
    EXPECT_EQ(first->GetInstanceID(), first->m_References[0].GetInstanceID());
    EXPECT_EQ(0, first->m_References[1].GetInstanceID());
    EXPECT_EQ(secondID, first->m_References[2].GetInstanceID());

    // Reading the other file later gives its object that same ID.
    EXPECT_EQ(secondID, m_Manager.PathAndLocalIDToInstanceID("refsB", 7));
    Object* second = first->m_Reference.Resolve();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(secondID, second->GetInstanceID());
    EXPECT_EQ(2, static_cast<FixtureAsset*>(second)->m_Value);
    EXPECT_TRUE(m_Manager.IsFileOpen("refsB"));

    // Unloaded and reloaded, the object comes back under the same ID.
    m_Manager.UnloadFile("refsB");
    EXPECT_FALSE(m_Manager.IsFileOpen("refsB"));
    // UnloadFile closes the file and leaves its objects alive. Without this step Resolve would
    // find the live object and the file would not be read again. The old pointer is not put into
    // m_Made; the reloaded object takes its place.
    Forget(second);
    Object* again = PPtr<Object>(secondID).Resolve();
    ASSERT_NE(nullptr, again);
    EXPECT_NE(nullptr, Object::IDToPointer(secondID));
    m_Made.push_back(again);
    m_Made.push_back(first);
}

TEST_F(PersistentManagerTest, NullAndUnlistedReferencesResolveToZero)
{
    const SerializedBytes asset = FixtureAssetBytes(5, "x");
    SerializedBytes withReference = asset;
    // m_Reference after the value, the name length and the 1-byte name (aligned).
    PatchWord(withReference, 12, 7);  // file ID 7: not an external of this file
    PatchWord(withReference, 16, 3);
    SerializedBytes nullPath = asset;
    PatchWord(nullPath, 12, 1);  // a listed file, path ID 0
    SerializedFileWriter writer;
    writer.AddObject(1, FixtureAsset::kClassID, withReference);
    writer.AddObject(2, FixtureAsset::kClassID, nullPath);
    // File ID 0 is the file itself, so the first external has file ID 1. That makes the 1 patched
    // above a listed file, while 7 is beyond the list.
    writer.AddExternal(FileIdentifier("other"));
    ASSERT_TRUE(writer.WriteToFile(AppendPathName(GetFixtureFolder(), "unlisted")));

    FixtureAsset* unlisted = Load("unlisted", 1);
    FixtureAsset* null = Load("unlisted", 2);
    ASSERT_NE(nullptr, unlisted);
    ASSERT_NE(nullptr, null);
    // A reference that can't be mapped becomes null; it does not stop the object holding it from
    // loading.
    EXPECT_EQ(0, unlisted->m_Reference.GetInstanceID());
    EXPECT_EQ(0, null->m_Reference.GetInstanceID());
    m_Made.push_back(unlisted);
    m_Made.push_back(null);
}

TEST_F(PersistentManagerTest, WritingAReferenceToAnUnlistedFileAddsAnExternal)
{
    WriteReferenceFiles("addA", "addB");
    m_Manager.Lock();
    SerializedFile* file = m_Manager.GetSerializedFileForPath("addA");
    ASSERT_NE(nullptr, file);
    ASSERT_EQ(1u, file->GetExternalReferenceCount());
    const int32_t inB = m_Manager.PathAndLocalIDToInstanceID("addB", 7);
    // The file addC is never written. An ID for one of its objects can still be had, as this needs
    // the path and no open file.
    const int32_t inC = m_Manager.PathAndLocalIDToInstanceID("addC", 9);
    const int32_t inA = m_Manager.PathAndLocalIDToInstanceID("addA", 3);
    // File IDs have a meaning just relative to a file: the active one is file ID 0, and its
    // external list gives the others. The push must come before the conversions and be matched by
    // the pop below.
    m_Manager.PushActiveFile(m_Manager.PathToFileIndex("addA", false));
    int32_t fileID = -1;
    int32_t pathID = -1;
    m_Manager.InstanceIDToFileID(inA, fileID, pathID);
    EXPECT_EQ(0, fileID);
    EXPECT_EQ(3, pathID);
    m_Manager.InstanceIDToFileID(inB, fileID, pathID);
    EXPECT_EQ(1, fileID);
    EXPECT_EQ(7, pathID);
    // addB was listed already and kept file ID 1. addC is not, so the conversion itself appends it
    // at index 1 of the list, which is file ID 2. Asking for a file ID can thus change the active
    // file.
    m_Manager.InstanceIDToFileID(inC, fileID, pathID);
    EXPECT_EQ(2, fileID);
    EXPECT_EQ(9, pathID);
    EXPECT_EQ(2u, file->GetExternalReferenceCount());
    EXPECT_EQ("addC", file->GetExternalReference(1).pathName);
    EXPECT_EQ(inC, m_Manager.FileIDToInstanceID(2, 9));
    // A run-time object belongs to no file, so it is written as a null reference and adds no
    // external.
    m_Manager.InstanceIDToFileID(Make<FixtureAsset>()->GetInstanceID(), fileID, pathID);
    EXPECT_EQ(0, fileID);
    EXPECT_EQ(0, pathID);
    m_Manager.PopActiveFile();
    m_Manager.Unlock();
}

TEST_F(PersistentManagerTest, MissingFileIsTriedAgainOnTheNextRequest)
{
    const std::string name = "appearsLater";
    EXPECT_EQ(nullptr, Load(name, 1));
    EXPECT_FALSE(m_Manager.IsFileOpen(name));
    SerializedFileWriter writer;
    writer.AddObject(1, FixtureAsset::kClassID, FixtureAssetBytes(9, "late"));
    ASSERT_TRUE(writer.WriteToFile(AppendPathName(GetFixtureFolder(), name)));
    // The pair already has its ID from the failed attempt, so this resolves the same ID again. The
    // earlier failure to find the file must not have been remembered.
    FixtureAsset* late = Load(name, 1);
    ASSERT_NE(nullptr, late);
    EXPECT_EQ("late", late->m_Name);
    m_Made.push_back(late);
}

TEST_F(PersistentManagerTest, RejectedFileGivesNothing)
{
    SerializedBytes bytes(40, 0xEE);
    WriteFixtureFile("garbage", bytes);
    LogCapture log;
    m_Manager.Lock();
    EXPECT_EQ(nullptr, m_Manager.GetSerializedFileForPath("garbage"));
    m_Manager.Unlock();
    EXPECT_EQ(nullptr, Load("garbage", 1));
    // The third request for the bad file. Unlike a missing file, a rejected one is remembered,
    // which is why a single message is expected below.
    EXPECT_FALSE(m_Manager.IsObjectAvailable(m_Manager.PathAndLocalIDToInstanceID("garbage", 1)));
    // Said once, naming the file, however often the file is asked for.
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].message.find("Failed to read file '" +
                                                                AppendPathName(GetFixtureFolder(), "garbage") +
                                                                "' because it is corrupted: "));
    // Unloading forgets the rejection: a file replaced on disk is read again.
    m_Manager.UnloadFile("garbage");
    SerializedFileWriter writer;
    writer.AddObject(1, FixtureAsset::kClassID, FixtureAssetBytes(3, "mended"));
    ASSERT_TRUE(writer.WriteToFile(AppendPathName(GetFixtureFolder(), "garbage")));
    FixtureAsset* mended = Load("garbage", 1);
    ASSERT_NE(nullptr, mended);
    EXPECT_EQ("mended", mended->m_Name);
    m_Made.push_back(mended);
}

TEST_F(PersistentManagerTest, UnloadUnusedFilesKeepsMemoryBackedFiles)
{
    {
        // Captured in a scope of its own, so that this log ends before the second capture further
        // down starts.
        LogCapture log;
        m_Manager.UnloadUnusedFiles();
        EXPECT_NE(std::string::npos, log.Console().find("Unloading 0 Unused Serialized files (Serialized files now "
                                                        "loaded: 0 / Dirty serialized files: 0)\n"));
    }
    WriteReferenceFiles("unusedA", "unusedB");
    SerializedFileWriter writer;
    writer.AddObject(4, FixtureAsset::kClassID, FixtureAssetBytes(44, "streamed"));
    std::vector<uint8_t*> blocks = MakeMemoryBlocks(writer.WriteToBytes(), 1000);
    // The file's bytes begin 1000 bytes into the blocks, so the last argument is 1000 plus the
    // file's size, not the size alone.
    ASSERT_TRUE(m_Manager.LoadFileFromMemoryBlocks("streamedFile", blocks, 1000,
                                                   static_cast<uint32_t>(1000 + writer.WriteToBytes().size())));
    EXPECT_TRUE(m_Manager.IsStreamLoaded("streamedFile"));
    FixtureAsset* streamed = Load("streamedFile", 4);
    ASSERT_NE(nullptr, streamed);
    EXPECT_EQ(44, streamed->m_Value);
    m_Made.push_back(streamed);
    m_Made.push_back(Load("unusedA", 3));
    m_Made.push_back(Load("unusedB", 7));

    LogCapture log;
    m_Manager.UnloadUnusedFiles();
    // Three files are open at this point. The two read from disk can be opened again when needed
    // and are closed; the one held in memory blocks has no file on disk to come back from and
    // stays.
    EXPECT_NE(std::string::npos, log.Console().find("Unloading 2 Unused Serialized files (Serialized files now "
                                                    "loaded: 1 / Dirty serialized files: 0)\n"));
    EXPECT_TRUE(m_Manager.IsFileOpen("streamedFile"));
    EXPECT_FALSE(m_Manager.IsFileOpen("unusedA"));
    m_Manager.UnloadFile("streamedFile");
    EXPECT_FALSE(m_Manager.IsStreamLoaded("streamedFile"));
    EXPECT_FALSE(m_Manager.IsFileOpen("streamedFile"));
    // The blocks belong to the test, and an open file reads from them, so they are freed after
    // UnloadFile.
    FreeMemoryBlocks(blocks);
}

TEST_F(PersistentManagerTest, DamagedMemoryBlocksLeaveNoFile)
{
    SerializedBytes bytes(64, 0);
    std::vector<uint8_t*> blocks = MakeMemoryBlocks(bytes);
    EXPECT_FALSE(m_Manager.LoadFileFromMemoryBlocks("broken", blocks, 0, 64));
    EXPECT_FALSE(m_Manager.IsFileOpen("broken"));
    EXPECT_FALSE(m_Manager.IsStreamLoaded("broken"));
    // A failed load does not take over the blocks either; freeing them is still up to the caller.
    FreeMemoryBlocks(blocks);
}

TEST_F(PersistentManagerTest, UnpersistDetachesAndMarksDestroyed)
{
    WriteReferenceFiles("unpersistA", "unpersistB");
    FixtureAsset* first = Load("unpersistA", 3);
    ASSERT_NE(nullptr, first);
    const int32_t id = first->GetInstanceID();
    EXPECT_TRUE(m_Manager.IsObjectAvailable(id));
    // Three things change, each checked below: the object stays alive but is no longer persistent,
    // its ID loses its pair, and the entry in the open file can't be loaded any more.
    m_Manager.UnpersistObject(id, 1);
    EXPECT_FALSE(first->IsPersistent());
    int32_t fileIndex = 0;
    int32_t pathID = 0;
    EXPECT_FALSE(m_Manager.GetRemapper().LookupInstanceID(id, fileIndex, pathID));
    // The path ID can no longer be loaded, and gets a new ID if asked for.
    const int32_t fresh = m_Manager.PathAndLocalIDToInstanceID("unpersistA", 3);
    EXPECT_NE(id, fresh);
    EXPECT_FALSE(m_Manager.IsObjectAvailable(fresh));
    EXPECT_EQ(nullptr, PPtr<Object>(fresh).Resolve());
    m_Made.push_back(first);

    // A run-time object is left alone.
    Object* runtime = Make<FixtureAsset>();
    // There is no pair to remove and nothing to compare afterwards: the call has to return without
    // harm, and the fixture then destroys the object as usual.
    m_Manager.UnpersistObject(runtime->GetInstanceID(), 1);
}

TEST_F(PersistentManagerTest, UnpersistOfAnUnopenableFileStillForgetsTheObject)
{
    const int32_t id = m_Manager.PathAndLocalIDToInstanceID("never written", 3);
    // There is no file in which to mark the object destroyed. The pair must be removed regardless,
    // or the ID would go on naming an object that was given up.
    m_Manager.UnpersistObject(id, 1);
    int32_t fileIndex = 0;
    int32_t pathID = 0;
    EXPECT_FALSE(m_Manager.GetRemapper().LookupInstanceID(id, fileIndex, pathID));
}

TEST_F(PersistentManagerTest, DestroyingAPersistentObjectDetachesIt)
{
    WriteReferenceFiles("destroyA", "destroyB");
    FixtureAsset* second = Load("destroyB", 7);
    ASSERT_NE(nullptr, second);
    const int32_t id = second->GetInstanceID();
    // Goes further than Forget: the object is also detached from its file. Though destroyB still
    // exists on disk, the ID can't bring the object back. The pointer is dead now, so it is not
    // added to m_Made.
    DestroyEngineObject(second);
    EXPECT_FALSE(m_Manager.IsObjectAvailable(id));
    EXPECT_EQ(nullptr, PPtr<Object>(id).Resolve());
}

TEST_F(PersistentManagerTest, PathRemapsAndTheBuiltinResources)
{
    SerializedFileWriterOptions options;
    // A version string that does not match the engine must not keep the file from loading as the
    // builtin resources.
    options.engineVersion = "not this engine";
    SerializedFileWriter writer(options);
    writer.AddObject(10, FixtureAsset::kClassID, FixtureAssetBytes(3, "builtin"));
    const std::string target = AppendPathName(GetFixtureFolder(), "resources/ovana default resources");
    CreateDirectoryTree(PathWithoutLastComponent(target));
    ASSERT_TRUE(writer.WriteToFile(target));

    m_Manager.SetPathRemap(kBuiltinResourcesPath, target);
    m_Manager.SetPathRemap(kBuiltinResourcesPath, "/elsewhere");  // an existing remap stays
    // The requested path is spelled with other capitals than the one loaded below, and both reach
    // the same target. A path without a remap is joined to the data folder, as the next line
    // shows.
    EXPECT_EQ(target, m_Manager.RemapToAbsolutePath("Library/Ovana Default Resources"));
    EXPECT_EQ(AppendPathName(GetFixtureFolder(), "level0"), m_Manager.RemapToAbsolutePath("level0"));

    FixtureAsset* builtin = Load("Library/ovana default resources", 10);
    ASSERT_NE(nullptr, builtin);
    EXPECT_EQ(15, builtin->GetHideFlags());
    m_Made.push_back(builtin);

    m_Manager.SetPathRemap(kBuiltinResourcesPath, "");
    EXPECT_EQ(AppendPathName(GetFixtureFolder(), kBuiltinResourcesPath), m_Manager.RemapToAbsolutePath(kBuiltinResourcesPath));
}

TEST_F(PersistentManagerTest, ResourceImagesAreFoundNextToTheFile)
{
    ImageBackedAsset* asset = Make<ImageBackedAsset>();
    asset->m_ImageCount = 3;
    // Three bytes from offset 2 of the five-byte image 0 are 7, 6 and 5, which is what m_Data must
    // hold at the end.
    asset->m_ImageOffset = 2;
    ObjectFileSet files;
    // No path ID is given here; the object is read back below under path ID 1.
    files.AddObject("withImages", *asset);
    files.SetResourceImage("withImages", 0, SerializedBytes{9, 8, 7, 6, 5});
    files.SetResourceImage("withImages", 2, SerializedBytes{1, 2, 3});
    ASSERT_TRUE(files.WriteAll(GetFixtureFolder()));

    m_Manager.Lock();
    SerializedFile* file = m_Manager.GetSerializedFileForPath("withImages");
    ASSERT_NE(nullptr, file);
    const ResourceImageGroup& images = file->GetResourceImageGroup();
    ASSERT_NE(nullptr, images.resourceImages[0]);
    EXPECT_EQ(5u, images.resourceImages[0]->GetSize());
    // Image 1 was not set. Its slot stays null and the later image is not moved up, so an index
    // means the same image when writing and reading.
    EXPECT_EQ(nullptr, images.resourceImages[1]);
    ASSERT_NE(nullptr, images.resourceImages[2]);
    EXPECT_EQ(AppendPathName(GetFixtureFolder(), "withImages.resS"), images.resourceImages[2]->GetStreamedPath());
    m_Manager.Unlock();

    Object* read = PPtr<Object>(m_Manager.PathAndLocalIDToInstanceID("withImages", 1)).Resolve();
    ASSERT_NE(nullptr, read);
    m_Made.push_back(read);
    const dynamic_array<uint8_t>& data = static_cast<ImageBackedAsset*>(read)->m_Data;
    ASSERT_EQ(3u, data.size());
    EXPECT_EQ(7, data[0]);
    EXPECT_EQ(5, data[2]);
}
