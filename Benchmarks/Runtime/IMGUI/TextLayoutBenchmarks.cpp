// Text layout: finding a cached layout among 100, 500 and 1000 others (a
// frame of immediate-mode drawing asks once per text drawn, so a scan of the
// cache would make the frame quadratic), against comparing the text itself;
// and laying out a text from scratch, per character, against copying the
// vertex bytes it writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontRegistration.h"
#include "Runtime/IMGUI/TextMeshGenerator2.h"

namespace
{
Font& TestFont()
{
    // Built on the first call and kept for the rest of the process. The class registration sits in
    // the same initialiser, so it runs once, and asking for the font is all the set-up a benchmark
    // needs.
    static Font* font = [] {
        RegisterAllClasses(kFiltersEntries, kFiltersEntryCount);
        RegisterAllClasses(kFontEntries, kFontEntryCount);
        InitializeObjectModel();
        CallClassInitializeFunctions();
        BuildMessageHandlerTable();
        Font* made = static_cast<Font*>(CreateObjectFromClassID(Font::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        made->Reset();
        made->SetFontSize(16);
        made->SetLineSpacing(18.0f);
        // The printable ASCII characters, 32 to 126. Widths run from 5 to 11 so that advances
        // differ: 'A' is 65, 65 % 7 is 2, and its width is 7.
        for (int c = 32; c < 127; ++c)
        {
            CharacterInfo info;
            info.index = std::uint32_t(c);
            info.width = float(5 + c % 7);
            info.vert = Rectf(0.0f, 0.0f, info.width, -16.0f);
            info.uv = Rectf(0.0f, 0.0f, 0.05f, 0.1f);
            made->GetCharacterInfos().push_back(info);
        }
        made->CacheRects();
        return made;
    }();
    return *font;
}

// Everything but the text is fixed, so a repeated text asks for the same layout again and a
// different text for another.
TextMeshGenerator2* Layout(const UTF16String& text)
{
    return TextMeshGenerator2::Get(text, &TestFont(), 0, 3, 0.0f, 16.0f, 1.0f, true, true, 0, 0);
}

// Labels of a menu: same lengths, different words.
std::vector<UTF16String> Labels(int count)
{
    std::vector<UTF16String> labels;
    // Counting from 100000 keeps every number at six digits, so all labels have 24 characters and
    // a comparison of lengths cannot tell them apart.
    for (int i = 0; i < count; ++i)
        labels.emplace_back(("Menu entry number " + std::to_string(100000 + i)).c_str());
    return labels;
}

void BM_GetAmongCachedLayouts(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::vector<UTF16String> labels = Labels(count);
    // Lays out every label before timing, so that the timed calls look up texts already seen.
    for (const UTF16String& label : labels)
        Layout(label);
    const std::vector<UTF16String> copies = labels;
    size_t next = 0;
    auto ours = [&] {
        benchmark::DoNotOptimize(Layout(labels[next]));
        // Steps through the labels in turn, so that no call asks for the same text as the one
        // before it.
        next = (next + 1) % labels.size();
    };
    auto compare = [&] {
        const UTF16String& a = labels[next];
        const UTF16String& b = copies[next];
        // Each UTF-16 unit takes two bytes, so a 24-character label compares 48.
        benchmark::DoNotOptimize(a.length == b.length && std::memcmp(a.text, b.text, size_t(a.length) * 2) == 0);
        next = (next + 1) % labels.size();
    };
    benchmark_support::CompareWithReference(state, ours, compare);
    // Has to be read before the flush below, which empties the cache for the next run.
    state.counters["cached"] = double(TextMeshGenerator2::GetCachedCount());
    TextMeshGenerator2::Flush();
}
BENCHMARK(BM_GetAmongCachedLayouts)->Arg(100)->Arg(500)->Arg(1000);

void BM_GenerateAgainstCopyingItsVertices(benchmark::State& state)
{
    std::string text;
    while (text.size() < 160)
        text += "The <b>quick</b> brown fox\tjumps over the <color=#ff8000>lazy</color> dog. ";
    // The phrase has 75 characters, so the loop stops at 225 and the cut leaves two whole phrases
    // and the first 10 characters of a third, ending inside its bold tag pair.
    text.resize(160);
    const UTF16String layout(text.c_str());
    // Counts every character, markup included: (4 + 4 * 160) * 24 is 15456 bytes.
    const size_t vertexBytes = (4 + 4 * size_t(layout.length)) * (12 + 4 + 8);
    std::vector<unsigned char> from(vertexBytes, 1), to(vertexBytes);
    auto ours = [&] {
        benchmark::DoNotOptimize(Layout(layout));
        // Without the flush, the next call would find the layout cached and generate nothing. Its
        // cost is part of the measured time.
        TextMeshGenerator2::Flush();
    };
    auto copy = [&] {
        std::memcpy(to.data(), from.data(), vertexBytes);
        // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    };
    benchmark_support::CompareWithReference(state, ours, copy, double(layout.length));
    // A rate counter is divided by the elapsed seconds, so the division by 1000 turns it into
    // characters per millisecond.
    state.counters["characters_per_ms"] = benchmark::Counter(double(layout.length) * double(state.iterations()) / 1000.0,
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateAgainstCopyingItsVertices)->Unit(benchmark::kMicrosecond);
} // namespace
