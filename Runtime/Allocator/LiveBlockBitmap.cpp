#include "Runtime/Allocator/LiveBlockBitmap.h"

#include <initializer_list>

#include "Runtime/Allocator/LowLevelAllocator.h"

// Level 0 is the root (address bits 63..54), level 4 holds leaves (23..14),
// a leaf covers bits 13..4. path[level] below is the node at that level,
// path[kInnerLevels] the leaf.
//
// Sections: destruction; nodes; lookup past the cached leaf; growth; pruning.

// ---- Destruction ----------------------------------------------------------------------
LiveBlockBitmap::~LiveBlockBitmap()
{
    // Only reached when the owner goes away; release whatever is left.
    struct Walker
    {
        LiveBlockBitmap* self;
        void Free(Inner* node, int level)
        {
            for (void* child : node->children)
            {
                if (child == nullptr)
                    continue;
                if (level + 1 < kInnerLevels)
                    Free(static_cast<Inner*>(child), level + 1);
                else
                    self->ReleaseNode(child, sizeof(Leaf));
            }
            self->ReleaseNode(node, sizeof(Inner));
        }
    };
    if (m_Root)
        Walker{this}.Free(m_Root, 0);
    for (Spares* spares : {&m_SpareInner, &m_SpareLeaves})
        while (spares->count > 0)
            LowLevelAllocator::Free(spares->nodes[--spares->count]);
}

// ---- Nodes ------------------------------------------------------------------------------
unsigned LiveBlockBitmap::IndexAt(uintptr_t address, int level)
{
    const int shift = kLeafShift + (kInnerLevels - 1 - level) * kBitsPerLevel;
    return (address >> shift) & (kFanOut - 1);
}

void* LiveBlockBitmap::MakeNode(size_t bytes)
{
    Spares& spares = bytes == sizeof(Inner) ? m_SpareInner : m_SpareLeaves;
    void* node;
    if (spares.count > 0)
        // A spare is used as a new zeroed block would be, failures injected by
        // tests included.
        node = LowLevelAllocator::TakeInjectedCallocFailure() ? nullptr : spares.nodes[--spares.count];
    else
        node = LowLevelAllocator::Calloc(1, bytes);
    if (node)
        CountNodeBytes(bytes, true);
    return node;
}

void LiveBlockBitmap::FreeNode(void* node, size_t bytes)
{
    Spares& spares = bytes == sizeof(Inner) ? m_SpareInner : m_SpareLeaves;
    CountNodeBytes(bytes, false);
    // Freed only once empty: every child pointer or bit is clear again.
    if (spares.count < kSpareNodes)
        spares.nodes[spares.count++] = node;
    else
        LowLevelAllocator::Free(node);
}

void LiveBlockBitmap::ReleaseNode(void* node, size_t bytes)
{
    LowLevelAllocator::Free(node);
    CountNodeBytes(bytes, false);
}

void LiveBlockBitmap::CountNodeBytes(size_t bytes, bool made)
{
    m_NodeBytes = made ? m_NodeBytes + bytes : m_NodeBytes - bytes;
    if (m_AlsoCountedIn != nullptr)
        *m_AlsoCountedIn = made ? *m_AlsoCountedIn + bytes : *m_AlsoCountedIn - bytes;
}

// ---- Lookup past the cached leaf ------------------------------------------------------
LiveBlockBitmap::Inner* LiveBlockBitmap::FindLeafParent(uintptr_t address) const
{
    if (m_CachedParent && m_CachedParentKey == ParentKey(address))
        return m_CachedParent;
    Inner* node = m_Root;
    for (int level = 0; node && level + 1 < kInnerLevels; ++level)
        node = static_cast<Inner*>(node->children[IndexAt(address, level)]);
    if (node)
    {
        m_CachedParent = node;
        m_CachedParentKey = ParentKey(address);
    }
    return node;
}

LiveBlockBitmap::Leaf* LiveBlockBitmap::FindLeafUncached(uintptr_t address) const
{
    const Inner* parent = FindLeafParent(address);
    if (parent == nullptr)
        return nullptr;
    Leaf* leaf = static_cast<Leaf*>(parent->children[IndexAt(address, kInnerLevels - 1)]);
    if (leaf)
    {
        m_CachedLeaf = leaf;
        m_CachedLeafKey = LeafKey(address);
    }
    return leaf;
}

