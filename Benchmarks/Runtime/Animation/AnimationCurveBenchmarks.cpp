// The keyframed curve's evaluation against the floors it is judged by: a
// sample inside the cached segment against the bare cubic, a step to the
// next segment and a far jump (the binary search) against a direct Hermite
// evaluation from a known segment and from a standard search; and reading
// 200 curves of 100 keys against reading the same bytes as plain floats.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"

namespace
{
const int kKeyCount = 100;

AnimationCurve MakeCurve(int keys)
{
    AnimationCurve curve;
    for (int i = 0; i < keys; ++i)
        curve.AddKeySmoothed(float(i) * 0.5f, float((i * 7) % 11) * 0.25f);
    return curve;
}

// The Hermite value between two keys, as a caller with the keys at hand computes it.
OVANA_BENCHMARK_SCALAR_FUNCTION float Hermite(const Keyframe& l, const Keyframe& r, float t)
{
    const float dx = r.time - l.time;
    const float s = (t - l.time) / dx;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * l.value + (s3 - 2 * s2 + s) * l.outSlope * dx + (s3 - s2) * r.inSlope * dx +
           (-2 * s3 + 3 * s2) * r.value;
}

void BM_EvaluateInsideTheCachedSegment(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(kKeyCount);
    curve.Evaluate(10.1f);
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, 20, 21, 0.0f);
    float t = 10.0f;
    float sum = 0.0f;
    auto step = [&t] {
        t += 0.0001f;
        if (t >= 10.49f)
            t = 10.0f;
    };
    benchmark_support::CompareWithReference(
        state,
        [&] {
            sum += curve.Evaluate(t);
            step();
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            const float u = t - cache.time;
            sum += ((cache.coeff[0] * u + cache.coeff[1]) * u + cache.coeff[2]) * u + cache.coeff[3];
            step();
            benchmark::DoNotOptimize(sum);
        });
}
BENCHMARK(BM_EvaluateInsideTheCachedSegment);

void BM_EvaluateStepsToTheNextSegment(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(kKeyCount);
    const dynamic_array<Keyframe>& keys = curve.GetKeys();
    int segment = 0;
    float sum = 0.0f;
    benchmark_support::CompareWithReference(
        state,
        [&] {
            sum += curve.Evaluate(float(segment) * 0.5f + 0.25f);
            segment = segment + 1 < kKeyCount - 1 ? segment + 1 : 0;
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            sum += Hermite(keys[segment], keys[segment + 1], float(segment) * 0.5f + 0.25f);
            segment = segment + 1 < kKeyCount - 1 ? segment + 1 : 0;
            benchmark::DoNotOptimize(sum);
        });
}
BENCHMARK(BM_EvaluateStepsToTheNextSegment);

void BM_EvaluateFarJumpSearches(benchmark::State& state)
{
    AnimationCurve curve = MakeCurve(kKeyCount);
    const dynamic_array<Keyframe>& keys = curve.GetKeys();
    std::vector<float> times;
    for (const Keyframe& key : keys)
        times.push_back(key.time);
    // Each sample lands far from the one before, past the three-key walk.
    std::vector<float> samples;
    for (int i = 0; i < 64; ++i)
        samples.push_back(float((i * 37) % (kKeyCount - 1)) * 0.5f + 0.2f);
    size_t next = 0;
    float sum = 0.0f;
    benchmark_support::CompareWithReference(
        state,
        [&] {
            sum += curve.Evaluate(samples[next]);
            next = (next + 1) % samples.size();
            benchmark::DoNotOptimize(sum);
        },
        [&] {
            const float t = samples[next];
            const int upper = int(std::upper_bound(times.begin(), times.end(), t) - times.begin());
            sum += Hermite(keys[upper - 1], keys[upper], t);
            next = (next + 1) % samples.size();
            benchmark::DoNotOptimize(sum);
        });
}
BENCHMARK(BM_EvaluateFarJumpSearches);

// The same stream bytes as a curve's: the key count, 4 floats a key, two modes.
struct PlainCurveBytes
{
    std::vector<float> floats;
    int pre = 0;
    int post = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("m_Curve", floats);
        transfer.Transfer("m_PreInfinity", pre);
        transfer.Transfer("m_PostInfinity", post);
    }
};

template <class Curves>
void ReadAll(Curves& curves, ByteVector& bytes)
{
    MemoryCacheReader cache(bytes);
    StreamReadTransfer transfer;
    transfer.SetCacheReader(cache, 0, bytes.size());
    for (auto& curve : curves)
        curve.Transfer(transfer);
    transfer.End();
}

void BM_ReadCurves(benchmark::State& state)
{
    const int kCurves = 200;
    std::vector<AnimationCurve> written(kCurves, MakeCurve(kKeyCount));
    ByteVector keyBytes;
    {
        MemoryCacheWriter cache(keyBytes);
        StreamWriteTransfer transfer;
        transfer.SetCacheWriter(cache);
        for (AnimationCurve& curve : written)
            curve.Transfer(transfer);
        transfer.CompleteWriting();
    }
    // As floats the key count reads four times larger.
    ByteVector floatBytes = keyBytes;
    const size_t curveBytes = keyBytes.size() / kCurves;
    for (int c = 0; c < kCurves; ++c)
    {
        const int32_t floats = kKeyCount * 4;
        std::memcpy(floatBytes.data() + c * curveBytes, &floats, 4);
    }
    std::vector<AnimationCurve> curves(kCurves);
    std::vector<PlainCurveBytes> plain(kCurves);
    benchmark_support::CompareWithReference(
        state,
        [&] {
            ReadAll(curves, keyBytes);
            benchmark::DoNotOptimize(curves.data());
        },
        [&] {
            ReadAll(plain, floatBytes);
            benchmark::DoNotOptimize(plain.data());
        },
        double(kCurves));
}
BENCHMARK(BM_ReadCurves);
} // namespace
