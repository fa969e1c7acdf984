// A 1280 x 720 camera frame through the capture controller (its rows copied
// bottom-up into the double buffer's back half at (width + 1) x 4 strides,
// then handed over) against one memcpy of the same bytes; a remote payload
// of 1000 keys made into its record against copying the payload.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "PlatformDependent/Linux/CameraCapture.h"
#include "PlatformDependent/Linux/NotificationRecords.h"

namespace
{
void BM_BottomUpFrameCopyAgainstOneMemcpy(benchmark::State& state)
{
    const int width = 1280, height = 720;
    // Four bytes a pixel with no row padding: 1280 x 4 = 5120 bytes a row, so 720 rows make
    // 3,686,400 bytes for both the source and the flat copy.
    const std::size_t bytesPerRow = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> source(bytesPerRow * height, 0x5a);
    std::vector<std::uint8_t> flat(source.size());
    CameraFrameBuffer buffer(width, height);
    MyAVController controller;
    controller.SetImageBuffer(&buffer);
    // The frame only points at the source's bytes, so the vector must stay alive and unresized
    // while the loops run.
    const CapturePixelBuffer frame{source.data(), width, height, bytesPerRow};
    auto ours = [&] {
        controller.CaptureOutputDidOutputSampleBuffer(frame);
        benchmark::DoNotOptimize(buffer.GetBackBuffer());
    };
    auto reference = [&] {
        std::memcpy(flat.data(), source.data(), source.size());
        benchmark::DoNotOptimize(flat.data());
        // Nothing reads the copied bytes, so the barrier makes the compiler treat them as observed
        // and keep the memcpy.
        benchmark::ClobberMemory();
    };
    benchmark_support::CompareWithReference(state, ours, reference);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
    // The buffer is a local handed over by address, so it is detached while both objects still
    // exist.
    controller.SetImageBuffer(nullptr);
}
BENCHMARK(BM_BottomUpFrameCopyAgainstOneMemcpy);

// Mixes value kinds: odd keys hold numbers and even ones text, so "key-1" is 1 and "key-2" is
// "value 2".
PlatformDictionary ThousandKeyPayload()
{
    PlatformDictionary aps;
    aps.Set("alert", PlatformValue::Text("Your turn"));
    aps.Set("badge", PlatformValue::Number(3));
    aps.Set("sound", PlatformValue::Text("chime.caf"));
    PlatformDictionary payload;
    payload.Set("aps", PlatformValue::Dictionary(aps));
    // Starts at 1 because "aps" is already the first key; 999 more make 1000 at the top level.
    for (int key = 1; key < 1000; ++key)
        payload.Set("key-" + std::to_string(key),
                    key % 2 ? PlatformValue::Number(key) : PlatformValue::Text("value " + std::to_string(key)));
    return payload;
}

// The payload is built once, outside the timed loops. Each loop's result is destroyed inside its
// lambda, so both sides also pay for the release.
void BM_ThousandKeyPayloadRecordAgainstCopyingIt(benchmark::State& state)
{
    const PlatformDictionary payload = ThousandKeyPayload();
    auto ours = [&] {
        RemoteNotificationRecord record = MakeRemoteNotificationRecord(payload);
        benchmark::DoNotOptimize(record);
    };
    auto reference = [&] {
        PlatformDictionary copy = payload;
        benchmark::DoNotOptimize(copy);
    };
    benchmark_support::CompareWithReference(state, ours, reference);
}
BENCHMARK(BM_ThousandKeyPayloadRecordAgainstCopyingIt);
} // namespace
