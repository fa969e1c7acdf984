#pragma once
// Remote notification payloads as bytes, for the payload fuzzer and its
// seeds: a dictionary is a count (byte % 16) and its entries; a key is one
// of the payload's own names (a byte below 0x80, by index) or a short text
// (0x80 | length, then its bytes); a value is a kind (byte % 5) and its
// body: 0 a text (length byte % 64, then its bytes), 1 a number (eight bytes,
// little-endian, any double), 2 a boolean (byte & 1), 3 a dictionary (nested
// up to kMaxPayloadDepth, empty past it), 4 a small integer (a signed byte).
// Bytes that run out read as zeros. WritePayloadBytes is the inverse.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/PlatformDictionary.h"

namespace payload_bytes
{
const char* const kKeys[] = {"aps", "alert", "badge", "sound", "body", "show-view", "loc-key", "id"};
const int kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);
const int kMaxPayloadDepth = 24;

class Reader
{
public:
    Reader(const std::uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool AtEnd() const { return m_At >= m_Size; }
    std::uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    std::string Text(size_t length)
    {
        std::string text;
        for (size_t i = 0; i < length && !AtEnd(); ++i)
            text += static_cast<char>(Byte());
        return text;
    }
    PlatformDictionary Dictionary(int depth)
    {
        PlatformDictionary dictionary;
        const int count = Byte() % 16;
        for (int entry = 0; entry < count && !AtEnd(); ++entry)
        {
            const std::string key = Key();
            dictionary.Set(key, Value(depth));
        }
        return dictionary;
    }

private:
    std::string Key()
    {
        const std::uint8_t b = Byte();
        if (b < 0x80)
            return kKeys[b % kKeyCount];
        return Text((b & 0x7f) % 32);
    }
    PlatformValue Value(int depth)
    {
        switch (Byte() % 5)
        {
        case 0:
            return PlatformValue::Text(Text(Byte() % 64));
        case 1:
        {
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i)
                bits |= static_cast<std::uint64_t>(Byte()) << (8 * i);
            double number;
            std::memcpy(&number, &bits, sizeof(number));
            return PlatformValue::Number(number);
        }
        case 2:
            return PlatformValue::Boolean((Byte() & 1) != 0);
        case 3:
            return PlatformValue::Dictionary(depth < kMaxPayloadDepth ? Dictionary(depth + 1) : PlatformDictionary());
        default:
            return PlatformValue::Number(static_cast<std::int8_t>(Byte()));
        }
    }

    const std::uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

inline PlatformDictionary ReadPayloadBytes(const std::uint8_t* data, size_t size)
{
    Reader reader(data, size);
    return reader.Dictionary(0);
}

// ---- The inverse (texts past their length limits are cut) -------------------------------------------
inline void WriteText(std::vector<std::uint8_t>& out, const std::string& text, size_t limit)
{
    const size_t length = text.size() < limit ? text.size() : limit - 1;
    out.push_back(static_cast<std::uint8_t>(length));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

inline void WritePayloadBytes(std::vector<std::uint8_t>& out, const PlatformDictionary& dictionary)
{
    out.push_back(static_cast<std::uint8_t>(dictionary.GetCount() % 16));
    for (const PlatformDictionary::Entry& entry : dictionary.GetEntries())
    {
        int index = -1;
        for (int i = 0; i < kKeyCount; ++i)
            if (entry.key == kKeys[i])
                index = i;
        if (index >= 0)
            out.push_back(static_cast<std::uint8_t>(index));
        else
        {
            const size_t length = entry.key.size() < 32 ? entry.key.size() : 31;
            out.push_back(static_cast<std::uint8_t>(0x80 | length));
            out.insert(out.end(), entry.key.begin(), entry.key.begin() + static_cast<std::ptrdiff_t>(length));
        }
        const PlatformValue& value = entry.value;
        switch (value.GetKind())
        {
        case PlatformValue::kText:
            out.push_back(0);
            WriteText(out, value.GetText(), 64);
            break;
        case PlatformValue::kNumber:
        {
            out.push_back(1);
            std::uint64_t bits;
            const double number = value.GetNumber();
            std::memcpy(&bits, &number, sizeof(bits));
            for (int i = 0; i < 8; ++i)
                out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
            break;
        }
        case PlatformValue::kBoolean:
            out.push_back(2);
            out.push_back(value.GetBoolean() ? 1 : 0);
            break;
        case PlatformValue::kDictionary:
            out.push_back(3);
            WritePayloadBytes(out, *value.GetDictionary());
            break;
        }
    }
}
} // namespace payload_bytes
