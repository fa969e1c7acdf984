// The file forms of blob members: references read into the transfer's
// arena, counted arrays, and fixed arrays that keep at most their capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/vektrum/ClipMuscle.h"

using vektrum::memory::ChainedAllocator;

namespace
{
// Runs the value's own Transfer against a growing byte buffer. The allocator travels as user data,
// because writing a clip constant can create missing reference targets; values without references
// pass null. The value is taken by non-const reference for the same reason: writing may change it.
template <class T>
ByteVector Write(T& value, vektrum::memory::Allocator* allocator)
{
    ByteVector bytes;
    MemoryCacheWriter cache(bytes);
    StreamWriteTransfer transfer;
    transfer.SetCacheWriter(cache);
    transfer.SetUserData(allocator);
    value.Transfer(transfer);
    transfer.CompleteWriting();
    return bytes;
}

// The counterpart of Write: fills an existing value from the bytes and returns what End reports.
// Callers compare that with the size of the buffer to show that the whole stream was consumed.
// Whatever the value refers to is placed in the given allocator, which must therefore outlive the
// value's use.
template <class T>
size_t Read(T& value, ByteVector& bytes, vektrum::memory::Allocator* allocator)
{
    MemoryCacheReader cache(bytes);
    StreamReadTransfer transfer;
    transfer.SetCacheReader(cache, 0, bytes.size());
    transfer.SetUserData(allocator);
    value.Transfer(transfer);
    return transfer.End();
}

// A stored form written as plain vectors: a hand pose's muscles and a marker.
struct StoredFingers
{
    std::vector<float> dof;
    // Written straight after the array, so a reader that stopped at its capacity without passing
    // over the surplus elements would get a wrong number here.
    int marker = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("m_DoFArray", dof);
        transfer.Transfer("marker", marker);
    }
};
struct ReadFingers
{
    // Holds fewer elements than the largest stored case. The member names and their order match
    // StoredFingers, so both types describe the same stream.
    vektrum::staticvector<float, 52> dof = {};
    int marker = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        vektrum::TransferStaticVector(transfer, "m_DoFArray", dof);
        transfer.Transfer("marker", marker);
    }
};
} // namespace

TEST(VektrumBlobTransfer, AnOverfullFixedArrayKeepsItsCapacityAndReadsOn)
{
    struct Case
    {
        int stored;
        int kept;
    };
    // With 60 stored, elements 1 to 52 are kept and 8 are dropped, yet the marker and the end
    // position must still be right. With 3 stored, the other 49 places stay zero.
    const Case cases[] = {{60, 52}, {52, 52}, {3, 3}, {0, 0}};
    for (const Case& c : cases)
    {
        StoredFingers stored;
        // Counting from 1 keeps every stored value different from the zero of an unfilled place.
        for (int i = 0; i < c.stored; ++i)
            stored.dof.push_back(float(i + 1));
        stored.marker = 0x5EED;
        ByteVector bytes = Write(stored, nullptr);
        ReadFingers read;
        const size_t end = Read(read, bytes, nullptr);
        EXPECT_EQ(end, bytes.size()) << c.stored;
        EXPECT_EQ(read.marker, 0x5EED) << c.stored;
        for (int i = 0; i < 52; ++i)
            ASSERT_EQ(read.dof[i], i < c.kept ? float(i + 1) : 0.0f) << c.stored << " " << i;
    }
}

TEST(VektrumBlobTransfer, AClipConstantRoundTripsThroughAnArena)
{
    // This arena owns the constant and all that it refers to, so it has to live until the writing
    // is done.
    ChainedAllocator written(4096);
    vektrum::animation::ClipMuscleConstant* constant = vektrum::animation::CreateClipMuscleConstant(written);
    constant->m_StopTime = 2.5f;
    // One changed entry among defaults: reading back checks this one and its neighbour, which must
    // still be -1. Index 51 below is the last place of its array, where a wrong length would show.
    constant->m_IndexArray[7] = 3;
    constant->m_DeltaPose.m_DoFArray[51] = 0.25f;
    constant->m_ValueArrayDelta.Resize(&written, 2);
    constant->m_ValueArrayDelta[1].m_Stop = 9.0f;
    ByteVector bytes = Write(*constant, &written);
    // Writing gave the missing clip and binding default targets in the arena.
    ASSERT_FALSE(constant->m_Clip.IsNull());
    EXPECT_FALSE(constant->m_Clip->m_Binding.IsNull());

    ChainedAllocator arena(4096);
    vektrum::animation::ClipMuscleConstant* read = vektrum::animation::CreateClipMuscleConstant(arena);
    EXPECT_EQ(Read(*read, bytes, &arena), bytes.size());
    EXPECT_EQ(read->m_StopTime, 2.5f);
    EXPECT_EQ(read->m_IndexArray[7], 3);
    EXPECT_EQ(read->m_IndexArray[8], -1);
    EXPECT_EQ(read->m_DeltaPose.m_DoFArray[51], 0.25f);
    ASSERT_EQ(read->m_ValueArrayDelta.size, 2u);
    EXPECT_EQ(read->m_ValueArrayDelta[1].m_Stop, 9.0f);
    ASSERT_FALSE(read->m_Clip.IsNull());
    // An empty array comes back with size 0 and a null pointer, not with a pointer to an empty
    // block.
    EXPECT_EQ(read->m_Clip->m_StreamedClip.data.size, 0u);
    EXPECT_TRUE(read->m_Clip->m_StreamedClip.data.data.IsNull());
    // Writing the read value again and comparing every byte covers the members that are not
    // checked one by one above.
    const ByteVector rewritten = Write(*read, &arena);
    EXPECT_EQ(std::vector<uint8_t>(rewritten.begin(), rewritten.end()), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(VektrumBlobTransfer, TypeTreeNamesTheBlobForms)
{
    vektrum::animation::ClipMuscleConstant constant;
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &constant, sizeof(constant));
    transfer.TransferRoot(constant, "ClipMuscleConstant");
    std::vector<std::string> types;
    // A std::function, because the lambda has to call itself by name. It flattens the tree into
    // "name:type" entries, parent before children, which loses the nesting: the checks below show
    // that an entry exists, not where it sits.
    std::function<void(const TypeTree&)> visit = [&](const TypeTree& node) {
        types.push_back(node.m_Name + ":" + node.m_Type);
        for (const TypeTree& child : node.m_Children)
            visit(child);
    };
    visit(tree);
    auto has = [&](const std::string& entry) { return std::find(types.begin(), types.end(), entry) != types.end(); };
    // A reference appears as an OffsetPtr node, and its target as a node named "data" with the
    // target's own type.
    EXPECT_TRUE(has("m_Clip:OffsetPtr"));
    EXPECT_TRUE(has("data:Clip"));
    EXPECT_TRUE(has("m_Binding:OffsetPtr"));
    EXPECT_TRUE(has("data:ValueArrayConstant"));
    EXPECT_TRUE(has("m_IndexArray:staticvector"));
    EXPECT_TRUE(has("m_ValueArrayDelta:vector"));
    EXPECT_TRUE(has("m_RootX:xform"));
    EXPECT_TRUE(has("t:float4"));
}
