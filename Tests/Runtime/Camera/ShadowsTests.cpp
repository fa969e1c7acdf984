// Shadow support, map sizes under the device limits and the memory budget,
// cascade borders, the shadow keywords, the cascade constants and the
// screen-space blur's values and its fallbacks.
#include <cmath>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// The fixture adds nothing to RenderLoopFixture. Tests that touch shared state run on it: the
// device, the quality settings, the enabled keywords or the render buffer pool. The size, split
// and blur-value calculations take all their inputs as arguments, so they are plain tests.
class ShadowsTest : public RenderLoopFixture
{
};

// Gives a baseline request that callers alter one field at a time. The light covers half of a 960
// x 640 view in each direction, and the device limits are 4096, so a smaller result comes from the
// light type, memory or shift unless a caller lowers the limits. The cascade count and native flag
// keep the struct's own defaults.
ShadowMapSizeRequest Request(int type, float videoMemoryMB, int shift = 0)
{
    ShadowMapSizeRequest request;
    request.lightType = type;
    request.screenRect = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
    request.viewWidth = 960.0f;
    request.viewHeight = 640.0f;
    request.resolutionShift = shift;
    request.videoMemoryMB = videoMemoryMB;
    request.maxRenderTextureSize = 4096;
    request.maxCubeMapSize = 4096;
    return request;
}

// Reads the enabled keyword set itself, so a test sees the state that SetShadowKeywords and
// SetNoShadowKeywords leave behind.
bool ShadowKeywordOn(ShadowKeyword keyword)
{
    return GetEnabledShaderKeywords().IsEnabled(GetShadowKeywordIndex(keyword));
}
} // namespace

// ---- Support and sizes -------------------------------------------------------------------------
TEST(ShadowSupport, NeedsDepthTexturesAShaderLevelOf20AndNonPowerOfTwoTextures)
{
    // The baseline must pass first: each refused device below is a copy of it with one requirement
    // taken away, so a refusal can only come from that requirement.
    DeviceCapabilities es20;
    es20.hasRenderTargets = true;
    es20.shaderCaps = 30;
    es20.hasNativeDepthTexture = true;
    es20.supportsRenderTextureFormat[kRTFormatDepth] = true;
    es20.npot = 1;
    EXPECT_TRUE(IsShadowSupported(es20));
    // Both depth routes are cleared together, the native depth texture and the depth
    // render-texture format. The test does not say whether one alone is enough.
    DeviceCapabilities noDepth = es20;
    noDepth.hasNativeDepthTexture = false;
    noDepth.supportsRenderTextureFormat[kRTFormatDepth] = false;
    DeviceCapabilities es11 = es20;
    es11.shaderCaps = 6;
    DeviceCapabilities noNPOT = es20;
    noNPOT.npot = 0;
    for (const DeviceCapabilities* caps : {&noDepth, &es11, &noNPOT})
        EXPECT_FALSE(IsShadowSupported(*caps));
}

