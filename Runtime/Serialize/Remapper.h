#pragma once
// Remapper: the two-way mapping between stored objects, named by (file index,
// path ID), and their instance IDs, plus the reserved block of instance IDs
// that one file's objects use while a level load reads them. Owned by the
// persistent manager, which guards it with its file mutex.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Allocator/PoolAllocator.h"

struct SerializedObjectIdentifier
{
    int32_t fileIndex;
    int32_t pathID;

    bool operator<(const SerializedObjectIdentifier& other) const
    {
        return fileIndex != other.fileIndex ? fileIndex < other.fileIndex : pathID < other.pathID;
    }
    bool operator==(const SerializedObjectIdentifier& other) const
    {
        return fileIndex == other.fileIndex && pathID == other.pathID;
    }
};

// A map node: the tree links (colour word and three pointers) and a 12-byte
// pair; 28 bytes on a 32-bit target, wider with 64-bit pointers.
constexpr size_t AlignToPointer(size_t size) { return (size + alignof(void*) - 1) & ~(alignof(void*) - 1); }
constexpr size_t kRemapperPoolBlockSize = AlignToPointer(AlignToPointer(sizeof(int)) + 3 * sizeof(void*) + 12);
constexpr size_t kRemapperPoolBubbleSize = 16384;

class Remapper
{
public:
    Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    // 0 for file index -1. Inside an open reserved block the ID is computed and
    // not recorded; otherwise the pair keeps its ID for the process's life.
    int32_t GetOrAllocateInstanceID(int32_t fileIndex, int32_t pathID);
    // The same, for a list of one file's path IDs: instanceIDs[i] is what
    // GetOrAllocateInstanceID (fileIndex, pathIDs[i]) would give, called in
    // order. A whole file's ascending path IDs are mostly new: those below
    // the next pair already mapped extend the open run without a search each.
    void GetOrAllocateInstanceIDs(int32_t fileIndex, const int32_t* pathIDs, int32_t* instanceIDs, int32_t count);
    // Not found: false, file index -1, path ID 0.
    bool LookupInstanceID(int32_t instanceID, int32_t& fileIndex, int32_t& pathID) const;
    // Leaves the reserved block alone.
    void Remove(int32_t instanceID);

    // Opens a block for the path IDs 0..highestPathID of one file. Refused
    // (false, nothing changed) when the block would leave the range of
    // positive instance IDs: the file's IDs must not wrap around.
    bool ReserveInstanceIDBlock(int32_t fileIndex, int32_t highestPathID);
    void ClearReservedBlock();
    bool HasReservedBlock() const { return m_ReservedFileIndex != -1; }
    bool IsInReservedBlock(int32_t instanceID) const
    {
        return HasReservedBlock() && instanceID >= m_ReservedFirst && instanceID <= m_ReservedLast;
    }
    int32_t GetReservedFirst() const { return m_ReservedFirst; }
    int32_t GetReservedLast() const { return m_ReservedLast; }
    int32_t GetReservedFileIndex() const { return m_ReservedFileIndex; }

    // Raises the counter to limit unless it is already beyond.
    void AdvanceNextFileInstanceID(int32_t limit);
    // The last file-bound ID given; the next is 2 more.
    int32_t GetNextFileInstanceID() const { return m_NextFileInstanceID; }
    size_t GetMappedCount() const { return m_ByInstanceID.size() + size_t(m_Run.length) + m_KeptRunPairs; }

private:
    using IdentifierMap = std::map<SerializedObjectIdentifier, int32_t, std::less<SerializedObjectIdentifier>,
                                   PoolAllocator<std::pair<const SerializedObjectIdentifier, int32_t>>>;
    using InstanceIDMap = std::map<int32_t, SerializedObjectIdentifier, std::less<int32_t>,
                                   PoolAllocator<std::pair<const int32_t, SerializedObjectIdentifier>>>;

    // The position of (fileIndex, pathID) in byIdentifier, that is its first
    // pair not less than it. Pairs met one after the other are mostly
    // neighbours, so the pair last found, or the one after it, usually answers
    // without a search from the root.
    IdentifierMap::iterator FindPosition(const SerializedObjectIdentifier& identifier);

    // Pairs for consecutive path IDs of one file with consecutive instance
    // IDs, as a whole file's objects get them, are kept as runs instead of two
    // tree nodes each: every pair is in exactly one place, the open run (the
    // pairs given last), a kept run, or both maps. A lookup inside a run is a
    // subtraction, and giving a file's objects their IDs adds no node.
    struct ConsecutiveRun
    {
        int32_t fileIndex = -1;
        int32_t firstPathID = 0;
        int32_t firstInstanceID = 0;
        int32_t length = 0;

        bool FindPathID(int32_t file, int32_t pathID, int32_t& instanceID) const;
        bool FindInstanceID(int32_t instanceID, int32_t& pathID) const;
        bool Extends(int32_t file, int32_t pathID, int32_t instanceID) const;
    };
    // A closed run shorter than this goes into the maps, so the kept runs
    // stay few and their lists cheap to search and to change.
    static constexpr int32_t kMinKeptRunLength = 32;

    bool FindInKeptRuns(int32_t fileIndex, int32_t pathID, int32_t& instanceID) const;
    // The smallest path ID above pathID of the file that a kept run or the
    // maps hold; the largest int64 when none.
    int64_t NextMappedPathIDAfter(int32_t fileIndex, int32_t pathID) const;
    // The kept run holding the ID, as its position in m_RunsByInstanceID; -1 when none.
    ptrdiff_t FindKeptRunOf(int32_t instanceID) const;
    void CloseOpenRun();
    void KeepOrMap(const ConsecutiveRun& run);
    void MapPairs(const ConsecutiveRun& run);
    void RemoveFromKeptRun(size_t position, int32_t instanceID);

    MemoryPool m_Pool;
    IdentifierMap m_ByIdentifier;
    InstanceIDMap m_ByInstanceID;
    IdentifierMap::iterator m_LastIdentifier;
    int32_t m_NextFileInstanceID;
    int32_t m_ReservedFirst;
    int32_t m_ReservedLast;
    int32_t m_ReservedFileIndex;
    ConsecutiveRun m_Run;
    // The same kept runs in two orders: by first instance ID, and by file
    // index, then first path ID. Neither overlaps another.
    std::vector<ConsecutiveRun> m_RunsByInstanceID;
    std::vector<ConsecutiveRun> m_RunsByIdentifier;
    size_t m_KeptRunPairs = 0;
};
