/*
 * Lays out a text in a font as a mesh of quads and keeps the result in a cache keyed by the text
 * and its settings. Get returns a matching generator or builds one, and Generate then reads the
 * tags, sizes the mesh, places the characters, takes the bounds and fills the mesh, each step
 * using the layout state left by the one before. Character i owns vertices 4i to 4i+3 and cursor
 * position i, even if it draws nothing, so lines can be shifted by index range. The bounds and
 * cursor positions stay in the generator for later queries. The cache owns the generators and
 * deletes those unused for several frames.
 */
#include "Runtime/IMGUI/TextMeshGenerator2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// Sections: the anchor table; the cache; the layout state; Generate;
// characters, spaces, tabs and newlines; lines and bounds; the mesh; cursor queries.

// ---- The anchor table ------------------------------------------------------------------------------
namespace
{
// Column per anchor: 0 left, 1 centre, 2 right. The first nine entries are three rows of three,
// and the last three have an order of their own.
const int kAnchorColumns[] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 1, 2, 0};
const int kAnchorTableSize = sizeof(kAnchorColumns) / sizeof(kAnchorColumns[0]);
const int kGeneratorHideFlags = 13;
const int kGeneratorLoadMode = 4;
const int kCollectAfterFrames = 5;
const std::uint32_t kTextChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

// Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2.
inline float Snap(float value) { return std::floor(value + 0.5f); }

// Anchors come from data and scripts: anything outside the table reads as 0.
inline int ClampAnchor(int anchor) { return anchor >= 0 && anchor < kAnchorTableSize ? anchor : 0; }
} // namespace

int TextAlignmentFromAnchor(int anchor)
{
    // An anchor outside the table takes the first entry and so aligns left.
    return kAnchorColumns[ClampAnchor(anchor)];
}