TEST(ShadowMapSize, FollowsTheLightTypeCoverageResolutionAndMemory)
{
    // Expected sizes are a power of two, then halved once per shift step. The spot light's 1024 at
    // shift 2 gives 256, and the directional 4096 at shift 3 gives 512. The point light's 512 at
    // shift 6 would be 8, which the lower bound raises to 16.
    struct Case
    {
        int type;
        float videoMemoryMB;
        int shift;
        int cascades;
        int width, height;
    } cases[] = {
        {kLightSpot, 256.0f, 0, 1, 1024, 1024},        // 960 -> 1024, limit 1024
        {kLightSpot, 512.0f, 0, 1, 1024, 1024},        // the same below the bigger limit
        {kLightSpot, 256.0f, 2, 1, 256, 256},
        {kLightDirectional, 512.0f, 0, 1, 4096, 4096}, // 3648 -> 4096
        {kLightDirectional, 256.0f, 0, 1, 2048, 2048}, // below 480 MB
        {kLightDirectional, 512.0f, 3, 1, 512, 512},   // lowest resolution
        {kLightDirectional, 512.0f, 0, 2, 4096, 2048}, // two cascades side by side
        {kLightPoint, 256.0f, 0, 1, 512, 512},
        {kLightPoint, 256.0f, 6, 1, 16, 16}, // never below 16
    };
    for (const Case& c : cases)
    {
        ShadowMapSizeRequest request = Request(c.type, c.videoMemoryMB, c.shift);
        // With two cascades the map is twice as wide as it is high, 4096 x 2048, so each cascade
        // still gets a square of 2048.
        request.cascadeCount = c.cascades;
        const ShadowMapSize size = CalculateShadowMapSize(request);
        EXPECT_EQ(size.width, c.width) << "type " << c.type << " shift " << c.shift;
        EXPECT_EQ(size.height, c.height) << "type " << c.type << " shift " << c.shift;
        EXPECT_EQ(size.cube, c.type == kLightPoint);
    }
    // The same request gives 4096 in the table above, so the 1024 below can only come from the
    // lowered device limit.
    ShadowMapSizeRequest small = Request(kLightDirectional, 512.0f);
    small.maxRenderTextureSize = 1024;
    EXPECT_EQ(CalculateShadowMapSize(small).width, 1024) << "held at the device's render-buffer size";
    small.nativeShadowMap = true;
    EXPECT_EQ(CalculateShadowMapSize(small).format, kRTFormatShadowMap);
}

TEST(ShadowMapSize, HalvesUnderTheBudgetAndGivesUpBelowFiveTexels)
{
    // The size is passed by reference and shrunk in place, while the return value tells whether it
    // fitted. With 1024 MB and nothing in use, the size must come back untouched.
    ShadowMapSize roomy{1024, 1024, kRTFormatDepth, false};
    ASSERT_TRUE(FitShadowMapToMemoryBudget(roomy, 1024.0f, 0));
    EXPECT_EQ(roomy.width, 1024);

    // 16 MB with 12 MB in use leaves a budget of 1.2 MB.
    ShadowMapSize tight{1024, 1024, kRTFormatDepth, false};
    // The units differ: the total is in megabytes, the amount in use is in bytes, hence the shift
    // by 20.
    ASSERT_TRUE(FitShadowMapToMemoryBudget(tight, 16.0f, 12LL << 20));
    EXPECT_LT(tight.width, 1024);
    EXPECT_EQ(tight.width, tight.height);
    // The estimate is in bytes, so it is divided down to kilobytes to match the right side: 0.3 *
    // (16384 - 12288) = 1228.8, cut to 1228.
    EXPECT_LT(EstimateRenderTextureSize(tight.width, tight.height, 1, kRTFormatDepth, 2, kTexDim2D, false) / 1024,
              (long long)(0.3 * (16 * 1024 - 12 * 1024)));

    // With all 16 MB in use the budget is zero, so no size can fit. Halving 1024 eight times gives
    // 4, the first value below five, and there the search ends with false.
    ShadowMapSize starved{1024, 1024, kRTFormatDepth, false};
    EXPECT_FALSE(FitShadowMapToMemoryBudget(starved, 16.0f, 16LL << 20));
    EXPECT_LT(starved.width, 5);
}

TEST(ShadowMapSize, PointLightPlanesFollowTheRange)
{
    float nearPlane = 0.0f, farPlane = 0.0f;
    // The far plane lies 1% beyond the range: 5 * 1.01 = 5.05. The near plane is 0.01 here
    // although 1% of the range would be 0.05. For a range of 0.5 it is 1%, 0.005, so short ranges
    // pull it closer.
    CalculatePointShadowPlanes(5.0f, nearPlane, farPlane);
    EXPECT_FLOAT_EQ(nearPlane, 0.01f);
    EXPECT_FLOAT_EQ(farPlane, 5.05f);
    CalculatePointShadowPlanes(0.5f, nearPlane, farPlane);
    EXPECT_FLOAT_EQ(nearPlane, 0.005f);
}

