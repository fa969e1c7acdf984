// The vektrum allocators: alignment, the arena's blocks, the reservation
// that precedes a blob read, and the typed construction helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/vektrum/ClipMuscle.h"
#include "Runtime/vektrum/Memory.h"
#include "Runtime/vektrum/OvanaVektrumAllocator.h"

using vektrum::memory::ChainedAllocator;

namespace
{
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Counts what reaches the allocator, to show an empty request asks for nothing.
class CountingAllocator : public vektrum::memory::Allocator
{
public:
    // The inner arena supplies the memory and frees it when this object goes, which is why
    // Deallocate can be empty. Objects built through this allocator must not be used after it.
    void* Allocate(std::size_t size, std::size_t align) override
    {
        ++allocations;
        return arena.Allocate(size, align);
    }
    void Deallocate(void*) override {}
    void RecordAllocation(std::size_t, std::size_t, std::size_t, const char* typeName, const char*, int) override
    {
        ++records;
        lastType = typeName;
    }
    ChainedAllocator arena{4096};
    int allocations = 0;
    int records = 0;
    std::string lastType;
};
} // namespace

TEST(VektrumMemory, AlignAddressRoundsUpToTheNextMultiple)
{
    ChainedAllocator arena(64);
    // The storage itself starts on a multiple of 16, so the expected results can be written as
    // offsets: 17 goes up to 32, while 16 stays where it is.
    alignas(16) char storage[64];
    struct Case
    {
        int offset;
        int expected;
    };
    const Case cases[] = {{0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(arena.AlignAddress(storage + c.offset, 16), storage + c.expected) << c.offset;
}

TEST(VektrumMemory, ALargeRequestGetsABlockOfItsOwnSize)
{
    ChainedAllocator arena(256);
    void* small = arena.Allocate(16, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(arena.GetBlockCount(), 1);
    // 1000 bytes exceed the block size of 256, so this block is sized by the request and the total
    // becomes 1256.
    void* large = arena.Allocate(1000, 4);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(arena.GetBlockCount(), 2);
    EXPECT_EQ(arena.GetReservedBytes(), 256u + 1000u);
    // The large block is full: the next small request opens a third.
    arena.Allocate(8, 4);
    EXPECT_EQ(arena.GetBlockCount(), 3);
    // Reset drops the whole chain, so small and large must not be touched from here on.
    arena.Reset();
    EXPECT_TRUE(arena.IsEmpty());
    EXPECT_EQ(arena.GetAllocatedBytes(), 0u);
}

TEST(VektrumMemory, ReserveOpensOneBlockOfExactlyTheRequestOnAnEmptyChain)
{
    ChainedAllocator arena(4096);
    arena.Reserve(0);
    EXPECT_TRUE(arena.IsEmpty());
    // On an empty chain the block is 100 bytes, not the 4096 given to the constructor.
    arena.Reserve(100);
    EXPECT_EQ(arena.GetBlockCount(), 1);
    EXPECT_EQ(arena.GetReservedBytes(), 100u);
    // The fit test leaves room for the worst alignment: 85 + 15 fills the block.
    void* first = arena.Allocate(85, 16);
    EXPECT_EQ(Address(first) % 16, 0u);
    EXPECT_EQ(arena.GetBlockCount(), 1);
    // The first block has no room left, so another is opened. It gets the usual 4096 bytes,
    // because the request of 10 is smaller than that.
    arena.Reserve(10);
    EXPECT_EQ(arena.GetReservedBytes(), 100u + 4096u);
}

TEST(VektrumMemory, EngineAllocatorAlignsAndFreesThroughItsLabel)
{
    OvanaVektrumAllocator allocator(kMemAnimation);
    for (std::size_t align : {4u, 16u, 64u})
    {
        void* block = allocator.Allocate(40, align);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(Address(block) % align, 0u) << align;
        // Writes all 40 bytes before freeing, so the block is used to its full length at each
        // alignment.
        std::memset(block, 0xAB, 40);
        allocator.Deallocate(block);
    }
    allocator.Deallocate(nullptr);
}

TEST(VektrumMemory, ConstructionRecordsThenBuildsDefaults)
{
    CountingAllocator allocator;
    // An empty array gives null without reaching the allocator. It leaves no record either, as the
    // count of 1 after the next construction shows.
    EXPECT_EQ(vektrum::memory::ConstructArray<float>(allocator, 0), nullptr);
    EXPECT_EQ(allocator.allocations, 0);
    vektrum::xform* transform = vektrum::memory::Construct<vektrum::xform>(allocator);
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(allocator.records, 1);
    // The comparison is exact, so the helpers must pass the type name spelled just like this.
    EXPECT_EQ(allocator.lastType, "unknow");
    EXPECT_EQ(Address(transform) % 16, 0u);
    EXPECT_EQ(transform->q, vektrum::float4(0, 0, 0, 1));
    EXPECT_EQ(transform->s, vektrum::float4(1, 1, 1, 1));
    vektrum::ValueConstant* values = vektrum::memory::ConstructArray<vektrum::ValueConstant>(allocator, 3);
    ASSERT_NE(values, nullptr);
    // The last element is the one checked, to show that construction reached the end of the array
    // and not only its first element.
    EXPECT_EQ(values[2].m_Type, 6u);
    EXPECT_EQ(values[2].m_ID, 0u);
}

TEST(VektrumMemory, ADefaultClipConstantHasNoCurvesAndUnboundIndexes)
{
    ChainedAllocator arena(4096);
    vektrum::animation::ClipMuscleConstant* constant = vektrum::animation::CreateClipMuscleConstant(arena);
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->m_StartTime, 0.0f);
    EXPECT_EQ(constant->m_StopTime, 1.0f);
    EXPECT_TRUE(constant->m_KeepOriginalPositionY);
    EXPECT_FALSE(constant->m_LoopBlend);
    // Every index must start at -1, since 0 would be a valid position.
    for (int i = 0; i < vektrum::animation::kClipIndexCount; ++i)
        ASSERT_EQ(constant->m_IndexArray[i], -1) << i;
    EXPECT_EQ(constant->m_DeltaPose.m_RootX.q, vektrum::float4(0, 0, 0, 1));
    EXPECT_EQ(constant->m_DeltaPose.m_GoalArray[3].m_WeightR, 0.0f);
    // The count has to work while m_Clip is still null, as the next check confirms.
    EXPECT_EQ(constant->GetCurveCount(), 0u);
    EXPECT_TRUE(constant->m_Clip.IsNull());
}