// ---- The cache ----------------------------------------------------------------------------------------
namespace
{
// Creation order, for collection; the index finds candidates of equal
// parameters (anchor and alignment aside, so "any anchor" requests hit the
// same bucket); within a bucket generators keep creation order, so the first
// match is the one a scan of the whole list would find.
std::vector<TextMeshGenerator2*> gGenerators;
// Holds the same pointers as gGenerators without owning them, so a generator must leave both
// before it is deleted.
std::unordered_map<std::size_t, std::vector<TextMeshGenerator2*>> gIndex;
std::int32_t gBuiltinFont = 0;

int DefaultFrameCounter() { return GetFontFrameCounter(); }
TextMeshGenerator2::FrameCounter gFrameCounter = &DefaultFrameCounter;

inline void HashCombine(std::size_t& hash, std::size_t value)
{
    // The mix depends on order, so equal values in two different fields do not simply cancel out.
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

std::size_t HashFloat(float value)
{
    std::uint32_t bits = 0;
    // Copying the bytes reads the float's bit pattern without breaking the aliasing rules.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

std::size_t HashText(const UTF16String& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < text.length; ++i)
        hash = (hash ^ text.text[i]) * 1099511628211ull;
    return std::size_t(hash) ^ std::size_t(text.length);
}

Font* ResolveBuiltinFont()
{
    // The font is remembered by instance ID, not by pointer, so a destroyed font is noticed and
    // looked up again. If the look-up fails, 0 is stored and the result is null.
    if (Font* font = PPtr<Font>(gBuiltinFont).Resolve())
        return font;
    Object* found = GetBuiltinResourceManager().GetResource(kFontClassID, "Arial.ttf");
    gBuiltinFont = found != nullptr ? found->GetInstanceID() : 0;
    return static_cast<Font*>(found);
}

void RemoveFromIndex(TextMeshGenerator2* generator, std::size_t hash)
{
    std::unordered_map<std::size_t, std::vector<TextMeshGenerator2*>>::iterator bucket = gIndex.find(hash);
    if (bucket == gIndex.end())
        return;
    std::vector<TextMeshGenerator2*>& list = bucket->second;
    // Removing keeps the order of the remaining entries, which the first-match rule of the bucket
    // relies on. Empty buckets are dropped so the map does not grow with texts no longer shown.
    list.erase(std::remove(list.begin(), list.end(), generator), list.end());
    if (list.empty())
        gIndex.erase(bucket);
}
} // namespace

void TextMeshGenerator2::SetFrameCounter(FrameCounter counter)
{
    // Null puts the default counter back, so gFrameCounter can be called without a check.
    gFrameCounter = counter != nullptr ? counter : &DefaultFrameCounter;
}

int TextMeshGenerator2::GetCachedCount() { return int(gGenerators.size()); }

std::size_t TextMeshGenerator2::Hash() const
{
    // Each field mixed in here is also compared by Matches. A field hashed but not compared would
    // send requests that count as equal to different buckets.
    std::size_t hash = std::size_t(m_Font);
    HashCombine(hash, HashFloat(m_WrapWidth));
    HashCombine(hash, HashFloat(m_TabSize));
    HashCombine(hash, HashFloat(m_LineSpacing));
    HashCombine(hash, HashText(m_Text));
    HashCombine(hash, std::size_t(std::uint32_t(m_FontSize)));
    HashCombine(hash, std::size_t(std::uint32_t(m_FontStyle)));
    // Packs the two switches into 0 to 3: rich text with pixel correction gives 3.
    HashCombine(hash, std::size_t(m_RichText) * 2 + std::size_t(m_PixelCorrect != 0));
    return hash;
}

bool TextMeshGenerator2::Matches(const TextMeshGenerator2& asked, bool anyAnchor) const
{
    // Cheap fields first, the text last.
    return m_Font == asked.m_Font && (anyAnchor || (m_Anchor == asked.m_Anchor && m_Alignment == asked.m_Alignment)) &&
           m_WrapWidth == asked.m_WrapWidth && m_TabSize == asked.m_TabSize && m_LineSpacing == asked.m_LineSpacing &&
           m_FontSize == asked.m_FontSize && m_FontStyle == asked.m_FontStyle && m_RichText == asked.m_RichText &&
           m_PixelCorrect == asked.m_PixelCorrect && m_Text.length == asked.m_Text.length && m_Text == asked.m_Text;
}

TextMeshGenerator2* TextMeshGenerator2::Get(const UTF16String& text, Font* font, int anchor, int alignment,
                                            float wrapWidth, float tabSize, float lineSpacing, bool richText,
                                            bool pixelCorrect, int size, int style)
{
    if (font == nullptr)
        font = ResolveBuiltinFont();
    if (font == nullptr)
        return nullptr;
    bool droppedOverride = false;
    if (!font->IsDynamic())
    {
        // A font that is not dynamic ignores size and style. Setting both to 0 before hashing lets
        // requests that differ only in these overrides share one generator.
        droppedOverride = size != 0 || style != 0;
        size = 0;
        style = 0;
    }
    anchor = ClampAnchor(anchor);
    // Resolved before the look-up, so asking for the anchor's own alignment and naming that
    // alignment directly find the same entry.
    if (alignment == kAlignmentFromAnchor)
        alignment = TextAlignmentFromAnchor(anchor);
    const bool anyAnchor = anchor == kAnyAnchor;

    // The asked parameters, with the text borrowed for the look-up.
    TextMeshGenerator2 asked;
    asked.m_Font = font->GetInstanceID();
    asked.m_Anchor = anyAnchor ? 0 : anchor;
    asked.m_Alignment = alignment;
    asked.m_WrapWidth = wrapWidth;
    asked.m_TabSize = tabSize;
    asked.m_LineSpacing = lineSpacing;
    asked.m_RichText = richText;
    asked.m_PixelCorrect = pixelCorrect ? 1 : 0;
    asked.m_FontSize = size;
    asked.m_FontStyle = style;
    // This text is borrowed from the caller and serves only for hashing and comparing; a new
    // generator gets its own copy below.
    asked.m_Text.AssignNoCopy(text.text, text.length);
    const std::size_t hash = asked.Hash();

    std::unordered_map<std::size_t, std::vector<TextMeshGenerator2*>>::iterator bucket = gIndex.find(hash);
    if (bucket != gIndex.end())
        for (TextMeshGenerator2* cached : bucket->second)
            if (cached->Matches(asked, anyAnchor))
            {
                // A hit counts as use and puts off collection.
                cached->m_LastUsedFrame = gFrameCounter();
                return cached;
            }

    // Placed after the cache search, so the warning comes when a generator is built and not on
    // each hit.
    if (droppedOverride)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    TextMeshGenerator2* generator = new TextMeshGenerator2();
    generator->m_Font = asked.m_Font;
    generator->m_Anchor = asked.m_Anchor;
    generator->m_Alignment = alignment;
    generator->m_WrapWidth = wrapWidth;
    generator->m_TabSize = tabSize;
    generator->m_LineSpacing = lineSpacing;
    generator->m_RichText = richText;
    generator->m_PixelCorrect = asked.m_PixelCorrect;
    generator->m_FontSize = size;
    generator->m_FontStyle = style;
    generator->m_Text.Assign(text.text, text.length);
    // Kept so that collection can find the bucket without hashing the text again.
    generator->m_Hash = hash;
    // The generator is laid out before it enters the cache, so a later hit finds a finished one.
    generator->Generate();
    gGenerators.push_back(generator);
    gIndex[hash].push_back(generator);
    return generator;
}

// Deletes what has not been used for more than kCollectAfterFrames frames: a generator last used
// in frame 10 survives frame 15 and goes in frame 16. A pointer obtained from Get is therefore not
// to be kept over many frames without using it.
void TextMeshGenerator2::GarbageCollect()
{
    const int frame = gFrameCounter();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < gGenerators.size(); ++i)
    {
        TextMeshGenerator2* generator = gGenerators[i];
        if (frame - generator->m_LastUsedFrame > kCollectAfterFrames)
        {
            RemoveFromIndex(generator, generator->m_Hash);
            delete generator;
        }
        else
            gGenerators[kept++] = generator;
    }
    gGenerators.resize(kept);
}

void TextMeshGenerator2::Flush()
{
    // Swapped out first: destroying a mesh must not find a half-emptied cache.
    std::vector<TextMeshGenerator2*> generators;
    generators.swap(gGenerators);
    gIndex.clear();
    for (TextMeshGenerator2* generator : generators)
        delete generator;
}