// ---- Cascades ----------------------------------------------------------------------------------
TEST(ShadowSplits, FractionsAndDistancesPerCascadeCount)
{
    // Each cascade is twice as deep as the one before it. Four cascades have weights 1, 2, 4 and
    // 8, 15 in total, so the borders fall at 1/15, 3/15, 7/15 and 1. Two cascades have weights 1
    // and 2, which puts the border at 1/3.
    struct Case
    {
        int count;
        std::vector<float> fractions;
    } cases[] = {
        {4, {0.0f, 1.0f / 15.0f, 0.2f, 0.4666667f, 1.0f}},
        {2, {0.0f, 1.0f / 3.0f, 1.0f}},
        {1, {0.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        // There is one border more than there are cascades, so four cascades fill all five
        // entries. With fewer, only the entries up to the count are compared.
        float distances[5] = {}, fractions[5] = {};
        CalculateShadowSplits(0.3f, 150.3f, c.count, distances, fractions);
        for (size_t i = 0; i < c.fractions.size(); ++i)
        {
            EXPECT_NEAR(fractions[i], c.fractions[i], 1e-6f) << c.count << " cascades, border " << i;
            EXPECT_NEAR(distances[i], 0.3f + 150.0f * c.fractions[i], 1e-4f) << c.count << " cascades, border " << i;
        }
        // The last border must meet the far plane, so it is held to a tighter tolerance than the
        // borders in the loop.
        EXPECT_FLOAT_EQ(distances[c.count], 150.3f);
    }
}

// ---- Keywords and constants ------------------------------------------------------------------
TEST_F(ShadowsTest, KeywordsFollowLightShadowTypeAndScreenSpace)
{
    // The split-sphere keyword needs both a directional light and projection 1: the third row
    // differs from the second only in the projection and loses it, and the point and spot rows
    // have projection 1 without it.
    struct Case
    {
        int type, shadowType;
        bool screen, soft;
        int projection;
        bool nativeMaps;
        std::vector<ShadowKeyword> on;
    } cases[] = {
        {kLightPoint, 1, false, true, 1, false, {kShadowKeywordCube}},
        {kLightDirectional, 2, true, true, 1, false,
         {kShadowKeywordScreen, kShadowKeywordSoft, kShadowKeywordSplitSpheres}},
        {kLightDirectional, 2, true, true, 0, false, {kShadowKeywordScreen, kShadowKeywordSoft}},
        {kLightSpot, 1, false, false, 1, false, {kShadowKeywordDepth}},
        {kLightSpot, 1, false, false, 1, true, {kShadowKeywordDepth, kShadowKeywordNative}},
    };
    for (const Case& c : cases)
    {
        // Projection and native-map support are not arguments of SetShadowKeywords, so they must
        // be in place before it is called.
        Quality().shadowProjection = c.projection;
        GetDeviceCapabilities().hasNativeShadowMap = c.nativeMaps;
        SetNoShadowKeywords();
        SetShadowKeywords(c.type, c.shadowType, c.screen, c.soft);
        // All keywords are compared, not just the expected ones, so one left on by an earlier row
        // or switched on beside the right ones fails too.
        for (int k = 0; k < kShadowKeywordCount; ++k)
        {
            const bool expected = std::find(c.on.begin(), c.on.end(), ShadowKeyword(k)) != c.on.end();
            EXPECT_EQ(ShadowKeywordOn(ShadowKeyword(k)), expected) << "light " << c.type << " keyword " << k;
        }
    }
    SetNoShadowKeywords();
    EXPECT_TRUE(ShadowKeywordOn(kShadowKeywordOff));
    for (int k = kShadowKeywordDepth; k < kShadowKeywordCount; ++k)
        EXPECT_FALSE(ShadowKeywordOn(ShadowKeyword(k)));
}

TEST_F(ShadowsTest, CascadeConstantsPublishMatricesSplitsAndSpheres)
{
    Matrix4x4f matrices[4];
    for (int i = 0; i < 4; ++i)
        matrices[i].m_Data[12] = float(i);
    // Five borders bound four cascades. The near vector takes entries 0 to 3 and the far vector
    // entries 1 to 4, so each cascade's far value is the next one's near value.
    const float splits[5] = {0.3f, 10.0f, 30.0f, 70.0f, 150.0f};
    const Vector4f spheres[4] = {Vector4f(1, 0, 0, 4), Vector4f(2, 0, 0, 9), Vector4f(3, 0, 0, 16),
                                 Vector4f(4, 0, 0, 25)};
    SetCascadedShadowConstants(matrices, splits, spheres);
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(values.GetMatrixParam(BuiltinShaderMatrixParam(kShaderMatWorldToShadow + i)).m_Data[12], float(i));
    // Looks the value up by its shader name, so the check covers the name's binding as well as the
    // number stored under it.
    auto vector = [&values](const char* name) {
        int index = -1;
        EXPECT_TRUE(IsBuiltinVectorParam(name, index)) << name;
        return values.GetVectorParam(BuiltinShaderVectorParam(index));
    };
    EXPECT_EQ(vector("_LightSplitsNear"), Vector4f(0.3f, 10.0f, 30.0f, 70.0f));
    EXPECT_EQ(vector("_LightSplitsFar"), Vector4f(10.0f, 30.0f, 70.0f, 150.0f));
    EXPECT_EQ(vector("ovana_ShadowSplitSpheres2"), spheres[2]);
    // The w of each sphere is already a squared radius and is gathered as it stands, not squared
    // again.
    EXPECT_EQ(vector("ovana_ShadowSplitSqRadii"), Vector4f(4, 9, 16, 25));
}

// ---- Blur --------------------------------------------------------------------------------------
TEST(ShadowBlur, ParamsAndScale)
{
    const Vector4f params = CalculateShadowBlurParams(1000.0f, 1.0f);
    EXPECT_FLOAT_EQ(params.x, 0.0002f);
    EXPECT_FLOAT_EQ(params.y, 0.004f);
    EXPECT_EQ(params.z, 0.0f);
    EXPECT_EQ(params.w, 0.0f);
    EXPECT_NEAR(CalculateShadowBlurScale(960, 640), 2.0f, 1e-5f);
    // 480 x 320 is half of 640 x 480 by area: 0.5, raised to 1.
    EXPECT_FLOAT_EQ(CalculateShadowBlurScale(480, 320), 1.0f);
    // The scale is the area over 640 x 480, held between 1 and 2. 4096 x 4096 would give about
    // 54.6 and is cut to 2, while 800 x 600 gives 480000 / 307200 = 1.5625 and passes through.
    EXPECT_FLOAT_EQ(CalculateShadowBlurScale(4096, 4096), 2.0f);
    EXPECT_NEAR(CalculateShadowBlurScale(800, 600), 1.5625f, 1e-5f);
}

TEST_F(ShadowsTest, BlurWithoutAShaderReturnsTheSourceUnblurred)
{
    InitRenderBufferManager();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* screen = pool.GetTempBuffer(64, 32, 0, 0);
    ASSERT_NE(screen, nullptr);
    // Counted after the source was taken, so an unchanged count means the blur neither took a
    // buffer nor gave the source back.
    const int inUse = pool.GetInUseCount();
    // No shader of either blur is loaded: nothing to blur with.
    EXPECT_EQ(BlurScreenShadowMap(screen, 1000.0f, 4.0f, 1.0f), screen);
    EXPECT_EQ(pool.GetInUseCount(), inUse) << "no destination taken, the source still handed out";
    EXPECT_EQ(BlurScreenShadowMap(nullptr, 1000.0f, 4.0f, 1.0f), nullptr);
    // The blur returned the same buffer it was given, so there is one buffer to release, and it
    // goes back before the pool is torn down.
    pool.ReleaseTempBuffer(screen);
    CleanupRenderBufferManager();
}
