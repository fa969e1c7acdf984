// Sections: metadata cursor; set-up; header; metadata; objects; table queries.
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{

// ---- Metadata cursor ---------------------------------------------------------------
// Reads metadata values in the file's byte order and never past the buffer:
// a read that does not fit fails the cursor and yields zero.
template <bool kSwap>
class MetadataCursor
{
public:
    // The cursor only borrows the bytes: ReadHeader owns the buffer and frees it once ReadMetadata
    // is done, so a cursor must not outlive that call.
    MetadataCursor(const uint8_t* begin, size_t size) : m_Cursor(begin), m_End(begin + size), m_Failed(false) {}

    // Failure is sticky, so a caller may read several values in a row and test Failed once at the
    // end, as ReadMetadata does for the externals.
    template <class T>
    T Read()
    {
        T value = T();
        if (Remaining() < sizeof(T))
        {
            Fail();
            return value;
        }
        // Copied rather than read through a cast pointer: strings of any length come before the
        // numbers, so a value can start at an unaligned address.
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        return kSwap ? SwapByteOrder(value) : value;
    }

    // Read, for bytes CountFits has already vouched for.
    template <class T>
    T ReadChecked()
    {
        // There is no bounds test here. The caller must have passed CountFits with a record size
        // that covers every ReadChecked in its loop, or the copy runs past m_End.
        T value;
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        return kSwap ? SwapByteOrder(value) : value;
    }

    std::string ReadString()
    {
        // After a failure Remaining is zero, so the search finds nothing and the string comes back
        // empty.
        const uint8_t* terminator = static_cast<const uint8_t*>(std::memchr(m_Cursor, 0, Remaining()));
        if (terminator == nullptr)
        {
            Fail();
            return std::string();
        }
        std::string text(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(terminator - m_Cursor));
        // The terminator is consumed but not returned: "4.0.1f2" moves the cursor by 8 bytes, an
        // empty string by 1.
        m_Cursor = terminator + 1;
        return text;
    }

    void Skip(size_t size)
    {
        if (Remaining() < size)
            Fail();
        else
            m_Cursor += size;
    }

    // Whether count records of at least recordSize bytes can still follow.
    bool CountFits(int32_t count, size_t recordSize)
    {
        // The sign is tested before the cast, and the product is taken in 64 bits so that it
        // cannot wrap. With 60 bytes left and records of 20, a count of 3 fits and 4 fails the
        // cursor.
        if (count < 0 || static_cast<uint64_t>(count) * recordSize > Remaining())
            Fail();
        // A count read by a failed cursor is zero and passes the comparison above, so the answer
        // comes from the flag, not from the comparison.
        return !m_Failed;
    }

    // Zero after a failure, which makes every later bounded read fail too.
    size_t Remaining() const { return m_Failed ? 0 : static_cast<size_t>(m_End - m_Cursor); }
    bool Failed() const { return m_Failed; }

private:
    void Fail()
    {
        m_Failed = true;
        m_Cursor = m_End;
    }

    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Failed;
};

// With a line break, only the text after the first one counts and whatever stands before it is
// ignored. Without one, the whole string must equal the engine version.
bool IsCompatibleEngineVersion(const std::string& version)
{
    const size_t lineBreak = version.find('\n');
    if (lineBreak != std::string::npos)
        return version.compare(lineBreak + 1, std::string::npos, kSerializedFileCompatibleVersionSuffix) == 0;
    return version == kSerializedFileEngineVersion;
}

// A header that cannot be right: the file is named with what is wrong, so a
// damaged or cut-short file never reads as an empty one.
bool HeaderFailure(const std::string& pathName, const std::string& problem)
{
    ErrorString(Format("Failed to read file '%s' because it is corrupted: %s.", pathName.c_str(), problem.c_str()));
    // Constant, so that a check in ReadHeader can report and leave in one statement.
    return false;
}

// The smallest external record of a version: its strings empty.
size_t MinimumExternalRecordSize(uint32_t version)
{
    // One byte for the terminator of the path name. Version 9 adds 1 for the placeholder's
    // terminator, 16 for the GUID and 4 for the type, 22 in all; version 5 has no placeholder and
    // needs 21.
    size_t size = 1;
    if (version >= kFirstVersionWithExternalPlaceholder)
        size += 1;
    if (version >= kFirstVersionWithUserInformationAndGUIDs)
        size += 4 * sizeof(uint32_t) + sizeof(int32_t);
    return size;
}
}

