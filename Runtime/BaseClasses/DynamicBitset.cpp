/*
 * Owns the word array behind the bitset and reallocates it whenever the bit count changes. Old
 * words are copied, new ones filled, and bits past the end cleared, so pointers from words() are
 * stale after a size change.
 */
#include "Runtime/BaseClasses/DynamicBitset.h"

#include <cstring>

dynamic_bitset::~dynamic_bitset()
{
    delete[] m_Words;
}

void dynamic_bitset::resize(uint32_t bitCount, bool value)
{
    if (bitCount == m_BitCount)
        return;
    if (bitCount == 0)
    {
        delete[] m_Words;
        m_Words = nullptr;
        m_BitCount = m_WordCount = 0;
        return;
    }

    const uint32_t wordCount = (bitCount + 31) / 32;
    uint32_t* words = new uint32_t[wordCount];
    const uint32_t fill = value ? 0xFFFFFFFFu : 0u;
    if (wordCount > m_WordCount)
    {
        if (m_WordCount != 0)
            std::memcpy(words, m_Words, m_WordCount * sizeof(uint32_t));
        for (uint32_t w = m_WordCount; w < wordCount; ++w)
            words[w] = fill;
    }
    else
    {
        std::memcpy(words, m_Words, wordCount * sizeof(uint32_t));
    }

    // Growing within or past the old last word: its unused bits become part of
    // the array and must take the new value too.
    if (bitCount > m_BitCount && m_WordCount != 0 && (m_BitCount & 31) != 0)
    {
        // Growing from 5 bits to 40 with value true gives usedMask 0x1F: bits 0 to 4 are kept and
        // 5 to 31 become ones.
        const uint32_t usedMask = (1u << (m_BitCount & 31)) - 1u;
        uint32_t& last = words[m_WordCount - 1];
        last = (last & usedMask) | (fill & ~usedMask);
    }

    delete[] m_Words;
    m_Words = words;
    m_BitCount = bitCount;
    m_WordCount = wordCount;
    // For 40 bits this keeps the low 8 bits of the second word.
    if ((bitCount & 31) != 0)
        m_Words[wordCount - 1] &= (1u << (bitCount & 31)) - 1u;
}
