#pragma once
// Font: the asset text is drawn with. A bitmap font is a fixed table of
// character records pointing into a prepared texture; a dynamic font
// (m_ConvertCase -2) carries its font file and family names, renders glyphs
// on demand with FreeType and packs them into its own alpha texture.
//
// Sections: character records; Font; the stored form.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/MapStoredArray.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TransferNamedType.h"

class Material;
class Texture;
class Texture2D;
struct FT_FaceRec_;

// FontStyle bits.
enum FontStyleBits : int
{
    kFontStyleNormal = 0,
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
};

// ---- Character records ---------------------------------------------------------------------------
struct CharacterInfo
{
    // An empty direct slot (and a stored record meaning "my own position").
    static const std::uint32_t kNoIndex = 0xFFFFFFFFu;

    std::uint32_t index = kNoIndex;
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    std::int32_t size = 0;
    std::int32_t style = 0;
    std::int32_t lastUsedInFrame = 0;
    bool flipped = false;

    // Index, then size, then style (signed).
    bool operator<(const CharacterInfo& other) const
    {
        if (index != other.index)
            return index < other.index;
        if (size != other.size)
            return size < other.size;
        return style < other.style;
    }

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Family name as FreeType reports it, and FontStyle bits.
struct FontFaceKey
{
    std::string family;
    std::uint32_t style = 0;

    FontFaceKey() = default;
    FontFaceKey(std::string familyName, std::uint32_t styleBits) : family(std::move(familyName)), style(styleBits) {}
    bool operator<(const FontFaceKey& other) const
    {
        const int order = family.compare(other.family);
        return order != 0 ? order < 0 : style < other.style;
    }
};
using FontFaceMap = std::map<FontFaceKey, FT_FaceRec_*>;

// Pair kerning: (first, second character) -> pixels at m_FontSize.
using KerningPair = std::pair<std::uint16_t, std::uint16_t>;
using KerningValues = MapStoredArray<KerningPair, float>;

// A packed rectangle of the dynamic texture, in cell coordinates.
struct FontPackedRect
{
    std::int32_t x, y, width, height;
};

// ---- Font -------------------------------------------------------------------------------------------
class Font : public NamedObject
{
    DECLARE_OBJECT_CLASS(Font, kFontClassID, NamedObject)
public:
    static const int kConvertCaseDynamic = -2;
    static const int kDirectSlotCount = 256;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    // -- Object --
    void Reset() override;
    void FinishLoad(int mode) override { ResetCachedTexture(mode); }
    int GetRuntimeMemorySize() const override { return int(sizeof(Font)); }

    // Class start-up and clean-up: the FreeType library and the system font map.
    static void InitializeClass();
    static void CleanupClass();

