#pragma once
// The lock of a default heap allocator, biased towards the thread that uses
// the allocator: nearly every allocation of a busy allocator comes from one
// thread at a time (the main thread during a frame, the loading thread during
// a load), and an atomic exchange, even uncontended, costs about as much as a
// whole platform malloc/free pair. After a long run of holds by one thread,
// that thread becomes the lock's owner and enters and leaves with plain loads
// and stores of its own "inside" count. Any other thread first takes the bias
// away: it clears the owner, makes every thread of the process pass a full
// memory barrier (the membarrier system call, some microseconds) and waits
// until the owner's count is 0. The barrier pairs with the owner's compiler-only
// fence between raising its count and checking it is still the owner: either
// the owner sees the cleared owner and takes the ordinary lock, or the taker
// sees the raised count and waits. Every hold still excludes every other, so
// what the lock guards stays exact. A bias taken away soon after it was given
// doubles the run needed before it is given again, so threads that take turns
// settle on the ordinary lock; one that lasted (a phase of one thread's work,
// such as a load) resets it. Without the system call the bias is never given.

#include <atomic>
#include <cstdint>

#include "Runtime/Allocator/AllocatorSpinLock.h"

namespace allocator_bias
{
// A thread's entry into the biased locks; one per live thread, taken from a
// fixed pool on the thread's first ordinary hold and handed back when it
// ends, so a lock's owner always points at valid memory.
struct alignas(64) ThreadRecord
{
    // Biased holds the thread is inside (only ever one: allocators do not nest).
    std::atomic<uint32_t> inside{0};
    ThreadRecord* nextFree = nullptr;
};

// Null until the thread's first ordinary hold, and again once it has ended.
inline thread_local ThreadRecord* t_Record = nullptr;
} // namespace allocator_bias

class BiasedAllocatorLock
{
public:
    // True when the caller entered as the owner; pass it to Unlock.
    bool Lock()
    {
        if (TryLockAsOwner())
            return true;
        LockOrdinary();
        return false;
    }

    void Unlock(bool asOwner)
    {
        if (asOwner)
            UnlockAsOwner();
        else
            m_Lock.Unlock();
    }

    // Enters only when the calling thread holds the bias; false, with nothing
    // held, otherwise. For fast paths that fall back on Lock.
    bool TryLockAsOwner()
    {
        allocator_bias::ThreadRecord* self = allocator_bias::t_Record;
        if (self == nullptr || m_Owner.load(std::memory_order_relaxed) != self)
            return false;
        self->inside.store(self->inside.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        // The taker's process-wide barrier stands in for a hardware fence here.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (m_Owner.load(std::memory_order_relaxed) == self)
            return true;
        self->inside.store(self->inside.load(std::memory_order_relaxed) - 1, std::memory_order_release);
        return false;
    }

    void UnlockAsOwner()
    {
        allocator_bias::ThreadRecord* self = allocator_bias::t_Record;
        self->inside.store(self->inside.load(std::memory_order_relaxed) - 1, std::memory_order_release);
    }

    // For tests: whether some thread holds the bias now, and whether one can.
    bool IsBiased() const { return m_Owner.load(std::memory_order_relaxed) != nullptr; }
    static bool BiasAvailable();

    // Holds by one thread in a row before it is given the bias, at first and at most.
    static constexpr uint32_t kFirstRunForBias = 256;
    static constexpr uint32_t kLongestRunForBias = 1u << 16;
    // A bias that lasted this long has paid for taking it away many times over.
    static constexpr int64_t kLastingBiasNanoseconds = 1000000;

private:
    void LockOrdinary();
    void TakeBiasFrom(allocator_bias::ThreadRecord* owner);

    std::atomic<allocator_bias::ThreadRecord*> m_Owner{nullptr};
    AllocatorSpinLock m_Lock;
    // Changed only under m_Lock.
    allocator_bias::ThreadRecord* m_LastHolder = nullptr;
    uint32_t m_HoldsInARow = 0;
    uint32_t m_RunForBias = kFirstRunForBias;
    int64_t m_BiasGivenAt = 0;
};

class BiasedAllocatorLockGuard
{
public:
    explicit BiasedAllocatorLockGuard(BiasedAllocatorLock& lock) : m_Lock(lock), m_AsOwner(lock.Lock()) {}
    ~BiasedAllocatorLockGuard() { m_Lock.Unlock(m_AsOwner); }
    BiasedAllocatorLockGuard(const BiasedAllocatorLockGuard&) = delete;
    BiasedAllocatorLockGuard& operator=(const BiasedAllocatorLockGuard&) = delete;

private:
    BiasedAllocatorLock& m_Lock;
    const bool m_AsOwner;
};
