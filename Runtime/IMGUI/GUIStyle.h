#pragma once
// GUIStyle: the look of a control. Eight visual states (background and text
// colour), four sets of edge offsets, font and text settings, alignment,
// how image and text share the space, and optional fixed sizes. This file
// holds the native record with its stored form, the choice of a state for a
// control, and the measuring of a content; text is laid out by
// TextMeshGenerator2.
//
// Sections: the parts; the style; measuring; the clip texture; the stored form.

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/IMGUI/TextUtil.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/StoredValueTypes.h"
#include "Runtime/Serialize/TransferNamedType.h"

class Font;
class GUIFrameState;
class Texture;
class TextMeshGenerator2;

// ---- The parts -----------------------------------------------------------------------------------
struct GUIStyleState
{
    PPtr<Texture2D> background;
    ColorRGBAf textColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);

    bool HasBackground() const { return background.Resolve() != nullptr; }

    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("m_Background", background);
        StoredColorRGBAf color{textColor};
        transfer.Transfer("m_TextColor", color);
    }
};

struct RectOffset
{
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;

    // The rectangle with these offsets taken off its edges.
    Rectf Remove(const Rectf& r) const
    {
        return Rectf(r.x + left, r.y + top, r.width - left - right, r.height - top - bottom);
    }
    Rectf Add(const Rectf& r) const
    {
        return Rectf(r.x - left, r.y - top, r.width + left + right, r.height + top + bottom);
    }

    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferAsInt(transfer, "m_Left", left);
        TransferAsInt(transfer, "m_Right", right);
        TransferAsInt(transfer, "m_Top", top);
        TransferAsInt(transfer, "m_Bottom", bottom);
    }
};

// Native GUI content: text, tooltip and image.
struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    PPtr<Texture> image;
};

// ---- The style -----------------------------------------------------------------------------------
enum GUIStyleStateIndex
{
    kStyleNormal,
    kStyleHover,
    kStyleActive,
    kStyleFocused,
    kStyleOnNormal,
    kStyleOnHover,
    kStyleOnActive,
    kStyleOnFocused,
    kStyleStateCount
};

enum GUIImagePosition
{
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3,
};

struct GUIContentRects
{
    Rectf imageRect;
    Rectf textRect;
    Vector2f neededSize;
};

class GUIStyle
{
public:
    GUIStyle();
    GUIStyle(const GUIStyle& other) = default;
    GUIStyle& operator=(const GUIStyle& other) = default;

