// The hint queue's GUI frame (its OnGUI in a layout and a repaint event,
// with a two-line hint on screen: the panel stretched into its sliding
// rectangle, both lines looked up and drawn with their shadow copies)
// against the same frame with an empty OnGUI, in the same run; "ours_ns" is
// the queue's frame and "ms_per_frame" the same in milliseconds.
// "gc_bytes_per_pass" is the managed heap bytes a warm pass allocated.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
const char kHost[] = "HintBenchmarkHost";

// The host with its queue made and the start-up of the interface run; null
// when the images did not load or the manager lacks a rectangle.
MonoBehaviour* Host()
{
    static MonoBehaviour* host =
        StartGameBenchmarkGUIHost(kHost, "MakeQueue", {{"InterfaceElement", "InterfaceManager", "StyleHolder", "HintQueue"}});
    return host;
}

void BM_HintQueueGUIFrameWithATwoLineHintAgainstAnEmptyGUIFrame(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    if (host == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or its queue was not made");
        return;
    }
    CompareGameBenchmarkGUIFrames(state, *host, "QueuePass", "EmptyPass");
}
BENCHMARK(BM_HintQueueGUIFrameWithATwoLineHintAgainstAnEmptyGUIFrame)->Unit(benchmark::kMicrosecond);
} // namespace
