// The native style: the state chosen for a control, fixed sizes, placement
// of image and text, measuring, text-field highlights and the clip texture.
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleMaterials.h"
#include "Runtime/IMGUI/TextMeshGenerator2.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"
#include "Tests/Runtime/Filters/Misc/FontTestEnvironment.h"

namespace
{
class NativeGUIStyle : public FontFixture
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        font = &MakeFont(false, 16);
        font->SetLineSpacing(16.0f);
        // Gives every code from 32 to 127 the same metrics, 10 wide and 16 high, so a text's
        // expected width is ten times its length. The height is negative in the font's vertex
        // rectangle.
        for (int c = 32; c < 128; ++c)
        {
            CharacterInfo info;
            info.index = std::uint32_t(c);
            info.width = 10.0f;
            info.vert = Rectf(0.0f, 0.0f, 10.0f, -16.0f);
            font->GetCharacterInfos().push_back(info);
        }
        // Comes after the loop so that the entries added there are included.
        font->CacheRects();
        style.font = PPtr<Font>(font);
        background = PPtr<Texture2D>(&MakeTexture());
    }
    void TearDown() override
    {
        // Must run before the base class takes down the font, which the generators made by the
        // tests were built with.
        TextMeshGenerator2::Flush();
        FontFixture::TearDown();
    }

    // Returns the index of the chosen state, comparable with the kStyle constants. This needs
    // GetGUIStyleState to return a reference into style.states; for a copy the pointer difference
    // would mean nothing.
    int Chosen(bool enabled, bool hover, bool active, bool on, bool focus) const
    {
        return int(&style.GetGUIStyleState(enabled, hover, active, on, focus) - style.states);
    }

    Font* font = nullptr;
    GUIStyle style;
    PPtr<Texture2D> background;
};
} // namespace

TEST_F(NativeGUIStyle, TheStateDrawnHasABackgroundOrIsNormal)
{
    // Hover without a background draws normal.
    EXPECT_EQ(Chosen(true, true, false, false, false), kStyleNormal);
    // Backgrounds are added one at a time through the test, so every check depends on the ones
    // given before it.
    style.states[kStyleHover].background = background;
    EXPECT_EQ(Chosen(true, true, false, false, false), kStyleHover);
    // Focus without a focused background falls to hover, without the mouse over it.
    EXPECT_EQ(Chosen(true, false, false, false, true), kStyleHover);
    style.states[kStyleActive].background = background;
    // Active wins over hover and focus once it has a background. Disabled with the same flags
    // gives normal, so the mouse and the focus no longer matter there.
    EXPECT_EQ(Chosen(true, true, true, false, true), kStyleActive);
    EXPECT_EQ(Chosen(false, true, true, false, true), kStyleNormal);
    // Disabled and on: onNormal when it has a background, else normal.
    EXPECT_EQ(Chosen(false, true, false, true, false), kStyleNormal);
    style.states[kStyleOnNormal].background = background;
    EXPECT_EQ(Chosen(false, true, false, true, false), kStyleOnNormal);
}

TEST_F(NativeGUIStyle, AFixedWidthReplacesTheRectsWidth)
{
    style.fixedWidth = 100.0f;
    // The position is rounded to whole pixels, 10.4 to 10 and 20.6 to 21. The height passes
    // through because no fixed height is set.
    const Rectf r = style.GetDrawRect(Rectf(10.4f, 20.6f, 40.0f, 30.0f));
    EXPECT_EQ(r.x, 10.0f);
    EXPECT_EQ(r.y, 21.0f);
    EXPECT_EQ(r.width, 100.0f);
    EXPECT_EQ(r.height, 30.0f);
}

