/*
 * Routes labelled requests to one of six allocators and finds a block's owner again when it is
 * resized or freed. The constructor fills a label table that GetAllocator reads on each call, and
 * the answer for a temporary label depends on whether temporary memory is set up at that moment.
 * The label is therefore only a first guess in Reallocate and Deallocate: on a miss they search
 * the registered allocators, and a block nobody claims is handed to the platform heap. Failed
 * requests end in a report built in one static buffer.
 */
#include "Runtime/Allocator/MemoryManager.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: the label map; construction in the static arena; allocation
// routing; per-thread temporary memory; the out-of-memory report; entry points.

// ---- The label map ----------------------------------------------------------------
namespace
{
// Values index m_Allocators, so their order must match the registered array in the constructor; a
// slot added in only one of the two sends labels to the wrong allocator.
enum AllocatorSlot
{
    kSlotTemp,
    kSlotDefault,
    kSlotNewDelete,
    kSlotGameObject,
    kSlotGfx,
    kSlotProfiler,
};

// The label is used unchecked as an index into m_LabelToAllocator, so it must lie between 0 and
// kMemLabelCount - 1.
struct LabelRoute
{
    int label;
    AllocatorSlot slot;
};

// Exceptions to "named labels to ALLOC_DEFAULT, the rest to the temp allocator".
const LabelRoute kLabelRoutes[] = {
    {kMemNewDelete, kSlotNewDelete},
    {kMemDynamicGeometry, kSlotGfx},
    {kMemVertexData, kSlotGfx},
    {kMemImmediateGeometry, kSlotGfx},
    {kMemGeometry, kSlotGfx},
    {kMemBatchedGeometry, kSlotGfx},
    {kMemTexture, kSlotGfx},
    {kMemBaseObject, kSlotGameObject},
    {kMemProfiler, kSlotProfiler},
    {kMemMemoryProfiler, kSlotProfiler},
    {kMemMemoryProfilerString, kSlotProfiler},
};
} // namespace

// ---- Construction in the static arena ------------------------------------------------
MemoryManager::MemoryManager()
    : m_TempAllocator("ALLOC_TEMP_THREAD"),
      m_DefaultAllocator("ALLOC_DEFAULT"),
      m_NewDeleteAllocator("IOS new_delete"),
      m_GameObjectAllocator("ALLOC_GAMEOBJECT"),
      m_GfxAllocator("ALLOC_GFX"),
      m_ProfilerAllocator("ALLOC_PROFILER")
{
    BaseAllocator* const registered[] = {&m_TempAllocator, &m_DefaultAllocator, &m_NewDeleteAllocator,
                                         &m_GameObjectAllocator, &m_GfxAllocator, &m_ProfilerAllocator};
    for (BaseAllocator* allocator : registered)
        m_Allocators[m_NumAllocators++] = allocator;

    // The broad split comes first because the routes below overwrite single entries of it; in the
    // other order they would be lost.
    for (int label = 0; label < kMemLabelCount; ++label)
        m_LabelToAllocator[label] = label < kMemLabelSeparator ? m_Allocators[kSlotDefault] : m_Allocators[kSlotTemp];
    for (const LabelRoute& route : kLabelRoutes)
        m_LabelToAllocator[route.label] = m_Allocators[route.slot];
}

namespace
{
// Plain bytes need no constructor, so the storage is ready even when another file's static
// initialiser allocates first.
alignas(MemoryManager) unsigned char g_ManagerArena[sizeof(MemoryManager)];
}

MemoryManager& GetMemoryManager()
{
    // The local static makes concurrent first callers wait for a single construction. It holds
    // only a pointer, so no destructor runs at exit and late frees still find the manager.
    static MemoryManager* manager = new (g_ManagerArena) MemoryManager();
    return *manager;
}

