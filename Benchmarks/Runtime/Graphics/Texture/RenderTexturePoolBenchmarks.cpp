// The temporary pool's reuse path (a 256 x 256 texture asked for, bound and
// given back) against making, binding and destroying a fresh render texture
// of the same description, on the OpenGL ES 2.0 device of llvmpipe, in the
// same run ("ratio"); "allocations_per_reuse" counts the heap calls of the
// reuse path, which should be 0. Then the one-time build of the built-in
// textures on the same device (it runs once per process: one iteration).
#include <benchmark/benchmark.h>

#include "Benchmarks/Runtime/GfxDevice/GLES20BenchmarkSupport.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"

namespace
{
const int kSize = 256;

void StartObjectModel()
{
    static const bool started = [] {
        const ClassEntryFunction entries[] = {&RegisterClass_RenderTexture, &RegisterClass_Texture2D,
                                              &RegisterClass_Cubemap};
        RegisterAllClasses(entries, 3);
        InitializeObjectModel();
        return true;
    }();
    (void)started;
}

void BM_PoolReuseAgainstFreshRenderTexture(benchmark::State& state)
{
    HeadlessGLES20Device headless;
    if (!headless.Create(state, 64, 64))
        return;
    StartObjectModel();
    RenderBufferManager pool;
    const auto reuse = [&] {
        RenderTexture* texture = pool.GetTempBuffer(kSize, kSize, 2, 0);
        RenderTexture::SetActive(texture);
        RenderTexture::SetActive(nullptr);
        pool.ReleaseTempBuffer(texture);
    };
    const auto fresh = [&] {
        RenderTexture* texture = static_cast<RenderTexture*>(
            CreateObjectFromClassID(kRenderTextureClassID, 0, kMemTexture, kCreateAndRegister));
        texture->Reset();
        texture->SetWidth(kSize);
        texture->SetHeight(kSize);
        texture->FinishLoad(4);
        RenderTexture::SetActive(texture);
        RenderTexture::SetActive(nullptr);
        DestroyEngineObject(texture);
    };
    reuse();
    const std::uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    for (int i = 0; i < 100; ++i)
        reuse();
    state.counters["allocations_per_reuse"] =
        double(GetMemoryManager().GetHeapAllocationCallCount() - before) / 100.0;
    benchmark_support::CompareWithReference(state, reuse, fresh);
    pool.Cleanup();
}
BENCHMARK(BM_PoolReuseAgainstFreshRenderTexture)->Unit(benchmark::kMicrosecond);

void BM_InitializeBuiltinTextures(benchmark::State& state)
{
    HeadlessGLES20Device headless;
    if (!headless.Create(state, 64, 64))
        return;
    StartObjectModel();
    for (auto _ : state)
        InitializeBuiltinTextures();
}
BENCHMARK(BM_InitializeBuiltinTextures)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
