// The internal calls of the script class Font: names, character records,
// glyph requests, character information and the default material.
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/FontBindings.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The script value type CharacterInfo, field for field.
struct ScriptingCharacterInfo
{
    // The order and widths of these fields must match the script's struct, because array elements
    // are read and written through this type with no conversion step.
    std::int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    std::int32_t size;
    std::int32_t style;
    // A byte and not a bool, so the code converts it explicitly in both directions.
    std::uint8_t flipped;
};
// The fields add up to 4 + 16 + 16 + 4 + 4 + 4 + 1 = 49 bytes, and 4-byte alignment pads that to
// 52. The check catches a changed size, but not two fields of equal size that trade places, such
// as uv and vert.
static_assert(sizeof(ScriptingCharacterInfo) == 52, "the script's CharacterInfo is 52 bytes");

MonoClass* CharacterInfoClass()
{
    // Null without a manager, which makes get_characterInfo return null instead of an array.
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetEngineClass("CharacterInfo", true) : nullptr;
}

MonoArray* Font_get_fontNames(MonoObject* self)
{
    Font* font = GetNativeFromManaged<Font>(self);
    if (font == nullptr)
        return nullptr;
    const std::vector<std::string>& names = font->GetFontNames();
    // A font without names gives an empty array. Null is returned only when there is no font.
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), names.size());
    // The elements are object references, so they are stored with mono_array_setref, which keeps
    // the garbage collector informed. A plain assignment would bypass that.
    for (size_t i = 0; i < names.size(); ++i)
        mono_array_setref(array, i, CreateScriptingString(names[i]));
    return array;
}

void Font_set_fontNames(MonoObject* self, MonoArray* names)
{
    Font* font = GetNativeFromManaged<Font>(self);
    if (font == nullptr)
        return;
    // The names are gathered in a local list and handed over in one call, so the font's list is
    // replaced as a whole, in the script's order and with duplicates kept.
    std::vector<std::string> utf8;
    for (int i = 0; i < GetScriptingArraySize(names); ++i)
        utf8.push_back(ScriptingStringToUTF8(mono_array_get(names, MonoString*, i)));
    font->SetFontNames(utf8);
}

MonoArray* Font_get_characterInfo(MonoObject* self)
{
    Font* font = GetNativeFromManaged<Font>(self);
    // The class is looked up only when there is a font, so one null test covers both failures.
    MonoClass* klass = font != nullptr ? CharacterInfoClass() : nullptr;
    if (klass == nullptr)
        return nullptr;
    const std::vector<CharacterInfo>& records = font->GetCharacterInfos();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        // A reference into the array's own storage, so the assignments below fill the element in
        // place. The struct holds no object references, so plain writes are enough here.
        ScriptingCharacterInfo& out = mono_array_get(array, ScriptingCharacterInfo, i);
        const CharacterInfo& record = records[i];
        out.index = std::int32_t(record.index);
        out.uv = record.uv;
        out.vert = record.vert;
        out.width = record.width;
        out.size = record.size;
        out.style = record.style;
        out.flipped = record.flipped ? 1 : 0;
    }
    return array;
}

void Font_set_characterInfo(MonoObject* self, MonoArray* infos)
{
    Font* font = GetNativeFromManaged<Font>(self);
    if (font == nullptr)
        return;
    // This is the font's own list and not a copy, so the loop edits the font directly.
    std::vector<CharacterInfo>& records = font->GetCharacterInfos();
    // The list takes the length of the script's array: 3 entries given to a font with 10 records
    // leave 3. Records that remain are overwritten field by field.
    records.resize(size_t(GetScriptingArraySize(infos)));
    for (size_t i = 0; i < records.size(); ++i)
    {
        const ScriptingCharacterInfo& in = mono_array_get(infos, ScriptingCharacterInfo, i);
        CharacterInfo& record = records[i];
        record.index = std::uint32_t(in.index);
        record.uv = in.uv;
        record.vert = in.vert;
        record.width = in.width;
        record.size = in.size;
        record.style = in.style;
        record.flipped = in.flipped != 0;
        // The script's struct has no such field. It is reset because a record kept by the resize
        // would otherwise carry its old value.
        record.lastUsedInFrame = 0;
    }
    // Called after the loop so that it works on the complete new list and not on half-written
    // records.
    font->CacheRects();
}

