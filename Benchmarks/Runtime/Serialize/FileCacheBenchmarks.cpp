// A whole-file read through the two cached 7168-byte blocks of the file
// cache, value by value, against reading the file into memory at once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/Serialize/FileCacherRead.h"

namespace
{
// A temporary file is written once and then summed as 4-byte values along two paths, one from a
// buffer filled by a single read and one value by value through the block cache. Both sums do the
// same arithmetic, so their difference comes from how the bytes are delivered. A third benchmark
// asks the cached reader for the whole file in one call, without summing. The file is shared by
// the benchmarks and removed when the process exits normally.
const size_t kFileSize = 4 * 1024 * 1024;
// A multiple of 4, so none of the values straddles two blocks: each block holds 1792 of them. The
// file takes 585 full blocks and a last one of 1024 bytes.
const int kFileBlock = 7168;

struct BenchmarkFile
{
    std::string path = "/tmp/ovana-serialize-bench-XXXXXX";
    BenchmarkFile()
    {
        // mkstemp replaces the trailing X characters in place, so path holds the real name from
        // here on, for the readers and for the unlink.
        const int fd = mkstemp(&path[0]);
        std::vector<uint8_t> bytes(kFileSize, 3);
        FILE* file = fdopen(fd, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ~BenchmarkFile() { unlink(path.c_str()); }
};

// The file is created on the first call, which may fall inside the first timed pass of a
// benchmark.
BenchmarkFile& File4MB()
{
    static BenchmarkFile file;
    return file;
}

// The floor: the whole file read at once, then each 4-byte value summed.
OVANA_BENCHMARK_SCALAR_FUNCTION __attribute__((noinline)) uint32_t SumWholeFileInMemory(std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(File4MB().path.c_str(), "rb");
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // Unsigned, so overflow wraps. With each byte 3, a value is 0x03030303, and 1,048,576 of them
    // leave 0x30300000.
    uint32_t sum = 0;
    OVANA_BENCHMARK_SCALAR_LOOP
    for (size_t i = 0; i + 4 <= read; i += 4)
    {
        // memcpy reads the value without breaking aliasing or alignment rules.
        uint32_t value;
        std::memcpy(&value, &bytes[i], 4);
        sum += value;
    }
    return sum;
}

OVANA_BENCHMARK_SCALAR_FUNCTION __attribute__((noinline)) uint32_t SumWholeFileThroughTwoCachedBlocks()
{
    // A new cache for each pass, so no blocks are carried over from the one before.
    FileCacherRead cache(File4MB().path, kFileBlock, 2);
    CachedBlockReader reader;
    reader.InitRead(cache, 0, kFileSize);
    uint32_t sum = 0;
    OVANA_BENCHMARK_SCALAR_LOOP
    for (size_t i = 0; i < kFileSize; i += 4)
    {
        uint32_t value;
        reader.Read(&value, 4);
        sum += value;
    }
    // The reader finishes while the cache it reads from still exists.
    reader.End();
    return sum;
}

void BM_WholeFileIntoMemory(benchmark::State& state)
{
    // Allocated once outside the loop, so the passes time the read and the sum, not the
    // allocation.
    std::vector<uint8_t> bytes(kFileSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(SumWholeFileInMemory(bytes));
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_WholeFileIntoMemory);

// Value by value through the file cache, against BM_WholeFileIntoMemory's work
// timed in the same run.
void BM_WholeFileThroughTwoCachedBlocks(benchmark::State& state)
{
    std::vector<uint8_t> bytes(kFileSize);
    benchmark_support::CompareWithReference(
        state, [] { benchmark::DoNotOptimize(SumWholeFileThroughTwoCachedBlocks()); },
        [&] { benchmark::DoNotOptimize(SumWholeFileInMemory(bytes)); }, kFileSize);
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_WholeFileThroughTwoCachedBlocks);

// Sets up the same cache and reader as the value-by-value path but asks for all bytes in one
// ReadDirect, which shows how much of that path's cost comes from the small reads.
void BM_WholeFileBulkReadBypassingTheCache(benchmark::State& state)
{
    std::vector<uint8_t> bytes(kFileSize);
    for (auto _ : state)
    {
        FileCacherRead cache(File4MB().path, kFileBlock, 2);
        CachedBlockReader reader;
        reader.InitRead(cache, 0, kFileSize);
        reader.ReadDirect(bytes.data(), kFileSize);
        reader.End();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_WholeFileBulkReadBypassingTheCache);
} // namespace