// ---- Set-up ----------------------------------------------------------------------------
SerializedFile::SerializedFile()
    : m_BaseOffset(0), m_ByteSwapped(false), m_Modified(false), m_MemoryBacked(false), m_Options(0),
      m_TargetPlatform(-2), m_Externals(kMemSerialization)
{
}

SerializedFile::~SerializedFile()
{
    // The destructor's body runs before the members go, so m_ReadCache still exists to take the
    // unlock.
    ReleaseHeldBlock();
}

bool SerializedFile::InitializeReadFromFile(const std::string& path, const ResourceImageGroup& resourceImages,
                                            int cacheBlockSize, int maximumCachedBlocks, uint32_t options,
                                            uint32_t baseOffset)
{
    m_BaseOffset = baseOffset;
    // The hold belongs to the old cache, so it is given up before reset destroys that cache. A
    // hold left over would also make HoldBlockAt match positions against a block of the wrong
    // cache.
    ReleaseHeldBlock();
    m_ReadCache.reset(new FileCacherRead(path, cacheBlockSize, maximumCachedBlocks));
    m_PathName = m_ReadCache->GetPathName();
    m_ResourceImageGroup = resourceImages;
    return InitializeRead(options);
}

bool SerializedFile::InitializeReadFromMemoryBlocks(const std::vector<uint8_t*>& blocks, size_t totalSize,
                                                    uint32_t baseOffset, uint32_t options, const std::string& pathName)
{
    m_BaseOffset = baseOffset;
    ReleaseHeldBlock();
    m_ReadCache.reset(new MemoryCacherReadBlocks(blocks, totalSize, kSerializedFileMemoryBlockSize));
    m_PathName = pathName;
    m_MemoryBacked = true;
    return InitializeRead(options);
}

bool SerializedFile::InitializeRead(uint32_t options)
{
    m_Options = options | kSerializedFileReadOption;
    // This value lasts only when there is no cache; otherwise ReadHeader replaces it with what the
    // file's endianness byte says.
    m_ByteSwapped = (options & kSerializedFileSwapEndianOption) != 0;
    // Without a cache there is nothing to parse: the call succeeds and no objects are loaded into
    // the table.
    if (!m_ReadCache)
        return true;
    return ReadHeader();
}

