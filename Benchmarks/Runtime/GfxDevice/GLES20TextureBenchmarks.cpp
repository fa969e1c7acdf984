// Texture traffic of the OpenGL ES 2.0 device against its floors, in the same
// run (the "ratio" counter): an RGBA 32 upload against a bare glTexImage2D of
// the same bytes, the ARGB 32 conversion of uploads against memcpy, and a
// 640 x 480 read-back into an image against a bare glReadPixels.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Runtime/GfxDevice/GLES20BenchmarkSupport.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Graphics/Image.h"

namespace
{
// Each benchmark gives the comparison helper two lambdas, the engine's path first and its floor
// second. Buffers, textures and images are created before that call, so the lambdas hold only the
// transfer or conversion. The two that need GL first create a headless device, which must outlive
// every GL call they make.
const int kTextureSize = 512;
// 512 x 512 x 4 is 1048576 bytes, so the megabyte count passed to the comparisons is exactly 1.
const double kTextureBytes = double(kTextureSize) * kTextureSize * 4;

void BM_RGBA32UploadAgainstBareTexImage(benchmark::State& state)
{
    HeadlessGLES20Device headless;
    // On failure the benchmark is already marked as skipped, so returning is enough.
    if (!headless.Create(state, 64, 64))
        return;
    std::vector<std::uint8_t> pixels(std::size_t(kTextureBytes), 0x7F);
    const TextureID ours = headless.device->CreateTextureID();
    GLuint bare = 0;
    glGenTextures(1, &bare);
    benchmark_support::CompareWithReference(
        state,
        [&] {
            headless.device->UploadTexture2D(ours, kTexDim2D, pixels.data(), int(pixels.size()), kTextureSize,
                                             kTextureSize, kTexFormatRGBA32, 1, 0, 0);
        },
        [&] {
            // Binding and unpack alignment are context state shared with the device's upload, so
            // the reference sets both on each call and does not rely on what the other side left.
            glBindTexture(GL_TEXTURE_2D, bare);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
        },
        kTextureBytes / (1024.0 * 1024.0));
    // Has to follow the comparison, which supplies ours_ns. As one call moves one megabyte, 500000
    // ns would give 2000 MB per second.
    state.counters["ours_MBps"] = 1e9 / state.counters["ours_ns"];
    // Both textures are deleted while the context still exists; headless destroys it on leaving
    // the scope.
    glDeleteTextures(1, &bare);
    headless.device->DeleteTexture(ours);
}
BENCHMARK(BM_RGBA32UploadAgainstBareTexImage)->Unit(benchmark::kMillisecond);

void BM_ARGB32ConversionAgainstMemcpy(benchmark::State& state)
{
    std::vector<std::uint8_t> source(std::size_t(kTextureBytes), 0x5A), destination(source.size());
    const int rowBytes = kTextureSize * 4;
    // Both formats take 4 bytes a pixel, so rows are 2048 bytes on either side and the memcpy
    // moves as many bytes as the conversion.
    const ImageReference from(kTextureSize, kTextureSize, rowBytes, kTexFormatARGB32, source.data());
    ImageReference to(kTextureSize, kTextureSize, rowBytes, kTexFormatRGBA32, destination.data());
    benchmark_support::CompareWithReference(
        state,
        [&] {
            to.BlitImage(from);
            benchmark::DoNotOptimize(destination.data());
        },
        [&] {
            std::memcpy(destination.data(), source.data(), source.size());
            benchmark::DoNotOptimize(destination.data());
        },
        kTextureBytes / (1024.0 * 1024.0));
}
BENCHMARK(BM_ARGB32ConversionAgainstMemcpy)->Unit(benchmark::kMillisecond);

// Straight into an RGBA 32 image (the GL's own read format), and into an RGB
// 565 one through the conversion buffer (counter "rgb565_ratio").
void BM_ReadbackAgainstBareReadPixels(benchmark::State& state)
{
    HeadlessGLES20Device headless;
    if (!headless.Create(state, 640, 480))
        return;
    const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    // One clear before timing is enough, since both sides only read the frame.
    headless.device->Clear(kGfxClearAll, color, 1.0f, 0);
    Image frame(640, 480, kTexFormatRGBA32);
    Image small(640, 480, kTexFormatRGB565);
    std::vector<std::uint8_t> bare(640 * 480 * 4);
    const auto readBare = [&] { glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, bare.data()); };
    benchmark_support::CompareWithReference(
        state, [&] { headless.device->ReadbackImage(frame, 0, 0, 640, 480, 0, 0); }, readBare);
    const auto readSmall = [&] { headless.device->ReadbackImage(small, 0, 0, 640, 480, 0, 0); };
    const double smallNs = benchmark_support::NanosecondsPerCall(20, readSmall);
    // The bare read is timed again, right after the 565 one and with the same first argument, so
    // this ratio does not mix in figures from the comparison above.
    const double bareNs = benchmark_support::NanosecondsPerCall(20, readBare);
    state.counters["rgb565_ratio"] = smallNs / bareNs;
}
BENCHMARK(BM_ReadbackAgainstBareReadPixels)->Unit(benchmark::kMillisecond);
} // namespace
