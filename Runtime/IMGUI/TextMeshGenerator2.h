#pragma once
// TextMeshGenerator2: one laid-out text. A text with a font and its layout
// parameters becomes a mesh of quads (one slot per code unit plus one for
// the end), the text's rectangle and the pen position before every code
// unit. Generators are cached process-wide: asking again for equal
// parameters returns the cached one, and generators unused for more than
// five frames are collected once per frame. A generator stays valid until
// the next collection or flush.
//
// Sections: the generator; the cache; layout internals.

#include <cstdint>
#include <vector>

#include "Runtime/IMGUI/RichText.h"
#include "Runtime/IMGUI/TextUtil.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class ChannelAssigns;
class Font;
class Mesh;
struct TextLayoutState;

class TextMeshGenerator2
{
public:
    // 16-bit indices: 4 + 4 * N vertices must stay below 65536.
    static constexpr int kMaxCharacters = 16382;
    static constexpr int kMaxMaterials = 8;
    // Anchors lost after being looked up: entry 9 "any anchor".
    static constexpr int kAnyAnchor = 9;
    static constexpr int kAlignmentFromAnchor = 3;

    // ---- The cache --------------------------------------------------------------------------------
    // A null font means the built-in "Arial.ttf".
    static TextMeshGenerator2* Get(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                                   float tabSize, float lineSpacing, bool richText, bool pixelCorrect, int size,
                                   int style);
    static void GarbageCollect();
    static void Flush();
    static int GetCachedCount();
    // The frame count the cache ages generators by (the time manager's by default).
    using FrameCounter = int (*)();
    static void SetFrameCounter(FrameCounter counter);

    // ---- One generator ----------------------------------------------------------------------------
    ~TextMeshGenerator2();
    TextMeshGenerator2(const TextMeshGenerator2&) = delete;
    TextMeshGenerator2& operator=(const TextMeshGenerator2&) = delete;

    // Draws sub-mesh 0 with the channels of the pass the caller applied, and
    // marks the generator used this frame.
    void Render(const ChannelAssigns& channels);
    Vector2f GetAnchorOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& position) const;

    const Rectf& GetRect() const { return m_Rect; }
    Mesh* GetMesh() const { return m_Mesh; }
    Font* GetFont() const;
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }
    int GetAnchor() const { return m_Anchor; }
    int GetAlignment() const { return m_Alignment; }
    const UTF16String& GetText() const { return m_Text; }

private:
    friend struct TextLayoutState;
    struct CacheKey;
    TextMeshGenerator2() = default;

    bool Matches(const TextMeshGenerator2& other, bool anyAnchor) const;
    std::size_t Hash() const;

    void Generate();
    void ApplyFormatChanges(TextLayoutState& state);
    void PrepareMesh(TextLayoutState& state);
    void Layout(TextLayoutState& state);
    void ProcessFormatChanges(TextLayoutState& state);
    void InsertCharacter(TextLayoutState& state, int character);
    void InsertSpace(TextLayoutState& state);
    void InsertTab(TextLayoutState& state);
    void InsertNewline(TextLayoutState& state);
    void AlignLine(TextLayoutState& state, float width, int first, int last);
    void OffsetCharacters(TextLayoutState& state, float dx, float dy, int first, int last);
    void GetBounds(TextLayoutState& state);
    void WriteMesh(TextLayoutState& state);

    float m_WrapWidth = 0.0f;
    std::int32_t m_Anchor = 0;
    std::int32_t m_Alignment = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 16.0f;
    bool m_RichText = false;
    std::int32_t m_Font = 0;
    std::int32_t m_FontSize = 0;
    std::int32_t m_FontStyle = 0;
    std::int32_t m_PixelCorrect = 0;
    Rectf m_Rect;
    UTF16String m_Text;
    Mesh* m_Mesh = nullptr;
    std::int32_t m_MeshID = 0;
    std::vector<Vector2f> m_CursorPositions;
    std::int32_t m_LastUsedFrame = 0;
    std::size_t m_Hash = 0;
};

// The column of anchors 0..11 (9 to 11 are the horizontal alignments as
// anchors); anything outside that range reads as anchor 0.
int TextAlignmentFromAnchor(int anchor);
