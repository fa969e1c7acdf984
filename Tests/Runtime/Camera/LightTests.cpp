// The light component (defaults, clamps, cookies, derived values, device
// record, stored form) and RenderSettings (fog, ambient, fog factor, the
// renamed ambient key).
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "LightTestSupport.h"
#include "External/prismoda/Library/Runtime/ShaderState.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
class Lights : public LightFixture
{
protected:
    Texture2D& MakeTexture(int width, int height)
    {
        Texture2D& texture = *static_cast<Texture2D*>(
            CreateObjectFromClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        texture.InitTexture(width, height, kTexFormatRGBA32);
        return texture;
    }

    // Resolves the shader name to an index and reads the active value there, so a test sees what
    // the settings installed for shaders rather than the settings' own fields.
    Vector4f BuiltinVector(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(IsBuiltinVectorParam(name, index)) << name;
        return GetActiveBuiltinParamValues().GetVectorParam(static_cast<BuiltinShaderVectorParam>(index));
    }

    RenderSettings& MakeSettings()
    {
        RenderSettings& settings = *static_cast<RenderSettings*>(
            CreateObjectFromClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        // Reset supplies the defaults that the tests below count on, such as fog being off.
        settings.Reset();
        return settings;
    }
};

// ---- Defaults and clamps ------------------------------------------------------------------------
TEST_F(Lights, ANewLightIsAWhitePointLightOfRangeTen)
{
    Light& light = MakeLight("Lamp", kLightPoint);
    EXPECT_EQ(light.GetType(), kLightPoint);
    EXPECT_EQ(light.GetRange(), 10.0f);
    EXPECT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_EQ(light.GetSpotAngle(), 30.0f);
    EXPECT_EQ(light.GetCookieSize(), 10.0f);
    // The default 30 degree cone has a half angle of 15 degrees: its cotangent is about 3.73205
    // and one over its cosine about 1.03528.
    EXPECT_NEAR(light.GetCotanHalfSpotAngle(), 3.7320507f, 1e-5f);
    EXPECT_NEAR(light.GetInvCosHalfSpotAngle(), 1.0352762f, 1e-6f);
    EXPECT_EQ(light.GetCullingMask(), 0xffffffffu);
    EXPECT_EQ(light.GetShadowSettings().m_Type, 0);
    EXPECT_EQ(light.GetColor(), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(light.IsInLightList());
}

// Each row puts one value into a new spot light, runs CheckConsistency and reads the value back.
// Shadow fields are written straight into the settings struct, so the check is the only thing that
// can correct them.
TEST_F(Lights, LoadedSettingsAreClampedIntoRange)
{
    struct Case
    {
        const char* what;
        void (*apply)(Light&);
        float (*read)(const Light&);
        float expected;
    };
    // Out-of-range numbers land on the nearest bound: 200 degrees becomes 179 and a softness of
    // 0.5 becomes 1. NaN has no nearest bound and must come out as the lower one, 1 degree. A
    // resolution outside the accepted values is not clamped but replaced by -1, while 3 is kept as
    // it is.
    const Case cases[] = {
        {"angle 200", [](Light& l) { l.SetSpotAngle(200.0f); }, [](const Light& l) { return l.GetSpotAngle(); }, 179.0f},
        {"angle 0", [](Light& l) { l.SetSpotAngle(0.0f); }, [](const Light& l) { return l.GetSpotAngle(); }, 1.0f},
        {"angle NaN", [](Light& l) { l.SetSpotAngle(std::nanf("")); }, [](const Light& l) { return l.GetSpotAngle(); }, 1.0f},
        {"range -1", [](Light& l) { l.SetRange(-1.0f); }, [](const Light& l) { return l.GetRange(); }, 0.0f},
        {"cookie size -3", [](Light& l) { l.SetCookieSize(-3.0f); }, [](const Light& l) { return l.GetCookieSize(); }, 0.0f},
        {"bias 12", [](Light& l) { l.GetWritableShadowSettings().m_Bias = 12.0f; },
         [](const Light& l) { return l.GetShadowSettings().m_Bias; }, 10.0f},
        {"softness 0.5", [](Light& l) { l.GetWritableShadowSettings().m_Softness = 0.5f; },
         [](const Light& l) { return l.GetShadowSettings().m_Softness; }, 1.0f},
        {"softness fade 0.05", [](Light& l) { l.GetWritableShadowSettings().m_SoftnessFade = 0.05f; },
         [](const Light& l) { return l.GetShadowSettings().m_SoftnessFade; }, 0.1f},
        {"resolution 1655111611", [](Light& l) { l.GetWritableShadowSettings().m_Resolution = 1655111611; },
         [](const Light& l) { return float(l.GetShadowSettings().m_Resolution); }, -1.0f},
        {"resolution -7", [](Light& l) { l.GetWritableShadowSettings().m_Resolution = -7; },
         [](const Light& l) { return float(l.GetShadowSettings().m_Resolution); }, -1.0f},
        {"resolution 3", [](Light& l) { l.GetWritableShadowSettings().m_Resolution = 3; },
         [](const Light& l) { return float(l.GetShadowResolution()); }, 3.0f},
    };
    for (const Case& entry : cases)
    {
        Light& light = MakeLight(entry.what, kLightSpot);
        entry.apply(light);
        light.CheckConsistency();
        // All values are compared as float, the resolutions included; -1 and 3 convert exactly, so
        // nothing is lost.
        EXPECT_FLOAT_EQ(entry.read(light), entry.expected) << entry.what;
    }
}

// CheckConsistency is left out on purpose here: Precalc alone must bring 200 down to 179 before it
// derives from the angle. The half angle is then 89.5 degrees, whose cotangent is small (about
// 0.0087) but finite.
TEST_F(Lights, PrecalcClampsTheSpotAngleThatALoadLeftUnchecked)
{
    Light& light = MakeLight("Spot", kLightSpot);
    light.SetSpotAngle(200.0f);
    light.Precalc();
    EXPECT_EQ(light.GetSpotAngle(), 179.0f);
    EXPECT_TRUE(std::isfinite(light.GetCotanHalfSpotAngle()));
}

TEST_F(Lights, AttenuationFallsToZeroAtTheRange)
{
    const struct
    {
        float d, expected;
    } cases[] = {
        {0.0f, 1.0f},
        {0.6399999f, 1.0f / 17.0f},
        {0.82f, 0.5f / 21.5f},
        {1.0f, 0.0f},
        {1.5f, 0.0f},
    };
    for (const auto& entry : cases)
        EXPECT_NEAR(CalculateLightAttenuation(entry.d), entry.expected, 1e-5f) << entry.d;
}

TEST_F(Lights, LinearColourSpaceConvertsRGBButNotAlpha)
{
    // The active colour space is global, so it is saved here and restored at the end for the tests
    // that follow.
    const int saved = GetActiveColorSpace();
    SetActiveColorSpace(1);
    const ColorRGBAf half = GammaToActiveColorSpace(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
    EXPECT_NEAR(half.r, 0.214f, 1e-3f);
    EXPECT_EQ(half.a, 0.5f);
    // Above 1 a plain power of 2.4 is expected, giving about 5.28 for 2; the sRGB formula carried
    // on past 1 would give about 4.95.
    EXPECT_NEAR(GammaToActiveColorSpace(ColorRGBAf(2.0f, 0.0f, 0.0f, 1.0f)).r, std::pow(2.0f, 2.4f), 1e-4f);
    SetActiveColorSpace(0);
    EXPECT_EQ(GammaToActiveColorSpace(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f)).r, 0.5f);
    SetActiveColorSpace(saved);
}

// ---- Cookies and kinds ----------------------------------------------------------------------------
TEST_F(Lights, ANonSquareSpotCookieIsClearedWithAnError)
{
    Light& light = MakeLight("Spot", kLightSpot);
    light.SetCookie(&MakeTexture(64, 32));
    // The capture starts after the cookie is set, so the count below covers only what
    // CheckConsistency logs.
    LogCapture log;
    light.CheckConsistency();
    EXPECT_EQ(log.Count("Spotlight cookies must be square (width and height must be equal)"), 1);
    EXPECT_EQ(GetLightCookie(light), nullptr);
}

TEST_F(Lights, CookiesOfTheWrongKindAreClearedSilently)
{
    Light& point = MakeLight("Point", kLightPoint);
    // The texture is square, so its shape can't be the reason for clearing it; what is wrong is a
    // flat texture on a point light.
    point.SetCookie(&MakeTexture(16, 16));
    LogCapture log;
    point.CheckConsistency();
    point.Precalc();
    EXPECT_EQ(GetLightCookie(point), nullptr);
    // With the cookie gone the light must use the plain point keyword, not the point cookie one; a
    // leftover cookie keyword would pick a shader that samples a missing texture.
    EXPECT_EQ(point.GetLightKeyword(), kLightKeywordPoint);
    EXPECT_TRUE(log.Messages().empty());
}

// No CheckConsistency runs here, so the unsuitable cookie is still assigned when Precalc looks at
// it. Precalc has to judge the cookie by itself: a flat texture fails for a point light, and a 64
// by 32 one fails for a spot light.
TEST_F(Lights, PrecalcIgnoresAWrongKindCookieThatALoadLeftInPlace)
{
    Light& point = MakeLight("Point", kLightPoint);
    Texture2D& flat = MakeTexture(16, 16);
    point.SetCookie(&flat);
    point.Precalc();
    // Only inequality is checked, which leaves open what texture ID stands in for the refused
    // cookie.
    EXPECT_NE(point.GetCookieTextureID(), flat.GetInstanceID());
    EXPECT_EQ(point.GetLightKeyword(), kLightKeywordPoint);
    Light& spot = MakeLight("Spot", kLightSpot);
    Texture2D& wide = MakeTexture(64, 32);
    spot.SetCookie(&wide);
    spot.Precalc();
    EXPECT_NE(spot.GetCookieTextureID(), wide.GetInstanceID());
}

// Covers the lights without a cookie. A directional light then has no matrix kind at all, as there
// is nothing to project, while spot and point lights each have their own.
TEST_F(Lights, EachTypeGetsItsKeywordAndMatrixKind)
{
    const struct
    {
        int type;
        int keyword, matrix;
    } cases[] = {
        {kLightSpot, kLightKeywordSpot, kLightMatrixSpot},
        {kLightDirectional, kLightKeywordDirectional, kLightMatrixNone},
        {kLightPoint, kLightKeywordPoint, kLightMatrixPoint},
    };
    for (const auto& entry : cases)
    {
        Light& light = MakeLight("Typed", entry.type);
        EXPECT_EQ(light.GetLightKeyword(), entry.keyword) << entry.type;
        EXPECT_EQ(light.GetLightMatrixKind(), entry.matrix) << entry.type;
    }
    // Looking the names up must give the same numbers as the constants, since the light code uses
    // the constants and shaders refer to keywords by name.
    EXPECT_EQ(GetShaderKeyword("SPOT"), kLightKeywordSpot);
    EXPECT_EQ(GetShaderKeyword("POINT_COOKIE"), kLightKeywordPointCookie);
}

TEST_F(Lights, ADirectionalLightWithoutCookieLeavesTheMatrixAlone)
{
    Light& sun = MakeLight("Sun", kLightDirectional);
    EXPECT_EQ(sun.GetCookieTextureID(), 0);
    Matrix4x4f out;
    // A scale of 7 serves as a marker that no light matrix would produce here. If GetLightMatrix
    // wrote anything, even an identity, the 7 read back below would be gone.
    out.SetScale(Vector3f(7.0f, 7.0f, 7.0f));
    sun.GetLightMatrix(Matrix4x4f(), out);
    EXPECT_EQ(out.Get(0, 0), 7.0f);
}

TEST_F(Lights, TheKeywordSetHoldsOnlyTheLightsKeyword)
{
    Light& light = MakeLight("Lamp", kLightPoint);
    // Stands in for a keyword left on by a light drawn earlier. SetLightKeyword must turn it off
    // as well as turn its own on, or two light variants would be enabled together.
    GetEnabledShaderKeywords().Enable(kLightKeywordSpot);
    light.SetLightKeyword();
    EXPECT_FALSE(GetEnabledShaderKeywords().IsEnabled(kLightKeywordSpot));
    EXPECT_TRUE(GetEnabledShaderKeywords().IsEnabled(kLightKeywordPoint));
    // The enabled set is global, so the keyword is switched off again before the next test.
    GetEnabledShaderKeywords().Disable(kLightKeywordPoint);
}

// ---- Device record ----------------------------------------------------------------------------------
TEST_F(Lights, TheDeviceRecordFollowsTheType)
{
    Light& point = MakeLight("Point", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f));
    GfxVertexLight record;
    point.ComputeGfxLight(record);
    // A w of 1 marks a position; the directional light below has w 0, which marks a direction.
    EXPECT_EQ(record.position, Vector4f(1.0f, 2.0f, 3.0f, 1.0f));
    // At range 10 the quadratic term is 25 / (10 * 10) = 0.25, the same factor of 25 as in the
    // attenuation test above.
    EXPECT_FLOAT_EQ(record.quadAtten, 0.25f);
    EXPECT_EQ(record.spotAngle, -1.0f);
    EXPECT_EQ(record.range, 10.0f);

    Light& sun = MakeLight("Sun", kLightDirectional);
    // The record still holds the point light's values, so the zero quadratic term below shows that
    // the directional case overwrites the earlier 0.25.
    sun.ComputeGfxLight(record);
    EXPECT_EQ(record.position.w, 0.0f);
    EXPECT_EQ(record.quadAtten, 0.0f);
}

TEST_F(Lights, AnUnknownTypeLogsAndKeepsThePosition)
{
    Light& light = MakeLight("Odd", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f));
    GfxVertexLight record;
    // Fills the record while the type is still a point light, so it holds a known position when
    // the unsupported type 5 comes through.
    light.ComputeGfxLight(record);
    light.SetType(5);
    LogCapture log;
    light.ComputeGfxLight(record);
    EXPECT_EQ(log.Count("Unsupported light type"), 1);
    EXPECT_EQ(record.position, Vector4f(1.0f, 2.0f, 3.0f, 1.0f));
}

// The cached device record and the cached world position are handled apart: a move drops the
// record, but a light that is off keeps its old position.
TEST_F(Lights, MovingADisabledLightOnlyInvalidatesItsRecord)
{
    Light& light = MakeLight("Lamp", kLightPoint);
    // Makes the cached record valid first; without this the later check for an invalid one would
    // prove nothing.
    light.SetupVertexLight(0);
    EXPECT_TRUE(light.IsCachedGfxLightValid());
    light.GetGameObject().Deactivate(0);
    light.SetEnabled(false);
    GetTransform(light.GetGameObject())->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    light.TransformChanged(1);
    EXPECT_FALSE(light.IsCachedGfxLightValid());
    // The transform is at x = 5 by now, yet the light still reports the origin it had when it was
    // last computed.
    EXPECT_EQ(light.GetWorldPosition(), Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(Lights, TinyOrBrokenRangesAreNotValidToRender)
{
    Light& spot = MakeLight("Spot", kLightSpot);
    // The range is positive but tiny, so a check for greater than zero alone would wrongly let it
    // through.
    spot.SetRange(0.0005f);
    EXPECT_FALSE(spot.IsValidToRender());
    Light& point = MakeLight("Point", kLightPoint);
    point.SetRange(0.0f);
    EXPECT_FALSE(point.IsValidToRender());
    // NaN fails every ordered comparison, so a test written as "range below the limit" would
    // accept it; it has to be refused all the same.
    point.SetRange(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(point.IsValidToRender());
    // Puts back a good range, so that only the infinite intensity can make the light invalid.
    point.SetRange(10.0f);
    point.SetIntensity(std::numeric_limits<float>::infinity());
    point.Precalc();
    EXPECT_FALSE(point.IsValidToRender());
}

TEST_F(Lights, TheScissorCoversTheLightsRectangleInPixels)
{
    // The light's rectangle is in fractions of the viewport. Here x = 10 + 0.25 * 200 = 60, y = 20
    // + 0.5 * 100 = 70, width = 0.5 * 200 = 100 and height = 0.25 * 100 = 25.
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), Rectf(10.0f, 20.0f, 200.0f, 100.0f), false, device);
    EXPECT_TRUE(device.scissorOn);
    EXPECT_EQ(device.scissor, (RectInt{60, 70, 100, 25}));
    // With the flag set the viewport's offset of 10 and 20 is dropped, so the corner becomes 50,
    // 50 and the size stays the same.
    SetLightScissorRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f), Rectf(10.0f, 20.0f, 200.0f, 100.0f), true, device);
    EXPECT_EQ(device.scissor, (RectInt{50, 50, 100, 25}));
    // When scissoring is off the rectangle passed in has no effect; the device is only told to
    // disable it.
    ApplyLightScissor(false, RectInt{1, 2, 3, 4}, device);
    EXPECT_FALSE(device.scissorOn);
    ApplyLightScissor(true, RectInt{1, 2, 3, 4}, device);
    EXPECT_EQ(device.scissor, (RectInt{1, 2, 3, 4}));
}

