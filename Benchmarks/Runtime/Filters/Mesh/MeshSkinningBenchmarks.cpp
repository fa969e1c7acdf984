// Skinning against its floors, in the same run (the "ratio" counters):
// - 4-bone skinning with normals and tangents of 10^5 vertices as the device's
//   job group on the workers, against memcpy of the same bytes (source,
//   influences, destination), by the wall clock (target: at most 1.5);
// - each of the nine kernels per vertex on one thread against memcpy of its
//   bytes, in both kernel families (SSE2, and AVX where the processor has it);
// - the job group on 1, 2 and 4 workers against 1 worker (wall clock);
// - heap allocation calls inside the jobs ("allocations", must be 0).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
const int kVertices = 100000;
const int kBones = 32;
const int kJobs = 8;
const int kStrides[3] = {12, 24, 40};
const int kInfluenceSizes[3] = {4, 16, 32};
const int kBonesPerVertex[3] = {1, 2, 4};

// A packed stream 0 with its influences, poses and destination.
struct SkinData
{
    SkinData(int bonesRow, int channels)
        : bones(kBonesPerVertex[bonesRow]), channels(channels), stride(kStrides[channels]),
          source(std::size_t(kVertices) * stride), influences(std::size_t(kVertices) * kInfluenceSizes[bonesRow]),
          destination(source.size()), poses(kBones)
    {
        for (std::size_t i = 0; i + 4 <= source.size(); i += 4)
        {
            const float value = float(i % 89) * 0.125f - 2.0f;
            std::memcpy(&source[i], &value, 4);
        }
        const int entry = kInfluenceSizes[bonesRow];
        for (int v = 0; v < kVertices; ++v)
        {
            std::uint8_t* at = &influences[std::size_t(v) * entry];
            for (int b = 0; b < bones; ++b)
            {
                const std::int32_t index = (v * 7 + b * 13) % kBones;
                const float weight = 1.0f / float(bones);
                if (bones == 1)
                    std::memcpy(at, &index, 4);
                else
                {
                    std::memcpy(at + 4 * b, &weight, 4);
                    std::memcpy(at + 4 * bones + 4 * b, &index, 4);
                }
            }
        }
        for (int b = 0; b < kBones; ++b)
            poses[b].SetTranslate(Vector3f(float(b), 1.0f, -float(b)));
    }

    // The records of vertices [first, first + count).
    SkinMeshInfo Record(int first, int count, bool allocate)
    {
        SkinMeshInfo info;
        info.bonesPerVertex = bones;
        info.compactSkin = influences.data() + std::size_t(first) * (influences.size() / kVertices);
        info.inVertices = source.data() + std::size_t(first) * stride;
        info.outVertices = destination.data() + std::size_t(first) * stride;
        info.inStride = info.outStride = stride;
        info.normalOffset = 12;
        info.tangentOffset = 24;
        info.skinNormals = channels >= 1;
        info.skinTangents = channels == 2;
        info.vertexCount = count;
        if (allocate)
        {
            info.Allocate(kBones);
            std::memcpy(info.cachedPose, poses.data(), sizeof(Matrix4x4f) * kBones);
        }
        else
        {
            info.boneCount = kBones;
            info.cachedPose = poses.data();
        }
        return info;
    }

    // As the frame's pass hands them over: kJobs records in one job group.
    void SkinAsJobGroup(GfxDevice& device, int jobs = kJobs)
    {
        device.BeginSkinning(jobs);
        const int share = kVertices / jobs;
        for (int j = 0; j < jobs; ++j)
            device.SkinOnGPU(Record(j * share, j == jobs - 1 ? kVertices - j * share : share, true), nullptr);
        device.EndSkinning();
        benchmark::DoNotOptimize(destination.data());
    }

