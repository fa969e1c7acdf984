// The title screen's GUI frame through the GUI manager (the layout and the
// repaint event of its DrawGui: the background and logo textures, the start
// button with its shadowed label, the footer's shadowed label) against the
// same frame of an empty GUI message, in the same run; "ms_per_frame" is
// the title's frame in milliseconds and "gc_bytes_per_pass" the managed
// bytes a warm title pass allocates.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
const char kHost[] = "TitleBenchmarkHost";

// The host with the title made and the GUI manager reaching its GUI
// message; null when the images or the title did not load. A skin made by
// script code needs the engine's skin script.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = StartGameBenchmarkGUIHost(
        kHost, "MakeTitle", {{"InterfaceElement", "InterfaceManager", "StyleHolder", "TitleScreen"}, true, true});
    return host;
}

void BM_TitleGUIFrameAgainstAnEmptyGUIFrame(benchmark::State& state)
{
    CompareGameBenchmarkGUIModes(state, Host(), kHost,
                                 "the game's image or the benchmark's host did not load, or the title was not made");
}
BENCHMARK(BM_TitleGUIFrameAgainstAnEmptyGUIFrame)->Unit(benchmark::kMicrosecond);
} // namespace