TEST_F(Lights, TheLightMatrixScalesByTheRange)
{
    Light& point = MakeLight("Point", kLightPoint, Vector3f(1.0f, 0.0f, 0.0f));
    point.SetRange(4.0f);
    Matrix4x4f out;
    point.GetLightMatrix(point.GetWorldToLocalMatrix(), out);
    // The light stands at x = 1 with range 4, so x = 5 lies exactly at its range and must map to 4
    // / 4 = 1.
    const Vector3f atRange = out.MultiplyPoint3(Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(atRange.x, 1.0f, 1e-6f);
    EXPECT_NEAR(atRange.y, 0.0f, 1e-6f);
}

// ---- Stored form ------------------------------------------------------------------------------------
TEST_F(Lights, TheStoredFormKeepsItsFieldsInOrder)
{
    Light& light = MakeLight("Stored", kLightSpot);
    TypeTree tree;
    BuildTypeTreeForObject(light, tree);
    // The order counts as much as the names, because the fields are written one after another;
    // moving one would shift what is read after it.
    const char* const expected[] = {"m_GameObject", "m_Enabled", "m_Type", "m_Color", "m_Intensity", "m_Range",
                                    "m_SpotAngle", "m_CookieSize", "m_Shadows", "m_Cookie", "m_DrawHalo",
                                    "m_ActuallyLightmapped", "m_Flare", "m_RenderMode", "m_CullingMask",
                                    "m_Lightmapping"};
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(tree.m_Version, 3);
    // The alignment flag pads the stream after this field, so dropping it would misplace the
    // fields that follow.
    EXPECT_NE(TypeTree::FindByPath(tree, "m_ActuallyLightmapped")->m_MetaFlag & kAlignBytesMetaFlag, 0u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Flare")->m_Type, "PPtr<Flare>");
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_CullingMask")->m_Version, 2);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_CullingMask.m_Bits")->m_Type, "UInt32");
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Shadows.m_SoftnessFade")->m_Type, "float");

    light.SetRange(4.5f);
    light.SetRenderMode(1);
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(light, bytes));
    // The copy starts as a point light with default values, so each matching value below must have
    // come from the stored bytes.
    Light& copy = MakeLight("Copy", kLightPoint);
    ASSERT_TRUE(ReadObjectFromVector(copy, bytes));
    EXPECT_EQ(copy.GetType(), kLightSpot);
    EXPECT_EQ(copy.GetRange(), 4.5f);
    EXPECT_EQ(copy.GetRenderMode(), 1);
}

