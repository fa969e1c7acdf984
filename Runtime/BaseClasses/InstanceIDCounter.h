#pragma once
// A source of instance IDs: moved by a fixed even step before each use, so every
// value is even and -1, -2 (the instance-ID map's reserved keys) never appear.
// Run-time objects count down from -10; file-bound objects (the persistent
// manager's remapper) count up from 0.

#include <cstdint>

class InstanceIDCounter
{
public:
    constexpr InstanceIDCounter(int32_t start, int32_t step) : m_Current(start), m_Step(step) {}

    int32_t Next()
    {
        m_Current += m_Step;
        return m_Current;
    }
    int32_t Current() const { return m_Current; }

    // Moves the counter to limit unless it has already gone past it in its
    // direction of travel; done once the global managers are loaded.
    void AdvanceTo(int32_t limit)
    {
        if (m_Step < 0 ? m_Current > limit : m_Current < limit)
            m_Current = limit;
    }

private:
    int32_t m_Current;
    int32_t m_Step;
};

enum : int32_t
{
    kRuntimeInstanceIDStart = -10,
    kRuntimeInstanceIDStep = -2,
    kRuntimeInstanceIDAfterGlobalManagers = -10000,
    kFileInstanceIDStart = 0,
    kFileInstanceIDStep = 2,
    kFileInstanceIDAfterGlobalManagers = 10000,
};

inline InstanceIDCounter MakeRuntimeInstanceIDCounter()
{
    return InstanceIDCounter(kRuntimeInstanceIDStart, kRuntimeInstanceIDStep);
}

inline InstanceIDCounter MakeFileInstanceIDCounter()
{
    return InstanceIDCounter(kFileInstanceIDStart, kFileInstanceIDStep);
}
