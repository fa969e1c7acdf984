// The modules that change how particles look and turn: each module's
// per-particle random number from the particle's seed and the module's own
// constant; colour over age and by speed (8-bit modulation, the fixed-point
// key lists, one fixed blend per particle in mode 3, a key list of one
// time); size over age and by speed; the rotation modules in the step;
// the texture sheet's frames; and the renderer drawing what they computed.
#include <cmath>
#include <functional>
#include <vector>

#include "ParticleDrawRecorder.h"
#include "ParticleTestEnvironment.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/Runtime/Graphics/ParticleSystem/ParticleCurves.h"

namespace
{
using ParticleLook = ParticleFixture;

// A straight curve from (0, from) to (1, to), with its fits.
void SetMaxCurveLine(MinMaxCurve& curve, float from, float to)
{
    const AnimationCurve::KeyframeType keys[2] = {Key(0.0f, from, to - from), Key(1.0f, to, to - from)};
    curve.maxCurve.AssignKeys(keys, keys + 2);
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 1.0f;
    // The keys, the mode and the scalar are written as plain members here, so the fits have to be
    // rebuilt by hand, and last. Otherwise they would still describe the keys from before.
    curve.BuildPolynomials();
}

// Two colour keys and two alpha keys, at times 0 and 1.
Gradient TwoKeys(ColorRGBA8 from, ColorRGBA8 to)
{
    // Sets no times or modes and relies on the defaults of a new Gradient for them. The alpha of
    // each colour serves as the alpha key.
    Gradient gradient;
    gradient.m_Keys[0] = from;
    gradient.m_Keys[1] = to;
    return gradient;
}

// count white particles of size 1 at rest, age 0 of a two-second life,
// particle i with the random seed 1000 + 7919 i.
void Fill(ParticleBuffer& p, uint32_t count)
{
    p.SetCount(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        p.position[i] = p.velocity[i] = p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.rotation[i] = 0.0f;
        p.size[i] = 1.0f;
        p.color[i] = ColorRGBA8(255, 255, 255, 255);
        // The spread seeds give the particles different random numbers, and being fixed they give
        // the same ones in every run.
        p.randomSeed[i] = 1000u + 7919u * i;
        // The lifetime counts down from the start lifetime, so equal values mean an age of 0.
        p.lifetime[i] = p.startLifetime[i] = 2.0f;
    }
}

// Age is a share of the life from 0 to 1. An age of 0.25 in a life of 2 leaves 1.5, and an age of
// 1 leaves nothing.
void SetAge(ParticleBuffer& p, uint32_t i, float age) { p.lifetime[i] = p.startLifetime[i] * (1.0f - age); }

// The drawn colour, size and frame of every particle of the system's live buffer.
struct Drawn
{
    std::vector<ColorRGBA8> color;
    std::vector<float> size;
    std::vector<float> frame; // empty without a sheet
};

// Computes into a scratch buffer and copies the results out, since the buffer's arrays end with
// this function. The system is const: its live particles keep their own colours and sizes, and the
// tests can draw again after changing a module.
Drawn Draw(const ParticleSystem& system)
{
    const ParticleBuffer& p = system.GetLiveBuffer();
    RenderParticleData data(p.Count());
    system.ComputeRenderParticles(p, data, 0, p.Count());
    Drawn drawn;
    drawn.color.assign(data.color, data.color + p.Count());
    drawn.size.assign(data.size, data.size + p.Count());
    if (data.frame != nullptr)
        drawn.frame.assign(data.frame, data.frame + p.Count());
    return drawn;
}

// Packs the four channels into one number, so that one comparison covers them all.
uint32_t Rgba(ColorRGBA8 c) { return c.GetUInt32(); }

// The module numbers as the rule defines them, computed here from a fresh
// generator rather than through the engine's shortcut.
uint32_t FirstWord(uint32_t seed) { return ParticleRandom(seed).Get(); }
// The low 23 bits divided by the largest value they can hold. Both ends are therefore possible: 0
// when no bit is set and exactly 1 when all are, a case the row test further down looks for.
float Fraction(uint32_t seed) { return float(FirstWord(seed) & 0x7FFFFF) * (1.0f / 8388607.0f); }
// The upper eight of the 23 bits that the fraction uses, so the byte and the fraction of one seed
// rise together.
int Byte(uint32_t seed) { return int((FirstWord(seed) >> 15) & 255); }
} // namespace

