// Applying an unchanged pass's state block and finding a texture
// environment, each against one 4x4 matrix multiply measured in the same
// run; choosing the variant for an unchanged keyword set against one compare; and the allocation calls per applied pass (expected 0). The device is
// the null device, which stores what it is sent without recording text.
#include <benchmark/benchmark.h>


#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/Program.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/Runtime/ShaderState.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

namespace
{
// Every allocation call of the process but the threads' temporary stacks.
long AllocationCalls() { return long(GetMemoryManager().GetHeapAllocationCallCount()); }
} // namespace

namespace
{
// Adds nothing to GpuProgram; it gives the sub-programs here a program object to hold without any
// shader source.
class KeptGpuProgram : public GpuProgram
{
};

// The device, property sheet and pass state that the benchmarks share. The constructor installs
// the device before it sets up the property globals and creates states; the destructor undoes
// those two global steps in reverse, while the members still exist.
struct Scene
{
    Scene()
    {
        SetGfxDevice(&device);
        Prismoda::InitializeShaderPropertyGlobals();
        sheet.SetVector(FastPropertyName("_Color"), 1, 0.5f, 0.25f, 1);
        sheet.SetFloat(FastPropertyName("_Shininess"), 0.5f);
        state.blendState = device.CreateBlendState(GfxBlendState());
        state.depthState = device.CreateDepthState(GfxDepthState());
        state.rasterState = device.CreateRasterState(GfxRasterState());
        state.lighting = true;
        state.fogMode = -1;
        // Colour and shininess refer to sheet properties by name instead of holding constants, so
        // applying the state includes resolving them from the sheet.
        state.color = Prismoda::VectorRef::Property(FastPropertyName("_Color"));
        state.shininess = Prismoda::FloatRef::Property(FastPropertyName("_Shininess"));
        Prismoda::Program* program = new Prismoda::Program(2);
        for (int variant = 0; variant < 2; ++variant)
        {
            Prismoda::SubProgram* subProgram = new Prismoda::SubProgram();
            subProgram->SetGpuProgram(new KeptGpuProgram());
            // The keyword masks are 0 for variant 0 and 1 << 3 = 8 for variant 1.
            program->AddSubProgram(subProgram, std::uint64_t(variant) << 3);
        }
        state.SetProgram(kShaderVertex, program);
        // Drops the creator's reference; from here the program is reached through the state.
        program->Release();
        // Fills the sheet with _Tex0 to _Tex31, texture IDs 100 to 131, so that the lookup of
        // _Tex17 (ID 117) has to pick one among many.
        for (int i = 0; i < 32; ++i)
            sheet.GetOrCreateTextureProperty(FastPropertyName(("_Tex" + std::to_string(i)).c_str()))
                .texEnv->SetTexture(TextureID(100 + i), 2, nullptr, nullptr);
        lookup = FastPropertyName("_Tex17");
    }
    ~Scene()
    {
        Prismoda::CleanupShaderPropertyGlobals();
        SetGfxDevice(nullptr);
    }

    NullGfxDevice device;
    Prismoda::PropertySheet sheet;
    Prismoda::ShaderState state;
    FastPropertyName lookup;
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

Matrix4x4f gA, gB, gOut;
// The yardstick for two of the benchmarks. Marking gOut as used keeps the compiler from dropping
// the multiply.
void MultiplyOnce()
{
    MultiplyMatrices4x4(&gA, &gB, &gOut);
    benchmark::DoNotOptimize(gOut);
}

void ApplyUnchangedPass(benchmark::State& state)
{
    Scene& scene = GetScene();
    gA[1] = 0.5f;
    // Allocations are counted over a separate loop of 1000 applies, so whatever the comparison
    // itself allocates stays out. The count covers the whole process, and one stray allocation in
    // the loop would show as 0.001 per draw.
    const long before = AllocationCalls();
    for (int i = 0; i < 1000; ++i)
        benchmark::DoNotOptimize(Prismoda::ApplyShaderState(scene.state, &scene.sheet));
    const long allocations = AllocationCalls() - before;
    benchmark_support::CompareWithReference(
        state, [&scene] { benchmark::DoNotOptimize(Prismoda::ApplyShaderState(scene.state, &scene.sheet)); },
        MultiplyOnce);
    state.counters["allocations_per_draw"] = double(allocations) / 1000.0;
}
BENCHMARK(ApplyUnchangedPass);

void GetTexEnvFromSheet(benchmark::State& state)
{
    Scene& scene = GetScene();
    // Counted apart from the timing, as in ApplyUnchangedPass.
    const long before = AllocationCalls();
    for (int i = 0; i < 1000; ++i)
        benchmark::DoNotOptimize(Prismoda::PropertySheet::GetTexEnv(&scene.sheet, scene.lookup, 2));
    const long allocations = AllocationCalls() - before;
    benchmark_support::CompareWithReference(
        state,
        [&scene] { benchmark::DoNotOptimize(Prismoda::PropertySheet::GetTexEnv(&scene.sheet, scene.lookup, 2)); },
        MultiplyOnce);
    state.counters["allocations_per_lookup"] = double(allocations) / 1000.0;
}
BENCHMARK(GetTexEnvFromSheet);

// Eight variants, the enabled set unchanged since the last choice: one
// comparison of the cached set, against that comparison alone.
void MatchUnchangedKeywords(benchmark::State& state)
{
    // Called for its side effects alone: the device and the property globals must be in place
    // before programs are built.
    GetScene();
    Prismoda::Program* program = new Prismoda::Program(8);
    for (int variant = 0; variant < 8; ++variant)
    {
        Prismoda::SubProgram* subProgram = new Prismoda::SubProgram();
        subProgram->SetGpuProgram(new KeptGpuProgram());
        // Each variant has one keyword bit of its own, from 1 for variant 0 to 128 for variant 7.
        program->AddSubProgram(subProgram, std::uint64_t(1) << variant);
    }
    // Bit 5 (mask 32) is exactly variant 5's mask. The untimed call after it makes the choice
    // once, so the timed calls find the set unchanged.
    GetEnabledShaderKeywords().SetMask(std::uint64_t(1) << 5);
    program->GetMatchingSubProgram();
    // Volatile forces a real load for each comparison, which could otherwise be folded away;
    // static lets the lambda use it without a capture.
    static volatile std::uint64_t cached = std::uint64_t(1) << 5;
    benchmark_support::CompareWithReference(
        state, [program] { benchmark::DoNotOptimize(program->GetMatchingSubProgram()); },
        [] { benchmark::DoNotOptimize(cached == GetEnabledShaderKeywords().GetMask()); });
    program->Release();
    // The enabled set is global, so it is cleared for whatever runs next.
    GetEnabledShaderKeywords().SetMask(0);
}
BENCHMARK(MatchUnchangedKeywords);
} // namespace
