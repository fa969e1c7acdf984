/*
 * Exercises serialization of whole engine objects: writing to and reading from a byte vector,
 * copying state from one object to another, building a type tree from a live object, and walking
 * references to collect instance IDs. Four small classes feed these paths through their Transfer
 * templates, so the order and flags in a Transfer body decide the bytes, the tree and the
 * references that the tests expect. The fixture registers the classes once before its first test,
 * Make creates registered objects and remembers them, and TearDown destroys them after each test.
 * Log output is captured where a refusal or a read error is part of the expected result.
 */
#include <gtest/gtest.h>

#include <set>

#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/PersistentObjectProvider.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestTypes.h"
#include "Tests/TestSupport/LogCapture.h"

// Test-side engine classes: an asset with a few fields, another class with a
// different layout, a script-like class whose layout is per instance, and a
// node that refers to other objects.
class TestTexture : public Object
{
    DECLARE_OBJECT_CLASS(TestTexture, kTexture2DClassID, Object)
public:
    TestTexture(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    void FinishLoad(int mode) override { finishLoadModes.push_back(mode); }

    int32_t m_Width = 0;
    std::string m_Name;
    std::vector<int32_t> m_Pixels;
    std::vector<int> finishLoadModes;
};
template <class TransferFunction>
void TestTexture::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the byte layout, for writing and reading alike; swapping two of
    // them changes what the size and truncation tests below count on.
    TRANSFER(m_Width);
    TRANSFER(m_Name);
    // Pads the stream to a four-byte boundary after the name. For "stone" the name's bytes end at
    // 4 + 4 + 5 = 13, so the pixel count starts at 16.
    transfer.Align();
    TRANSFER(m_Pixels);
}
IMPLEMENT_OBJECT_CLASS(TestTexture, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(TestTexture)

class TestMesh : public Object
{
    DECLARE_OBJECT_CLASS(TestMesh, kMeshClassID, Object)
public:
    TestMesh(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    std::vector<float> m_Vertices;
};
template <class TransferFunction>
void TestMesh::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Vertices);
}
IMPLEMENT_OBJECT_CLASS(TestMesh, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(TestMesh)

class TestScript : public Object
{
    DECLARE_OBJECT_CLASS(TestScript, kMonoBehaviourClassID, Object)
public:
    TestScript(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    bool HasInstanceTypeTree() const override { return true; }
    // Decides how many of the two integers Transfer visits, so two objects of this one class can
    // have different layouts. Any value above 1 means both.
    int fieldCount = 1;
    int32_t m_Fields[2] = {0, 0};
};
template <class TransferFunction>
void TestScript::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Fields[0]);
    if (fieldCount > 1)
        TRANSFER(m_Fields[1]);
}
IMPLEMENT_OBJECT_CLASS(TestScript, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(TestScript)

class TestNode : public Object
{
    // Its own ID in the test range, apart from the three classes above, which register under
    // engine class IDs.
    DECLARE_OBJECT_CLASS(TestNode, kFirstTestClassID + 10, Object)
public:
    TestNode(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()
    std::vector<PPtr<TestNode>> m_Followed;
    // Transferred without the collect flag, so the collector leaves its target alone even when
    // that object is alive.
    PPtr<Object> m_NotFollowed;
    // The link skipped by state copies, like a component's game object.
    PPtr<Object> m_Owner;
};
template <class TransferFunction>
void TestNode::Transfer(TransferFunction& transfer)
{
    // The flag is given for the vector as a whole, yet it has to arrive at each PPtr element,
    // since that is where the collector decides whether to follow.
    transfer.Transfer("m_Followed", m_Followed, kCollectReferenceMetaFlag);
    TRANSFER(m_NotFollowed);
    // Under the copy flag the field is not visited at all, so the destination keeps the owner it
    // had instead of getting a null one.
    if ((transfer.GetFlags() & kPerformObjectCopy) == 0)
        TRANSFER(m_Owner);
}
IMPLEMENT_OBJECT_CLASS(TestNode, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(TestNode)

namespace
{
class TransferUtility : public ::testing::Test
{
protected:
    // Runs once, ahead of the first test: the instance-ID map and the class registrations must be
    // in place before Make can create an object by class ID.
    static void SetUpTestSuite()
    {
        CreateInstanceIDMapIfNeeded();
        RecordObjectMainThread();
        TestTexture::RegisterNativeClassStatic();
        TestMesh::RegisterNativeClassStatic();
        TestScript::RegisterNativeClassStatic();
        TestNode::RegisterNativeClassStatic();
    }

    // The cast relies on T::kClassID being registered for T itself. The fixture keeps the pointer
    // for TearDown, so a test must not destroy what it gets from here.
    template <class T>
    T* Make()
    {
        T* object = static_cast<T*>(CreateObjectFromClassID(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        m_Objects.push_back(object);
        return object;
    }

    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyEngineObject(object);
    }

    std::vector<Object*> m_Objects;
};

TEST_F(TransferUtility, ObjectRoundTripsThroughAByteVector)
{
    TestTexture* source = Make<TestTexture>();
    source->m_Width = 64;
    source->m_Name = "stone";
    source->m_Pixels = {1, 2, 3};
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes));
    // Width 4, name length 4, "stone" padded from 5 to 8, pixel count 4, three pixels 12: 32
    // bytes.
    EXPECT_EQ(bytes.size(), 4u + 4 + 8 + 4 + 12);

    TestTexture* destination = Make<TestTexture>();
    LogCapture capture;
    EXPECT_TRUE(ReadObjectFromVector(*destination, bytes));
    EXPECT_EQ(destination->m_Name, "stone");
    EXPECT_EQ(destination->m_Pixels, source->m_Pixels);

    // Fewer bytes than the vector holds is fine; more is an error.
    bytes.push_back(uint8_t(0));
    // The vector now has 33 bytes and the read uses 32. The destination is already filled, so this
    // also reads over existing values.
    EXPECT_TRUE(ReadObjectFromVector(*destination, bytes));
    EXPECT_TRUE(capture.Messages().empty());
}

TEST_F(TransferUtility, ReadingPastTheVectorIsReported)
{
    // Cut right after the name's bytes: its alignment steps past the end.
    TestTexture* source = Make<TestTexture>();
    source->m_Name = "abc";
    ByteVector bytes;
    WriteObjectToVector(*source, bytes);
    // Width, length and "abc" make 11 bytes. Aligning moves the position to 12, one past what is
    // left, before the pixel count is even reached.
    bytes.resize_uninitialized(4 + 4 + 3);
    TestTexture* destination = Make<TestTexture>();
    LogCapture capture;
    EXPECT_FALSE(ReadObjectFromVector(*destination, bytes));
    EXPECT_TRUE(capture.Contains("Error while reading serialized data."));
}

TEST_F(TransferUtility, CopyBetweenClassesIsRefused)
{
    TestTexture* texture = Make<TestTexture>();
    texture->m_Width = 5;
    TestMesh* mesh = Make<TestMesh>();
    mesh->m_Vertices = {1, 2};
    LogCapture capture;
    // The classes differ, so nothing may be transferred: one message is logged and the mesh keeps
    // its two vertices.
    CopyObjectSerializedState(*texture, *mesh);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].message, "Source and Destination Types do not match");
    EXPECT_EQ(mesh->m_Vertices, std::vector<float>({1, 2}));
}

TEST_F(TransferUtility, CopyOfSameClassCopiesFieldsAndAwakesWithMode4)
{
    TestTexture* source = Make<TestTexture>();
    source->m_Width = 9;
    source->m_Name = "grass";
    source->m_Pixels = {7};
    TestTexture* destination = Make<TestTexture>();
    CopyObjectSerializedState(*source, *destination);
    EXPECT_EQ(destination->m_Width, 9);
    EXPECT_EQ(destination->m_Name, "grass");
    EXPECT_EQ(destination->m_Pixels, std::vector<int32_t>({7}));
    // The list holds one entry, so the copy finishes the destination once, with mode 4. The list
    // is not a transferred field, so the entry cannot have come from the source.
    EXPECT_EQ(destination->finishLoadModes, std::vector<int>({4}));
}

TEST_F(TransferUtility, CopySkipsTheOwnerLink)
{
    TestNode* source = Make<TestNode>();
    // Plain numbers will do here, as a copy carries instance IDs over without needing objects
    // behind them.
    source->m_Owner.SetInstanceID(100);
    source->m_NotFollowed.SetInstanceID(102);
    TestNode* destination = Make<TestNode>();
    destination->m_Owner.SetInstanceID(200);
    CopyObjectSerializedState(*source, *destination);
    EXPECT_EQ(destination->m_NotFollowed.GetInstanceID(), 102);
    EXPECT_EQ(destination->m_Owner.GetInstanceID(), 200);
}

TEST_F(TransferUtility, ScriptsWithDifferentLayoutsAreRefused)
{
    TestScript* source = Make<TestScript>();
    source->m_Fields[0] = 3;
    TestScript* destination = Make<TestScript>();
    // Both objects have the same class ID, so comparing classes would let them through. Their
    // layouts differ, one integer against two, and the copy must be refused on that ground.
    destination->fieldCount = 2;
    destination->m_Fields[0] = 8;
    LogCapture capture;
    CopyObjectSerializedState(*source, *destination);
    EXPECT_TRUE(capture.Contains("Source and Destination Types do not match"));
    EXPECT_EQ(destination->m_Fields[0], 8);

    // With equal field counts the same pair is accepted, which shows that the refusal came from
    // the layout.
    destination->fieldCount = 1;
    CopyObjectSerializedState(*source, *destination);
    EXPECT_EQ(destination->m_Fields[0], 3);
}

TEST_F(TransferUtility, TypeTreeOfALiveObjectIsRootedAtBase)
{
    TestTexture* texture = Make<TestTexture>();
    TypeTree tree;
    BuildTypeTreeForObject(*texture, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TestTexture");
    EXPECT_EQ(tree.m_ByteOffset, 0);
    const TypeTree* width = TypeTree::FindByPath(tree, "m_Width");
    ASSERT_NE(width, nullptr);
    // Offsets count from the start of the object, and the class has virtual functions, so the
    // expected value is taken by pointer subtraction on the live object rather than with offsetof.
    EXPECT_EQ(width->m_ByteOffset, static_cast<int32_t>(reinterpret_cast<char*>(&texture->m_Width) - reinterpret_cast<char*>(texture)));
    // The name and the pixels vary in length, so the root has no fixed size and reports -1.
    EXPECT_EQ(tree.m_ByteSize, -1);

    TestNode* node = Make<TestNode>();
    // The tree still holds the texture's nodes; building into it again has to replace them.
    BuildTypeTreeForObject(*node, tree);
    const TypeTree* followed = TypeTree::FindByPath(tree, "m_Followed.Array.data");
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed->m_Type, "PPtr<TestNode>");
    EXPECT_NE(followed->m_MetaFlag & kCollectReferenceMetaFlag, 0u);
}

TEST_F(TransferUtility, ReferenceCycleIsCollectedOncePerObject)
{
    TestNode* a = Make<TestNode>();
    TestNode* b = Make<TestNode>();
    TestNode* unflagged = Make<TestNode>();
    // The links form a -> b -> a, plus b -> b. The walk must stop at an object it has already
    // collected, or it would not end.
    a->m_Followed.push_back(PPtr<TestNode>(b));
    b->m_Followed.push_back(PPtr<TestNode>(a));
    b->m_Followed.push_back(PPtr<TestNode>(b));
    a->m_NotFollowed = PPtr<Object>(unflagged);
    // A gone run-time object is kept as given, not followed.
    b->m_Followed.push_back(PPtr<TestNode>(-999998));

    std::set<int32_t> collected;
    CollectDontDestroyOnLoadObjects(a, collected);
    // The starting object counts as collected too, while the unflagged target and the dead ID stay
    // out.
    EXPECT_EQ(collected, std::set<int32_t>({a->GetInstanceID(), b->GetInstanceID()}));
}

// Hands out one object that is not in the instance-ID map yet, as a file would.
class OneStoredObject : public PersistentObjectProvider
{
public:
    Object* LoadFromActivationQueue(int32_t id) override
    {
        // Counts requests before looking at the ID, so failed lookups show up in the total as
        // well.
        ++loads;
        return id == storedID ? stored : nullptr;
    }
    Object* ReadObject(int32_t) override { return nullptr; }
    bool IsObjectAvailable(int32_t id) override { return id == storedID; }
    void UnpersistObject(int32_t, int) override {}
    int32_t FileIDToInstanceID(int32_t, int32_t) override { return 0; }
    void InstanceIDToLocalIdentifier(int32_t, int32_t& fileID, int32_t& pathID) override { fileID = pathID = 0; }
    Object* stored = nullptr;
    int32_t storedID = 0;
    int loads = 0;
};

TEST_F(TransferUtility, CollectorLoadsStoredObjectsItReaches)
{
    TestNode* start = Make<TestNode>();
    // Registration is deferred, so ID 500 cannot be found in the instance-ID map and the collector
    // has to ask the provider for it.
    TestNode* stored = static_cast<TestNode*>(CreateObjectFromClassID(TestNode::kClassID, 500, kMemBaseObject, kCreateDeferRegistration));
    // The loaded object points back to the start, so its own references are walked as well and
    // close a cycle.
    stored->m_Followed.push_back(PPtr<TestNode>(start));
    OneStoredObject files;
    files.stored = stored;
    files.storedID = 500;
    SetPersistentObjectProvider(&files);
    start->m_Followed.push_back(PPtr<TestNode>(500));
    start->m_Followed.push_back(PPtr<TestNode>(502));

    std::set<int32_t> collected;
    CollectDontDestroyOnLoadObjects(start, collected);
    EXPECT_EQ(collected, std::set<int32_t>({start->GetInstanceID(), 500}));
    EXPECT_EQ(files.loads, 2) << "500 once, 502 (held by no file) once";
    // The provider is a local variable, so it is taken out before it goes out of scope; TearDown
    // still destroys objects after that. The stored object was not made with Make and has to be
    // deleted here.
    SetPersistentObjectProvider(nullptr);
    DeleteObjectInternal(stored);
}

TEST_F(TransferUtility, CollectorNeverRewritesReferences)
{
    std::set<int32_t> collected;
    IDCollectorFunctor collector(collected);
    // Three cases come back unchanged and uncollected: a null reference, an ID without the collect
    // flag, and a flagged ID that leads to no object.
    EXPECT_EQ(collector.GenerateInstanceID(0, kCollectReferenceMetaFlag), 0);
    EXPECT_EQ(collector.GenerateInstanceID(-50, 0), -50);
    EXPECT_EQ(collector.GenerateInstanceID(-52, kCollectReferenceMetaFlag), -52);
    EXPECT_TRUE(collected.empty());
}

TEST(TimeToNanoseconds, ZeroTicksIsZero)
{
    EXPECT_EQ(TimeToNanoseconds(0), 0u);
    // One tick is expected to count as one nanosecond, so 1500 stays 1500.
    EXPECT_EQ(TimeToNanoseconds(1500), 1500u);
}
} // namespace
