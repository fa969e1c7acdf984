#pragma once
// Atomic operations on 32-bit counters, each with a full barrier.

inline int AtomicAdd(volatile int* value, int amount) { return __atomic_add_fetch(value, amount, __ATOMIC_SEQ_CST); }
inline int AtomicIncrement(volatile int* value) { return AtomicAdd(value, 1); }
inline int AtomicDecrement(volatile int* value) { return AtomicAdd(value, -1); }
inline int AtomicLoad(const volatile int* value) { return __atomic_load_n(value, __ATOMIC_SEQ_CST); }
inline void AtomicStore(volatile int* value, int newValue) { __atomic_store_n(value, newValue, __ATOMIC_SEQ_CST); }

// True when *value was expected and is now newValue.
inline bool AtomicCompareExchange(volatile int* value, int newValue, int expected)
{
    return __atomic_compare_exchange_n(value, &expected, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

inline void AtomicMemoryBarrier() { __atomic_thread_fence(__ATOMIC_SEQ_CST); }
