// The game's waypoint paths under the embedded runtime against the same
// arithmetic in C++, in the same run:
// - building a level's worth of paths (30 paths of 5 Bezier segments, each
//   segment's length integrated in 10000 tangent steps: 1.5 million steps),
//   with "build_ms" the managed build's milliseconds and "frames" that time
//   in 16.7 ms frames;
// - a mover's frame (the parameter at its fraction in 15 Runge-Kutta steps,
//   then the point and the tangent there), with "gc_bytes_per_frame" the
//   managed heap bytes the frames allocated (expected 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"

namespace
{
// ---- The managed side -----------------------------------------------------------------------------
MonoMethod* HostMethod(const char* name, int arguments)
{
    // Called for its effect alone, and before the lookup, which searches the images of the running
    // runtime.
    GameBenchmarkRuntime();
    return GameBenchmarkMethod("", "PathBenchmarkHost", name, arguments);
}

// ---- The C++ reference ----------------------------------------------------------------------------
const int kRoutes = 30;
const int kNodesPerRoute = 6;
// Distance of the two inner control points from their nodes, along each node's direction.
const float kHandle = 3.0f;
const float kIntegrationSteps = 10000.0f;
const int kFrames = 1000;

// A cubic Bezier segment with its constant factors multiplied in beforehand. MakeCurve has to fill
// it: the vectors come first, then the length, which is integrated from them.
struct ReferenceCurve
{
    Vector3f start, control1Times3, control2Times3, end;
    Vector3f startLeg, middleLeg, endLeg;
    float length = 0.0f;

    // Bernstein form; the 3s of the inner weights already sit in the control fields. At t = 0.5
    // the weights of the four points are 1/8, 3/8, 3/8 and 1/8.
    Vector3f Point(float t) const
    {
        const float s = 1.0f - t;
        return start * (s * s * s) + control1Times3 * (t * s * s) + control2Times3 * (t * t * s) + end * (t * t * t);
    }

    // The derivative of Point by t. The legs carry the factors 3, 6 and 3, so only the powers of s
    // and t remain.
    Vector3f Tangent(float t) const
    {
        const float s = 1.0f - t;
        return startLeg * (s * s) + middleLeg * (t * s) + endLeg * (t * t);
    }

    float Speed(float t) const { return Magnitude(Tangent(t)); }

    // Where the tangent vanishes, the length stands in as the speed, which keeps the division
    // finite: a stage is then h / length = u / steps, an even share of the parameter.
    float StageSpeed(float t) const
    {
        const float speed = Speed(t);
        return speed != 0.0f ? speed : length;
    }

