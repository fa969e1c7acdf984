// UpdateParticles and StartParticles over 10^5 particles against a plain
// structure-of-arrays loop doing the same arithmetic (the floor: within 1.5);
// and one frame of 64 systems of 10^4 particles at 0, 1, 2, 4 and 8 job
// workers, reported as the speed-up per worker (0.75 or better up to the cores)
// beside the same jobs merely streaming the bytes a frame moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

DECLARE_CLASS_ENTRY(Transform)

namespace
{
const uint32_t kParticles = 100000;
const float kStep = 0.01f;
const Vector3f kGravity(0.0f, -9.81f * 0.5f, 0.0f);

void StartParticles()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform).Add(kParticleSystemEntries, kParticleSystemEntryCount);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

ParticleSystem& MakeSystem()
{
    StartParticles();
    GameObject& gameObject = CreateGameObject("Particles", "ParticleSystem", nullptr);
    ParticleSystem& system = *FindComponent<ParticleSystem>(gameObject);
    system.GetMainSettings().randomSeed = 5;
    system.GetInitialModule().Seed(system.GetMainSettings());
    system.GetInitialModule().gravityModifier = 0.5f;
    system.GetInitialModule().maxNumParticles = 1 << 30;
    system.GetEmissionModule().rate.SetScalar(0.0f);
    // The shape module is on by default; off, particles start at the origin
    // heading forward, which is the plain loops' arithmetic.
    system.GetShapeModule().enabled = false;
    return system;
}

// Particles that outlive any run, so the count holds.
void Fill(ParticleSystem& system, uint32_t count)
{
    ParticleBuffer& p = system.GetLiveBuffer();
    p.SetCount(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        p.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.velocity[i] = Vector3f(0.0f, 1.0f, 0.0f);
        p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.lifetime[i] = p.startLifetime[i] = 1e9f;
        p.size[i] = p.rotation[i] = 0.0f;
        p.randomSeed[i] = i;
        p.color[i] = ColorRGBA8(255, 255, 255, 255);
    }
}

// The plain loops' particles.
struct PlainParticles
{
    std::vector<float> px, py, pz, vx, vy, vz, ax, ay, az, lifetime, startLifetime, size, rotation;
    std::vector<uint32_t> seed, colour;
    explicit PlainParticles(uint32_t n)
        : px(n), py(n), pz(n), vx(n), vy(n, 1.0f), vz(n), ax(n), ay(n), az(n), lifetime(n, 1e9f),
          startLifetime(n, 1e9f), size(n), rotation(n), seed(n), colour(n)
    {
    }
    void Kill(uint32_t i, uint32_t last)
    {
        for (auto* a : {&px, &py, &pz, &vx, &vy, &vz, &ax, &ay, &az, &lifetime, &startLifetime, &size, &rotation})
            (*a)[i] = (*a)[last];
        seed[i] = seed[last];
        colour[i] = colour[last];
    }
};

void BM_UpdateParticles(benchmark::State& state)
{
    ParticleSystem& system = MakeSystem();
    Fill(system, kParticles);
    PlainParticles plain(kParticles);
    uint32_t plainCount = kParticles;
    auto ours = [&system] { system.UpdateParticles(0, kStep); };
    auto reference = [&plain, &plainCount] {
        const Vector3f dv = kGravity * kStep;
        for (uint32_t i = 0; i < plainCount; ++i)
        {
            plain.vx[i] += dv.x;
            plain.vy[i] += dv.y;
            plain.vz[i] += dv.z;
            plain.ax[i] = plain.ay[i] = plain.az[i] = 0.0f;
        }
        for (uint32_t i = 0; i < plainCount;)
        {
            plain.lifetime[i] -= kStep;
            if (plain.lifetime[i] < 0.0f)
                plain.Kill(i, --plainCount);
            else
                ++i;
        }
        for (uint32_t i = 0; i < plainCount; ++i)
        {
            plain.px[i] += (plain.vx[i] + plain.ax[i]) * kStep;
            plain.py[i] += (plain.vy[i] + plain.ay[i]) * kStep;
            plain.pz[i] += (plain.vz[i] + plain.az[i]) * kStep;
        }
    };
    benchmark_support::CompareWithReference(state, ours, reference, kParticles);
    DestroyObjectChecked(&system.GetGameObject());
}
BENCHMARK(BM_UpdateParticles)->Unit(benchmark::kMicrosecond);

