#pragma once
// ActivationIndex: the activation queue's map from instance ID to node. Every
// object a load reads is inserted once and dropped with the whole queue, so
// the table is built for that: open addressing with linear probing (an insert
// is a hash, one or two slot reads and a store), removal by shifting the
// following run back (no erased markers to probe past), and emptying by a new
// generation number instead of rewriting the table. A slot is in use only
// while its generation is the table's.
//
// Not locked: the activation queue's owner guards it.

#include <cstddef>
#include <cstdint>

template <class Value>
class ActivationIndex
{
public:
    ActivationIndex() = default;
    ~ActivationIndex();
    ActivationIndex(const ActivationIndex&) = delete;
    ActivationIndex& operator=(const ActivationIndex&) = delete;

    // Adds or replaces the key's value. False, with nothing changed, when the
    // table is full and could not grow (no memory).
    bool Set(int32_t key, Value* value);
    Value* Find(int32_t key) const;
    // Drops the key when it maps to `value`.
    void EraseIfMapsTo(int32_t key, const Value* value);
    // Every key goes; the table keeps its size.
    void Clear();
    // Room for `count` keys in all without growing on the way.
    bool Reserve(size_t count);

    size_t Size() const { return m_Size; }
    size_t SlotCount() const { return m_Mask + 1; }

private:
    struct Slot
    {
        int32_t key;
        uint32_t generation;
        Value* value;
    };
    static constexpr size_t kMinimumSlots = 64;

    // Instance IDs are even and a load's come in runs: short runs keep
    // neighbouring slots, so a file's objects, inserted in ID order, fill a
    // few cache lines one after the other, while the multiplier spreads the
    // runs over the table (the top bits of the product are the best mixed).
    static constexpr int kRunBits = 3;
    size_t Home(int32_t key) const
    {
        const uint32_t id = static_cast<uint32_t>(key) >> 1;
        const uint64_t run = static_cast<uint64_t>(id >> kRunBits) * 0x9E3779B97F4A7C15ull;
        return ((static_cast<size_t>(run >> m_Shift) << kRunBits) | (id & ((1u << kRunBits) - 1))) & m_Mask;
    }
    bool InUse(const Slot& slot) const { return slot.generation == m_Generation; }
    bool Grow(size_t slotCount);

    Slot* m_Slots = nullptr;
    size_t m_Mask = 0;
    int m_Shift = 63;
    size_t m_Size = 0;
    // Starts above 0, so the zeroed slots of a new table are all free.
    uint32_t m_Generation = 1;
};

// ---- Inline paths ---------------------------------------------------------
template <class Value>
inline bool ActivationIndex<Value>::Set(int32_t key, Value* value)
{
    // At most half full, so a probe is short. A table that cannot grow goes
    // on filling while a slot is free, so every probe still ends.
    if ((m_Size + 1) * 2 > SlotCount() && !Grow(SlotCount() * 2 > kMinimumSlots ? SlotCount() * 2 : kMinimumSlots) &&
        m_Size + 1 >= SlotCount())
        return false;
    for (size_t i = Home(key);; i = (i + 1) & m_Mask)
    {
        Slot& slot = m_Slots[i];
        if (!InUse(slot))
        {
            slot = Slot{key, m_Generation, value};
            ++m_Size;
            return true;
        }
        if (slot.key == key)
        {
            slot.value = value;
            return true;
        }
    }
}

template <class Value>
inline Value* ActivationIndex<Value>::Find(int32_t key) const
{
    if (m_Size == 0)
        return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & m_Mask)
    {
        const Slot& slot = m_Slots[i];
        if (!InUse(slot))
            return nullptr;
        if (slot.key == key)
            return slot.value;
    }
}
