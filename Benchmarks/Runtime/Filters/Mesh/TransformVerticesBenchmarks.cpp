// The strided vertex transform of 10^5 vertices against its floor, in the
// same run (the "ratio" counter): memcpy of the same source and destination
// bytes: the source stream read into the packed vertices (target: at most
// 1.5). Position, normal and uv take the
// positions-and-normals kernels; all six channels the tangent kernels; both
// through the kernels TransformVerticesStrided picks.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Filters/Mesh/TransformVertices.h"

namespace
{
const unsigned kVertices = 100000;

struct Stream
{
    // Offsets in a stream of the wanted channels, packed in channel order.
    int position = 0, normal = -1, color = -1, uv = -1, uv2 = -1, tangent = -1;
    int stride = 0;
};

StridedChannel At(const std::vector<std::uint8_t>& bytes, int offset, int stride)
{
    return offset < 0 ? StridedChannel() : StridedChannel{bytes.data() + offset, stride};
}

void CompareWithMemcpy(benchmark::State& state, const Stream& stream,
                       VertexTransformKernels kernels = kVertexTransformWideKernels)
{
    std::vector<std::uint8_t> source(std::size_t(kVertices) * stream.stride + 16);
    for (std::size_t i = 0; i + 4 <= source.size(); i += 4)
    {
        const float value = float(i % 97) * 0.25f - 3.0f;
        std::memcpy(&source[i], &value, 4);
    }
    const int outStride =
        PackedVertexSize(stream.normal >= 0, stream.color >= 0, stream.uv >= 0, stream.uv2 >= 0, stream.tangent >= 0);
    std::vector<std::uint8_t> destination(std::size_t(kVertices) * outStride);
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(1.5f, 1.5f, 1.5f));
    matrix.m_Data[12] = 4.0f;
    const StridedChannel position = At(source, stream.position, stream.stride),
                         normal = At(source, stream.normal, stream.stride),
                         color = At(source, stream.color, stream.stride), uv = At(source, stream.uv, stream.stride),
                         uv2 = At(source, stream.uv2, stream.stride),
                         tangent = At(source, stream.tangent, stream.stride);
    benchmark_support::CompareWithReference(
        state,
        [&] {
            TransformVerticesStridedWith(kernels, position, normal, color, uv, uv2, tangent, destination.data(),
                                         matrix, kVertices, false);
            benchmark::DoNotOptimize(destination.data());
        },
        [&] {
            // The stream holds exactly the wanted channels, so it is as large as
            // the packed vertices.
            std::memcpy(destination.data(), source.data(), destination.size());
            benchmark::DoNotOptimize(destination.data());
        },
        double(kVertices));
}

void BM_TransformVerticesPositionNormalUV(benchmark::State& state)
{
    Stream stream;
    stream.normal = 12;
    stream.uv = 24;
    stream.stride = 32;
    CompareWithMemcpy(state, stream);
}
BENCHMARK(BM_TransformVerticesPositionNormalUV)->Unit(benchmark::kMicrosecond);

// The same through the 128-bit vector kernels, which the wide ones replace
// where the processor has AVX.
void BM_TransformVerticesPositionNormalUVVectorKernels(benchmark::State& state)
{
    Stream stream;
    stream.normal = 12;
    stream.uv = 24;
    stream.stride = 32;
    CompareWithMemcpy(state, stream, kVertexTransformVectorKernels);
}
BENCHMARK(BM_TransformVerticesPositionNormalUVVectorKernels)->Unit(benchmark::kMicrosecond);

void BM_TransformVerticesAllSixChannels(benchmark::State& state)
{
    Stream stream;
    stream.normal = 12;
    stream.color = 24;
    stream.uv = 28;
    stream.uv2 = 36;
    stream.tangent = 44;
    stream.stride = 60;
    CompareWithMemcpy(state, stream);
}
BENCHMARK(BM_TransformVerticesAllSixChannels)->Unit(benchmark::kMicrosecond);
} // namespace
