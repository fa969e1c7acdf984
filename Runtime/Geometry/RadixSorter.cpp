/*
 * Sorts indices and leaves the keys in place. Each pass counts one key byte, turns the counts into
 * start offsets and deals the ranks into the scratch array, which then becomes the rank array.
 */
#include "Runtime/Geometry/RadixSorter.h"

#include <cstring>

RadixSorter& RadixSorter::Sort(const std::int32_t* keys, std::uint32_t count)
{
    // A new key count starts from the input order.
    if (m_Ranks.size() != count)
    {
        m_Ranks.resize_uninitialized(count);
        for (std::uint32_t i = 0; i < count; ++i)
            m_Ranks[i] = i;
    }
    bool ordered = true;
    // Equal keys count as ordered, which keeps their earlier order. A count of 0 also returns
    // here, before key 0 is read below.
    for (std::uint32_t i = 1; i < count && ordered; ++i)
        ordered = keys[m_Ranks[i - 1]] <= keys[m_Ranks[i]];
    if (ordered)
        return *this;

    m_Scratch.resize_uninitialized(count);
    std::uint32_t histogram[256];
    for (int pass = 0; pass < 4; ++pass)
    {
        const int shift = pass * 8;
        // The sign bit flipped: negative keys come before positive ones.
        const std::uint32_t flip = pass == 3 ? 0x80u : 0u;
        auto byteOf = [&](std::uint32_t index) {
            return ((std::uint32_t(keys[index]) >> shift) & 0xFFu) ^ flip;
        };
        std::memset(histogram, 0, sizeof(histogram));
        for (std::uint32_t i = 0; i < count; ++i)
            ++histogram[byteOf(i)];
        // When all keys share this byte the pass would change nothing; keys from 0 to 255 need
        // only pass 0.
        if (histogram[byteOf(0)] == count)
            continue;
        std::uint32_t offsets[256];
        std::uint32_t running = 0;
        for (int b = 0; b < 256; ++b)
        {
            offsets[b] = running;
            running += histogram[b];
        }
        for (std::uint32_t i = 0; i < count; ++i)
        {
            // Reading in current rank order makes the pass stable.
            const std::uint32_t index = m_Ranks[i];
            m_Scratch[offsets[byteOf(index)]++] = index;
        }
        m_Ranks.swap(m_Scratch);
    }
    return *this;
}