TextMeshGenerator2::~TextMeshGenerator2()
{
    // By instance ID: a level teardown may have destroyed the mesh first.
    if (Mesh* mesh = PPtr<Mesh>(m_MeshID).Resolve())
        DestroyEngineObject(mesh);
}

Font* TextMeshGenerator2::GetFont() const { return PPtr<Font>(m_Font).Resolve(); }

void TextMeshGenerator2::Render(const ChannelAssigns& channels)
{
    // Drawing counts as use, so a generator its owner keeps drawing without calling Get stays
    // alive.
    m_LastUsedFrame = gFrameCounter();
    Mesh* mesh = PPtr<Mesh>(m_MeshID).Resolve();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || !IsGfxDevice())
        return;
    // Sub-mesh 0 holds every glyph of the first material, the one the GUI draws with.
    DrawMesh(channels, *mesh, 0);
}

// ---- The layout state ---------------------------------------------------------------------------------
struct TextLayoutState
{
    TextFormatChanges changes;
    // One triangle list per material; each becomes the sub-mesh of the same number.
    std::vector<std::uint16_t> indices[TextMeshGenerator2::kMaxMaterials];
    Font* font = nullptr;
    // The next change to apply. It only moves forward, which works because the changes are in text
    // order.
    std::size_t nextChange = 0;
    int i = 0;
    // -1 until the first visible character, so that one gets no kerning.
    int previousCharacter = -1;
    // Index of the first character of the current word, the place where a wrap breaks the line.
    // When it equals lineStart, the line has no break point yet.
    int wordStart = 0;
    int lineStart = 0;
    int characterCount = 0;
    int materialCount = 1;
    float lineHeight = 0.0f;
    float lineWidth = 0.0f;
    float wordWidth = 0.0f;
    // Pen x where the last word ended, before the spaces after it; a wrapped line is aligned by
    // this width.
    float endOfLastWordX = 0.0f;
    float wordStartX = 0.0f;
    // Width of spaces not yet counted in lineWidth. It is added when a visible character follows,
    // so spaces at the end of a line do not widen it.
    float pendingSpaceWidth = 0.0f;
    bool spacesPending = false;
    float widestLine = 0.0f;
    bool wrap = false;
    float penX = 0.0f, penY = 0.0f, penZ = 0.0f;
    // Extra distance above the first line that makes room for glyphs larger than the font's own
    // size.
    float extraAscent = 0.0f;
    // Generate pushes a bottom entry first and closing tags never pop it, so Top always has an
    // entry to return.
    TextFormatStack formats;

    // The vertices, reused from layout to layout (main thread only).
    std::vector<Vector3f>& positions;
    std::vector<ColorRGBA8>& colors;
    std::vector<Vector2f>& uvs;

    TextLayoutState(std::vector<Vector3f>& p, std::vector<ColorRGBA8>& c, std::vector<Vector2f>& u)
        : positions(p), colors(c), uvs(u)
    {
    }

    const TextFormat& Top() const { return formats.back(); }

    void DegenerateQuad(int slot, float x, float y)
    {
        // All four corners fall on one point and no triangles are added, so the slot draws nothing
        // but still moves with its line.
        for (int v = 0; v < 4; ++v)
        {
            positions[size_t(slot) * 4 + v] = Vector3f(x, y, penZ);
            uvs[size_t(slot) * 4 + v] = Vector2f(0.0f, 0.0f);
            colors[size_t(slot) * 4 + v] = Top().color;
        }
    }

    void AddTriangles(int base, int material)
    {
        std::vector<std::uint16_t>& list = indices[material];
        // Indices have 16 bits, so vertex numbers must stay below 65536, which is room for 16384
        // slots of four vertices. A change to kMaxCharacters has to respect this.
        const std::uint16_t b = std::uint16_t(base);
        const std::uint16_t quad[6] = {std::uint16_t(b + 1), std::uint16_t(b + 2), b,
                                       std::uint16_t(b + 2), std::uint16_t(b + 3), b};
        list.insert(list.end(), quad, quad + 6);
    }
};

namespace
{
// Shared by all generators to avoid allocating for each layout, so one Generate must finish before
// another starts.
std::vector<Vector3f> gScratchPositions;
std::vector<ColorRGBA8> gScratchColors;
std::vector<Vector2f> gScratchUvs;

bool FindKerningPair(const KerningValues& table, std::uint16_t first, std::uint16_t second, float& value)
{
    const KerningPair key(first, second);
    KerningValues::const_iterator found =
        std::lower_bound(table.begin(), table.end(), key,
                         [](const std::pair<KerningPair, float>& entry, const KerningPair& k) { return entry.first < k; });
    if (found == table.end() || found->first != key)
        return false;
    value = found->second;
    return true;
}

// Material indices from tags are data: only 0..7 name a sub-mesh.
bool IsMaterialInRange(int material) { return material >= 0 && material < TextMeshGenerator2::kMaxMaterials; }
} // namespace

