#pragma once
// The user defaults on Linux: a small per-user key/value store that keeps
// integers, floats and strings apart (an integer read never comes from a
// float), kept in memory and written to a file in the per-user library folder
// when synchronised.
//
// File: a header line, then one entry per line: kind ('i', 'f' or 's'), key and
// value separated by single spaces, key and string values percent-encoded.
// Main thread only.

#include <cstdint>
#include <map>
#include <string>

class UserDefaults
{
public:
    enum ValueKind
    {
        kNoValue = 0,
        kIntegerValue = 1,
        kFloatValue = 2,
        kStringValue = 3,
    };

    // An empty path keeps the values in memory only.
    explicit UserDefaults(const std::string& filePath = std::string());

    // Replaces the values with the file's. A missing file is an empty store; a
    // damaged line is reported and skipped. False when the file could not be read.
    bool Load();
    // Writes the values out, through a temporary file so a crash never leaves
    // half a file. False (with a message) when it could not be written.
    bool Synchronize();
    const std::string& GetFilePath() const { return m_FilePath; }
    // True once a value changed, or when the file loaded was damaged, not a
    // file or unreadable: writing the store then leaves a good file.
    bool NeedsWriting() const { return m_NeedsWriting; }

    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    bool HasKey(const std::string& key) const { return m_Values.count(key) != 0; }
    ValueKind GetKind(const std::string& key) const;
    // The default when the key is missing or holds another kind.
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;

private:
    struct Value
    {
        ValueKind kind = kNoValue;
        std::int32_t integer = 0;
        float number = 0.0f;
        std::string text;
    };
    const Value* Find(const std::string& key, ValueKind kind) const;

    std::string m_FilePath;
    std::map<std::string, Value> m_Values;
    bool m_NeedsWriting = false;
};

// <library folder>/Preferences/UserDefaults; "" when there is no per-user folder.
std::string GetUserDefaultsFilePath(const std::string& libraryFolder);

// The process's store, loaded on first use from the file in the library folder
// that the platform folders name (memory only when there is none).
UserDefaults& GetStandardUserDefaults();
