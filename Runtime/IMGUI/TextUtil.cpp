/*
 * Keeps UTF-16 text either as an aligned heap buffer the string must free or as a borrowed pointer
 * it merely forgets, with the owns flag deciding which. Copying goes through Assign and so yields
 * an owned buffer even from a borrowed source. UTF-8 input is converted straight into a fresh
 * buffer that the destination then takes over.
 */
#include "Runtime/IMGUI/TextUtil.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
uint16_t* AllocateUnits(size_t count)
{
    return static_cast<uint16_t*>(OVANA_MALLOC_ALIGNED(kMemUTF16String, count * sizeof(uint16_t), 16));
}
}

UTF16String::UTF16String(const char* utf8)
{
    ConstructUTF16StringFromUTF8(*this, utf8);
}

UTF16String::UTF16String(const UTF16String& other)
{
    Assign(other.text, other.length);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
        Assign(other.text, other.length);
    return *this;
}

UTF16String::~UTF16String()
{
    Release();
}

void UTF16String::Release()
{
    // Borrowed characters belong to the lender, so they are dropped without being freed.
    if (owns && text != nullptr)
        OVANA_FREE(kMemUTF16String, const_cast<uint16_t*>(text));
    text = nullptr;
    length = 0;
    owns = false;
}

void UTF16String::AssignNoCopy(const uint16_t* characters, int32_t count)
{
    // Frees the old buffer before the new pointer is stored, so characters must not point into
    // text this string owns.
    Release();
    if (characters == nullptr || count <= 0)
        return;
    text = characters;
    length = count;
}

void UTF16String::Assign(const uint16_t* characters, int32_t count)
{
    // The source may be this string's own buffer.
    uint16_t* copy = nullptr;
    if (characters != nullptr && count > 0)
    {
        copy = AllocateUnits(static_cast<size_t>(count));
        std::memcpy(copy, characters, static_cast<size_t>(count) * sizeof(uint16_t));
    }
    Release();
    if (copy == nullptr)
        return;
    text = copy;
    length = count;
    owns = true;
}

bool UTF16String::operator==(const UTF16String& other) const
{
    if (length != other.length)
        return false;
    if (other.text == nullptr || length == 0)
        return true;
    // Reached with equal nonzero lengths, so a null here cannot match and must not get to memcmp.
    if (text == nullptr)
        return false;
    return std::memcmp(text, other.text, static_cast<size_t>(length) * sizeof(uint16_t)) == 0;
}

void ConstructUTF16StringFromUTF8(UTF16String& destination, const char* utf8)
{
    destination = UTF16String();
    const size_t byteCount = utf8 != nullptr ? std::strlen(utf8) : 0;
    if (byteCount == 0)
        return;
    // One unit per byte is always enough: sequences of one to three bytes give one unit and four
    // bytes give two. A two-byte "é" thus leaves one unit spare.
    uint16_t* buffer = AllocateUnits(byteCount);
    // Strict: a sequence cut short or a code point that cannot be written
    // makes the whole text invalid, not a shorter or patched one.
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8);
    uint16_t* target = buffer;
    const ConversionResult result = ConvertUTF8toUTF16Core(&source, source + byteCount, &target, buffer + byteCount,
                                                           false);
    destination.text = buffer;
    destination.length = result == kConversionOK ? static_cast<int32_t>(target - buffer) : 0;
    destination.owns = true;
}
