// Lights as shader constants: the harmonics of ambient and folded lights,
// the forward base pass's vertex-light constants and keyword, the
// fixed-function lights, and the light-probe interpolation.
#include <cmath>

#include "LightTestSupport.h"
#include "Runtime/Camera/LightConstants.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

namespace
{
// The helpers read and write the active built-in parameter values, the same store that the setup
// functions under test fill, so no result is handed back directly. Enabled keywords are shared in
// the same way, which is why tests that switch one on also switch it off before they end.
class LightConstants : public LightFixture
{
protected:
    // Coefficients are interleaved by channel, term * 3 + channel, so the first three entries are
    // the constant term of red, green and blue. Both fades are 1, which stands for no fading, and
    // the zeroed rest means no main light and no counted lights.
    static ObjectLightBlock AmbientBlock(const ColorRGBAf& ambient)
    {
        ObjectLightBlock block = {};
        block.sh[0] = ambient.r * kAmbientSHScale;
        block.sh[1] = ambient.g * kAmbientSHScale;
        block.sh[2] = ambient.b * kAmbientSHScale;
        block.pixelFade = 1.0f;
        block.vertexFade = 1.0f;
        return block;
    }

    // Resolves the name to its index first, so a name that is not a built-in vector shows up as a
    // failed expectation carrying that name.
    static Vector4f Builtin(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(IsBuiltinVectorParam(name, index)) << name;
        return GetActiveBuiltinParamValues().GetVectorParam(static_cast<BuiltinShaderVectorParam>(index));
    }

    // Plants a recognisable value so that a test can tell whether a setup call wrote the slot. The
    // name must be a known built-in vector.
    static void SetBuiltin(const char* name, const Vector4f& value)
    {
        int index = -1;
        IsBuiltinVectorParam(name, index);
        GetActiveBuiltinParamValues().SetVectorParam(static_cast<BuiltinShaderVectorParam>(index), value);
    }