// ---- Header ------------------------------------------------------------------------------
bool SerializedFile::ReadHeader()
{
    CacheReaderBase& cache = *m_ReadCache;
    const uint64_t cacheLength = cache.GetFileLength();
    // The sum is taken in 64 bits, so a base offset near the 32-bit limit cannot wrap and slip
    // through. A base offset of 100 in a cache of 110 bytes leaves 10, too few for the header.
    if (cacheLength < kSerializedFileHeaderSize || uint64_t(m_BaseOffset) + kSerializedFileHeaderSize > cacheLength)
    {
        // A base offset past the end reports 0 bytes instead of a wrapped difference.
        const uint64_t available = cacheLength > m_BaseOffset ? cacheLength - m_BaseOffset : 0;
        return HeaderFailure(m_PathName, Format("it holds %llu bytes, fewer than its %u-byte header",
                                                static_cast<unsigned long long>(available),
                                                unsigned(kSerializedFileHeaderSize)));
    }
    uint8_t header[kSerializedFileHeaderSize];
    CopyFromCacheReader(cache, header, m_BaseOffset, sizeof(header));
    const uint32_t metadataSize = ReadBigEndianWord(header + 0);
    const uint32_t fileSize = ReadBigEndianWord(header + 4);
    const uint32_t version = ReadBigEndianWord(header + 8);
    uint32_t dataOffset = ReadBigEndianWord(header + 12);

    if (metadataSize == kSerializedFileInvalidMetadataSize)
        return HeaderFailure(m_PathName, "its header gives no metadata size");
    if (version == kUnusedSerializedFileVersion || version > kCurrentSerializedFileVersion)
        return HeaderFailure(m_PathName, Format("its format version %u is not one this reader knows", version));
    // The declared size counts from the base offset. It may be smaller than what the cache holds,
    // since the file can sit inside a larger one. The subtraction in the message cannot wrap,
    // because the first check put the header inside the cache.
    if (uint64_t(m_BaseOffset) + fileSize > cacheLength)
        return HeaderFailure(m_PathName, Format("its header declares %u bytes but only %llu are there", fileSize,
                                                static_cast<unsigned long long>(cacheLength - m_BaseOffset)));

    uint8_t endianness = 0;
    uint64_t metadataStart = 0;
    uint64_t metadataLength = 0;
    uint32_t dataEnd = 0;
    // From version 9 the metadata follows the header and the object data may run to the end of the
    // file. Earlier versions keep the metadata at the tail, led by its endianness byte: with a
    // file of 1000 bytes and metadata of 200, the mark is at 800, the metadata fills 801 to 999,
    // and object data must end by 800.
    if (version >= kFirstVersionWithMetadataAtStart)
    {
        if (dataOffset > fileSize)
            return HeaderFailure(m_PathName,
                                 Format("its data offset %u lies beyond its size of %u bytes", dataOffset, fileSize));
        endianness = header[16];
        metadataStart = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        dataEnd = fileSize;
    }
    else
    {
        // Either case would wrap an unsigned subtraction below: a size of zero in metadataSize -
        // 1, a size above the file's in fileSize - metadataSize.
        if (metadataSize == 0 || metadataSize > fileSize)
            return HeaderFailure(m_PathName, Format("its metadata size %u does not fit its size of %u bytes",
                                                    metadataSize, fileSize));
        const uint32_t metadataAt = fileSize - metadataSize;
        CopyFromCacheReader(cache, &endianness, m_BaseOffset + metadataAt, 1);
        metadataStart = uint64_t(metadataAt) + 1;
        metadataLength = metadataSize - 1;
        // In this layout object starts count from the beginning of the file, so the header's
        // fourth word is not used.
        dataOffset = 0;
        dataEnd = metadataAt;
    }
    if (endianness > 1)
        return HeaderFailure(m_PathName, Format("its byte-order mark is %u, not 0 or 1", unsigned(endianness)));
    m_ByteSwapped = endianness != 0;

    // A metadata block reaching past the file is damage, not a truncated copy.
    bool ok = metadataStart + metadataLength <= fileSize;
    // This can fail only for the newer layout, where 20 + metadataSize may exceed the file. The
    // older one meets it by construction: 801 + 199 is 1000.
    if (ok)
    {
        // Empty metadata still gets a one-byte buffer. The cursor is given the true length of
        // zero, so its first read fails.
        uint8_t* metadata = static_cast<uint8_t*>(OVANA_MALLOC(kMemSerialization, metadataLength > 0 ? metadataLength : 1));
        if (metadataLength > 0)
            CopyFromCacheReader(cache, metadata, m_BaseOffset + metadataStart, metadataLength);
        // The byte order is settled once as a template argument, so the cursor does not test it at
        // run time for each value.
        ok = m_ByteSwapped ? ReadMetadata<true>(version, dataOffset, metadata, metadataLength, dataEnd)
                           : ReadMetadata<false>(version, dataOffset, metadata, metadataLength, dataEnd);
        // Freed on success and failure alike. Nothing kept by ReadMetadata points into the buffer,
        // as its strings are copies.
        OVANA_FREE(kMemSerialization, metadata);
    }
    if (!ok)
        ErrorString(Format("Failed to read file '%s' because it is corrupted.", m_PathName.c_str()));
    return ok;
}

