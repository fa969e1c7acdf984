// A whole-file read through the two cached 7168-byte blocks of the file
// cache, value by value, against reading the file into memory at once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Serialize/CachedBlockReader.h"
#include "Runtime/Serialize/FileCacherRead.h"

namespace
{
const size_t kFileSize = 4 * 1024 * 1024;
const int kFileBlock = 7168;

struct BenchmarkFile
{
    std::string path = "/tmp/ovana-serialize-bench-XXXXXX";
    BenchmarkFile()
    {
        const int fd = mkstemp(&path[0]);
        std::vector<uint8_t> bytes(kFileSize, 3);
        FILE* file = fdopen(fd, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ~BenchmarkFile() { unlink(path.c_str()); }
};

BenchmarkFile& File4MB()
{
    static BenchmarkFile file;
    return file;
}

void BM_WholeFileIntoMemory(benchmark::State& state)
{
    std::vector<uint8_t> bytes(kFileSize);
    for (auto _ : state)
    {
        FILE* file = std::fopen(File4MB().path.c_str(), "rb");
        const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        uint32_t sum = 0;
        for (size_t i = 0; i + 4 <= read; i += 4)
        {
            uint32_t value;
            std::memcpy(&value, &bytes[i], 4);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_WholeFileIntoMemory);

void BM_WholeFileThroughTwoCachedBlocks(benchmark::State& state)
{
    for (auto _ : state)
    {
        FileCacherRead cache(File4MB().path, kFileBlock, 2);
        CachedBlockReader reader;
        reader.InitRead(cache, 0, kFileSize);
        uint32_t sum = 0;
        for (size_t i = 0; i < kFileSize; i += 4)
        {
            uint32_t value;
            reader.Read(&value, 4);
            sum += value;
        }
        reader.End();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_WholeFileThroughTwoCachedBlocks);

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
