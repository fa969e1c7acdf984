// The vertex-lit loop on the OpenGL ES 1.x device over the counting function
// table, for objects whose two-pass material breaks the batch at every
// record, so that every record sets its pass again:
// - GL calls per draw of a frame, and the texture-combiner calls among them,
//   per draw and per draw a larger frame adds ("combiner_calls_per_added_draw",
//   target 0: the loop's combiner cache skips a set-up that repeats the last
//   one), with the forward loop's figures for the same records beside them
//   (it keeps no such cache);
// - the vertex-lit loop's CPU cost per draw against the forward loop's on
//   the same scene in the same run ("ratio").
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/Runtime/Camera/RenderLoopBenchmarkScene.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Tests/TestSupport/RecordingDisplay.h"
#include "Tests/TestSupport/RecordingGLESFunctions.h"

namespace
{
// Both passes lit per vertex, each with its own combiner on one texture unit.
const char kTwoPassShader[] = "Shader \"BenchVertexLit\" { SubShader {"
                              " Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting On"
                              "  SetTexture [_MainTex] { constantColor [_Color] combine texture * constant } }"
                              " Pass { Tags { \"LightMode\" = \"Vertex\" } Lighting On"
                              "  SetTexture [_MainTex] { combine texture * primary DOUBLE } } } }";
const int kVertexLitPath = 0;
const int kForwardPath = 1;
const int kPassesPerObject = 2;

struct VertexLitScene
{
    RecordingGLESFunctions gl;
    RecordingDisplay display;
    std::unique_ptr<GfxDeviceGLES> device;
    Camera* camera = nullptr;
    std::vector<Renderer*> renderers;
};

VertexLitScene& Scene()
{
    static VertexLitScene scene;
    static bool started = false;
    if (started)
        return scene;
    started = true;
    StartRenderLoopBenchmarkClasses();
    scene.device.reset(CreateGfxDeviceGLES(scene.display));
    SetGfxDevice(scene.device.get());
    scene.camera = &MakeBenchCamera(Vector3f(0.0f, 0.0f, -50.0f));
    scene.renderers = MakeBenchBoxes(1000, MakeBenchMaterials(kTwoPassShader, 1));
    return scene;
}

struct FrameCalls
{
    double all;
    double combiners;
};

// The GL calls of one frame of the path over the first count objects.
FrameCalls CallsOfFrame(VertexLitScene& scene, int path, int count)
{
    VisibleNodes nodes = MakeVisibleNodes(scene.renderers, count);
    RenderLoop& loop = scene.camera->GetRenderLoop();
    scene.gl.record = true;
    DoRenderLoop(loop, path, nodes);
    scene.gl.ClearCalls();
    DoRenderLoop(loop, path, nodes);
    const FrameCalls calls{double(scene.gl.calls.size()), double(scene.gl.Count("glTexEnv"))};
    scene.gl.ClearCalls();
    scene.gl.record = false;
    return calls;
}

// Per record drawn, and per record a frame with more objects adds: the calls
// at the frame's few pass changes fall out of the second.
void CountCalls(benchmark::State& state, VertexLitScene& scene, int path, const char* prefix)
{
    const int all = int(scene.renderers.size());
    const FrameCalls whole = CallsOfFrame(scene, path, all);
    const FrameCalls half = CallsOfFrame(scene, path, all / 2);
    const double draws = double(all) * kPassesPerObject;
    const double addedDraws = double(all - all / 2) * kPassesPerObject;
    const std::string name(prefix);
    state.counters[name + "gl_calls_per_draw"] = whole.all / draws;
    state.counters[name + "combiner_calls_per_draw"] = whole.combiners / draws;
    state.counters[name + "combiner_calls_per_added_draw"] = (whole.combiners - half.combiners) / addedDraws;
}

void BM_VertexLitLoopGLCallsPerRepeatedDraw(benchmark::State& state)
{
    VertexLitScene& scene = Scene();
    CountCalls(state, scene, kVertexLitPath, "");
    CountCalls(state, scene, kForwardPath, "forward_");
    VisibleNodes nodes = MakeVisibleNodes(scene.renderers, int(scene.renderers.size()));
    RenderLoop& loop = scene.camera->GetRenderLoop();
    for (auto _ : state)
        DoRenderLoop(loop, kVertexLitPath, nodes);
}
BENCHMARK(BM_VertexLitLoopGLCallsPerRepeatedDraw)->Unit(benchmark::kMillisecond);

// Ours: the vertex-lit loop; reference: the forward loop drawing the same
// records with the same vertex-lit passes.
void BM_VertexLitLoopPerDrawAgainstForward(benchmark::State& state)
{
    VertexLitScene& scene = Scene();
    VisibleNodes nodes = MakeVisibleNodes(scene.renderers, int(scene.renderers.size()));
    RenderLoop& loop = scene.camera->GetRenderLoop();
    scene.gl.record = false;
    benchmark_support::CompareWithReference(
        state, [&] { DoRenderLoop(loop, kVertexLitPath, nodes); }, [&] { DoRenderLoop(loop, kForwardPath, nodes); },
        double(nodes.size()) * kPassesPerObject, 9);
}
BENCHMARK(BM_VertexLitLoopPerDrawAgainstForward)->Unit(benchmark::kMillisecond);
} // namespace
