/*
 * Turns a style record, a rectangle and a content into measurements and draw calls for one
 * control. Drawing picks one of eight states, paints its background, then lays out text and image
 * inside the padded rectangle and paints them with tinted colours. Measuring, cursor lookup and
 * drawing get their text layout from the same GetGenerator call, so they agree on wrapping and
 * font. The clip rectangle is shared device state: code that narrows it puts the visible rectangle
 * back before the next part draws. Fonts are looked up in three steps, from the style's own to a
 * built-in one.
 */
#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/IMGUI/GUIStyleMaterials.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/TextMeshGenerator2.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: construction; fonts; the state; placement; measuring; the clip texture.

namespace
{
// Rounds to the nearest whole pixel with halves going up on both sides of zero: 2.5 gives 3 and
// -2.5 gives -2. Positions one pixel apart therefore stay one pixel apart when they cross zero.
inline float Snap(float value) { return std::floor(value + 0.5f); }

// Indexed by alignment as row * 3 + column, with the horizontal factor first. Alignment 5 is row
// 1, column 2, which gives {1.0, 0.5}: right edge, vertically centred.
const Vector2f kAlignmentFactors[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                      {1.0f, 0.5f}, {0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}};
const int kAlignmentCount = sizeof(kAlignmentFactors) / sizeof(kAlignmentFactors[0]);

// Both fonts are held as instance IDs and resolved again at each use, so no font pointer is kept
// between calls. 0 stands for no font.
std::int32_t gDefaultFont = 0;
std::int32_t gBuiltinFont = 0;
} // namespace

// ---- Construction -----------------------------------------------------------------------------------
GUIStyle::GUIStyle() = default;

// Placement construction: the caller provides memory of the size and alignment of a GUIStyle and
// stays its owner. Nothing is allocated for the style object itself, and an object already living
// there is not destroyed first.
void ConstructGUIStyle(void* memory) { new (memory) GUIStyle(); }
void ConstructGUIStyleCopy(void* memory, const GUIStyle& other) { new (memory) GUIStyle(other); }

// ---- Fonts -------------------------------------------------------------------------------------------
void GUIStyle::SetDefaultFont(Font* font)
{
    // A null font selects the built-in Arial.ttf. If that cannot be found either, the ID becomes 0
    // and GetCurrentFont moves on to GetBuiltinFont.
    if (font == nullptr)
        font = static_cast<Font*>(GetBuiltinResourceManager().GetResource(kFontClassID, "Arial.ttf"));
    gDefaultFont = font != nullptr ? font->GetInstanceID() : 0;
}

// Loads the built-in font on first use and remembers its ID. When the remembered ID no longer
// resolves, the font is fetched again; after a failed load the result is null, so callers must
// check it.
Font* GUIStyle::GetBuiltinFont()
{
    if (Font* font = PPtr<Font>(gBuiltinFont).Resolve())
        return font;
    Font* font = static_cast<Font*>(GetBuiltinResourceManager().GetResource(kFontClassID, "Arial.ttf"));
    gBuiltinFont = font != nullptr ? font->GetInstanceID() : 0;
    if (font == nullptr)
        ErrorString("Couldn't load default font or font material!");
    return font;
}

// Tries the style's own font, then the default set by SetDefaultFont, then the built-in one. The
// result can still be null when the built-in font fails to load.
Font* GUIStyle::GetCurrentFont() const
{
    if (Font* own = font.Resolve())
        return own;
    if (Font* fallback = PPtr<Font>(gDefaultFont).Resolve())
        return fallback;
    return GetBuiltinFont();
}

