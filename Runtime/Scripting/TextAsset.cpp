/*
 * Stores a text asset's contents and, unless told to keep the bytes, reduces text that fails the
 * UTF-8 check to its low ASCII bytes.
 */
#include "Runtime/Scripting/TextAsset.h"

#include <vector>

#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/UTF8.h"

IMPLEMENT_OBJECT_CLASS(TextAsset, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

bool IsValidUTF8(const std::string& text)
{
    if (text.empty())
        return true;
    // One unit per byte is enough: UTF-16 never needs more units than UTF-8 has bytes.
    std::vector<std::uint16_t> units(text.size());
    size_t written = 0;
    return ConvertUTF8ToUTF16(text.data(), text.size(), units.data(), written);
}

bool TextAsset::SetScript(const std::string& text, bool keepBytes)
{
    m_Script = text;
    if (keepBytes || IsValidUTF8(text))
        return true;
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
    {
        // Works byte by byte, so every byte of a multi-byte character goes, even a well-formed
        // one.
        if (static_cast<unsigned char>(c) < 0x7F)
            kept.push_back(c);
    }
    m_Script.swap(kept);
    return true;
}

const std::string& TextAsset::GetScriptClassName() const
{
    static const std::string kNone;
    return kNone;
}
