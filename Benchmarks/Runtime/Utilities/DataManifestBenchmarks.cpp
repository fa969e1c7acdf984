// The start-up check of the demo Data folder against its manifest, beside a
// plain read of the same files: the hash must run at memory speed, so the
// check costs little more than the read the player does anyway (the ratio is
// to stay within 1.5).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Utilities/DataFolderCheck.h"
#include "Runtime/Utilities/DataManifest.h"
#include "Runtime/Utilities/File.h"

namespace
{
const std::string kFolder = OVANA_DEMO_DATA_FOLDER;

void DataFolderCheckBesideARead(benchmark::State& state)
{
    std::string text;
    std::vector<DataManifestEntry> entries;
    std::string error;
    if (!ReadFileToString(text, kFolder + "/" + kDataManifestFileName) || !ParseDataManifest(text, entries, error))
    {
        state.SkipWithError("the demo Data folder has no readable manifest");
        return;
    }
    uint64_t bytes = text.size();
    for (const DataManifestEntry& entry : entries)
        bytes += entry.length;

    // Both start from nothing, as the player's start does.
    auto check = [] { benchmark::DoNotOptimize(CheckDataFolderBeforeStart(kFolder)); };
    auto read = [&] {
        std::string buffer;
        ReadFileToString(buffer, kFolder + "/" + kDataManifestFileName);
        for (const DataManifestEntry& entry : entries)
        {
            ReadFileToString(buffer, kFolder + "/" + entry.path);
            benchmark::DoNotOptimize(buffer.data());
        }
    };
    benchmark_support::CompareWithReference(state, check, read, static_cast<double>(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(DataFolderCheckBesideARead)->Unit(benchmark::kMicrosecond);
} // namespace
