// Text layout: lines, wrapping, tabs, alignment, bounds, the cache and its
// collection, rich-text materials and quads, and the cursor queries, over a
// bitmap font whose letters are 10 wide.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/TextMeshCache.h"
#include "Runtime/GfxDevice/TextMeshCache.h"
#include "Runtime/IMGUI/TextMeshGenerator2.h"
#include "Tests/Runtime/Filters/Misc/FontTestEnvironment.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The expected positions below come from these three numbers: n letters are 10n wide, two lines
// are 32 high and a quad moves the pen by 12.
const float kLetterWidth = 10.0f;
const float kLineSpacing = 16.0f;
const float kAscent = 12.0f;

// The generators read the frame through this counter, so a test sets their age exactly by
// assigning to it.
int gFrame = 0;
int TestFrame() { return gFrame; }

class TextLayout : public FontFixture
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        gFrame = 0;
        TextMeshGenerator2::SetFrameCounter(&TestFrame);
        font = &MakeFont(false, 16);
        font->SetLineSpacing(kLineSpacing);
        font->SetAscent(kAscent);
        std::vector<CharacterInfo>& records = font->GetCharacterInfos();
        // Every code from 32 to 127 gets the same box. The space is record 0, which the tab test
        // relies on when it changes that width.
        for (int c = 32; c < 128; ++c)
        {
            CharacterInfo info;
            info.index = std::uint32_t(c);
            info.width = kLetterWidth;
            info.vert = Rectf(0.0f, 0.0f, kLetterWidth, -kLineSpacing);
            info.uv = Rectf(0.0f, 0.0f, 0.1f, 0.1f);
            records.push_back(info);
        }
        // Has to follow any change to the records; the tab test calls it again after widening the
        // space.
        font->CacheRects();
    }
    void TearDown() override
    {
        // The cache is static and outlives a test. It is emptied before the base class tears down,
        // so that no generator is left for the next test to find or count.
        TextMeshGenerator2::Flush();
        TextMeshGenerator2::SetFrameCounter(nullptr);
        FontFixture::TearDown();
    }

    // The cache owns the generator returned here, so the reference ends with a flush or a
    // collection. Alignment comes before anchor in this helper, but after it in Get.
    TextMeshGenerator2& Layout(const char* text, int alignment = 0, float wrap = 0.0f, bool rich = false,
                               float lineSpacing = 1.0f, int anchor = 0)
    {
        TextMeshGenerator2* generator = TextMeshGenerator2::Get(UTF16String(text), font, anchor, alignment, wrap, 16.0f,
                                                                lineSpacing, rich, true, 0, 0);
        EXPECT_NE(generator, nullptr);
        return *generator;
    }

    Font* font = nullptr;
};

// Gives the pen position before the character at this index, relative to the text's own origin.
// The index equal to the text's length is valid and gives the end of the text.
Vector2f Cursor(const TextMeshGenerator2& generator, int index)
{
    return generator.GetCursorPositions()[std::size_t(index)];
}
} // namespace

TEST_F(TextLayout, AnEmptyTextIsFourVerticesAndOneLine)
{
    TextMeshGenerator2& generator = Layout("");
    ASSERT_NE(generator.GetMesh(), nullptr);
    // These four vertices come on top of four for each character, as the long-text test below
    // shows.
    EXPECT_EQ(generator.GetMesh()->GetVertexCount(), 4u);
    EXPECT_EQ(generator.GetCursorPositions().size(), 1u);
    EXPECT_EQ(generator.GetRect().height, kLineSpacing);
    EXPECT_EQ(generator.GetRect().width, 0.0f);
}

TEST_F(TextLayout, TabStops)
{
    // From 0 the stop is 16; from 16 it is 32 (the stop is always beyond the pen).
    TextMeshGenerator2& fromZero = Layout("\ta");
    EXPECT_EQ(Cursor(fromZero, 1).x, 16.0f);
    TextMeshGenerator2& fromSixteen = Layout("\t\ta");
    EXPECT_EQ(Cursor(fromSixteen, 2).x, 32.0f);
    // From 15.9: the space of a font whose letters are 15.9 wide.
    font->GetCharacterInfos()[0].width = 15.9f;
    font->CacheRects();
    // Layout fixes the ninth argument to true. Here it is false, and the pen keeps the fraction of
    // 15.9, so the next stop is only 0.1 away.
    TextMeshGenerator2* fromNearly =
        TextMeshGenerator2::Get(UTF16String(" \ta"), font, 0, 0, 0.0f, 16.0f, 1.0f, false, false, 0, 0);
    ASSERT_NE(fromNearly, nullptr);
    EXPECT_FLOAT_EQ(Cursor(*fromNearly, 1).x, 15.9f);
    EXPECT_EQ(Cursor(*fromNearly, 2).x, 16.0f);
}

