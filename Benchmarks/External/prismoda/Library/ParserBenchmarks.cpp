// The shader parser on a large source (a demo shader grown to 200
// sub-programs) against memchr over the same bytes, the floor of reading
// them; and the temporary strings staying inside their block.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "DataTools/DataBuilder/DemoShaderSources.h"
#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/ShaderErrors.h"

namespace
{
// Times the parser on a source grown in memory. DemoSource copies a built-in shader's text by
// name, GrownSource repeats one of its blocks, and ParseGrownShader checks that the result parses
// before it compares the timings. A missing shader or block travels as an empty string and ends in
// a skipped benchmark instead of a meaningless figure.
std::string DemoSource(const char* fileName)
{
    for (int i = 0; i < kDemoShaderSourcesCount; ++i)
        if (std::strcmp(kDemoShaderSources[i].fileName, fileName) == 0)
            return std::string(kDemoShaderSources[i].text, kDemoShaderSources[i].length);
    return std::string();
}

// The unlit demo shader with its vertex program block repeated to 200
// sub-programs, alternating the two devices' API strings.
std::string GrownSource()
{
    const std::string source = DemoSource("Demo-Unlit.prismoda");
    const std::string head = "SubProgram \"gles \" {";
    const size_t start = source.find(head);
    // Matches the quote that closes the program text, a newline, four tabs and the brace: 7
    // characters, hence end + 7 below. If start is npos, this search also yields npos.
    const size_t end = source.find("\"\n\t\t\t\t}", start);
    if (start == std::string::npos || end == std::string::npos)
        return std::string();
    const std::string subProgram = source.substr(start, end + 7 - start);
    std::string grown = source.substr(0, start);
    for (int i = 0; i < 200; ++i)
    {
        std::string copy = subProgram;
        // Odd copies get the other header, so each API string heads 100 of the 200 blocks.
        if (i % 2)
            copy.replace(0, head.size(), "SubProgram \"glesdesktop \" {");
        grown += copy + "\n\t\t\t\t";
    }
    // The rest begins after the original block, which is therefore replaced by its copies, not
    // kept beside them.
    return grown + source.substr(end + 7);
}

void ParseGrownShader(benchmark::State& state)
{
    const std::string source = GrownSource();
    if (source.empty())
    {
        state.SkipWithError("the demo shader has no sub-program to grow");
        return;
    }
    auto parse = [&source] {
        Prismoda::ShaderErrors errors;
        benchmark::DoNotOptimize(Prismoda::RunParser(source.data(), source.size(), 8, errors));
    };
    // memchr stops at its first hit, so it reads the whole source only because shader text has no
    // such control byte.
    auto scan = [&source] { benchmark::DoNotOptimize(std::memchr(source.data(), '\x01', source.size())); };
    {
        // One untimed parse comes first, since a parse that gave up early would look fast.
        Prismoda::ShaderErrors errors;
        if (!Prismoda::RunParser(source.data(), source.size(), 8, errors) || !errors.GetErrors().empty())
        {
            state.SkipWithError("the grown shader does not parse cleanly");
            return;
        }
    }
    benchmark_support::CompareWithReference(state, parse, scan, double(source.size()));
    const Prismoda::ParseStatistics& statistics = Prismoda::GetLastParseStatistics();
    state.counters["bytes"] = double(source.size());
    state.counters["temp_string_peak_bytes"] = double(statistics.tempStringPeakBytes);
    state.counters["temp_strings_outside_block"] = double(statistics.tempStringsOutsideBlock);
    if (statistics.tempStringsOutsideBlock != 0)
        state.SkipWithError("temporary strings left the 32768-byte block");
}
BENCHMARK(ParseGrownShader)->Unit(benchmark::kMicrosecond);
} // namespace
