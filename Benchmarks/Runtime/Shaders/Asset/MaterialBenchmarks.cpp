// Materials on the null device: applying a pass of an unchanged material
// (Material::SetPass) against applying the same pass with the same sheet
// directly, with the heap calls per draw (the "allocations_per_draw"
// counter, expected 0); and building the sheet of a ten-property material
// against making its shader's default sheet alone (the copy it starts from).
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/Runtime/Pass.h"
#include "External/prismoda/Library/Runtime/SubShader.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Asset/ShaderMaterialHost.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Ten declared properties: colours, floats, a vector and textures.
const char kTenProperties[] =
    "Shader \"Ten\" { Properties {"
    " _Color (\"C\", Color) = (1,1,1,1) _SpecColor (\"S\", Color) = (0.5,0.5,0.5,1)"
    " _Emission (\"E\", Color) = (0,0,0,0) _Shininess (\"Sh\", Range(0.01, 1)) = 0.7"
    " _Cutoff (\"Cut\", Float) = 0.5 _Strength (\"St\", Float) = 1 _Wave (\"W\", Vector) = (1,2,3,4)"
    " _MainTex (\"M\", 2D) = \"white\" {} _BumpMap (\"B\", 2D) = \"bump\" {} _Detail (\"D\", 2D) = \"gray\" {} }"
    " SubShader { Pass { Material { Diffuse [_Color] Specular [_SpecColor] Shininess [_Shininess] }"
    " Lighting On SetTexture [_MainTex] { Combine texture * primary } } } }";

// A running total for the process, so only the difference between two readings means anything.
long AllocationCalls() { return long(GetMemoryManager().GetHeapAllocationCallCount()); }

// The device lives inside the struct while the shader and material are plain pointers to
// registered engine objects, and no destructor here destroys them.
struct Scene
{
    NullGfxDevice device;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

// The first call builds everything and later calls return the same scene, so both benchmarks share
// one shader and one material. The scene is never deleted, which keeps the device's address valid
// for as long as the process runs.
Scene& GetScene()
{
    static Scene* scene = nullptr;
    if (scene != nullptr)
        return *scene;
    // Comes first, before the object model and the objects below are created on this thread.
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    // The base table is copied so that the three classes used here can be appended and all are
    // registered in one call, before the object model starts.
    std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
    entries.push_back(&RegisterClass_TextAsset);
    entries.push_back(&RegisterClass_Shader);
    entries.push_back(&RegisterClass_Material);
    RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
    InitializeObjectModel();
    scene = new Scene();
    SetGfxDevice(&scene->device);
    SetMaterialShaderHost(&GetShaderMaterialHost());
    scene->shader =
        static_cast<Shader*>(CreateObjectFromClassID(kShaderClassID, 0, kMemBaseObject, kCreateAndRegister));
    scene->shader->Reset();
    // The text has to be set before the material is created from the shader, and before FirstPass
    // reaches into the runtime shader.
    scene->shader->SetScript(kTenProperties, false);
    scene->material = Material::CreateMaterial(*scene->shader, 0);
    return *scene;
}

// Index 0 twice is enough because the shader text declares one SubShader with one Pass. Nothing is
// checked for null, so the shader must already have its script.
Prismoda::Pass& FirstPass(Shader& shader)
{
    return *shader.GetRuntimeShader()->GetSubShader(0).GetPass(0);
}

void SetPassOfAnUnchangedMaterial(benchmark::State& state)
{
    Scene& scene = GetScene();
    Material& material = *scene.material;
    Prismoda::Pass& pass = FirstPass(*scene.shader);
    // Fetched on each run and not kept in the scene, because the other benchmark rebuilds this
    // material's properties.
    const Prismoda::PropertySheet* sheet = material.GetProperties();
    // One call ahead of the count, so work done only on a first use is not charged to the 1000
    // draws.
    material.SetPass(0);
    // Counted in a loop of its own, outside CompareWithReference, so allocations made by the
    // timing code stay out of the figure.
    const long before = AllocationCalls();
    for (int i = 0; i < 1000; ++i)
        benchmark::DoNotOptimize(material.SetPass(0));
    const long allocations = AllocationCalls() - before;
    benchmark_support::CompareWithReference(
        state, [&material] { benchmark::DoNotOptimize(material.SetPass(0)); },
        [&pass, sheet] { benchmark::DoNotOptimize(Prismoda::Pass::ApplyPass(pass, sheet)); });
    // One allocation in every draw would give 1.0, and a single one in the whole loop 0.001.
    state.counters["allocations_per_draw"] = double(allocations) / 1000.0;
}
BENCHMARK(SetPassOfAnUnchangedMaterial);

void BuildPropertiesOfTenProperties(benchmark::State& state)
{
    Scene& scene = GetScene();
    Material& material = *scene.material;
    Shader& shader = *scene.shader;
    benchmark_support::CompareWithReference(
        state, [&material] { material.BuildProperties(); },
        [&shader] {
            // Each round makes a new sheet and releases it, so sheets do not pile up over the
            // rounds. The release is part of the reference's measured time.
            Prismoda::PropertySheet* sheet = shader.MakeProperties();
            benchmark::DoNotOptimize(sheet);
            sheet->Release();
        });
    // Shows that the material really carries the properties: the shader text declares three
    // floats, three textures and four colour or vector values, which makes 10 when each is saved.
    state.counters["properties"] = double(material.GetSavedProperties().floats.size() +
                                          material.GetSavedProperties().colors.size() +
                                          material.GetSavedProperties().texEnvs.size());
}
BENCHMARK(BuildPropertiesOfTenProperties);
} // namespace