// ---- Generate -----------------------------------------------------------------------------------------
void TextMeshGenerator2::Generate()
{
    // The order below is fixed: the tags set the starting pen and line height, the arrays must
    // have their size before Layout writes to them, and the bounds are needed for the mesh.
    TextLayoutState state(gScratchPositions, gScratchColors, gScratchUvs);
    state.font = GetFont();
    TextFormat bottom;
    // The bottom format carries the requested size and style; its colour is white and its material
    // 0 until a tag says otherwise.
    bottom.style = std::uint32_t(m_FontStyle);
    bottom.size = m_FontSize;
    state.formats.push_back(bottom);
    // A wrap width of 0 means that lines break only at newlines and at the end of the text.
    state.wrap = m_WrapWidth != 0.0f;
    ApplyFormatChanges(state);
    PrepareMesh(state);
    Layout(state);
    GetBounds(state);
    WriteMesh(state);
}

void TextMeshGenerator2::ApplyFormatChanges(TextLayoutState& state)
{
    Font& font = *state.font;
    if (m_RichText)
        GetRichTextFormatChanges(m_Text, state.changes);
    const int nominal = font.GetFontSize();
    // A size of 0 stands for the font's own size. The largest size anywhere in the text sets the
    // height of all its lines: with one 30 tag in a text of size 13, each line is spaced for 30.
    int largest = m_FontSize != 0 ? m_FontSize : nominal;
    for (TextFormatChange& change : state.changes)
    {
        if (change.flags & kTextFormatSize)
            largest = std::max(largest, change.size != 0 ? change.size : nominal);
        if (change.flags & (kTextFormatMaterial | kTextFormatQuad))
        {
            // Corrected before Layout runs, because the material is used there as an array index
            // without another check.
            if (!IsMaterialInRange(change.material))
            {
                WarningString(Format("Only %d materials are allowed per TextMesh.", kMaxMaterials));
                change.material = 0;
            }
            // Sub-meshes are numbered by material, so using only material 3 still gives four of
            // them.
            state.materialCount = std::max(state.materialCount, change.material + 1);
        }
    }

    // The glyphs of every run of equal size and style, so a dynamic font renders
    // the tagged characters at the sizes and styles they are drawn with.
    const int count = std::min(m_Text.length, kMaxCharacters);
    // A copy of the stack, so this first pass leaves the state at its bottom entry for Layout to
    // replay the same changes.
    TextFormatStack formats(state.formats);
    std::vector<std::uint16_t> run;
    int runSize = formats.back().size, runStyle = int(formats.back().style);
    std::size_t next = 0;
    // Runs one step past the last character so that the final run is requested too. In "<b>a</b>"
    // the first tag moves i to 3, 'a' joins a bold run, and the closing tag moves i to the end,
    // where the run is sent.
    for (int i = 0; i <= count; ++i)
    {
        bool changed = false;
        // A loop, because tags can follow each other directly. Tag characters are stepped over and
        // so are not requested.
        while (next < state.changes.size() && state.changes[next].start <= i && i < count)
        {
            const TextFormatChange& change = state.changes[next++];
            i += change.length;
            ApplyTextFormatChange(formats, change);
            changed = true;
        }
        const bool atEnd = i >= count;
        // A change of colour or material alone does not end the run; only a new size or style
        // does.
        if ((changed || atEnd) && !run.empty() &&
            (atEnd || formats.back().size != runSize || int(formats.back().style) != runStyle))
        {
            font.RequestCharactersInTexture(run.data(), int(run.size()), runSize, runStyle);
            run.clear();
        }
        if (atEnd)
            break;
        runSize = formats.back().size;
        runStyle = int(formats.back().style);
        run.push_back(m_Text.text[i]);
    }

    if (font.IsDynamic() && nominal != 0)
    {
        // With ascent 10, own size 10 and largest size 20 this gives 10 * (2 - 1) = 10.
        state.extraAscent = font.GetAscent() * (float(largest) / float(nominal) - 1.0f);
        if (m_PixelCorrect)
            state.extraAscent = Snap(state.extraAscent);
    }
    state.penX = 0.0f;
    // y grows downwards from line to line, so a positive start lowers the first line.
    state.penY = state.extraAscent;
    state.penZ = 0.0f;
    state.lineHeight = font.GetLineSpacing(largest) * m_LineSpacing;
    // Rounded once here, so that each further line also starts on a whole pixel.
    if (m_PixelCorrect)
        state.lineHeight = Snap(state.lineHeight);
}

void TextMeshGenerator2::PrepareMesh(TextLayoutState& state)
{
    state.characterCount = std::min(m_Text.length, kMaxCharacters);
    // The extra four vertices belong to the newline that Layout adds after the last character. The
    // cursor list has one extra entry for the same reason.
    const std::size_t vertexCount = 4 + 4 * std::size_t(state.characterCount);
    // The shared arrays may still hold an earlier text, so Layout has to write each slot,
    // including those that draw nothing.
    state.positions.resize(vertexCount);
    state.colors.resize(vertexCount);
    state.uvs.resize(vertexCount);
    m_CursorPositions.assign(std::size_t(state.characterCount) + 1, Vector2f(0.0f, 0.0f));
    state.indices[0].reserve(6 * std::size_t(state.characterCount));

    if (m_Mesh == nullptr)
    {
        m_Mesh = static_cast<Mesh*>(CreateObjectFromClassID(kMeshClassID, 0, kMemBaseObject, kCreateAndRegister));
        if (m_Mesh != nullptr)
        {
            // The ID is stored beside the pointer so that Render and the destructor can tell
            // whether the mesh still exists.
            m_MeshID = m_Mesh->GetInstanceID();
            m_Mesh->Reset();
            m_Mesh->FinishLoad(kGeneratorLoadMode);
            m_Mesh->SetHideFlags(kGeneratorHideFlags);
            m_Mesh->MarkDynamic();
        }
    }
    else
        m_Mesh->Clear(true);
    // Without a mesh the layout still runs, and the bounds and cursor positions remain usable.
    if (m_Mesh != nullptr)
        m_Mesh->ResizeVertices(std::uint32_t(vertexCount), kTextChannels);
}