// ---- The state ---------------------------------------------------------------------------------------
const GUIStyleState& GUIStyle::GetGUIStyleState(bool enabled, bool isHover, bool isActive, bool on,
                                                bool hasKeyboardFocus) const
{
    // The four "on" states follow the four "off" states in the same order, so one offset selects
    // the set: 4 + kStyleHover is 5, which is kStyleOnHover. Reordering the enum would break this
    // sum.
    const int base = on ? kStyleOnNormal : kStyleNormal;
    const GUIStyleState& normal = states[base];
    const GUIStyleState& hover = states[base + kStyleHover];
    const GUIStyleState& active = states[base + kStyleActive];
    const GUIStyleState& focused = states[base + kStyleFocused];
    // The tests below run from weakest to strongest, and a later match replaces an earlier one:
    // hover, then focus, then active, then disabled. A state without a background is passed over,
    // so a style need not fill in all eight.
    const GUIStyleState* chosen = nullptr;
    if (isHover && hover.HasBackground())
        chosen = &hover;
    if (hasKeyboardFocus)
    {
        // A focused control without a focused background takes the hover look, even when the mouse
        // is elsewhere.
        if (focused.HasBackground())
            chosen = &focused;
        else if (hover.HasBackground())
            chosen = &hover;
    }
    // Pressed needs the mouse over the control as well, so dragging off a held button takes the
    // pressed look away.
    if (isActive && isHover && active.HasBackground())
        chosen = &active;
    if (!enabled)
        chosen = &normal;
    // An "on" control whose wanted state has no background falls back to OnNormal before the plain
    // normal state. For example, with OnHover empty and OnNormal filled, a hovered toggle that is
    // on shows OnNormal.
    if (on && (chosen == nullptr || !chosen->HasBackground()))
        chosen = &normal;
    // Text colours come only from a state that has a background, or from normal.
    if (chosen != nullptr && chosen->HasBackground())
        return *chosen;
    // Reached when no chosen state has a background; normal is returned even if it has none
    // itself. The reference points into this style, so it is valid no longer than the style is.
    return states[kStyleNormal];
}

// ---- Placement -------------------------------------------------------------------------------------
Vector2f GetGUIAlignmentFactors(int alignment)
{
    return alignment >= 0 && alignment < kAlignmentCount ? kAlignmentFactors[alignment] : kAlignmentFactors[0];
}

Rectf GUIStyle::GetDrawRect(const Rectf& rect) const
{
    // A fixed size of 0 means not fixed, and the caller's size is used.
    const float w = fixedWidth != 0.0f ? fixedWidth : rect.width;
    const float h = fixedHeight != 0.0f ? fixedHeight : rect.height;
    const float x = Snap(rect.x), y = Snap(rect.y);
    // The far edges are snapped, not the size, so two rectangles sharing an edge still meet after
    // rounding. With x 0.4 and width 10.3 the right edge 10.7 becomes 11 and the width is 11,
    // although 10.3 alone would round to 10.
    const float right = Snap(rect.x + w), bottom = Snap(rect.y + h);
    return Rectf(x, y, right - x, bottom - y);
}