TEST_F(TextLayout, AWordThatCrossesTheWrapWidthMovesToTheNextLine)
{
    // The first word and its space take 40, and d ends exactly at 50, which still fits. The e
    // would end at 60, so the whole word moves: d goes to 0 on the second line and f to 20.
    TextMeshGenerator2& generator = Layout("abc def", 0, 50.0f);
    EXPECT_EQ(Cursor(generator, 2).y, 0.0f);
    EXPECT_EQ(Cursor(generator, 4).x, 0.0f);
    EXPECT_EQ(Cursor(generator, 4).y, kLineSpacing);
    EXPECT_EQ(Cursor(generator, 6).x, 20.0f);
    EXPECT_EQ(generator.GetRect().height, 2 * kLineSpacing);

    // One long word is cut where it crosses, every time it crosses.
    TextMeshGenerator2& cut = Layout("abcdefghijkl", 0, 50.0f);
    // Five letters fill 50 exactly, so the letters at 5 and 10 open the second and third lines.
    EXPECT_EQ(Cursor(cut, 5).x, 0.0f);
    EXPECT_EQ(Cursor(cut, 5).y, kLineSpacing);
    EXPECT_EQ(Cursor(cut, 10).y, 2 * kLineSpacing);
    // Narrower than one letter: the first line stays empty.
    TextMeshGenerator2& narrow = Layout("a", 0, 5.0f);
    EXPECT_EQ(Cursor(narrow, 0).y, kLineSpacing);
}

TEST_F(TextLayout, CentredLinesCentreOnZeroWithoutTheirTrailingSpaces)
{
    TextMeshGenerator2& generator = Layout("ab\nabcd", 1);
    // Each line is centred by its own width: 20 wide starts at -10, 40 wide at -20. The newline is
    // character 2, so index 3 is the second line's first letter. The rectangle takes the widest
    // line.
    EXPECT_EQ(Cursor(generator, 0).x, -10.0f);
    EXPECT_EQ(Cursor(generator, 3).x, -20.0f);
    EXPECT_EQ(generator.GetRect().x, -20.0f);
    EXPECT_EQ(generator.GetRect().width, 40.0f);

    TextMeshGenerator2& spaces = Layout("ab   ", 1);
    EXPECT_EQ(Cursor(spaces, 0).x, -10.0f);
    // The spaces are left out of the width that centres the line, but they still move the pen: -10
    // plus five advances of 10 is 40.
    EXPECT_EQ(Cursor(spaces, 5).x, 40.0f);
    // Right alignment ends the line at 0.
    TextMeshGenerator2& right = Layout("abc", 2);
    EXPECT_EQ(Cursor(right, 3).x, 0.0f);
    EXPECT_EQ(generator.GetRect().height, 2 * kLineSpacing);
}

TEST_F(TextLayout, TheCacheReturnsEqualRequestsAndTellsNearlyEqualFloatsApart)
{
    TextMeshGenerator2& first = Layout("same");
    EXPECT_EQ(&Layout("same"), &first);
    // This literal is the next float above 1, so a comparison with any tolerance would wrongly
    // return the first generator.
    TextMeshGenerator2& spaced = Layout("same", 0, 0.0f, false, 1.0000001f);
    EXPECT_NE(&spaced, &first);
    EXPECT_EQ(TextMeshGenerator2::GetCachedCount(), 2);
    // "Any anchor" finds the generator whatever its anchor.
    TextMeshGenerator2& anchored = Layout("same", 2, 0.0f, false, 1.0f, 5);
    // Anchor 9 is the value that accepts any anchor, and it finds the generator made with anchor
    // 0.
    EXPECT_EQ(&Layout("same", 0, 0.0f, false, 1.0f, 9), &first);
    EXPECT_NE(&anchored, &first);
}

TEST_F(TextLayout, AnchorsOutsideTheTableActAsZero)
{
    // The last value is the smallest int, written as a difference because 2147483648 does not fit
    // an int literal.
    for (int anchor : {12, -1, 1000000, -2147483647 - 1})
    {
        SCOPED_TRACE(anchor);
        TextMeshGenerator2& generator = Layout("ab", 3, 0.0f, false, 1.0f, anchor);
        EXPECT_EQ(generator.GetAnchor(), 0);
        EXPECT_EQ(generator.GetAlignment(), 0);
        // The corrected values are the ones the cache compares, so the bad request and the plain
        // one share a generator. Alignment 3 is likewise taken as 0.
        EXPECT_EQ(&generator, &Layout("ab", 3, 0.0f, false, 1.0f, 0));
    }
}

TEST_F(TextLayout, AGeneratorUnusedForSixFramesIsCollected)
{
    TextMeshGenerator2& old = Layout("old");
    TextMeshGenerator2& recent = Layout("recent");
    gFrame = 10;
    // Rendering stamps a generator with the current frame. At frame 16 the old one is 6 frames
    // behind and goes, while the recent one is 5 behind and stays. The old reference must not be
    // used after the collection.
    old.Render(ChannelAssigns());
    gFrame = 11;
    recent.Render(ChannelAssigns());
    gFrame = 16;
    TextMeshGenerator2::GarbageCollect();
    ASSERT_EQ(TextMeshGenerator2::GetCachedCount(), 1);
    EXPECT_EQ(&Layout("recent"), &recent);
}

