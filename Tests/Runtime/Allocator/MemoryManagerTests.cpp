/*
 * Checks the global allocation entry points against the allocators behind them: which allocator
 * serves a label, how alignment is adjusted, and what a failed request returns and logs. A typical
 * test allocates through MallocWithLabel, asks OwnerName which allocator holds the block, then
 * releases it with FreeWithLabel, sometimes under another label on purpose. The tests share the
 * manager behind GetMemoryManager, so byte counts of its shared allocators are compared with a
 * value read beforehand. Thread-local temporary memory is tested on short-lived threads, where
 * ThreadInitialize precedes the first stack allocation and ThreadCleanup follows the last release.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/Runtime/Allocator/AllocatorOwner.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Allocated by a static initialiser, before main and before any test runs.
void* const g_FromStaticInitialiser = MallocWithLabel(24, 16, kMemBaseObject, 0, "static", 1);

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The feature tests sit in an inner #if because a preprocessor without __has_feature could not
// parse the call, even behind a defined() check in the same condition.
#define SANITIZER_BUILD 1
#endif
#endif
// Sanitizer builds keep the sanitizer's own global operators.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(SANITIZER_BUILD)
constexpr bool kGlobalOperatorsRouted = false;
#else
constexpr bool kGlobalOperatorsRouted = true;
#endif

// Far beyond what the platform heap can give, small enough not to wrap any sum.
constexpr size_t kImpossibleSize = size_t(1) << 46;

// Reads the alignment a block was served with from the two bytes just before it. Their low four
// bits hold the power of two: 4 gives 1 << 4 = 16, and 6 gives 64. Valid only for blocks that
// carry this header, so not for a plain malloc pointer.
int HeaderAlignment(const void* p)
{
    uint16_t marker;
    memcpy(&marker, static_cast<const char*>(p) - 2, sizeof(marker));
    return 1 << (marker & 0xF);
}
} // namespace

// Pins both the order of the table and the identifiers derived from it: index 0 has 16 and index 5
// has 21. Inserting or reordering an allocator shifts the identifiers after it.
TEST(MemoryManager, RegistersSixAllocatorsInTableOrderWithConsecutiveIdentifiers)
{
    MemoryManager& manager = GetMemoryManager();
    const char* const expected[] = {"ALLOC_TEMP_THREAD", "ALLOC_DEFAULT", "IOS new_delete",
                                    "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    // Fatal on purpose: with another count the loop below could ask for an index that does not
    // exist.
    ASSERT_EQ(manager.GetAllocatorCount(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(manager.GetAllocatorAt(i)->GetName(), expected[i]);
        EXPECT_EQ(manager.GetAllocatorAt(i)->GetAllocatorIdentifier(), 16u + static_cast<unsigned>(i));
    }
}

// The block was requested while this file's globals were being initialised, so the manager has to
// be usable before main and must still know the block's owner afterwards.
TEST(MemoryManager, ServesStaticInitialisers)
{
    ASSERT_NE(g_FromStaticInitialiser, nullptr);
    EXPECT_STREQ(OwnerName(g_FromStaticInitialiser), "ALLOC_GAMEOBJECT");
}

TEST(MemoryManager, MapsLabelsToTheirAllocators)
{
    struct Case
    {
        int label;
        const char* allocator;
    };
    const Case cases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},       {kMemNewDelete, "IOS new_delete"},  {kMemDynamicGeometry, "ALLOC_GFX"},
        {kMemVertexData, "ALLOC_GFX"},        {kMemImmediateGeometry, "ALLOC_GFX"}, {kMemGeometry, "ALLOC_GFX"},
        {kMemBatchedGeometry, "ALLOC_GFX"},   {kMemTexture, "ALLOC_GFX"},       {kMemBaseObject, "ALLOC_GAMEOBJECT"},
        {kMemProfiler, "ALLOC_PROFILER"},     {kMemMemoryProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfilerString, "ALLOC_PROFILER"}, {kMemParticles, "ALLOC_DEFAULT"}, {kMemTempOverflow, "ALLOC_DEFAULT"},
        {kMemPS3DelayedRelease, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetMemoryManager().GetAllocator(c.label)->GetName(), c.allocator) << "label " << c.label;
    // Numbers without an allocator get null, not the default allocator.
    EXPECT_EQ(GetMemoryManager().GetAllocator(155), nullptr);
    EXPECT_EQ(GetMemoryManager().GetAllocator(-1), nullptr);
}

TEST(MemoryManager, AlignmentBelowSixteenIsServedAsSixteenAndWiderStays)
{
    struct Case
    {
        int requested;
        int served;
    };
    const Case cases[] = {{1, 16}, {4, 16}, {8, 16}, {16, 16}, {32, 32}, {64, 64}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(MemoryManager::AdjustAlignment(c.requested), c.served);
        void* p = MallocWithLabel(40, c.requested, kMemDefault, 0, "test", 1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(c.served), 0u);
        // The address check above can pass by chance, since a block served at 16 may happen to lie
        // on a multiple of 64. The header shows the alignment that was really applied: a request
        // for 4 must record 16.
        EXPECT_EQ(HeaderAlignment(p), c.served) << "requested " << c.requested;
        FreeWithLabel(p, kMemDefault);
    }
}

TEST(MemoryManager, ZeroSizeGivesNullWithoutReport)
{
    LogCapture capture;
    EXPECT_EQ(MallocWithLabel(0, 16, kMemDefault, 0, "test", 1), nullptr);
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_TRUE(capture.Console().empty());
}

TEST(MemoryManager, GlobalNewOfZeroGivesDistinctValidPointers)
{
    // Both blocks stay alive until the comparison; if the first were released earlier, the heap
    // could hand out the same address again.
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    if (kGlobalOperatorsRouted)
        memset(a, 0xAB, 4); // four bytes stand behind a zero-size request
    EXPECT_STREQ(OwnerName(a), "IOS new_delete");
    ::operator delete(a);
    ::operator delete(b);
}

TEST(MemoryManager, GlobalOperatorsAreRoutedThroughTheManager)
{
    if (!kGlobalOperatorsRouted)
        GTEST_SKIP() << "the sanitizer keeps its own global operators";
    LogCapture capture;
    // The volatile pointer makes the compiler keep the null check. It may otherwise assume that a
    // plain operator new never returns null and fold the comparison away.
    void* volatile p = ::operator new(kImpossibleSize);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(capture.Count("Allocation happend at: Line:0 in Overloaded New\n"), 1);
    EXPECT_EQ(capture.Count("MemoryLabel: NewDelete\n"), 1);
    capture.Clear();
    void* volatile array = ::operator new[](kImpossibleSize);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(capture.Count("in Overloaded New[]\n"), 1);
}

TEST(MemoryManager, OutOfMemoryReportHasFourPartsInOrder)
{
    LogCapture capture;
    // Asks for an alignment of 8, while the report expected below says 16: the text shows the
    // adjusted value, not the caller's.
    EXPECT_EQ(MallocWithLabel(kImpossibleSize, 8, kMemTexture, 0, "Runtime/Some/Place", 77), nullptr);
    ASSERT_EQ(capture.Messages().size(), 1u);
    const CapturedLog& log = capture.Messages()[0];
    EXPECT_EQ(log.logType, kLogTypeError);

    MemoryManager& manager = GetMemoryManager();
    std::string expected = "Could not allocate memory: System out of memory!\n"
                           "Trying to allocate: " + std::to_string(kImpossibleSize) +
                           "B with 16 alignment. MemoryLabel: Texture\n"
                           "Allocation happend at: Line:77 in Runtime/Some/Place\n"
                           "Memory overview\n\n";
    const std::string& text = log.message;
    // Fatal, because the walk over the allocator lines starts right where this fixed part ends.
    ASSERT_EQ(text.compare(0, expected.size(), expected), 0) << text;

    // One line per allocator, in registration order.
    size_t position = expected.size();
    // Each line must begin exactly where the one before ended, so a missing, extra or reordered
    // allocator breaks the comparison at that position.
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        const std::string head = std::string("\n[ ") + manager.GetAllocatorAt(i)->GetName() + " ] used: ";
        EXPECT_EQ(text.compare(position, head.size(), head), 0) << text.substr(position);
        position = text.find(" \n", position);
        // Without this stop, adding 2 to npos would wrap round to 1 and the walk would go on from
        // the start of the text.
        ASSERT_NE(position, std::string::npos);
        position += 2;
    }
    // Nothing may follow the last allocator's line.
    EXPECT_EQ(position, text.size());
    // Printed as it is, then once more by the log routine as an error.
    const std::string console = capture.Console();
    EXPECT_EQ(console.find(text), 0u);
    // The search starts behind the first copy of the text, so a match can only come from the
    // second print.
    EXPECT_NE(console.find("(Filename: Runtime/Allocator/MemoryManager Line: 656)", text.size()), std::string::npos);
    EXPECT_EQ(ConsoleLevelFromMode(kLogModeOutOfMemory), kConsoleError);
}

TEST(MemoryManager, OutOfMemoryWithReturnNullOptionIsSilent)
{
    LogCapture capture;
    EXPECT_EQ(MallocWithLabel(kImpossibleSize, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "test", 1), nullptr);
    void* p = MallocWithLabel(64, 16, kMemDefault, 0, "test", 1);
    // The result is compared and not stored in p: a failed reallocation leaves the old block
    // alive, and p is still needed to release it.
    EXPECT_EQ(ReallocWithLabel(p, kImpossibleSize, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "test", 2), nullptr);
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_TRUE(capture.Console().empty());
    FreeWithLabel(p, kMemDefault);
}

TEST(MemoryManager, FailedReallocationKeepsTheBlockAndReports)
{
    char* p = static_cast<char*>(MallocWithLabel(32, 16, kMemDefault, 0, "test", 1));
    memset(p, 7, 32);
    LogCapture capture;
    EXPECT_EQ(ReallocWithLabel(p, kImpossibleSize, 16, kMemDefault, 0, "test", 9), nullptr);
    EXPECT_EQ(capture.Count("Could not allocate memory"), 1);
    EXPECT_STREQ(OwnerName(p), "ALLOC_DEFAULT");
    // The last of the 32 bytes filled above; it shows that the contents survived the failed call
    // as well as the block.
    EXPECT_EQ(p[31], 7);
    FreeWithLabel(p, kMemDefault);
}

TEST(MemoryManager, ReleaseWithAnotherLabelFindsTheOwner)
{
    BaseAllocator* gfx = GetMemoryManager().GetAllocator(kMemTexture);
    const size_t before = gfx->GetAllocatedMemorySize();
    void* p = MallocWithLabel(100, 16, kMemTexture, 0, "test", 1);
    EXPECT_STREQ(OwnerName(p), "ALLOC_GFX");
    // Exactly the 100 requested bytes are counted; header and padding do not show up in this
    // figure.
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), before + 100);
    // The label's own allocator is ALLOC_DEFAULT, which does not hold the block. That the
    // ALLOC_GFX count drops back shows the release reached the real owner.
    FreeWithLabel(p, kMemDefault);
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), before);
    EXPECT_FALSE(gfx->Contains(p));
}

TEST(MemoryManager, ReallocationWithAnotherLabelStaysWithTheOwner)
{
    BaseAllocator* gameObjects = GetMemoryManager().GetAllocator(kMemBaseObject);
    const size_t before = gameObjects->GetAllocatedMemorySize();
    char* p = static_cast<char*>(MallocWithLabel(40, 16, kMemBaseObject, 0, "test", 1));
    memset(p, 3, 40);
    // Asked first of the label's allocator ("ALLOC_GFX"), which does not own it.
    char* q = static_cast<char*>(ReallocWithLabel(p, 4000, 16, kMemTexture, 0, "test", 2));
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(OwnerName(q), "ALLOC_GAMEOBJECT");
    EXPECT_EQ(q[39], 3);
    // The old 40 bytes must be gone from the count: had the former block been left behind, the sum
    // would be before + 4040.
    EXPECT_EQ(gameObjects->GetAllocatedMemorySize(), before + 4000);
    FreeWithLabel(q, kMemTexture);
    EXPECT_EQ(gameObjects->GetAllocatedMemorySize(), before);
}

TEST(MemoryManager, ForeignHeapPointersEndInThePlatformHeap)
{
    // Reallocated and released through the platform heap; a sanitizer build
    // would flag any other path.
    void* p = malloc(48);
    // A pointer from malloc belongs to none of the manager's allocators, so the label cannot lead
    // to an owner here or in the release below, which names a different label.
    p = ReallocWithLabel(p, 96, 16, kMemDefault, 0, "test", 1);
    ASSERT_NE(p, nullptr);
    FreeWithLabel(p, kMemBaseObject);
}

TEST(MemoryManager, TemporaryLabelWithoutThreadAllocatorIsServedByDefault)
{
    // A new thread starts without a stack allocator, whatever the test's own thread has set up.
    // The join keeps the checks inside the running test.
    std::thread([] {
        MemoryManager& manager = GetMemoryManager();
        EXPECT_EQ(manager.GetTempAllocator().GetReservedSizeTotal(), 0u);
        EXPECT_STREQ(manager.GetAllocator(kMemDefaultTemp)->GetName(), "ALLOC_DEFAULT");
        void* p = MallocWithLabel(64, 16, kMemSerializationTemp, 0, "test", 1);
        EXPECT_STREQ(OwnerName(p), "ALLOC_DEFAULT");
        FreeWithLabel(p, kMemSerializationTemp);

        // From here on the same label is served from this thread's stack block instead of
        // ALLOC_DEFAULT. The earlier block was released before the switch.
        manager.ThreadInitialize(MemoryManager::kThreadTempSize);
        EXPECT_EQ(manager.GetTempAllocator().GetReservedSizeTotal(), MemoryManager::kThreadTempSize);
        StackAllocator* stack = manager.GetTempAllocator().GetCurrentAllocator();
        ASSERT_NE(stack, nullptr);
        EXPECT_STREQ(stack->GetName(), "ALLOC_TEMP_THREAD");
        // A second call keeps the first block.
        manager.ThreadInitialize(1024);
        EXPECT_EQ(manager.GetTempAllocator().GetCurrentAllocator(), stack);

        void* q = MallocWithLabel(64, 16, kMemSerializationTemp, 0, "test", 1);
        EXPECT_STREQ(OwnerName(q), "ALLOC_TEMP_THREAD");
        EXPECT_GE(static_cast<char*>(q), stack->GetBlockStart());
        EXPECT_LT(static_cast<char*>(q), stack->GetBlockEnd());
        EXPECT_EQ(manager.GetTempAllocator().GetAllocatedMemorySize(), 64u);
        q = ReallocWithLabel(q, 128, 16, kMemSerializationTemp, 0, "test", 2);
        EXPECT_EQ(manager.GetTempAllocator().GetPtrSize(q), 128u);
        // Released before ThreadCleanup, which gives up the stack block that q lies in.
        FreeWithLabel(q, kMemSerializationTemp);
        EXPECT_EQ(manager.GetTempAllocator().GetAllocatedMemorySize(), 0u);

        manager.ThreadCleanup();
        EXPECT_EQ(manager.GetTempAllocator().GetCurrentAllocator(), nullptr);
        EXPECT_EQ(manager.GetTempAllocator().GetReservedSizeTotal(), 0u);
    }).join();
}

TEST(MemoryManager, TempAllocatorWithoutStackAllocatorAnswersNothing)
{
    std::thread([] {
        TLSAllocator& temp = GetMemoryManager().GetTempAllocator();
        // Any valid address will do for the query; with no stack allocator on this thread, the
        // answers must be false and zero and not a null dereference.
        int local = 0;
        EXPECT_FALSE(temp.Contains(&local));
        EXPECT_EQ(temp.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(temp.GetAllocatorSizeTotalUsed(), 0u);
        EXPECT_EQ(temp.GetPeakAllocatedMemorySize(), 0u);
    }).join();
}

TEST(MemoryManager, OverviewReportsTheCallingThreadsStackAllocator)
{
    std::thread([] {
        MemoryManager& manager = GetMemoryManager();
        manager.ThreadInitialize(4096);
        void* p = MallocWithLabel(100, 16, kMemDefaultTemp, 0, "test", 1);
        {
            LogCapture capture;
            // The request is meant to fail, since the failure report is what prints the overview.
            // It returns null, so there is nothing to release. The expected line shows the 100
            // live bytes of p and the 4096 bytes given to ThreadInitialize, so it must come from
            // this thread's allocator.
            MallocWithLabel(kImpossibleSize, 16, kMemDefault, 0, "test", 1);
            EXPECT_EQ(capture.Count("\n[ ALLOC_TEMP_THREAD ] used: 100B | peak: 0B | reserved: 4096B \n"), 1);
        }
        FreeWithLabel(p, kMemDefaultTemp);
        manager.ThreadCleanup();
    }).join();
}
