/*
 * Stores tagged values in a dictionary that keeps insertion order, and converts them to text,
 * integers or booleans. Entries sit in a vector, with an index from key to position for lookup,
 * and the two must change together. The ValueAs functions pick a conversion by the value's kind
 * and return false for a nested dictionary, leaving the caller's variable untouched, so a default
 * set beforehand survives.
 */
#include "PlatformDependent/Linux/PlatformDictionary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// ---- Values ----------------------------------------------------------------------------------
PlatformValue PlatformValue::Text(std::string text)
{
    PlatformValue value;
    value.m_Kind = kText;
    value.m_Text = std::move(text);
    return value;
}

PlatformValue PlatformValue::Number(double number)
{
    PlatformValue value;
    value.m_Kind = kNumber;
    value.m_Number = number;
    return value;
}

PlatformValue PlatformValue::Boolean(bool boolean)
{
    PlatformValue value;
    value.m_Kind = kBoolean;
    value.m_Boolean = boolean;
    return value;
}

PlatformValue PlatformValue::Dictionary(PlatformDictionary dictionary)
{
    PlatformValue value;
    value.m_Kind = kDictionary;
    // Held as const behind a shared pointer, so copies of the value can share one nested
    // dictionary that none of them can alter.
    value.m_Dictionary = std::make_shared<const PlatformDictionary>(std::move(dictionary));
    return value;
}

// ---- The dictionary ----------------------------------------------------------------------------
void PlatformDictionary::Set(const std::string& key, PlatformValue value)
{
    const auto found = m_Index.find(key);
    if (found != m_Index.end())
    {
        // A repeated key keeps its first position: setting a, b, then a again leaves the order a,
        // b with the new value for a.
        m_Entries[found->second].value = std::move(value);
        return;
    }
    // The size before the append is the new entry's position, so this must come before push_back.
    m_Index.emplace(key, m_Entries.size());
    m_Entries.push_back({key, std::move(value)});
}

void PlatformDictionary::Reserve(size_t count)
{
    m_Entries.reserve(count);
    m_Index.reserve(count);
}

// The pointer leads into the entry vector, so a later Set that adds a key may invalidate it. Null
// when the key is missing.
const PlatformValue* PlatformDictionary::Find(const std::string& key) const
{
    const auto found = m_Index.find(key);
    return found != m_Index.end() ? &m_Entries[found->second].value : nullptr;
}

// ---- Conversions ---------------------------------------------------------------------------------
namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Casting a double outside the int32 range is undefined, so the limits are tested first, and NaN
// before them because it fails every comparison. The cast drops the fraction: -2.9 gives -2.
std::int32_t ClampToInt32(double number)
{
    if (std::isnan(number))
        return 0;
    if (number >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (number <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(number);
}
} // namespace

// Reads leading blanks, one sign and then digits up to the first other character: " -12abc" gives
// -12, and text without digits gives 0.
std::int32_t TextIntValue(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Accumulated past the int32 range only far enough to know it is past it.
    long long magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (magnitude <= 2147483648LL)
            magnitude = magnitude * 10 + (text[at] - '0');
    const long long value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Decided by the first character after blanks, one sign and any zeros: "007" and "yes" are true,
// while "no", "000" and "0.5" (stopped at the point) are false.
bool TextBoolValue(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    while (at < text.size() && text[at] == '0')
        ++at;
    if (at == text.size())
        return false;
    const char c = text[at];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string NumberText(double number)
{
    if (std::isnan(number))
        return "nan";
    if (std::isinf(number))
        return number > 0 ? "inf" : "-inf";
    char text[40];
    // Whole numbers below 1e15 are written without an exponent, so 1000000 does not become
    // "1e+06".
    if (number == std::trunc(number) && std::fabs(number) < 1e15)
    {
        std::snprintf(text, sizeof(text), "%.0f", number);
        return text;
    }
    // Finds the fewest digits that read back as the same double: 0.1 stops at one digit. Seventeen
    // are enough for any finite double, so the loop ends with an exact text.
    for (int precision = 1; precision <= 17; ++precision)
    {
        std::snprintf(text, sizeof(text), "%.*g", precision, number);
        if (std::strtod(text, nullptr) == number)
            break;
    }
    return text;
}

bool ValueAsText(const PlatformValue& value, std::string& text)
{
    switch (value.GetKind())
    {
    case PlatformValue::kText:
        text = value.GetText();
        return true;
    case PlatformValue::kNumber:
        text = NumberText(value.GetNumber());
        return true;
    case PlatformValue::kBoolean:
        text = value.GetBoolean() ? "1" : "0";
        return true;
    case PlatformValue::kDictionary:
        break;
    }
    return false;
}

bool ValueAsInt(const PlatformValue& value, std::int32_t& result)
{
    switch (value.GetKind())
    {
    case PlatformValue::kText:
        result = TextIntValue(value.GetText());
        return true;
    case PlatformValue::kNumber:
        result = ClampToInt32(value.GetNumber());
        return true;
    case PlatformValue::kBoolean:
        result = value.GetBoolean() ? 1 : 0;
        return true;
    case PlatformValue::kDictionary:
        break;
    }
    return false;
}

bool ValueAsBool(const PlatformValue& value, bool& result)
{
    switch (value.GetKind())
    {
    case PlatformValue::kText:
        result = TextBoolValue(value.GetText());
        return true;
    case PlatformValue::kNumber:
        // Any number but zero is true, 0.5 included, although ValueAsInt turns 0.5 into 0.
        result = value.GetNumber() != 0.0;
        return true;
    case PlatformValue::kBoolean:
        result = value.GetBoolean();
        return true;
    case PlatformValue::kDictionary:
        break;
    }
    return false;
}
