/*
 * Checks the tree that TypeTreeTransfer builds by running a type's Transfer function: names,
 * types, sizes, offsets, flags, indexes and versions. BuildTree produces a tree from a live value,
 * and FindByPath, mostly through Child, picks out the nodes to compare. Copying, assigning and
 * comparing trees is tested on the same sample types. Two stream tests write and read real bytes,
 * to show that a colour and a matrix are laid out in the stream as expected.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/Runtime/Serialize/SerializeTestTypes.h"

namespace
{
// The value's own address is the base for offsets, so the root sits at 0 and its fields at their
// places in memory. The flags go to the transfer and can change how indexes are given out.
template <class T>
TypeTree BuildTree(T& value, const char* typeName, uint32_t flags = 0)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, flags, &value, sizeof(T));
    transfer.TransferRoot(value, typeName);
    return tree;
}

// The result points into the given tree, so that tree must outlive it; the tests keep their trees
// in named locals for this reason.
const TypeTree& Child(const TypeTree& node, const char* name)
{
    const TypeTree* found = TypeTree::FindByPath(node, name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

// Has no strings or arrays, so its serialized size is a known sum.
struct Fixed
{
    int32_t m_A = 0;
    uint8_t m_B = 0;
    double m_C = 0;
    Vector3f m_LocalPosition;
    AABB m_Bounds;
    Rectf m_Rect;
    ColorRGBA8 m_Color;
    DECLARE_SERIALIZE(Fixed)
};
template <class TransferFunction>
void Fixed::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_A);
    TRANSFER(m_B);
    TRANSFER(m_C);
    TRANSFER(m_LocalPosition);
    TRANSFER(m_Bounds);
    TRANSFER(m_Rect);
    TRANSFER(m_Color);
}

struct FixedWithString : Fixed
{
    std::string m_Name;
    DECLARE_SERIALIZE(FixedWithString)
};
template <class TransferFunction>
void FixedWithString::Transfer(TransferFunction& transfer)
{
    // Calling the base's Transfer directly puts its fields straight under the derived root, with
    // no node for the base in between. That is why "m_A" is found there without a longer path.
    Fixed::Transfer(transfer);
    TRANSFER(m_Name);
    // Marks the child transferred last, here m_Name, as aligned.
    transfer.Align();
}

TEST(TypeTree, FixedFieldsSumAndAStringMakesTheRootVariable)
{
    Fixed fixed;
    const TypeTree tree = BuildTree(fixed, "Fixed");
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Fixed");
    // Serialized sizes are added without the padding that the struct has in memory: 69 bytes,
    // although m_B is followed by a double.
    EXPECT_EQ(tree.m_ByteSize, 4 + 1 + 8 + 12 + 24 + 16 + 4);
    EXPECT_EQ(Child(tree, "m_Color").m_Version, 2);
    EXPECT_EQ(Child(tree, "m_Color.rgba").m_Type, "UInt32");
    EXPECT_EQ(Child(tree, "m_Color.rgba").m_MetaFlag, kPlainDataMetaFlag);
    EXPECT_EQ(Child(tree, "m_Bounds").m_Type, "AABB");
    EXPECT_EQ(Child(tree, "m_Bounds.m_Extent.z").m_ByteSize, 4);
    // Height is the fourth float, 12 bytes into the rectangle. The offset is measured from the
    // root value, not from the parent node.
    EXPECT_EQ(Child(tree, "m_Rect.height").m_ByteOffset, static_cast<int32_t>(offsetof(Fixed, m_Rect) + 12));
    EXPECT_EQ(tree.m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag, 0u);
    EXPECT_EQ(Child(tree, "m_A").m_ByteOffset, 0);
    EXPECT_EQ(Child(tree, "m_LocalPosition").m_MetaFlag & kVectorValueMetaFlag, kVectorValueMetaFlag);
    EXPECT_EQ(Child(tree, "m_LocalPosition").m_Type, "Vector3f");

    FixedWithString withString;
    const TypeTree variable = BuildTree(withString, "FixedWithString");
    EXPECT_EQ(variable.m_ByteSize, -1);
    // The child-aligned flag climbs from the array through the string to the root, while m_A
    // beside it stays without it.
    EXPECT_NE(variable.m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag, 0u);
    const TypeTree& name = Child(variable, "m_Name");
    EXPECT_EQ(name.m_Type, "string");
    EXPECT_EQ(name.m_ByteSize, -1);
    EXPECT_NE(name.m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag, 0u);
    EXPECT_NE(name.m_MetaFlag & kAlignBytesMetaFlag, 0u);
    const TypeTree& array = Child(name, "Array");
    EXPECT_EQ(array.m_IsArray, 1);
    // The array inside the string is aligned on its own account, apart from the mark that Align()
    // left on the string node.
    EXPECT_NE(array.m_MetaFlag & kAlignBytesMetaFlag, 0u);
    EXPECT_NE(array.m_MetaFlag & kPlainDataMetaFlag, 0u);
    EXPECT_EQ(Child(name, "Array.size").m_Type, "SInt32");
    EXPECT_EQ(Child(name, "Array.data").m_Type, "char");
    EXPECT_EQ(Child(name, "Array.data").m_ByteSize, 1);
    EXPECT_EQ(Child(variable, "m_A").m_MetaFlag & kAnyChildUsesAlignBytesMetaFlag, 0u);
}

TEST(StreamTransfer, ColourIsOneLittleEndianWord)
{
    Fixed fixed;
    fixed.m_Color = ColorRGBA8(1, 2, 3, 4);
    ByteVector bytes = WriteToBytes(fixed);
    const std::vector<uint8_t> all = AsStd(bytes);
    // The colour is transferred last, so it takes up the final four bytes. Red is the low byte of
    // the word: 1, 2, 3, 4 is 0x04030201 stored little-endian.
    EXPECT_EQ(std::vector<uint8_t>(all.end() - 4, all.end()), std::vector<uint8_t>({1, 2, 3, 4}));
    Fixed back;
    ReadFromBytes(back, bytes);
    EXPECT_EQ(back.m_Color.GetUInt32(), fixed.m_Color.GetUInt32());
}

TEST(TypeTree, FindByPathWalksFieldNames)
{
    Fixed fixed;
    const TypeTree tree = BuildTree(fixed, "Fixed");
    const TypeTree* x = TypeTree::FindByPath(tree, "m_LocalPosition.x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->m_Type, "float");
    EXPECT_EQ(x->m_Father->m_Name, "m_LocalPosition");
    // A first component starts where its vector starts, so both have the same offset from the
    // root.
    EXPECT_EQ(x->m_ByteOffset, static_cast<int32_t>(offsetof(Fixed, m_LocalPosition)));
    // A path must match whole names at each step: a missing leaf, a shortened name and a missing
    // first step all give null.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_LocalPosition.w"), nullptr);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_LocalPositio"), nullptr);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Missing.x"), nullptr);
}

TEST(TypeTree, IsEqualIgnoresIndexesButNotLayout)
{
    Fixed fixed;
    TypeTree a = BuildTree(fixed, "Fixed");
    TypeTree b = a;
    // A copied tree must point its children at the new root; a copied pointer would still lead
    // into the old tree.
    EXPECT_EQ(b.m_Children.front().m_Father, &b);
    b.m_Children.front().m_Index = 99;
    // Memory offsets, indexes and the no-index flag do not affect the serialized bytes, so they
    // may differ. Version and alignment, tried next, must match.
    b.m_Children.back().m_ByteOffset = 3;
    b.m_Children.back().m_MetaFlag |= kNoIndexMetaFlag;
    EXPECT_TRUE(TypeTree::IsEqual(a, b));

    TypeTree differentVersion = a;
    differentVersion.m_Children.front().m_Version = 2;
    EXPECT_FALSE(TypeTree::IsEqual(a, differentVersion));

    TypeTree differentAlign = a;
    differentAlign.m_Children.front().m_MetaFlag |= kAlignBytesMetaFlag;
    EXPECT_FALSE(TypeTree::IsEqual(a, differentAlign));

    FixedWithString longer;
    // Built under the same type name, so the trees differ by what the extra string brings and not
    // by the root's name.
    EXPECT_FALSE(TypeTree::IsEqual(a, BuildTree(longer, "Fixed")));
}

TEST(TypeTree, AssignmentCopiesDeeplyAndKeepsTheTargetsPlace)
{
    Fixed fixed;
    const TypeTree source = BuildTree(fixed, "Fixed");
    TypeTree target;
    target.m_ByteOffset = 7;
    target = source;
    // The root keeps its own offset of 7, since that describes where the target sits, while the
    // children take over the source's offsets. Equality still holds because offsets are not
    // compared.
    EXPECT_EQ(target.m_ByteOffset, 7);
    EXPECT_TRUE(TypeTree::IsEqual(target, source));
    for (const TypeTree& child : target.m_Children)
        EXPECT_EQ(child.m_Father, &target);
    EXPECT_EQ(target.m_Children.front().m_ByteOffset, source.m_Children.front().m_ByteOffset);
    // Assigning a node its own descendant must not read freed children.
    TypeTree nested = source;
    // The right-hand side lives inside the tree being replaced, so its contents must be taken
    // before the old children are dropped.
    nested = *TypeTree::FindByPath(nested, "m_LocalPosition");
    EXPECT_EQ(nested.m_Type, "Vector3f");
    EXPECT_EQ(nested.m_Children.size(), 3u);
}

TEST(TypeTree, MatrixFileOrderFollowsRowsOverColumnMajorMemory)
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix.m_Data[i] = static_cast<float>(i);
    const TypeTree tree = BuildTree(matrix, "Matrix4x4f");
    ASSERT_EQ(tree.m_Children.size(), 16u);
    // Memory holds columns one after another, so row r, column c is at r + 4 * c. Element e01
    // comes second in the file but lies at index 4, byte offset 16.
    const int memoryOrder[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    int i = 0;
    for (const TypeTree& element : tree.m_Children)
    {
        EXPECT_EQ(element.m_ByteOffset, memoryOrder[i] * 4) << element.m_Name;
        ++i;
    }
    EXPECT_EQ(tree.m_Children.front().m_Name, "e00");
    EXPECT_EQ(std::next(tree.m_Children.begin())->m_Name, "e01");
    EXPECT_EQ(tree.m_Children.back().m_Name, "e33");
    EXPECT_EQ(tree.m_ByteSize, 64);
    EXPECT_EQ(tree.m_Type, "Matrix4x4f");
}

struct MatrixHolder
{
    Matrix4x4f m_Matrix;
    DECLARE_SERIALIZE(MatrixHolder)
};
template <class TransferFunction>
void MatrixHolder::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Matrix);
}

TEST(TypeTree, MatrixStreamFollowsTheSameOrder)
{
    MatrixHolder holder;
    for (int i = 0; i < 16; ++i)
        holder.m_Matrix.m_Data[i] = static_cast<float>(i);
    // Each float holds its own memory index, so the written values spell out the order directly:
    // the second one written is 4.
    ByteVector bytes = WriteToBytes(holder);
    ASSERT_EQ(bytes.size(), 64u);
    float written[16];
    std::memcpy(written, bytes.data(), 64);
    const float expected[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(written[i], expected[i]) << i;
    MatrixHolder back;
    // Filled with -1 first, so an element that the read does not reach would show.
    for (int i = 0; i < 16; ++i)
        back.m_Matrix.m_Data[i] = -1;
    ReadFromBytes(back, bytes);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back.m_Matrix.m_Data[i], static_cast<float>(i));
}

struct Marked
{
    int32_t m_First = 0;
    int32_t m_Hidden = 0;
    int32_t m_Last = 0;
    std::vector<int16_t> m_Values;
    TestReference m_Target;
    DECLARE_SERIALIZE(Marked)
};
template <class TransferFunction>
void Marked::Transfer(TransferFunction& transfer)
{
    // Stands before the first field on purpose: there is no child to mark yet, and the test
    // expects no align flag on the root.
    transfer.Align();
    TRANSFER(m_First);
    transfer.Transfer("m_Hidden", m_Hidden, kNoIndexMetaFlag);
    TRANSFER(m_Last);
    TRANSFER(m_Values);
    TRANSFER(m_Target);
    // Sets the version of the node being built, here the root, and works after the fields as well
    // as before them.
    transfer.SetVersion(3);
}

TEST(TypeTree, IndexesArraysReferencesAndVersions)
{
    Marked marked;
    const TypeTree plain = BuildTree(marked, "Marked");
    EXPECT_EQ(plain.m_Version, 3);
    EXPECT_EQ(plain.m_MetaFlag & (kAlignBytesMetaFlag | kAnyChildUsesAlignBytesMetaFlag), 0u)
        << "Align before any child marks nothing";
    // The root takes index 0 and m_First 1, so the marked field gets 2 when the skip flag is off.
    EXPECT_EQ(Child(plain, "m_Hidden").m_Index, 2);
    EXPECT_EQ(Child(plain, "m_Last").m_Index, 3);

    const TypeTree skipping = BuildTree(marked, "Marked", kSkipIndexOfMarkedFields);
    EXPECT_EQ(skipping.m_Index, 0);
    // With the skip flag, the marked field gets -1 and uses up no number, so m_Last moves from 3
    // to 2.
    EXPECT_EQ(Child(skipping, "m_Hidden").m_Index, -1);
    EXPECT_EQ(Child(skipping, "m_Last").m_Index, 2);

    const TypeTree& values = Child(plain, "m_Values");
    EXPECT_EQ(values.m_Type, "vector");
    EXPECT_EQ(values.m_ByteSize, -1);
    EXPECT_EQ(Child(values, "Array").m_IsArray, 1);
    EXPECT_EQ(Child(values, "Array.data").m_Type, "SInt16");

    const TypeTree& target = Child(plain, "m_Target");
    EXPECT_EQ(target.m_Type, "PPtr<Object>");
    // A reference is stored as two four-byte integers, file ID and path ID, which gives it a fixed
    // size of 8.
    EXPECT_EQ(target.m_ByteSize, 8);
    EXPECT_EQ(Child(target, "m_FileID").m_Type, "SInt32");
    EXPECT_EQ(Child(target, "m_PathID").m_Type, "SInt32");
}

struct Blob
{
    DECLARE_SERIALIZE(Blob)
};
template <class TransferFunction>
void Blob::Transfer(TransferFunction& transfer)
{
    int32_t size = 0;
    // Raw data takes two calls, first the name and size, then the bytes. With a size of 0 the null
    // pointer is never read from, and the tree still gets its nodes.
    transfer.TransferTypeless("m_Data", size);
    transfer.TransferTypelessData(size, nullptr);
}

TEST(TypeTree, TypelessDataIsAnAlignedByteArray)
{
    Blob blob;
    const TypeTree tree = BuildTree(blob, "Blob");
    const TypeTree& data = Child(tree, "m_Data");
    EXPECT_EQ(data.m_Type, "TypelessData");
    // Reported as variable although this blob is empty: the tree describes the layout, not the
    // current length.
    EXPECT_EQ(data.m_ByteSize, -1);
    EXPECT_NE(data.m_MetaFlag & kAlignBytesMetaFlag, 0u);
    EXPECT_EQ(Child(data, "data").m_Type, "UInt8");
}
} // namespace
