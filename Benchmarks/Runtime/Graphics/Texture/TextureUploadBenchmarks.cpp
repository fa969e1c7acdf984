// The upload of a texture of other than power-of-two size (500 x 300 RGBA 32:
// the scaled and the padded 512 x 512 copies derived, both uploaded) against
// a bare glTexImage2D of the texture's own bytes, in the same run (the
// "ratio" counter). "derive_ratio": the derivation alone (no device), against
// the same bare upload.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstring>

#include "Benchmarks/Runtime/GfxDevice/GLES20BenchmarkSupport.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace
{
const int kWidth = 500;
const int kHeight = 300;

Texture2D& NewTexture()
{
    static const bool started = [] {
        const ClassEntryFunction entries[] = {&RegisterClass_Texture2D};
        RegisterAllClasses(entries, 1);
        InitializeObjectModel();
        return true;
    }();
    (void)started;
    Object* object = CreateObjectFromClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    Texture2D& texture = *static_cast<Texture2D*>(object);
    texture.InitTexture(kWidth, kHeight, kTexFormatRGBA32, 0, 1);
    for (int i = 0; i < texture.GetCompleteImageSize(); ++i)
        texture.GetRawImageData()[i] = std::uint8_t(i * 7);
    return texture;
}

void BM_NonPowerOfTwoUploadAgainstBareTexImage(benchmark::State& state)
{
    HeadlessGLES20Device headless;
    if (!headless.Create(state, 64, 64))
        return;
    Texture2D& texture = NewTexture();
    GLuint bare = 0;
    glGenTextures(1, &bare);
    const auto bareUpload = [&] {
        glBindTexture(GL_TEXTURE_2D, bare);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.GetRawImageData());
    };
    const auto upload = [&] { texture.UploadTexture(true); };
    benchmark_support::CompareWithReference(state, upload, bareUpload,
                                            double(texture.GetCompleteImageSize()) / (1024.0 * 1024.0));

    // The derivation alone: the same upload to a device that drops what it is handed.
    NullGfxDevice null;
    SetGfxDevice(&null);
    auto derive = upload;
    const double deriveNs = benchmark_support::NanosecondsPerCall(10, derive);
    SetGfxDevice(headless.device.get());
    auto bareAgain = bareUpload;
    const double bareNs = benchmark_support::NanosecondsPerCall(10, bareAgain);
    state.counters["derive_ratio"] = deriveNs / bareNs;
    glDeleteTextures(1, &bare);
    DestroyEngineObject(&texture);
}
BENCHMARK(BM_NonPowerOfTwoUploadAgainstBareTexImage)->Unit(benchmark::kMillisecond);
} // namespace
