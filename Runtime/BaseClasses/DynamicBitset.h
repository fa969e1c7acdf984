#pragma once
// Growable bit array used by the class registry's derived-from table and the
// message handler table. Bit i lives in bit (i mod 32) of word i / 32.

#include <cstdint>

class dynamic_bitset
{
public:
    dynamic_bitset() = default;
    ~dynamic_bitset();
    dynamic_bitset(const dynamic_bitset&) = delete;
    dynamic_bitset& operator=(const dynamic_bitset&) = delete;

    // Keeps the existing bits; new bits (and the unused top bits of the old
    // last word) take value.
    void resize(uint32_t bitCount, bool value = false);

    bool test(uint32_t i) const { return (m_Words[i >> 5] >> (i & 31)) & 1u; }
    void set(uint32_t i) { m_Words[i >> 5] |= 1u << (i & 31); }
    void reset(uint32_t i) { m_Words[i >> 5] &= ~(1u << (i & 31)); }
    void set(uint32_t i, bool value)
    {
        if (value)
            set(i);
        else
            reset(i);
    }

    uint32_t size() const { return m_BitCount; }
    uint32_t num_words() const { return m_WordCount; }
    const uint32_t* words() const { return m_Words; }

private:
    uint32_t* m_Words = nullptr;
    uint32_t m_BitCount = 0;
    uint32_t m_WordCount = 0;
};
