// The platform heap under the engine's blocks: the part it grows for them
// asks the system for large pages.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Allocator/LowLevelAllocator.h"

// A sanitizer serves the platform heap's calls from memory of its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OVANA_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OVANA_SANITIZER_HEAP 1
#endif
#endif
#ifndef OVANA_SANITIZER_HEAP
#define OVANA_SANITIZER_HEAP 0
#endif

namespace
{
// The VmFlags line of the mapping that holds the address, or "" when none does.
std::string FlagsOfMappingHolding(const void* address)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line))
    {
        uintptr_t begin = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> begin >> dash >> end && dash == '-')
        {
            inside = begin <= at && at < end;
            continue;
        }
        if (inside && line.compare(0, 8, "VmFlags:") == 0)
            return line;
    }
    return "";
}
} // namespace

TEST(LowLevelAllocator, TheHeapGrownForBlocksAsksForLargePages)
{
    if (OVANA_SANITIZER_HEAP)
        GTEST_SKIP() << "the sanitizer's heap is not the platform heap";
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "the system has no large pages on request";
    // Blocks well below the size the heap maps on its own, more in all than
    // any earlier test left free: the heap has to grow for them.
    std::vector<void*> blocks;
    for (int i = 0; i < 48; ++i)
        blocks.push_back(LowLevelAllocator::Malloc(1 << 20));
    const std::string flags = FlagsOfMappingHolding(blocks.back());
    for (void* block : blocks)
        LowLevelAllocator::Free(block);
    ASSERT_FALSE(flags.empty());
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
}