// ---- Allocation routing ------------------------------------------------------------
BaseAllocator* MemoryManager::GetAllocator(int label)
{
    if (label < 0)
        return nullptr;
    // A label at or past kMemLabelCount skips the loop and gets null, as a negative one does.
    while (label < kMemLabelCount)
    {
        BaseAllocator* allocator = m_LabelToAllocator[label];
        // Label 0 stays with the temporary allocator even when nothing is reserved there; any
        // other temporary label is then looked up again as kMemDefault.
        if (allocator != &m_TempAllocator || label == 0)
            return allocator;
        if (m_TempAllocator.GetReservedSizeTotal() > 0)
            return allocator;
        label = kMemDefault;
    }
    // No custom allocators are registered in this system.
    return nullptr;
}

BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* p)
{
    // The platform heap's answer is only defined for its own blocks: every
    // allocator that can tell any pointer apart is asked first.
    for (int i = 0; i < m_NumAllocators; ++i)
        if (m_Allocators[i] != &m_NewDeleteAllocator && m_Allocators[i]->Contains(p))
            return m_Allocators[i];
    return m_NewDeleteAllocator.Contains(p) ? &m_NewDeleteAllocator : nullptr;
}

void* MemoryManager::Allocate(size_t size, int alignment, int label, int options, const char* file, int line)
{
    // Null for an empty request is not a failure and is not reported.
    if (size == 0)
        return nullptr;
    BaseAllocator* allocator = GetAllocator(label);
    alignment = AdjustAlignment(alignment);
    void* p = allocator ? allocator->Allocate(size, alignment) : nullptr;
    if (p != nullptr && allocator == &m_NewDeleteAllocator)
        m_PlatformHeapCalls.fetch_add(1, std::memory_order_relaxed);
    // A label without an allocator also ends here, since it leaves p null.
    if (p == nullptr && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return p;
}

void* MemoryManager::Reallocate(void* p, size_t size, int alignment, int label, int options, const char* file, int line)
{
    BaseAllocator* allocator = GetAllocator(label);
    alignment = AdjustAlignment(alignment);
    void* result = nullptr;
    // The label's allocator answers whether it owns p and reallocates in one step.
    if (p == nullptr)
        result = allocator ? allocator->Reallocate(p, size, alignment) : nullptr;
    else if (allocator == nullptr || !allocator->ReallocateIfOwned(p, size, alignment, result))
    {
        // A block made under a different label stays with its owner: the new block comes from that
        // allocator, not from the one the label names.
        allocator = GetAllocatorContainingPtr(p);
        if (allocator == nullptr)
        {
            // Counted here because this path returns before the shared count below.
            m_PlatformHeapCalls.fetch_add(1, std::memory_order_relaxed);
            return realloc(p, size);
        }
        result = allocator->Reallocate(p, size, alignment);
    }
    if (result != nullptr && allocator == &m_NewDeleteAllocator)
        m_PlatformHeapCalls.fetch_add(1, std::memory_order_relaxed);
    if (result == nullptr && size != 0 && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return result;
}

void MemoryManager::Deallocate(void* p, int label)
{
    if (p == nullptr)
        return;
    BaseAllocator* allocator = GetAllocator(label);
    if (allocator != nullptr && allocator->DeallocateIfOwned(p))
        return;
    // The label can miss even when the caller passes the same one. A block made under a temporary
    // label before ThreadInitialize came from the kMemDefault route; freed after it, the label
    // leads to the temporary allocator, which does not own the block, and this search finds the
    // real owner.
    allocator = GetAllocatorContainingPtr(p);
    if (allocator)
        allocator->Deallocate(p);
    else
        free(p);
}

uint64_t MemoryManager::GetHeapAllocationCallCount() const
{
    return m_PlatformHeapCalls.load(std::memory_order_relaxed) + m_DefaultAllocator.GetHeapCallCount() +
           m_GameObjectAllocator.GetHeapCallCount() + m_GfxAllocator.GetHeapCallCount() +
           m_ProfilerAllocator.GetHeapCallCount();
}

// ---- Per-thread temporary memory -------------------------------------------------------
void MemoryManager::ThreadInitialize(size_t stackSize)
{
    // A repeated call on the same thread keeps the existing stack, since replacing it would drop
    // the blocks still on it.
    if (m_TempAllocator.GetReservedSizeTotal() > 0 || m_TempAllocator.GetCurrentAllocator() != nullptr)
        return;
    m_TempAllocator.SetCurrentAllocator(new StackAllocator(stackSize, "ALLOC_TEMP_THREAD"));
}

void MemoryManager::ThreadCleanup()
{
    StackAllocator* allocator = m_TempAllocator.GetCurrentAllocator();
    // Unhooked before the delete, so that nothing routed during or after it can reach a dying
    // stack.
    m_TempAllocator.SetCurrentAllocator(nullptr);
    delete allocator;
}

void MemoryManager::FrameMaintenance()
{
    // Nothing is reclaimed per frame; the thread's temporary memory is only read.
    (void)m_TempAllocator.GetAllocatedMemorySize();
}

// ---- The out-of-memory report -----------------------------------------------------------
namespace
{
// The report is written while memory is exhausted, so it uses no heap memory of
// its own; one report is written at a time and a failure during it stays silent.
constexpr size_t kReportCapacity = 30720;
constexpr size_t kOverviewLineCapacity = 10240;
char g_ReportText[kReportCapacity];
// Guards g_ReportText as well: only the holder of the flag may write or read the buffer.
std::atomic_flag g_ReportInProgress = ATOMIC_FLAG_INIT;

struct ReportWriter
{
    size_t used = 0;

    // The limit includes the terminator. snprintf returns the length it wanted, not what fitted:
    // with a capacity of 10240 and a line of 12000 characters, 10239 are stored and used grows by
    // 10239. It then points at the terminator, which the next call overwrites, so the text stays
    // one string and used stays below kReportCapacity.
    template <class... Args>
    void Append(size_t limit, const char* format, Args... args)
    {
        const size_t room = kReportCapacity - used;
        const size_t capacity = limit < room ? limit : room;
        if (capacity <= 1)
            return;
        const int written = snprintf(g_ReportText + used, capacity, format, args...);
        if (written > 0)
            used += static_cast<size_t>(written) < capacity ? static_cast<size_t>(written) : capacity - 1;
    }
};
} // namespace

void MemoryManager::ReportOutOfMemory(size_t size, int alignment, int label, int line, const char* file)
{
    // A set flag means a report is under way, on another thread or further up this call stack when
    // logging itself runs out of memory. Returning instead of waiting keeps the second case from
    // recursing or hanging.
    if (g_ReportInProgress.test_and_set())
        return;
    ReportWriter report;
    report.Append(kReportCapacity, "%s", "Could not allocate memory: System out of memory!\n");
    report.Append(kReportCapacity, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, alignment,
                  GetMemoryLabelName(label));
    report.Append(kReportCapacity, "Allocation happend at: Line:%d in %s\n", line, file ? file : "");
    report.Append(kReportCapacity, "%s", "Memory overview\n\n");
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        const BaseAllocator* allocator = m_Allocators[i];
        report.Append(kOverviewLineCapacity, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                      allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                      allocator->GetReservedSizeTotal());
    }
    // The text goes in as an argument, so a percent sign in a file path is not read as a format.
    PrintfConsole("%s", g_ReportText);
    LogMessage(g_ReportText, 0, "Runtime/Allocator/MemoryManager", 656, kLogModeOutOfMemory);
    // Released only after both log calls have read the buffer; any earlier, another thread could
    // overwrite the text while it is printed.
    g_ReportInProgress.clear();
}

// ---- Entry points ---------------------------------------------------------------------
void* MallocWithLabel(size_t size, int alignment, int label, int options, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, alignment, label, options, file, line);
}

void* ReallocWithLabel(void* p, size_t size, int alignment, int label, int options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(p, size, alignment, label, options, file, line);
}

void FreeWithLabel(void* p, int label) { GetMemoryManager().Deallocate(p, label); }

// Options of 0 mean a failure is reported and still comes back as null, which NewObjectWithLabel
// checks before constructing.
void* NewWithLabel(size_t size, int label, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, 16, label, 0, file, line);
}
