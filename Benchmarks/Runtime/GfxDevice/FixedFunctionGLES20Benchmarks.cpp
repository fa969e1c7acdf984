// Generated fixed-function programs: the first draw of a new key (generate,
// compile, link, scan) on llvmpipe against compiling and linking the same
// texts with bare GL; a cached key's lookup at 10^4 draws a frame against
// comparing the key's bytes; a fixed-function BeforeDrawCall against the
// GLSL-program one; and text generation against copying the texts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Benchmarks/Runtime/GfxDevice/GLES20BenchmarkSupport.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Tests/TestSupport/RecordingGLES20Functions.h"

namespace
{
// A textured, lit, fogged key of the kind a scene draws most.
FixedFunctionStateGLES20 TypicalKey(int variant)
{
    FixedFunctionStateGLES20 key;
    key.texUnitCount = 2;
    key.colorCombiners[0] = key.alphaCombiners[0] = 0x01010100u; // texture x previous
    key.colorCombiners[1] = 0x02010100u;
    key.alphaCombiners[1] = 0x01050004u;
    key.lightingEnabled = 1;
    key.numLights = 4;
    key.fogMode = kFogLinear;
    // Variants differ in the fragment state only, as draws of one scene do.
    key.alphaTest = std::uint8_t(variant % 8);
    key.colorCombiners[1] += std::uint32_t(variant / 8) << 16 & 0x30000u;
    return key;
}

// Mesa compiles on its own threads and finishes the program at its first
// draw, so both sides draw one triangle, wait for it and are timed by the
// wall clock in alternating rounds (medians). The reference compiles and
// links the same texts and checks both statuses, as any loader must.
void BM_FirstDrawOfANewKeyAgainstBareCompileAndLink(benchmark::State& state)
{
    HeadlessGLES20Device headless;
    if (!headless.Create(state, 64, 64))
        return;
    const GLES20Functions& gl = headless.functions;
    const FixedFunctionStateGLES20 key = TypicalKey(5);
    const std::string vertexText = GenerateVertexShaderGLES20(key);
    const std::string fragmentText = GenerateFragmentShaderGLES20(key);
    const float triangle[9] = {-1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, triangle);
    gl.EnableVertexAttribArray(0);
    // A deleted program still in use is freed when the next one is used:
    // unbinding makes each side pay for its own.
    const auto drawAndWait = [&](GLuint program) {
        SetUsedProgramGLES20(program);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        gl.Finish();
        SetUsedProgramGLES20(0);
    };

    auto ours = [&] {
        ClearFixedFunctionProgramCacheGLES20();
        drawAndWait(GetFixedFunctionProgramGLES20(key).program);
    };
    auto bare = [&] {
        const GLuint shaders[2] = {gl.CreateShader(GL_VERTEX_SHADER), gl.CreateShader(GL_FRAGMENT_SHADER)};
        const std::string* texts[2] = {&vertexText, &fragmentText};
        const GLuint program = gl.CreateProgram();
        for (int i = 0; i < 2; ++i)
        {
            const GLchar* source = texts[i]->c_str();
            gl.ShaderSource(shaders[i], 1, &source, nullptr);
            gl.CompileShader(shaders[i]);
            GLint compiled = GL_FALSE;
            gl.GetShaderiv(shaders[i], GL_COMPILE_STATUS, &compiled);
            gl.AttachShader(program, shaders[i]);
        }
        gl.BindAttribLocation(program, 0, "_glesVertex");
        gl.LinkProgram(program);
        GLint linked = GL_FALSE;
        gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
        drawAndWait(program);
        gl.DeleteShader(shaders[0]);
        gl.DeleteShader(shaders[1]);
        gl.DeleteProgram(program);
    };
    using Clock = std::chrono::steady_clock;
    const auto wallMilliseconds = [](auto& operation) {
        const Clock::time_point start = Clock::now();
        operation();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> oursRounds;
    std::vector<double> bareRounds;
    for (auto _ : state)
    {
        oursRounds.push_back(wallMilliseconds(ours));
        bareRounds.push_back(wallMilliseconds(bare));
    }
    state.counters["ours_ms"] = benchmark_support::Median(oursRounds);
    state.counters["reference_ms"] = benchmark_support::Median(bareRounds);
    state.counters["ratio"] = state.counters["ours_ms"] / state.counters["reference_ms"];
    gl.DisableVertexAttribArray(0);
    SetUsedProgramGLES20(0);
}
BENCHMARK(BM_FirstDrawOfANewKeyAgainstBareCompileAndLink)->Unit(benchmark::kMillisecond)->Iterations(15);

// A device on the counting table (no GL work, every call counted).
struct CountingDevice
{
    CountingDevice()
    {
        gl.record = false;
        gl.integers[GL_MAX_VERTEX_ATTRIBS] = 16;
        gl.integers[GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS] = 8;
        gl.uniforms = {{"glstate_matrix_mvp", 1, GL_FLOAT_MAT4}, {"_glesFFColor", 1, GL_FLOAT_VEC4}};
        device.reset(CreateGfxDeviceGLES20(display));
        SetGfxDevice(device.get());
    }
    ~CountingDevice()
    {
        ClearFixedFunctionProgramCacheGLES20();
        SetGfxDevice(nullptr);
    }

    RecordingGLES20Functions gl;
    RecordingDisplay display;
    std::unique_ptr<GfxDeviceGLES20> device;
};

const int kDrawsPerFrame = 10000;
const int kKeysInUse = 32;

void BM_CachedKeyLookupAt10000DrawsAgainstKeyComparison(benchmark::State& state)
{
    CountingDevice counting;
    std::vector<FixedFunctionStateGLES20> keys;
    for (int i = 0; i < kKeysInUse; ++i)
    {
        keys.push_back(TypicalKey(i));
        GetFixedFunctionProgramGLES20(keys.back());
    }
    // The draws of a frame go through the keys in an order the cache cannot guess.
    std::vector<int> order(kDrawsPerFrame);
    for (int draw = 0; draw < kDrawsPerFrame; ++draw)
        order[draw] = (draw * 7 + draw / 5) % kKeysInUse;
    auto ours = [&] {
        for (int draw = 0; draw < kDrawsPerFrame; ++draw)
            benchmark::DoNotOptimize(&GetFixedFunctionProgramGLES20(keys[order[draw]]));
    };
    // The floor: one byte comparison of the draw's key with a stored one.
    auto reference = [&] {
        for (int draw = 0; draw < kDrawsPerFrame; ++draw)
            benchmark::DoNotOptimize(std::memcmp(&keys[order[draw]], &keys[(order[draw] + 1) % kKeysInUse],
                                                 sizeof(FixedFunctionStateGLES20)));
    };
    benchmark_support::CompareWithReference(state, ours, reference, kDrawsPerFrame);
}
BENCHMARK(BM_CachedKeyLookupAt10000DrawsAgainstKeyComparison)->Unit(benchmark::kMillisecond);

// Both paths upload one matrix and one colour; the fixed-function one also
// builds the key and looks it up.
void BM_FixedFunctionBeforeDrawCallAgainstAGLSLProgram(benchmark::State& state)
{
    CountingDevice counting;
    GfxDeviceGLES20& device = *counting.device;
    Prismoda::SubProgram* subprogram = new Prismoda::SubProgram();
    subprogram->SetGpuProgram(new GlslGpuProgramGLES20(subprogram, kMatrixAndColorProgram));
    GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    TextureCombinersHandle* combiners = device.CreateTextureCombiners(0, nullptr, nullptr);
    device.SetFFLighting(true, false, 0);
    auto fixedFunction = [&] {
        device.SetTextureCombiners(combiners, nullptr);
        for (int draw = 0; draw < kDrawsPerFrame; ++draw)
            device.BeforeDrawCall(false);
    };
    auto glsl = [&] {
        device.SetShaders(programs, params, nullptr);
        for (int draw = 0; draw < kDrawsPerFrame; ++draw)
            device.BeforeDrawCall(false);
    };
    benchmark_support::CompareWithReference(state, fixedFunction, glsl, kDrawsPerFrame);
    device.DeleteTextureCombiners(combiners);
    device.DestroySubProgram(subprogram);
}
BENCHMARK(BM_FixedFunctionBeforeDrawCallAgainstAGLSLProgram)->Unit(benchmark::kMillisecond);

void BM_TextGenerationAgainstCopyingTheTexts(benchmark::State& state)
{
    const FixedFunctionStateGLES20 key = TypicalKey(5);
    const std::string vertexText = GenerateVertexShaderGLES20(key);
    const std::string fragmentText = GenerateFragmentShaderGLES20(key);
    auto ours = [&] {
        benchmark::DoNotOptimize(GenerateVertexShaderGLES20(key));
        benchmark::DoNotOptimize(GenerateFragmentShaderGLES20(key));
    };
    auto copy = [&] {
        std::string vertex(vertexText);
        std::string fragment(fragmentText);
        benchmark::DoNotOptimize(vertex);
        benchmark::DoNotOptimize(fragment);
    };
    benchmark_support::CompareWithReference(state, ours, copy);
    state.counters["bytes"] = double(vertexText.size() + fragmentText.size());
}
BENCHMARK(BM_TextGenerationAgainstCopyingTheTexts)->Unit(benchmark::kMicrosecond);
} // namespace
