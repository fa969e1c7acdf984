#pragma once
// One bit per 16-byte address over the whole 64-bit address space, in a radix
// table whose nodes exist only above live bits, so an allocator can answer
// "is this one of my live blocks?" for any pointer without a search.
//
// Sections: interface; layout; the inline fast paths (a hit in the cached
// leaf), whose misses go to LiveBlockBitmap.cpp.

#include <cstddef>
#include <cstdint>

// ---- Interface ----------------------------------------------------------------------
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
    // Add and Remove for an address in the cached leaf only, neither making
    // nor freeing a node (Remove of the leaf's last bit is refused); false,
    // with nothing changed, otherwise.
    bool AddInCachedLeaf(uintptr_t address);
    bool RemoveInCachedLeaf(uintptr_t address);
    bool Contains(uintptr_t address) const;

    // Bytes held by the table's nodes.
    size_t GetNodeBytes() const { return m_NodeBytes; }
    // Also adds and subtracts the node bytes in the owner's counter as nodes
    // come and go, so the owner's calls need not compare before and after.
    void AlsoCountNodeBytesIn(size_t* counter) { m_AlsoCountedIn = counter; }

    // ---- Layout ---------------------------------------------------------------------
    // Five inner levels of 10 address bits, then a leaf of 1024 bits.
    static constexpr int kInnerLevels = 5;
    static constexpr int kBitsPerLevel = 10;
    static constexpr int kFanOut = 1 << kBitsPerLevel;
    static constexpr int kLeafWords = kFanOut / 64;

private:
    static constexpr int kGranuleShift = 4;
    static constexpr int kLeafShift = kGranuleShift + kBitsPerLevel;
    static constexpr int kParentShift = kLeafShift + kBitsPerLevel;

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

    static bool IsGranule(uintptr_t address) { return (address & ((uintptr_t(1) << kGranuleShift) - 1)) == 0; }
    static unsigned LeafBit(uintptr_t address) { return (address >> kGranuleShift) & (kFanOut - 1); }
    static uint64_t BitMask(uintptr_t address) { return uint64_t(1) << (LeafBit(address) % 64); }
    static uint64_t& WordOf(Leaf* leaf, uintptr_t address) { return leaf->words[LeafBit(address) / 64]; }
    static uintptr_t LeafKey(uintptr_t address) { return address >> kLeafShift; }
    static uintptr_t ParentKey(uintptr_t address) { return address >> kParentShift; }
    static unsigned IndexAt(uintptr_t address, int level);

    Leaf* FindLeaf(uintptr_t address) const
    {
        if (m_CachedLeaf && m_CachedLeafKey == LeafKey(address))
            return m_CachedLeaf;
        return FindLeafUncached(address);
    }
    Leaf* FindLeafUncached(uintptr_t address) const;
    Inner* FindLeafParent(uintptr_t address) const;
    Leaf* MakePath(uintptr_t address);
    void* MakeNode(size_t bytes);
    // An emptied node (all zero again) is kept as a spare when there is room.
    void FreeNode(void* node, size_t bytes);
    void ReleaseNode(void* node, size_t bytes);
    void CountNodeBytes(size_t bytes, bool made);
    void PruneEmpty(uintptr_t address, void* const* path, int depth);

    Inner* m_Root = nullptr;
    size_t m_NodeBytes = 0;
    size_t* m_AlsoCountedIn = nullptr;
    // Blocks come and go near each other: the last leaf used answers most
    // calls, and the last leaf's parent (16 MiB of addresses) nearly all the
    // rest, without a walk from the root.
    mutable Leaf* m_CachedLeaf = nullptr;
    mutable uintptr_t m_CachedLeafKey = 0;
    mutable Inner* m_CachedParent = nullptr;
    mutable uintptr_t m_CachedParentKey = 0;
    // Emptied nodes kept for the next path: a table whose last block under a
    // node goes and comes back (a batch freed and made again) would otherwise
    // free and zero a node of 8 KiB each time. Spares are not table nodes: they
    // are not in GetNodeBytes.
    static constexpr int kSpareNodes = 4;
    struct Spares
    {
        void* nodes[kSpareNodes] = {};
        int count = 0;
    };
    Spares m_SpareInner;
    Spares m_SpareLeaves;
};

// ---- The inline fast paths ------------------------------------------------------------
inline bool LiveBlockBitmap::Add(uintptr_t address)
{
    Leaf* leaf = FindLeaf(address);
    if (leaf == nullptr && (leaf = MakePath(address)) == nullptr)
        return false;
    WordOf(leaf, address) |= BitMask(address);
    ++leaf->liveCount;
    return true;
}

inline bool LiveBlockBitmap::Remove(uintptr_t address, bool freeEmptyNodes)
{
    Leaf* leaf = IsGranule(address) ? FindLeaf(address) : nullptr;
    if (leaf == nullptr || (WordOf(leaf, address) & BitMask(address)) == 0)
        return false;
    WordOf(leaf, address) &= ~BitMask(address);
    if (--leaf->liveCount == 0 && freeEmptyNodes)
        FreeEmptyNodes(address);
    return true;
}

inline bool LiveBlockBitmap::Contains(uintptr_t address) const
{
    Leaf* leaf = IsGranule(address) ? FindLeaf(address) : nullptr;
    return leaf != nullptr && (WordOf(leaf, address) & BitMask(address)) != 0;
}

inline bool LiveBlockBitmap::AddInCachedLeaf(uintptr_t address)
{
    Leaf* leaf = m_CachedLeaf;
    if (leaf == nullptr || m_CachedLeafKey != LeafKey(address))
        return false;
    WordOf(leaf, address) |= BitMask(address);
    ++leaf->liveCount;
    return true;
}

inline bool LiveBlockBitmap::RemoveInCachedLeaf(uintptr_t address)
{
    Leaf* leaf = m_CachedLeaf;
    if (!IsGranule(address) || leaf == nullptr || m_CachedLeafKey != LeafKey(address) || leaf->liveCount <= 1)
        return false;
    uint64_t& word = WordOf(leaf, address);
    if ((word & BitMask(address)) == 0)
        return false;
    word &= ~BitMask(address);
    --leaf->liveCount;
    return true;
}
