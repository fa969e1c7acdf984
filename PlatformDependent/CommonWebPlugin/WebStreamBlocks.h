#pragma once
// The 102400-byte blocks a memory file stream keeps its data in: allocated
// once for the whole size (size / 102400 + 1 blocks), so decoded data never
// moves and the persistent manager can read files straight out of them.

#include <atomic>
#include <cstdint>

class WebStreamBlocks
{
public:
    WebStreamBlocks() = default;
    ~WebStreamBlocks() { Free(); }
    WebStreamBlocks(const WebStreamBlocks&) = delete;
    WebStreamBlocks& operator=(const WebStreamBlocks&) = delete;

    // False (after the console message) when memory is short.
    bool Allocate(std::uint32_t totalSize);
    // The caller keeps position + size within the allocated size.
    void Write(std::uint32_t position, const std::uint8_t* data, std::uint32_t size);
    void Free();

    // Read by the main thread while the stream's thread fills the blocks.
    std::uint8_t** GetArray() const { return m_Array.load(std::memory_order_acquire); }

private:
    std::atomic<std::uint8_t**> m_Array{nullptr};
    std::uint32_t m_Count = 0;
};
