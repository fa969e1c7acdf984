/*
 * Writes a game object, a transform and a tag manager to byte vectors and checks the stored layout
 * byte for byte, then reads the objects back or builds the type tree for the same fields. The
 * fixture gives each test a game object with two components, layer 5, name "abc" and tag 6, and
 * the expected offsets follow from those values. The tag manager test works on the process-wide
 * tag and layer tables instead and puts the defaults back when it is done.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "ObjectModelTestEnvironment.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
class GameObjectTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = &sourceHolder.as<GameObject>();
        transform = static_cast<Component*>(CreateObjectFromClassID(kTransformID, 0, kMemBaseObject, kCreateAndRegister));
        camera = static_cast<Component*>(CreateObjectFromClassID(kCameraID, 0, kMemBaseObject, kCreateAndRegister));
        source->AddComponentInternal(transform);
        source->AddComponentInternal(camera);
        source->SetLayer(5);
        source->SetName("abc");
        source->SetTag(6);
    }
    void TearDown() override
    {
        // The higher index goes first: removing entry 0 would move the camera down to 0 and leave
        // nothing at 1. Both components leave the list before they are destroyed, because
        // sourceHolder outlives TearDown.
        source->RemoveComponentAtIndex(1);
        source->RemoveComponentAtIndex(0);
        DestroyEngineObject(transform);
        DestroyEngineObject(camera);
    }
    ScopedObject sourceHolder{GameObject::kClassID};
    GameObject* source = nullptr;
    Component* transform = nullptr;
    Component* camera = nullptr;
};

// Copies the bytes instead of casting the pointer, so any offset works whatever its alignment. The
// caller keeps offset + 4 within the data.
int32_t ReadInt(const ByteVector& data, size_t offset)
{
    int32_t value;
    std::memcpy(&value, data.data() + offset, sizeof(value));
    return value;
}
}

TEST_F(GameObjectTransfer, WriteThenReadKeepsComponentsUnresolvedUntilUsed)
{
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes));
    // count, two (class ID, file ID, path ID), layer, "abc" padded, tag, active.
    ASSERT_EQ(bytes.size(), 43u);
    // Offsets add up as 4 for the count, then 12 for each component, so the layer starts at 28,
    // the name's length at 32 and its characters at 36. The tag takes two bytes at 40 and the
    // active flag one at 42, which gives 43.
    EXPECT_EQ(ReadInt(bytes, 0), 2);
    EXPECT_EQ(ReadInt(bytes, 4), kTransformID);
    EXPECT_EQ(ReadInt(bytes, 8), transform->GetInstanceID());
    EXPECT_EQ(ReadInt(bytes, 16), kCameraID);
    EXPECT_EQ(ReadInt(bytes, 28), 5);
    EXPECT_EQ(ReadInt(bytes, 32), 3);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "abc\0", 4), 0);

    ScopedObject copy(GameObject::kClassID);
    GameObject& read = copy.as<GameObject>();
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    ASSERT_EQ(read.GetComponentCount(), 2);
    EXPECT_TRUE(read.GetComponentContainerInternal()[0].component.IsUnresolved());
    EXPECT_EQ(read.GetComponentContainerInternal()[1].component.GetInstanceID(), camera->GetInstanceID());
    EXPECT_EQ(read.GetComponentPtrAtIndex(0), transform);
    EXPECT_EQ(read.GetComponentClassIDAtIndex(1), kCameraID);
    EXPECT_STREQ(read.GetName(), "abc");
    EXPECT_EQ(read.GetLayer(), 5u);
    EXPECT_EQ(read.GetTag(), 6);
    // The copy lists components that belong to source, so its list is emptied before the copy goes
    // out of scope.
    read.GetComponentContainerInternal().clear();
}

TEST_F(GameObjectTransfer, ObjectCopySkipsTheComponentLinks)
{
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, kPerformObjectCopy));
    // The count and the two 12-byte entries are gone: 43 - 28 = 15. The transform has nothing but
    // its game object link, so its copy is empty.
    EXPECT_EQ(bytes.size(), 15u);
    ByteVector componentBytes;
    ASSERT_TRUE(WriteObjectToVector(*transform, componentBytes, kPerformObjectCopy));
    EXPECT_EQ(componentBytes.size(), 0u);
    ASSERT_TRUE(WriteObjectToVector(*transform, componentBytes));
    ASSERT_EQ(componentBytes.size(), 8u);
    EXPECT_EQ(ReadInt(componentBytes, 0), source->GetInstanceID());
}

TEST_F(GameObjectTransfer, TypeTreeNamesTheFileFields)
{
    TypeTree tree;
    BuildTypeTreeForObject(*source, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "GameObject");
    EXPECT_EQ(tree.m_Version, 4);
    const TypeTree* components = TypeTree::FindByPath(tree, "m_Component");
    ASSERT_NE(components, nullptr);
    EXPECT_EQ(components->m_Type, "vector");
    // Masked, so all three bits must be set while other flags may be present.
    EXPECT_EQ(components->m_MetaFlag & 0x10041u, 0x10041u);
    const TypeTree* second = TypeTree::FindByPath(tree, "m_Component.Array.data.second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_Type, "PPtr<Component>");
    ASSERT_NE(TypeTree::FindByPath(tree, "m_Tag"), nullptr);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Tag")->m_Type, "UInt16");
}

TEST(TagManagerTransfer, StoredNamesRoundTrip)
{
    ScopedObject manager(TagManager::kClassID);
    RegisterTag(20000, "Enemy");
    RegisterLayer(9, "Peasants");
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(*manager.get(), bytes));
    // Drops "Enemy" from the live table, so finding it again below proves that it came from the
    // bytes.
    RegisterDefaultTagsAndLayerMasks();
    EXPECT_EQ(StringToTag("Enemy"), -1);
    ASSERT_TRUE(ReadObjectFromVector(*manager.get(), bytes));
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag(""), 20001);
    EXPECT_EQ(StringToLayer("Peasants"), 9);
    EXPECT_STREQ(manager.get()->GetName(), "TagManager");
    // The tables outlive the manager, so later tests would still see the names registered here.
    RegisterDefaultTagsAndLayerMasks();
}
