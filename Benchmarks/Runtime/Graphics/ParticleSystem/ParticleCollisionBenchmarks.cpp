// The collision module's update at quality 0 over 10^4 particles above 100
// static boxes against the batched raycast alone on the same segments
// (within 1.5); the update at medium quality with no budget, every
// particle looked up in the plane cache, against a bare loop of cache finds
// over the same keys (within 1.5); a frame of eight world-colliding
// systems at 0, 1, 2, 4 and 8 job workers; and mesh-particle vertices
// against a memcpy of as many bytes (within 2).
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Benchmarks/Runtime/Graphics/ParticleSystem/ParticleWorldBenchmarkSetup.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Graphics/ParticleSystem/MeshParticles.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
const uint32_t kParticles = 10000;
const float kStep = 0.1f;



// A world-space system colliding with the world at quality, its particles
// on a grid over the boxes, each falling through a box top in this step.
ParticleSystem& MakeColliding(int quality, uint32_t count = kParticles)
{
    StartParticleWorldBenchmark();
    GameObject& gameObject = CreateGameObject("Particles", "ParticleSystem", nullptr);
    ParticleSystem& system = *FindComponent<ParticleSystem>(gameObject);
    system.GetMainSettings().moveWithTransform = false;
    system.GetInitialModule().gravityModifier = 0.0f;
    system.GetInitialModule().maxNumParticles = 1 << 30;
    system.GetEmissionModule().rate.SetScalar(0.0f);
    system.GetEmissionModule().burstCountUsed = 0;
    CollisionModule& collision = system.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.quality = quality;
    ParticleBuffer& p = system.GetLiveBuffer();
    p.SetCount(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        p.position[i] = Vector3f(float(i % 100) * 0.19f - 0.4f, -0.55f, float(i / 100 % 100) * 0.19f - 0.4f);
        p.velocity[i] = Vector3f(0.0f, -1.0f, 0.0f);
        p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.lifetime[i] = p.startLifetime[i] = 1e9f;
        p.size[i] = p.rotation[i] = 0.0f;
        p.randomSeed[i] = i;
        p.color[i] = ColorRGBA8(255, 255, 255, 255);
    }
    return system;
}

// The particles as made, put back before every update so each sees the same step.
struct SavedParticles
{
    std::vector<Vector3f> position, velocity;
    explicit SavedParticles(const ParticleBuffer& p)
        : position(p.position.begin(), p.position.end()), velocity(p.velocity.begin(), p.velocity.end())
    {
    }
    void Restore(ParticleBuffer& p) const
    {
        std::memcpy(p.position.data(), position.data(), position.size() * sizeof(Vector3f));
        std::memcpy(p.velocity.data(), velocity.data(), velocity.size() * sizeof(Vector3f));
    }
};

void BM_WorldCollisionAgainstBatchedRaycast(benchmark::State& state)
{
    BenchmarkBoxField boxes;
    ParticleSystem& system = MakeColliding(0);
    ParticleBuffer& p = system.GetLiveBuffer();
    const SavedParticles saved(p);
    dynamic_array<RaycastSegment> segments;
    for (uint32_t i = 0; i < kParticles; ++i)
        segments.push_back(RaycastSegment{i, p.position[i] - p.velocity[i] * kStep, p.position[i]});
    dynamic_array<RaycastSegmentHit> hits;
    hits.resize_uninitialized(segments.size());
    IRaycast& raycast = *GetRaycastInterface();
    CollisionModule& collision = system.GetCollisionModule();
    auto ours = [&] {
        saved.Restore(p);
        collision.Update(system, p, 0, kStep);
    };
    // The reference puts the particles back as well: only the update differs.
    auto reference = [&] {
        saved.Restore(p);
        benchmark::DoNotOptimize(raycast.BatchedRaycast(segments, hits, ~0u, false));
    };
    benchmark_support::CompareWithReference(state, ours, reference, kParticles);
    state.counters["hits"] = double(raycast.BatchedRaycast(segments, hits, ~0u, false));
    DestroyObjectChecked(&system.GetGameObject());
}
BENCHMARK(BM_WorldCollisionAgainstBatchedRaycast)->Unit(benchmark::kMicrosecond);

void BM_CachedPlanesAgainstBareFinds(benchmark::State& state)
{
    BenchmarkBoxField boxes;
    ParticleSystem& system = MakeColliding(1);
    ParticleBuffer& p = system.GetLiveBuffer();
    CollisionModule& collision = system.GetCollisionModule();
    // One update with a budget for all fills the cache; then no budget at
    // all, the particles higher up in the same cells: every one finds its
    // cell's plane and none crosses it in the step (the lookups, not the
    // bounces, are timed).
    system.GetRuntime().raycastBudget = int(kParticles);
    collision.Update(system, p, 0, kStep);
    for (uint32_t i = 0; i < kParticles; ++i)
    {
        p.position[i].y = -0.2f;
        p.velocity[i] = Vector3f(0.0f, -1.0f, 0.0f);
    }
    const SavedParticles saved(p);
    std::vector<Vector3f> starts, directions;
    for (uint32_t i = 0; i < kParticles; ++i)
    {
        starts.push_back(p.position[i] - p.velocity[i] * kStep);
        directions.push_back(p.velocity[i] * kStep);
    }
    const CollisionVoxelCache& cache = collision.GetPlaneCache();
    const float cell = collision.voxelSize;
    auto ours = [&] {
        saved.Restore(p);
        system.GetRuntime().raycastBudget = 0;
        collision.Update(system, p, 0, kStep);
    };
    // The reference puts the particles back as well: only the update differs.
    auto reference = [&] {
        saved.Restore(p);
        CollisionVoxelRecord record;
        uint32_t found = 0;
        for (uint32_t i = 0; i < kParticles; ++i)
            found += cache.Find(starts[i], directions[i], record, cell) ? 1 : 0;
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(record);
    };
    benchmark_support::CompareWithReference(state, ours, reference, kParticles);
    state.counters["cached"] = double(cache.GetCount());
    DestroyObjectChecked(&system.GetGameObject());
}
BENCHMARK(BM_CachedPlanesAgainstBareFinds)->Unit(benchmark::kMicrosecond);

