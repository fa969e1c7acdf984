// The dynamic font's glyph cache: missing characters are rendered on
// request, packed cell by cell into the font's alpha texture and recorded;
// a full texture is rebuilt with this frame's glyphs, then grown.
//
// Sections: requests; one glyph; packing; rebuilding and growing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextMeshCache.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Requests that rebuilt, nested through the layout flush; the script
// callbacks run when the outermost one ends.
int gRebuildNesting = 0;

const int kLargestFontTexture = 4096;

int SmallestPowerOfTwoAtLeast(long long value)
{
    long long power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return int(power);
}

// The device's limit, at most 4096; a device that reports none (no probe ran) gets 4096.
int FontTextureLimit()
{
    const int deviceLimit = GetDeviceCapabilities().maxTextureSize;
    return deviceLimit > 0 ? std::min(deviceLimit, kLargestFontTexture) : kLargestFontTexture;
}
} // namespace

// ---- Requests ------------------------------------------------------------------------------------------
bool Font::RequestCharactersInTexture(const std::uint16_t* characters, int count, int size, int style)
{
    if (!IsDynamic())
        return true;
    if (m_Texture.Resolve() == nullptr && !RebuildTexture())
        return false;

    std::vector<std::uint16_t> list(characters, characters + std::max(count, 0));
    // Filled after the first rebuild: per character a size and style, -1 for the request's own.
    std::vector<int> sizes, styles;
    int failures = 0;
    int largestSize = 0;
    for (;;)
    {
        bool packed = true;
        for (size_t i = 0; i < list.size() && packed; ++i)
        {
            int characterSize = size;
            int characterStyle = style;
            if (!sizes.empty() && sizes[i] != -1)
            {
                characterSize = sizes[i];
                characterStyle = styles[i];
            }
            if (characterSize == 0)
                characterSize = m_FontSize;
            largestSize = std::max(largestSize, characterSize);
            if (list[i] <= 31 || HasCharacterInTexture(list[i], characterSize, characterStyle))
                continue;
            packed = CacheFontForText(list[i], characterSize, characterStyle);
        }
        if (packed)
            break;
        if (failures == 0)
        {
            // Keep what this frame uses: the request's characters, then every glyph used in this frame.
            const int frame = GetFontFrameCounter();
            sizes.assign(list.size(), -1);
            styles.assign(list.size(), -1);
            for (const CharacterInfo& info : m_CharacterRects)
            {
                if (info.lastUsedInFrame != frame)
                    continue;
                // The record holds character minus the offset; the request wants the character.
                list.push_back(std::uint16_t(info.index + std::uint32_t(m_AsciiStartOffset)));
                sizes.push_back(info.size);
                styles.push_back(info.style);
            }
        }
        else
            GrowTexture(largestSize);
        ++failures;
        if (!RebuildTexture())
            return false;
    }

    if (failures > 0)
    {
        ++gRebuildNesting;
        // Every cached text mesh points into the old texture.
        FlushTextMeshCache();
        RefreshAllTextMeshes();
        --gRebuildNesting;
        if (gRebuildNesting == 0)
            GetScriptingHost().InvokeFontTextureRebuildCallback(*this);
    }
    return true;
}