// Scales the image to the room available, works out the size of the combined block, aligns that
// block in c, then places image and text within it. A zero width for either size means that part
// is absent and its rectangle is not set.
GUIContentRects GUIStyle::CalcContentRects(const Rectf& c, const Vector2f& imageSize, const Vector2f& textSize) const
{
    GUIContentRects out;
    float iw = imageSize.x, ih = imageSize.y;
    const float tw = textSize.x, th = textSize.y;
    if (iw > 0.0f && imagePosition >= kImageLeft && imagePosition <= kImageOnly)
    {
        float rx = 0.0f, ry = 0.0f;
        // The text keeps its full size and the image gets what is left. With content 100x20, image
        // 64x32 and text 68 wide beside it, rx is 32/64 = 0.5 and ry is 20/32 = 0.625, so the
        // image shrinks by 0.5 to 32x16.
        switch (imagePosition)
        {
        case kImageLeft: rx = (c.width - tw) / iw; ry = c.height / ih; break;
        case kImageAbove: rx = c.width / iw; ry = (c.height - th) / ih; break;
        default: rx = c.width / iw; ry = c.height / ih; break;
        }
        // One scale for both axes keeps the proportions, and the cap of 1 means images are shrunk
        // but not enlarged. Where text shares the space it can be larger than the content, which
        // makes a ratio negative; the floor of 0 then drops the image.
        float scale = std::min(std::min(rx, ry), 1.0f);
        if (imagePosition != kImageOnly)
            scale = std::max(scale, 0.0f);
        iw = Snap(iw * scale);
        ih = Snap(ih * scale);
    }
    float nw = 0.0f, nh = 0.0f;
    switch (imagePosition)
    {
    case kImageLeft: nw = iw + tw; nh = std::max(ih, th); break;
    case kImageAbove: nw = std::max(iw, tw); nh = ih + th; break;
    case kImageOnly: nw = iw; nh = ih; break;
    case kTextOnly: nw = tw; nh = th; break;
    default: break;
    }
    // DrawContent compares this size with the content rectangle to decide whether clipping is
    // needed.
    out.neededSize = Vector2f(nw, nh);
    const Vector2f f = GetGUIAlignmentFactors(alignment);
    // When the block is larger than the content, the free space is negative and the overflow is
    // spread by the same factor: width 100, block 120 and factor 0.5 start the block 10 pixels
    // left of c.x. contentOffset is added after alignment, so it shifts the block without
    // affecting the fit.
    const float x0 = Snap(c.x + (c.width - nw) * f.x + contentOffset.x);
    const float y0 = Snap(c.y + (c.height - nh) * f.y + contentOffset.y);
    switch (imagePosition)
    {
    case kImageLeft:
        if (iw > 0.0f)
            out.imageRect = Rectf(x0, y0 + (nh - ih) * 0.5f, iw, ih);
        // One pixel separates the text from an image that is present. This pixel is not part of
        // neededSize.
        if (tw > 0.0f)
            out.textRect = iw > 0.0f ? Rectf(x0 + iw + 1.0f, y0 + (nh - th) * 0.5f, tw, th)
                                     : Rectf(x0, y0 + (nh - th) * 0.5f, tw, th);
        break;
    case kImageAbove:
        // The narrower of the two is centred over the wider, whatever the alignment, which moves
        // the block as a whole. Half of an odd difference is not a whole pixel, hence the second
        // Snap.
        if (iw > 0.0f)
            out.imageRect = Rectf(Snap(x0 + (nw - iw) * 0.5f), y0, iw, ih);
        if (tw > 0.0f)
            out.textRect = Rectf(Snap(x0 + (nw - tw) * 0.5f), y0 + ih, tw, th);
        break;
    case kImageOnly:
        if (iw > 0.0f)
            out.imageRect = Rectf(Snap(x0 + (nw - iw) * 0.5f), y0, iw, ih);
        break;
    case kTextOnly:
        if (tw > 0.0f)
            out.textRect = Rectf(x0, y0, tw, th);
        break;
    default:
        break;
    }
    return out;
}

// ---- Measuring ---------------------------------------------------------------------------------------
Vector2f GUIStyle::ImageSize(const GUIContent& content) const
{
    if (imagePosition == kTextOnly)
        return Vector2f(0.0f, 0.0f);
    // Gives the texture's own size, before any scaling to fit. Zero is how the callers recognise a
    // missing image.
    const Texture* image = content.image.Resolve();
    return image != nullptr ? Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight()))
                            : Vector2f(0.0f, 0.0f);
}

// Runs the full text layout to get its size. rect is the outer rectangle, padding included,
// because GetGenerator takes the padding off itself.
Vector2f GUIStyle::TextSize(const Rectf& rect, const GUIContent& content) const
{
    if (imagePosition == kImageOnly || content.text.length == 0)
        return Vector2f(0.0f, 0.0f);
    const TextMeshGenerator2* generator = GetGenerator(rect, content);
    return generator != nullptr ? Vector2f(generator->GetRect().width, generator->GetRect().height)
                                : Vector2f(0.0f, 0.0f);
}

