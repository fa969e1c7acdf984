// The HUD's text through the GUI manager: a GUI pass (the layout and the
// repaint event) over 0, 20 and 50 world labels with the HUD on, against
// the same pass where as many plain behaviours draw one GUI label each, in
// the same run; "ms_per_frame" is the world labels' pass in milliseconds,
// "gc_bytes_per_frame" the managed bytes it allocates (the GUI dispatch's
// own per behaviour, the same for the plain pass: "label_gc_bytes_per_frame",
// the difference, is the labels' own, expected 0). And one shadowed label
// (five shadow copies and the text, the tint and the size set and restored)
// against one GUI label, in batches of 100 inside one GUI message (about 6
// expected).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const char kHost[] = "LabelBenchmarkHost";
const int kFramesForBytes = 100;
const int kBatch = 100;

// The host with its labels made, their start-up run and the GUI manager
// reaching their GUI messages; null when the images or the labels did not
// load. The elements disable themselves at their start. The labels'
// lifetimes wait in the delayed calls, which no frame here runs, so they stay.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = StartGameBenchmarkGUIHost(
        kHost, "MakeLabels", {{"InterfaceElement", "InterfaceManager", "StyleHolder", "WorldLabel", "PlainLabel"}});
    return host;
}

bool CallHost(MonoBehaviour& host, const char* name, int value)
{
    bool ran = false;
    CallGameBenchmarkHost(host, kHost, name, value, &ran);
    return ran;
}

int64_t Allocated(MonoBehaviour& host)
{
    MonoObject* bytes = CallGameBenchmarkHost(host, kHost, "Allocated", -1);
    return bytes != nullptr ? *static_cast<int64_t*>(mono_object_unbox(bytes)) : -1;
}

void Pass(MonoBehaviour& host, int world)
{
    CallHost(host, "DrawWorldLabels", world);
    GetGUIManager().Repaint();
}

// The managed bytes a pass allocates, over kFramesForBytes passes; less the
// first reading's boxed count (24 bytes).
double BytesPerPass(MonoBehaviour& host, int world)
{
    const int64_t before = Allocated(host);
    for (int i = 0; i < kFramesForBytes; ++i)
        Pass(host, world);
    return double(Allocated(host) - before - 24) / kFramesForBytes;
}

void BM_WorldLabelPassAgainstPlainLabels(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    const int labels = static_cast<int>(state.range(0));
    if (host == nullptr || !CallHost(*host, "UseLabels", labels) || !CallHost(*host, "SetBatch", 0))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or its labels were not made");
        return;
    }
    Pass(*host, 1);
    const double bytes = BytesPerPass(*host, 1);
    const double plainBytes = BytesPerPass(*host, 0);
    benchmark_support::CompareWithReference(state, [&] { Pass(*host, 1); }, [&] { Pass(*host, 0); }, 1.0, 9);
    state.counters["labels"] = labels;
    state.counters["ms_per_frame"] = state.counters["ours_ns"] / 1e6;
    state.counters["gc_bytes_per_frame"] = bytes;
    state.counters["label_gc_bytes_per_frame"] = bytes - plainBytes;
}
BENCHMARK(BM_WorldLabelPassAgainstPlainLabels)->Arg(0)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_ShadowedLabelAgainstLabel(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    if (host == nullptr || !CallHost(*host, "UseLabels", 0))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    benchmark_support::CompareWithReference(
        state,
        [&] {
            CallHost(*host, "SetBatch", 1);
            GetGUIManager().Repaint();
        },
        [&] {
            CallHost(*host, "SetBatch", 2);
            GetGUIManager().Repaint();
        },
        kBatch, 9);
    CallHost(*host, "SetBatch", 0);
}
BENCHMARK(BM_ShadowedLabelAgainstLabel)->Unit(benchmark::kMicrosecond);
} // namespace