// ---- Growth ----------------------------------------------------------------------------
// Creates the missing nodes of the address's path; null, with the table as it
// was, when one cannot be made.
LiveBlockBitmap::Leaf* LiveBlockBitmap::MakePath(uintptr_t address)
{
    // Leaves come and go far more often than inner nodes: when only the leaf
    // is missing it is hung under its parent without a walk.
    if (Inner* parent = FindLeafParent(address))
    {
        void*& slot = parent->children[IndexAt(address, kInnerLevels - 1)];
        if ((slot = MakeNode(sizeof(Leaf))) == nullptr)
            return nullptr;
        ++parent->liveCount;
        m_CachedLeaf = static_cast<Leaf*>(slot);
        m_CachedLeafKey = LeafKey(address);
        return m_CachedLeaf;
    }
    void* path[kInnerLevels + 1] = {};
    if (m_Root == nullptr && (m_Root = static_cast<Inner*>(MakeNode(sizeof(Inner)))) == nullptr)
        return nullptr;
    path[0] = m_Root;
    for (int level = 0; level < kInnerLevels; ++level)
    {
        Inner* parent = static_cast<Inner*>(path[level]);
        void*& child = parent->children[IndexAt(address, level)];
        if (child == nullptr)
        {
            child = MakeNode(level + 1 == kInnerLevels ? sizeof(Leaf) : sizeof(Inner));
            if (child == nullptr)
            {
                PruneEmpty(address, path, level + 1);
                return nullptr;
            }
            ++parent->liveCount;
        }
        path[level + 1] = child;
    }
    m_CachedParent = static_cast<Inner*>(path[kInnerLevels - 1]);
    m_CachedParentKey = ParentKey(address);
    m_CachedLeaf = static_cast<Leaf*>(path[kInnerLevels]);
    m_CachedLeafKey = LeafKey(address);
    return m_CachedLeaf;
}

// ---- Pruning ---------------------------------------------------------------------------
void LiveBlockBitmap::FreeEmptyNodes(uintptr_t address)
{
    // An emptied leaf under the cached parent is unhooked without a walk; only
    // when the parent empties too is the path from the root needed.
    if (m_CachedParent && m_CachedParentKey == ParentKey(address))
    {
        Inner* parent = m_CachedParent;
        void*& slot = parent->children[IndexAt(address, kInnerLevels - 1)];
        Leaf* leaf = static_cast<Leaf*>(slot);
        if (leaf == nullptr || leaf->liveCount != 0)
            return;
        if (leaf == m_CachedLeaf)
            m_CachedLeaf = nullptr;
        FreeNode(leaf, sizeof(Leaf));
        slot = nullptr;
        if (--parent->liveCount != 0)
            return;
    }
    void* path[kInnerLevels + 1];
    int depth = 0;
    for (void* node = m_Root; node != nullptr && depth <= kInnerLevels; ++depth)
    {
        path[depth] = node;
        node = depth < kInnerLevels ? static_cast<Inner*>(node)->children[IndexAt(address, depth)] : nullptr;
    }
    PruneEmpty(address, path, depth);
}

// Frees, from the bottom up, the nodes of the path (depth entries) that hold
// nothing; a node that still holds something keeps its ancestors.
void LiveBlockBitmap::PruneEmpty(uintptr_t address, void* const* path, int depth)
{
    for (int level = depth - 1; level >= 0; --level)
    {
        const bool isLeaf = level == kInnerLevels;
        const uint32_t live = isLeaf ? static_cast<Leaf*>(path[level])->liveCount
                                     : static_cast<Inner*>(path[level])->liveCount;
        if (live != 0)
            return;
        if (path[level] == m_CachedLeaf)
            m_CachedLeaf = nullptr;
        if (path[level] == m_CachedParent)
            m_CachedParent = nullptr;
        FreeNode(path[level], isLeaf ? sizeof(Leaf) : sizeof(Inner));
        if (level == 0)
        {
            m_Root = nullptr;
            return;
        }
        Inner* parent = static_cast<Inner*>(path[level - 1]);
        parent->children[IndexAt(address, level - 1)] = nullptr;
        --parent->liveCount;
    }
}