    // A block header with its lights behind it, as the selection lays it out.
    struct BlockWithLights
    {
        // The header has to stay first with the pointers right behind it: the setup function is
        // given only the header and reaches the lights from there.
        ObjectLightBlock header;
        Light* lights[4];
    };
};

// ---- Coefficients -------------------------------------------------------------------------------
TEST_F(LightConstants, AmbientAloneSetsOnlyTheConstantTerms)
{
    const ColorRGBAf ambient(0.2f, 0.4f, 0.6f, 1.0f);
    const ObjectLightBlock block = AmbientBlock(ambient);
    SetSHConstants(block.sh, GetActiveBuiltinParamValues());
    // The two factors multiply to almost exactly 1, so the constant term comes back as the plain
    // ambient colour: 0.2, 0.4 and 0.6 in w.
    EXPECT_NEAR(Builtin("ovana_SHAr").w, 0.282094777f * 3.54490781f * 0.2f, 1e-6f);
    EXPECT_NEAR(Builtin("ovana_SHAg").w, 0.282094777f * 3.54490781f * 0.4f, 1e-6f);
    EXPECT_NEAR(Builtin("ovana_SHAb").w, 0.282094777f * 3.54490781f * 0.6f, 1e-6f);
    // The x, y and z parts carry the first-order, directional terms, and ambient light has no
    // direction.
    for (const char* name : {"ovana_SHAr", "ovana_SHAg", "ovana_SHAb"})
    {
        const Vector4f a = Builtin(name);
        EXPECT_EQ(a.x, 0.0f);
        EXPECT_EQ(a.y, 0.0f);
        EXPECT_EQ(a.z, 0.0f);
    }
    for (const char* name : {"ovana_SHBr", "ovana_SHBg", "ovana_SHBb"})
        EXPECT_EQ(Builtin(name), Vector4f(0.0f, 0.0f, 0.0f, 0.0f)) << name;
    // The w of this vector is written as 1 even though the second-order coefficients are zero.
    EXPECT_EQ(Builtin("ovana_SHC"), Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(LightConstants, AWhiteSunAddsItsConstantAndFirstOrderTerms)
{
    BoxRenderer& box = MakeRenderer("Box", Vector3f(0.0f, 0.0f, 0.0f));
    Light& sun = MakeLight("Sun", kLightDirectional);
    // Black ambient leaves the coefficients at zero, and AddLightToSH adds to what is there, so
    // the checks see the sun alone.
    ObjectLightBlock block = AmbientBlock(ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    AddLightToSH(NodeAt(box), sun, block, 1.0f);
    // The 2 is the same doubling the vertex-light colours carry for a light of intensity 1. Here c
    // is about 5.914, so the constant term is 0.2821 * 5.914 = 1.668.
    const float c = 2.0f * 2.95679307f;
    for (int channel = 0; channel < 3; ++channel)
    {
        EXPECT_NEAR(block.sh[channel], 0.282094806f * c, 1e-5f);
        EXPECT_NEAR(block.sh[channel], 1.668f, 1e-3f);
        // Towards the light is -z for an unrotated sun.
        EXPECT_NEAR(block.sh[2 * 3 + channel], 0.488602519f * -1.0f * c, 1e-5f);
        // Index 3 * 3 starts the last first-order term, which is zero because the direction (0, 0,
        // -1) has no part along it.
        EXPECT_NEAR(block.sh[3 * 3 + channel], 0.0f, 1e-6f);
    }
}

TEST_F(LightConstants, APointLightSmallerThanTheObjectIsDimmed)
{
    BoxRenderer& box = MakeRenderer("Box", Vector3f(0.0f, 0.0f, 0.0f));
    box.localBounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
    // The bounds were assigned directly, so the renderer must be marked and then updated before
    // the node is taken from it; otherwise the old size would be used.
    box.BoundsChanged();
    Renderer::UpdateAllDirtyRenderers();
    Light& point = MakeLight("Near", kLightPoint, Vector3f(0.0f, 0.0f, 0.0f));
    point.SetRange(1.0f);
    ObjectLightBlock block = AmbientBlock(ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    AddLightToSH(NodeAt(box), point, block, 1.0f);
    // The squared length of the extents (2, 2, 2) is 4 + 4 + 4 = 12. The light sits at the
    // object's centre, at distance zero, yet attenuation is expected at 12, the object's own size.
    const float size2 = 12.0f;
    // With a range of 1 the light is scaled down by a further 1/12, so a small lamp inside a large
    // object does not light it as a whole.
    const float s = (1.0f / size2) * point.AttenuateApprox(size2);
    EXPECT_NEAR(block.sh[0], 0.282094806f * 2.0f * 2.95679307f * s, 1e-6f);
}

// ---- Forward constants -------------------------------------------------------------------------------
TEST_F(LightConstants, WithoutVertexLightsTheKeywordIsOffAndTheSlotsKept)
{
    const int keyword = GetShaderKeyword("VERTEXLIGHT_ON");
    // The keyword starts enabled, so the check below proves that the call switches it off and not
    // merely that it was never on.
    GetEnabledShaderKeywords().Enable(keyword);
    // Marker values: without vertex lights these slots are expected to keep them, since the setup
    // then changes the keyword and leaves the slot constants alone.
    SetBuiltin("ovana_4LightPosX0", Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    SetBuiltin("ovana_LightColor2", Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    const ObjectLightBlock block = AmbientBlock(ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f));
    SetupForwardBaseLights(block);
    EXPECT_FALSE(GetEnabledShaderKeywords().IsEnabled(keyword));
    EXPECT_EQ(Builtin("ovana_4LightPosX0"), Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(Builtin("ovana_LightColor2"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    // Unlike the vertex slots, the main light colour is written even with no main light, as black,
    // so a colour from an earlier object cannot linger.
    EXPECT_EQ(Builtin("_LightColor0"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(LightConstants, TwoVertexLightsLeaveTheOtherSlotsDarkAndFadeAsAsked)
{
    BlockWithLights data;
    data.header = AmbientBlock(ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    // Just the first two pointers get filled below, so the count must be 2 to match.
    data.header.vertexLightCount = 2;
    data.header.pixelFade = 0.25f;
    data.lights[0] = &MakeLight("A", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f));
    data.lights[1] = &MakeLight("B", kLightPoint, Vector3f(4.0f, 5.0f, 6.0f));
    SetupForwardBaseLights(data.header);
    EXPECT_TRUE(GetEnabledShaderKeywords().IsEnabled(GetShaderKeyword("VERTEXLIGHT_ON")));
    // Positions are stored by component: this vector holds the x of four lights, here 1 and 4,
    // with zero for the two empty slots.
    EXPECT_EQ(Builtin("ovana_4LightPosX0"), Vector4f(1.0f, 4.0f, 0.0f, 0.0f));
    // Empty slots get attenuation 1 and, as checked below, a black colour, so they add no light
    // whatever their position.
    EXPECT_EQ(Builtin("ovana_4LightAtten0"), Vector4f(0.25f, 0.25f, 1.0f, 1.0f));
    // A pixelFade of 0.25 means the first vertex light is also drawn per pixel at a quarter
    // strength, so its vertex share is 1 - 0.25 = 0.75 of the doubled colour, or 1.5.
    EXPECT_FLOAT_EQ(Builtin("ovana_LightColor0").x, 2.0f * 0.75f);
    EXPECT_FLOAT_EQ(Builtin("ovana_LightColor1").x, 2.0f);
    EXPECT_EQ(Builtin("ovana_LightColor2"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Builtin("ovana_LightColor3"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));

    // At 1 the first light is not shared with the pixel lights and keeps its full 2. The
    // vertexFade of 0.5 then applies to the last light in use, the second one, giving 1.
    data.header.pixelFade = 1.0f;
    data.header.vertexFade = 0.5f;
    SetupForwardBaseLights(data.header);
    EXPECT_FLOAT_EQ(Builtin("ovana_LightColor0").x, 2.0f);
    EXPECT_FLOAT_EQ(Builtin("ovana_LightColor1").x, 1.0f);
    GetEnabledShaderKeywords().Disable(GetShaderKeyword("VERTEXLIGHT_ON"));
}

TEST_F(LightConstants, TheMainLightSetsItsDirectionColourAndKeyword)
{
    ObjectLightBlock block = AmbientBlock(ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    Light& sun = MakeLight("Sun", kLightDirectional);
    sun.SetIntensity(0.5f);
    sun.Precalc();
    block.mainLight = &sun;
    SetupForwardBaseLights(block);
    // For a directional light the vector points towards the light and w is 0; the lamp below gives
    // its position with w at 1. Shaders can tell the two apart by w.
    EXPECT_EQ(Builtin("_WorldSpaceLightPos0"), Vector4f(0.0f, 0.0f, -1.0f, 0.0f));
    // This colour is not doubled, unlike the vertex-light colours: intensity 0.5 gives 0.5, in
    // alpha too.
    EXPECT_EQ(Builtin("_LightColor0"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(GetEnabledShaderKeywords().IsEnabled(kLightKeywordDirectional));
    GetEnabledShaderKeywords().Disable(kLightKeywordDirectional);

    Light& lamp = MakeLight("Lamp", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f));
    SetupForwardAddLight(lamp, 0.5f);
    EXPECT_EQ(Builtin("_WorldSpaceLightPos0"), Vector4f(1.0f, 2.0f, 3.0f, 1.0f));
    // The lamp has intensity 1, so the 0.5 comes from the fade passed to SetupForwardAddLight.
    EXPECT_EQ(Builtin("_LightColor0"), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    GetEnabledShaderKeywords().Disable(kLightKeywordPoint);
}

// ---- Vertex lights -------------------------------------------------------------------------------------
TEST_F(LightConstants, SixVertexLightsOnTwoPointZeroSetFour)
{
    Light* lights[6];
    for (Light*& light : lights)
        light = &MakeLight("Lamp", kLightPoint);
    SetupVertexLights(6, lights);
    // Six lights are offered but slots 0 to 3 are the ones set, in order; the call then disables
    // from slot 4 upwards so that lights of an earlier draw do not stay on.
    EXPECT_EQ(device.setLights, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_FALSE(device.disabledFrom.empty());
    EXPECT_EQ(device.disabledFrom.back(), 4);
    EXPECT_EQ(device.lastLight.position.w, 1.0f);
}

// ---- Light probes --------------------------------------------------------------------------------------
// Two inner cells sharing the face (1, 2, 3): the unit corner tetrahedron
// and its mirror through that face's plane x + y + z = 1.
struct TwoCellSet
{
    Vector3f positions[5] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1),
                             Vector3f(1, 1, 1)};
    // Only the first coefficient of each probe is filled, with the probe number plus one, so an
    // interpolated value shows directly which probes were mixed and how strongly.
    float coefficients[5 * kSHCoefficientCount] = {};
    LightProbeTetrahedron tetrahedra[2];
    // The set refers to the arrays of this same object, so a TwoCellSet must outlive its use and
    // must not be copied: a copy would still refer to the original's arrays.
    LightProbeSet set;

    TwoCellSet()
    {
        for (int probe = 0; probe < 5; ++probe)
            coefficients[probe * kSHCoefficientCount] = float(probe + 1);
        // Cell 0: probes 1, 2, 3 and 0 fourth; v = p - 0, b = (x, y, z).
        tetrahedra[0] = {{1, 2, 3, 0}, {-1, -1, -1, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
        // Cell 1: probes 1, 2, 3 and 4 fourth; v = p - (1, 1, 1). Solving
        // v = b0 (0, -1, -1) + b1 (-1, 0, -1) + b2 (-1, -1, 0).
        const float h = 0.5f;
        // The neighbour list mirrors that of cell 0: entry i is the cell across the face opposite
        // corner i, and -1 is an open side. At (0.75, 0.75, 0.75), v is -0.25 on each axis and b0
        // = 0.5 * (-0.25 + 0.25 + 0.25) = 0.125; the fourth weight is 1 - 3 * 0.125 = 0.625.
        tetrahedra[1] = {{1, 2, 3, 4}, {-1, -1, -1, 0}, {h, -h, -h, -h, h, -h, -h, -h, h, 0, 0, 0}};
        set.positions = positions;
        set.coefficients = coefficients;
        set.tetrahedra = tetrahedra;
        set.tetrahedronCount = 2;
    }
};

TEST_F(LightConstants, ProbesInterpolateInTheCellThatHoldsThePosition)
{
    TwoCellSet probes;
    const struct
    {
        const char* what;
        Vector3f position;
        int start;
        int expectedCell;
        float expectedSH0;
    } cases[] = {
        {"corner cell centre", Vector3f(0.25f, 0.25f, 0.25f), 0, 0, 0.25f * (2 + 3 + 4) + 0.25f * 1},
        {"walks across the face", Vector3f(0.75f, 0.75f, 0.75f), 0, 1, 0.125f * (2 + 3 + 4) + 0.625f * 5},
        {"out-of-range start", Vector3f(0.25f, 0.25f, 0.25f), 9, 0, 0.25f * (2 + 3 + 4) + 0.25f * 1},
    };
    // The cell centre gives 0.25 * 10 = 2.5. In the second case cell 0 yields a fourth weight of 1
    // - 2.25 = -1.25, so the walk crosses the face opposite corner 3 into cell 1 and gives 4.25. A
    // start of 9 lies beyond the two cells and must still end in cell 0.
    for (const auto& entry : cases)
    {
        float out[kSHCoefficientCount];
        int index = entry.start;
        Vector4f weights;
        float t = 0.0f;
        int32_t remembered = -1;
        InterpolateLightProbes(probes.set, entry.position, &remembered, out, index, weights, t);
        EXPECT_EQ(index, entry.expectedCell) << entry.what;
        EXPECT_EQ(remembered, entry.expectedCell) << entry.what;
        EXPECT_NEAR(out[0], entry.expectedSH0, 1e-5f) << entry.what;
        EXPECT_NEAR(weights.x + weights.y + weights.z + weights.w, 1.0f, 1e-5f) << entry.what;
    }
}

TEST_F(LightConstants, AWalkThatEndsOutsideInterpolatesWhereItStopped)
{
    TwoCellSet probes;
    float out[kSHCoefficientCount];
    int index = 0;
    Vector4f weights;
    float t = 0.0f;
    // Beyond the corner cell on a side without neighbour: the walk stops there.
    InterpolateLightProbes(probes.set, Vector3f(-1.0f, 0.2f, 0.2f), nullptr, out, index, weights, t);
    EXPECT_EQ(index, 0);
    // In cell 0 the raw weights are (-1, 0.2, 0.2, 1.6). The check uses the weights that came
    // back, so it ties the result to them without fixing how a position outside is treated.
    EXPECT_NEAR(out[0], weights.x * 2 + weights.y * 3 + weights.z * 4 + weights.w * 1, 1e-5f);

    LightProbeSet empty;
    // A stale index must be replaced by -1 when there are no cells, and the output, still filled
    // from the call above, must be overwritten with zeros.
    index = 3;
    InterpolateLightProbes(empty, Vector3f(0.0f, 0.0f, 0.0f), nullptr, out, index, weights, t);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(out[0], 0.0f);
}

// The cubic takes no leading coefficient, which is fixed at 1, and the arguments are those of t^2,
// t and the constant. The quadratic takes all three.
TEST_F(LightConstants, OuterCellRootsFollowTheirPolynomials)
{
    // (t - 2)(t^2 + 1) = t^3 - 2t^2 + t - 2.
    EXPECT_NEAR(CubicPolynomialRoot(-2.0, 1.0, -2.0), 2.0, 1e-9);
    // (t - 1)(t - 2)(t - 3): three real roots, the trigonometric branch.
    const double root = CubicPolynomialRoot(-6.0, 11.0, -6.0);
    // The product is zero at 1, 2 and 3 alike, so the test does not fix which of the three real
    // roots is returned.
    EXPECT_NEAR(std::fabs((root - 1) * (root - 2) * (root - 3)), 0.0, 1e-9);
    // t^2 = 4 has the roots 2 and -2, and the larger one is expected.
    EXPECT_NEAR(QuadraticPolynomialRoot(1.0f, 0.0f, -4.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(QuadraticPolynomialRoot(0.0f, 2.0f, -4.0f), 2.0f, 1e-6f);
    EXPECT_EQ(QuadraticPolynomialRoot(0.0f, 0.0f, 5.0f), 0.0f);
}
} // namespace