void BM_StartParticles(benchmark::State& state)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& buffer = system.GetLiveBuffer();
    buffer.SetCount(kParticles);
    ParticleEmissionState emission;
    emission.interval = 1.0f / float(kParticles);
    const Matrix4x4f M;
    auto ours = [&] {
        buffer.SetCount(kParticles);
        system.StartParticles(buffer, emission, 0, M, Vector3f(0.0f, 0.0f, 0.0f), 1.0f, kStep, kParticles, 0);
    };
    PlainParticles plain(kParticles);
    ParticleRandom random(5);
    auto reference = [&] {
        for (uint32_t i = 0; i < kParticles; ++i)
        {
            const uint32_t u = random.Get();
            const float r = RandomWordToFloat(u);
            plain.colour[i] = 0xFFFFFFFFu ^ RandomWordToByte(u);
            plain.size[i] = std::max(1.0f * r, 0.0f);
            plain.lifetime[i] = plain.startLifetime[i] = std::max(1.0f + r, 0.0f);
            plain.rotation[i] = r;
            plain.px[i] = plain.py[i] = plain.pz[i] = 0.0f;
            plain.seed[i] = random.Get();
            const float speed = RandomWordToFloat(FirstRandomWordForSeed(plain.seed[i] + 2527743459u));
            plain.vx[i] = 0.0f;
            plain.vy[i] = 0.0f;
            plain.vz[i] = speed;
        }
        for (uint32_t i = 0; i < kParticles; ++i)
        {
            const float f = std::clamp((float(i) + emission.accumulator) * emission.interval, 0.0f, 1.0f);
            const float age = f * kStep;
            plain.vy[i] += kGravity.y * age;
            plain.ax[i] = plain.ay[i] = plain.az[i] = 0.0f;
            plain.lifetime[i] -= age;
            plain.px[i] += (plain.vx[i] + plain.ax[i]) * age;
            plain.py[i] += (plain.vy[i] + plain.ay[i]) * age;
            plain.pz[i] += (plain.vz[i] + plain.az[i]) * age;
        }
    };
    benchmark_support::CompareWithReference(state, ours, reference, kParticles);
    DestroyObjectChecked(&system.GetGameObject());
}
BENCHMARK(BM_StartParticles)->Unit(benchmark::kMicrosecond);

// ---- One frame of 64 systems at 0 to 8 workers ----------------------------------------------
// Each frame is timed on its own; rounds visit every worker count in turn,
// ours then the reference under the same scheduler, so a burst of load
// spoils some frames of every count rather than all of one; the medians
// drop them. About three seconds in all.
const int kFrameWorkerCounts[] = {0, 1, 2, 4, 8};
const int kFrameCounts = 5;
const int kFrameRounds = 12;
const int kWarmFrames = 3;
const int kTimedFrames = 20;
const int kFrameSystems = 64;
const uint32_t kFrameParticles = 10000;
// A step reads and writes the position, velocity and lifetime of every
// particle: 28 bytes each way. (The animated velocities, +0 after every step
// without a velocity-side module, are left as they are.)
const double kStepBytesPerParticle = 2.0 * (2 * sizeof(Vector3f) + sizeof(float));

double NowSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void OurFrame()
{
    ParticleSystem::BeginUpdateAll(kStep);
    ParticleSystem::EndUpdateAll();
}

