#pragma once
// The process-wide memory manager: maps every memory label to the allocator
// that serves it, routes allocation, reallocation and release through it and
// reports exhausted memory. Built on first use in a static arena, so static
// initialisers may allocate, and never destroyed.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/OvanaDefaultAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"

class MemoryManager
{
public:
    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    void* Allocate(size_t size, int alignment, int label, int options, const char* file, int line);
    void* Reallocate(void* p, size_t size, int alignment, int label, int options, const char* file, int line);
    void Deallocate(void* p, int label);

    BaseAllocator* GetAllocator(int label);
    BaseAllocator* GetAllocatorContainingPtr(const void* p);

    // Gives the calling thread its own stack allocator for temporary labels.
    void ThreadInitialize(size_t stackSize);
    void ThreadCleanup();
    void FrameMaintenance();

    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetAllocatorAt(int index) const { return m_Allocators[index]; }
    TLSAllocator& GetTempAllocator() { return m_TempAllocator; }
    // Allocation and reallocation calls served by any allocator but the
    // threads' temporary stacks (whose overflow is counted: it goes to the
    // heap), over every thread since start-up. Per-allocator live counts
    // cannot show a block that is made and freed between two readings.
    uint64_t GetHeapAllocationCallCount() const;

    // Raised to a multiple of 16, at least 16.
    static int AdjustAlignment(int alignment) { return ((alignment - 1) | 15) + 1; }

    static constexpr size_t kMainThreadTempSize = 256 * 1024;
    static constexpr size_t kThreadTempSize = 128 * 1024;

private:
    void ReportOutOfMemory(size_t size, int alignment, int label, int line, const char* file);

    static constexpr int kMaxAllocators = 16;

    // Declared in registration order: allocator identifiers follow it.
    TLSAllocator m_TempAllocator;
    OvanaDefaultAllocator m_DefaultAllocator;
    IphoneNewLabelAllocator m_NewDeleteAllocator;
    OvanaDefaultAllocator m_GameObjectAllocator;
    OvanaDefaultAllocator m_GfxAllocator;
    OvanaDefaultAllocator m_ProfilerAllocator;

    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    int m_NumAllocators = 0;
    BaseAllocator* m_LabelToAllocator[kMemLabelCount] = {};
    // Calls of the "IOS new_delete" allocator and of the platform heap; the
    // default allocators count their own under their locks.
    std::atomic<uint64_t> m_PlatformHeapCalls{0};
};

MemoryManager& GetMemoryManager();
