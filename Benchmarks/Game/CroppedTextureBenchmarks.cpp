// A fill bar's picture through the GUI manager: a GUI pass (the layout and
// the repaint event) of 100 CroppedTextureDrawer.Draw calls, half of a
// texture revealed from the right (a scroll view without scrollbars around
// the texture), against the same pass of 100 plain GUI.DrawTexture calls of
// the same texture over the same rectangle, in the same run.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
const char kHost[] = "CroppedTextureBenchmarkHost";
const int kBatch = 100;

// The host with its skin and texture made and the GUI manager reaching its
// GUI message; null when the images or the skin did not load. A skin made
// by script code needs the engine's skin script.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = StartGameBenchmarkGUIHost(kHost, "MakeSkinAndTexture", {{}, false, true});
    return host;
}

bool SetBatch(MonoBehaviour& host, int mode)
{
    bool ran = false;
    CallGameBenchmarkHost(host, kHost, "SetBatch", mode, &ran);
    return ran;
}

void BM_CroppedTextureAgainstDrawTexture(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    if (host == nullptr || !SetBatch(*host, 1))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or its skin was not made");
        return;
    }
    GetGUIManager().Repaint();
    benchmark_support::CompareWithReference(
        state,
        [&] {
            SetBatch(*host, 1);
            GetGUIManager().Repaint();
        },
        [&] {
            SetBatch(*host, 2);
            GetGUIManager().Repaint();
        },
        kBatch, 9);
    SetBatch(*host, 0);
}
BENCHMARK(BM_CroppedTextureAgainstDrawTexture)->Unit(benchmark::kMicrosecond);
} // namespace
