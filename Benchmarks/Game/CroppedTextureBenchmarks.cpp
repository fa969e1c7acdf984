// CroppedTextureDrawer.Draw of a texture revealed a quarter from the right
// (its skin prepared, a scroll view without scrollbars, the texture drawn
// inside it) against GUI.DrawTexture of the same texture over the same
// rectangle, each in a GUI frame of a layout and a repaint event, in the
// same run.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
const char kHost[] = "CroppedBenchmarkHost";

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        GameBenchmarkRuntime({true, {kHost}});
        CreateGUIManager();
        return MakeGameBenchmarkHost(kHost);
    }();
    return host;
}

// The host's method without arguments; false when it is missing or throws.
bool Call(MonoBehaviour& host, MonoMethod* method, MonoObject** result = nullptr)
{
    if (method == nullptr)
        return false;
    MonoObject* thrown = nullptr;
    MonoObject* value = mono_runtime_invoke(method, host.GetInstance(), nullptr, &thrown);
    if (thrown != nullptr)
    {
        LogScriptingException(thrown, 0, "");
        return false;
    }
    if (result != nullptr)
        *result = value;
    return true;
}

// One GUI frame of a behaviour's pass: a layout and a repaint event, each
// inside the bracket the GUI manager puts around a behaviour's OnGUI.
struct GUIFrame
{
    bool Run(MonoBehaviour& host, MonoMethod* pass)
    {
        GUIFrameState& state = GetGUIState();
        bool ran = true;
        for (int type : {kGUILayout, kGUIRepaint})
        {
            NativeGUIEvent event;
            event.type = type;
            state.CopyEvent(event);
            state.clipState.BeginOnGUI(state.GetEvent());
            state.BeginOnGUI(behaviour);
            ran &= Call(host, pass);
            state.EndOnGUI();
            state.clipState.EndOnGUI(state.GetEvent());
        }
        return ran;
    }

    ObjectGUIState behaviour;
};

void BM_CroppedTextureDrawAgainstDrawTexture(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    MonoMethod* make = GameBenchmarkMethod("", kHost, "MakeTexture", 0);
    MonoMethod* cropped = GameBenchmarkMethod("", kHost, "CroppedPass", 0);
    MonoMethod* plain = GameBenchmarkMethod("", kHost, "DrawTexturePass", 0);
    GUIFrame frame;
    if (host == nullptr || !Call(*host, make) || !frame.Run(*host, cropped) || !frame.Run(*host, plain))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or a GUI pass threw");
        return;
    }
    benchmark_support::CompareWithReference(state, [&] { frame.Run(*host, cropped); }, [&] { frame.Run(*host, plain); });
}
BENCHMARK(BM_CroppedTextureDrawAgainstDrawTexture)->Unit(benchmark::kMicrosecond);
} // namespace
