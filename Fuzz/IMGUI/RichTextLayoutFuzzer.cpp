// Texts come from scripts and data: whatever their code units and tags, with
// wrapping on or off and any alignment and anchor, laying them out and asking
// the layout for cursor positions and indices anywhere in range must give
// finite answers in range, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Fuzz/Filters/Misc/FontLoaderSupport.h"
#include "Fuzz/IMGUI/RichTextLayoutSupport.h"
#include "Runtime/IMGUI/TextMeshGenerator2.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
Font* gFont;

// A bitmap font of printable ASCII with varied widths and a few kerning pairs.
Font& MakeFont()
{
    Font& font = static_cast<Font&>(NewObject(Font::kClassID));
    font.SetFontSize(16);
    font.SetLineSpacing(18.0f);
    font.SetAscent(13.0f);
    for (int c = 32; c < 127; ++c)
    {
        CharacterInfo info;
        info.index = std::uint32_t(c);
        info.width = float(4 + c % 9);
        info.vert = Rectf(0.5f, -1.0f, info.width, -14.0f);
        info.uv = Rectf(float(c % 16) / 16.0f, float(c / 16) / 8.0f, 1.0f / 16.0f, 1.0f / 8.0f);
        info.flipped = c % 5 == 0;
        font.GetCharacterInfos().push_back(info);
    }
    font.CacheRects();
    KerningValues& kerning = font.GetKerningValuesForEditing();
    kerning.push_back({KerningPair('A', 'V'), -2.0f});
    kerning.push_back({KerningPair('T', 'o'), -1.5f});
    SortKerningValues(kerning);
    return font;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    SetLogMainThreadToCurrent();
    StartFontObjectModel();
    gFont = &MakeFont();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const RichTextLayoutInput input = ReadRichTextLayoutInput(data, size);
    UTF16String text;
    text.Assign(input.text.data(), int(input.text.size()));
    TextMeshGenerator2* generator =
        TextMeshGenerator2::Get(text, gFont, input.anchor, input.alignment, input.wrapWidth, 16.0f, 1.0f, input.rich,
                                input.pixelCorrect, 0, 0);
    Check(generator != nullptr);
    const int count = int(generator->GetCursorPositions().size());
    Check(count == std::min(text.length, TextMeshGenerator2::kMaxCharacters) + 1);
    const Rectf rect(3.0f, 4.0f, 200.0f, 120.0f);
    for (int i = -1; i <= count; i += 1 + count / 64)
    {
        const Vector2f p = generator->GetCursorPosition(rect, i);
        Check(std::isfinite(p.x) && std::isfinite(p.y));
        const int index = generator->GetCursorIndexAtPosition(rect, Vector2f(p.x, p.y + 1.0f));
        Check(index >= 0 && index < count);
    }
    Check(generator->GetCursorIndexAtPosition(rect, Vector2f(1e9f, 1e9f)) < count);
    TextMeshGenerator2::Flush();
    return 0;
}
