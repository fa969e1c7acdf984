// The velocity, force and limit-velocity modules' step over 10^5
// particles, each against a plain structure-of-arrays loop of the same
// arithmetic (the floor: within 1.5), for constants and for fitted curves
// random between two lines; and the rebuild of a culled system of 10^4
// particles (the procedural synthesis of its window) against stepping the
// same window particle by particle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/Runtime/Graphics/ParticleSystem/ParticleBenchmarkSystem.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Graphics/ParticleSystem/ParticleModuleRandom.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// Three of the four benchmarks fill a system's live buffer, copy it into plain arrays, then run a
// module's Update and a hand-written loop from that same start. One untimed run of both comes
// first, and a compared component that is not exactly equal marks the benchmark as failed, so the
// timed ratio is between equal work. The plain loops therefore repeat the modules' random draws,
// curve evaluation and order of arithmetic. The fourth benchmark times whole Simulate calls of two
// systems set up alike but for the render mode.
const uint32_t kParticles = 100000;
const float kStep = 0.02f;

// When both slopes equal the rise over the run between two keys, the cubic between them becomes a
// straight line. SetCurve relies on this, so the caller has to pass that slope.
AnimationCurve::KeyframeType Key(float time, float value, float slope)
{
    AnimationCurve::KeyframeType key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

// Constant (kind 0), or random between the lines from low to high and from
// 0 to low (kind 1).
void SetCurve(MinMaxCurve& curve, int kind, float low, float high)
{
    // low plays no part here: a call with 0.5 and 1.0 gives the constant 1.0, which the plain
    // loops read back through scalar.
    if (kind == 0)
    {
        curve.SetScalar(high);
        return;
    }
    // The keys are one unit of time apart, so a slope is simply the difference of the two values.
    // With low 0.5 and high 1.0 the top line runs from 0.5 to 1.0 and the bottom one from 0 to
    // 0.5, so a particle at age 0.5 gets a value between 0.25 and 0.75.
    const AnimationCurve::KeyframeType top[2] = {Key(0.0f, low, high - low), Key(1.0f, high, high - low)};
    const AnimationCurve::KeyframeType bottom[2] = {Key(0.0f, 0.0f, low), Key(1.0f, low, low)};
    curve.maxCurve.AssignKeys(top, top + 2);
    curve.minCurve.AssignKeys(bottom, bottom + 2);
    curve.minMaxState = kMinMaxTwoCurves;
    // A scalar of 1 lets the key values stand as they are. The plain loops use polyMax and polyMin
    // with no factor of their own, so another scalar could make the two sides differ.
    curve.SetScalar(1.0f);
}

// Particles of every age, moving fast.
void Fill(ParticleBuffer& p)
{
    p.SetCount(kParticles);
    // Two words are drawn per particle, the lifetime's first and the seed second. Adding or
    // reordering draws changes the whole set.
    ParticleRandom random(11);
    for (uint32_t i = 0; i < kParticles; ++i)
    {
        p.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.velocity[i] = Vector3f(3.0f, 4.0f, 12.0f);
        p.animatedVelocity[i] = Vector3f(0.0f, 0.5f, 0.0f);
        p.startLifetime[i] = 2.0f;
        // lifetime is the time left, not the time lived: 0.5 left of 2 is an age of 0.75 in
        // PlainAge.
        p.lifetime[i] = 2.0f * RandomWordToFloat(random.Get());
        p.randomSeed[i] = random.Get();
    }
}

// ---- The plain loops ------------------------------------------------------------------------
struct PlainParticles
{
    std::vector<float> vx, vy, vz, ax, ay, az, lifetime, startLifetime;
    std::vector<uint32_t> seed;
    // The copy has to be taken after Fill and before the module's first Update, since both sides
    // must start from the same values. From then on the arrays and the buffer change apart.
    explicit PlainParticles(const ParticleBuffer& p)
    {
        for (uint32_t i = 0; i < p.Count(); ++i)
        {
            vx.push_back(p.velocity[i].x);
            vy.push_back(p.velocity[i].y);
            vz.push_back(p.velocity[i].z);
            ax.push_back(p.animatedVelocity[i].x);
            ay.push_back(p.animatedVelocity[i].y);
            az.push_back(p.animatedVelocity[i].z);
            lifetime.push_back(p.lifetime[i]);
            startLifetime.push_back(p.startLifetime[i]);
            seed.push_back(p.randomSeed[i]);
        }
    }
};

// A two-segment fit's coefficients, evaluated as a plain loop would.
struct PlainFit
{
    // The coefficients run from the cube down to the constant, the order in which operator() uses
    // them.
    float k[2][4];
    float split;
    explicit PlainFit(const OptimizedPolynomialCurve& fit) : split(fit.splitTime)
    {
        for (int s = 0; s < 2; ++s)
            for (int c = 0; c < 4; ++c)
                k[s][c] = fit.segment[s][c];
    }
    float operator()(float t) const
    {
        // The second segment's polynomial is in time since the split. With a split of 0.4, t = 0.4
        // still uses segment 0 with x = 0.4, while t = 0.6 uses segment 1 with x = 0.2.
        const int s = t <= split ? 0 : 1;
        const float x = s == 0 ? t : t - split;
        return ((k[s][0] * x + k[s][1]) * x + k[s][2]) * x + k[s][3];
    }
};

// The factor is just above 2^-23, so the largest 23-bit value, 0x7FFFFF, rounds to exactly 1. Both
// 0 and 1 can therefore occur.
inline float Fraction(uint32_t word) { return float(word & 0x7FFFFFu) * 0x1.000002p-23f; }

// The three fractions of a seed, as the modules draw them.
inline void PlainFractions(uint32_t seed, float& rx, float& ry, float& rz)
{
    // A multiply and add, modulo 2^32, spreads one seed over the four words of a xorshift state.
    // Three outputs use up x, y and z as the oldest words, while w, a and b serve in turn as the
    // newest, so the state never has to be shifted along. The steps must match the modules' bit
    // for bit, or the equality checks fail.
    uint32_t x = seed, y = x * 1812433253u + 1u, z = y * 1812433253u + 1u, w = z * 1812433253u + 1u;
    uint32_t t = x ^ (x << 11);
    const uint32_t a = w ^ (w >> 19) ^ t ^ (t >> 8);
    t = y ^ (y << 11);
    const uint32_t b = a ^ (a >> 19) ^ t ^ (t >> 8);
    t = z ^ (z << 11);
    const uint32_t c = b ^ (b >> 19) ^ t ^ (t >> 8);
    rx = Fraction(a);
    ry = Fraction(b);
    rz = Fraction(c);
}

// Age runs from 0 at birth to 1 when no lifetime is left. A start lifetime of zero gives 0 instead
// of a division by zero.
inline float PlainAge(const PlainParticles& q, uint32_t i)
{
    const float start = q.startLifetime[i];
    return start > 0.0f ? (start - q.lifetime[i]) / start : 0.0f;
}

// The three curves of a module, as the plain loop holds them.
struct PlainAxes
{
    PlainFit high[3], low[3];
    explicit PlainAxes(const MinMaxCurve* curves[3])
        : high{PlainFit(curves[0]->polyMax), PlainFit(curves[1]->polyMax), PlainFit(curves[2]->polyMax)},
          low{PlainFit(curves[0]->polyMin), PlainFit(curves[1]->polyMin), PlainFit(curves[2]->polyMin)}
    {
    }
    // The offset must be the seed constant of the module under test, or other fractions come out.
    // For velocity.x at age 0.5 the high line gives 0.75 and the low one 0.25, so rx = 0.2 yields
    // 0.15 + 0.2 = 0.35.
    void Evaluate(float t, uint32_t seed, uint32_t offset, float& x, float& y, float& z) const
    {
        float rx, ry, rz;
        PlainFractions(seed + offset, rx, ry, rz);
        // Rewriting the blend as low + (high - low) * r would round differently, and the results
        // are compared for equality.
        x = high[0](t) * rx + low[0](t) * (1.0f - rx);
        y = high[1](t) * ry + low[1](t) * (1.0f - ry);
        z = high[2](t) * rz + low[2](t) * (1.0f - rz);
    }
};

// ---- Velocity and force --------------------------------------------------------------------------------
void BM_VelocityOverLifetime(benchmark::State& state)
{
    const int kind = int(state.range(0));
    ParticleSystem& system = MakeBenchmarkParticleSystem();
    VelocityModule& velocity = system.GetVelocityModule();
    SetCurve(velocity.x, kind, 0.5f, 1.0f);
    SetCurve(velocity.y, kind, 1.0f, 2.0f);
    SetCurve(velocity.z, kind, -1.0f, 0.25f);
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p);
    PlainParticles q(p);
    const MinMaxCurve* curves[3] = {&velocity.x, &velocity.y, &velocity.z};
    const PlainAxes axes(curves);
    const float cx = velocity.x.scalar, cy = velocity.y.scalar, cz = velocity.z.scalar;
    auto ours = [&] {
        // Update is called directly, so no step of the system ages the particles between runs. The
        // added velocities pile up from run to run, as they do in the reference.
        velocity.Update(system.GetMainSettings(), system.GetRuntime(), p, 0, kParticles);
        benchmark::DoNotOptimize(p.animatedVelocity.data());
    };
    auto reference = [&] {
        // kind is tested once, outside the loops, which leaves the constant case as bare
        // additions.
        if (kind == 0)
            for (uint32_t i = 0; i < kParticles; ++i)
            {
                q.ax[i] += cx;
                q.ay[i] += cy;
                q.az[i] += cz;
            }
        else
            for (uint32_t i = 0; i < kParticles; ++i)
            {
                float x, y, z;
                axes.Evaluate(PlainAge(q, i), q.seed[i], kVelocityModuleSeed, x, y, z);
                q.ax[i] += x;
                q.ay[i] += y;
                q.az[i] += z;
            }
        benchmark::DoNotOptimize(q.ax.data());
    };
    // Both add the same velocities.
    ours();
    reference();
    for (uint32_t i = 0; i < kParticles; ++i)
        if (p.animatedVelocity[i].x != q.ax[i] || p.animatedVelocity[i].z != q.az[i])
        {
            // SkipWithError marks the benchmark as failed but does not return, so the break ends
            // the scan and control still reaches the destruction below.
            state.SkipWithError("the plain loop adds other velocities");
            break;
        }
    benchmark_support::CompareWithReference(state, ours, reference, kParticles);
    // velocity and p refer into the system and the lambdas use them, so this has to follow the
    // last call of either.
    DestroyObjectChecked(&system.GetGameObject());
}
// The argument is SetCurve's kind: 0 times constants, 1 times the fitted curves.
BENCHMARK(BM_VelocityOverLifetime)->ArgName("fitted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ForceOverLifetime(benchmark::State& state)
{
    const int kind = int(state.range(0));
    ParticleSystem& system = MakeBenchmarkParticleSystem();
    ForceModule& force = system.GetForceModule();
    SetCurve(force.x, kind, 0.5f, 1.0f);
    SetCurve(force.y, kind, -9.0f, -4.0f);
    SetCurve(force.z, kind, -1.0f, 0.25f);
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p);
    PlainParticles q(p);
    const MinMaxCurve* curves[3] = {&force.x, &force.y, &force.z};
    const PlainAxes axes(curves);
    const float cx = force.x.scalar, cy = force.y.scalar, cz = force.z.scalar;
    auto ours = [&] {
        // This module takes the step and changes velocity, not animatedVelocity: a constant force
        // of 1 adds 0.02 to x per run.
        force.Update(system.GetMainSettings(), system.GetRuntime(), p, 0, kParticles, kStep);
        benchmark::DoNotOptimize(p.velocity.data());
    };
    auto reference = [&] {
        if (kind == 0)
            for (uint32_t i = 0; i < kParticles; ++i)
            {
                q.vx[i] += cx * kStep;
                q.vy[i] += cy * kStep;
                q.vz[i] += cz * kStep;
            }
        else
            for (uint32_t i = 0; i < kParticles; ++i)
            {
                float x, y, z;
                axes.Evaluate(PlainAge(q, i), q.seed[i], kForceModuleSeed, x, y, z);
                q.vx[i] += x * kStep;
                q.vy[i] += y * kStep;
                q.vz[i] += z * kStep;
            }
        benchmark::DoNotOptimize(q.vx.data());
    };
    ours();
    reference();
    for (uint32_t i = 0; i < kParticles; ++i)
        if (p.velocity[i].x != q.vx[i] || p.velocity[i].y != q.vy[i])
        {
            state.SkipWithError("the plain loop adds other forces");
            break;
        }
    benchmark_support::CompareWithReference(state, ours, reference, kParticles);
    DestroyObjectChecked(&system.GetGameObject());
}
BENCHMARK(BM_ForceOverLifetime)->ArgName("fitted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- The limit ----------------------------------------------------------------------------------------------
void BM_LimitVelocity(benchmark::State& state)
{
    const int kind = int(state.range(0));
    ParticleSystem& system = MakeBenchmarkParticleSystem();
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.dampen = 0.5f;
    // With curves, the limit lies between a line from 4 to 8 and one from 0 to 4. It stays at or
    // below 8, under the filled particles' speed of about 13.16, so the damping branch is the one
    // timed.
    SetCurve(limit.magnitude, kind, 4.0f, 8.0f);
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p);
    PlainParticles q(p);
    const PlainFit high(limit.magnitude.polyMax), low(limit.magnitude.polyMin);
    const float constant = limit.magnitude.scalar, dampen = limit.dampen;
    // The speeds stay above the limit run after run: each run starts them again.
    auto ours = [&] {
        // This refill is timed, and the reference pays for the same one. Without it a second run
        // would start from speeds already damped towards the limit.
        for (uint32_t i = 0; i < kParticles; ++i)
            p.velocity[i] = Vector3f(3.0f, 4.0f, 12.0f);
        limit.Update(system.GetMainSettings(), system.GetRuntime(), p, 0, kParticles);
        benchmark::DoNotOptimize(p.velocity.data());
    };
    auto reference = [&] {
        for (uint32_t i = 0; i < kParticles; ++i)
        {
            q.vx[i] = 3.0f;
            q.vy[i] = 4.0f;
            q.vz[i] = 12.0f;
        }
        for (uint32_t i = 0; i < kParticles; ++i)
        {
            // The limit applies to the stored and animated velocities together. The animated part
            // is taken off again at the end, so that adding it back gives the limited velocity.
            const float tx = q.vx[i] + q.ax[i], ty = q.vy[i] + q.ay[i], tz = q.vz[i] + q.az[i];
            const float speed = std::sqrt(tx * tx + ty * ty + tz * tz);
            float dx = 0.0f, dy = 0.0f, dz = 0.0f;
            // Near rest the direction stays zero, which avoids dividing by a vanishing speed.
            if (speed > 1e-5f)
            {
                dx = tx / speed;
                dy = ty / speed;
                dz = tz / speed;
            }
            float l = constant;
            if (kind != 0)
            {
                // A single limit needs a single fraction, so the first word of the seed's sequence
                // is enough.
                const float r = Fraction(FirstRandomWordForSeed(q.seed[i] + kClampVelocityModuleSeed));
                const float t = PlainAge(q, i);
                l = high(t) * r + low(t) * (1.0f - r);
            }
            l = l < 0.0f ? 0.0f : l;
            // dampen sets how much of the excess goes in one run. Speed 13.16 with limit 8 and
            // dampen 0.5 becomes 4 + 6.58 = 10.58; a dampen of 1 would land on the limit at once.
            const float s = speed > l ? l * dampen + (1.0f - dampen) * speed : speed;
            q.vx[i] = dx * s - q.ax[i];
            q.vy[i] = dy * s - q.ay[i];
            q.vz[i] = dz * s - q.az[i];
        }
        benchmark::DoNotOptimize(q.vx.data());
    };
    ours();
    reference();
    for (uint32_t i = 0; i < kParticles; ++i)
        if (p.velocity[i].x != q.vx[i] || p.velocity[i].z != q.vz[i])
        {
            state.SkipWithError("the plain loop limits to other velocities");
            break;
        }
    benchmark_support::CompareWithReference(state, ours, reference, kParticles);
    DestroyObjectChecked(&system.GetGameObject());
}
BENCHMARK(BM_LimitVelocity)->ArgName("fitted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- The rebuild --------------------------------------------------------------------------------------------
// 10^4 particles alive at any time (2000 a second for 5 s), with a velocity
// and a force; the reference system's stretched renderer keeps it from the
// procedural path, so its restart steps the same window.
ParticleSystem& MakeBusySystem(bool stepped)
{
    ParticleSystem& system = MakeBenchmarkParticleSystem();
    system.GetMainSettings().lengthInSec = 7.0f;
    system.GetInitialModule().startLifetime.SetScalar(5.0f);
    system.GetInitialModule().startSpeed.SetScalar(2.0f);
    // The cap lies well above the 10^4 particles alive, so it does not hold back the emission.
    system.GetInitialModule().maxNumParticles = 20000;
    system.GetEmissionModule().rate.SetScalar(2000.0f);
    VelocityModule& velocity = system.GetVelocityModule();
    // The modules are switched on here because Simulate steps the whole system, whereas the
    // benchmarks above call Update themselves.
    velocity.enabled = true;
    velocity.x.SetScalar(0.0f);
    velocity.y.SetScalar(1.0f);
    velocity.z.SetScalar(0.0f);
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    SetCurve(force.x, 1, 0.5f, 1.0f);
    force.y.SetScalar(0.0f);
    force.z.SetScalar(0.0f);
    // This is worked out after the curves are set, so the flag belongs to these settings and not
    // to the defaults.
    system.GetRuntime().isProcedural = system.IsProcedural();
    system.GetRuntime().settingsChanged = false;
    if (stepped)
        FindComponent<ParticleSystemRenderer>(system.GetGameObject())
            ->SetRenderMode(ParticleSystemRenderer::kStretchedBillboard);
    return system;
}

void BM_RebuildCulledSystem(benchmark::State& state)
{
    ParticleSystem& rebuilt = MakeBusySystem(false);
    ParticleSystem& stepped = MakeBusySystem(true);
    // If both systems took the same path, the ratio would say nothing about the rebuild.
    if (!rebuilt.CanCull() || stepped.CanCull())
        state.SkipWithError("the systems do not take the paths compared");
    // The state 100 s on, as an uncull asks for it.
    const float T = 100.0f;
    // With a 5 s lifetime, the particles alive at 100 s were born after 95 s. Passing true
    // restarts the system, so a run does not build on the one before.
    auto ours = [&] { rebuilt.Simulate(T, true); };
    auto reference = [&] { stepped.Simulate(T, true); };
    ours();
    reference();
    // Particle values are not compared here; the two counts, read after one run of both, show
    // whether the systems hold similar numbers.
    state.counters["particles"] = double(rebuilt.GetParticleCount());
    state.counters["stepped_particles"] = double(stepped.GetParticleCount());
    benchmark_support::CompareWithReference(state, ours, reference, 1.0, 5);
    DestroyObjectChecked(&rebuilt.GetGameObject());
    DestroyObjectChecked(&stepped.GetGameObject());
}
BENCHMARK(BM_RebuildCulledSystem)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
