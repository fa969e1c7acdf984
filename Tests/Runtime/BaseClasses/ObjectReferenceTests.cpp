/*
 * Checks how instance IDs turn into object pointers through PPtr, DeferredObjectPtr and
 * ResolveInstanceIDThreadSafe. The fixture's provider installs itself as the persistent manager
 * and keeps loads and reads in separate lists, so a test can tell which path an ID took. An empty
 * list shows that the answer came without asking for a file object.
 */
#include <thread>

#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "ObjectModelTestEnvironment.h"
#include "RecordingPersistentObjectProvider.h"

class ObjectReferences : public ::testing::Test
{
protected:
    // Runs while files is still alive, so the objects it made go before its destructor unsets the
    // provider.
    void TearDown() override
    {
        for (Object* object : files.made)
            DestroyEngineObject(Object::IDToPointer(object->GetInstanceID()) == object ? object : nullptr);
    }
    RecordingPersistentObjectProvider files;
};

TEST_F(ObjectReferences, PPtrResolution)
{
    ScopedObject live(kTransformID);
    files.HoldInFile(100, kTransformID);
    // Held as well, so the null expected for -50 below comes from its being a run-time ID and not
    // from the provider lacking it.
    files.HoldInFile(-50, kTransformID);

    EXPECT_EQ(PPtr<Object>(0).Resolve(), nullptr);
    EXPECT_TRUE(files.loads.empty());
    EXPECT_EQ(PPtr<Component>(live.get()->GetInstanceID()).Resolve(), live.get());
    // A gone run-time object is not loaded.
    EXPECT_EQ(PPtr<Object>(-50).Resolve(), nullptr);
    EXPECT_TRUE(files.loads.empty());

    Component* loaded = PPtr<Component>(100);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 100);
    EXPECT_EQ(files.loads, (std::vector<int32_t>{100}));
    // Now live: resolved from the map.
    EXPECT_EQ(PPtr<Component>(100).Resolve(), loaded);
    EXPECT_EQ(files.loads.size(), 1u);

    // Not held by any file.
    EXPECT_EQ(PPtr<Object>(102).Resolve(), nullptr);
}

// A reference from a damaged file naming an object of another class must not
// hand out a pointer of the wrong type.
TEST_F(ObjectReferences, ReferenceToAnObjectOfAnotherClassIsNull)
{
    ScopedObject gameObject(GameObject::kClassID);
    EXPECT_EQ(PPtr<Component>(gameObject.get()->GetInstanceID()).Resolve(), nullptr);
    EXPECT_EQ(PPtr<GameObject>(gameObject.get()->GetInstanceID()).Resolve(), gameObject.get());
    DeferredObjectPtr<Component> deferred;
    // Stores the ID without looking it up, so the class check can only happen in Get.
    deferred.SetInstanceIDUnresolved(gameObject.get()->GetInstanceID());
    EXPECT_EQ(deferred.Get(), nullptr);
}

TEST_F(ObjectReferences, DeferredObjectPtrResolvesInPlace)
{
    ScopedObject live(kTransformID);
    files.HoldInFile(200, kTransformID);

    DeferredObjectPtr<Component> none;
    none.SetInstanceIDUnresolved(0);
    // An unresolved ID 0 is the word 1, which keeps it distinct from the word 0 that a resolved
    // null leaves.
    EXPECT_EQ(none.GetWord(), 1u);
    EXPECT_EQ(none.GetInstanceID(), 0);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_EQ(none.GetWord(), 0u);
    EXPECT_TRUE(files.loads.empty());

    DeferredObjectPtr<Component> runtime;
    runtime.SetInstanceIDUnresolved(live.get()->GetInstanceID());
    EXPECT_TRUE(runtime.IsUnresolved());
    EXPECT_EQ(runtime.GetInstanceID(), live.get()->GetInstanceID());
    EXPECT_EQ(runtime.Get(), live.get());
    // Get replaces the stored ID with the pointer itself, yet GetInstanceID must answer the same
    // in both states.
    EXPECT_EQ(runtime.GetWord(), reinterpret_cast<uintptr_t>(live.get()));
    EXPECT_EQ(runtime.GetInstanceID(), live.get()->GetInstanceID());

    DeferredObjectPtr<Component> fromFile;
    fromFile.SetInstanceIDUnresolved(200);
    EXPECT_EQ(fromFile.Get()->GetInstanceID(), 200);
    EXPECT_EQ(files.loads, (std::vector<int32_t>{200}));

    DeferredObjectPtr<Component> gone;
    gone.SetInstanceIDUnresolved(-40000);
    EXPECT_EQ(gone.Get(), nullptr);
    EXPECT_EQ(gone.GetWord(), 0u);
}

TEST_F(ObjectReferences, DeferredWordIsPointerSized)
{
    static_assert(sizeof(DeferredObjectPtr<Object>) == sizeof(void*), "holds a pointer or an ID");
    DeferredObjectPtr<Object> negative;
    // Two above the smallest int32_t, so packing the ID into the word must keep its sign and its
    // high bits.
    negative.SetInstanceIDUnresolved(-2147483646);
    EXPECT_EQ(negative.GetInstanceID(), -2147483646);
}

TEST_F(ObjectReferences, OtherThreadsLookUpUnderTheLockAndReadFromFiles)
{
    ScopedObject live(kTransformID);
    files.HoldInFile(300, kTransformID);
    Object* fromMap = nullptr;
    Object* fromFile = nullptr;
    // Starts as non-null, so the null check at the end proves that the call wrote its result.
    Object* none = reinterpret_cast<Object*>(1);
    std::thread loader([&] {
        fromMap = ResolveInstanceIDThreadSafe(live.get()->GetInstanceID());
        fromFile = ResolveInstanceIDThreadSafe(300);
        none = ResolveInstanceIDThreadSafe(0);
    });
    loader.join();
    EXPECT_EQ(fromMap, live.get());
    ASSERT_NE(fromFile, nullptr);
    // The other thread goes through ReadObject, which creates the object with deferred
    // registration, and not through LoadFromActivationQueue.
    EXPECT_EQ(files.reads, (std::vector<int32_t>{300}));
    EXPECT_TRUE(files.loads.empty());
    EXPECT_EQ(none, nullptr);
    // The loading thread's object is not in the map until integrated.
    EXPECT_EQ(Object::IDToPointer(300), nullptr);
    // TearDown destroys only objects that the ID map returns, so without this step the object
    // would never be freed.
    Object::RegisterInstanceID(fromFile);
}

TEST_F(ObjectReferences, FileIdentifiersGoThroughThePersistentManager)
{
    // The provider computes 1 * 1000 + 3 * 2 = 1006 here, and 84 / 2 = 42 in file 0 below.
    EXPECT_EQ(FileIDToInstanceID(1, 3), 1006);
    int32_t fileID = -1, pathID = -1;
    InstanceIDToLocalIdentifier(84, fileID, pathID);
    EXPECT_EQ(fileID, 0);
    EXPECT_EQ(pathID, 42);
}
