// Mesh vertices read and written from script code (10^4 vertices a call)
// against memcpy of the same bytes, and Texture2D.SetPixel per call against
// the engine's own SetPixel called from C++, each pair in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"

namespace
{
const int kVertexCount = 10000;
// One loop makes 100 calls of 10000 vertices each. The comparisons divide by the calls and not by
// the vertices, so a reported time is that of one whole array.
const int kMeshCallsPerLoop = 100;
const int kPixelCallsPerLoop = 100000;

// The first call starts the runtime and runs Prepare with the vertex count; the static then keeps
// the class. Since Loop gets its class from here, Prepare has run before a loop is timed.
MonoClass* Loops()
{
    static MonoClass* klass = [] {
        BenchmarkManagedRuntimeOptions options;
        options.classes = ClassEntries(kMonoEntries, kMonoEntryCount);
        options.classes.push_back(&RegisterClass_Transform);
        for (int i = 0; i < kFiltersEntryCount; ++i)
            options.classes.push_back(kFiltersEntries[i]);
        options.callClassInitializers = true;
        options.directCalls = false;
        MonoClass* loops = StartBenchmarkManagedRuntime(options)->FindClass("OvanaTests", "RenderingLoops");
        int count = kVertexCount;
        void* arguments[] = {&count};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(mono_class_get_method_from_name(loops, "Prepare", 1), nullptr, arguments, &thrown);
        return loops;
    }();
    return klass;
}

std::function<void()> Loop(const char* name, int count)
{
    // The method is looked up while the loop is being built, so the timed part is the invoke and
    // what the script does, without the search by name.
    MonoMethod* method = mono_class_get_method_from_name(Loops(), name, 1);
    return [method, count] {
        // The captured count is const inside the lambda, while the argument array needs a pointer
        // to a mutable int, hence the local copy.
        int calls = count;
        void* arguments[] = {&calls};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &thrown);
    };
}

// The floor of a vertex copy: the same bytes, memcpy'd as often.
std::function<void()> CopyVertices()
{
    // The returned function outlives this call and std::function may copy it, so the buffers are
    // shared: each copy of the lambda works on the same two arrays, allocated outside the timed
    // part.
    auto source = std::make_shared<std::vector<Vector3f>>(kVertexCount);
    auto destination = std::make_shared<std::vector<Vector3f>>(kVertexCount);
    return [source, destination] {
        for (int i = 0; i < kMeshCallsPerLoop; ++i)
        {
            std::memcpy(destination->data(), source->data(), kVertexCount * sizeof(Vector3f));
            // Nothing reads the destination, and every pass writes the same bytes. The barrier
            // makes the compiler treat memory as used, so it can't drop or merge the copies.
            benchmark::ClobberMemory();
        }
    };
}

void BM_ScriptGetVerticesAgainstMemcpy(benchmark::State& state)
{
    benchmark_support::CompareWithReference(state, Loop("GetVertices", kMeshCallsPerLoop), CopyVertices(),
                                            kMeshCallsPerLoop);
}
BENCHMARK(BM_ScriptGetVerticesAgainstMemcpy)->Unit(benchmark::kMicrosecond);

void BM_ScriptSetVerticesAgainstMemcpy(benchmark::State& state)
{
    benchmark_support::CompareWithReference(state, Loop("SetVertices", kMeshCallsPerLoop), CopyVertices(),
                                            kMeshCallsPerLoop);
}
BENCHMARK(BM_ScriptSetVerticesAgainstMemcpy)->Unit(benchmark::kMicrosecond);

void BM_ScriptSetPixelAgainstNativeSetPixel(benchmark::State& state)
{
    // The runtime has to be up before the texture is created from its class ID. The Loop call
    // further down would start it too late for that.
    Loops();
    // The texture is made once and kept for later entries into the benchmark. Being static, it can
    // also be used by the reference lambda without a capture.
    static Texture2D* native = [] {
        Texture2D* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(kTexture2DClassID, 0, kMemTexture, kCreateAndRegister));
        texture->Reset();
        texture->InitTexture(64, 64, kTexFormatARGB32, Texture2D::kMipmapMask, 1);
        return texture;
    }();
    auto reference = [] {
        const ColorRGBAf color(0.25f, 0.5f, 0.75f, 1.0f);
        // The low six bits of i give x and the next six give y, so the writes go row by row and
        // stay inside 64 by 64. Step 130 writes (2, 2), step 4095 writes (63, 63) and step 4096 is
        // back at (0, 0).
        for (int i = 0; i < kPixelCallsPerLoop; ++i)
            native->SetPixel(0, i & 63, (i >> 6) & 63, color);
        benchmark::ClobberMemory();
    };
    benchmark_support::CompareWithReference(state, Loop("SetPixel", kPixelCallsPerLoop), reference,
                                            kPixelCallsPerLoop);
}
BENCHMARK(BM_ScriptSetPixelAgainstNativeSetPixel);
}