TEST_F(NativeGUIStyle, AnEmptyContentMeasuresOneLinePlusPadding)
{
    style.padding.top = 3;
    style.padding.bottom = 4;
    style.padding.left = 2;
    const GUIContent empty;
    // The height is one 16-pixel line plus 3 and 4 of padding, 23 in all, so an empty control does
    // not collapse. The width is the left padding alone.
    const Vector2f size = style.CalcSize(empty);
    EXPECT_EQ(size.y, 16.0f + 7.0f);
    EXPECT_EQ(size.x, 2.0f);

    GUIContent text;
    text.text = UTF16String("abc");
    // Three characters of 10 plus the left padding of 2.
    EXPECT_EQ(style.CalcSize(text).x, 32.0f);
    EXPECT_EQ(style.CalcSize(text).y, 23.0f);
    // The fixed height stands for the whole control. The padding is not added to it, so the result
    // is 50 and not 57.
    style.fixedHeight = 50.0f;
    EXPECT_EQ(style.CalcSize(text).y, 50.0f);
}

TEST_F(NativeGUIStyle, AWideImageBesideTextIsScaledWithTheTextOnePixelRight)
{
    const GUIContentRects rects =
        style.CalcContentRects(Rectf(0.0f, 0.0f, 40.0f, 100.0f), Vector2f(64.0f, 32.0f), Vector2f(20.0f, 16.0f));
    // The text takes 20 of the 40 pixels, which leaves 20 for an image 64 wide. The scale of
    // 0.3125 applies to both sides, so 64 by 32 becomes 20 by 10, and the text starts 21 pixels
    // after the image's left edge.
    const float scale = 20.0f / 64.0f;
    EXPECT_EQ(rects.imageRect.width, std::floor(64.0f * scale + 0.5f));
    EXPECT_EQ(rects.imageRect.height, std::floor(32.0f * scale + 0.5f));
    EXPECT_EQ(rects.textRect.x, rects.imageRect.x + rects.imageRect.width + 1.0f);
}

TEST_F(NativeGUIStyle, AlignmentsOutsideTheTablePlaceAsZero)
{
    // The table covers 0 to 8. One just past its end, one further off, a negative and a very large
    // value must all be caught before they serve as an index.
    for (int alignment : {9, 12, -1, 1 << 30})
    {
        SCOPED_TRACE(alignment);
        EXPECT_EQ(GetGUIAlignmentFactors(alignment).x, 0.0f);
        EXPECT_EQ(GetGUIAlignmentFactors(alignment).y, 0.0f);
        style.alignment = alignment;
        // Leaves only the text to place, so that its corner at (5, 6) is the rectangle's own.
        style.imagePosition = kTextOnly;
        const GUIContentRects rects =
            style.CalcContentRects(Rectf(5.0f, 6.0f, 100.0f, 50.0f), Vector2f(0.0f, 0.0f), Vector2f(20.0f, 16.0f));
        EXPECT_EQ(rects.textRect.x, 5.0f);
        EXPECT_EQ(rects.textRect.y, 6.0f);
        GUIContent text;
        text.text = UTF16String("ab");
        ASSERT_NE(style.GetGenerator(Rectf(), text), nullptr);
        EXPECT_EQ(style.GetGenerator(Rectf(), text)->GetAnchor(), 0);
    }
    // The last valid alignment still gives its own factor, so the range check does not cut off too
    // early.
    EXPECT_EQ(GetGUIAlignmentFactors(8).x, 1.0f);
}

TEST_F(NativeGUIStyle, TheClipTexturesBorderIsTransparent)
{
    const int n = kGUIClipTextureSize;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // Only the outermost ring of texels is transparent. There is no ramp: the next texel
            // inward already has the full 255.
            const bool border = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            EXPECT_EQ(GUIClipTextureAlpha(x, y, n, n), border ? 0 : 255) << x << "," << y;
        }
}

