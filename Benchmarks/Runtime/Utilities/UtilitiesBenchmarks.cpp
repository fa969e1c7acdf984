/*
 * Times four small text and hashing helpers, each in a separate loop whose inputs are made before
 * timing starts. Results go to DoNotOptimize so the calls are not dropped, and the conversion and
 * the hash also report bytes per second.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/MurmurHash.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
void BM_ConvertUTF8ToUTF16(benchmark::State& state)
{
    std::string text;
    // Mixes ASCII with sequences of two, three and four bytes. Whole 29-byte phrases are added, so
    // no sequence is cut: 142 of them give 4118 bytes.
    while (text.size() < 4096)
        text += "Giant \xE2\x9A\x94 peasant \xF0\x9F\x98\x80 caf\xC3\xA9 ";
    // One unit per input byte is enough, as even a four-byte sequence becomes only two units.
    std::vector<std::uint16_t> units(text.size());
    for (auto _ : state)
    {
        std::size_t written = 0;
        ConvertUTF8ToUTF16(text.data(), text.size(), units.data(), written);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ConvertUTF8ToUTF16);

void BM_HashMurmur64(benchmark::State& state)
{
    const std::string data(static_cast<std::size_t>(state.range(0)), 'k');
    for (auto _ : state)
        benchmark::DoNotOptimize(HashMurmur64(data.data(), data.size(), 0x1234));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HashMurmur64)->Arg(16)->Arg(256)->Arg(4096);

void BM_Format(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Format("sharedassets%d.assets", 42));
}
BENCHMARK(BM_Format);

void BM_AppendPathName(benchmark::State& state)
{
    // Both strings have a slash at the join.
    const std::string folder = "/games/giant/Data/";
    const std::string name = "/sharedassets0.assets";
    for (auto _ : state)
        benchmark::DoNotOptimize(AppendPathName(folder, name));
}
BENCHMARK(BM_AppendPathName);
} // namespace
