#pragma once
// The allocator interface the vektrum core builds everything through, the
// chained arena that holds constant blobs, and the typed construction
// helpers.

#include <cstddef>
#include <cstdint>
#include <new>

namespace vektrum
{
namespace memory
{
class Allocator
{
public:
    virtual ~Allocator() = default;
    // ptr rounded up to the next multiple of align (a power of two).
    virtual void* AlignAddress(void* ptr, std::size_t align) const;
    virtual void* Allocate(std::size_t size, std::size_t align) = 0;
    // Null is accepted.
    virtual void Deallocate(void* ptr) = 0;
    // Called before every typed construction; allocation does not depend on it.
    virtual void RecordAllocation(std::size_t size, std::size_t count, std::size_t align, const char* typeName,
                                  const char* file, int line);
};

// An arena of chained blocks: it only grows, and is released as a whole.
class ChainedAllocator : public Allocator
{
public:
    explicit ChainedAllocator(std::uint32_t blockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() override { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(std::size_t size, std::size_t align) override;
    // Memory returns only through Reset.
    void Deallocate(void*) override {}
    // Opens a block of at least `bytes` usable bytes (exactly `bytes` on an
    // empty chain) and moves the cursor to it; 0 does nothing.
    void Reserve(std::size_t bytes);
    void Reset();

    bool IsEmpty() const { return m_Head == nullptr; }
    std::uint32_t GetBlockSize() const { return m_BlockSize; }
    // Bytes handed out since the last Reset, alignment padding included.
    std::size_t GetAllocatedBytes() const { return m_AllocatedBytes; }
    // Usable bytes of every block of the chain.
    std::size_t GetReservedBytes() const;
    int GetBlockCount() const;

private:
    struct Block
    {
        Block* next;
        char* data;
        std::size_t size;
    };
    Block* OpenBlock(std::size_t usable);

    Block* m_Head = nullptr;
    Block* m_Current = nullptr;
    char* m_Cursor = nullptr;
    std::uint32_t m_BlockSize;
    std::size_t m_AllocatedBytes = 0;
};

// One T through the allocator, value-initialised by its constructor; null
// when the allocator has nothing.
template <class T>
T* Construct(Allocator& allocator)
{
    allocator.RecordAllocation(sizeof(T), 1, alignof(T), "unknow", nullptr, 0);
    void* memory = allocator.Allocate(sizeof(T), alignof(T));
    return memory != nullptr ? new (memory) T() : nullptr;
}

// n objects; 0 asks the allocator for nothing and gives null.
template <class T>
T* ConstructArray(Allocator& allocator, std::size_t count)
{
    if (count == 0)
        return nullptr;
    allocator.RecordAllocation(sizeof(T) * count, count, alignof(T), "unknow", nullptr, 0);
    void* memory = allocator.Allocate(sizeof(T) * count, alignof(T));
    if (memory == nullptr)
        return nullptr;
    T* objects = static_cast<T*>(memory);
    for (std::size_t i = 0; i < count; ++i)
        new (objects + i) T();
    return objects;
}
} // namespace memory
} // namespace vektrum
