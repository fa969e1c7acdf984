// The results screen's objectives page as a GUI frame through the GUI
// manager (the layout and the repaint event of its DrawGui: the frame, the
// headings and the score, four objective slots and badge buttons, the
// selected objective's description and status, the three bottom buttons)
// against the title screen's frame, in the same run; "ms_per_frame" is the
// results' frame in milliseconds and "gc_bytes_per_pass" the managed bytes a
// warm results pass allocates.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
const char kHost[] = "ResultsBenchmarkHost";

// The host with both screens made and the GUI manager reaching its GUI
// message; null when the images or the screens did not load. A skin made by
// script code needs the engine's skin script.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = StartGameBenchmarkGUIHost(
        kHost, "MakeScreens",
        {{"InterfaceElement", "InterfaceManager", "StyleHolder", "TitleScreen", "ResultsScreen"}, true, true});
    return host;
}

void BM_ResultsObjectivesGUIFrameAgainstTheTitleFrame(benchmark::State& state)
{
    CompareGameBenchmarkGUIModes(state, Host(), kHost,
                                 "the game's image or the benchmark's host did not load, or the screens were not made");
}
BENCHMARK(BM_ResultsObjectivesGUIFrameAgainstTheTitleFrame)->Unit(benchmark::kMicrosecond);
} // namespace
