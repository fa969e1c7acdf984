// Built-in shader parameter lookup: the string scan over the sorted table
// (the reference) against the hash the engine uses, timed in the same run and
// reported as "speedup" = scan time / hash time. Texture IDs taken by 1, 2
// and 8 threads at once from the one atomic counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

namespace
{
// What a shader's property list looks like: built-ins from all over the
// vector table, and material properties found in no table.
std::vector<const char*> LookupNames()
{
    std::vector<const char*> names;
    for (int i = 0; i < kShaderVecCount; i += 7)
        names.push_back(GetBuiltinVectorParamName(i));
    const char* const materialNames[] = {"_MainTex", "_Color", "_BumpMap", "_Shininess", "_Cutoff", "_SpecularColor",
                                         "_Emission", "_Illum", "_Parallax", "_DetailTex"};
    names.insert(names.end(), std::begin(materialNames), std::end(materialNames));
    return names;
}

template <class Lookup>
double TimePass(const std::vector<const char*>& names, Lookup lookup, int& found)
{
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : names)
    {
        int index = -1;
        found += lookup(name, index) ? 1 : 0;
        benchmark::DoNotOptimize(index);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BuiltinVectorLookup(benchmark::State& state)
{
    InitializeBuiltinShaderParamNames();
    const std::vector<const char*> names = LookupNames();
    double scanTime = 0.0;
    double hashTime = 0.0;
    int found = 0;
    for (auto _ : state)
    {
        scanTime += TimePass(names, &ScanBuiltinVectorParam, found);
        hashTime += TimePass(names, &IsBuiltinVectorParam, found);
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(names.size()) * 2);
    state.counters["scan_ns_per_name"] = scanTime * 1e9 / double(state.iterations() * names.size());
    state.counters["hash_ns_per_name"] = hashTime * 1e9 / double(state.iterations() * names.size());
    state.counters["speedup"] = hashTime > 0.0 ? scanTime / hashTime : 0.0;
}
BENCHMARK(BuiltinVectorLookup);

NullGfxDevice& Device()
{
    static NullGfxDevice device;
    return device;
}

void CreateTextureIDs(benchmark::State& state)
{
    GfxDevice& device = Device();
    for (auto _ : state)
        benchmark::DoNotOptimize(device.CreateTextureID());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CreateTextureIDs)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();
} // namespace
