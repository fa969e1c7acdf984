// The interface manager: one relayout of 100 root elements with two
// children each (the tag search, the roots' re-placing and, through their
// rectangles, their children's) against 300 plain SetRect calls on elements
// without children, in the same run; and get_LayoutRect by id, in ns per
// call against a bare dictionary lookup of the same rectangles, with the
// bytes each loop allocates (none).
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"

namespace
{
const int kLookups = 100000;

bool Call(MonoBehaviour& host, const char* name, int* argument, MonoObject** result = nullptr)
{
    return CallGameBenchmarkMethod(host, name, argument, result);
}

// The host with its interface made, shared by both benchmarks; null when it did not load.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = []() -> MonoBehaviour* {
        // Elements and the manager are added by class at run time, through their script assets.
        GameBenchmarkRuntime({true, {"InterfaceElement", "InterfaceManager", "InterfaceBenchmarkHost"}});
        StartGameBenchmarkFrames();
        if (!RegisterGameBenchmarkInterfaceTags())
            return nullptr;
        return MakeGameBenchmarkHostWith("InterfaceBenchmarkHost", "MakeInterface");
    }();
    return host;
}

std::string FirstRoot(MonoBehaviour& host)
{
    MonoObject* text = nullptr;
    return Call(host, "FirstRoot", nullptr, &text) && text != nullptr
               ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(text))
               : std::string();
}

int64_t LastAllocated(MonoBehaviour& host)
{
    return GameBenchmarkLastAllocated(host);
}

void BM_RelayoutAgainstSetRects(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    int one = 1;
    if (host == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or the manager missed elements");
        return;
    }
    // A turn there and back gives the first root its rectangle again, and a turn changes it.
    const std::string before = FirstRoot(*host);
    Call(*host, "Relayouts", &one);
    const std::string turned = FirstRoot(*host);
    Call(*host, "Relayouts", &one);
    if (turned == before || FirstRoot(*host) != before)
    {
        state.SkipWithError(("the relayouts did not turn the first root and back: " + before + " " + turned).c_str());
        return;
    }
    const int64_t relayoutBytes = LastAllocated(*host);
    benchmark_support::CompareWithReference(
        state, [&] { Call(*host, "Relayouts", &one); }, [&] { Call(*host, "SetRects", &one); }, 1.0, 9);
    state.counters["relayout_bytes"] = double(relayoutBytes);
}
BENCHMARK(BM_RelayoutAgainstSetRects)->Unit(benchmark::kMicrosecond);

void BM_LayoutRectAgainstDictionary(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    int count = kLookups;
    if (host == nullptr || !Call(*host, "LayoutRects", &count) || !Call(*host, "DictionaryRects", &count))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or a lookup threw");
        return;
    }
    Call(*host, "LayoutRects", &count);
    const int64_t layoutBytes = LastAllocated(*host);
    Call(*host, "DictionaryRects", &count);
    const int64_t dictionaryBytes = LastAllocated(*host);
    benchmark_support::CompareWithReference(
        state, [&] { Call(*host, "LayoutRects", &count); }, [&] { Call(*host, "DictionaryRects", &count); }, kLookups,
        9);
    state.counters["layout_rect_bytes"] = double(layoutBytes);
    state.counters["dictionary_bytes"] = double(dictionaryBytes);
}
BENCHMARK(BM_LayoutRectAgainstDictionary)->Unit(benchmark::kMillisecond);
} // namespace
