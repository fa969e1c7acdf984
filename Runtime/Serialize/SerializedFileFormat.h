#pragma once
// The fixed numbers of the serialized file format, and its byte-order helpers,
// shared by the reader and by the tools that write fixtures and data folders.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Utilities/BigEndian.h"

enum : uint32_t
{
    // Four big-endian words, the endianness byte and three reserved bytes.
    kSerializedFileHeaderSize = 20,
    kCurrentSerializedFileVersion = 9,
    // Version 1 never existed; nothing above the current version is readable.
    kUnusedSerializedFileVersion = 1,
    kSerializedFileInvalidMetadataSize = 0xFFFFFFFFu,
};

// The first version in which a metadata field (or layout) appears.
enum : uint32_t
{
    kFirstVersionWithUserInformationAndGUIDs = 5,
    kFirstVersionWithExternalPlaceholder = 6,
    kFirstVersionWithEngineVersionAndLongIDs = 7,
    kFirstVersionWithTargetPlatform = 8,
    kFirstVersionWithMetadataAtStart = 9,
};

// The only build target and engine version this player reads.
enum : int32_t { kSerializedFileTargetPlatform = 9 };
constexpr const char kSerializedFileEngineVersion[] = "4.0.1f2";
// A version string with a line break passes when the text after it is this.
constexpr const char kSerializedFileCompatibleVersionSuffix[] = "1";

// Options of a reader, given by its opener.
enum SerializedFileOptions : uint32_t
{
    kSerializedFileReadOption = 0x100,
    kSerializedFileSwapEndianOption = 0x200,
    // The built-in resources: no engine-version check, objects hidden.
    kSerializedFileBuiltinResourcesOption = 0x1000000,
};

enum : int { kBuiltinResourcesHideFlags = 15 };

// Bytes of an object record after the path ID (4 or 8 bytes): byte start,
// byte size, type ID, class ID, destroyed flag.
enum : uint32_t { kObjectRecordTailSize = 16 };

// Block size of web-stream memory blocks.
enum : int { kSerializedFileMemoryBlockSize = 102400 };

// Companion resource images, in the order of the reader's image slots; the
// last one is streamed (read on demand, not loaded whole).
constexpr const char* const kResourceImageExtensions[] = {"resG", "res", "resS"};
enum : int { kStreamedResourceImageSlot = 2 };

// ---- Byte order ------------------------------------------------------------------------
// The header's four words are big-endian in every file (Runtime/Utilities/BigEndian.h);
// the metadata is in the byte order that the endianness byte names.

template <class T>
T SwapByteOrder(T value)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}
