// The shape and look modules: the colour (a gradient over life) and size (a
// fitted curve) of 10^5 particles in ComputeRenderParticles against a plain
// loop of the same arithmetic on raw arrays (the floor: within 1.5); shape
// starts per second for each kind of shape; and the triangle pick of a
// 10^5-triangle mesh against a binary search of its area prefix sums.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Benchmarks/Runtime/Graphics/ParticleSystem/ParticleBenchmarkSystem.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// The benchmarks drive parts of a particle system directly, on buffers and meshes built from fixed
// seeds, so their input repeats from run to run. The drawing benchmark first checks that
// ComputeRenderParticles and a loop over raw copies give equal colours and sizes, then times them.
// The shape benchmark has no reference and reports a rate, while the pick benchmark runs
// PickTriangle and a binary search over the same targets. Both mesh cases set the shape's type,
// placement and mesh before FinishLoad, and destroy the system before the mesh it refers to.
const uint32_t kParticles = 100000;

// Particles of every age, with colours and sizes of their own.
void Fill(ParticleBuffer& p, uint32_t count)
{
    p.SetCount(count);
    ParticleRandom random(11);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The chained assignment clears velocity too, so the line that sets its z has to come
        // after it.
        p.position[i] = p.velocity[i] = p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.velocity[i].z = 1.0f;
        p.startLifetime[i] = 2.0f;
        p.lifetime[i] = 2.0f * RandomWordToFloat(random.Get());
        p.size[i] = 0.5f + RandomWordToFloat(random.Get());
        p.rotation[i] = 0.0f;
        p.randomSeed[i] = random.Get();
        // The top byte is forced to 255, and the other three stay random. In the modulation below,
        // a 255 here passes the gradient's byte through unchanged.
        p.color[i] = ColorRGBA8(random.Get() | 0xFF000000u);
    }
}