// ---- One glyph ----------------------------------------------------------------------------------------------
bool Font::CacheFontForText(int character, int size, int style)
{
    RenderedGlyph glyph;
    if (!GetFontGlyphSource().RenderGlyph(*this, character, size, m_DefaultStyle | unsigned(style), glyph))
        glyph = RenderedGlyph();
    if (glyph.width * glyph.rows != 0 && glyph.bitmap == nullptr)
        glyph = RenderedGlyph();
    if (glyph.width * glyph.rows == 0)
        glyph.bitmap = nullptr;

    int width = glyph.width;
    int rows = glyph.rows;
    bool flipped = false;
    const std::uint8_t* pixels = glyph.bitmap;
    std::vector<std::uint8_t> turned;
    if (pixels != nullptr && width > rows)
    {
        // Mirrored about the anti-diagonal: (r, c) of W x H goes to (W-1-c, H-1-r) of H x W.
        turned.resize(size_t(width) * size_t(rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < width; ++c)
                turned[size_t(width - 1 - c) * rows + (rows - 1 - r)] = pixels[size_t(r) * glyph.pitch + c];
        std::swap(width, rows);
        flipped = true;
        pixels = turned.data();
    }
    else if (pixels != nullptr && glyph.pitch > width)
    {
        turned.resize(size_t(width) * size_t(rows));
        for (int r = 0; r < rows; ++r)
            std::memcpy(&turned[size_t(r) * width], pixels + size_t(r) * glyph.pitch, size_t(width));
        pixels = turned.data();
    }

    // Spacing and padding come from the file: sizes no texture can hold, and
    // negative ones, never fit (the request then ends at the size limit).
    const long long packedWidth = (long long)m_CharacterSpacing + width + 2LL * m_CharacterPadding;
    const long long packedHeight = (long long)m_CharacterSpacing + rows + 2LL * m_CharacterPadding;
    if (m_CharacterSpacing < 0 || m_CharacterPadding < 0 || packedWidth > kLargestFontTexture ||
        packedHeight > kLargestFontTexture)
        return false;
    const int padding = m_CharacterPadding;
    Rectf vert = glyph.vert;
    vert.x -= float(padding);
    vert.y += float(padding);
    vert.width += float(2 * padding);
    vert.height -= float(2 * padding);

    FontPackedRect rect;
    if (!FindFreeSpot(int(packedWidth), int(packedHeight), rect))
        return false;

    // Cells are numbered row by row. A row holds width / cell size whole
    // cells, so a width that is not a multiple of the cell size (a device
    // limit that is not a power of two) leaves its remainder unused instead
    // of placing a cell across the texture's edge.
    const int cellsPerRow = std::max(1, m_TexWidth / m_CellSize);
    const int textureX = m_CellSize * (m_CellIndex % cellsPerRow) + rect.x;
    const int textureY = m_CellSize * (m_CellIndex / cellsPerRow) + rect.y;
    if (pixels != nullptr)
    {
        Texture2D* texture = GetTexture();
        if (texture != nullptr && IsGfxDevice())
            GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), pixels, width * rows, 0,
                                                  textureX + padding, textureY + padding, width, rows,
                                                  kTexFormatAlpha8);
    }

    const float texWidth = float(m_TexWidth);
    const float texHeight = float(m_TexHeight);
    const Rectf uv(float(textureX) / texWidth, float(textureY + rows + 2 * padding) / texHeight,
                   float(width + 2 * padding) / texWidth, -float(rows + 2 * padding) / texHeight);
    AddCharacterInfo(uv, vert, float(glyph.advance), character, flipped, size, style);
    return true;
}

// ---- Packing -------------------------------------------------------------------------------------------------
void Font::ResetPacking()
{
    m_PlacedRects.clear();
    m_FreePoints.clear();
    m_FreePoints[std::make_pair(0, 0)] = true;
    m_ScanPosition = m_FreePoints.begin();
    m_OccupancyWordsPerRow = (m_CellSize + 63) / 64;
    m_Occupancy.assign(size_t(m_OccupancyWordsPerRow) * size_t(m_CellSize), 0);
}

namespace
{
// The words a span of a row covers, with the masks of its first and last word.
struct RowSpan
{
    int firstWord, lastWord;
    std::uint64_t firstMask, lastMask;
};

std::uint64_t BitsFrom(int bit)
{
    return ~0ull << bit;
}

std::uint64_t BitsBelow(int bit)
{
    return bit == 64 ? ~0ull : (1ull << bit) - 1;
}

RowSpan SpanOf(int x, int width)
{
    RowSpan span;
    span.firstWord = x / 64;
    span.lastWord = (x + width - 1) / 64;
    span.firstMask = BitsFrom(x % 64);
    span.lastMask = BitsBelow((x + width - 1) % 64 + 1);
    if (span.firstWord == span.lastWord)
        span.firstMask &= span.lastMask;
    return span;
}

bool RowSpanIsClear(const std::uint64_t* row, const RowSpan& span)
{
    if (row[span.firstWord] & span.firstMask)
        return false;
    if (span.firstWord == span.lastWord)
        return true;
    for (int word = span.firstWord + 1; word < span.lastWord; ++word)
        if (row[word] != 0)
            return false;
    return (row[span.lastWord] & span.lastMask) == 0;
}
} // namespace

void Font::MarkOccupied(const FontPackedRect& rect)
{
    const RowSpan span = SpanOf(rect.x, rect.width);
    for (int y = rect.y; y < rect.y + rect.height; ++y)
    {
        std::uint64_t* row = &m_Occupancy[size_t(y) * m_OccupancyWordsPerRow];
        row[span.firstWord] |= span.firstMask;
        if (span.firstWord == span.lastWord)
            continue;
        for (int word = span.firstWord + 1; word < span.lastWord; ++word)
            row[word] = ~0ull;
        row[span.lastWord] |= span.lastMask;
    }
}

