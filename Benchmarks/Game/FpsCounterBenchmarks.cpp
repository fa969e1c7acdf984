// The frame-rate counter's GUI frame (its OnGUI in a layout and a repaint
// event: the average label and four report boxes of three rows each)
// against the same frame with an empty OnGUI, in the same run; "ours_ns" is
// the counter's frame and "ms_per_frame" the same in milliseconds.
// "gc_bytes_per_pass" is the managed heap bytes a warm pass allocated
// (expected 0: the texts are made when their values change).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
const char kHost[] = "FpsBenchmarkHost";

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = []() -> MonoBehaviour* {
        GameBenchmarkRuntime({true, {kHost, "FpsCounter"}});
        CreateGUIManager();
        MonoBehaviour* made = MakeGameBenchmarkHost(kHost);
        return made != nullptr && CallGameBenchmarkMethod(*made, "MakeCounter", nullptr) ? made : nullptr;
    }();
    return host;
}

void BM_FpsCounterGUIFrameWithFourRunsAgainstAnEmptyGUIFrame(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    if (host == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    CompareGameBenchmarkGUIFrames(state, *host, "CounterPass", "EmptyPass");
}
BENCHMARK(BM_FpsCounterGUIFrameWithFourRunsAgainstAnEmptyGUIFrame)->Unit(benchmark::kMicrosecond);
} // namespace
