#pragma once
// An ordered pair of pointers -> a number, in constant time, for the touch
// reports of a step: which shape or owner pairs the step has seen already,
// and which the last step saw. Its slots are kept from step to step and
// emptied by a new generation, so a step of as many touches as the last
// allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

class BulletPairIndex
{
public:
    enum : std::uint32_t { kAbsent = 0xFFFFFFFFu };

    // Empties the index, with room for count pairs without growing.
    void Reset(std::size_t count)
    {
        std::size_t wanted = 16;
        while (wanted < 2 * count + 1)
            wanted *= 2;
        if (m_Slots.size() < wanted || ++m_Generation == 0)
        {
            m_Slots.assign(wanted > m_Slots.size() ? wanted : m_Slots.size(), Slot());
            m_Generation = 1;
        }
        m_Mask = m_Slots.size() - 1;
    }

    std::uint32_t Find(const void* a, const void* b) const
    {
        if (m_Slots.empty())
            return kAbsent;
        for (std::size_t at = Hash(a, b) & m_Mask;; at = (at + 1) & m_Mask)
        {
            const Slot& slot = m_Slots[at];
            if (slot.generation != m_Generation)
                return kAbsent;
            if (slot.a == a && slot.b == b)
                return slot.value;
        }
    }

    // The pair's number; a pair not held yet takes value. At most the count
    // given to Reset pairs may be held.
    std::uint32_t Insert(const void* a, const void* b, std::uint32_t value)
    {
        for (std::size_t at = Hash(a, b) & m_Mask;; at = (at + 1) & m_Mask)
        {
            Slot& slot = m_Slots[at];
            if (slot.generation != m_Generation)
            {
                slot = Slot{a, b, value, m_Generation};
                return value;
            }
            if (slot.a == a && slot.b == b)
                return slot.value;
        }
    }

private:
    struct Slot
    {
        const void* a = nullptr;
        const void* b = nullptr;
        std::uint32_t value = 0;
        std::uint32_t generation = 0;
    };

    static std::size_t Hash(const void* a, const void* b)
    {
        const std::uint64_t x = std::uint64_t(reinterpret_cast<std::uintptr_t>(a)) * 0x9E3779B97F4A7C15ull;
        const std::uint64_t y = std::uint64_t(reinterpret_cast<std::uintptr_t>(b)) * 0xC2B2AE3D27D4EB4Full;
        const std::uint64_t h = x ^ (y >> 7) ^ (x >> 29);
        return std::size_t(h ^ (h >> 32));
    }

    std::vector<Slot> m_Slots;
    std::size_t m_Mask = 0;
    std::uint32_t m_Generation = 0;
};
