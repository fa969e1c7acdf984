#pragma once
// The Data folder's manifest, the file "DataManifest" the data builder writes
// beside the data: every file's length and content hash, so the player can
// tell a damaged file from a good one before anything reads it.
//
// The file is text: a first line "DataManifest 1 xxh128", then one line a
// file, "<32 hex digits> <length> <path relative to the folder>" (the path is
// the rest of the line, so it may hold spaces), in path order.
//
// Sections: entries and the hash; the file's text; checking a folder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Entries and the hash -----------------------------------------------------------------
extern const char kDataManifestFileName[]; // "DataManifest"

// A 128-bit hash of the XXH3 family (libxxhash): it runs at memory speed,
// which a start-up check of every file needs, and misses a random damage with
// a chance of 2^-128. The manifest guards against damage, not against an
// attacker, who could rewrite the manifest as easily as the data.
struct DataContentHash
{
    uint64_t high = 0;
    uint64_t low = 0;
    bool operator==(const DataContentHash& other) const { return high == other.high && low == other.low; }
    bool operator!=(const DataContentHash& other) const { return !(*this == other); }
};

DataContentHash HashDataContent(const void* bytes, size_t size);

struct DataManifestEntry
{
    std::string path; // relative to the Data folder, '/'-separated
    uint64_t length = 0;
    DataContentHash hash;
};

// ---- The file's text ------------------------------------------------------------------------
// False (with the reason in error) for a path that cannot be written on one
// line: empty, absolute, or holding a line break.
bool FormatDataManifest(const std::vector<DataManifestEntry>& entries, std::string& text, std::string& error);
// False with the reason (and the line) when the text is not a manifest.
bool ParseDataManifest(const std::string& text, std::vector<DataManifestEntry>& entries, std::string& error);

// ---- Checking a folder ---------------------------------------------------------------------
enum class DataFileProblem
{
    kNone,
    kMissing,    // no such file
    kUnreadable, // a folder in its place, or it cannot be read
    kLength,     // it holds another number of bytes
    kContent,    // the same length, another hash
};

struct DataFileCheck
{
    const DataManifestEntry* entry;
    DataFileProblem problem;
    uint64_t actualLength; // for kLength
};

// Reads each listed file of folder and compares it with its entry; fills
// checks with the files that do not match, in the manifest's order.
void CheckDataFilesAgainstManifest(const std::string& folder, const std::vector<DataManifestEntry>& entries,
                                   std::vector<DataFileCheck>& mismatches);

// "its content does not match the Data folder's manifest" and the like: what
// is wrong with the file, for a message that starts with its path.
std::string DescribeDataFileProblem(const DataFileCheck& check);