    // The state drawn for a control; enabled is GUI.enabled.
    const GUIStyleState& GetGUIStyleState(bool enabled, bool isHover, bool isActive, bool on,
                                          bool hasKeyboardFocus) const;
    // Background, text and image, clipped to the visible rectangle (and to
    // the content rectangle when clipping is on and the content overflows).
    void Draw(GUIFrameState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
              bool on, bool hasKeyboardFocus) const;
    // The flags from the frame state, and the content's tooltip.
    void DrawForControl(GUIFrameState& state, const Rectf& rect, const GUIContent& content, std::int32_t controlID,
                        bool on) const;
    // A text field: background, then (with keyboard focus) the selection or
    // the composition underline and the cursor, then the content.
    void DrawWithTextSelection(GUIFrameState& state, const Rectf& rect, const GUIContent& content, bool isHover,
                               bool isActive, bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition,
                               int firstIndex, int lastIndex, const ColorRGBAf& cursorColor,
                               const ColorRGBAf& selectionColor) const;
    void DrawCursor(GUIFrameState& state, const Rectf& rect, const GUIContent& content, int index,
                    const ColorRGBAf& cursorColor) const;
    // (0, 0) and 0 without a generator.
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const;
    int GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& position) const;
    // What a text field's highlight covers in r: the cursor (first equal to
    // last) or the selection, one rectangle per line part (at most three).
    static const int kMaxHighlightRects = 3;
    int CalcHighlightRects(const Rectf& r, const GUIContent& content, int first, int last,
                           Rectf out[kMaxHighlightRects]) const;
    // Fixed sizes applied and snapped to whole pixels.
    Rectf GetDrawRect(const Rectf& rect) const;
    // Where image and text go inside a content rectangle.
    GUIContentRects CalcContentRects(const Rectf& contentRect, const Vector2f& imageSize,
                                     const Vector2f& textSize) const;
    Vector2f CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    float GetLineHeight() const;
    // The layout of the content's text in rect, or null (no text, no font, image only with wrapping).
    TextMeshGenerator2* GetGenerator(const Rectf& rect, const GUIContent& content) const;
    Font* GetCurrentFont() const;

    static void SetDefaultFont(Font* font);
    static Font* GetBuiltinFont();

    std::string name;
    GUIStyleState states[kStyleStateCount];
    RectOffset border, margin, padding, overflow;
    PPtr<Font> font;
    std::int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    std::int32_t clipping = 0;
    std::int32_t imagePosition = 0;
    Vector2f contentOffset = Vector2f(0.0f, 0.0f);
    Vector2f clipOffset = Vector2f(0.0f, 0.0f);
    float fixedWidth = 0.0f, fixedHeight = 0.0f;
    std::int32_t fontSize = 0;
    std::int32_t fontStyle = 0;
    bool stretchWidth = true, stretchHeight = false;

    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void DrawBackground(GUIFrameState& state, const Rectf& r, const GUIStyleState& chosen) const;
    void DrawContent(GUIFrameState& state, const Rectf& r, const GUIContent& content,
                     const GUIStyleState& chosen) const;
    void DrawText(const Rectf& textRect, TextMeshGenerator2& generator, const ColorRGBAf& color) const;
    void BeginHighlightClip(GUIFrameState& state, const Rectf& r) const;
    void DrawHighlight(GUIFrameState& state, const Rectf& r, const GUIContent& content, int first, int last,
                       const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    void DrawComposition(GUIFrameState& state, const Rectf& r, const GUIContent& content,
                         const GUIStyleState& chosen, int first, int last) const;
    Vector2f ImageSize(const GUIContent& content) const;
    Vector2f TextSize(const Rectf& rect, const GUIContent& content) const;
};

void ConstructGUIStyle(void* memory);
void ConstructGUIStyleCopy(void* memory, const GUIStyle& other);

// The placement factors (h, v) of an alignment; values outside 0..8 place as 0.
Vector2f GetGUIAlignmentFactors(int alignment);

// ---- The clip texture ----------------------------------------------------------------------------
const int kGUIClipTextureSize = 16;
// Alpha 0 on the outermost rows and columns, 255 inside.
std::uint8_t GUIClipTextureAlpha(int x, int y, int width, int height);

// ---- The stored form -----------------------------------------------------------------------------
template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    transfer.Transfer("m_Name", name);
    static const char* const kStateNames[kStyleStateCount] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                              "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    for (int i = 0; i < kStyleStateCount; ++i)
        transfer.Transfer(kStateNames[i], states[i]);
    transfer.Transfer("m_Border", border);
    transfer.Transfer("m_Margin", margin);
    transfer.Transfer("m_Padding", padding);
    transfer.Transfer("m_Overflow", overflow);
    transfer.Transfer("m_Font", font);
    TransferAsInt(transfer, "m_FontSize", fontSize);
    TransferAsInt(transfer, "m_FontStyle", fontStyle);
    TransferAsInt(transfer, "m_Alignment", alignment);
    transfer.Transfer("m_WordWrap", wordWrap);
    transfer.Transfer("m_RichText", richText);
    transfer.Align();
    TransferAsInt(transfer, "m_TextClipping", clipping);
    TransferAsInt(transfer, "m_ImagePosition", imagePosition);
    StoredVector2f offset{contentOffset};
    transfer.Transfer("m_ContentOffset", offset);
    transfer.Transfer("m_FixedWidth", fixedWidth);
    transfer.Transfer("m_FixedHeight", fixedHeight);
    transfer.Transfer("m_StretchWidth", stretchWidth);
    transfer.Transfer("m_StretchHeight", stretchHeight);
    transfer.Align();
}
