// The serialized form of a Transform and the copy that skips the hierarchy links.
#include <cmath>

#include "TransformTestEnvironment.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
using TransformTransfer = TransformFixture;
}

// Writes a transform that has both a parent and three children, then reads the bytes into a
// second, unconnected object. The pose, the scale kind derived from it and the links must all
// arrive.
TEST_F(TransformTransfer, ReadRestoresPoseAndLinksUnresolved)
{
    Transform& parent = MakeTransform("P");
    Transform& source = MakeTransform("S", &parent);
    MakeTransform("A", &source);
    MakeTransform("B", &source);
    MakeTransform("C", &source);
    source.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    source.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));

    ByteVector bytes;
    // The sum below is 84 bytes, so padding or one extra field would make the size check fail.
    ASSERT_TRUE(WriteObjectToVector(source, bytes));
    // game object, rotation, position, scale, 3 children, father.
    EXPECT_EQ(bytes.size(), 8u + 16u + 12u + 12u + 4u + 3u * 8u + 8u);

    Transform& read = *static_cast<Transform*>(Create(Transform::kClassID));
    read.Reset();
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    EXPECT_EQ(read.GetLocalPosition().y, 2.0f);
    EXPECT_EQ(read.GetScaleKind(), kUniformScaleTransform);
    ASSERT_EQ(read.GetChildrenCount(), 3);
    // The storage must hold exactly the three children read, with no spare room from growing step
    // by step.
    EXPECT_EQ(read.GetChildrenInternal().capacity(), 3u);
    // Checked before the pointer getters below are called, so the entry is seen just as the read
    // left it.
    EXPECT_TRUE(read.GetChildrenInternal()[0].IsUnresolved());
    EXPECT_EQ(read.GetChildPtr(2), source.GetChildPtr(2));
    EXPECT_EQ(read.GetParent(), &parent);
    // The read copy is not listed by the real parent; keep teardown simple.
    read.GetChildrenInternal().clear();
}

TEST_F(TransformTransfer, ObjectCopySkipsChildrenAndFather)
{
    Transform& parent = MakeTransform("P");
    Transform& source = MakeTransform("S", &parent);
    MakeTransform("A", &source);
    source.SetLocalPosition(Vector3f(4.0f, 0.0f, 0.0f));

    ByteVector bytes;
    // A full write of this transform would take 68 bytes. The copy form takes 40, because the game
    // object (8), the child count (4), the one child (8) and the father (8) are left out.
    ASSERT_TRUE(WriteObjectToVector(source, bytes, kPerformObjectCopy));
    EXPECT_EQ(bytes.size(), 16u + 12u + 12u);

    // An instantiated clone must not keep a parent that does not list it.
    Transform& clone = *static_cast<Transform*>(Create(Transform::kClassID));
    clone.Reset();
    CopyObjectSerializedState(source, clone);
    EXPECT_EQ(clone.GetLocalPosition().x, 4.0f);
    EXPECT_EQ(clone.GetParent(), nullptr);
    EXPECT_EQ(clone.GetChildrenCount(), 0);
    // The parent still lists only the source, so the copy has not added the clone to it.
    EXPECT_EQ(parent.GetChildrenCount(), 1);

    // The flag 64 does not skip them.
    ByteVector withOtherFlag;
    ASSERT_TRUE(WriteObjectToVector(source, withOtherFlag, 64));
    EXPECT_GT(withOtherFlag.size(), bytes.size());
}

TEST_F(TransformTransfer, TypeTreeNamesTheFields)
{
    Transform& source = MakeTransform("S");
    TypeTree tree;
    BuildTypeTreeForObject(source, tree);
    EXPECT_EQ(tree.m_Type, "Transform");
    const TypeTree* rotation = TypeTree::FindByPath(tree, "m_LocalRotation");
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->m_Type, "Quaternionf");
    // Masking first means that both bits must be set while other bits in the flag may vary.
    EXPECT_EQ(rotation->m_MetaFlag & 0x200800u, 0x200800u);
    ASSERT_NE(TypeTree::FindByPath(tree, "m_LocalRotation.w"), nullptr);
    const TypeTree* children = TypeTree::FindByPath(tree, "m_Children");
    ASSERT_NE(children, nullptr);
    EXPECT_EQ(children->m_Type, "vector");
    const TypeTree* father = TypeTree::FindByPath(tree, "m_Father");
    ASSERT_NE(father, nullptr);
    EXPECT_EQ(father->m_Type, "PPtr<Transform>");
    EXPECT_EQ(father->m_MetaFlag & 0x10001u, 0x10001u);
}
