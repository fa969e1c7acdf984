#pragma once
// SerializedFile: one open serialized file. Validates the header and the
// metadata (engine version, target platform, object table, external
// references), keeps the table and the externals, and produces and reads
// single objects on request. The persistent manager owns every instance.
//
// Sections: in-memory records; SerializedFile (set-up, objects, table
// queries, externals).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/Serialize/DynamicBlockVector.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

class CacheReaderBase;
class Object;

// ---- In-memory records ------------------------------------------------------------
struct ObjectTableEntry
{
    int32_t pathID;
    // Absolute within the serialized file: the data offset is already added.
    uint32_t byteStart;
    uint32_t byteSize;
    int32_t typeID;
    int16_t classID;
    uint16_t destroyed;
};

// ---- SerializedFile -----------------------------------------------------------------
class SerializedFile
{
public:
    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // ---- Set-up ----
    // The image group is not owned; its images must outlive the file.
    bool InitializeReadFromFile(const std::string& path, const ResourceImageGroup& resourceImages, int cacheBlockSize,
                                int maximumCachedBlocks, uint32_t options, uint32_t baseOffset = 0);
    // The file's bytes begin at baseOffset inside the blocks (not owned);
    // pathName names it in messages.
    bool InitializeReadFromMemoryBlocks(const std::vector<uint8_t*>& blocks, size_t totalSize, uint32_t baseOffset,
                                        uint32_t options, const std::string& pathName = "none");
    bool InitializeRead(uint32_t options);

    // ---- Objects ----
    // Makes the object (unless *object is given) and reads its stored data.
    // unread, when given, is cleared once the data has been read into it.
    void ReadObject(int32_t pathID, int32_t instanceID, ObjectCreationMode mode, bool isPersistent, bool* unread,
                    Object** object);

    // ---- Table queries ----
    bool IsAvailable(int32_t pathID) const;
    // Callers ask IsAvailable first; -1 for an absent path ID.
    int GetClassID(int32_t pathID) const;
    bool MarkDestroyed(int32_t pathID);
    int32_t GetHighestPathID() const;
    void ListLoadableObjects(std::vector<int32_t>& pathIDs) const;
    const std::vector<ObjectTableEntry>& GetObjectTable() const { return m_Objects; }

    // ---- Externals ----
    void AddExternalReference(const ExternalReference& reference) { m_Externals.push_back(reference); }
    size_t GetExternalReferenceCount() const { return m_Externals.size(); }
    const ExternalReference& GetExternalReference(size_t index) const { return m_Externals[index]; }

    bool IsByteSwapped() const { return m_ByteSwapped; }
    bool IsModified() const { return m_Modified; }
    bool IsMemoryBacked() const { return m_MemoryBacked; }
    uint32_t GetOptions() const { return m_Options; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    const ResourceImageGroup& GetResourceImageGroup() const { return m_ResourceImageGroup; }
    const std::string& GetPathName() const { return m_PathName; }

private:
    bool ReadHeader();
    template <bool kSwap>
    bool ReadMetadata(uint32_t version, uint32_t dataOffset, const uint8_t* metadata, size_t metadataSize,
                      uint32_t dataEnd);
    std::vector<ObjectTableEntry>::const_iterator Find(int32_t pathID) const;
    // Whether `position` lies in the held block, moving the hold there when
    // no read is under way.
    bool HoldBlockAt(size_t position)
    {
        if (m_HeldBlock.block >= 0 && position >= m_HeldBlock.start && position - m_HeldBlock.start < m_HeldBlock.cacheSize)
            return true;
        return MoveHeldBlockTo(position);
    }
    bool MoveHeldBlockTo(size_t position);
    void ReleaseHeldBlock();

    uint32_t m_BaseOffset;
    std::vector<ObjectTableEntry> m_Objects;
    bool m_ByteSwapped;
    bool m_Modified;
    bool m_MemoryBacked;
    uint32_t m_Options;
    int32_t m_TargetPlatform;
    dynamic_block_vector<ExternalReference, 1024> m_Externals;
    std::unique_ptr<CacheReaderBase> m_ReadCache;
    // The block the last object read started in stays locked between reads,
    // so neighbouring objects are read without locking and unlocking it each.
    // It moves only while no read is under way: a read may start another
    // (an object read on demand), which must not take the block from under it.
    HeldCacheBlock m_HeldBlock;
    int m_ReadsUnderWay = 0;
    ResourceImageGroup m_ResourceImageGroup;
    std::string m_PathName;
    // Where the last lookup ended: a file's objects are mostly read in table
    // order, so the next lookup usually finds its entry right after it.
    mutable std::atomic<size_t> m_NextLookup{0};
};
