// Sections: entries and the hash; the file's text; checking a folder.

#include "Runtime/Utilities/DataManifest.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

const char kDataManifestFileName[] = "DataManifest";

namespace
{
const char kHeaderLine[] = "DataManifest 1 xxh128";
// Four bits a digit make 128 bits: the first 16 digits are the high half, the last 16 the low
// half.
const size_t kHashDigits = 32;

// Only lowercase letters pass, which is how FormatDataManifest writes them; an uppercase digit
// makes the line invalid.
bool ParseHexDigit(char c, unsigned& value)
{
    if (c >= '0' && c <= '9')
        value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
        value = static_cast<unsigned>(c - 'a' + 10);
    else
        return false;
    return true;
}

// Reads exactly kHashDigits characters with no end check, so the caller has to make sure they are
// there. The hash is left as it was when a digit is bad.
bool ParseHash(const char* digits, DataContentHash& hash)
{
    uint64_t halves[2] = {0, 0};
    for (size_t i = 0; i < kHashDigits; ++i)
    {
        unsigned value = 0;
        if (!ParseHexDigit(digits[i], value))
            return false;
        // Each digit pushes the earlier ones up by four bits: '1' then 'f' gives 0x1, then 0x1f.
        // Digits 0 to 15 fall into halves[0], 16 to 31 into halves[1].
        halves[i / 16] = (halves[i / 16] << 4) | value;
    }
    hash.high = halves[0];
    hash.low = halves[1];
    return true;
}

// A decimal length with no sign, no leading zero (but "0") and no overflow.
bool ParseLength(const std::string& text, uint64_t& length)
{
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so a longer text cannot fit.
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0'))
        return false;
    length = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before the multiplication, because a wrapped result could no longer be told from
        // a good one. With length at 1844674407370955161 a next digit 5 still fits, while for 6
        // the limit drops to 1844674407370955160 and the text is refused.
        if (length > (UINT64_MAX - digit) / 10)
            return false;
        length = length * 10 + digit;
    }
    return true;
}

// Shared by the writer and the parser, so both hold to the same rule. A line break inside a path
// would split its entry in two, and a leading slash would not be relative to the folder.
bool IsWritablePath(const std::string& path)
{
    return !path.empty() && path[0] != '/' && path.find_first_of("\r\n") == std::string::npos;
}

std::string LineError(size_t line, const char* what)
{
    return "line " + std::to_string(line) + " " + what;
}
} // namespace

// ---- Entries and the hash -----------------------------------------------------------------
DataContentHash HashDataContent(const void* bytes, size_t size)
{
    const XXH128_hash_t hash = XXH3_128bits(bytes, size);
    DataContentHash result;
    result.high = hash.high64;
    result.low = hash.low64;
    return result;
}

// ---- The file's text ------------------------------------------------------------------------
bool FormatDataManifest(const std::vector<DataManifestEntry>& entries, std::string& text, std::string& error)
{
    // The text is built in place, so after a refused path it still holds the lines before it; use
    // it only when the result is true.
    text = kHeaderLine;
    text += '\n';
    for (const DataManifestEntry& entry : entries)
    {
        if (!IsWritablePath(entry.path))
        {
            error = "the path '" + entry.path + "' cannot be written into a manifest";
            return false;
        }
        // The longest line part is 32 hash digits, a space, 20 length digits, a space and the end
        // mark: 55 characters. The path has no such bound and is appended separately.
        char line[64];
        snprintf(line, sizeof(line), "%016" PRIx64 "%016" PRIx64 " %" PRIu64 " ", entry.hash.high, entry.hash.low,
                 entry.length);
        text += line;
        text += entry.path;
        text += '\n';
    }
    return true;
}