// ---- Metadata ----------------------------------------------------------------------------
template <bool kSwap>
bool SerializedFile::ReadMetadata(uint32_t version, uint32_t dataOffset, const uint8_t* metadata, size_t metadataSize,
                                  uint32_t dataEnd)
{
    // Fields have no tags and are found by order alone, so each one a version contains must be
    // read even when its value is dropped. A false return can leave m_Objects partly filled, so
    // the result has to be checked before the file is used.
    MetadataCursor<kSwap> cursor(metadata, metadataSize);

    std::string engineVersion;
    if (version >= kFirstVersionWithEngineVersionAndLongIDs)
        engineVersion = cursor.ReadString();
    if (version >= kFirstVersionWithTargetPlatform)
    {
        m_TargetPlatform = cursor.template Read<int32_t>();
        // Tested at once, because a failed read yields 0 and would otherwise be reported as a file
        // for build target 0.
        if (cursor.Failed())
            return false;
        if (m_TargetPlatform != kSerializedFileTargetPlatform)
        {
            ErrorString(Format("The file can not be loaded because it was created for another build target that is not "
                               "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                               "target platform that it is used by.\nFile's Build target is: %d\n",
                               m_TargetPlatform));
            return false;
        }
    }

    const int32_t typeTreeCount = cursor.template Read<int32_t>();
    if (typeTreeCount != 0 && !cursor.Failed())
        ErrorString("Serialized file contains typetree's but the target can't use them. Will ignore typetrees.");

    bool longPathIDs = false;
    if (version >= kFirstVersionWithEngineVersionAndLongIDs)
        longPathIDs = cursor.template Read<int32_t>() != 0;

    const int32_t objectCount = cursor.template Read<int32_t>();
    // The tail is 4 + 4 + 4 + 2 + 2 = 16 bytes, so a record takes 20 or, with long IDs, 24. This
    // has to stay in step with the ReadChecked calls in the loop, which rely on it for their
    // bounds.
    const size_t recordSize = (longPathIDs ? 8 : 4) + kObjectRecordTailSize;
    if (!cursor.CountFits(objectCount, recordSize))
        return false;
    // Reserved only after CountFits, so a damaged count cannot ask for more entries than the
    // metadata has bytes for.
    m_Objects.reserve(static_cast<size_t>(objectCount));
    // Every record's bytes are there: CountFits checked them all at once.
    for (int32_t i = 0; i < objectCount; ++i)
    {
        int32_t pathID;
        if (longPathIDs)
        {
            // Both words are read to move past all 8 bytes, but the table keeps only the low 32
            // bits. Each word is already swapped on its own; in a big-endian file the ID 5 arrives
            // as 0 then 5, so the second is taken.
            const uint32_t first = cursor.template ReadChecked<uint32_t>();
            const uint32_t second = cursor.template ReadChecked<uint32_t>();
            // The low half is the first word in a little-endian file.
            pathID = static_cast<int32_t>(kSwap ? second : first);
        }
        else
            pathID = cursor.template ReadChecked<int32_t>();
        // Widened before the addition so that it cannot wrap. A stored start of 16 with a data
        // offset of 4096 gives 4112, counted from the start of the serialized file.
        const uint64_t start = uint64_t(cursor.template ReadChecked<uint32_t>()) + dataOffset;
        const uint32_t byteSize = cursor.template ReadChecked<uint32_t>();
        const int32_t typeID = cursor.template ReadChecked<int32_t>();
        const uint16_t classID = cursor.template ReadChecked<uint16_t>();
        const uint16_t destroyed = cursor.template ReadChecked<uint16_t>();
        // Start and size must each fit a signed 32-bit integer, and the data must end by dataEnd,
        // which in the older layout is where the metadata begins. An empty object exactly at
        // dataEnd passes.
        if (start > 0x7FFFFFFFu || byteSize > 0x7FFFFFFFu || start + byteSize > dataEnd)
            return false;
        // Lookups are binary searches: records out of order (or repeated) would
        // hide objects, so such a table is damage.
        if (!m_Objects.empty() && pathID <= m_Objects.back().pathID)
            return false;
        // Each field is stored straight into the table: a record put together
        // on the stack is read back whole, which waits for its narrow stores.
        ObjectTableEntry& entry = m_Objects.emplace_back();
        // All checks come before the append, so a record that fails them never enters the table.
        entry.pathID = pathID;
        entry.byteStart = static_cast<uint32_t>(start);
        entry.byteSize = byteSize;
        entry.typeID = typeID;
        entry.classID = static_cast<int16_t>(classID);
        entry.destroyed = destroyed;
    }

    // This waits until the table is read because a file without objects passes whatever its
    // version. Formats before version 7 carry no version string, so with objects and no type trees
    // they pass only as built-in resources.
    if (!m_Objects.empty() && typeTreeCount == 0 && (m_Options & kSerializedFileBuiltinResourcesOption) == 0 &&
        !IsCompatibleEngineVersion(engineVersion))
    {
        ErrorString(Format("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                           m_PathName.c_str(), kSerializedFileEngineVersion, engineVersion.c_str()));
        return false;
    }

    const int32_t externalCount = cursor.template Read<int32_t>();
    if (!cursor.CountFits(externalCount, MinimumExternalRecordSize(version)))
        return false;
    // The minimum record size bounds this allocation: in version 9, 220 bytes left allow at most
    // 10 externals.
    m_Externals.resize(static_cast<size_t>(externalCount));
    for (int32_t i = 0; i < externalCount; ++i)
    {
        // CountFits vouched only for records with empty strings, so the reads here stay bounded.
        // Fields that a version lacks keep what resize gave them.
        ExternalReference& reference = m_Externals[static_cast<size_t>(i)];
        if (version >= kFirstVersionWithExternalPlaceholder)
            cursor.ReadString();
        if (version >= kFirstVersionWithUserInformationAndGUIDs)
        {
            for (uint32_t& word : reference.guid)
                word = cursor.template Read<uint32_t>();
            reference.type = cursor.template Read<int32_t>();
        }
        reference.pathName = cursor.ReadString();
    }

    // The text is dropped, but its terminator must be present or the whole file is refused.
    if (version >= kFirstVersionWithUserInformationAndGUIDs)
        cursor.ReadString();
    // One test covers all the external records, since a failure in any of them sticks.
    return !cursor.Failed();
}

// ---- Objects -------------------------------------------------------------------------------
namespace
{
// The reports of a failed object read, out of line: their strings and
// formatting would otherwise weigh on the entry and exit of every read.
[[gnu::cold]] [[gnu::noinline]] void ReportBigEndianObject(int32_t pathID, const std::string& pathName)
{
    ErrorString(Format("Could not read object %d of file '%s': its data is big-endian, which this platform can "
                       "not read.",
                       pathID, pathName.c_str()));
}

[[gnu::cold]] [[gnu::noinline]] void ReportUnproducedClass(int classID)
{
    ErrorString(std::string("Could not produce class with ID ") + IntToText(classID));
}

[[gnu::cold]] [[gnu::noinline]] void ReportMismatchedRead(int classID, size_t bytesRead, size_t byteSize)
{
    // The casts to int keep the stored size intact, because ReadMetadata refuses objects larger
    // than 0x7FFFFFFF bytes.
    if (classID == kMonoBehaviourClassID)
        ErrorString(Format("A script behaviour has a different serialization layout when loading. (Read %d bytes but "
                           "expected %d bytes)\nDid you #ifdef OVANA_EDITOR a section of your serialized properties "
                           "in any of your scripts?",
                           static_cast<int>(bytesRead), static_cast<int>(byteSize)));
    else
        ErrorString(Format("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                           ClassIDToString(classID).c_str(), static_cast<int>(bytesRead), static_cast<int>(byteSize)));
}
}

// Nothing is returned on failure: *object stays as it was and *unread is not cleared. The caller
// must set *object before the call, to null or to an object of the entry's class.
void SerializedFile::ReadObject(int32_t pathID, int32_t instanceID, ObjectCreationMode mode, bool isPersistent,
                                bool* unread, Object** object)
{
    const auto found = Find(pathID);
    if (found == m_Objects.end() || found->destroyed != 0)
        return;
    // This refers into m_Objects and is used again after the transfer, so the table must not gain
    // entries while the read runs: MarkDestroyed can insert and move them.
    const ObjectTableEntry& entry = *found;

    // Nothing here swaps bytes: an object made from big-endian data would hold
    // garbage, so it is not made at all.
    if (m_ByteSwapped)
    {
        ReportBigEndianObject(pathID, m_PathName);
        return;
    }

    if (*object == nullptr)
    {
        *object = CreateObjectFromClassID(entry.classID, instanceID, kMemBaseObject, mode);
        if (*object == nullptr)
        {
            ReportUnproducedClass(entry.classID);
            return;
        }
    }
    Object& target = **object;
    target.SetIsPersistent(isPersistent);

    const uint32_t flags = kReadWriteFromSerializedFile | m_Options |
                           (mode == kCreateDeferRegistration ? static_cast<uint32_t>(kThreadedObjectLoad) : 0u);
    StreamReadTransfer transfer(flags);
    // The table's offsets count from the start of the serialized file, the cache's from the start
    // of its own data. With a base offset of 512, an object at 4112 is read at 4624.
    const size_t start = size_t(m_BaseOffset) + entry.byteStart;
    // Only the object's first byte has to lie in the held block. The other branch serves reads for
    // which no block could be held, such as one started inside another read that begins in a
    // different block.
    if (HoldBlockAt(start))
        transfer.GetCachedReader().InitReadInHeldBlock(*m_ReadCache, m_HeldBlock, start, entry.byteSize);
    else
        transfer.SetCacheReader(*m_ReadCache, start, entry.byteSize);
    transfer.SetResourceImageGroup(m_ResourceImageGroup);
    // A counter rather than a flag, because reads can nest: the hold stays pinned until the
    // outermost one is done.
    ++m_ReadsUnderWay;
    target.VirtualRedirectTransfer(transfer);
    const size_t bytesRead = transfer.End() - start;
    --m_ReadsUnderWay;
    // A mismatch is only reported. The object is kept and still counts as read.
    if (bytesRead != entry.byteSize)
        ReportMismatchedRead(entry.classID, bytesRead, entry.byteSize);
    if (unread)
        *unread = false;

    // Added after the transfer and combined with the flags already there, so these bits are set
    // whatever the transfer left.
    if (m_Options & kSerializedFileBuiltinResourcesOption)
        target.SetHideFlags(target.GetHideFlags() | kBuiltinResourcesHideFlags);
}

bool SerializedFile::MoveHeldBlockTo(size_t position)
{
    if (m_ReadsUnderWay != 0 || !m_ReadCache)
        return false;
    // The old block is unlocked first, so the file holds at most one. If the new hold then fails,
    // none is left and the caller reads without it.
    ReleaseHeldBlock();
    const int cacheSize = m_ReadCache->GetCacheSize();
    // This also keeps the division below from dividing by zero.
    if (cacheSize <= 0)
        return false;
    HeldCacheBlock held;
    held.cacheSize = static_cast<size_t>(cacheSize);
    // With blocks of 102400 bytes, position 250000 falls in block 2, which starts at 204800.
    held.block = static_cast<int>(position / held.cacheSize);
    held.start = held.cacheSize * static_cast<size_t>(held.block);
    held.fileLength = m_ReadCache->GetFileLength();
    m_ReadCache->LockCacheBlock(held.block, &held.begin, &held.end);
    if (held.begin == nullptr)
    {
        // The lock was requested even though no data came back, so it is paired with an unlock
        // here.
        m_ReadCache->UnlockCacheBlock(held.block);
        return false;
    }
    // Stored only once the lock has succeeded, so m_HeldBlock does not name a block that this file
    // has not locked.
    m_HeldBlock = held;
    return true;
}

void SerializedFile::ReleaseHeldBlock()
{
    if (m_HeldBlock.block >= 0 && m_ReadCache)
        m_ReadCache->UnlockCacheBlock(m_HeldBlock.block);
    // Cleared so that a second call does not unlock the same block again.
    m_HeldBlock = HeldCacheBlock();
}

// ---- Table queries ---------------------------------------------------------------------------
std::vector<ObjectTableEntry>::const_iterator SerializedFile::Find(int32_t pathID) const
{
    // The index is only a hint, checked against the table before use, so relaxed ordering is
    // enough: a stale value costs a binary search, not a wrong answer. With IDs 3, 7, 9, finding 3
    // leaves 1 here, and a lookup of 7 then hits at once.
    const size_t next = m_NextLookup.load(std::memory_order_relaxed);
    if (next < m_Objects.size() && m_Objects[next].pathID == pathID)
    {
        m_NextLookup.store(next + 1, std::memory_order_relaxed);
        return m_Objects.begin() + static_cast<ptrdiff_t>(next);
    }
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                  [](const ObjectTableEntry& entry, int32_t id) { return entry.pathID < id; });
    // lower_bound stops at the first ID not below the one sought: looking for 8 among 3, 7, 9
    // lands on 9, which must count as absent.
    if (found != m_Objects.end() && found->pathID != pathID)
        return m_Objects.end();
    // A miss leaves the hint alone. After the last entry it equals the table size, which the
    // bounds test above turns away.
    if (found != m_Objects.end())
        m_NextLookup.store(static_cast<size_t>(found - m_Objects.begin()) + 1, std::memory_order_relaxed);
    return found;
}

bool SerializedFile::IsAvailable(int32_t pathID) const
{
    const auto found = Find(pathID);
    // Destroyed objects keep their entries, so finding one is not enough.
    return found != m_Objects.end() && found->destroyed == 0;
}

int SerializedFile::GetClassID(int32_t pathID) const
{
    const auto found = Find(pathID);
    // Destroyed entries still answer here, and one that MarkDestroyed inserted gives class ID 0.
    return found != m_Objects.end() ? found->classID : -1;
}

// Returns whether the table already had an entry for the ID. The file counts as modified either
// way.
bool SerializedFile::MarkDestroyed(int32_t pathID)
{
    m_Modified = true;
    // Searched here rather than through Find, because a miss must yield the place to insert at and
    // a hit must be writable.
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                  [](const ObjectTableEntry& entry, int32_t id) { return entry.pathID < id; });
    if (found != m_Objects.end() && found->pathID == pathID)
    {
        found->destroyed = 1;
        return true;
    }
    ObjectTableEntry entry = {};
    entry.pathID = pathID;
    entry.destroyed = 1;
    // Inserting at the lower bound keeps the IDs ascending, as every binary search here requires:
    // marking 5 in a table of 3 and 7 gives 3, 5, 7. Iterators and references into the table do
    // not survive this.
    m_Objects.insert(found, entry);
    return false;
}

int32_t SerializedFile::GetHighestPathID() const
{
    // The table is sorted, so the last entry has the highest ID. Destroyed entries count too, and
    // an empty table gives 0.
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

// Appends in ascending ID order and keeps what the caller's vector already holds.
void SerializedFile::ListLoadableObjects(std::vector<int32_t>& pathIDs) const
{
    pathIDs.reserve(pathIDs.size() + m_Objects.size());
    // A file's objects come in runs of one class: the class is looked up once a run.
    int lastClassID = 0;
    bool lastLoadable = false;
    bool looked = false;
    for (const ObjectTableEntry& entry : m_Objects)
    {
        if (entry.destroyed != 0)
            continue;
        // The looked flag is needed because the starting value 0 could equal the first entry's
        // class ID, which would then be skipped without a lookup. Classes 1, 1, 1, 4, 4 cost two
        // lookups, and destroyed entries in between do not break a run.
        if (!looked || entry.classID != lastClassID)
        {
            const RTTI* rtti = ClassIDToRTTI(entry.classID);
            lastClassID = entry.classID;
            // Loadable means that the class is registered and has a factory to make instances
            // with.
            lastLoadable = rtti != nullptr && rtti->factory != nullptr;
            looked = true;
        }
        if (lastLoadable)
            pathIDs.push_back(entry.pathID);
    }
}