AnimationCurve::KeyframeType Key(float time, float value, float slope)
{
    AnimationCurve::KeyframeType key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

// ---- Colour and size while drawing ------------------------------------------------------------------
// The plain loop's fixed-point blend of two packed colours by f / 256.
inline uint32_t PlainBlend(uint32_t c0, uint32_t c1, uint32_t f)
{
    // Two channels are blended per multiplication, held 16 bits apart. The weights add up to 256,
    // so a channel's sum is at most 255 * 256 = 65280 and cannot carry into its neighbour. The
    // second pair is shifted down before the products and is left in its high position after them.
    // Going from 255 to 140 with f = 128 gives 50560 >> 8 = 197.
    const uint32_t g = 256u - f;
    return ((((c0 & 0x00FF00FFu) * g + (c1 & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu) |
           ((((c0 >> 8) & 0x00FF00FFu) * g + ((c1 >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u);
}

void BM_ColourAndSizeWhileDrawing(benchmark::State& state)
{
    ParticleSystem& system = MakeBenchmarkParticleSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, kParticles);
    // The demo's look: white, orange, clear over life; growing from 0.2 to 1.
    ColorModule& colour = system.GetColorModule();
    colour.enabled = true;
    colour.value.minMaxState = kMinMaxGradientGradient;
    Gradient& gradient = colour.value.maxGradient;
    gradient.m_NumColorKeys = gradient.m_NumAlphaKeys = 3;
    gradient.m_Keys[1] = ColorRGBA8(255, 140, 30, 255);
    gradient.m_Keys[2] = ColorRGBA8(255, 140, 30, 0);
    // Gradient times cover life in 16 bits: 32768 is the middle and 65535 the end.
    gradient.m_ColorTimes[1] = gradient.m_AlphaTimes[1] = 32768;
    gradient.m_ColorTimes[2] = gradient.m_AlphaTimes[2] = 65535;
    SizeModule& size = system.GetSizeModule();
    size.enabled = true;
    const AnimationCurve::KeyframeType keys[2] = {Key(0.0f, 0.2f, 0.8f), Key(1.0f, 1.0f, 0.8f)};
    size.value.maxCurve.AssignKeys(keys, keys + 2);
    size.value.minMaxState = kMinMaxCurve;
    // This has to follow the keys and the state, because the reference copies polyMax from the
    // result further down.
    size.value.BuildPolynomials();
    RenderParticleData data(kParticles);
    auto ours = [&] { system.ComputeRenderParticles(p, data, 0, kParticles); };

    // The same numbers from raw arrays.
    std::vector<uint32_t> plainColour(kParticles), outColour(kParticles);
    std::vector<float> plainSize(p.size.begin(), p.size.end()), outSize(kParticles);
    std::vector<float> lifetime(p.lifetime.begin(), p.lifetime.end());
    std::vector<float> startLifetime(p.startLifetime.begin(), p.startLifetime.end());
    for (uint32_t i = 0; i < kParticles; ++i)
        plainColour[i] = p.color[i].GetUInt32();
    OptimizedGradient list;
    // The reference reads the gradient in its optimized form, so building that list stays outside
    // the timed loop.
    gradient.BuildOptimized(list);
    const OptimizedPolynomialCurve fit = size.value.polyMax;
    auto reference = [&] {
        const uint32_t last = list.count - 1;
        for (uint32_t i = 0; i < kParticles; ++i)
        {
            const float start = startLifetime[i];
            // The unclamped age goes to the size curve, and the clamped one to the gradient.
            const float a = start > 0.0f ? (start - lifetime[i]) / start : 0.0f;
            const float clamped = a > 0.0f ? (a < 1.0f ? a : 1.0f) : 0.0f;
            // Adding 0.5 rounds to nearest: an age of 0.5 gives 32767.5 + 0.5 = 32768, which falls
            // right on the middle key.
            uint32_t t = uint32_t(clamped * 65535.0f + 0.5f);
            // Keeping t between the first and last key times also stops the unsigned subtraction
            // below from wrapping.
            t = t < list.times[0] ? list.times[0] : (t > list.times[last] ? list.times[last] : t);
            uint32_t k = 1;
            // k ends as the key that closes the segment. A t equal to a key's time stays in the
            // segment before it, and k never passes the last key.
            while (k < last && t > list.times[k])
                ++k;
            // The stored reciprocal replaces a division per particle, and the shift leaves f in
            // 256ths of the gap between the two keys.
            const uint32_t f = ((t - list.times[k - 1]) * list.reciprocals[k]) >> 16;
            const uint32_t g = PlainBlend(list.colors[k - 1].GetUInt32(), list.colors[k].GetUInt32(), f);
            const uint32_t c = plainColour[i];
            uint32_t modulated = 0;
            // The + 1 lets a gradient byte of 255 keep the particle's own value: 200 * 256 >> 8 is
            // 200. A gradient byte of 0 gives 0.
            for (int shift = 0; shift < 32; shift += 8)
                modulated |= ((((c >> shift) & 255u) * (((g >> shift) & 255u) + 1u)) >> 8) << shift;
            outColour[i] = modulated;
            const int s = a <= fit.splitTime ? 0 : 1;
            const float x = s == 0 ? a : a - fit.splitTime;
            const float* q = fit.segment[s];
            const float v = ((q[0] * x + q[1]) * x + q[2]) * x + q[3];
            // A curve value below zero counts as zero, so a size never turns negative.
            outSize[i] = plainSize[i] * (v > 0.0f ? v : 0.0f);
        }
        benchmark::DoNotOptimize(outColour.data());
        benchmark::DoNotOptimize(outSize.data());
    };
    // Both give the same colours and sizes.
    ours();
    reference();
    // Equality is exact, so the reference must keep the same rounding and order of operations as
    // the drawing code.
    for (uint32_t i = 0; i < kParticles; ++i)
        if (data.color[i].GetUInt32() != outColour[i] || data.size[i] != outSize[i])
        {
            state.SkipWithError("the plain loop computes other colours or sizes");
            break;
        }
    benchmark_support::CompareWithReference(state, ours, reference, kParticles);
    DestroyObjectChecked(&system.GetGameObject());
}
BENCHMARK(BM_ColourAndSizeWhileDrawing)->Unit(benchmark::kMicrosecond);

// ---- Shape starts ---------------------------------------------------------------------------------------
Mesh& MakeMesh(uint32_t triangles)
{
    StartParticleBenchmark();
    Mesh& mesh = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh.Reset();
    ParticleRandom random(21);
    // With 60000 vertices the largest index is 59999, which fits the 16-bit indices.
    std::vector<Vector3f> vertices(60000);
    for (Vector3f& v : vertices)
        v = Vector3f(RandomWordToFloat(random.Get()), RandomWordToFloat(random.Get()), RandomWordToFloat(random.Get()));
    std::vector<uint16_t> indices(size_t(triangles) * 3);
    for (uint16_t& index : indices)
        index = uint16_t(random.Get() % vertices.size());
    mesh.SetVertices(vertices.data(), vertices.size());
    mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTriangles);
    return mesh;
}

// Particles shaped per second, for each shape (the mesh on its triangles).
void BM_ShapeStarts(benchmark::State& state)
{
    ParticleSystem& system = MakeBenchmarkParticleSystem();
    ShapeModule& shape = system.GetShapeModule();
    shape.type = int(state.range(0));
    Mesh* mesh = nullptr;
    // Only the mesh shape needs a mesh; for the others the pointer stays null and the cleanup at
    // the end skips it.
    if (shape.type == ShapeModule::kMeshShape)
    {
        mesh = &MakeMesh(100000);
        shape.placementMode = ShapeModule::kTriangle;
        shape.mesh = PPtr<Mesh>(mesh->GetInstanceID());
        shape.FinishLoad(system, system.GetMainSettings());
    }
    ParticleBuffer& p = system.GetLiveBuffer();
    // Filling happens once, before the timed loop, so the rate covers Start alone.
    Fill(p, kParticles);
    const Matrix4x4f M;
    for (auto _ : state)
    {
        shape.Start(system.GetMainSettings(), system.GetRuntime(), p, M, 0);
        benchmark::DoNotOptimize(p.position.data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
    DestroyObjectChecked(&system.GetGameObject());
    if (mesh != nullptr)
        DestroyObjectChecked(mesh);
}
BENCHMARK(BM_ShapeStarts)
    ->Arg(ShapeModule::kSphere)
    ->Arg(ShapeModule::kCone)
    ->Arg(ShapeModule::kBox)
    ->Arg(ShapeModule::kConeVolume)
    ->Arg(ShapeModule::kMeshShape)
    ->Unit(benchmark::kMicrosecond);

// ---- The triangle pick ---------------------------------------------------------------------------------
void BM_TrianglePick(benchmark::State& state)
{
    ParticleSystem& system = MakeBenchmarkParticleSystem();
    Mesh& mesh = MakeMesh(100000);
    ShapeModule& shape = system.GetShapeModule();
    shape.type = ShapeModule::kMeshShape;
    shape.placementMode = ShapeModule::kTriangle;
    shape.mesh = PPtr<Mesh>(mesh.GetInstanceID());
    shape.FinishLoad(system, system.GetMainSettings());
    // The reference's own prefix sums of the same sorted areas.
    std::vector<float> sums;
    float sum = 0.0f;
    // The sums follow the order of meshTriangles, so a position in them is a triangle index that
    // can be set beside PickTriangle's.
    for (const EmitTriangle& triangle : shape.meshTriangles)
        sums.push_back(sum += triangle.area);
    std::vector<float> targets(4096);
    ParticleRandom random(31);
    // Scaling by totalArea spreads the targets over the same span as the sums, so larger triangles
    // are hit more often.
    for (float& target : targets)
        target = (1.0f - RandomWordToFloat(random.Get())) * shape.totalArea;
    // Both lambdas add to this one total, which keeps their picks in use; it may wrap, as its
    // value is not checked.
    uint32_t picked = 0;
    auto ours = [&] {
        for (float target : targets)
            picked += shape.PickTriangle(target);
        benchmark::DoNotOptimize(picked);
    };
    auto reference = [&] {
        for (float target : targets)
        {
            // The pick is the first triangle whose running sum reaches the target: with sums 1, 3
            // and 6, a target of 2.5 or of 3 gives index 1. A target beyond the last sum falls
            // back to triangle 0.
            const auto found = std::lower_bound(sums.begin(), sums.end(), target);
            picked += found != sums.end() ? uint32_t(found - sums.begin()) : 0u;
        }
        benchmark::DoNotOptimize(picked);
    };
    state.counters["triangles"] = double(shape.meshTriangles.size());
    // One run makes 4096 picks, and that count is passed along as the amount of work.
    benchmark_support::CompareWithReference(state, ours, reference, double(targets.size()));
    DestroyObjectChecked(&system.GetGameObject());
    DestroyObjectChecked(&mesh);
}
BENCHMARK(BM_TrianglePick)->Unit(benchmark::kMicrosecond);
} // namespace