// Walks the text line by line, checking the first against the header and turning each later one
// into an entry. A failure stops at once and leaves the entries read so far in the list, so the
// caller has to go by the result. A header with no lines after it is a valid, empty manifest.
bool ParseDataManifest(const std::string& text, std::vector<DataManifestEntry>& entries, std::string& error)
{
    entries.clear();
    size_t start = 0;
    size_t lineNumber = 0;
    while (start < text.size())
    {
        // The last line needs its break too, which exposes a text cut off in the middle of a line.
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            error = LineError(lineNumber + 1, "does not end with a line break");
            return false;
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (lineNumber == 1)
        {
            if (line != kHeaderLine)
            {
                error = "its first line is not \"" + std::string(kHeaderLine) + "\"";
                return false;
            }
            continue;
        }
        DataManifestEntry entry;
        const size_t lengthEnd = line.find(' ', kHashDigits + 1);
        // The size test has to come first: it keeps the separator test and the 32 reads of
        // ParseHash inside the line. For a line of 32 digits followed by " 12 a b.txt", lengthEnd
        // is 35, the length is the two characters from 33, and the path is "a b.txt" from 36,
        // spaces included.
        if (line.size() <= kHashDigits + 1 || line[kHashDigits] != ' ' || !ParseHash(line.data(), entry.hash) ||
            lengthEnd == std::string::npos ||
            !ParseLength(line.substr(kHashDigits + 1, lengthEnd - kHashDigits - 1), entry.length))
        {
            error = LineError(lineNumber, "is not \"<hash> <length> <path>\"");
            return false;
        }
        entry.path = line.substr(lengthEnd + 1);
        // The path is later opened as a C string, where a zero byte would cut it short and name
        // another file.
        if (!IsWritablePath(entry.path) || entry.path.find('\0') != std::string::npos)
        {
            error = LineError(lineNumber, "names no file of the folder");
            return false;
        }
        entries.push_back(std::move(entry));
    }
    if (lineNumber == 0)
    {
        error = "it is empty";
        return false;
    }
    return true;
}

// ---- Checking a folder ---------------------------------------------------------------------
namespace
{
// One open, one status and the reads: the check's own cost beside the hash
// is what a plain read of the file costs. A file of another length is not
// read at all (one grown huge would otherwise be read whole).
DataFileProblem ReadListedFile(const std::string& path, uint64_t expectedLength, std::string& bytes,
                               uint64_t& actualLength)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // ENOTDIR means that a parent in the path is no folder, so the file cannot exist there either
    // and counts as missing.
    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR ? DataFileProblem::kMissing : DataFileProblem::kUnreadable;
    DataFileProblem problem = DataFileProblem::kNone;
    struct stat status;
    // Opening a folder for reading succeeds, so the file type has to be tested here. Asking the
    // descriptor, not the path, ties the answer to the very file that is read below.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        problem = DataFileProblem::kUnreadable;
    else if (static_cast<uint64_t>(status.st_size) != expectedLength)
    {
        problem = DataFileProblem::kLength;
        actualLength = static_cast<uint64_t>(status.st_size);
    }
    else
    {
        bytes.resize(static_cast<size_t>(expectedLength));
        size_t done = 0;
        while (done < bytes.size())
        {
            // A read may deliver fewer bytes than asked, hence the loop. An interrupted call is
            // repeated; a count of 0 means that the file ended before its stated length, and the
            // size test below reports it as unreadable.
            const ssize_t count = read(descriptor, &bytes[done], bytes.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            done += static_cast<size_t>(count);
        }
        if (done != bytes.size())
            problem = DataFileProblem::kUnreadable;
    }
    close(descriptor);
    return problem;
}
} // namespace

// One buffer serves the files in turn, so its memory is reused from one to the next. Each result
// keeps a pointer to its entry: the entries must outlive the mismatches and must not be moved
// meanwhile.
void CheckDataFilesAgainstManifest(const std::string& folder, const std::vector<DataManifestEntry>& entries,
                                   std::vector<DataFileCheck>& mismatches)
{
    mismatches.clear();
    std::string bytes;
    for (const DataManifestEntry& entry : entries)
    {
        DataFileCheck check{&entry, DataFileProblem::kNone, 0};
        check.problem = ReadListedFile(folder + "/" + entry.path, entry.length, bytes, check.actualLength);
        // The hash is taken only after a full read, since after a failed one the buffer may still
        // hold an earlier file's bytes.
        if (check.problem == DataFileProblem::kNone && HashDataContent(bytes.data(), bytes.size()) != entry.hash)
            check.problem = DataFileProblem::kContent;
        if (check.problem != DataFileProblem::kNone)
            mismatches.push_back(check);
    }
}

std::string DescribeDataFileProblem(const DataFileCheck& check)
{
    switch (check.problem)
    {
    case DataFileProblem::kNone:
        break;
    case DataFileProblem::kMissing:
        return "is missing: the Data folder's manifest lists it";
    case DataFileProblem::kUnreadable:
        return "cannot be read as a file";
    case DataFileProblem::kLength:
        return "is damaged: it holds " + std::to_string(check.actualLength) +
               " bytes, the Data folder's manifest says " + std::to_string(check.entry->length);
    case DataFileProblem::kContent:
        return "is damaged: its content does not match the Data folder's manifest";
    }
    return "matches the Data folder's manifest";
}
