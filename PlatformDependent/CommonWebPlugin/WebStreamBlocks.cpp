/*
 * Stores a stream's data in separately allocated blocks reached through an array of pointers.
 * Allocate builds the complete set before it publishes the array, Write copies bytes in by
 * absolute position, and Free withdraws the array before releasing the memory.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamBlocks.h"

#include <algorithm>
#include <cstring>

#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void* AllocateOrNull(std::size_t size)
{
    return MallocWithLabel(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, OVANA_SOURCE_FILE, __LINE__);
}
} // namespace

bool WebStreamBlocks::Allocate(std::uint32_t totalSize)
{
    Free();
    // 250000 bytes give 2 + 1 = 3 blocks. An exact multiple such as 204800 also gives 3, and a
    // size of 0 still gives one.
    const std::uint32_t count = totalSize / kWebStreamBlockSize + 1;
    std::uint8_t** array = static_cast<std::uint8_t**>(AllocateOrNull(sizeof(std::uint8_t*) * count));
    if (array == nullptr)
    {
        PrintfConsole("Could not allocate decompress buffer blocks array (size %d)\n", static_cast<int>(totalSize));
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        array[i] = static_cast<std::uint8_t*>(AllocateOrNull(kWebStreamBlockSize));
        if (array[i] == nullptr)
        {
            PrintfConsole("Could not allocate small decompress buffer block (size %d)\n",
                          static_cast<int>(kWebStreamBlockSize));
            // Only the entries below i hold blocks; those after it are uninitialised and must not
            // be freed.
            for (std::uint32_t j = 0; j < i; ++j)
                FreeWithLabel(array[j], kMemFile);
            FreeWithLabel(array, kMemFile);
            return false;
        }
    }
    m_Count = count;
    // The release store pairs with the acquire load in GetArray, so a reader that sees the array
    // also sees its block pointers.
    m_Array.store(array, std::memory_order_release);
    return true;
}

void WebStreamBlocks::Write(std::uint32_t position, const std::uint8_t* data, std::uint32_t size)
{
    std::uint8_t** array = GetArray();
    while (size > 0)
    {
        const std::uint32_t offset = position % kWebStreamBlockSize;
        // Cuts the copy at the block edge: 5000 bytes at position 100000 become 2400 in block 0
        // and 2600 in block 1.
        const std::uint32_t piece = std::min(size, kWebStreamBlockSize - offset);
        std::memcpy(array[position / kWebStreamBlockSize] + offset, data, piece);
        position += piece;
        data += piece;
        size -= piece;
    }
}

void WebStreamBlocks::Free()
{
    // Leaves null behind, so a repeated Free returns early.
    std::uint8_t** array = m_Array.exchange(nullptr);
    if (array == nullptr)
        return;
    for (std::uint32_t i = 0; i < m_Count; ++i)
        FreeWithLabel(array[i], kMemFile);
    FreeWithLabel(array, kMemFile);
    m_Count = 0;
}