void TextMeshGenerator2::Layout(TextLayoutState& state)
{
    const int count = state.characterCount;
    // The pass at count handles an added newline, so the last line is aligned and measured in the
    // same way as the others.
    for (state.i = 0; state.i <= count; ++state.i)
    {
        // Comes before the character is read, because it can move i past tags, even as far as
        // count.
        ProcessFormatChanges(state);
        const int c = state.i < count ? m_Text.text[state.i] : '\n';
        // Taken before the character is placed, so it marks the character's left side. The extra
        // ascent is taken out again, which makes the first line's cursors start at y 0.
        m_CursorPositions[state.i] = Vector2f(state.penX, state.penY - state.extraAscent);
        switch (c)
        {
        case '\t':
            InsertTab(state);
            break;
        case ' ':
            InsertSpace(state);
            break;
        case '\n':
            InsertNewline(state);
            break;
        default:
            InsertCharacter(state, c);
            break;
        }
    }
}

void TextMeshGenerator2::ProcessFormatChanges(TextLayoutState& state)
{
    const int count = state.characterCount;
    while (state.nextChange < state.changes.size() && state.changes[state.nextChange].start <= state.i)
    {
        const TextFormatChange& change = state.changes[state.nextChange];
        const int end = state.i + change.length;
        const int skippedEnd = std::min(end, count);
        // The tag's own characters collapse onto the pen position and take no room in the line.
        for (int slot = state.i; slot < skippedEnd; ++slot)
            state.DegenerateQuad(slot, state.penX, state.penY);
        if (end > count)
        {
            // A tag running past the laid-out characters is not applied.
            state.i = count;
            state.nextChange = state.changes.size();
            return;
        }
        state.i = end;
        ApplyTextFormatChange(state.formats, change);
        // True for the opening quad change only; its closing copy just pops the format again.
        if ((change.flags & (kTextFormatClosing | kTextFormatQuad)) == kTextFormatQuad && state.i > 0)
        {
            Font& font = *state.font;
            const float ascent = font.GetAscent();
            // The image is a square whose side is the ascent, scaled for a dynamic font: ascent
            // 10, own size 10 and current size 20 give 20.
            float s = ascent;
            const int nominal = font.GetFontSize();
            if (font.IsDynamic() && nominal != 0)
            {
                const int topSize = state.Top().size != 0 ? state.Top().size : nominal;
                s = ascent * float(topSize) / float(nominal);
            }
            const float x = state.penX, y = state.penY;
            // i already stands after the tag, so i - 1 is the slot of its last character. That
            // slot was collapsed above and now receives the image.
            const std::size_t base = std::size_t(state.i - 1) * 4;
            // The lower edge stays at y + ascent and the square grows upwards from there. With y
            // 10, ascent 10 and side 20 it covers 0 to 20.
            state.positions[base + 0] = Vector3f(x, y + ascent - s, state.penZ);
            state.positions[base + 1] = Vector3f(x + s, y + ascent - s, state.penZ);
            state.positions[base + 2] = Vector3f(x + s, y + ascent, state.penZ);
            state.positions[base + 3] = Vector3f(x, y + ascent, state.penZ);
            // The upper corners take the larger v, because texture v runs opposite to the layout's
            // y.
            state.uvs[base + 0] = Vector2f(change.x, change.y + change.height);
            state.uvs[base + 1] = Vector2f(change.x + change.width, change.y + change.height);
            state.uvs[base + 2] = Vector2f(change.x + change.width, change.y);
            state.uvs[base + 3] = Vector2f(change.x, change.y);
            for (int v = 0; v < 4; ++v)
                state.colors[base + v] = state.Top().color;
            state.penX += m_PixelCorrect ? Snap(s) : s;
            // Uses the format after the change was applied, so a material given inside the quad
            // tag counts.
            state.AddTriangles(int(base), state.Top().material);
        }
        ++state.nextChange;
    }
}