    void CopySameBytes()
    {
        std::memcpy(destination.data(), source.data(), destination.size());
        std::memcpy(scratch.data(), influences.data(), influences.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::DoNotOptimize(scratch.data());
    }

    int bones, channels, stride;
    std::vector<std::uint8_t> source, influences, destination;
    std::vector<Matrix4x4f> poses;
    std::vector<std::uint8_t> scratch = std::vector<std::uint8_t>(std::size_t(kVertices) * 32);
};

void BM_SkinFourBonesNormalsTangentsOnWorkers(benchmark::State& state)
{
    CreateJobScheduler();
    NullGfxDevice device;
    SkinData data(2, 2);
    benchmark_support::CompareWithReference(
        state, [&] { data.SkinAsJobGroup(device); }, [&] { data.CopySameBytes(); }, double(kVertices), 15,
        CLOCK_MONOTONIC);
    state.counters["workers"] = GetJobScheduler()->GetWorkerCount();
    DestroyJobScheduler();
}
BENCHMARK(BM_SkinFourBonesNormalsTangentsOnWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: bones row (1, 2, 4 bones), channels (Pos, PosNormal,
// PosNormalTangent) and kernel family (0 vector, 1 wide: what skinning uses;
// "wide" says whether this processor runs the wide kernels).
void BM_SkinKernelPerVertex(benchmark::State& state)
{
    SkinData data(int(state.range(0)), int(state.range(1)));
    const SkinMeshInfo record = data.Record(0, kVertices, false);
    const SkinKernelFamily family = state.range(2) == 0 ? kSkinVectorKernels : kSkinWideKernels;
    state.counters["wide"] = family == kSkinWideKernels && HasWideSkinningKernels() ? 1 : 0;
    benchmark_support::CompareWithReference(
        state,
        [&] {
            SkinMeshWithKernels(record, family);
            benchmark::DoNotOptimize(data.destination.data());
        },
        [&] {
            std::memcpy(data.destination.data(), data.source.data(), data.destination.size());
            std::memcpy(data.scratch.data(), data.influences.data(), data.influences.size());
            benchmark::DoNotOptimize(data.destination.data());
        },
        double(kVertices));
}
BENCHMARK(BM_SkinKernelPerVertex)->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The job group on 1, 2 and 4 workers against 1 worker, by the wall clock.
// The waiting thread runs jobs too, so N workers are N + 1 threads; the group
// is cut into 60 jobs so that 2 to 6 threads share them evenly. "speedup" is
// one worker's time over N workers'; "per_added_worker" is the speedup each
// worker past the first adds, as a share of what the first gave (1 = linear).
// Run it pinned to N free cores (taskset) to see the scaling the cores allow.
void BM_SkinJobGroupWorkerScaling(benchmark::State& state)
{
    const int workers = int(state.range(0));
    const int jobs = 60;
    NullGfxDevice device;
    SkinData data(2, 2);
    auto skin = [&] { data.SkinAsJobGroup(device, jobs); };
    auto timeWith = [&](int count) {
        CreateJobScheduler(count);
        skin();
        std::vector<double> rounds;
        for (int round = 0; round < 9; ++round)
            rounds.push_back(benchmark_support::NanosecondsPerCall(3, skin, CLOCK_MONOTONIC));
        DestroyJobScheduler();
        return benchmark_support::Median(rounds) / kVertices;
    };
    CreateJobScheduler(workers);
    for (auto _ : state)
        skin();
    DestroyJobScheduler();
    // Alternating, so that a burst of load elsewhere on the machine spoils both sides alike.
    std::vector<double> one, many;
    for (int round = 0; round < 3; ++round)
    {
        one.push_back(timeWith(1));
        many.push_back(timeWith(workers));
    }
    const double oneNs = benchmark_support::Median(one);
    const double manyNs = benchmark_support::Median(many);
    const double speedup = oneNs / manyNs;
    state.counters["one_worker_ns"] = oneNs;
    state.counters["workers_ns"] = manyNs;
    state.counters["speedup"] = speedup;
    if (workers > 1)
        state.counters["per_added_worker"] = (speedup - 1.0) / double(workers - 1);
}
BENCHMARK(BM_SkinJobGroupWorkerScaling)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Heap calls made while jobs run: the job body alone, on this thread.
void BM_SkinJobAllocations(benchmark::State& state)
{
    std::uint64_t calls = 0;
    for (auto _ : state)
        for (int row = 0; row < 3; ++row)
            for (int channels = 0; channels < 3; ++channels)
            {
                state.PauseTiming();
                SkinData data(row, channels);
                SkinMeshInfo kernels = data.Record(0, kVertices, false);
                const SkinMeshInfo loops = kernels;
                state.ResumeTiming();
                const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
                SkinMeshJob(&kernels);
                SkinMeshGeneric(loops);
                calls += GetMemoryManager().GetHeapAllocationCallCount() - before;
            }
    state.counters["allocations"] = double(calls);
}
BENCHMARK(BM_SkinJobAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