// Every text measurement, cursor lookup and draw in this class comes through here, so a change to
// these arguments affects all of them alike. The callers use the returned generator without
// deleting it, and must handle null.
TextMeshGenerator2* GUIStyle::GetGenerator(const Rectf& rect, const GUIContent& content) const
{
    const Rectf contentRect = padding.Remove(rect);
    float wrapWidth = 0.0f;
    if (wordWrap)
    {
        if (imagePosition == kImageOnly)
            return nullptr;
        wrapWidth = contentRect.width;
        // An image beside the text takes room from the lines. With content 100x20 and an image
        // 64x32 the scale is 20/32 = 0.625, the image takes 40 pixels, and the text wraps at 60.
        // The text width is not known yet, so the scale is taken from the whole content width
        // here.
        const Vector2f image = ImageSize(content);
        if (imagePosition == kImageLeft && image.x > 0.0f)
        {
            // The image scaled as it will be placed beside the text.
            const float scale = std::max(0.0f, std::min(std::min(contentRect.width / image.x,
                                                                 contentRect.height / image.y), 1.0f));
            wrapWidth -= Snap(image.x * scale);
        }
    }
    Font* current = GetCurrentFont();
    if (current == nullptr)
        return nullptr;
    return TextMeshGenerator2::Get(content.text, current, alignment, TextMeshGenerator2::kAlignmentFromAnchor,
                                   wrapWidth, 16.0f, 1.0f, richText, true, fontSize, fontStyle);
}

// The size a control wants for its content: natural text and image sizes combined by
// imagePosition, plus padding. A fixed width or height replaces the computed one; when both are
// fixed, no layout is done.
Vector2f GUIStyle::CalcSize(const GUIContent& content) const
{
    if (fixedWidth != 0.0f && fixedHeight != 0.0f)
        return Vector2f(fixedWidth, fixedHeight);
    // No width has been decided at this point, so the text is measured with an empty rectangle.
    const Vector2f text = TextSize(Rectf(0.0f, 0.0f, 0.0f, 0.0f), content);
    const Vector2f image = ImageSize(content);
    Vector2f size(0.0f, 0.0f);
    switch (imagePosition)
    {
    case kImageLeft: size = Vector2f(text.x + image.x, std::max(text.y, image.y)); break;
    case kImageAbove: size = Vector2f(std::max(text.x, image.x), text.y + image.y); break;
    case kImageOnly: size = image; break;
    case kTextOnly: size = text; break;
    default: break;
    }
    // Empty content still gets the height of one line, so an empty text field does not collapse to
    // its padding. Image-only styles are left out, since they show no text.
    const bool hasText = content.text.length != 0, hasImage = image.x > 0.0f || image.y > 0.0f;
    if (!hasText && !hasImage && imagePosition != kImageOnly)
        size.y = GetLineHeight();
    size.x += float(padding.left + padding.right);
    size.y += float(padding.top + padding.bottom);
    // A fixed size is the outer size and already covers the padding. Text 50x14 with padding 4
    // left and right and 2 top and bottom gives 58x18; a fixedWidth of 80 makes that 80x18.
    if (fixedWidth != 0.0f)
        size.x = fixedWidth;
    if (fixedHeight != 0.0f)
        size.y = fixedHeight;
    return size;
}

// Height needed at a given outer width; GetGenerator removes the horizontal padding before
// wrapping. A fixed height wins without any layout.
float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (fixedHeight != 0.0f)
        return fixedHeight;
    // The height of 1000 is a generous placeholder. It matters just for wrapped text beside an
    // image, where a small height would shrink the image and so change the wrap width.
    const float th = TextSize(Rectf(0.0f, 0.0f, width, 1000.0f), content).y;
    const float ih = ImageSize(content).y;
    float h = 0.0f;
    switch (imagePosition)
    {
    case kImageLeft: h = std::max(th, ih); break;
    case kImageAbove: h = th + ih; break;
    case kImageOnly: h = ih; break;
    case kTextOnly: h = th; break;
    default: break;
    }
    return h + float(padding.top + padding.bottom);
}

// Returns 0 without a font, so code that steps by line height has to allow for no progress.
float GUIStyle::GetLineHeight() const
{
    const Font* current = GetCurrentFont();
    return current != nullptr ? current->GetLineSpacing(fontSize) : 0.0f;
}

