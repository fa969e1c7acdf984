// Matrix product, strided vertex transforms against a plain copy of the same
// bytes (the memory-bandwidth limit), and gradient evaluation.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rotation.h"

namespace
{
// Each benchmark prepares its inputs before the timed loop, runs one math routine per iteration
// and makes the result visible to the compiler so that the work is kept. The matrix and transform
// benchmarks share one matrix that mixes translation, rotation about three axes and unequal scale.
// The two strided transforms and the copy use the same vertex layout and the same counts, and
// report items and bytes by the same formulas, so their rates can be set side by side. The
// gradient benchmarks time evaluation and the building of the optimized form separately.
Matrix4x4f SampleTRS()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.3f, 0.6f, 0.9f)), Vector3f(1.5f, 2, 0.5f));
    return m;
}

// Interleaved vertex: position, normal, uv (32 bytes), as in a mesh stream.
struct Vertex
{
    Vector3f position;
    Vector3f normal;
    float uv[2];
};

void BM_MultiplyMatrices4x4(benchmark::State& state)
{
    Matrix4x4f a = SampleTRS(), b = SampleTRS(), out;
    for (auto _ : state)
    {
        MultiplyMatrices4x4(&a, &b, &out);
        benchmark::DoNotOptimize(out);
        // The inputs never change, so without these two barriers the compiler could compute the
        // product once or drop it. DoNotOptimize exposes the result, and ClobberMemory forces its
        // store to happen in each iteration.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultiplyMatrices4x4);

void BM_MultiplyMatrices3x4(benchmark::State& state)
{
    Matrix4x4f a = SampleTRS(), b = SampleTRS(), out;
    for (auto _ : state)
    {
        MultiplyMatrices3x4(a, b, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MultiplyMatrices3x4);

void BM_TransformPoints3x4Strided(benchmark::State& state)
{
    size_t count = size_t(state.range(0));
    std::vector<Vertex> in(count), out(count);
    for (size_t i = 0; i < count; ++i)
        in[i].position = Vector3f(float(i), 1, 2);
    Matrix4x4f m = SampleTRS();
    for (auto _ : state)
    {
        // The stride is the whole vertex, so point i is read and written 32 * i bytes after the
        // first one. Only positions are passed as output; the normals and uvs of the output
        // vertices are not part of the transform. Taking the address of element 0 needs a count
        // above zero, which the registered arguments give.
        TransformPoints3x4Strided(m, &in[0].position, sizeof(Vertex), &out[0].position, sizeof(Vertex), count);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
    // Whole vertices are counted although a position is only 12 of the 32 bytes: 1024 points
    // report 32768 bytes per iteration, the same as the copy reports.
    state.SetBytesProcessed(state.iterations() * int64_t(count * sizeof(Vertex)));
}
// At 32 bytes a vertex the three sizes make each array 32 KB, 2 MB and 32 MB, with input and
// output together taking twice that.
BENCHMARK(BM_TransformPoints3x4Strided)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

void BM_TransformDirectionsStrided(benchmark::State& state)
{
    size_t count = size_t(state.range(0));
    std::vector<Vertex> in(count), out(count);
    for (size_t i = 0; i < count; ++i)
        in[i].normal = Vector3f(0, 1, 0);
    Matrix4x4f m = SampleTRS();
    for (auto _ : state)
    {
        TransformDirectionsStrided(m, &in[0].normal, sizeof(Vertex), &out[0].normal, sizeof(Vertex), count);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
    state.SetBytesProcessed(state.iterations() * int64_t(count * sizeof(Vertex)));
}
BENCHMARK(BM_TransformDirectionsStrided)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

// The ceiling for the two above: copying the same vertex bytes. Compare the
// items/s (points/s) columns.
void BM_MemcpySameBytes(benchmark::State& state)
{
    size_t count = size_t(state.range(0));
    std::vector<Vertex> in(count), out(count);
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), count * sizeof(Vertex));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
    state.SetBytesProcessed(state.iterations() * int64_t(count * sizeof(Vertex)));
}
BENCHMARK(BM_MemcpySameBytes)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

void BM_GradientEvaluate(benchmark::State& state)
{
    Gradient g;
    g.m_NumColorKeys = 8;
    g.m_NumAlphaKeys = 8;
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
    {
        g.m_Keys[i] = ColorRGBA8(uint8_t(i * 30), uint8_t(255 - i * 30), 128, uint8_t(i * 20));
        // Times rise evenly from 0 to 7 * 9362 = 65534, just inside uint16_t; an index of 8 would
        // give 74896 and wrap, breaking the ascending order. Color and alpha keys share their
        // times.
        g.m_ColorTimes[i] = g.m_AlphaTimes[i] = uint16_t(i * 9362);
    }
    float t = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(g.Evaluate(t));
        t += 0.001f;
        // The sweep takes about a thousand steps from 0 to 1 and starts over, so the figure
        // averages over all the key intervals instead of one favorable spot.
        if (t > 1.0f)
            t = 0.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradientEvaluate);

void BM_GradientBuildOptimized(benchmark::State& state)
{
    Gradient g;
    OptimizedGradient o;
    for (auto _ : state)
    {
        g.BuildOptimized(o);
        benchmark::DoNotOptimize(o);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradientBuildOptimized);
} // namespace
