// Font: construction, the character tables and their lookups, names and the
// after-load step. The dynamic texture is in DynamicFontTexture.cpp, faces
// and glyph rendering in DynamicFontFreeType.cpp.
//
// Sections: the class; the stored form; lookups; the tables; names and loading.
#include "Runtime/Filters/Misc/Font.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The class -----------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS_FULL(Font, kConcreteClass, &Font::InitializeClass, nullptr, &Font::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(Font)

Font::Font(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_AsciiStartOffset(0), m_Kerning(1.0f), m_LineSpacing(0.1f), m_CharacterSpacing(1),
      m_CharacterPadding(0), m_ConvertCase(0), m_PixelScale(0.1f), m_FontSize(0), m_Ascent(0.0f), m_DefaultStyle(0),
      m_FontRenderingMode(0), m_DirectTable(kDirectSlotCount), m_TexWidth(256), m_TexHeight(256), m_CellSize(1),
      m_CellIndex(0)
{
    ResetPacking();
}

Font::~Font()
{
    // The map holds raw FreeType face pointers, which its own destructor would not release.
    CloseFontFaces(m_FaceMap);
}

void Font::Reset()
{
    // Of this class's own fields only the four below go back to defaults; the tables, font size,
    // names and packing state stay. Zeroing m_ConvertCase also makes a dynamic font a bitmap one,
    // since IsDynamic tests nothing else.
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

int GetFontFrameCounter()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// ---- The stored form ------------------------------------------------------------------------------
int TruncateStoredFontSize(float stored)
{
    // A damaged file may hold any float; only those an int holds truncate.
    if (!(stored > -2147483648.0f && stored < 2147483648.0f))
        return 0;
    // Converting a float outside int's range is undefined in C++, so the test comes first. Its
    // negated form catches NaN too, because comparisons with NaN are false. 12.9 gives 12.
    return int(stored);
}

void SortKerningValues(KerningValues& values)
{
    // Stable, so pairs stored twice under one key keep their stored order.
    std::stable_sort(values.begin(), values.end(),
                     [](const std::pair<KerningPair, float>& a, const std::pair<KerningPair, float>& b) {
                         return a.first < b.first;
                     });
}

// ---- Lookups -----------------------------------------------------------------------------------------
std::uint32_t Font::ConvertCaseAndOffset(int character) const
{
    if (m_ConvertCase == 1 || m_ConvertCase == 2)
    {
        // Only the low byte is kept and read as signed: in mode 1, 0x0161 folds like 'a' to 65,
        // while 0xE9 becomes -23 and is left alone by both ranges.
        int byte = int(std::int8_t(std::uint8_t(character & 0xFF)));
        if (m_ConvertCase == 1 && byte >= 'a' && byte <= 'z')
            byte += 'A' - 'a';
        else if (m_ConvertCase == 2 && byte >= 'A' && byte <= 'Z')
            byte += 'a' - 'A';
        return std::uint32_t(byte) - std::uint32_t(m_AsciiStartOffset);
    }
    // Other modes, 0 and -2 among them, keep the whole code. The subtraction is unsigned and
    // wraps: code 10 with offset 32 gives 0xFFFFFFEA, far beyond the direct slots.
    return std::uint32_t(character) - std::uint32_t(m_AsciiStartOffset);
}

// Reduces the request to the key form the tables store, then indexes the direct table or
// binary-searches the override table. Null comes only from an override miss. The pointer leads
// into a vector, so it must not be kept across a call that adds records.
const CharacterInfo* Font::FindCharacter(int character, int size, int style, bool* fromDirectTable) const
{
    if (fromDirectTable != nullptr)
        *fromDirectTable = false;
    // The font's own size is stored as 0, so with m_FontSize 16 a request for 16 and one for 0
    // reach the same record. Done before the bitmap test, it lets a bitmap font be asked for its
    // own size without an error.
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        // After the message the lookup goes on with the base record, so the text still gets a
        // glyph.
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        size = 0;
        style = 0;
    }
    const std::uint32_t index = ConvertCaseAndOffset(character);
    if (index < std::uint32_t(kDirectSlotCount) && size == 0 && style == 0)
    {
        // An empty slot holds zeros. The override table never holds a record
        // of this key, so a slot without width is simply absent.
        if (fromDirectTable != nullptr)
            *fromDirectTable = true;
        return &m_DirectTable[index];
    }
    CharacterInfo key;
    key.index = index;
    key.size = size;
    key.style = style;
    std::vector<CharacterInfo>::const_iterator found =
        std::lower_bound(m_OverrideTable.begin(), m_OverrideTable.end(), key);
    // lower_bound stops at the first record not less than the key; it is a match only if the key
    // is not less than it either.
    if (found != m_OverrideTable.end() && !(key < *found))
        return &*found;
    return nullptr;
}

CharacterInfo* Font::FindCharacter(int character, int size, int style, bool* fromDirectTable)
{
    // The static_cast selects the const overload; without it this function would call itself
    // without end.
    return const_cast<CharacterInfo*>(
        static_cast<const Font*>(this)->FindCharacter(character, size, style, fromDirectTable));
}

float Font::GetCharacterWidth(int character, int size, int style) const
{
    const CharacterInfo* info = FindCharacter(character, size, style);
    // m_Kerning scales the advance: width 10 at 1.5 gives 15. A missing override record and an
    // empty direct slot both measure 0.
    return info != nullptr ? info->width * m_Kerning : 0.0f;
}

void Font::GetCharacterRects(int character, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const
{
    const CharacterInfo* info = FindCharacter(character, size, style);
    if (info == nullptr)
    {
        vert = Rectf();
        uv = Rectf();
        flipped = false;
        return;
    }
    vert = info->vert;
    uv = info->uv;
    flipped = info->flipped;
}

bool Font::HasCharacterInTexture(int character, int size, int style)
{
    bool fromDirectTable = false;
    CharacterInfo* info = FindCharacter(character, size, style, &fromDirectTable);
    // A direct slot is returned even when empty, so there zero width means absent; an override
    // record counts whatever its width.
    if (info == nullptr || (fromDirectTable && info->width == 0.0f))
        return false;
    // The stamp goes to the table's copy; the record in m_CharacterRects keeps its old frame.
    info->lastUsedInFrame = GetFontFrameCounter();
    return true;
}

bool Font::HasCharacter(int character)
{
    // For a dynamic font this is a promise by code alone: everything above the control range
    // counts, and no face is asked.
    if (IsDynamic())
        return character > 31;
    return HasCharacterInTexture(character, 0, 0);
}

float Font::GetLineSpacing(int size) const
{
    if (size == 0 || m_FontSize == 0)
        return m_LineSpacing;
    // Scales in proportion: spacing 20 at m_FontSize 16 gives 40 for size 32. The early return
    // also keeps a zero m_FontSize out of the division.
    return m_LineSpacing * float(size) / float(m_FontSize);
}

// ---- The tables ----------------------------------------------------------------------------------------
void Font::CacheRects()
{
    m_OverrideTable.clear();
    std::fill(m_DirectTable.begin(), m_DirectTable.end(), CharacterInfo());
    for (size_t position = 0; position < m_CharacterRects.size(); ++position)
    {
        CharacterInfo& info = m_CharacterRects[position];
        // A record without an index takes its position, written back to the stored record.
        // Positions are already relative to m_AsciiStartOffset: record 33 with offset 32 answers
        // for code 65.
        if (info.index == CharacterInfo::kNoIndex)
            info.index = std::uint32_t(position);
        AddCharacterInfoToCache(info);
    }
}

void Font::AddCharacterInfoToCache(const CharacterInfo& info)
{
    if (info.index < std::uint32_t(kDirectSlotCount) && info.size == 0 && info.style == 0)
    {
        // Here a later duplicate replaces the earlier record, while in the override table below
        // the first one stays.
        m_DirectTable[info.index] = info;
        return;
    }
    std::vector<CharacterInfo>::iterator place = std::lower_bound(m_OverrideTable.begin(), m_OverrideTable.end(), info);
    if (place != m_OverrideTable.end() && !(info < *place))
        return;
    // Inserting at the lower bound keeps the table sorted, which FindCharacter's binary search
    // relies on.
    m_OverrideTable.insert(place, info);
}

void Font::AddCharacterInfo(const Rectf& uv, const Rectf& vert, float advance, int character, bool flipped, int size,
                            int style)
{
    CharacterInfo info;
    info.index = std::uint32_t(character) - std::uint32_t(m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    // Must match the size rule in FindCharacter, or a glyph added at the font's own size would
    // never be found.
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.flipped = flipped;
    info.lastUsedInFrame = GetFontFrameCounter();
    // Kept here as well, because CacheRects empties both tables and refills them from this list
    // alone.
    m_CharacterRects.push_back(info);
    AddCharacterInfoToCache(info);
}

// ---- Names and loading -------------------------------------------------------------------------------------
void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorString("Font.names can only be set for dynamic fonts.");
        return;
    }
    if (names == m_FontNames)
        return;
    m_FontNames = names;
    RebuildTexture();
}

void Font::ResetCachedTexture(int mode)
{
    CacheRects();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.push_back("Arial");
        }
        LoadFontFacesFromData(*this);
        RebuildTexture();
    }
    // Bit 0 of mode suppresses the refresh; the tables and the dynamic texture are rebuilt either
    // way.
    if ((mode & 1) == 0)
        RefreshAllTextMeshes();
}

void Font::RefreshAllTextMeshes()
{
    // The 3D text component (class 102) is not part of this player: there is
    // nothing to re-apply.
}

Texture2D* Font::GetTexture() const
{
    return DynamicCast<Texture2D>(m_Texture.Resolve());
}
