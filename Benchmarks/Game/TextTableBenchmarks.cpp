// The game's text tables under the embedded runtime: JsonCodec.Decode of a
// generated 1 MB table against rapidjson's DOM parse of the same bytes, in
// MB/s and their ratio; and 10^6 Localization.Get on an installed table
// against the same lookups in a plain dictionary, in ns each and the bytes
// each loop allocates (the lookups must allocate none).
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"

namespace
{
const size_t kTableBytes = 1 << 20;
const int kLookups = 1000000;
const char kLookedUpKey[] = "key.01234";


// A text table of about 1 MB: numbered keys whose texts carry escapes, a
// placeholder and a character beyond ASCII, as the shipped tables do.
std::string GeneratedTable()
{
    std::string text = "{\n  \"language\": \"en\",\n  \"version\": 1,\n  \"texts\": {\n";
    char entry[160];
    for (int i = 0; text.size() < kTableBytes - 200; ++i)
    {
        std::snprintf(entry, sizeof(entry),
                      "    \"key.%05d\": \"Text number %d with a line\\nbreak, a \\\"quote\\\", {1} and caf\\u00e9\",\n",
                      i, i);
        text += entry;
    }
    text += "    \"last\": null\n  }\n}\n";
    return text;
}

MonoMethod* Method(const char* nameSpace, const char* className, const char* name, int arguments)
{
    GameBenchmarkRuntime();
    return GameBenchmarkMethod(nameSpace, className, name, arguments);
}

void BM_JsonCodecDecodeAgainstRapidJson(benchmark::State& state)
{
    const std::string table = GeneratedTable();
    MonoMethod* decode = Method("", "JsonCodec", "Decode", 1);
    // Kept alive by the native stack, which the collector scans.
    MonoString* text = decode != nullptr ? CreateScriptingStringWithLength(table.data(), int(table.size())) : nullptr;
    void* arguments[1] = {text};
    rapidjson::Document check;
    check.Parse(table.data(), table.size());
    if (decode == nullptr || CallGameBenchmarkStatic(decode, arguments) == nullptr || check.HasParseError())
    {
        state.SkipWithError("the game's image did not load or the table does not read");
        return;
    }
    const double megabytes = double(table.size()) / (1 << 20);
    benchmark_support::CompareWithReference(
        state, [&] { benchmark::DoNotOptimize(CallGameBenchmarkStatic(decode, arguments)); },
        [&] {
            rapidjson::Document document;
            document.Parse(table.data(), table.size());
            benchmark::DoNotOptimize(document.IsObject());
        },
        megabytes, 9);
    state.counters["ours_MB_per_s"] = 1e9 / state.counters["ours_ns"];
    state.counters["reference_MB_per_s"] = 1e9 / state.counters["reference_ns"];
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(table.size()));
}
BENCHMARK(BM_JsonCodecDecodeAgainstRapidJson)->Unit(benchmark::kMillisecond);

int64_t CallCounted(MonoMethod* method, int count, MonoString* key)
{
    void* arguments[2] = {&count, key};
    MonoObject* bytes = CallGameBenchmarkStatic(method, arguments);
    return bytes != nullptr ? *static_cast<int64_t*>(mono_object_unbox(bytes)) : -1;
}

void BM_LocalizationGetAgainstDictionary(benchmark::State& state)
{
    const std::string table = GeneratedTable();
    MonoMethod* install = Method("", "TextBenchmarkHost", "Install", 1);
    MonoMethod* getMany = Method("", "TextBenchmarkHost", "GetMany", 2);
    MonoMethod* lookUpMany = Method("", "TextBenchmarkHost", "LookUpMany", 2);
    MonoString* key = CreateScriptingString(kLookedUpKey);
    void* arguments[1] = {install != nullptr ? CreateScriptingStringWithLength(table.data(), int(table.size())) : nullptr};
    MonoObject* installed = install != nullptr ? CallGameBenchmarkStatic(install, arguments) : nullptr;
    if (installed == nullptr || !UnboxBoolean(installed) || getMany == nullptr || lookUpMany == nullptr)
    {
        state.SkipWithError("the game's image or the benchmarks' host did not load");
        return;
    }
    // Warm: the first loop compiles what it calls.
    CallCounted(getMany, kLookups, key);
    CallCounted(lookUpMany, kLookups, key);
    state.counters["ours_bytes"] = double(CallCounted(getMany, kLookups, key));
    state.counters["reference_bytes"] = double(CallCounted(lookUpMany, kLookups, key));
    benchmark_support::CompareWithReference(
        state, [&] { CallCounted(getMany, kLookups, key); }, [&] { CallCounted(lookUpMany, kLookups, key); },
        kLookups, 9);
}
BENCHMARK(BM_LocalizationGetAgainstDictionary)->Unit(benchmark::kMillisecond);
} // namespace