// ---- Characters, spaces, tabs and newlines ----------------------------------------------------------------
void TextMeshGenerator2::InsertCharacter(TextLayoutState& state, int c)
{
    Font& font = *state.font;
    const TextFormat& top = state.Top();
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRects(c, top.size, int(top.style), vert, uv, flipped);
    float advance = font.GetCharacterWidth(c, top.size, int(top.style));
    if (m_PixelCorrect)
    {
        // The advance and the rectangle are rounded separately, which keeps both the pen and the
        // glyph edges on whole pixels.
        advance = Snap(advance);
        vert = Rectf(Snap(vert.x), Snap(vert.y), Snap(vert.width), Snap(vert.height));
    }

    const KerningValues& kerning = font.GetKerningValues();
    float k = 0.0f;
    // Kerning is applied to the pen before the quad is placed, so it moves this character and all
    // that follow on the line.
    if (!kerning.empty() && state.previousCharacter >= 0 &&
        FindKerningPair(kerning, std::uint16_t(state.previousCharacter), std::uint16_t(c), k))
    {
        if (m_FontSize != 0 && font.GetFontSize() != 0)
        {
            // Table values belong to the font's own size: -1 at size 10 becomes -2 at size 20.
            k = k * float(m_FontSize) / float(font.GetFontSize());
            if (m_PixelCorrect)
                k = Snap(k);
        }
        state.penX += k;
    }

    const int i = state.i;
    const std::size_t base = std::size_t(i) * 4;
    const float L = state.penX + vert.x, R = L + vert.width;
    // The rectangle's y is subtracted because the pen's y grows downwards.
    const float T = state.penY - vert.y, B = state.penY - (vert.y + vert.height);
    state.positions[base + 0] = Vector3f(L, T, state.penZ);
    state.positions[base + 1] = Vector3f(R, T, state.penZ);
    state.positions[base + 2] = Vector3f(R, B, state.penZ);
    state.positions[base + 3] = Vector3f(L, B, state.penZ);
    if (!flipped)
    {
        state.uvs[base + 0] = Vector2f(uv.x, uv.y + uv.height);
        state.uvs[base + 1] = Vector2f(uv.x + uv.width, uv.y + uv.height);
        state.uvs[base + 2] = Vector2f(uv.x + uv.width, uv.y);
        state.uvs[base + 3] = Vector2f(uv.x, uv.y);
    }
    else
    {
        // For a flipped glyph the first and third corners exchange their coordinates and the other
        // two keep theirs, which swaps the two texture axes.
        state.uvs[base + 0] = Vector2f(uv.x + uv.width, uv.y);
        state.uvs[base + 1] = Vector2f(uv.x + uv.width, uv.y + uv.height);
        state.uvs[base + 2] = Vector2f(uv.x, uv.y + uv.height);
        state.uvs[base + 3] = Vector2f(uv.x, uv.y);
    }
    for (int v = 0; v < 4; ++v)
        state.colors[base + v] = top.color;
    state.AddTriangles(int(base), top.material);

    // Tested after the quad is placed, so the shift below can move the whole word, this character
    // included. With glyphs and spaces 5 wide and a wrap width of 50, the 'd' of "hello world"
    // would end at 55, so "world" moves down.
    if (state.wrap && state.penX + advance > m_WrapWidth)
    {
        float finishedWidth = state.endOfLastWordX;
        // There is no space to break at, so the break goes before this character. With glyphs 20
        // wide and a wrap width of 50, the third one starts at 40, would end at 60, and moves down
        // alone.
        if (state.wordStart == state.lineStart)
        {
            // One word fills the line: it is cut here.
            state.wordStart = i;
            state.wordWidth = 0.0f;
            state.endOfLastWordX = state.wordStartX = state.penX;
            finishedWidth = state.penX;
        }
        // The finished line is aligned first, while its range still ends before the word. In
        // "hello world" it covers characters 0 to 5 with width 25, leaving out the space.
        AlignLine(state, finishedWidth, state.lineStart, state.wordStart - 1);
        // Moves the word to x 0 on the next line; its cursor positions go with it.
        OffsetCharacters(state, -state.wordStartX, state.lineHeight, state.wordStart, i);
        state.widestLine = std::max(state.widestLine, state.lineWidth);
        // The pen follows the word: at 50 with a word that started at 30, it continues at 20.
        state.penX -= state.wordStartX;
        state.lineWidth = state.wordWidth;
        state.penY += state.lineHeight;
        state.lineStart = state.wordStart;
        state.wordStartX = 0.0f;
        state.pendingSpaceWidth = 0.0f;
        state.spacesPending = false;
    }

    state.penX += advance;
    state.wordWidth += advance;
    // A visible character has followed the spaces, so their width now counts in the line.
    state.lineWidth += state.pendingSpaceWidth + advance;
    state.pendingSpaceWidth = 0.0f;
    state.spacesPending = false;
    state.previousCharacter = c;
}

void TextMeshGenerator2::InsertSpace(TextLayoutState& state)
{
    state.DegenerateQuad(state.i, state.penX, state.penY);
    const float w = state.font->GetCharacterWidth(' ', state.Top().size, int(state.Top().style));
    // Only the first space of a run records the word's end, so several spaces in a row do not move
    // it.
    if (!state.spacesPending)
        state.endOfLastWordX = state.penX;
    state.spacesPending = true;
    state.pendingSpaceWidth += w;
    // The next character may begin a new line. A space does not wrap by itself, however far it
    // moves the pen.
    state.wordStart = state.i + 1;
    state.wordWidth = 0.0f;
    state.penX += w;
    state.wordStartX = state.penX;
}

