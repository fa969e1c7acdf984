// UpdateParticles and StartParticles over 10^5 particles against a plain
// structure-of-arrays loop doing the same arithmetic (the floor: within 1.5);
// and one frame of 64 systems of 10^4 particles at 1, 2, 4 and 8 job
// workers, reported as the speed-up per worker (0.75 or better up to the cores).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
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

// Wall time of one frame of every playing system, at each worker count.
double FrameSeconds(int frames)
{
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int i = 0; i < frames; ++i)
    {
        ParticleSystem::BeginUpdateAll(kStep);
        ParticleSystem::EndUpdateAll();
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    return (double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9) / frames;
}

void BM_FrameOf64SystemsPerWorker(benchmark::State& state)
{
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 64; ++i)
    {
        ParticleSystem& system = MakeSystem();
        Fill(system, 10000);
        system.Play();
        systems.push_back(&system);
    }
    // 0 workers: the main thread alone. While it waits for a group the main
    // thread runs the group's jobs too, so N workers are N + 1 threads.
    const int workerCounts[] = {0, 1, 2, 4, 8};
    const int kCounts = 5;
    double seconds[kCounts] = {};
    for (auto _ : state)
        for (int w = 0; w < kCounts; ++w)
        {
            CreateJobScheduler(workerCounts[w]);
            FrameSeconds(5);
            seconds[w] = FrameSeconds(50);
            DestroyJobScheduler();
        }
    for (int w = 0; w < kCounts; ++w)
    {
        const int workers = workerCounts[w];
        state.counters["ms_" + std::to_string(workers)] = seconds[w] * 1e3;
        if (workers == 0)
            continue;
        // Speed-up over one worker divided by the workers (1 is perfect
        // scaling), and over the main thread alone divided by the threads.
        state.counters["per_worker_" + std::to_string(workers)] = seconds[1] / seconds[w] / double(workers);
        state.counters["per_thread_" + std::to_string(workers)] = seconds[0] / seconds[w] / double(workers + 1);
    }
    for (ParticleSystem* system : systems)
        DestroyObjectChecked(&system->GetGameObject());
}
BENCHMARK(BM_FrameOf64SystemsPerWorker)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