// ---- The per-particle numbers --------------------------------------------------------------------
TEST_F(ParticleLook, EachModuleDrawsFromTheParticleSeedPlusItsOwnConstant)
{
    // Each row names a module and its constant. The setUp makes the drawn or stepped result equal
    // to the random number, result reads it back for one particle, and expected gets the
    // particle's seed with the constant already added.
    struct Case
    {
        const char* module;
        uint32_t constant;
        // Switches the module on so that its result is its random number.
        std::function<void(ParticleSystem&)> setUp;
        std::function<float(ParticleSystem&, uint32_t)> result;
        std::function<float(uint32_t)> expected;
    };
    auto colourRed = [](ParticleSystem& s, uint32_t i) { return float(Draw(s).color[i].r); };
    auto drawnSize = [](ParticleSystem& s, uint32_t i) { return Draw(s).size[i]; };
    auto spin = [](ParticleSystem& s, uint32_t i) {
        ParticleBuffer& p = s.GetLiveBuffer();
        // The rotation modules add to the speed already there, so it is cleared first. Without
        // that, reading a particle twice would count its number twice.
        p.rotationalSpeed[i] = 0.0f;
        if (s.GetRotationModule().enabled)
            s.GetRotationModule().Update(s.GetMainSettings(), s.GetRuntime(), p, i, i + 1);
        if (s.GetRotationBySpeedModule().enabled)
            s.GetRotationBySpeedModule().Update(s.GetMainSettings(), s.GetRuntime(), p, i, i + 1);
        return p.rotationalSpeed[i];
    };
    auto drawnFrame = [](ParticleSystem& s, uint32_t i) { return Draw(s).frame[i]; };
    // Black to white by the random byte: floor(255 b / 256), unchanged by a white particle.
    auto byteShare = [](uint32_t seed) { return float((255 * Byte(seed)) / 256); };
    auto twoColours = [](MinMaxGradient& g) {
        g.minMaxState = kMinMaxGradientTwoColors;
        g.minColor = ColorRGBA8(0, 0, 0, 255);
        g.maxColor = ColorRGBA8(255, 255, 255, 255);
    };
    const Case cases[] = {
        {"ColorModule", 1494990940u,
         [&](ParticleSystem& s) {
             s.GetColorModule().enabled = true;
             twoColours(s.GetColorModule().value);
         },
         colourRed, byteShare},
        {"ColorBySpeedModule", 1089181156u,
         [&](ParticleSystem& s) {
             s.GetColorBySpeedModule().enabled = true;
             twoColours(s.GetColorBySpeedModule().value);
         },
         colourRed, byteShare},
        {"SizeModule", 0x8D2C8431u,
         [](ParticleSystem& s) {
             s.GetSizeModule().enabled = true;
             // Between 0 and 1 the curve's value is the fraction itself, and the particles have
             // size 1, so the drawn size is the module's random number.
             SetTwoConstants(s.GetSizeModule().value, 0.0f, 1.0f);
         },
         drawnSize, Fraction},
        {"SizeBySpeedModule", uint32_t(-209354897),
         [](ParticleSystem& s) {
             s.GetSizeBySpeedModule().enabled = true;
             SetTwoConstants(s.GetSizeBySpeedModule().value, 0.0f, 1.0f);
         },
         drawnSize, Fraction},
        {"RotationModule", 1793934638u,
         [](ParticleSystem& s) {
             s.GetRotationModule().enabled = true;
             SetTwoConstants(s.GetRotationModule().value, 0.0f, 1.0f);
         },
         spin, Fraction},
        {"RotationBySpeedModule", uint32_t(-557535583),
         [](ParticleSystem& s) {
             s.GetRotationBySpeedModule().enabled = true;
             SetTwoConstants(s.GetRotationBySpeedModule().value, 0.0f, 1.0f);
         },
         spin, Fraction},
        {"UVModule frame", 326370691u,
         [](ParticleSystem& s) {
             s.GetUVModule().enabled = true;
             // The upper bound stays below 1 because a frame of 1 wraps to the first tile. A
             // fraction of exactly 1 would otherwise come out as 0.
             SetTwoConstants(s.GetUVModule().frameOverTime, 0.0f, 0.999f);
         },
         drawnFrame, [](uint32_t seed) { return Fraction(seed) * 0.999f; }},
        // One column of four rows, the first tile of each: the row is the number.
        {"UVModule row", uint32_t(-1353703356),
         [](ParticleSystem& s) {
             // With four rows of one tile, row n starts at n / 4 of the sheet. A fraction of 0.6
             // gives floor(2.4) = 2 and so frame 0.5. The minimum with 3 in the expected value
             // keeps a fraction of 1 in the last row.
             UVModule& uv = s.GetUVModule();
             uv.enabled = true;
             uv.tilesX = 1;
             uv.tilesY = 4;
             uv.animationType = UVModule::kSingleRow;
             uv.randomRow = true;
             uv.frameOverTime.SetScalar(0.0f);
         },
         drawnFrame, [](uint32_t seed) { return std::fmin(std::floor(Fraction(seed) * 4.0f), 3.0f) * 0.25f; }},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeSystem(c.module);
        ParticleBuffer& p = system.GetLiveBuffer();
        // The rotation modules write nothing while this array is not in use, so it is switched on
        // for every case. The other modules do not need it.
        p.SetUsesRotationalSpeed();
        Fill(p, 64);
        c.setUp(system);
        // Each particle is tried on its own seed, so a module that gave all particles one number,
        // or took a neighbour's seed, would fail.
        for (uint32_t i = 0; i < 64; ++i)
            EXPECT_FLOAT_EQ(c.result(system, i), c.expected(p.randomSeed[i] + c.constant)) << c.module << " " << i;
    }
}