// The floor: the same 64 jobs through the same scheduler, each streaming
// its system's bytes once with the cheapest read-modify-write.
struct StreamingFrame
{
    std::vector<std::vector<float>> blocks;
    StreamingFrame()
        : blocks(kFrameSystems, std::vector<float>(size_t(kFrameParticles * kStepBytesPerParticle / 2 / sizeof(float))))
    {
    }
    // Runs of a fixed length, which the compiler turns into vector code, as
    // it does ours.
    static constexpr size_t kRun = 16;
    static unsigned Stream(void* block)
    {
        std::vector<float>& values = *static_cast<std::vector<float>*>(block);
        float* v = values.data();
        const size_t n = values.size();
        size_t i = 0;
        for (; i + kRun <= n; i += kRun)
            for (size_t j = 0; j < kRun; ++j)
                v[i + j] += 1.0f;
        for (; i < n; ++i)
            v[i] += 1.0f;
        return 0;
    }
    void operator()()
    {
        JobScheduler& scheduler = *GetJobScheduler();
        const JobScheduler::JobGroupID group = scheduler.BeginGroup(kFrameSystems);
        for (std::vector<float>& block : blocks)
            if (group < 0 || !scheduler.SubmitJob(group, &Stream, &block, nullptr))
                Stream(&block);
        if (group >= 0)
            scheduler.WaitForGroup(group);
    }
};

template <class Frame>
void TimeFrames(Frame& frame, std::vector<double>& seconds)
{
    for (int i = 0; i < kWarmFrames; ++i)
        frame();
    for (int i = 0; i < kTimedFrames; ++i)
    {
        const double start = NowSeconds();
        frame();
        seconds.push_back(NowSeconds() - start);
    }
}

// Per worker: the speed-up over one worker divided by the workers (1 is
// perfect scaling). Per thread: over the main thread alone divided by the
// threads, since the waiting main thread runs its group's jobs too and N
// workers are N + 1 threads.
void ReportScaling(benchmark::State& state, const std::string& prefix, const double* seconds)
{
    const double bytes = kStepBytesPerParticle * kFrameParticles * kFrameSystems;
    for (int w = 0; w < kFrameCounts; ++w)
    {
        const std::string workers = std::to_string(kFrameWorkerCounts[w]);
        state.counters[prefix + "ms_" + workers] = seconds[w] * 1e3;
        state.counters[prefix + "GBps_" + workers] = bytes / seconds[w] * 1e-9;
        if (kFrameWorkerCounts[w] == 0)
            continue;
        state.counters[prefix + "per_worker_" + workers] = seconds[1] / seconds[w] / kFrameWorkerCounts[w];
        state.counters[prefix + "per_thread_" + workers] = seconds[0] / seconds[w] / (kFrameWorkerCounts[w] + 1);
    }
}

void BM_FrameOf64SystemsPerWorker(benchmark::State& state)
{
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kFrameSystems; ++i)
    {
        ParticleSystem& system = MakeSystem();
        Fill(system, kFrameParticles);
        system.Play();
        systems.push_back(&system);
    }
    StreamingFrame streaming;
    std::vector<double> ours[kFrameCounts], reference[kFrameCounts];
    auto ourFrame = OurFrame;
    for (auto _ : state)
        for (int round = 0; round < kFrameRounds; ++round)
            for (int w = 0; w < kFrameCounts; ++w)
            {
                CreateJobScheduler(kFrameWorkerCounts[w]);
                TimeFrames(ourFrame, ours[w]);
                TimeFrames(streaming, reference[w]);
                DestroyJobScheduler();
            }
    double oursMedian[kFrameCounts], referenceMedian[kFrameCounts];
    for (int w = 0; w < kFrameCounts; ++w)
    {
        oursMedian[w] = benchmark_support::Median(ours[w]);
        referenceMedian[w] = benchmark_support::Median(reference[w]);
    }
    ReportScaling(state, "", oursMedian);
    ReportScaling(state, "ref_", referenceMedian);
    // How much of the scaling the machine allows ours keeps, and ours' time
    // over the floor's.
    for (int w = 0; w < kFrameCounts; ++w)
    {
        const std::string workers = std::to_string(kFrameWorkerCounts[w]);
        state.counters["ms_over_ref_" + workers] = oursMedian[w] / referenceMedian[w];
        if (kFrameWorkerCounts[w] != 0)
            state.counters["per_worker_over_ref_" + workers] =
                state.counters["per_worker_" + workers] / state.counters["ref_per_worker_" + workers];
    }
    for (ParticleSystem* system : systems)
        DestroyObjectChecked(&system->GetGameObject());
}
BENCHMARK(BM_FrameOf64SystemsPerWorker)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
