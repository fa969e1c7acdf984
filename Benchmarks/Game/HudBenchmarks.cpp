// The HUD's GUI frame (the progress bar's, the rage meter's and the score
// display's OnGUI in a layout and a repaint event, as the playable level
// draws them half way and in rage: four textures and two material fills,
// two shadowed labels) against the same frame with an empty OnGUI, in the
// same run; "ours_ns" is the HUD's frame and "ms_per_frame" the same in
// milliseconds. "gc_bytes_per_pass" is the managed heap bytes a warm pass
// allocated (the score's text is made each pass).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/ShadersRegistration.h"

namespace
{
const char kHost[] = "HudBenchmarkHost";

// The host with the HUD made; null when the images did not load, the
// manager lacks a rectangle or the fill shader did not parse.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = []() -> MonoBehaviour* {
        // The fill materials come from shader text, so the runtime starts
        // here, before the shaders' module the host's materials need.
        GameBenchmarkRuntime({true,
                              {"InterfaceElement", "InterfaceManager", "StyleHolder", "LevelProgressBar", "RageMeter",
                               "ScoreDisplay", "ScoreKeeper", kHost}});
        kShadersModule.install();
        return StartGameBenchmarkGUIHost(kHost, "MakeHud", {});
    }();
    return host;
}

void BM_HudGUIFrameAgainstAnEmptyGUIFrame(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    if (host == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or its HUD was not made");
        return;
    }
    CompareGameBenchmarkGUIFrames(state, *host, "HudPass", "EmptyPass");
}
BENCHMARK(BM_HudGUIFrameAgainstAnEmptyGUIFrame)->Unit(benchmark::kMicrosecond);
} // namespace
