// Sections: metadata stream; records; layout; files.
#include "DataTools/SerializedFileWriter/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Utilities/File.h"

namespace
{
// Object data starts 8-aligned, the data area (version 9) 16-aligned.
const uint32_t kObjectAlignment = 8;
// Used only when the metadata comes first, where it pads the gap between the metadata and the
// first object.
const uint32_t kDataOffsetAlignment = 16;

// Rounds up with integer division: 21 at alignment 8 gives 28 / 8 * 8 = 24, and an exact multiple
// such as 24 stays 24.
uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// ---- Metadata stream ---------------------------------------------------------------
// Metadata values through the engine's stream writer, in the file's byte order.
class MetadataStream
{
public:
    // m_Transfer writes into m_Cache, so the cache is declared first: it is constructed before the
    // transfer and destroyed after it.
    MetadataStream(ByteVector& bytes, bool bigEndian) : m_Cache(bytes), m_BigEndian(bigEndian)
    {
        m_Transfer.SetCacheWriter(m_Cache);
    }

    // Callers name T explicitly because it fixes the width of the field in the file, whatever type
    // the value had before.
    template <class T>
    void Write(T value)
    {
        m_Transfer.Write(m_BigEndian ? SwapByteOrder(value) : value);
    }
    // The bytes and their terminating NUL, unaligned.
    void WriteString(const std::string& text) { m_Transfer.GetCachedWriter().WriteBulk(text.c_str(), text.size() + 1); }
    bool Complete() { return m_Transfer.CompleteWriting(); }

private:
    MemoryCacheWriter m_Cache;
    StreamWriteTransfer m_Transfer;
    bool m_BigEndian;
};
}

// ---- Records -------------------------------------------------------------------------------
SerializedFileWriter::SerializedFileWriter(const SerializedFileWriterOptions& options) : m_Options(options) {}

// The bytes are copied into the record and destroyed keeps its default of false. Path IDs are not
// compared with earlier ones, so keeping them unique is up to the caller.
void SerializedFileWriter::AddObject(int32_t pathID, int32_t classID, const SerializedBytes& data)
{
    SerializedObjectRecord record;
    record.pathID = pathID;
    record.classID = classID;
    record.typeID = classID;
    record.data = data;
    m_Records.push_back(std::move(record));
}

void SerializedFileWriter::AddRecord(const SerializedObjectRecord& record) { m_Records.push_back(record); }

// The ID is the position in m_Externals plus one, so entries must not be removed or reordered once
// an ID has been handed out. Only the path is compared: a second identifier with the same path but
// another GUID or type is dropped and the first one stays.
int32_t SerializedFileWriter::AddExternal(const FileIdentifier& identifier)
{
    const int32_t existing = FindExternal(identifier.pathName);
    if (existing != 0)
        return existing;
    m_Externals.push_back(identifier);
    return static_cast<int32_t>(m_Externals.size());
}

// Returns 0 when the path is not listed. That cannot clash with a real ID, since the first entry
// is 1.
int32_t SerializedFileWriter::FindExternal(const std::string& pathName) const
{
    for (size_t i = 0; i < m_Externals.size(); ++i)
    {
        if (m_Externals[i].pathName == pathName)
            return static_cast<int32_t>(i + 1);
    }
    return 0;
}

void SerializedFileWriter::SetResourceImage(int slot, const SerializedBytes& data)
{
    // A slot outside the range is ignored without an error.
    if (slot < 0 || slot >= kResourceImageSlotCount)
        return;
    m_ResourceImages[slot] = data;
    // Kept apart from the bytes so that an image set to empty data still produces a file, while a
    // slot that was never set produces none.
    m_HasResourceImage[slot] = true;
}

