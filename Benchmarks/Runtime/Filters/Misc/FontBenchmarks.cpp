// First rasterisation of a dynamic font's glyphs (the 95 printable ASCII
// characters at 16 pixels in DejaVu Sans, from an empty cache: the face
// search, rendering, turning, packing and recording of each) against bare
// FT_Load_Glyph and FT_Render_Glyph of the same glyphs on the same face, in
// the same run (the "ratio" counter, per glyph); and the rendering alone.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontRegistration.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Utilities/ApplicationPaths.h"

namespace
{
const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

void StartFonts()
{
    static const bool started = [] {
        PlatformFolders folders = GetPlatformFolders();
        folders.fonts = kDejaVuFolder;
        SetPlatformFolders(folders);
        RegisterAllClasses(kFiltersEntries, kFiltersEntryCount);
        RegisterAllClasses(kFontEntries, kFontEntryCount);
        InitializeObjectModel();
        CallClassInitializeFunctions();
        BuildMessageHandlerTable();
        return true;
    }();
    (void)started;
}

Object& NewObject(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    return *object;
}

// What both benchmarks share: a dynamic font asking for DejaVu Sans at 16,
// the printable ASCII characters, and the same face opened bare.
struct GlyphBench
{
    GlyphBench()
    {
        StartFonts();
        font = &static_cast<Font&>(NewObject(Font::kClassID));
        font->SetConvertCase(Font::kConvertCaseDynamic);
        font->SetFontSize(16);
        font->GetFontNamesForEditing() = {"DejaVu Sans"};
        for (std::uint16_t c = 32; c < 127; ++c)
            text.push_back(c);
        FT_New_Face(GetFreeTypeLibrary(), (std::string(kDejaVuFolder) + "/DejaVuSans.ttf").c_str(), 0, &face);
        FT_Set_Char_Size(face, 0, 16 * 64, 72, 72);
    }
    ~GlyphBench()
    {
        FT_Done_Face(face);
        DestroyEngineObject(font);
    }
    void RenderBare() const
    {
        for (std::uint16_t c : text)
        {
            FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    Font* font = nullptr;
    std::vector<std::uint16_t> text;
    FT_Face face = nullptr;
};

void BM_FirstRasterisationAgainstBareFreeType(benchmark::State& state)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    SetFontGlyphSource(&GetFreeTypeGlyphSource());
    {
        GlyphBench bench;
        Font& font = *bench.font;
        font.SetTexture(PPtr<Texture>(&static_cast<Texture2D&>(NewObject(Texture2D::kClassID))));
        font.FinishLoad(0);
        const auto ours = [&] {
            font.RebuildTexture();
            benchmark::DoNotOptimize(
                font.RequestCharactersInTexture(bench.text.data(), int(bench.text.size()), 16, 0));
        };
        benchmark_support::CompareWithReference(state, ours, [&] { bench.RenderBare(); }, double(bench.text.size()));
    }
    SetFontGlyphSource(nullptr);
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_FirstRasterisationAgainstBareFreeType)->Unit(benchmark::kMicrosecond);

// The rendering alone (face search, synthetic-style transform, size, load and
// render of each glyph, no packing) against the same bare calls.
void BM_RenderingAgainstBareFreeType(benchmark::State& state)
{
    GlyphBench bench;
    const auto ours = [&] {
        RenderedGlyph glyph;
        for (std::uint16_t c : bench.text)
            RenderGlyphWithFreeType(*bench.font, c, 16, 0, glyph);
    };
    benchmark_support::CompareWithReference(state, ours, [&] { bench.RenderBare(); }, double(bench.text.size()));
}
BENCHMARK(BM_RenderingAgainstBareFreeType)->Unit(benchmark::kMicrosecond);
} // namespace