// ---- Colour ---------------------------------------------------------------------------------------------
TEST_F(ParticleLook, AConstantColourMultipliesEachChannel)
{
    ParticleSystem& system = MakeSystem();
    Fill(system.GetLiveBuffer(), 2);
    system.GetLiveBuffer().color[1] = ColorRGBA8(128, 64, 255, 100);
    ColorModule& colour = system.GetColorModule();
    colour.enabled = true;
    colour.value.maxColor = ColorRGBA8(255, 128, 0, 255);
    const Drawn drawn = Draw(system);
    // 255 x 129 >> 8 = 128; white leaves a channel as it was, black clears it.
    EXPECT_EQ(Rgba(drawn.color[0]), Rgba(ColorRGBA8(255, 128, 0, 255)));
    // Green is 64 x 129 = 8256, shifted by 8 to 32. Red and alpha meet a full 255, which counts as
    // 256 and leaves 128 and 100 as they were.
    EXPECT_EQ(Rgba(drawn.color[1]), Rgba(ColorRGBA8(128, 32, 0, 100)));
    // The particles themselves keep their colours.
    EXPECT_EQ(Rgba(system.GetLiveBuffer().color[0]), Rgba(ColorRGBA8(255, 255, 255, 255)));
}

TEST_F(ParticleLook, AGradientOverLifeIsSampledInFixedPoint)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 4);
    const float ages[] = {0.0f, 0.5f, 1.0f, 0.25f};
    for (uint32_t i = 0; i < 4; ++i)
        SetAge(p, i, ages[i]);
    ColorModule& colour = system.GetColorModule();
    colour.enabled = true;
    colour.value.minMaxState = kMinMaxGradientGradient;
    colour.value.maxGradient = TwoKeys(ColorRGBA8(0, 0, 0, 255), ColorRGBA8(255, 255, 255, 255));
    const Drawn drawn = Draw(system);
    // Half life: T 32768, step 257, f 128, so 0 + (255 x 128 >> 8) = 127; alpha stays 255.
    const uint8_t expected[] = {0, 127, 255, 63};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Rgba(drawn.color[i]), Rgba(ColorRGBA8(expected[i], expected[i], expected[i], 255))) << ages[i];
    // A falling gradient rounds the same way down: 255 - 128 at half life.
    colour.value.maxGradient = TwoKeys(ColorRGBA8(255, 255, 255, 255), ColorRGBA8(0, 0, 0, 0));
    // The product is negative here, and the shift rounds it down: -255 x 128 >> 8 is -128, not
    // -127, so the channel is 127 and alpha falls with it.
    EXPECT_EQ(Rgba(Draw(system).color[1]), Rgba(ColorRGBA8(127, 127, 127, 127)));
}

