#pragma once
// One bit per 16-byte address over the whole 64-bit address space, in a radix
// table whose nodes exist only above live bits, so an allocator can answer
// "is this one of my live blocks?" for any pointer without a search.

#include <cstddef>
#include <cstdint>

class LiveBlockBitmap
{
public:
    LiveBlockBitmap() = default;
    ~LiveBlockBitmap();
    LiveBlockBitmap(const LiveBlockBitmap&) = delete;
    LiveBlockBitmap& operator=(const LiveBlockBitmap&) = delete;

    // False when a node could not be made (nothing is recorded then).
    bool Add(uintptr_t address);
    // Clears the address's bit; false, with nothing changed, when it was not
    // set, so one lookup both answers and removes. Without freeEmptyNodes the
    // nodes above it stay even when empty, so adding the address again cannot fail.
    bool Remove(uintptr_t address, bool freeEmptyNodes = true);
    // Frees the empty nodes left on the address's path.
    void FreeEmptyNodes(uintptr_t address);
    bool Contains(uintptr_t address) const;

    // Bytes held by the table's nodes.
    size_t GetNodeBytes() const { return m_NodeBytes; }

    // Five inner levels of 10 address bits, then a leaf of 1024 bits.
    static constexpr int kInnerLevels = 5;
    static constexpr int kBitsPerLevel = 10;
    static constexpr int kFanOut = 1 << kBitsPerLevel;
    static constexpr int kLeafWords = kFanOut / 64;

private:
    // An inner node counts its present children, a leaf its set bits; a node
    // whose count drops to 0 is freed.
    struct Inner
    {
        uint32_t liveCount;
        void* children[kFanOut];
    };
    struct Leaf
    {
        uint32_t liveCount;
        uint64_t words[kLeafWords];
    };

    static unsigned IndexAt(uintptr_t address, int level);
    Leaf* FindLeaf(uintptr_t address) const;
    Inner* FindLeafParent(uintptr_t address) const;
    Leaf* MakePath(uintptr_t address);
    void* MakeNode(size_t bytes);
    void FreeNode(void* node, size_t bytes);
    void PruneEmpty(uintptr_t address, void* const* path, int depth);

    Inner* m_Root = nullptr;
    size_t m_NodeBytes = 0;
    // Blocks come and go near each other: the last leaf used answers most
    // calls, and the last leaf's parent (16 MiB of addresses) nearly all the
    // rest, without a walk from the root.
    mutable Leaf* m_CachedLeaf = nullptr;
    mutable uintptr_t m_CachedLeafKey = 0;
    mutable Inner* m_CachedParent = nullptr;
    mutable uintptr_t m_CachedParentKey = 0;
};
