// The animation state overlay's GUI frame over 20 states (its OnGUI in a
// layout and a repaint event: 20 bars of two quads and four labels each,
// then the sort of its one group) against the same frame with an empty
// OnGUI, in the same run; "ours_ns" is the overlay's frame and
// "ms_per_frame" the same in milliseconds. "gc_bytes_per_pass" is the
// managed heap bytes a warm pass allocated (its labels' texts are made
// anew each pass).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
const char kHost[] = "OverlayBenchmarkHost";

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = []() -> MonoBehaviour* {
        GameBenchmarkRuntime({true, {kHost, "AnimationStateOverlay"}});
        CreateGUIManager();
        MonoBehaviour* made = MakeGameBenchmarkHost(kHost);
        return made != nullptr && CallGameBenchmarkMethod(*made, "MakeOverlay", nullptr) ? made : nullptr;
    }();
    return host;
}

void BM_OverlayGUIFrameWith20StatesAgainstAnEmptyGUIFrame(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    if (host == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    CompareGameBenchmarkGUIFrames(state, *host, "OverlayPass", "EmptyPass");
}
BENCHMARK(BM_OverlayGUIFrameWith20StatesAgainstAnEmptyGUIFrame)->Unit(benchmark::kMicrosecond);
} // namespace