void TextMeshGenerator2::InsertTab(TextLayoutState& state)
{
    if (!state.spacesPending)
        state.endOfLastWordX = state.penX;
    // Waiting spaces are forgotten because the line width is set below to the tab's position,
    // which already includes them.
    state.pendingSpaceWidth = 0.0f;
    state.spacesPending = false;
    float q = state.penX / m_TabSize;
    // Turns the truncation below into rounding down for negative positions: at -5 with tabs of 20,
    // -0.25 becomes about -1.25, truncates to -1, and the stop is 0.
    if (q < 0.0f)
        q -= 0.99999994f;
    // Goes to the next stop strictly after the pen: with tabs of 20, both 20 and 30 lead to 40.
    const float stop = (std::trunc(q) + 1.0f) * m_TabSize;
    // A stop beyond the wrap width starts a new line at its first tab stop. With a wrap width of
    // 50 and tabs of 20, a pen at 45 would go to 60, so it continues at 20 one line down.
    if (state.wrap && stop > m_WrapWidth)
    {
        AlignLine(state, state.lineWidth, state.lineStart, state.i - 1);
        state.widestLine = std::max(state.widestLine, state.lineWidth);
        state.penY += state.lineHeight;
        state.DegenerateQuad(state.i, m_TabSize, state.penY);
        state.penX = state.lineWidth = m_TabSize;
        state.wordStart = state.lineStart = state.i + 1;
        state.wordWidth = 0.0f;
        state.wordStartX = state.penX;
        return;
    }
    // The line width becomes the stop itself, so unlike spaces a tab at the end of a line does
    // widen it.
    state.penX = state.lineWidth = stop;
    state.DegenerateQuad(state.i, state.penX, state.penY);
    state.wordStart = state.i + 1;
    state.wordWidth = 0.0f;
    state.wordStartX = state.penX;
}

void TextMeshGenerator2::InsertNewline(TextLayoutState& state)
{
    state.DegenerateQuad(state.i, state.penX, state.penY);
    // The range includes the newline's own slot, so the cursor at the end of the line moves with
    // the text.
    AlignLine(state, state.lineWidth, state.lineStart, state.i);
    state.penX = 0.0f;
    // Also done for the last line, so penY ends one full line below it; GetBounds takes the height
    // from that.
    state.penY += state.lineHeight;
    state.widestLine = std::max(state.widestLine, state.lineWidth);
    state.lineWidth = 0.0f;
    state.pendingSpaceWidth = 0.0f;
    state.spacesPending = false;
    // wordWidth, wordStartX and endOfLastWordX need no reset here. With wordStart equal to
    // lineStart, a wrap sets all three itself, and a space or tab sets them before a wrap can read
    // them.
    state.wordStart = state.lineStart = state.i + 1;
}

// ---- Lines and bounds ------------------------------------------------------------------------------------
void TextMeshGenerator2::AlignLine(TextLayoutState& state, float width, int first, int last)
{
    // Lines are laid out from x 0 and then shifted around it: a centred line reaches equally to
    // both sides and a right-aligned one ends at 0. With pixel correction, a centred width of 25
    // shifts by -12.
    float dx = 0.0f;
    if (m_Alignment == 1)
    {
        dx = -0.5f * width;
        if (m_PixelCorrect)
            dx = Snap(dx);
    }
    else if (m_Alignment == 2)
        dx = -width;
    if (dx != 0.0f)
        OffsetCharacters(state, dx, 0.0f, first, last);
}

void TextMeshGenerator2::OffsetCharacters(TextLayoutState& state, float dx, float dy, int first, int last)
{
    first = std::max(first, 0);
    // Both ends are included, and characterCount itself is valid because of the extra slot. A
    // range whose last is before its first moves nothing.
    last = std::min(last, state.characterCount);
    for (int j = first; j <= last; ++j)
    {
        for (int v = 0; v < 4; ++v)
        {
            Vector3f& p = state.positions[std::size_t(j) * 4 + v];
            p.x += dx;
            p.y += dy;
        }
        m_CursorPositions[j].x += dx;
        m_CursorPositions[j].y += dy;
    }
}

void TextMeshGenerator2::GetBounds(TextLayoutState& state)
{
    const float widest = state.widestLine;
    const float W = m_PixelCorrect ? Snap(widest) : widest;
    m_Rect.y = state.extraAscent;
    // Two lines of height 15 give 30, whatever the extra ascent was.
    m_Rect.height = state.penY - state.extraAscent;
    if (m_Alignment == 1)
    {
        // The rectangle follows the alignment: centred text lies around x 0, and right-aligned
        // text ends there.
        m_Rect.x = -(m_PixelCorrect ? Snap(0.5f * widest) : 0.5f * widest);
        m_Rect.width = W;
    }
    else if (m_Alignment == 2)
    {
        m_Rect.x = -W;
        m_Rect.width = std::fabs(W);
    }
    else
    {
        m_Rect.x = 0.0f;
        m_Rect.width = W;
    }
}