    // -- Character queries (a UTF-16 code unit, a pixel size, FontStyle bits) --
    std::uint32_t ConvertCaseAndOffset(int character) const;
    float GetCharacterWidth(int character, int size = 0, int style = 0) const;
    void GetCharacterRects(int character, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const;
    bool HasCharacterInTexture(int character, int size, int style);
    bool HasCharacter(int character);
    float GetLineSpacing(int size = 0) const;
    void CacheRects();
    void AddCharacterInfo(const Rectf& uv, const Rectf& vert, float advance, int character, bool flipped, int size,
                          int style);
    void SetFontNames(const std::vector<std::string>& names);
    void ResetCachedTexture(int mode);
    void RefreshAllTextMeshes();
    Texture2D* GetTexture() const;

    // -- The dynamic texture --
    bool RequestCharactersInTexture(const std::uint16_t* characters, int count, int size, int style);
    bool CacheFontForText(int character, int size, int style);
    bool RebuildTexture();
    void GrowTexture(int largestSize);
    void ResetPacking();
    bool IsRectFree(const FontPackedRect& rect) const;

    // -- Fields --
    bool IsDynamic() const { return m_ConvertCase == kConvertCaseDynamic; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    float GetLineSpacingField() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    PPtr<Material> GetMaterial() const { return m_DefaultMaterial; }
    void SetMaterial(PPtr<Material> material) { m_DefaultMaterial = material; }
    PPtr<Texture> GetTexturePPtr() const { return m_Texture; }
    void SetTexture(PPtr<Texture> texture) { m_Texture = texture; }
    std::vector<CharacterInfo>& GetCharacterInfos() { return m_CharacterRects; }
    const KerningValues& GetKerningValues() const { return m_KerningValues; }
    KerningValues& GetKerningValuesForEditing() { return m_KerningValues; }
    float GetPixelScale() const { return m_PixelScale; }
    std::vector<char>& GetFontData() { return m_FontData; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    std::uint32_t GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(std::uint32_t style) { m_DefaultStyle = style; }
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    std::vector<std::string>& GetFontNamesForEditing() { return m_FontNames; }
    std::vector<PPtr<Font>>& GetFallbackFonts() { return m_FallbackFonts; }
    int GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }
    FontFaceMap& GetFaceMap() { return m_FaceMap; }

    // Packing state (tests and the text layout).
    int GetTexWidth() const { return m_TexWidth; }
    int GetTexHeight() const { return m_TexHeight; }
    int GetCellSize() const { return m_CellSize; }
    int GetCellIndex() const { return m_CellIndex; }
    const std::vector<FontPackedRect>& GetPlacedRects() const { return m_PlacedRects; }
    std::vector<std::pair<int, int>> GetFreePoints() const;

    DECLARE_OBJECT_SERIALIZE()

private:
    // Free points ordered by x + y, then by x.
    struct FreePointOrder
    {
        bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const
        {
            const long long sa = (long long)a.first + a.second, sb = (long long)b.first + b.second;
            return sa != sb ? sa < sb : a.first < b.first;
        }
    };
    using FreePoints = std::map<std::pair<int, int>, bool, FreePointOrder>;

    const CharacterInfo* FindCharacter(int character, int size, int style, bool* fromDirectTable = nullptr) const;
    CharacterInfo* FindCharacter(int character, int size, int style, bool* fromDirectTable = nullptr);
    void AddCharacterInfoToCache(const CharacterInfo& info);
    bool FindFreeSpot(int width, int height, FontPackedRect& out);
    void MarkOccupied(const FontPackedRect& rect);

    // Stored fields.
    std::int32_t m_AsciiStartOffset;
    float m_Kerning;
    float m_LineSpacing;
    std::int32_t m_CharacterSpacing;
    std::int32_t m_CharacterPadding;
    std::int32_t m_ConvertCase;
    PPtr<Material> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    KerningValues m_KerningValues;
    float m_PixelScale;
    std::vector<char> m_FontData;
    std::int32_t m_FontSize;
    float m_Ascent;
    std::uint32_t m_DefaultStyle;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    std::int32_t m_FontRenderingMode;

    // Run-time tables.
    std::vector<CharacterInfo> m_DirectTable;
    std::vector<CharacterInfo> m_OverrideTable;
    FontFaceMap m_FaceMap;

    // Packing of the dynamic texture.
    std::int32_t m_TexWidth;
    std::int32_t m_TexHeight;
    std::int32_t m_CellSize;
    std::int32_t m_CellIndex;
    std::vector<FontPackedRect> m_PlacedRects;
    FreePoints m_FreePoints;
    FreePoints::iterator m_ScanPosition;
    // The placed rectangles as one bit per pixel of the cell, row by row:
    // IsRectFree tests words instead of every placed rectangle.
    std::vector<std::uint64_t> m_Occupancy;
    std::int32_t m_OccupancyWordsPerRow = 0;
};

DECLARE_CLASS_ENTRY(Font)

// The player loop's frame counter (0 before the time manager exists).
int GetFontFrameCounter();

// ---- The stored form -----------------------------------------------------------------------------
template <class TransferFunction>
void TransferAsUnsignedInt(TransferFunction& transfer, const char* name, std::uint32_t& value,
                           std::uint32_t metaFlags = 0)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.TransferFieldAs(name, "unsigned int", value, metaFlags);
    else
        transfer.Transfer(name, value, metaFlags);
}

template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TransferAsUnsignedInt(transfer, "index", index);
    transfer.Transfer("uv", uv);
    transfer.Transfer("vert", vert);
    transfer.Transfer("width", width);
    transfer.Transfer("flipped", flipped);
    transfer.Align();
}

// Float to int by truncation toward zero; values no int can hold (and NaN) give 0.
int TruncateStoredFontSize(float stored);
// Sorts the pairs by first, then second character, as the layout's binary search needs.
void SortKerningValues(KerningValues& values);

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if constexpr (TransferFunction::IsRemapping())
    {
        transfer.Transfer("m_DefaultMaterial", m_DefaultMaterial);
        transfer.Transfer("m_Texture", m_Texture);
        transfer.Transfer("m_FallbackFonts", m_FallbackFonts);
        return;
    }
    else
    {
        TransferAsInt(transfer, "m_AsciiStartOffset", m_AsciiStartOffset);
        transfer.Transfer("m_Kerning", m_Kerning);
        transfer.Transfer("m_LineSpacing", m_LineSpacing);
        TransferAsInt(transfer, "m_CharacterSpacing", m_CharacterSpacing);
        TransferAsInt(transfer, "m_CharacterPadding", m_CharacterPadding);
        TransferAsInt(transfer, "m_ConvertCase", m_ConvertCase);
        transfer.Transfer("m_DefaultMaterial", m_DefaultMaterial);

        // A dynamic font's table fills at run time: it writes none and drops what it reads.
        if (IsDynamic())
        {
            std::vector<CharacterInfo> discarded;
            transfer.Transfer("m_CharacterRects", discarded);
        }
        else
            transfer.Transfer("m_CharacterRects", m_CharacterRects);

        transfer.Transfer("m_Texture", m_Texture, 1);
        transfer.Transfer("m_KerningValues", m_KerningValues, 1);
        if constexpr (TransferFunction::IsReading())
            SortKerningValues(m_KerningValues);
        transfer.Transfer("m_PixelScale", m_PixelScale, 1);
        transfer.Align();
        transfer.Transfer("m_FontData", m_FontData, 1);
        transfer.Align();
        float storedFontSize = float(m_FontSize);
        transfer.Transfer("m_FontSize", storedFontSize, 1);
        if constexpr (TransferFunction::IsReading())
            m_FontSize = TruncateStoredFontSize(storedFontSize);
        transfer.Transfer("m_Ascent", m_Ascent, 1);
        TransferAsUnsignedInt(transfer, "m_DefaultStyle", m_DefaultStyle, 1);
        transfer.Transfer("m_FontNames", m_FontNames, 1);
        transfer.Transfer("m_FallbackFonts", m_FallbackFonts, 1);
        transfer.Align();
        TransferAsInt(transfer, "m_FontRenderingMode", m_FontRenderingMode);
    }
}