TEST_F(ParticleLook, TwoGradientsGiveEachParticleOneBlendForItsWholeLife)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 32);
    ColorModule& colour = system.GetColorModule();
    colour.enabled = true;
    colour.value.minMaxState = kMinMaxGradientTwoGradients;
    // Each gradient has the same colour at both ends, so age changes neither of them. Any change
    // of a particle's colour could then come only from its blend.
    colour.value.minGradient = TwoKeys(ColorRGBA8(255, 0, 0, 255), ColorRGBA8(255, 0, 0, 255));
    colour.value.maxGradient = TwoKeys(ColorRGBA8(0, 0, 255, 255), ColorRGBA8(0, 0, 255, 255));
    std::vector<uint32_t> atBirth;
    for (const ColorRGBA8& c : Draw(system).color)
        atBirth.push_back(Rgba(c));
    for (float age : {0.3f, 0.9f})
    {
        // Ageing the particles must not draw a new number: the blend depends on the seed, which
        // stays.
        for (uint32_t i = 0; i < p.Count(); ++i)
            SetAge(p, i, age);
        const Drawn later = Draw(system);
        for (uint32_t i = 0; i < p.Count(); ++i)
            EXPECT_EQ(Rgba(later.color[i]), atBirth[i]) << age << " " << i;
    }
    // Not the same blend for all: the particles' own numbers differ.
    std::sort(atBirth.begin(), atBirth.end());
    EXPECT_GT(std::unique(atBirth.begin(), atBirth.end()) - atBirth.begin(), 16);
}

TEST_F(ParticleLook, AKeyListOfOneTimeSamplesThatKeysColour)
{
    Gradient gradient;
    gradient.m_Keys[0] = ColorRGBA8(10, 200, 30, 128);
    gradient.m_Keys[1] = ColorRGBA8(250, 0, 0, 255);
    // Both keys share one time, in the colours and in the alphas. The build folds them into a
    // single entry, and the first key is the one kept.
    for (int k = 0; k < 2; ++k)
        gradient.m_ColorTimes[k] = gradient.m_AlphaTimes[k] = 30000;
    OptimizedGradient keys;
    gradient.BuildOptimized(keys);
    ASSERT_EQ(keys.count, 1u);
    // The ages lie on both sides of the key's time of 30000, half a life being 32768. Before and
    // after its only key the list must give that key's colour, without a division by the zero gap
    // between equal times.
    for (float a : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(Rgba(SampleGradientKeys(keys, a)), Rgba(ColorRGBA8(10, 200, 30, 128))) << a;
    // No key at all is white; an age that is not a number is age 0.
    keys.count = 0;
    EXPECT_EQ(Rgba(SampleGradientKeys(keys, 0.5f)), Rgba(ColorRGBA8(255, 255, 255, 255)));
    // Building anew also sets the count again, which the lines above had forced to 0.
    TwoKeys(ColorRGBA8(1, 2, 3, 4), ColorRGBA8(255, 255, 255, 255)).BuildOptimized(keys);
    EXPECT_EQ(Rgba(SampleGradientKeys(keys, std::nanf(""))), Rgba(ColorRGBA8(1, 2, 3, 4)));
}

TEST_F(ParticleLook, ColourBySpeedMapsTheRangeOntoTheGradient)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 4);
    // At rest, half way, past the range's end, and half through the animated velocity.
    p.velocity[1] = Vector3f(0.0f, 0.5f, 0.0f);
    // The speed is 5, five times the range's end, and is held at the end of the gradient.
    p.velocity[2] = Vector3f(3.0f, 4.0f, 0.0f);
    // The speed is that of the own and the animated velocity together, so a particle moved by its
    // animated velocity alone is coloured like one that flies by itself.
    p.animatedVelocity[3] = Vector3f(0.0f, 0.0f, 0.5f);
    ColorBySpeedModule& bySpeed = system.GetColorBySpeedModule();
    bySpeed.enabled = true;
    bySpeed.range = Vector2f(0.0f, 1.0f);
    bySpeed.value.minMaxState = kMinMaxGradientGradient;
    bySpeed.value.maxGradient = TwoKeys(ColorRGBA8(0, 0, 0, 255), ColorRGBA8(255, 255, 255, 255));
    const Drawn drawn = Draw(system);
    const uint8_t expected[] = {0, 127, 255, 127};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(drawn.color[i].r, expected[i]) << i;

    // The read keeps a width of 0.001 by lowering x.
    bySpeed.range = Vector2f(2.0f, 2.0f);
    // The mapping divides by the range's width, which must not be 0. This module makes room below
    // by lowering x; the rotation by speed further down raises y instead.
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(bySpeed.range.x, 1.999f);
    EXPECT_EQ(bySpeed.range.y, 2.0f);
}

