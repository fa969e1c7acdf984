// Throughput of the stream kinds' fast-path primitives against a plain memcpy
// of the same bytes, and the cost of crossing block boundaries.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"

namespace
{
const int kValues = 1 << 16;

void BM_MemcpyBaseline(benchmark::State& state)
{
    std::vector<uint32_t> source(kValues, 7);
    std::vector<uint32_t> destination(kValues);
    for (auto _ : state)
    {
        for (int i = 0; i < kValues; ++i)
            std::memcpy(&destination[i], &source[i], sizeof(uint32_t));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kValues * sizeof(uint32_t));
}
BENCHMARK(BM_MemcpyBaseline);

void BM_WriteUInt32(benchmark::State& state)
{
    ByteVector bytes;
    bytes.reserve(kValues * sizeof(uint32_t) + 256);
    for (auto _ : state)
    {
        MemoryCacheWriter cache(bytes);
        StreamWriteTransfer transfer(0);
        transfer.SetCacheWriter(cache);
        for (uint32_t i = 0; i < static_cast<uint32_t>(kValues); ++i)
            transfer.Write(i);
        transfer.CompleteWriting();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * kValues * sizeof(uint32_t));
}
BENCHMARK(BM_WriteUInt32);

// The bytes as a list of 256-byte blocks that each end at their own end, so
// a reader crosses from block to block as in a file's cache (a memory cache
// hands out its blocks up to the data's end).
MemoryCacherReadBlocks BlocksOf(ByteVector& bytes)
{
    std::vector<uint8_t*> blocks;
    for (size_t start = 0; start < bytes.size(); start += kMemoryCacheBlockSize)
        blocks.push_back(bytes.data() + start);
    return MemoryCacherReadBlocks(blocks, bytes.size(), kMemoryCacheBlockSize);
}

// Each 4-byte value through the reader, against the floor of the same loop
// reading each value with memcpy from a plain advancing pointer.
template <class Cache>
OVANA_BENCHMARK_SCALAR_FUNCTION __attribute__((noinline)) uint32_t SumThroughReader(Cache& cache, ByteVector& bytes)
{
    StreamReadTransfer transfer(0);
    transfer.SetCacheReader(cache, 0, bytes.size());
    uint32_t sum = 0;
    OVANA_BENCHMARK_SCALAR_LOOP
    for (int i = 0; i < kValues; ++i)
    {
        uint32_t value;
        transfer.Read(value);
        sum += value;
    }
    transfer.End();
    return sum;
}

OVANA_BENCHMARK_SCALAR_FUNCTION __attribute__((noinline)) uint32_t SumThroughPointer(ByteVector& bytes)
{
    const uint8_t* cursor = bytes.data();
    uint32_t sum = 0;
    OVANA_BENCHMARK_SCALAR_LOOP
    for (int i = 0; i < kValues; ++i)
    {
        uint32_t value;
        std::memcpy(&value, cursor, sizeof(value));
        cursor += sizeof(value);
        sum += value;
    }
    return sum;
}

void BM_ReadUInt32(benchmark::State& state)
{
    ByteVector bytes(kValues * sizeof(uint32_t), 1);
    benchmark_support::CompareWithReference(
        state,
        [&] {
            MemoryCacheReader cache(bytes);
            benchmark::DoNotOptimize(SumThroughReader(cache, bytes));
        },
        [&] { benchmark::DoNotOptimize(SumThroughPointer(bytes)); }, kValues * sizeof(uint32_t));
    state.SetBytesProcessed(state.iterations() * kValues * sizeof(uint32_t));
}
BENCHMARK(BM_ReadUInt32);

// The same values with a block boundary every 64 of them: the cost of the
// crossings beside the plain loop.
void BM_ReadUInt32In256ByteBlocks(benchmark::State& state)
{
    ByteVector bytes(kValues * sizeof(uint32_t), 1);
    MemoryCacherReadBlocks cache = BlocksOf(bytes);
    benchmark_support::CompareWithReference(
        state, [&] { benchmark::DoNotOptimize(SumThroughReader(cache, bytes)); },
        [&] { benchmark::DoNotOptimize(SumThroughPointer(bytes)); }, kValues * sizeof(uint32_t));
    state.SetBytesProcessed(state.iterations() * kValues * sizeof(uint32_t));
}
BENCHMARK(BM_ReadUInt32In256ByteBlocks);

// Values of 12 bytes never divide the 256-byte block: one in about 21 takes
// the slow path across a boundary.
struct Triple
{
    float x, y, z;
};

void BM_ReadAcrossBlockBoundaries(benchmark::State& state)
{
    ByteVector bytes(kValues * sizeof(Triple), 1);
    MemoryCacherReadBlocks cache = BlocksOf(bytes);
    for (auto _ : state)
    {
        StreamReadTransfer transfer(0);
        transfer.SetCacheReader(cache, 0, bytes.size());
        float sum = 0;
        for (int i = 0; i < kValues; ++i)
        {
            Triple value;
            transfer.Read(value);
            sum += value.x;
        }
        transfer.End();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kValues * sizeof(Triple));
}
BENCHMARK(BM_ReadAcrossBlockBoundaries);

void BM_WriteAcrossBlockBoundaries(benchmark::State& state)
{
    ByteVector bytes;
    bytes.reserve(kValues * sizeof(Triple) + 256);
    const Triple value = {1, 2, 3};
    for (auto _ : state)
    {
        MemoryCacheWriter cache(bytes);
        StreamWriteTransfer transfer(0);
        transfer.SetCacheWriter(cache);
        for (int i = 0; i < kValues; ++i)
            transfer.Write(value);
        transfer.CompleteWriting();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * kValues * sizeof(Triple));
}
BENCHMARK(BM_WriteAcrossBlockBoundaries);

void BM_ReadFloatArrayBulk(benchmark::State& state)
{
    std::vector<float> values(kValues, 1.0f);
    ByteVector bytes;
    {
        MemoryCacheWriter cache(bytes);
        StreamWriteTransfer transfer(0);
        transfer.SetCacheWriter(cache);
        transfer.Transfer("m_Values", values);
        transfer.CompleteWriting();
    }
    for (auto _ : state)
    {
        MemoryCacheReader cache(bytes);
        StreamReadTransfer transfer(0);
        transfer.SetCacheReader(cache, 0, bytes.size());
        transfer.Transfer("m_Values", values);
        transfer.End();
        benchmark::DoNotOptimize(values.data());
    }
    state.SetBytesProcessed(state.iterations() * kValues * sizeof(float));
}
BENCHMARK(BM_ReadFloatArrayBulk);
} // namespace