// ---- RenderSettings ----------------------------------------------------------------------------------
TEST_F(Lights, FogOffInstallsTheFarDefaults)
{
    RenderSettings& settings = MakeSettings();
    // A mode is stored while fog stays off, to show that the switch wins over the mode: the scene
    // fog mode must still come out as 0.
    settings.SetFogMode(2);
    settings.FinishLoad(0);
    // Start and end lie far away and the density is 0, and each value fills all four components,
    // so a shader may read whichever one it likes.
    EXPECT_EQ(BuiltinVector("ovana_FogStart"), Vector4f(10000.0f, 10000.0f, 10000.0f, 10000.0f));
    EXPECT_EQ(BuiltinVector("ovana_FogEnd"), Vector4f(20000.0f, 20000.0f, 20000.0f, 20000.0f));
    EXPECT_EQ(BuiltinVector("ovana_FogDensity"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Prismoda::GetSceneFogMode(), 0);
    // Stops the test before back() is called on an empty vector, which is undefined.
    ASSERT_FALSE(device.disabledFrom.empty());
    EXPECT_EQ(device.disabledFrom.back(), 0);

    settings.SetUseFog(true);
    // Fog switched on with mode 0 must count as no fog and keep the far defaults.
    settings.SetFogMode(0);
    settings.ApplyFog();
    EXPECT_EQ(BuiltinVector("ovana_FogStart").x, 10000.0f);
    settings.SetFogMode(1);
    settings.SetLinearFogStart(5.0f);
    settings.ApplyFog();
    EXPECT_EQ(BuiltinVector("ovana_FogStart").x, 5.0f);
    EXPECT_EQ(Prismoda::GetSceneFogMode(), 1);
    // A stored mode no device has draws without fog.
    for (int damaged : {4, -1, 1919243776})
    {
        settings.SetFogMode(damaged);
        settings.ApplyFog();
        // The start distance was 5 before the loop, so finding 10000 again shows that a damaged
        // mode reinstalls the defaults instead of leaving the last good fog in place.
        EXPECT_EQ(Prismoda::GetSceneFogMode(), 0) << damaged;
        EXPECT_EQ(BuiltinVector("ovana_FogStart").x, 10000.0f) << damaged;
    }
    // The fog parameters are global, so they are put back to the fogless defaults for later tests.
    settings.SetUseFog(false);
    settings.ApplyFog();
}

TEST_F(Lights, TheAmbientReachesTheDeviceAtHalf)
{
    RenderSettings& settings = MakeSettings();
    settings.SetupAmbient();
    // The default ambient of 0.2 is halved to 0.1, and its alpha of 1 to 0.5. The recorder starts
    // at -1, so a missing device call would show up here as well.
    EXPECT_FLOAT_EQ(device.lastAmbient[0], 0.1f);
    EXPECT_FLOAT_EQ(device.lastAmbient[1], 0.1f);
    EXPECT_FLOAT_EQ(device.lastAmbient[2], 0.1f);
    EXPECT_FLOAT_EQ(device.lastAmbient[3], 0.5f);
}

// Linear mode is chosen on purpose: the factor must ignore it and use the density. With 0.01 * 100
// = 1, squared still 1, the result is 1 - exp(-1), about 0.632. While fog is off the factor is 0
// at the same distance.
TEST_F(Lights, TheFogFactorIsExponentialSquaredInEveryMode)
{
    RenderSettings& settings = MakeSettings();
    EXPECT_EQ(settings.CalcFogFactor(100.0f), 0.0f);
    settings.SetUseFog(true);
    settings.SetFogMode(1);
    settings.SetFogDensity(0.01f);
    EXPECT_NEAR(settings.CalcFogFactor(100.0f), 1.0f - std::exp(-1.0f), 1e-6f);
}

TEST_F(Lights, DensityAndHaloStrengthAreClamped)
{
    RenderSettings& settings = MakeSettings();
    settings.SetFogDensity(2.0f);
    settings.SetHaloStrength(-1.0f);
    settings.CheckConsistency();
    EXPECT_EQ(settings.GetFogDensity(), 1.0f);
    EXPECT_EQ(settings.GetHaloStrength(), 0.0f);
    // NaN must end at the lower bound, 0, so a damaged density means no fog rather than spreading
    // NaN into the shaders.
    settings.SetFogDensity(std::nanf(""));
    settings.CheckConsistency();
    EXPECT_EQ(settings.GetFogDensity(), 0.0f);
}

TEST_F(Lights, TheOlderAmbientKeyIsRenamed)
{
    bool found = false;
    // The registry maps a pair of class and current field name to the older names it was stored
    // under, so the search matches the current pair first and then looks through its old names.
    for (const auto& entry : GetFieldRenames())
        if (std::string(entry.first.first) == "RenderSettings" && std::string(entry.first.second) == "m_AmbientLight")
            for (const char* old : entry.second)
                found = found || std::string(old) == "m_Ambient";
    EXPECT_TRUE(found);
    RenderSettings& settings = MakeSettings();
    TypeTree tree;
    BuildTypeTreeForObject(settings, tree);
    // An assertion rather than an expectation, because the step to the seventh child below needs
    // the list to be that long.
    ASSERT_EQ(tree.m_Children.size(), 12u);
    EXPECT_EQ(std::next(tree.m_Children.begin(), 6)->m_Name, "m_AmbientLight");
    EXPECT_NE(TypeTree::FindByPath(tree, "m_Fog")->m_MetaFlag & kAlignBytesMetaFlag, 0u);
}
} // namespace