TEST_F(ParticleLook, TheColourModulesApplyOneAfterTheOther)
{
    ParticleSystem& system = MakeSystem();
    Fill(system.GetLiveBuffer(), 1);
    system.GetColorModule().enabled = true;
    system.GetColorModule().value.maxColor = ColorRGBA8(255, 127, 255, 255);
    system.GetColorBySpeedModule().enabled = true;
    system.GetColorBySpeedModule().value.maxColor = ColorRGBA8(127, 255, 255, 0);
    // The second module multiplies what the first one left. Red is 255 x 128 >> 8 = 127, and green
    // keeps the 127 of the first module; if the second replaced the colour, green would be 255.
    EXPECT_EQ(Rgba(Draw(system).color[0]), Rgba(ColorRGBA8(127, 127, 255, 0)));
}

// ---- Size ------------------------------------------------------------------------------------------------
TEST_F(ParticleLook, SizeCurvesScaleTheDrawnSizeNeverBelowZero)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 3);
    for (uint32_t i = 0; i < 3; ++i)
        p.size[i] = 2.0f;
    SizeModule& size = system.GetSizeModule();
    size.enabled = true;
    // The start size 2 times -1 would be -2, a quad turned inside out, so the result is held at 0.
    size.value.SetScalar(-1.0f);
    for (float s : Draw(system).size)
        EXPECT_EQ(s, 0.0f);

    // Over age from 0 to 1: nothing at birth, the start size at the end.
    SetMaxCurveLine(size.value, 0.0f, 1.0f);
    const float ages[] = {0.0f, 0.5f, 1.0f};
    for (uint32_t i = 0; i < 3; ++i)
        SetAge(p, i, ages[i]);
    const Drawn drawn = Draw(system);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(drawn.size[i], 2.0f * ages[i], 1e-6f) << ages[i];
    // The drawn size of this particle was 1, but the stored one is still 2. Each draw starts from
    // the stored size, so the scaling does not pile up from frame to frame.
    EXPECT_EQ(p.size[1], 2.0f);

    // Two constants 1 and 2: a fixed factor in [1, 2] for the whole life.
    SetTwoConstants(size.value, 1.0f, 2.0f);
    // The start size is 2, so a factor in [1, 2] gives a drawn size in [2, 4]. Only the age
    // changes before the second draw, and the factor must not follow it.
    const float atBirth = Draw(system).size[0];
    SetAge(p, 0, 0.8f);
    EXPECT_EQ(Draw(system).size[0], atBirth);
    EXPECT_GE(atBirth, 2.0f);
    EXPECT_LE(atBirth, 4.0f);
}

TEST_F(ParticleLook, SizeBySpeedDrawsHalfAtHalfTheRangeAndFullPastIt)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 3);
    p.velocity[0] = Vector3f(5.0f, 0.0f, 0.0f);
    p.velocity[1] = Vector3f(0.0f, 20.0f, 0.0f);
    SizeBySpeedModule& bySpeed = system.GetSizeBySpeedModule();
    bySpeed.enabled = true;
    // Speed 5 is half of the range and draws at 0.5. Speed 20 is held at the end and draws at 1.
    // The third particle rests and maps to the curve's start, size 0.
    bySpeed.range = Vector2f(0.0f, 10.0f);
    SetMaxCurveLine(bySpeed.value, 0.0f, 1.0f);
    const Drawn drawn = Draw(system);
    EXPECT_NEAR(drawn.size[0], 0.5f, 1e-6f);
    EXPECT_NEAR(drawn.size[1], 1.0f, 1e-6f);
    EXPECT_NEAR(drawn.size[2], 0.0f, 1e-6f);
}

// ---- Rotation -----------------------------------------------------------------------------------------------
namespace
{
// One long-lived particle at rest, born at the end of the first frame.
ParticleSystem& OneSpinningParticle(ParticleSystem& system)
{
    // The burst at time 0 falls into the first frame, so the tests have to configure their modules
    // and call Frame once before there is a particle. The same system is returned, so the call can
    // wrap MakeSystem.
    system.GetInitialModule().startRotation.SetScalar(0.0f);
    system.GetInitialModule().startSpeed.SetScalar(0.0f);
    system.GetInitialModule().startLifetime.SetScalar(100.0f);
    EmissionModule& emission = system.GetEmissionModule();
    emission.burstCountUsed = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstCount[0] = 1;
    return system;
}
} // namespace

