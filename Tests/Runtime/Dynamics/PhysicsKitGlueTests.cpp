// The kit's services from the engine: the cooking stream's bounded reads and
// growing writes, the error stream's filtering, the allocator's round trip.
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Dynamics/PhysicsKitGlue.h"
#include "Runtime/Filters/Mesh/PhysicsCookingKit.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"

// Pins the boundary of the growth rule: a write that exactly fills the buffer already enlarges it,
// here by 4096 bytes, and the bytes stored earlier must survive the move.
TEST(MemoryStream, AWriteOfExactlyTheFreeRoomStillGrows)
{
    MemoryStream stream(nullptr, 8);
    const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    stream.storeBuffer(bytes, 4);
    EXPECT_EQ(stream.GetCapacity(), 8u);
    stream.storeBuffer(bytes, 4); // 4 + 4 is the capacity: "at least" grows
    EXPECT_EQ(stream.GetCapacity(), 8u + 4096u);
    EXPECT_EQ(stream.GetWritePosition(), 8u);
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), bytes, 4), 0);
    EXPECT_EQ(std::memcmp(stream.GetBuffer() + 4, bytes, 4), 0);
}

// From an empty stream, 5000 bytes exceed the 4096 step, so the capacity becomes 2 * 5000 = 10000
// instead of growing by one step.
TEST(MemoryStream, AWriteLargerThanAStepGrowsByTwiceItsSize)
{
    MemoryStream stream;
    std::vector<std::uint8_t> big(5000, 7);
    stream.storeBuffer(big.data(), static_cast<std::uint32_t>(big.size()));
    EXPECT_EQ(stream.GetCapacity(), 10000u);
    EXPECT_EQ(stream.GetBuffer()[4999], 7);
}

// A read that does not fit consumes nothing, so a smaller read can still take the bytes that
// remain.
TEST(MemoryStream, ATypedReadPastTheCapacityGivesZeroAndKeepsThePosition)
{
    std::uint8_t memory[7] = {0x11, 0, 0, 0, 0xAA, 0xBB, 0xCC};
    MemoryStream stream(memory, sizeof(memory));
    EXPECT_FALSE(stream.OwnsBuffer());
    EXPECT_EQ(stream.readDword(), 0x11u);
    EXPECT_EQ(stream.readDword(), 0u); // 3 bytes left
    EXPECT_EQ(stream.GetReadPosition(), 4u);
    EXPECT_EQ(stream.readByte(), 0xAA);
    // Low byte first: 0xBB then 0xCC gives 0xCCBB. This takes the last of the seven bytes, so the
    // next read yields 0.
    EXPECT_EQ(stream.readWord(), 0xCCBB);
    EXPECT_EQ(stream.readByte(), 0);
}

TEST(MemoryStream, WhatIsStoredReadsBackTypeByType)
{
    MemoryStream stream;
    stream.storeByte(9).storeWord(0x1234).storeDword(0xDEADBEEF).storeFloat(1.5f).storeDouble(-2.25);
    // The reader borrows the writer's buffer and is bounded by the 19 bytes written (1 + 2 + 4 + 4
    // + 8), not by the larger capacity. The writer must outlive it.
    MemoryStream reader(const_cast<std::uint8_t*>(stream.GetBuffer()), stream.GetWritePosition());
    EXPECT_EQ(reader.readByte(), 9);
    EXPECT_EQ(reader.readWord(), 0x1234);
    EXPECT_EQ(reader.readDword(), 0xDEADBEEFu);
    EXPECT_EQ(reader.readFloat(), 1.5f);
    EXPECT_EQ(reader.readDouble(), -2.25);
}

// Writing over a caller's buffer that runs out moves to an owned copy.
TEST(MemoryStream, GrowingABorrowedBufferTakesOwnershipOfACopy)
{
    std::uint8_t memory[4] = {1, 2, 3, 4};
    MemoryStream stream(memory, sizeof(memory));
    // Four bytes into a buffer of four hit the same boundary and force growth. The caller's array
    // keeps its 1, while the copy starts with 8, the low byte of the value.
    stream.storeDword(0x05060708);
    EXPECT_TRUE(stream.OwnsBuffer());
    EXPECT_EQ(memory[0], 1);
    EXPECT_EQ(stream.GetBuffer()[0], 8);
}

TEST(ErrorStream, TheDebugWarningIsDroppedAndOtherCodesAreLoggedWithTheKitsPlace)
{
    ErrorStream& stream = GetPhysicsErrorStream();
    LogCapture capture;
    // This report must leave no message at all, so the single captured message checked below
    // belongs to the second report.
    stream.reportError(206, "chatty", "kit/debug.cpp", 10);
    EXPECT_FALSE(capture.Contains("chatty"));
    stream.reportError(1, "bad parameter", "kit/scene.cpp", 42);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].logType, kLogTypeError);
    EXPECT_NE(capture.Console().find("bad parameter"), std::string::npos);
    EXPECT_NE(capture.Console().find("kit/scene.cpp Line: 42"), std::string::npos);
}

TEST(ErrorStream, AssertionsLetTheKitGoOnAndPrintsArePlainLogs)
{
    ErrorStream& stream = GetPhysicsErrorStream();
    LogCapture capture;
    // The returned 0 is what lets the kit carry on after a failed assertion.
    EXPECT_EQ(stream.reportAssertViolation("broken", "kit/a.cpp", 3), 0);
    stream.print("hello");
    ASSERT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(capture.Messages()[0].logType, kLogTypeAssert);
    EXPECT_EQ(capture.Messages()[1].logType, kLogTypeLog);
    EXPECT_EQ(capture.Messages()[1].message, "hello");
}

TEST(PhysicsKitAllocator, AllocationsAreAlignedAndGrowInPlaceOfTheOld)
{
    PhysicsKitAllocator& allocator = GetPhysicsKitAllocator();
    void* memory = allocator.malloc(24);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 16, 0u);
    std::memset(memory, 0x5A, 24);
    // The old pointer is dead after this call. Byte 23, the last of the original 24, shows that
    // the whole old content was carried over.
    std::uint8_t* grown = static_cast<std::uint8_t*>(allocator.realloc(memory, 4096));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[23], 0x5A);
    allocator.free(grown);
}