// Wall time of one frame of every playing system, each frame from the
// particles as made (put back outside the timing), so every frame meets
// the boxes alike.
double FrameSeconds(int frames, const std::vector<ParticleSystem*>& systems, const std::vector<SavedParticles>& saved)
{
    double seconds = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        for (size_t k = 0; k < systems.size(); ++k)
            saved[k].Restore(systems[k]->GetLiveBuffer());
        timespec start, end;
        clock_gettime(CLOCK_MONOTONIC, &start);
        ParticleSystem::BeginUpdateAll(1.0f / 60.0f);
        ParticleSystem::EndUpdateAll();
        clock_gettime(CLOCK_MONOTONIC, &end);
        seconds += double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
    }
    return seconds / frames;
}

void BM_CollisionGroupPerWorker(benchmark::State& state)
{
    BenchmarkBoxField boxes;
    std::vector<ParticleSystem*> systems;
    std::vector<SavedParticles> saved;
    for (int i = 0; i < 8; ++i)
    {
        ParticleSystem& system = MakeColliding(0, 2500);
        system.Play();
        systems.push_back(&system);
        saved.emplace_back(system.GetLiveBuffer());
    }
    const int workerCounts[] = {0, 1, 2, 4, 8};
    const int kCounts = 5;
    double seconds[kCounts] = {};
    for (auto _ : state)
        for (int w = 0; w < kCounts; ++w)
        {
            CreateJobScheduler(workerCounts[w]);
            FrameSeconds(3, systems, saved);
            seconds[w] = FrameSeconds(30, systems, saved);
            DestroyJobScheduler();
        }
    for (int w = 0; w < kCounts; ++w)
    {
        const int workers = workerCounts[w];
        state.counters["ms_" + std::to_string(workers)] = seconds[w] * 1e3;
        if (workers > 0)
            state.counters["per_worker_" + std::to_string(workers)] = seconds[1] / seconds[w] / double(workers);
    }
    for (ParticleSystem* system : systems)
        DestroyObjectChecked(&system->GetGameObject());
}
BENCHMARK(BM_CollisionGroupPerWorker)->Unit(benchmark::kMillisecond)->Iterations(1);

// A cube of 24 vertices with normals and texture coordinates, its colour
// the constant white a mesh without colours reads as, for as many
// particles as one chunk holds (65520 vertices).
void BM_MeshVerticesAgainstMemcpy(benchmark::State& state)
{
    const uint32_t kVertices = 24;
    const uint32_t kMeshes = 2730;
    std::vector<Vector3f> positions(kVertices), normals(kVertices);
    std::vector<Vector2f> uvs(kVertices);
    for (uint32_t v = 0; v < kVertices; ++v)
    {
        positions[v] = Vector3f(float(v % 2) - 0.5f, float(v / 2 % 2) - 0.5f, float(v / 4 % 2) - 0.5f);
        normals[v] = Vector3f(0.0f, 1.0f, 0.0f);
        uvs[v] = Vector2f(float(v % 2), float(v / 2 % 2));
    }
    ColorRGBA8 white(255, 255, 255, 255);
    MeshSource mesh;
    mesh.vertexCount = kVertices;
    mesh.positions = StrideIterator<Vector3f>{reinterpret_cast<uint8_t*>(positions.data()), int(sizeof(Vector3f))};
    mesh.normals = StrideIterator<Vector3f>{reinterpret_cast<uint8_t*>(normals.data()), int(sizeof(Vector3f))};
    mesh.tangents = StrideIterator<Vector4f>{};
    mesh.colors = StrideIterator<ColorRGBA8>{reinterpret_cast<uint8_t*>(&white), 0};
    mesh.uvs = StrideIterator<Vector2f>{reinterpret_cast<uint8_t*>(uvs.data()), int(sizeof(Vector2f))};
    const uint32_t mask = MeshParticleNormalTangentMask(1u << kShaderChannelNormal);
    const size_t bytes = size_t(MeshParticleVertexStride(mask)) * kVertices;
    std::vector<uint8_t> out(bytes * kMeshes), source(bytes * kMeshes, 1);
    Matrix4x4f model, rotation;
    model.SetTR(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.38268343f, 0.0f, 0.9238795f));
    rotation = model;
    auto ours = [&] {
        for (uint32_t m = 0; m < kMeshes; ++m)
            WriteMeshVertices(mask, mesh, ColorRGBA8(200, 100, 50, 255), model, rotation, out.data() + bytes * m);
        benchmark::DoNotOptimize(out.data());
    };
    auto reference = [&] {
        std::memcpy(out.data(), source.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    };
    benchmark_support::CompareWithReference(state, ours, reference, double(kMeshes) * kVertices);
}
BENCHMARK(BM_MeshVerticesAgainstMemcpy)->Unit(benchmark::kMicrosecond);
} // namespace
