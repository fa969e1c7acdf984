// The particle renderer's hot paths against their floors: the quads of 10^5
// billboard and stretched particles against copying the same 208 bytes a
// particle (within 4), and sorting 10^4 particles by depth against
// std::sort of their (index, key) pairs (within 1.5); and a warm draw of 10^4
// sorted particles through the renderer on the null device, which must make
// no heap call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuadGeometry.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSort.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRegistration.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

DECLARE_CLASS_ENTRY(Transform)

namespace
{
const uint32_t kQuadParticles = 100000;
const uint32_t kSortParticles = 10000;
const size_t kBytesPerParticle = 4 * sizeof(ParticleQuadVertex);

void StartRenderers()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The draw's scratch memory comes from the thread's temporary stack, as in the player.
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    ClassEntryTable entries;
    entries.Add(&RegisterClass_Transform)
        .Add(kFiltersEntries, kFiltersEntryCount)
        .Add(kParticleSystemEntries, kParticleSystemEntryCount);
    entries.RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

// A pseudo-random but fixed spread of particles in front of the camera,
// moving, turned and of several sizes.
void Fill(ParticleBuffer& p, uint32_t count)
{
    p.SetCount(count);
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24);
    };
    for (uint32_t i = 0; i < count; ++i)
    {
        p.position[i] = Vector3f(next() * 20.0f - 10.0f, next() * 20.0f - 10.0f, -5.0f - next() * 50.0f);
        p.velocity[i] = Vector3f(next() - 0.5f, next() * 3.0f, next() - 0.5f);
        p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.rotation[i] = next() * 6.0f;
        p.size[i] = 0.2f + next();
        p.color[i] = ColorRGBA8(255, 200, 100, 255);
        p.randomSeed[i] = i;
        p.lifetime[i] = 1.0f + next();
        p.startLifetime[i] = 2.0f;
    }
}

void QuadsAgainstCopying(benchmark::State& state, int mode)
{
    StartRenderers();
    GameObject& gameObject = CreateGameObject("Quads", "ParticleSystemRenderer", nullptr);
    ParticleSystemRenderer& renderer = *FindComponent<ParticleSystemRenderer>(gameObject);
    renderer.SetRenderMode(mode);
    ParticleBuffer buffer;
    Fill(buffer, kQuadParticles);
    RenderParticleData data(kQuadParticles);
    for (uint32_t i = 0; i < kQuadParticles; ++i)
    {
        data.color[i] = buffer.color[i];
        data.size[i] = buffer.size[i];
    }
    data.count = kQuadParticles;
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0.0f, -1.0f, -2.0f));
    const ParticleCameraValues camera = {Vector3f(0.0f, 0.0f, 0.0f), 115.0f, 100.0f, false};
    ParticleRenderParams params;
    CalculateParticleRenderParams(params, mode, view, Matrix4x4f(), camera, renderer, 1, 1, false);
    std::vector<ParticleQuadVertex> out(size_t(kQuadParticles) * 4);
    std::vector<unsigned char> source(size_t(kQuadParticles) * kBytesPerParticle, 1);
    std::vector<unsigned char> copy(source.size());
    auto ours = [&] {
        WriteQuads(mode, params, buffer, data, 0, kQuadParticles, out.data());
        benchmark::DoNotOptimize(out.data());
    };
    auto reference = [&] {
        std::memcpy(copy.data(), source.data(), source.size());
        benchmark::DoNotOptimize(copy.data());
    };
    benchmark_support::CompareWithReference(state, ours, reference, kQuadParticles);
    DestroyObjectChecked(&gameObject);
}

void BM_BillboardQuadsAgainstCopying(benchmark::State& state)
{
    QuadsAgainstCopying(state, ParticleSystemRenderer::kBillboard);
}
BENCHMARK(BM_BillboardQuadsAgainstCopying)->Unit(benchmark::kMicrosecond);

void BM_StretchedQuadsAgainstCopying(benchmark::State& state)
{
    QuadsAgainstCopying(state, ParticleSystemRenderer::kStretchedBillboard);
}
BENCHMARK(BM_StretchedQuadsAgainstCopying)->Unit(benchmark::kMicrosecond);

// Each call sorts the same unsorted depths again: ours from the positions,
// the reference from the pairs, both copied back first.
void BM_SortAgainstStandardSort(benchmark::State& state)
{
    StartRenderers();
    ParticleBuffer buffer;
    Fill(buffer, kSortParticles);
    const std::vector<Vector3f> positions(buffer.position.begin(), buffer.position.end());
    std::vector<ParticleSortEntry> pairs(kSortParticles);
    for (uint32_t i = 0; i < kSortParticles; ++i)
        pairs[i] = {int32_t(i), ParticleSortKey(positions[i].z * kParticleSortKeyScale)};
    const std::vector<ParticleSortEntry> unsorted = pairs;
    const Matrix4x4f view;
    auto ours = [&] {
        std::memcpy(buffer.position.data(), positions.data(), positions.size() * sizeof(Vector3f));
        SortParticles(view, buffer, ParticleSystemRenderer::kSortByDistance, nullptr, false);
        benchmark::DoNotOptimize(buffer.position.data());
    };
    auto reference = [&] {
        std::memcpy(pairs.data(), unsorted.data(), unsorted.size() * sizeof(ParticleSortEntry));
        std::sort(pairs.begin(), pairs.end(),
                  [](const ParticleSortEntry& a, const ParticleSortEntry& b) { return a.key < b.key; });
        benchmark::DoNotOptimize(pairs.data());
    };
    benchmark_support::CompareWithReference(state, ours, reference, kSortParticles);
}
BENCHMARK(BM_SortAgainstStandardSort)->Unit(benchmark::kMicrosecond);

// The whole draw of one renderer, sorted, on the null device: once warm,
// the chunks, the render data and the sort entries are memory already had.
void BM_WarmSortedDrawMakesNoHeapCall(benchmark::State& state)
{
    StartRenderers();
    static NullGfxDevice device;
    SetGfxDevice(&device);
    GameObject& gameObject = CreateGameObject("Drawn", "ParticleSystem", nullptr);
    ParticleSystem& system = *FindComponent<ParticleSystem>(gameObject);
    ParticleSystemRenderer& renderer = *FindComponent<ParticleSystemRenderer>(gameObject);
    renderer.SetSortMode(ParticleSystemRenderer::kSortByDistance);
    Fill(system.GetLiveBuffer(), kSortParticles);
    ChannelAssigns channels;
    renderer.Render(0, channels);
    const uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    int64_t draws = 0;
    for (auto _ : state)
    {
        renderer.Render(0, channels);
        ++draws;
    }
    state.counters["heap_calls_per_draw"] =
        double(GetMemoryManager().GetHeapAllocationCallCount() - before) / double(std::max<int64_t>(draws, 1));
    DestroyObjectChecked(&gameObject);
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_WarmSortedDrawMakesNoHeapCall)->Unit(benchmark::kMicrosecond);
} // namespace
