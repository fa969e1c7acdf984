#pragma once
// SerializedFileWriter: writes one serialized file that the engine's reader
// takes back unchanged: header, metadata (engine version, target platform,
// object table, external references) and the object data, plus companion
// resource images. Records are (path ID, class ID, bytes); the bytes of live
// objects come from ObjectFileSet (ObjectFileSet.h). The engine itself never
// writes whole files: this serves tests, fuzz seeds and the data builder.
//
// Sections: options; records; the writer.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

using SerializedBytes = std::vector<uint8_t>;

// ---- Options ------------------------------------------------------------------------
// The defaults are what this player reads; the others make fixtures for the
// reader's other paths (older versions, other targets, damaged files).
struct SerializedFileWriterOptions
{
    uint32_t version = kCurrentSerializedFileVersion;
    std::string engineVersion = kSerializedFileEngineVersion;
    int32_t targetPlatform = kSerializedFileTargetPlatform;
    // Metadata in big-endian order, endianness byte 1 (object bytes are as given).
    bool bigEndian = false;
    // 8-byte path IDs (version 7 and later).
    bool longPathIDs = false;
    // Written as a count only: the format gives no type-tree body this reader knows.
    int32_t typeTreeCount = 0;
    std::string userInformation;
    // Keep records in the order added instead of ascending path ID.
    bool keepRecordOrder = false;
};

// ---- Records ------------------------------------------------------------------------------
struct SerializedObjectRecord
{
    int32_t pathID = 0;
    int32_t classID = 0;
    int32_t typeID = 0;
    bool destroyed = false;
    SerializedBytes data;
};

// ---- The writer -----------------------------------------------------------------------------
class SerializedFileWriter
{
public:
    explicit SerializedFileWriter(const SerializedFileWriterOptions& options = SerializedFileWriterOptions());

    // The type ID is the class ID, as the engine's files have it.
    void AddObject(int32_t pathID, int32_t classID, const SerializedBytes& data);
    void AddRecord(const SerializedObjectRecord& record);
    // Returns the file ID that names it in references (1-based); a path
    // already listed keeps its ID.
    int32_t AddExternal(const FileIdentifier& identifier);
    int32_t FindExternal(const std::string& pathName) const;
    // Slot 0 "resG", 1 "res", 2 "resS": written next to the file as
    // <path>.<extension> by WriteToFile.
    void SetResourceImage(int slot, const SerializedBytes& data);

    SerializedBytes WriteToBytes() const;
    // Writes the file and its resource images.
    bool WriteToFile(const std::string& path) const;

    const std::vector<SerializedObjectRecord>& GetRecords() const { return m_Records; }
    const std::vector<FileIdentifier>& GetExternals() const { return m_Externals; }

private:
    SerializedBytes WriteMetadata(const std::vector<const SerializedObjectRecord*>& records,
                                  const std::vector<uint32_t>& starts) const;

    SerializedFileWriterOptions m_Options;
    std::vector<SerializedObjectRecord> m_Records;
    std::vector<FileIdentifier> m_Externals;
    SerializedBytes m_ResourceImages[kResourceImageSlotCount];
    bool m_HasResourceImage[kResourceImageSlotCount] = {false, false, false};
};
