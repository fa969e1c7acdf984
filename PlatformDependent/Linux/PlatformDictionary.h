#pragma once
// The platform's property-list values as our front-ends read them: an
// ordered dictionary (each key once, in the order it was first set) of
// texts, numbers, booleans and further dictionaries. A nested dictionary is
// shared and never changed once made, so copying a payload copies no
// nested entries.
//
// Sections: values; the dictionary; conversions.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class PlatformDictionary;

// ---- Values ----------------------------------------------------------------------------------
class PlatformValue
{
public:
    enum Kind
    {
        kText,
        kNumber,
        kBoolean,
        kDictionary,
    };

    // An empty text.
    PlatformValue() = default;
    static PlatformValue Text(std::string text);
    static PlatformValue Number(double number);
    static PlatformValue Boolean(bool value);
    static PlatformValue Dictionary(PlatformDictionary dictionary);

    Kind GetKind() const { return m_Kind; }
    // Each reads its own kind only: "" , 0 and false for the others.
    const std::string& GetText() const { return m_Text; }
    double GetNumber() const { return m_Number; }
    bool GetBoolean() const { return m_Boolean; }
    // Null unless the value is a dictionary.
    const PlatformDictionary* GetDictionary() const { return m_Dictionary.get(); }

private:
    Kind m_Kind = kText;
    std::string m_Text;
    double m_Number = 0.0;
    bool m_Boolean = false;
    std::shared_ptr<const PlatformDictionary> m_Dictionary;
};

// ---- The dictionary ----------------------------------------------------------------------------
class PlatformDictionary
{
public:
    struct Entry
    {
        std::string key;
        PlatformValue value;
    };

    // A key already present keeps its place and takes the new value.
    void Set(const std::string& key, PlatformValue value);
    // Room for that many entries without growing.
    void Reserve(size_t count);
    // Null when the key is not present.
    const PlatformValue* Find(const std::string& key) const;
    size_t GetCount() const { return m_Entries.size(); }
    bool IsEmpty() const { return m_Entries.empty(); }
    // The enumeration order.
    const std::vector<Entry>& GetEntries() const { return m_Entries; }

private:
    std::vector<Entry> m_Entries;
    std::unordered_map<std::string, size_t> m_Index;
};

// ---- Conversions ---------------------------------------------------------------------------------
// What the platform's texts, numbers and booleans answer when a reader asks
// one for a text, an integer or a boolean. A dictionary answers none of
// them: false, and the output is left as it was.

// A text as it is; a number in its shortest decimal form ("5", "0.1"); a
// boolean "1" or "0".
bool ValueAsText(const PlatformValue& value, std::string& text);
// A number truncated toward zero and held to the int32 range (not-a-number
// gives 0); a text's leading decimal integer (TextIntValue); a boolean 1 or 0.
bool ValueAsInt(const PlatformValue& value, std::int32_t& result);
// A number that is not 0; a text by TextBoolValue; a boolean itself.
bool ValueAsBool(const PlatformValue& value, bool& result);

// Blanks skipped, an optional sign, then the decimal digits that follow,
// held to the int32 range; 0 without digits.
std::int32_t TextIntValue(const std::string& text);
// Blanks skipped, then an optional sign and any zeros; true when the next
// character is one of "YyTt" or a digit 1 to 9.
bool TextBoolValue(const std::string& text);
// The shortest decimal text that reads back as the same number.
std::string NumberText(double number);