TEST_F(ParticleLook, PiRadiansASecondTurnHalfATurnAndStopOnceTheModuleIsOff)
{
    ParticleSystem& system = OneSpinningParticle(MakeSystem());
    RotationModule& rotation = system.GetRotationModule();
    rotation.enabled = true;
    rotation.value.SetScalar(kPI);
    Frame(0.02f);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    const ParticleBuffer& p = system.GetLiveBuffer();
    ASSERT_TRUE(p.usesRotationalSpeed);
    // The particle was born at the end of that frame, so it has not turned yet, and the fifty
    // frames that follow are exactly one second of turning.
    EXPECT_EQ(p.rotation[0], 0.0f);
    for (int frame = 0; frame < 50; ++frame)
        Frame(0.02f);
    EXPECT_NEAR(p.rotation[0], kPI, 1e-4f);
    // The stored angle must stay as it is, while the speed is cleared by the next step. If the old
    // speed stayed, the particle would keep turning at pi radians a second.
    rotation.enabled = false;
    const float turned = p.rotation[0];
    Frame(0.02f);
    Frame(0.02f);
    EXPECT_EQ(p.rotation[0], turned);
    EXPECT_EQ(p.rotationalSpeed[0], 0.0f);
}

TEST_F(ParticleLook, TheTwoRotationModulesAdd)
{
    ParticleSystem& system = OneSpinningParticle(MakeSystem());
    system.GetRotationModule().enabled = true;
    system.GetRotationModule().value.SetScalar(1.0f);
    system.GetRotationBySpeedModule().enabled = true;
    system.GetRotationBySpeedModule().value.SetScalar(2.0f);
    Frame(0.02f);
    Frame(0.02f);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    // The first frame gives birth and the second turns the particle once. The speed is 1 + 2,
    // built afresh in the step and not added to the previous step's sum, so the angle is 3 x 0.02
    // = 0.06.
    EXPECT_EQ(system.GetLiveBuffer().rotationalSpeed[0], 3.0f);
    EXPECT_NEAR(system.GetLiveBuffer().rotation[0], 3.0f * 0.02f, 1e-6f);
}

TEST_F(ParticleLook, RotationBySpeedRaisesTheRangeEndAndMapsSlowParticlesToItsStart)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    p.SetUsesRotationalSpeed();
    Fill(p, 2);
    p.velocity[0] = Vector3f(2.0f, 0.0f, 0.0f);
    p.velocity[1] = Vector3f(0.0f, 0.0f, 4.0f);
    RotationBySpeedModule& bySpeed = system.GetRotationBySpeedModule();
    bySpeed.range = Vector2f(3.0f, 3.0f);
    bySpeed.CheckConsistency();
    EXPECT_EQ(bySpeed.range.x, 3.0f);
    // The width of 0.001 is made by raising the end and keeping the start. The particle of speed 4
    // is then past the end and gets 7, while the one of speed 2 is below the start and gets 5.
    EXPECT_FLOAT_EQ(bySpeed.range.y, 3.001f);
    SetMaxCurveLine(bySpeed.value, 5.0f, 7.0f);
    // Update adds to the speeds, so they start at zero for the results to be the curve's values
    // alone.
    p.rotationalSpeed[0] = p.rotationalSpeed[1] = 0.0f;
    bySpeed.Update(system.GetMainSettings(), system.GetRuntime(), p, 0, 2);
    EXPECT_FLOAT_EQ(p.rotationalSpeed[0], 5.0f);
    EXPECT_FLOAT_EQ(p.rotationalSpeed[1], 7.0f);
}

TEST_F(ParticleLook, WithoutTheSpeedArrayTheRotationModulesWriteNothing)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 3);
    ASSERT_FALSE(p.usesRotationalSpeed);
    // The speed array is empty here while three particles exist. The modules have to notice that
    // before they index it.
    system.GetRotationModule().Update(system.GetMainSettings(), system.GetRuntime(), p, 0, 3);
    system.GetRotationBySpeedModule().Update(system.GetMainSettings(), system.GetRuntime(), p, 0, 3);
    EXPECT_TRUE(p.rotationalSpeed.empty());
    // An empty range changes nothing either.
    p.SetUsesRotationalSpeed();
    system.GetRotationModule().Update(system.GetMainSettings(), system.GetRuntime(), p, 3, 3);
    for (float speed : p.rotationalSpeed)
        EXPECT_EQ(speed, 0.0f);
}