// ---- Layout ---------------------------------------------------------------------------------
SerializedBytes SerializedFileWriter::WriteMetadata(const std::vector<const SerializedObjectRecord*>& records,
                                                    const std::vector<uint32_t>& starts) const
{
    // The order of the writes below is the format itself, and each version test adds fields that
    // older layouts lack. starts[i] must belong to records[i], so both lists have to be in the
    // same order.
    const uint32_t version = m_Options.version;
    ByteVector bytes(kMemSerializationTemp);
    MetadataStream stream(bytes, m_Options.bigEndian);
    if (version >= kFirstVersionWithEngineVersionAndLongIDs)
        stream.WriteString(m_Options.engineVersion);
    if (version >= kFirstVersionWithTargetPlatform)
        stream.Write<int32_t>(m_Options.targetPlatform);
    stream.Write<int32_t>(m_Options.typeTreeCount);
    // The option counts only for versions that also store the flag written next. This way the
    // width of the path IDs in the table agrees with what the file says about itself.
    const bool longPathIDs = version >= kFirstVersionWithEngineVersionAndLongIDs && m_Options.longPathIDs;
    if (version >= kFirstVersionWithEngineVersionAndLongIDs)
        stream.Write<int32_t>(longPathIDs ? 1 : 0);

    stream.Write<int32_t>(static_cast<int32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
    {
        const SerializedObjectRecord& record = *records[i];
        if (longPathIDs)
            stream.Write<int64_t>(record.pathID);
        else
            stream.Write<int32_t>(record.pathID);
        stream.Write<uint32_t>(starts[i]);
        stream.Write<uint32_t>(static_cast<uint32_t>(record.data.size()));
        stream.Write<int32_t>(record.typeID);
        // The class ID is cut to 16 bits here, while the type ID before it keeps all 32.
        stream.Write<uint16_t>(static_cast<uint16_t>(record.classID));
        stream.Write<uint16_t>(record.destroyed ? 1 : 0);
    }

    stream.Write<int32_t>(static_cast<int32_t>(m_Externals.size()));
    for (const FileIdentifier& external : m_Externals)
    {
        if (version >= kFirstVersionWithExternalPlaceholder)
            stream.WriteString("");
        if (version >= kFirstVersionWithUserInformationAndGUIDs)
        {
            // Each word is swapped on its own in big-endian files; the order of the words does not
            // change.
            for (uint32_t word : external.guid)
                stream.Write<uint32_t>(word);
            stream.Write<int32_t>(external.type);
        }
        stream.WriteString(external.pathName);
    }
    if (version >= kFirstVersionWithUserInformationAndGUIDs)
        stream.WriteString(m_Options.userInformation);
    // The transfer has to be completed before bytes is copied out, as the cache writer may hold
    // the tail until then.
    stream.Complete();
    return SerializedBytes(bytes.begin(), bytes.end());
}

SerializedBytes SerializedFileWriter::WriteToBytes() const
{
    // Pointers are sorted instead of the records, so the object data is not copied and m_Records
    // keeps the order of adding.
    std::vector<const SerializedObjectRecord*> records;
    records.reserve(m_Records.size());
    for (const SerializedObjectRecord& record : m_Records)
        records.push_back(&record);
    // The stable sort leaves records with equal path IDs in the order they were added.
    if (!m_Options.keepRecordOrder)
        std::stable_sort(records.begin(), records.end(),
                         [](const SerializedObjectRecord* a, const SerializedObjectRecord* b) { return a->pathID < b->pathID; });

    // Object starts relative to the data area, which begins at 0 for the
    // formats that keep the metadata at the end (after the 20-byte header).
    const bool metadataAtStart = m_Options.version >= kFirstVersionWithMetadataAtStart;
    const uint32_t firstObject = metadataAtStart ? 0u : uint32_t(kSerializedFileHeaderSize);
    std::vector<uint32_t> starts;
    // Objects of 5 and 3 bytes start at 0 and 8 and end at 11 when the metadata comes first.
    // Otherwise counting begins at 20, so they start at 24 and 32 and end at 35. No padding
    // follows the last object.
    uint32_t dataSize = firstObject;
    for (const SerializedObjectRecord* record : records)
    {
        dataSize = AlignUp(dataSize, kObjectAlignment);
        starts.push_back(dataSize);
        dataSize += static_cast<uint32_t>(record->data.size());
    }
    // The starts do not depend on the metadata's length, so they can be fixed first and then
    // written into it.
    const SerializedBytes metadata = WriteMetadata(records, starts);

    SerializedBytes file;
    uint32_t dataOffset = 0;
    uint32_t metadataSize = 0;
    if (metadataAtStart)
    {
        metadataSize = static_cast<uint32_t>(metadata.size());
        // With 50 bytes of metadata the header and metadata end at 70, and the data area starts at
        // 80.
        dataOffset = AlignUp(kSerializedFileHeaderSize + metadataSize, kDataOffsetAlignment);
        // Filling with zeros also sets the padding between objects and the header bytes that are
        // not written below.
        file.assign(dataOffset + dataSize, 0);
        std::copy(metadata.begin(), metadata.end(), file.begin() + kSerializedFileHeaderSize);
        file[16] = m_Options.bigEndian ? 1 : 0;
    }
    else
    {
        // The extra byte is the endianness byte, which sits directly before the metadata in this
        // layout. dataSize already includes the header here.
        metadataSize = static_cast<uint32_t>(metadata.size()) + 1;
        file.assign(dataSize + metadataSize, 0);
        file[dataSize] = m_Options.bigEndian ? 1 : 0;
        std::copy(metadata.begin(), metadata.end(), file.begin() + dataSize + 1);
    }
    // dataOffset is still 0 when the metadata is at the end, so the same sum gives the file
    // position in both layouts.
    for (size_t i = 0; i < records.size(); ++i)
        std::copy(records[i]->data.begin(), records[i]->data.end(), file.begin() + dataOffset + starts[i]);

    // The header words are big-endian whatever the bigEndian option says; that option covers only
    // the metadata.
    WriteBigEndianWord(&file[0], metadataSize);
    WriteBigEndianWord(&file[4], static_cast<uint32_t>(file.size()));
    WriteBigEndianWord(&file[8], m_Options.version);
    WriteBigEndianWord(&file[12], dataOffset);
    return file;
}

// ---- Files ------------------------------------------------------------------------------------
bool SerializedFileWriter::WriteToFile(const std::string& path) const
{
    const SerializedBytes bytes = WriteToBytes();
    // Stops at the first failed write. Files written before it stay on disk.
    if (!WriteFileBytes(bytes.data(), bytes.size(), path))
        return false;
    for (int slot = 0; slot < kResourceImageSlotCount; ++slot)
    {
        if (!m_HasResourceImage[slot])
            continue;
        const SerializedBytes& image = m_ResourceImages[slot];
        // Slot 2 of "level0" goes to "level0.resS".
        if (!WriteFileBytes(image.data(), image.size(), path + "." + kResourceImageExtensions[slot]))
            return false;
    }
    return true;
}