// Takes one 16-bit unit and no size or style, so it does not tell whether GetCharacterInfo will
// find the glyph in the texture.
MonoBoolean Font_HasCharacter(MonoObject* self, std::uint16_t character)
{
    Font* font = GetNativeFromManaged<Font>(self);
    return font != nullptr && font->HasCharacter(character);
}

void Font_RequestCharactersInTexture(MonoObject* self, MonoString* characters, int size, int style)
{
    Font* font = GetNativeFromManaged<Font>(self);
    if (font == nullptr)
        return;
    // Through UTF-8, as the engine's strings travel.
    const std::string utf8 = ScriptingStringToUTF8(characters);
    MonoString* text = CreateScriptingString(utf8);
    // The length counts UTF-16 units, so a character outside the 16-bit range takes two entries.
    // The units are copied out, so the font reads from this vector and not from the managed
    // string's memory.
    const std::vector<std::uint16_t> units(mono_string_chars(text), mono_string_chars(text) + mono_string_length(text));
    font->RequestCharactersInTexture(units.data(), int(units.size()), size, style);
}

MonoBoolean Font_GetCharacterInfo(MonoObject* self, std::uint16_t character, ScriptingCharacterInfo* info, int size,
                                  int style)
{
    Font* font = GetNativeFromManaged<Font>(self);
    // The glyph must already be in the texture at this exact size and style. Otherwise the result
    // is false and the script's struct is left untouched.
    if (font == nullptr || !font->HasCharacterInTexture(character, size, style))
        return false;
    info->index = character;
    info->size = size;
    info->style = style;
    // A local bool is needed because the struct's field is a byte and cannot be passed as the bool
    // that the call fills in.
    bool flipped = false;
    // The rectangles are passed as vert and then uv, the reverse of their order in the struct.
    // Both have the same type, so a swap would compile.
    font->GetCharacterRects(character, size, style, info->vert, info->uv, flipped);
    info->flipped = flipped ? 1 : 0;
    info->width = font->GetCharacterWidth(character, size, style);
    return true;
}

// The material m_DefaultMaterial names (loaded when needed), or null.
MonoObject* Font_get_material(MonoObject* self)
{
    Font* font = GetNativeFromManaged<Font>(self);
    return font != nullptr ? GetManagedWrapper(font->GetMaterial().Resolve()) : nullptr;
}

// Stored as the wrapper's instance ID (0 for null), not loaded.
void Font_set_material(MonoObject* self, MonoObject* material)
{
    if (Font* font = GetNativeFromManaged<Font>(self))
        font->SetMaterial(PPtr<Material>(GetInstanceIDFromScriptingWrapper(material)));
}

// The names must match the script class's declarations exactly, as they are the only link between
// the two sides.
const InternalCallEntry kFontCalls[] = {
    {"OvanaEngine.Font::get_fontNames", InternalCall(&Font_get_fontNames)},
    {"OvanaEngine.Font::set_fontNames", InternalCall(&Font_set_fontNames)},
    {"OvanaEngine.Font::get_characterInfo", InternalCall(&Font_get_characterInfo)},
    {"OvanaEngine.Font::set_characterInfo", InternalCall(&Font_set_characterInfo)},
    {"OvanaEngine.Font::HasCharacter", InternalCall(&Font_HasCharacter)},
    {"OvanaEngine.Font::RequestCharactersInTexture", InternalCall(&Font_RequestCharactersInTexture)},
    {"OvanaEngine.Font::GetCharacterInfo", InternalCall(&Font_GetCharacterInfo)},
    {"OvanaEngine.Font::get_material", InternalCall(&Font_get_material)},
    {"OvanaEngine.Font::set_material", InternalCall(&Font_set_material)},
};
} // namespace

// Built from the table above, which has to be defined first.
const InternalCallFamily kFontInternalCalls = MakeInternalCallFamily("OvanaEngine.Font", kFontCalls);