TEST_F(ParticleLook, TheProceduralRotationAddsTheCurvesIntegralOverTheAge)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 3);
    const float ages[] = {0.0f, 0.5f, 1.0f};
    for (uint32_t i = 0; i < 3; ++i)
        SetAge(p, i, ages[i]);
    RotationModule& rotation = system.GetRotationModule();
    // 1 + a rad/s over a life of 2 s: turned through 2 (a + a^2 / 2).
    SetMaxCurveLine(rotation.value, 1.0f, 2.0f);
    // Time runs over the whole life of 2 s while the curve runs over 0 to 1, hence the factor 2.
    // At half the life the turn is 2 x (0.5 + 0.125) = 1.25 radians, at the end 3. The result is
    // added to the stored rotation, so the angles are cleared before the second call.
    rotation.Integrate(system.GetMainSettings(), p);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(p.rotation[i], 2.0f * (ages[i] + 0.5f * ages[i] * ages[i]), 1e-5f) << ages[i];
    // A curve of four keys has no fit: the general form gives the same.
    for (uint32_t i = 0; i < 3; ++i)
        p.rotation[i] = 0.0f;
    const AnimationCurve::KeyframeType keys[4] = {Key(0.0f, 1.0f, 1.0f), Key(0.25f, 1.25f, 1.0f),
                                                  Key(0.5f, 1.5f, 1.0f), Key(1.0f, 2.0f, 1.0f)};
    rotation.value.maxCurve.AssignKeys(keys, keys + 4);
    rotation.value.BuildPolynomials();
    // Makes sure the second half really takes the general form and does not repeat the fitted one.
    ASSERT_FALSE(rotation.value.polyValid);
    rotation.Integrate(system.GetMainSettings(), p);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(p.rotation[i], 2.0f * (ages[i] + 0.5f * ages[i] * ages[i]), 1e-5f) << ages[i];
}

// ---- The texture sheet ---------------------------------------------------------------------------------------
TEST_F(ParticleLook, ASingleRowRunsThroughThatRowsShareOfTheSheet)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 5);
    const float ages[] = {0.0f, 0.25f, 0.5f, 0.999f, 1.0f};
    for (uint32_t i = 0; i < 5; ++i)
        SetAge(p, i, ages[i]);
    UVModule& uv = system.GetUVModule();
    uv.enabled = true;
    uv.tilesX = 4;
    uv.tilesY = 2;
    uv.animationType = UVModule::kSingleRow;
    // With the random row off, rowIndex chooses the row, counted from 0.
    uv.randomRow = false;
    uv.rowIndex = 1;
    SetMaxCurveLine(uv.frameOverTime, 0.0f, 1.0f);
    const Drawn drawn = Draw(system);
    ASSERT_EQ(drawn.frame.size(), 5u);
    // The second row is the second half of the sheet; the end of life starts it again.
    const float expected[] = {0.5f, 0.625f, 0.75f, 0.9995f, 0.5f};
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(drawn.frame[i], expected[i], 1e-4f) << ages[i];
        EXPECT_GE(drawn.frame[i], 0.5f) << ages[i];
        EXPECT_LT(drawn.frame[i], 1.0f) << ages[i];
    }
    int tilesX = 0, tilesY = 0;
    system.GetUVTiles(tilesX, tilesY);
    EXPECT_EQ(tilesX, 4);
    EXPECT_EQ(tilesY, 2);
}

TEST_F(ParticleLook, ARandomRowFractionOfExactlyOneTakesTheLastRow)
{
    // A seed whose row number is 1 exactly (one in 2^23).
    uint32_t seed = 0;
    // Tries seeds in turn until all 23 bits of the generator's first word are set. With odds of
    // one in 2^23 this can take millions of tries, each of them a new generator and one draw.
    while (Fraction(seed + uint32_t(-1353703356)) != 1.0f)
        ++seed;
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 1);
    p.randomSeed[0] = seed;
    UVModule& uv = system.GetUVModule();
    uv.enabled = true;
    uv.tilesX = 2;
    // A fraction of 1 times three rows gives row 3, one past the last row 2. It has to be held at
    // 2 to stay on the sheet.
    uv.tilesY = 3;
    uv.animationType = UVModule::kSingleRow;
    uv.randomRow = true;
    uv.frameOverTime.SetScalar(0.0f);
    // The third row starts two thirds into the sheet; there is no fourth.
    EXPECT_NEAR(Draw(system).frame[0], 2.0f / 3.0f, 1e-6f);
}