// ---- Drawing ------------------------------------------------------------------------------------------
namespace
{
// The left and top edges belong to the rectangle, the right and bottom ones do not. For controls
// spanning 0 to 10 and 10 to 20, a mouse at 10 is inside the second alone.
bool Inside(const Rectf& r, const Vector2f& m)
{
    return r.x <= m.x && m.x < r.x + r.width && r.y <= m.y && m.y < r.y + r.height;
}

ColorRGBAf Times(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Rectangles that do not meet give a size of 0 instead of a negative one: 0 to 10 with 20 to 30
// gives x 20 and width 0. DrawContent relies on this to detect that nothing is visible.
Rectf Intersect(const Rectf& a, const Rectf& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rectf(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Cursors, highlights and underlines: the white GUI texture with the blend material.
void DrawWhiteRect(const Rectf& rect, const ColorRGBAf& color)
{
    DrawGUITextureSimple(rect, GetGUIDefaultTexture(), ColorRGBA8(color), GetGUIBlendMaterial());
}
} // namespace

void GUIStyle::Draw(GUIFrameState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
                    bool on, bool hasKeyboardFocus) const
{
    // Fixed sizes are applied before the visibility test, because the control may be taller than
    // the rectangle passed in.
    const Rectf r = GetDrawRect(rect);
    // Skips controls that are wholly above or below the visible part, which saves the text layout
    // for rows scrolled out of view. There is no such test for the horizontal direction.
    const Rectf& visible = state.clipState.GetVisibleRect();
    if (r.y + r.height < visible.y || r.y > visible.y + visible.height)
        return;
    const GUIStyleState& chosen = GetGUIStyleState(state.enabled != 0, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, r, chosen);
    DrawContent(state, r, content, chosen);
}

void GUIStyle::DrawBackground(GUIFrameState& state, const Rectf& r, const GUIStyleState& chosen) const
{
    // Set before the texture check, so the clip rectangle is the visible one even when there is no
    // background to draw. DrawContent counts on that when it returns early.
    SetGUIClipRect(state.clipState.GetVisibleRect());
    Texture2D* texture = chosen.background.Resolve();
    if (texture == nullptr)
        return;
    ColorRGBAf color = Times(state.color, state.backgroundColor);
    // Disabled controls are drawn at half opacity; DrawContent does the same for text and image.
    if (state.enabled == 0)
        color.a *= 0.5f;
    GUITextureBorders borders;
    borders.left = border.left;
    borders.right = border.right;
    borders.top = border.top;
    borders.bottom = border.bottom;
    // overflow enlarges the painted area beyond the control's rectangle, for shadows or glows,
    // without moving the content or changing any measurement.
    DrawGUITextureWithBorder(overflow.Add(r), texture, borders, ColorRGBA8(color), GetGUIBlendMaterial());
}

void GUIStyle::DrawContent(GUIFrameState& state, const Rectf& r, const GUIContent& content,
                           const GUIStyleState& chosen) const
{
    const bool hasText = imagePosition != kImageOnly && content.text.length != 0;
    // Takes r with its padding, as GetGenerator removes the padding itself. Passing contentRect
    // would remove it twice and wrap the text too early.
    TextMeshGenerator2* generator = hasText ? GetGenerator(r, content) : nullptr;
    const Vector2f text = generator != nullptr ? Vector2f(generator->GetRect().width, generator->GetRect().height)
                                               : Vector2f(0.0f, 0.0f);
    const Rectf contentRect = padding.Remove(r);
    const GUIContentRects rects = CalcContentRects(contentRect, ImageSize(content), text);

    const bool enabled = state.enabled != 0;
    ColorRGBAf imageColor = Times(state.color, state.contentColor);
    // Built from the image colour before that is faded. Doing this after the fade below would
    // halve the text's alpha twice, to a quarter.
    ColorRGBAf textColor = Times(chosen.textColor, imageColor);
    if (!enabled)
    {
        imageColor.a *= 0.5f;
        textColor.a *= 0.5f;
    }

    const Rectf& visible = state.clipState.GetVisibleRect();
    // The narrower clip is set up only if the content overflows; content that fits is drawn under
    // the visible rectangle as it is.
    const bool clipped = clipping != 0 && (rects.neededSize.x > contentRect.width || rects.neededSize.y > contentRect.height);
    if (clipped)
    {
        // The clip window follows contentOffset and clipOffset, while the rectangles to draw
        // include contentOffset alone. Changing clipOffset therefore moves the window over the
        // content and not the content itself.
        const Rectf clip = Intersect(Rectf(contentRect.x + contentOffset.x + clipOffset.x,
                                           contentRect.y + contentOffset.y + clipOffset.y, contentRect.width,
                                           contentRect.height),
                                     visible);
        if (clip.width <= 0.0f || clip.height <= 0.0f)
            return;
        SetGUIClipRect(clip);
    }
    else
        SetGUIClipRect(visible);

    // Text goes first, so the image lies on top where the two overlap.
    if (rects.textRect.width != 0.0f && generator != nullptr)
        DrawText(rects.textRect, *generator, textColor);
    if (rects.imageRect.width != 0.0f)
        DrawGUITextureSimple(rects.imageRect, static_cast<Texture*>(content.image.Resolve()), ColorRGBA8(imageColor),
                             GetGUIBlendMaterial());
    // Puts the wider clip back so that whatever is drawn next is not cut to this control's
    // content.
    if (clipped)
        SetGUIClipRect(visible);
}

// Draws a finished layout with the GUI text material. Colour and texture are written to the
// material before the passes are set, since SetPass is what puts it into effect.
void GUIStyle::DrawText(const Rectf& textRect, TextMeshGenerator2& generator, const ColorRGBAf& color) const
{
    Material* material = GetGUITextMaterial();
    if (material == nullptr || !IsGfxDevice())
        return;
    material->SetColor(FastPropertyName("_Color"), color);
    if (Prismoda::PropertySheet* sheet = material->GetProperties())
    {
        // The font's own texture; without one, the texture of the font's material.
        Font* current = GetCurrentFont();
        Texture* texture = current != nullptr ? current->GetTexture() : nullptr;
        if (texture == nullptr && current != nullptr)
            if (Material* fontMaterial = current->GetMaterial().Resolve())
                texture = fontMaterial->GetTexture(FastPropertyName("_MainTex"));
        sheet->SetTexture(FastPropertyName("_MainTex"), texture);
    }

    GfxDevice& device = GetGfxDevice();
    // The view matrix is replaced below to move the text into place. The world matrix is saved as
    // well, so a change made to it while rendering does not reach later drawing.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // The mesh is positioned through a translation, not by editing its vertices, so the same
    // layout can be drawn at another place.
    const Vector2f offset = generator.GetAnchorOffset(textRect);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    device.SetViewMatrix(view);
    const int passes = material->GetPassCount();
    // A pass that yields no channels is skipped and the remaining ones are still tried.
    for (int pass = 0; pass < passes; ++pass)
        if (const ChannelAssigns* channels = material->SetPass(pass))
            generator.Render(*channels);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// -- Text fields: cursor, selection and composition.
Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const
{
    const TextMeshGenerator2* generator = GetGenerator(rect, content);
    if (generator == nullptr)
        return Vector2f(0.0f, 0.0f);
    // Includes clipOffset, which the drawing methods subtract again because content is drawn
    // without it.
    return generator->GetCursorPosition(padding.Remove(rect), index) + contentOffset + clipOffset;
}

int GUIStyle::GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& position) const
{
    const TextMeshGenerator2* generator = GetGenerator(rect, content);
    if (generator == nullptr)
        return 0;
    // Undoes the two offsets that GetCursorPixelPosition adds, so the two methods must change
    // together.
    return generator->GetCursorIndexAtPosition(padding.Remove(rect), position - contentOffset - clipOffset);
}

void GUIStyle::DrawCursor(GUIFrameState& state, const Rectf& rect, const GUIContent& content, int index,
                          const ColorRGBAf& cursorColor) const
{
    if (state.enabled == 0)
        return;
    const Vector2f p = GetCursorPixelPosition(rect, content, index);
    // One pixel wide and one line high. The clip rectangle is left as the caller has set it.
    DrawWhiteRect(Rectf(p.x - clipOffset.x, p.y - clipOffset.y, 1.0f, GetLineHeight()),
                  Times(cursorColor, state.color));
}

void GUIStyle::DrawWithTextSelection(GUIFrameState& state, const Rectf& rect, const GUIContent& content, bool isHover,
                                     bool isActive, bool on, bool hasKeyboardFocus, bool drawSelectionAsComposition,
                                     int firstIndex, int lastIndex, const ColorRGBAf& cursorColor,
                                     const ColorRGBAf& selectionColor) const
{
    const float w = fixedWidth != 0.0f ? fixedWidth : rect.width;
    const float h = fixedHeight != 0.0f ? fixedHeight : rect.height;
    // Position and size are rounded separately here, unlike in GetDrawRect, so the size does not
    // depend on the position: a width of 10.3 gives 10 at any x.
    const Rectf r(Snap(rect.x), Snap(rect.y), Snap(w), Snap(h));
    const GUIStyleState& chosen = GetGUIStyleState(state.enabled != 0, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, r, chosen);
    // Drawn between background and content, so the text stays readable on top of the selection
    // colour.
    if (hasKeyboardFocus)
    {
        if (drawSelectionAsComposition)
        {
            DrawComposition(state, r, content, chosen, firstIndex, lastIndex);
            // Passing lastIndex twice makes an empty selection, which DrawHighlight shows as the
            // cursor at the end of the composition.
            DrawHighlight(state, r, content, lastIndex, lastIndex, cursorColor, selectionColor);
        }
        else
            DrawHighlight(state, r, content, firstIndex, lastIndex, cursorColor, selectionColor);
    }
    DrawContent(state, r, content, chosen);
}

// Clips to the content window whenever clipping is on, without the overflow test of DrawContent.
// The caller must set the visible rectangle again when done.
void GUIStyle::BeginHighlightClip(GUIFrameState& state, const Rectf& r) const
{
    const Rectf& visible = state.clipState.GetVisibleRect();
    if (clipping == 0)
    {
        SetGUIClipRect(visible);
        return;
    }
    const Rectf c = padding.Remove(r);
    SetGUIClipRect(Intersect(Rectf(c.x + contentOffset.x + clipOffset.x, c.y + contentOffset.y + clipOffset.y,
                                   c.width, c.height),
                             visible));
}

int GUIStyle::CalcHighlightRects(const Rectf& r, const GUIContent& content, int first, int last,
                                 Rectf out[kMaxHighlightRects]) const
{
    const Rectf c = padding.Remove(r);
    const float lineHeight = GetLineHeight();
    const float right = c.x + c.width;
    // An empty selection is the cursor: one rectangle, one pixel wide.
    if (first == last)
    {
        Vector2f p = GetCursorPixelPosition(r, content, first) - clipOffset;
        // The cursor after the last character of a full line stays inside the content.
        if (first == int(content.text.length) && p.x >= right)
            p.x -= 1.0f;
        out[0] = Rectf(p.x, p.y, 1.0f, lineHeight);
        return 1;
    }
    // The indices may come in either order, as when selecting backwards; p1 is the position of the
    // lower index.
    const Vector2f p1 = GetCursorPixelPosition(r, content, std::min(first, last)) - clipOffset;
    const Vector2f p2 = GetCursorPixelPosition(r, content, std::max(first, last)) - clipOffset;
    // Both ends on one line need a single rectangle. From x 20 to 50 it is 31 wide, as the end
    // pixel is included.
    if (p1.y == p2.y)
    {
        out[0] = Rectf(p1.x, p1.y, p2.x - p1.x + 1.0f, lineHeight);
        return 1;
    }
    int count = 0;
    // First line from the start to the right edge, then a full-width block for the lines between.
    // With a line height of 16, ends at y 10 and 42 give a block 16 high; ends at 10 and 26 give
    // height 0, and that rectangle is still counted.
    out[count++] = Rectf(p1.x, p1.y, right - p1.x, lineHeight);
    out[count++] = Rectf(c.x, p1.y + lineHeight, c.width, p2.y - p1.y - lineHeight);
    // A selection ending at the very start of a line has nothing to mark there, so the third
    // rectangle is left out.
    if (p2.x != c.x)
        out[count++] = Rectf(c.x, p2.y, p2.x - c.x + 1.0f, lineHeight);
    return count;
}

void GUIStyle::DrawHighlight(GUIFrameState& state, const Rectf& r, const GUIContent& content, int first, int last,
                             const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    if (state.enabled == 0)
        return;
    BeginHighlightClip(state, r);
    Rectf rects[kMaxHighlightRects];
    const int count = CalcHighlightRects(r, content, first, last, rects);
    // The same test as in CalcHighlightRects picks the colour, so a cursor is not painted in the
    // selection colour.
    const ColorRGBAf color = Times(first == last ? cursorColor : selectionColor, state.color);
    for (int i = 0; i < count; ++i)
        DrawWhiteRect(rects[i], color);
    SetGUIClipRect(state.clipState.GetVisibleRect());
}

void GUIStyle::DrawComposition(GUIFrameState& state, const Rectf& r, const GUIContent& content,
                               const GUIStyleState& chosen, int first, int last) const
{
    if (state.enabled == 0)
        return;
    BeginHighlightClip(state, r);
    const Rectf c = padding.Remove(r);
    const float lineHeight = GetLineHeight();
    // The underline grows with the font but stays at least one pixel thick. At line height 20, 0.6
    // becomes 1 and the line starts 19 - 1 = 18 below the top; at 40 it is 1.2 thick and starts at
    // 36.8.
    const float thickness = std::max(1.0f, 0.03f * lineHeight);
    const float down = 0.95f * lineHeight - thickness;
    const ColorRGBAf color = Times(Times(chosen.textColor, state.color), state.contentColor);
    const Vector2f p1 = GetCursorPixelPosition(r, content, std::min(first, last)) - clipOffset;
    const Vector2f p2 = GetCursorPixelPosition(r, content, std::max(first, last)) - clipOffset;
    float x = p1.x, y = p1.y;
    // A line height that makes no progress would never reach the last line.
    const float step = std::ceil(lineHeight);
    // Underlines each line before the last out to the right edge, with lines after the first
    // starting at the content's left edge. From y 10 to 42 with step 16 it draws at 10 and 26 and
    // leaves 42 to the call after the loop. The 0.01 keeps a tiny rounding difference from adding
    // another line.
    while (step > 0.0f && y < p2.y - 0.01f)
    {
        DrawWhiteRect(Rectf(x, y + down, c.x + c.width - x + 1.0f, thickness), color);
        y += step;
        x = c.x;
    }
    // The last line, or the sole one when both ends share a line, stops at the end of the
    // composition.
    DrawWhiteRect(Rectf(x, y + down, p2.x - x + 1.0f, thickness), color);
    SetGUIClipRect(state.clipState.GetVisibleRect());
}

// Works out the flags for Draw from the event and the frame state. Inside is tested against the
// rectangle as passed, before fixed sizes or snapping.
void GUIStyle::DrawForControl(GUIFrameState& state, const Rectf& rect, const GUIContent& content,
                              std::int32_t controlID, bool on) const
{
    const NativeGUIEvent& event = state.GetEvent();
    const std::int32_t hot = GetControlIDState().hotControl;
    const bool enabled = state.enabled != 0;
    const bool inside = Inside(rect, event.mousePosition);
    bool isHover = false;
    if (inside && state.clipState.IsMouseInsideClip())
    {
        // Set for a mouse over the control even if another control is hot. The hover look is
        // stricter: while one control is held, the others do not light up.
        state.mouseUsed = 1;
        isHover = hot == 0 || hot == controlID;
    }
    const bool isActive = enabled && hot == controlID && inside;
    const bool hasKeyboardFocus = state.keyboardControl == controlID && enabled && state.keyboardFocusShown != 0;
    Draw(state, rect, content, isHover, isActive, on, hasKeyboardFocus);
    if (content.tooltip.length != 0)
    {
        // A hot control keeps its tooltip while the mouse is dragged off it. The tooltips are set
        // even when Draw skipped the control as out of view.
        if (hot == controlID || (inside && state.clipState.IsMouseInsideClip()))
            state.SetMouseTooltip(content.tooltip);
        if (hasKeyboardFocus)
            state.SetKeyTooltip(content.tooltip);
    }
}

// ---- The clip texture ----------------------------------------------------------------------------------
std::uint8_t GUIClipTextureAlpha(int x, int y, int width, int height)
{
    // In a 16 by 16 texture, indices 0 and 15 give 0, and 1 to 14 give 255. With a width or height
    // of 2 or less there is no inside, so the result is 0 throughout.
    return x == 0 || y == 0 || x == width - 1 || y == height - 1 ? 0 : 255;
}
