// Texture uploads of the OpenGL ES 1.1 device against their floor, in the
// same run (the "ratio" counter): an RGBA 32 upload through the device
// against a bare glTexImage2D of the same bytes on the same ES 1.1 context.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "PlatformDependent/Linux/HeadlessDisplay.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// Fills a 512 x 512 RGBA texture in two ways on one headless context: through the engine device,
// and by bind, alignment and glTexImage2D calls made straight on the function table. Both read the
// same pixel buffer, and each has its own texture name. The function table and the device are
// installed as globals that point at locals, so the setup runs display, table, device, and the
// globals are cleared before the function returns.
const int kTextureSize = 512;
const double kTextureBytes = double(kTextureSize) * kTextureSize * 4;

void BM_GLESRGBA32UploadAgainstBareTexImage(benchmark::State& state)
{
    HeadlessDisplay display;
    if (display.CreateContext(64, 64, GfxDisplay::kRequestGLES11) != GfxDisplay::kContextGLES11)
    {
        state.SkipWithError("no OpenGL ES 1.1 context");
        return;
    }
    GLESFunctions functions = MakeRealGLESFunctions(&display);
    SetGLESFunctions(&functions);
    std::unique_ptr<GfxDeviceGLES> device(CreateGfxDeviceGLES(display));
    SetGfxDevice(device.get());

    std::vector<std::uint8_t> pixels(std::size_t(kTextureBytes), 0x7F);
    const TextureID ours = device->CreateTextureID();
    GLuint bare = 0;
    functions.GenTextures(1, &bare);
    benchmark_support::CompareWithReference(
        state,
        [&] {
            device->UploadTexture2D(ours, kTexDim2D, pixels.data(), int(pixels.size()), kTextureSize, kTextureSize,
                                    kTexFormatRGBA32, 1, 0, 0);
        },
        [&] {
            // The device's upload works on the same context, and glTexImage2D fills whichever
            // texture is bound, so the bind has to be inside the timed call.
            functions.BindTexture(GL_TEXTURE_2D, bare);
            functions.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            functions.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                 pixels.data());
        },
        kTextureBytes / (1024.0 * 1024.0));
    // The amount passed above is 1048576 / 1048576 = 1, so the time stands for one MiB: 500000 ns
    // would give 2000.
    state.counters["ours_MBps"] = 1e9 / state.counters["ours_ns"];
    functions.DeleteTextures(1, &bare);
    device->DeleteTexture(ours);

    // The global pointer is cleared before its device is deleted, and the device goes while the
    // function table and the context still exist.
    SetGfxDevice(nullptr);
    device.reset();
    SetGLESFunctions(nullptr);
    display.Destroy();
    GetDeviceCapabilities() = DeviceCapabilities();
}
BENCHMARK(BM_GLESRGBA32UploadAgainstBareTexImage)->Unit(benchmark::kMillisecond);
} // namespace