TEST_F(ParticleLook, TheWholeSheetRepeatsItsCyclesAndTheEndOfLifeIsTheFirstTile)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 4);
    const float ages[] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (uint32_t i = 0; i < 4; ++i)
        SetAge(p, i, ages[i]);
    UVModule& uv = system.GetUVModule();
    uv.enabled = true;
    uv.cycles = 2.0f;
    SetMaxCurveLine(uv.frameOverTime, 0.0f, 1.0f);
    const Drawn drawn = Draw(system);
    // The curve's value times the two cycles, less its whole part: 0.25 gives 0.5, 0.5 gives 1 and
    // so 0, 0.75 gives 1.5 and so 0.5, and 1 gives 2 and so 0.
    const float expected[] = {0.5f, 0.0f, 0.5f, 0.0f};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_NEAR(drawn.frame[i], expected[i], 1e-6f) << ages[i];
}

TEST_F(ParticleLook, WithTheSheetOffFramesAreZeroAndTheSheetIsOneTile)
{
    ParticleSystem& system = MakeSystem();
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 3);
    UVModule& uv = system.GetUVModule();
    // The tile counts are set but the module stays off, so the system has to answer with one tile,
    // not with the numbers stored here.
    uv.tilesX = 4;
    uv.tilesY = 4;
    int tilesX = 0, tilesY = 0;
    system.GetUVTiles(tilesX, tilesY);
    EXPECT_EQ(tilesX, 1);
    EXPECT_EQ(tilesY, 1);
    // A frame array another system of the draw made keeps 0 for these particles.
    RenderParticleData data(3);
    float* frames = data.EnsureFrames(0);
    // Old values stand in for what another system might have left. The system without a sheet has
    // to overwrite its range with 0; skipping it would let 0.7 through and show a wrong tile.
    frames[0] = frames[1] = frames[2] = 0.7f;
    system.ComputeRenderParticles(p, data, 0, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(data.frame[i], 0.0f) << i;
}

// ---- Drawn -------------------------------------------------------------------------------------------------------
TEST_F(ParticleLook, TheRendererDrawsTheModulesColourSizeAndTile)
{
    ParticleDrawDevice device;
    SetGfxDevice(&device);
    GameObject& gameObject = CreateGameObject("Drawn", "ParticleSystem", nullptr);
    ParticleSystem& system = *FindComponent<ParticleSystem>(gameObject);
    ParticleSystemRenderer& renderer = *FindComponent<ParticleSystemRenderer>(gameObject);
    ParticleBuffer& p = system.GetLiveBuffer();
    Fill(p, 1);
    p.position[0] = Vector3f(0.0f, 0.0f, -10.0f);
    // Half the life puts the frame at 0.5. The constant colour and size do not depend on the age.
    SetAge(p, 0, 0.5f);
    system.GetColorModule().enabled = true;
    system.GetColorModule().value.maxColor = ColorRGBA8(255, 0, 255, 255);
    system.GetSizeModule().enabled = true;
    system.GetSizeModule().value.SetScalar(3.0f);
    UVModule& uv = system.GetUVModule();
    uv.enabled = true;
    uv.tilesX = uv.tilesY = 2;
    SetMaxCurveLine(uv.frameOverTime, 0.0f, 1.0f);
    ChannelAssigns channels;
    renderer.Render(0, channels);
    ASSERT_EQ(device.chunks.drawn.size(), 1u);
    const std::vector<ParticleQuadVertex>& quad = device.chunks.drawn[0].vertices;
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_EQ(Rgba(quad[0].color), Rgba(ColorRGBA8(255, 0, 255, 255)));
    // Size 3: corners 1.5 from the centre along each axis.
    EXPECT_NEAR(quad[1].position.x - quad[0].position.x, 3.0f, 1e-5f);
    // Half life of a 2 x 2 sheet: tile 2, the bottom-left one.
    EXPECT_EQ(quad[0].uv.x, 0.0f);
    // The frame 0.5 of four tiles is tile 2, first in the lower row. Rows count from the top but v
    // grows upwards, so this tile spans v from 0 to 0.5 and u from 0 to 0.5. Vertex 0 is its top
    // left corner and vertex 2 the opposite one.
    EXPECT_EQ(quad[0].uv.y, 0.5f);
    EXPECT_EQ(quad[2].uv.x, 0.5f);
    EXPECT_EQ(quad[2].uv.y, 0.0f);
    // The objects are swept while the recording device is still set. The device is a local of this
    // test, so the global pointer is cleared before it goes out of scope and later tests do not
    // reach a dead device.
    sweep.Sweep();
    SetGfxDevice(nullptr);
}
