/*
 * Keeps typed key/value pairs in memory and moves them to and from a text file with one entry per
 * line. Load replaces the map with what the file holds; setters and deletes change only the map
 * and raise m_NeedsWriting; Synchronize writes the whole map and lowers the flag once the file is
 * in place. Nothing here calls Synchronize, so changes reach the disk only when a caller asks for
 * it. Encoding keeps spaces and line breaks out of keys and strings, which lets Load split a line
 * at plain spaces.
 */
#include "PlatformDependent/Linux/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

// Sections: encoding; the store; the file; the process's store.

// ---- Encoding ----------------------------------------------------------------------
namespace
{
const char* const kFileHeader = "OvanaUserDefaults 1";

// Anything that would break the line and field structure is written as %XX.
std::string Encode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: bytes from 0x80 up, as in UTF-8 text, compare above the space and
    // pass through unchanged. "a b%" becomes "a%20b%25".
    for (unsigned char c : text)
    {
        if (c <= ' ' || c == '%' || c == 0x7F)
        {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
        else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

// Undoes Encode and refuses a '%' without two hex digits after it. After a false return out may
// hold the part decoded so far, so callers must discard it.
bool Decode(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        const int high = HexDigitValue(text[i + 1]);
        const int low = HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        // "%41" gives 4 * 16 + 1 = 65, the letter 'A'; the index then skips the two digits.
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

bool ParseInteger(const std::string& text, std::int32_t& out)
{
    if (text.empty())
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up and fit 32 bits: "12x" and "2147483648" are both refused, and
    // out is then left untouched.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

bool ParseFloat(const std::string& text, float& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // errno is not looked at, so a number too large for a float loads as infinity instead of
    // counting as damaged.
    out = std::strtof(text.c_str(), &end);
    return *end == '\0';
}
} // namespace

// ---- The store ---------------------------------------------------------------------------
UserDefaults::UserDefaults(const std::string& filePath) : m_FilePath(filePath) {}

void UserDefaults::SetInt(const std::string& key, std::int32_t value)
{
    m_NeedsWriting = true;
    Value& stored = m_Values[key];
    // Starting from a fresh Value clears what an earlier kind left behind, such as the text of a
    // key that used to hold a string.
    stored = Value();
    stored.kind = kIntegerValue;
    stored.integer = value;
}

void UserDefaults::SetFloat(const std::string& key, float value)
{
    m_NeedsWriting = true;
    Value& stored = m_Values[key];
    stored = Value();
    stored.kind = kFloatValue;
    stored.number = value;
}

void UserDefaults::SetString(const std::string& key, const std::string& value)
{
    m_NeedsWriting = true;
    Value& stored = m_Values[key];
    stored = Value();
    stored.kind = kStringValue;
    stored.text = value;
}

void UserDefaults::DeleteKey(const std::string& key)
{
    // Raised even when the key does not exist, so the flag means that a change was asked for, not
    // that the contents differ.
    m_NeedsWriting = true;
    m_Values.erase(key);
}

void UserDefaults::DeleteAll()
{
    m_NeedsWriting = true;
    m_Values.clear();
}

UserDefaults::ValueKind UserDefaults::GetKind(const std::string& key) const
{
    auto found = m_Values.find(key);
    return found == m_Values.end() ? kNoValue : found->second.kind;
}

// Gives the entry only when its kind matches too, which is how the typed getters fall back to
// their default for a key of another kind. The pointer goes stale once the entry is erased.
const UserDefaults::Value* UserDefaults::Find(const std::string& key, ValueKind kind) const
{
    auto found = m_Values.find(key);
    if (found == m_Values.end() || found->second.kind != kind)
        return nullptr;
    return &found->second;
}

std::int32_t UserDefaults::GetInt(const std::string& key, std::int32_t defaultValue) const
{
    const Value* value = Find(key, kIntegerValue);
    return value != nullptr ? value->integer : defaultValue;
}

float UserDefaults::GetFloat(const std::string& key, float defaultValue) const
{
    const Value* value = Find(key, kFloatValue);
    return value != nullptr ? value->number : defaultValue;
}

std::string UserDefaults::GetString(const std::string& key, const std::string& defaultValue) const
{
    const Value* value = Find(key, kStringValue);
    return value != nullptr ? value->text : defaultValue;
}

// ---- The file ----------------------------------------------------------------------------------
bool UserDefaults::Load()
{
    // The old values go first, so each early return below leaves an empty store.
    m_Values.clear();
    m_NeedsWriting = false;
    if (!m_FilePath.empty() && IsDirectoryCreated(m_FilePath))
    {
        ErrorString("The user defaults file " + m_FilePath + " is a folder; it is ignored.");
        m_NeedsWriting = true;
        return true;
    }
    if (m_FilePath.empty() || !IsFileCreated(m_FilePath))
        return true;
    std::string contents;
    if (!ReadFileToString(contents, m_FilePath))
    {
        m_NeedsWriting = true;
        ErrorString("Could not read the user defaults from " + m_FilePath);
        return false;
    }
    // An empty file lacks even the header line.
    m_NeedsWriting = contents.empty();

    size_t lineStart = 0;
    int lineNumber = 0;
    int damagedLines = 0;
    while (lineStart < contents.size())
    {
        size_t lineEnd = contents.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = contents.size();
        const std::string line = contents.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (lineNumber == 1)
        {
            // Without the exact header no line is trusted as an entry. The result is still true,
            // since the file could be read, and the flag lets a later write replace it.
            if (line != kFileHeader)
            {
                ErrorString("The user defaults file " + m_FilePath + " is not a user defaults file; it is ignored.");
                m_NeedsWriting = true;
                return true;
            }
            continue;
        }
        if (line.empty())
            continue;

        // The key starts at index 2 and holds no raw space, so the next space ends it. In "i score
        // 42" keyEnd is 7, the key is the 5 characters from 2, and the value is "42". An empty key
        // puts the space at index 2 itself.
        const size_t keyEnd = line.find(' ', 2);
        bool valid = line.size() >= 3 && line[1] == ' ' && keyEnd != std::string::npos;
        std::string key;
        Value value;
        if (valid)
        {
            const std::string valueText = line.substr(keyEnd + 1);
            valid = Decode(line.substr(2, keyEnd - 2), key);
            switch (line[0])
            {
            case 'i':
                value.kind = kIntegerValue;
                valid = valid && ParseInteger(valueText, value.integer);
                break;
            case 'f':
                value.kind = kFloatValue;
                valid = valid && ParseFloat(valueText, value.number);
                break;
            case 's':
                value.kind = kStringValue;
                valid = valid && Decode(valueText, value.text);
                break;
            default:
                valid = false;
                break;
            }
        }
        // When a key appears twice, the later line wins.
        if (valid)
            m_Values[key] = value;
        else
            ++damagedLines;
    }
    // Skipped lines exist only in the file, so the next Synchronize drops them for good.
    m_NeedsWriting = m_NeedsWriting || damagedLines > 0;
    if (damagedLines > 0)
        ErrorString("The user defaults file " + m_FilePath + " has " + std::to_string(damagedLines) +
                    " damaged entries; they were skipped.");
    return true;
}

bool UserDefaults::Synchronize()
{
    if (m_FilePath.empty())
        return true;
    std::string contents = kFileHeader;
    contents += '\n';
    char number[64];
    for (const auto& entry : m_Values)
    {
        const Value& value = entry.second;
        switch (value.kind)
        {
        case kIntegerValue:
            contents += "i " + Encode(entry.first) + " " + std::to_string(value.integer);
            break;
        case kFloatValue:
            // Nine significant digits bring every float back exactly.
            std::snprintf(number, sizeof(number), "%.9g", static_cast<double>(value.number));
            contents += "f " + Encode(entry.first) + " " + number;
            break;
        case kStringValue:
            contents += "s " + Encode(entry.first) + " " + Encode(value.text);
            break;
        case kNoValue:
            // This continues the for loop, not the switch, so no empty line is written for a value
            // without a kind.
            continue;
        }
        contents += '\n';
    }

    const std::string folder = PathWithoutLastComponent(m_FilePath);
    // One temporary name per process: two players ending at once must not
    // write into one temporary file.
    const std::string temporary = m_FilePath + ".tmp" + std::to_string(getpid());
    // An empty folder where the file belongs holds nothing to lose; a folder
    // with anything in it is left alone and the write fails.
    if (IsDirectoryCreated(m_FilePath))
        rmdir(m_FilePath.c_str());
    // The order matters: the folder must exist before the temporary file, and the rename comes
    // last, so a failure at any step leaves an earlier defaults file as it was. The temporary file
    // sits beside the target because rename cannot cross file systems.
    if ((!folder.empty() && !CreateDirectoryTree(folder)) ||
        !WriteFileBytes(contents.data(), contents.size(), temporary) ||
        std::rename(temporary.c_str(), m_FilePath.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        ErrorString("Could not write the user defaults to " + m_FilePath);
        return false;
    }
    m_NeedsWriting = false;
    return true;
}

// ---- The process's store ---------------------------------------------------------------------
std::string GetUserDefaultsFilePath(const std::string& libraryFolder)
{
    if (libraryFolder.empty())
        return std::string();
    return AppendPathName(AppendPathName(libraryFolder, "Preferences"), "UserDefaults");
}

UserDefaults& GetStandardUserDefaults()
{
    static UserDefaults defaults(GetUserDefaultsFilePath(GetPlatformFolders().library));
    // A static initialiser runs once, so the file is read on the first call only and a failed load
    // is not tried again. It must follow the store it loads.
    static const bool loaded = defaults.Load();
    (void)loaded;
    return defaults;
}
