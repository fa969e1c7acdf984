// Building runtime shaders and applying their passes. Per demo shader: the
// parse and build of its runtime shader against the parse alone (the tree
// the build starts from), fallbacks answered by the shaders built before.
// Per draw: Pass::ApplyPass of an unchanged fixed-function pass against
// ApplyShaderState alone of the same pass, with the allocation calls per
// draw (expected 0). The device is the null device, which stores what it is
// sent without formatting a record of each call.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "DataTools/DataBuilder/DemoShaderSources.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/Runtime/ParseShader.h"
#include "External/prismoda/Library/Runtime/Pass.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
long AllocationCalls() { return long(GetMemoryManager().GetHeapAllocationCallCount()); }

// The sources in the order their fallbacks need them.
const char* const kBuildOrder[] = {
    "Default.prismoda",          "Internal-GUITextureClipText.prismoda", "Normal-VertexLit.prismoda",
    "Normal-Diffuse.prismoda",   "Demo-Unlit.prismoda",                  "Demo-VertexLit.prismoda",
    "Demo-TransparentCutout.prismoda", "Demo-ParticlesAdditive.prismoda",
};

const char kDrawnShader[] =
    "Shader \"Drawn\" { Properties { _Color (\"C\", Color) = (1,1,1,1) _MainTex (\"T\", 2D) = \"white\" {} } "
    "SubShader { Pass { Material { Diffuse [_Color] Ambient [_Color] } Lighting On "
    "SetTexture [_MainTex] { constantColor [_Color] combine texture * constant } } } }";

std::map<std::string, Prismoda::IntShader*> gBuilt;

const Prismoda::IntShader* LookUp(const std::string& name, void*, bool)
{
    const auto found = gBuilt.find(name);
    return found != gBuilt.end() ? found->second : nullptr;
}

void ClearList(void*) {}

Prismoda::IntShader* Build(const std::string& source)
{
    std::unique_ptr<Prismoda::ParserShader> tree;
    Prismoda::ShaderErrors errors;
    Prismoda::IntShader* shader =
        Prismoda::ParseShader(source.c_str(), source.size(), nullptr, false, tree, errors, kGfxRendererOpenGLES20);
    if (shader != nullptr)
        shader->PostParseSetup();
    return shader;
}

std::string Source(const char* fileName)
{
    for (int i = 0; i < kDemoShaderSourcesCount; ++i)
        if (std::string(kDemoShaderSources[i].fileName) == fileName)
            return std::string(kDemoShaderSources[i].text, kDemoShaderSources[i].length);
    return std::string();
}

// The null device leaves sub-programs to their owner; the builds here free them.
class ShaderBuildingDevice : public NullGfxDevice
{
public:
    void DestroySubProgram(Prismoda::SubProgram* subProgram) override { delete subProgram; }
};

struct Shaders
{
    Shaders()
    {
        device.SetRendererType(kGfxRendererOpenGLES20);
        SetGfxDevice(&device);
        Prismoda::InitializePrismoda();
        Prismoda::SetShaderLookup(&LookUp, &ClearList);
        for (const char* fileName : kBuildOrder)
        {
            const std::string source = Source(fileName);
            if (Prismoda::IntShader* shader = Build(source))
                gBuilt[Prismoda::GetCurrentShaderName()] = shader;
        }
        drawn.reset(Build(kDrawnShader));
        sheet = drawn->MakeProperties();
        pass = drawn->GetActiveSubShader().GetPass(0);
    }

    ShaderBuildingDevice device;
    std::unique_ptr<Prismoda::IntShader> drawn;
    Prismoda::PropertySheet* sheet = nullptr;
    Prismoda::Pass* pass = nullptr;
};

// The other benchmarks of the program install devices of their own.
Shaders& GetShaders()
{
    static Shaders shaders;
    SetGfxDevice(&shaders.device);
    return shaders;
}

void ParseAndBuild(benchmark::State& state, const char* fileName)
{
    GetShaders();
    const std::string source = Source(fileName);
    benchmark_support::CompareWithReference(
        state, [&source] { delete Build(source); },
        [&source] {
            Prismoda::ShaderErrors errors;
            benchmark::DoNotOptimize(Prismoda::RunParser(source.c_str(), source.size(), kGfxRendererOpenGLES20, errors));
        });
}

void ApplyPassPerDraw(benchmark::State& state)
{
    Shaders& shaders = GetShaders();
    const long before = AllocationCalls();
    for (int i = 0; i < 1000; ++i)
        benchmark::DoNotOptimize(Prismoda::Pass::ApplyPass(*shaders.pass, shaders.sheet));
    const long allocations = AllocationCalls() - before;
    benchmark_support::CompareWithReference(
        state, [&shaders] { benchmark::DoNotOptimize(Prismoda::Pass::ApplyPass(*shaders.pass, shaders.sheet)); },
        [&shaders] { benchmark::DoNotOptimize(Prismoda::ApplyShaderState(shaders.pass->state, shaders.sheet)); });
    state.counters["allocations_per_draw"] = double(allocations) / 1000.0;
}
BENCHMARK(ApplyPassPerDraw);

const bool gRegistered = [] {
    for (const char* fileName : kBuildOrder)
        benchmark::RegisterBenchmark((std::string("ParseAndBuild/") + fileName).c_str(),
                                     [fileName](benchmark::State& state) { ParseAndBuild(state, fileName); });
    return true;
}();
} // namespace
