#include "Runtime/Serialize/ActivationIndex.h"

#include <cstdlib>

#include "Runtime/Serialize/ActivationQueue.h"

template <class Value>
ActivationIndex<Value>::~ActivationIndex()
{
    std::free(m_Slots);
}

template <class Value>
bool ActivationIndex<Value>::Grow(size_t slotCount)
{
    Slot* slots = static_cast<Slot*>(std::calloc(slotCount, sizeof(Slot)));
    if (slots == nullptr)
        return false;
    Slot* const old = m_Slots;
    const size_t oldCount = old != nullptr ? SlotCount() : 0;
    const uint32_t oldGeneration = m_Generation;
    m_Slots = slots;
    m_Mask = slotCount - 1;
    // The run number takes the bits above the slot bits within a run.
    m_Shift = 64 - __builtin_ctzll(static_cast<unsigned long long>(slotCount)) + kRunBits;
    m_Generation = 1;
    m_Size = 0;
    for (size_t i = 0; i < oldCount; ++i)
    {
        if (old[i].generation == oldGeneration)
            Set(old[i].key, old[i].value);
    }
    std::free(old);
    return true;
}

template <class Value>
bool ActivationIndex<Value>::Reserve(size_t count)
{
    size_t slotCount = SlotCount() > kMinimumSlots ? SlotCount() : kMinimumSlots;
    while (count * 2 > slotCount)
        slotCount *= 2;
    return (m_Slots != nullptr && slotCount == SlotCount()) || Grow(slotCount);
}

template <class Value>
void ActivationIndex<Value>::EraseIfMapsTo(int32_t key, const Value* value)
{
    if (m_Size == 0)
        return;
    size_t hole = Home(key);
    for (;; hole = (hole + 1) & m_Mask)
    {
        const Slot& slot = m_Slots[hole];
        if (!InUse(slot))
            return;
        if (slot.key == key)
            break;
    }
    if (m_Slots[hole].value != value)
        return;
    // Later slots of the run whose home is not between the hole and them
    // move back into it, so every key stays reachable from its home.
    for (size_t next = (hole + 1) & m_Mask;; next = (next + 1) & m_Mask)
    {
        Slot& slot = m_Slots[next];
        if (!InUse(slot))
            break;
        const size_t home = Home(slot.key);
        const bool staysPut = ((next - home) & m_Mask) < ((next - hole) & m_Mask);
        if (!staysPut)
        {
            m_Slots[hole] = slot;
            hole = next;
        }
    }
    m_Slots[hole].generation = m_Generation - 1;
    --m_Size;
}

template <class Value>
void ActivationIndex<Value>::Clear()
{
    m_Size = 0;
    ++m_Generation;
    // After 2^32 clears an old slot's generation could come round again.
    if (m_Generation == 0)
    {
        for (size_t i = 0; m_Slots != nullptr && i < SlotCount(); ++i)
            m_Slots[i].generation = 0;
        m_Generation = 1;
    }
}

template class ActivationIndex<ActivationQueue::Node>;