    // Integrates dt/dd = 1 / speed from the segment's start, with h the distance covered in one
    // step. Needs a positive step count and the finished length; the result is not clamped to 1.
    float ParameterAtFraction(float u, int steps) const
    {
        const float h = u * length / float(steps);
        float t = 0.0f;
        for (int i = 0; i < steps; ++i)
        {
            const float k1 = h / StageSpeed(t);
            const float k2 = h / StageSpeed(t + k1 / 2.0f);
            const float k3 = h / StageSpeed(t + k2 / 2.0f);
            const float k4 = h / StageSpeed(t + k3);
            // The classic fourth-order weights: the two midpoint stages count double, and the six
            // shares are averaged.
            t += (k1 + 2.0f * k2 + 2.0f * k3 + k4) / 6.0f;
        }
        return t;
    }
};

// The managed host's routes: node i of route r at (10 i, 0, 4 (i mod 2) + r).
Vector3f NodePosition(int route, int i)
{
    // Node 3 of route 2 lies at (30, 0, 6): 4 for the odd index plus 2 for the route.
    return Vector3f(10.0f * float(i), 0.0f, 4.0f * float(i % 2) + float(route));
}

// Even nodes lean towards the odd row and odd nodes back again, so the path weaves between the
// two.
Vector3f NodeDirection(int i)
{
    return Normalize(Vector3f(1.0f, 0.0f, i % 2 == 0 ? 0.5f : -0.5f));
}

ReferenceCurve MakeCurve(const Vector3f& p0, const Vector3f& p1, const Vector3f& p2, const Vector3f& p3)
{
    ReferenceCurve curve;
    curve.start = p0;
    curve.end = p3;
    curve.control1Times3 = p1 * 3.0f;
    curve.control2Times3 = p2 * 3.0f;
    curve.startLeg = (p1 - p0) * 3.0f;
    curve.middleLeg = (p2 - p1) * 6.0f;
    curve.endLeg = (p3 - p2) * 3.0f;
    const float dt = 1.0f / kIntegrationSteps;
    float sum = 0.0f;
    // A left-hand sum of speed times step. Speed reads only the legs, so they must be set by now.
    // As t is itself a running float sum, rounding can shift the number of passes slightly from
    // 10000.
    for (float t = 0.0f; t < 1.0f; t += dt)
        sum += curve.Speed(t) * dt;
    curve.length = sum;
    return curve;
}

// Neighbouring segments share a node and its direction, one handle behind it and one ahead, so the
// tangent is continuous there: 3 x kHandle = 9 long on both sides.
std::vector<ReferenceCurve> BuildRoute(int route)
{
    std::vector<ReferenceCurve> segments;
    for (int i = 1; i < kNodesPerRoute; ++i)
        segments.push_back(MakeCurve(NodePosition(route, i - 1),
                                     NodePosition(route, i - 1) + NodeDirection(i - 1) * kHandle,
                                     NodePosition(route, i) - NodeDirection(i) * kHandle, NodePosition(route, i)));
    return segments;
}

float BuildReferencePaths()
{
    float total = 0.0f;
    for (int route = 0; route < kRoutes; ++route)
        for (const ReferenceCurve& segment : BuildRoute(route))
            total += segment.length;
    return total;
}

// The composite's conversion: the segment at the distance, its own
// Runge-Kutta conversion, then point and tangent in that segment.
Vector3f ReferenceFrame(const std::vector<ReferenceCurve>& segments, float totalLength, float u)
{
    float d = u * totalLength;
    size_t index = 0;
    float start = 0.0f;
    // A distance exactly on a boundary belongs to the next segment. The last segment is never
    // passed, so rounding at the path's end cannot run off the vector.
    while (index + 1 < segments.size() && d >= start + segments[index].length)
        start += segments[index++].length;
    const ReferenceCurve& segment = segments[index];
    // With segments 11 long and d = 25, two are skipped, start is 22 and the fraction is 3/11.
    const float t = segment.ParameterAtFraction((d - start) / segment.length, 15);
    // Adding the two makes the result depend on both, so neither calculation can be dropped.
    return segment.Point(t) + segment.Tangent(t);
}

// ---- The benchmarks -----------------------------------------------------------------------------
void BM_BuildThirtyPathsAgainstCpp(benchmark::State& state)
{
    MonoMethod* build = HostMethod("BuildPaths", 0);
    if (build == nullptr || CallGameBenchmarkStatic(build, nullptr) == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    // The cast relies on BuildPaths returning a boxed float; a change of its return type must be
    // matched here.
    float managedTotal = *static_cast<float*>(mono_object_unbox(CallGameBenchmarkStatic(build, nullptr)));
    float referenceTotal = 0.0f;
    benchmark_support::CompareWithReference(
        state, [&] { CallGameBenchmarkStatic(build, nullptr); },
        [&] { benchmark::DoNotOptimize(referenceTotal = BuildReferencePaths()); }, 1.0, 7);
    // Read only after the comparison, which sets this counter.
    const double buildMs = state.counters["ours_ns"] / 1e6;
    state.counters["build_ms"] = buildMs;
    // A build of 33.4 ms counts as 2 frames.
    state.counters["frames"] = buildMs / 16.7;
    // Both sides integrate the same curves.
    state.counters["length_difference"] = std::fabs(managedTotal - referenceTotal) / referenceTotal;
}
BENCHMARK(BM_BuildThirtyPathsAgainstCpp)->Unit(benchmark::kMillisecond);

void BM_MoverFrameCurveCallsAgainstCpp(benchmark::State& state)
{
    MonoMethod* frames = HostMethod("RunFrames", 1);
    int count = kFrames;
    // Mono takes a value-type argument by address, so count must outlive each call that uses this
    // array.
    void* arguments[1] = {&count};
    MonoObject* warm = frames != nullptr ? CallGameBenchmarkStatic(frames, arguments) : nullptr;
    if (warm == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    const std::vector<ReferenceCurve> route = BuildRoute(0);
    float totalLength = 0.0f;
    for (const ReferenceCurve& segment : route)
        totalLength += segment.length;
    long long allocated = 0;
    Vector3f sum(0.0f, 0.0f, 0.0f);
    benchmark_support::CompareWithReference(
        state,
        [&] {
            if (MonoObject* bytes = CallGameBenchmarkStatic(frames, arguments))
                allocated += *static_cast<long long*>(mono_object_unbox(bytes));
        },
        [&] {
            // The fractions run from 0 to 0.999, sweeping the whole route once in a batch.
            for (int frame = 0; frame < kFrames; ++frame)
                sum += ReferenceFrame(route, totalLength, float(frame % 1000) / 1000.0f);
            benchmark::DoNotOptimize(sum);
        },
        kFrames);
    count = kFrames;
    // One more batch, outside the timing, supplies the reported bytes; -1 marks a call that
    // returned nothing.
    MonoObject* bytes = CallGameBenchmarkStatic(frames, arguments);
    state.counters["gc_bytes_per_frame"] =
        bytes != nullptr ? double(*static_cast<long long*>(mono_object_unbox(bytes))) / kFrames : -1.0;
    benchmark::DoNotOptimize(allocated);
}
BENCHMARK(BM_MoverFrameCurveCallsAgainstCpp)->Unit(benchmark::kMicrosecond);
} // namespace