TEST_F(NativeGUIStyle, TheClipTextureIsAClampedPointFilteredAlphaTextureSetGlobally)
{
    Prismoda::PropertySheet global;
    // The sheet must be in place before the texture is made, because the texture is looked up in
    // it at the end.
    Prismoda::SetGlobalPropertySheet(&global);
    InitializeGUIClipTexture();
    Texture2D* clip = GetGUIClipTexture();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetDataWidth(), kGUIClipTextureSize);
    EXPECT_EQ(clip->GetDataHeight(), kGUIClipTextureSize);
    EXPECT_EQ(clip->GetTextureFormat(), int(kTexFormatAlpha8));
    EXPECT_EQ(clip->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(clip->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(clip->GetHideFlags(), 13u);
    const std::uint8_t* texels = clip->GetRawImageData();
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(texels[0], 0);
    // Size plus one is the texel at (1, 1), the first inside the border. The indices before and
    // after it are two opposite corners.
    EXPECT_EQ(texels[kGUIClipTextureSize + 1], 255);
    EXPECT_EQ(texels[kGUIClipTextureSize * kGUIClipTextureSize - 1], 0);
    // Made once; the global sheet fades every GUI shader by it.
    InitializeGUIClipTexture();
    EXPECT_EQ(GetGUIClipTexture(), clip);
    Prismoda::TexEnv* environment = global.GetTexEnvRaw(FastPropertyName("_GUIClipTexture"));
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->GetTextureID(), clip->GetTextureID());
    EXPECT_EQ(environment->GetTexGen(), 3);
    // The sheet is a local, so the global pointer must be cleared before it is destroyed.
    Prismoda::SetGlobalPropertySheet(nullptr);
}

// Characters are 10 wide, lines 16 high.
TEST_F(NativeGUIStyle, HighlightsCoverTheCursorAndTheSelectionOnePixelWider)
{
    GUIContent text;
    text.text = UTF16String("abcdefgh");
    style.padding.left = 2;
    // 82 wide is the left padding of 2 plus eight characters of 10, so the text fills the content
    // exactly. The cursor check at index 8 depends on that.
    const Rectf r(0.0f, 0.0f, 82.0f, 20.0f);
    Rectf rects[GUIStyle::kMaxHighlightRects];
    ASSERT_EQ(style.CalcHighlightRects(r, text, 2, 5, rects), 1);
    // Index 2 lies at 2 + 2 × 10 = 22. The three selected characters are 30 wide, and the extra
    // pixel makes 31.
    EXPECT_FLOAT_EQ(rects[0].x, 22.0f);
    EXPECT_FLOAT_EQ(rects[0].width, 31.0f);
    EXPECT_FLOAT_EQ(rects[0].height, 16.0f);
    // Either order gives the same rectangle.
    ASSERT_EQ(style.CalcHighlightRects(r, text, 5, 2, rects), 1);
    EXPECT_FLOAT_EQ(rects[0].width, 31.0f);
    // The cursor after a text filling the content moves one pixel left to stay inside.
    ASSERT_EQ(style.CalcHighlightRects(r, text, 8, 8, rects), 1);
    // Index 8 lies at 2 + 80 = 82, the right edge itself, so a cursor one pixel wide is drawn at
    // 81.
    EXPECT_FLOAT_EQ(rects[0].x, 81.0f);
    EXPECT_FLOAT_EQ(rects[0].width, 1.0f);
    // An empty range is a cursor. Inside the text it is not shifted: 2 + 3 × 10 = 32.
    ASSERT_EQ(style.CalcHighlightRects(r, text, 3, 3, rects), 1);
    EXPECT_FLOAT_EQ(rects[0].x, 32.0f);
}

TEST_F(NativeGUIStyle, ASelectionOverThreeLinesIsThreeRectangles)
{
    GUIContent text;
    text.text = UTF16String("aaaa bbbb cccc");
    style.wordWrap = true;
    // Five characters' room: each word on a line of its own.
    const Rectf r(0.0f, 0.0f, 50.0f, 60.0f);
    Rectf rects[GUIStyle::kMaxHighlightRects];
    // Each of the first two lines holds a word and its space, five characters, so the lines start
    // at 0, 5 and 10. The selection enters the first line at 20 and runs 30 to its end, covers all
    // 50 of the second, and takes two characters of the third. The extra pixel is added on the
    // last line only, giving 21.
    ASSERT_EQ(style.CalcHighlightRects(r, text, 2, 12, rects), 3);
    EXPECT_FLOAT_EQ(rects[0].x, 20.0f);
    EXPECT_FLOAT_EQ(rects[0].width, 30.0f);
    EXPECT_FLOAT_EQ(rects[1].y, rects[0].y + 16.0f);
    EXPECT_FLOAT_EQ(rects[1].width, 50.0f);
    EXPECT_FLOAT_EQ(rects[2].x, 0.0f);
    EXPECT_FLOAT_EQ(rects[2].width, 21.0f);
}