// ---- The mesh ---------------------------------------------------------------------------------------------
void TextMeshGenerator2::WriteMesh(TextLayoutState& state)
{
    // Only the drawing is lost without a mesh; the rectangle and the cursor positions are already
    // set.
    if (m_Mesh == nullptr)
        return;
    VertexData& data = m_Mesh->GetVertexData();
    const std::size_t vertexCount = state.positions.size();
    StrideIterator<Vector3f> positions = MakeStrideIterator<Vector3f>(data, kShaderChannelVertex);
    StrideIterator<ColorRGBA8> colors = MakeStrideIterator<ColorRGBA8>(data, kShaderChannelColor);
    StrideIterator<Vector2f> uvs = MakeStrideIterator<Vector2f>(data, kShaderChannelTexCoord0);
    if (positions.pointer != nullptr && colors.pointer != nullptr && uvs.pointer != nullptr)
        for (std::size_t v = 0; v < vertexCount; ++v)
        {
            positions[std::uint32_t(v)] = state.positions[v];
            colors[std::uint32_t(v)] = state.colors[v];
            uvs[std::uint32_t(v)] = state.uvs[v];
        }
    m_Mesh->SetSubMeshCount(std::uint32_t(state.materialCount));
    // A material without triangles gets no indices, but its sub-mesh stays so that the numbers
    // after it still match.
    for (int material = 0; material < state.materialCount; ++material)
        if (!state.indices[material].empty())
            m_Mesh->SetIndices(state.indices[material].data(), std::uint32_t(state.indices[material].size()),
                               std::uint32_t(material), kPrimitiveTriangles);
    AABB bounds;
    bounds.SetMinMax(Vector3f(m_Rect.x, m_Rect.y, 0.0f),
                     Vector3f(m_Rect.x + m_Rect.width, m_Rect.y + m_Rect.height, 0.0f));
    m_Mesh->SetBounds(bounds);
    // Marked after the vertices are written, since they went straight into the mesh's vertex data.
    m_Mesh->SetChannelsDirty(kTextChannels, false);
}

// ---- Cursor queries ---------------------------------------------------------------------------------------
Vector2f TextMeshGenerator2::GetAnchorOffset(const Rectf& r) const
{
    const float h = m_Rect.height;
    float x = 0.0f, y = 0.0f;
    // Only the nine grid anchors give an offset; the other table entries leave the text at its own
    // origin.
    if (m_Anchor < 0 || m_Anchor > 8)
        return Vector2f(0.0f, 0.0f);
    // An anchor is row * 3 + column: 5 is row 1, column 2, the middle right. Only the edge or
    // centre of r is chosen for x, because the lines are already aligned around x 0.
    switch (m_Anchor % 3)
    {
    case 0: x = r.x; break;
    case 1: x = r.x + r.width * 0.5f; break;
    default: x = r.x + r.width; break;
    }
    switch (m_Anchor / 3)
    {
    case 0: y = r.y; break;
    // Centres the text height: r.y 10, r.height 40 and h 20 give (10 + 40 + 10 - 20) / 2 = 20.
    case 1: y = (r.y + r.height + r.y - h) * 0.5f; break;
    default: y = r.y + r.height - h; break;
    }
    if (m_PixelCorrect)
        return Vector2f(Snap(x), Snap(y));
    return Vector2f(x, y);
}

Vector2f TextMeshGenerator2::GetCursorPosition(const Rectf& rect, int index) const
{
    index = std::max(index, 0);
    index = std::min(index, m_Text.length);
    // A text longer than the layout limit has fewer cursor positions than characters, so the index
    // is limited by both.
    index = std::min(index, int(m_CursorPositions.size()) - 1);
    const Vector2f offset = GetAnchorOffset(rect);
    const Vector2f& p = m_CursorPositions[std::size_t(index)];
    return Vector2f(p.x + offset.x, p.y + offset.y);
}

// Finds the cursor nearest to a point by binary search, which relies on the positions running in
// reading order: first by line, then by x within the line.
int TextMeshGenerator2::GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const
{
    const Vector2f offset = GetAnchorOffset(rect);
    // Brings the point into the layout's own space, where the stored positions are.
    const float lx = point.x - offset.x, ly = point.y - offset.y;
    const Font* font = GetFont();
    float h = font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
    if (m_PixelCorrect)
        h = Snap(h);
    const std::vector<Vector2f>& cursors = m_CursorPositions;
    int lo = 0, hi = int(cursors.size()) - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const float cx = cursors[mid].x, cy = cursors[mid].y;
        // A line covers y from cy up to but not including cy + h. With cy 15 and h 15, a point at
        // 20 is on this line and one at 30 is below it.
        if (cy <= ly - h)
            lo = mid + 1;
        else if (cy > ly)
            hi = mid - 1;
        else
        {
            const int next = mid + 1 < int(cursors.size()) ? mid + 1 : mid;
            // A neighbour on another line is replaced by a far-away x, so that the comparison
            // stays within this line.
            const float nx = cursors[next].y == cy ? cursors[next].x : 10000.0f;
            // The border between two cursors is halfway: with cursors at 10 and 20, x 14 chooses
            // the first and x 16 moves on to the second.
            if ((nx + cx) / 2 < lx)
            {
                lo = mid + 1;
                continue;
            }
            const int previous = mid - 1 >= 0 ? mid - 1 : 0;
            const float px = cursors[previous].y == cy ? cursors[previous].x : -10000.0f;
            if ((px + cx) / 2 > lx)
                hi = mid - 1;
            else
                return mid;
        }
    }
    // No cursor claimed the point, so the last one before it is taken: index 0 for a point above
    // the text and the final index for one below it.
    return hi < 0 ? 0 : hi;
}