TEST_F(TextLayout, ALongTextIsCutAtTheIndexLimit)
{
    const std::string text(TextMeshGenerator2::kMaxCharacters + 10, 'a');
    TextMeshGenerator2& generator = Layout(text.c_str());
    EXPECT_EQ(generator.GetMesh()->GetVertexCount(), 4u + 4u * TextMeshGenerator2::kMaxCharacters);
    EXPECT_EQ(generator.GetCursorPositions().size(), std::size_t(TextMeshGenerator2::kMaxCharacters) + 1);
    // An index past the cut gives the last position, after kMaxCharacters letters of 10 each.
    const Vector2f end = generator.GetCursorPosition(Rectf(), TextMeshGenerator2::kMaxCharacters + 5);
    EXPECT_EQ(end.x, kLetterWidth * TextMeshGenerator2::kMaxCharacters);
}

TEST_F(TextLayout, MaterialsAndQuads)
{
    LogCapture log;
    TextMeshGenerator2& quad = Layout("a<quad material=1>b", 0, 0.0f, true);
    ASSERT_EQ(quad.GetMesh()->GetSubMeshCount(), 2);
    // The quad advances the pen by the ascent (a bitmap font's own).
    EXPECT_EQ(Cursor(quad, 18).x, kLetterWidth + kAscent);
    EXPECT_FALSE(log.Contains("materials are allowed"));

    TextMeshGenerator2& tooMany = Layout("<material=9>a</material>", 0, 0.0f, true);
    EXPECT_TRUE(log.Contains("Only 8 materials are allowed per TextMesh."));
    // A material out of range is reported and adds no submesh, so the text stays in the first one.
    EXPECT_EQ(tooMany.GetMesh()->GetSubMeshCount(), 1);
    // Without this the next check would be met by the message already logged.
    log.Clear();
    Layout("<material=-3>a</material>", 0, 0.0f, true);
    EXPECT_TRUE(log.Contains("Only 8 materials are allowed per TextMesh."));
}

TEST_F(TextLayout, TagCharactersHaveNoCursorPositionOfTheirOwn)
{
    TextMeshGenerator2& generator = Layout("<b>ab</b>", 0, 0.0f, true);
    // The array keeps an entry for every raw character. Those inside a tag repeat the pen
    // position, so index 3, the a, is still at 0, and index 9, after the closing tag, is at 20.
    EXPECT_EQ(Cursor(generator, 1).x, 0.0f);
    EXPECT_EQ(Cursor(generator, 3).x, 0.0f);
    EXPECT_EQ(Cursor(generator, 4).x, kLetterWidth);
    EXPECT_EQ(Cursor(generator, 9).x, 2 * kLetterWidth);
    // Without rich text the tags are letters.
    EXPECT_EQ(Cursor(Layout("<b>ab</b>"), 9).x, 9 * kLetterWidth);
}

TEST_F(TextLayout, TheCursorIndexAtCursorPositionIIsI)
{
    const Rectf rect(5.0f, 7.0f, 200.0f, 100.0f);
    // A space, a newline and a tab are included, but no tags: tag characters share one position,
    // so an index could not be found again from it.
    TextMeshGenerator2& generator = Layout("ab cd\nef\tg", 0);
    for (int i = 0; i < int(generator.GetCursorPositions().size()); ++i)
    {
        SCOPED_TRACE(i);
        const Vector2f p = generator.GetCursorPosition(rect, i);
        // The point is moved 1 down from the line's top edge to lie inside the line.
        EXPECT_EQ(generator.GetCursorIndexAtPosition(rect, Vector2f(p.x, p.y + 1.0f)), i);
    }
    EXPECT_EQ(generator.GetCursorIndexAtPosition(rect, Vector2f(-100.0f, -100.0f)), 0);
    // A negative index gives the first position, which is the rectangle's left edge.
    EXPECT_EQ(generator.GetCursorPosition(rect, -4).x, 5.0f);
}

TEST_F(TextLayout, AFlushEmptiesTheCacheAndDestroysTheMeshes)
{
    // The ID is taken before the flush, because afterwards the mesh can only be asked for by ID.
    const int instanceID = Layout("x").GetMesh()->GetInstanceID();
    TextMeshGenerator2::Flush();
    EXPECT_EQ(TextMeshGenerator2::GetCachedCount(), 0);
    EXPECT_EQ(PPtr<Mesh>(instanceID).Resolve(), nullptr);
}

TEST_F(TextLayout, DeletingTheTextMeshesOfALevelFlushesTheInstalledCache)
{
    Layout("level text");
    FlushTextMeshCache();
    EXPECT_EQ(TextMeshGenerator2::GetCachedCount(), 1); // no cache installed
    SetTextMeshCacheFlush(&TextMeshGenerator2::Flush);
    FlushTextMeshCache();
    // The hook is global, so it is removed again to leave later tests without a cache.
    SetTextMeshCacheFlush(nullptr);
    EXPECT_EQ(TextMeshGenerator2::GetCachedCount(), 0);
}