bool Font::IsRectFree(const FontPackedRect& rect) const
{
    if (rect.x < 0 || rect.y < 0 || (long long)rect.x + rect.width > m_CellSize ||
        (long long)rect.y + rect.height > m_CellSize)
        return false;
    if (rect.width <= 0 || rect.height <= 0)
        return true;
    // Touching edges do not overlap: only the pixels inside the rectangle count.
    const RowSpan span = SpanOf(rect.x, rect.width);
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        if (!RowSpanIsClear(&m_Occupancy[size_t(y) * m_OccupancyWordsPerRow], span))
            return false;
    return true;
}

bool Font::FindFreeSpot(int width, int height, FontPackedRect& out)
{
    for (;;)
    {
        const bool fromFirst = m_ScanPosition == m_FreePoints.begin();
        FreePoints::iterator found = m_FreePoints.end();
        for (FreePoints::iterator point = m_ScanPosition; point != m_FreePoints.end(); ++point)
            if (IsRectFree(FontPackedRect{point->first.first, point->first.second, width, height}))
            {
                found = point;
                break;
            }
        if (found == m_FreePoints.end() && !fromFirst)
        {
            m_ScanPosition = m_FreePoints.begin();
            continue;
        }
        if (found == m_FreePoints.end())
        {
            const long long cells = (long long)(m_TexWidth / m_CellSize) * (m_TexHeight / m_CellSize);
            if (m_CellIndex + 1 >= cells)
                return false;
            ++m_CellIndex;
            ResetPacking();
            continue;
        }

        // The rectangle is free where it stands, so one step further is free
        // exactly when the column (or row) it steps onto is.
        FontPackedRect rect{found->first.first, found->first.second, width, height};
        while (rect.x - 1 >= 1 && IsRectFree(FontPackedRect{rect.x - 1, rect.y, 1, height}))
            --rect.x;
        while (rect.y - 1 >= 1 && IsRectFree(FontPackedRect{rect.x, rect.y - 1, width, 1}))
            --rect.y;
        m_PlacedRects.push_back(rect);
        MarkOccupied(rect);
        m_ScanPosition = m_FreePoints.erase(found);
        m_FreePoints.emplace(std::make_pair(rect.x + rect.width, rect.y), true);
        m_FreePoints.emplace(std::make_pair(rect.x, rect.y + rect.height), true);
        out = rect;
        return true;
    }
}

std::vector<std::pair<int, int>> Font::GetFreePoints() const
{
    std::vector<std::pair<int, int>> points;
    for (const FreePoints::value_type& point : m_FreePoints)
        points.push_back(point.first);
    return points;
}

// ---- Rebuilding and growing --------------------------------------------------------------------------------------
bool Font::RebuildTexture()
{
    m_CharacterRects.clear();
    CacheRects();

    const int limit = FontTextureLimit();
    const bool tooLarge = m_TexWidth > limit || m_TexHeight > limit;
    if (tooLarge)
    {
        ErrorString("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                    "single texture. Try using less text or a smaller font size.");
        // The texture is re-made at the limit below, so the glyphs packed
        // after this failure land inside it.
        m_TexWidth = limit;
        m_TexHeight = limit;
    }

    Texture2D* texture = GetTexture();
    if (texture == nullptr)
        return false;
    if (texture->GetDataWidth() != m_TexWidth || texture->GetDataHeight() != m_TexHeight ||
        texture->GetTextureFormat() != kTexFormatAlpha8)
    {
        if (!texture->InitTexture(m_TexWidth, m_TexHeight, kTexFormatAlpha8, 0, 1))
            return false;
        texture->UpdateImageData();
    }
    // Zeros only ever grow: a rebuild does not clear a fresh buffer each time.
    static std::vector<std::uint8_t> zeros;
    const size_t texels = size_t(m_TexWidth) * size_t(m_TexHeight);
    if (zeros.size() < texels)
        zeros.resize(texels, 0);
    if (IsGfxDevice())
        GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), zeros.data(), int(texels), 0, 0, 0,
                                              m_TexWidth, m_TexHeight, kTexFormatAlpha8);

    m_CellIndex = 0;
    m_CellSize = std::min(m_TexWidth, std::max(m_CellSize, SmallestPowerOfTwoAtLeast(8LL * m_FontSize)));
    ResetPacking();
    return !tooLarge;
}

void Font::GrowTexture(int largestSize)
{
    if (m_TexWidth >= m_TexHeight)
        m_TexHeight *= 2;
    else
        m_TexWidth *= 2;
    m_CellSize = std::min(m_TexWidth, std::max(m_CellSize, SmallestPowerOfTwoAtLeast(4LL * largestSize)));
}
