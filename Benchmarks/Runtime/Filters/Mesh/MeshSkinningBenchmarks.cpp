// Skinning against its floors, in the same run (the "ratio" counters):
// - 4-bone skinning with normals and tangents of 10^5 vertices as the device's
//   job group on the workers, against memcpy of the same bytes (source,
//   influences, destination), by the wall clock (target: at most 1.5);
// - each of the nine kernels per vertex on one thread against memcpy of its
//   bytes, in each kernel family (SSE2; AVX, and AVX-512 for positions
//   with or without normals, where the processor has them);
// - the job group on 1, 2 and 4 threads against 1 thread (wall clock),
//   beside a streaming copy of the same bytes on the same threads;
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
// PosNormalTangent) and kernel family (0 vector, 1 wide, 2 widest: what
// skinning uses; "wide" and "widest" say whether this processor runs them).
void BM_SkinKernelPerVertex(benchmark::State& state)
{
    SkinData data(int(state.range(0)), int(state.range(1)));
    // The record as the device hands it over: its own 64-byte aligned matrices.
    SkinMeshInfo record = data.Record(0, kVertices, true);
    const SkinKernelFamily family = SkinKernelFamily(state.range(2));
    state.counters["wide"] = family != kSkinVectorKernels && HasWideSkinningKernels() ? 1 : 0;
    state.counters["widest"] = family == kSkinWidestKernels && HasWidestSkinningKernels() ? 1 : 0;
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
    record.Release();
}
BENCHMARK(BM_SkinKernelPerVertex)->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// The job group on 1, 2 and 4 threads against 1, by the wall clock. The
// thread that waits on a group runs its jobs too, so N threads are N - 1
// workers and the waiting thread: what the scheduler makes for N cores.
// "speedup" is one thread's time over N threads'; "per_added_thread" the
// speedup each thread past the first adds, as a share of what the first
// gave (1 = linear). The streaming reference copies the same bytes (source,
// influences, destination) in the same 60 jobs on the same threads, so its
// "reference_speedup" shows what the cores and the memory allow, and
// "ratio" is skinning over copying at N threads. Run it pinned to N free
// cores (taskset).
void BM_SkinJobGroupThreadScaling(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const int jobs = 60;
    NullGfxDevice device;
    SkinData data(2, 2);
    const int share = kVertices / jobs;
    struct CopyJob
    {
        SkinData* data;
        int first, count;
    };
    std::vector<CopyJob> copies;
    for (int j = 0; j < jobs; ++j)
        copies.push_back({&data, j * share, j == jobs - 1 ? kVertices - j * share : share});
    auto copyJob = [](void* user) -> unsigned {
        const CopyJob& job = *static_cast<const CopyJob*>(user);
        SkinData& d = *job.data;
        const std::size_t entry = d.influences.size() / kVertices;
        std::memcpy(&d.destination[std::size_t(job.first) * d.stride], &d.source[std::size_t(job.first) * d.stride],
                    std::size_t(job.count) * d.stride);
        std::memcpy(&d.scratch[std::size_t(job.first) * entry], &d.influences[std::size_t(job.first) * entry],
                    std::size_t(job.count) * entry);
        return 0;
    };
    auto skin = [&] { data.SkinAsJobGroup(device, jobs); };
    auto copy = [&] {
        JobScheduler& scheduler = *GetJobScheduler();
        const int group = scheduler.BeginGroup(jobs);
        for (CopyJob& job : copies)
            scheduler.SubmitJob(group, copyJob, &job, nullptr);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(data.destination.data());
    };
    // Nanoseconds a vertex of skinning and of copying on `count` threads.
    auto timeWith = [&](int count, double& copyNs) {
        CreateJobScheduler(count - 1);
        skin();
        copy();
        std::vector<double> skinRounds, copyRounds;
        for (int round = 0; round < 9; ++round)
        {
            skinRounds.push_back(benchmark_support::NanosecondsPerCall(3, skin, CLOCK_MONOTONIC));
            copyRounds.push_back(benchmark_support::NanosecondsPerCall(3, copy, CLOCK_MONOTONIC));
        }
        DestroyJobScheduler();
        copyNs = benchmark_support::Median(copyRounds) / kVertices;
        return benchmark_support::Median(skinRounds) / kVertices;
    };
    CreateJobScheduler(threads - 1);
    for (auto _ : state)
        skin();
    DestroyJobScheduler();
    // Alternating, so that a burst of load elsewhere on the machine spoils both sides alike.
    std::vector<double> one, many, oneCopy, manyCopy;
    for (int round = 0; round < 5; ++round)
    {
        double copyNs;
        one.push_back(timeWith(1, copyNs));
        oneCopy.push_back(copyNs);
        many.push_back(timeWith(threads, copyNs));
        manyCopy.push_back(copyNs);
    }
    const double speedup = benchmark_support::Median(one) / benchmark_support::Median(many);
    const double copySpeedup = benchmark_support::Median(oneCopy) / benchmark_support::Median(manyCopy);
    state.counters["one_thread_ns"] = benchmark_support::Median(one);
    state.counters["threads_ns"] = benchmark_support::Median(many);
    state.counters["speedup"] = speedup;
    state.counters["reference_speedup"] = copySpeedup;
    state.counters["ratio"] = benchmark_support::Median(many) / benchmark_support::Median(manyCopy);
    if (threads > 1)
    {
        state.counters["per_added_thread"] = (speedup - 1.0) / double(threads - 1);
        state.counters["reference_per_added_thread"] = (copySpeedup - 1.0) / double(threads - 1);
    }
}
BENCHMARK(BM_SkinJobGroupThreadScaling)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
