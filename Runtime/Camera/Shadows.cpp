// Sections: support and sizes; cascades; keywords and constants; blur.
#include "Runtime/Camera/Shadows.h"

#include <algorithm>
#include <cstdint>

#include "External/prismoda/Library/PropertySheet.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/GfxDevice/ShaderRuntime.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

// ---- Support and sizes -------------------------------------------------------------------------
namespace
{
// At or above this amount of video memory, CalculateShadowMapSize doubles its upper size limits.
const float kBigVideoMemoryMB = 480.0f;

// The fraction is dropped before rounding up, so 1024.7 gives 1024 while 1025 gives 2048. Zero and
// negative values give 1, and the result stops at 2^30 so that it fits an int.
int NextPowerOfTwo(float value)
{
    const long long whole = value > 0.0f ? (long long)value : 0;
    long long result = 1;
    while (result < whole && result < (1LL << 30))
        result <<= 1;
    return int(result);
}

// The minimum is tested first, so a size below it returns the minimum even when the limit is lower
// still.
int Clamped(int size, int minimum, int limit)
{
    return size < minimum ? minimum : std::min(size, limit);
}
} // namespace

bool IsShadowSupported(const DeviceCapabilities& caps)
{
    return caps.hasRenderTargets && caps.shaderCaps >= 20 && caps.hasNativeDepthTexture &&
           caps.supportsRenderTextureFormat[kRTFormatDepth] && caps.npot > 0;
}

bool IsShadowSupported()
{
    return IsShadowSupported(GetDeviceCapabilities());
}

ShadowMapSize CalculateShadowMapSize(const ShadowMapSizeRequest& request)
{
    const bool big = request.videoMemoryMB >= kBigVideoMemoryMB;
    // The longer side in pixels of the light's screen rectangle. A rectangle of 0.5 by 0.25 in a
    // 1920x1080 view covers 960 by 270, so the coverage is 960.
    const float coverage =
        std::max(request.screenRect.width * request.viewWidth, request.screenRect.height * request.viewHeight);
    ShadowMapSize size;
    size.format = request.nativeShadowMap ? kRTFormatShadowMap : kRTFormatDepth;
    switch (request.lightType)
    {
    case kLightSpot:
    {
        // Twice the coverage is rounded up and then shifted: 960 becomes 1920, then 2048, and a
        // shift of 1 leaves 1024.
        const int s = NextPowerOfTwo(2.0f * coverage) >> request.resolutionShift;
        const int limit = std::min(big ? 2048 : 1024, request.maxRenderTextureSize);
        size.width = size.height = Clamped(s, 16, limit);
        break;
    }
    case kLightDirectional:
    {
        const int longest = int(std::max(request.viewWidth, request.viewHeight));
        // A directional light ignores its screen rectangle and sizes by the view. 1920 gives 7296,
        // then 8192, and a shift of 1 leaves 4096, which the limit for small video memory cuts to
        // 2048.
        const int s = NextPowerOfTwo(float(int(float(longest) * 3.8f))) >> request.resolutionShift;
        const int limit = std::min(big ? 4096 : 2048, request.maxRenderTextureSize);
        size.width = Clamped(s, 32, limit);
        // Two cascades need half the area, so a 4096 wide map becomes 2048 high.
        size.height = request.cascadeCount == 2 ? size.width / 2 : size.width;
        break;
    }
    default:
    {
        // The size is that of one cube face, of which there are six, so the coverage is not
        // doubled and the limits are half those of a spot light.
        const int s = NextPowerOfTwo(coverage) >> request.resolutionShift;
        const int limit = std::min(big ? 1024 : 512, request.maxCubeMapSize);
        size.width = size.height = Clamped(s, 16, limit);
        // This replaces the format chosen above, so a point light does not use a native shadow map
        // even where there is one. SetShadowKeywords likewise leaves the native keyword off for
        // it.
        size.format = kRTFormatARGB32;
        size.cube = true;
        break;
    }
    }
    return size;
}

bool FitShadowMapToMemoryBudget(ShadowMapSize& size, float videoMemoryMB, long long usedBytes)
{
    // The budget is 30% of the video memory still free, in kilobytes: 512 MB with 112 MB used
    // leaves 400 MB, so a map may take about 120 MB. If more is used than the card has, the budget
    // is negative and no size fits.
    const long long budget = (long long)(0.3 * double((long long)(videoMemoryMB * 1024.0f) - usedBytes / 1024));
    const int dimension = size.cube ? kTexDimCUBE : kTexDim2D;
    while (EstimateRenderTextureSize(size.width, size.height, 1, size.format, 2, dimension, false) / 1024 >= budget)
    {
        // The test looks at the size before halving. A side under 10 that still does not fit is
        // halved to 4 or less, which fails the check below, so the loop ends there. The size is
        // changed in place even when the result is false.
        const bool last = size.width < 10 || size.height < 10;
        size.width /= 2;
        size.height /= 2;
        if (last)
            break;
    }
    return size.width >= 5 && size.height >= 5;
}

void CalculatePointShadowPlanes(float range, float& nearPlane, float& farPlane)
{
    // The near plane is 0.01 for ranges from 1 up and shrinks with smaller ones: a range of 0.5
    // gives 0.005. The far plane lies 1% past the range, so casters right at its edge are not
    // clipped.
    nearPlane = std::min(0.01f, 0.01f * range);
    farPlane = 1.01f * range;
}

// ---- Cascades ----------------------------------------------------------------------------------
void CalculateShadowSplits(float nearPlane, float farPlane, int count, float distances[5], float fractions[5])
{
    // Each cascade is twice as deep as the one before. Four cascades take 1, 2, 4 and 8
    // fifteenths, which puts the borders at 1/15, 3/15, 7/15 and 1. From near 1 to far 151 that is
    // 11, 31, 71 and 151.
    static const float kFour[5] = {0.0f, 1.0f / 15.0f, 0.2f, 0.4666667f, 1.0f};
    static const float kTwo[3] = {0.0f, 1.0f / 3.0f, 1.0f};
    static const float kOne[2] = {0.0f, 1.0f};
    // A count other than 2 or 4 is treated as one cascade, and entries past its last border are
    // left as they were.
    const float* table = count == 4 ? kFour : count == 2 ? kTwo : kOne;
    const int borders = count == 4 ? 4 : count == 2 ? 2 : 1;
    for (int i = 0; i <= borders; ++i)
    {
        fractions[i] = table[i];
        distances[i] = nearPlane + (farPlane - nearPlane) * table[i];
    }
    // The end borders are stored directly, so rounding in the interpolation cannot move them off
    // the planes.
    distances[0] = nearPlane;
    distances[borders] = farPlane;
}

// ---- Keywords and constants ------------------------------------------------------------------
namespace
{
// Registered once, in this order, so their indices follow one another.
const int* ShadowKeywordIndices()
{
    static const int* indices = [] {
        static int table[kShadowKeywordCount];
        // The names must stand in the order of the ShadowKeyword values, because
        // GetShadowKeywordIndex uses the enum value as an index into the table.
        static const char* const kNames[kShadowKeywordCount] = {
            "SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT",
            "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"};
        for (int i = 0; i < kShadowKeywordCount; ++i)
            table[i] = GetShaderKeyword(kNames[i]);
        return table;
    }();
    return indices;
}

void Switch(ShadowKeyword keyword, bool on)
{
    ShaderKeywordSet& set = GetEnabledShaderKeywords();
    if (on)
        set.Enable(GetShadowKeywordIndex(keyword));
    else
        set.Disable(GetShadowKeywordIndex(keyword));
}

void SetBuiltinVector(const char* name, const Vector4f& value)
{
    int index = 0;
    if (IsBuiltinVectorParam(name, index))
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(BuiltinShaderVectorParam(index), value);
}
} // namespace

int GetShadowKeywordIndex(ShadowKeyword keyword)
{
    return ShadowKeywordIndices()[keyword];
}

void SetNoShadowKeywords()
{
    Switch(kShadowKeywordOff, true);
    // The loop relies on the off keyword coming before the depth keyword in the enum; otherwise it
    // would switch off what was just enabled.
    for (int k = kShadowKeywordDepth; k < kShadowKeywordCount; ++k)
        Switch(ShadowKeyword(k), false);
}

void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed)
{
    Switch(kShadowKeywordOff, false);
    // Native starts disabled and is enabled again just in the last branch, so a native setting
    // from an earlier light cannot leak into a screen-space or cube pass.
    Switch(kShadowKeywordNative, false);
    Switch(kShadowKeywordSoft, softAllowed && shadowType == 2);
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool stableFit = quality != nullptr && quality->GetCurrent().shadowProjection == 1;
    // The split spheres go with the stable fit that RenderDirectionalLightMap selects by the same
    // quality setting.
    Switch(kShadowKeywordSplitSpheres, lightType == kLightDirectional && shadowType != 0 && stableFit);
    if (screenSpace)
    {
        Switch(kShadowKeywordScreen, true);
        Switch(kShadowKeywordDepth, false);
        Switch(kShadowKeywordCube, false);
    }
    else if (lightType == kLightPoint)
    {
        Switch(kShadowKeywordCube, true);
        Switch(kShadowKeywordDepth, false);
        Switch(kShadowKeywordScreen, false);
    }
    else
    {
        Switch(kShadowKeywordDepth, true);
        Switch(kShadowKeywordCube, false);
        Switch(kShadowKeywordScreen, false);
        Switch(kShadowKeywordNative, GetDeviceCapabilities().hasNativeShadowMap);
    }
}

void SetCascadedShadowConstants(const Matrix4x4f matrices[4], const float splitDistances[5],
                                const Vector4f splitSpheres[4])
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    // The loop starts at 1, so the caller has to set the first world-to-shadow matrix itself.
    for (int i = 1; i < 4; ++i)
        values.SetMatrixParam(BuiltinShaderMatrixParam(kShaderMatWorldToShadow + i), matrices[i]);
    const float* d = splitDistances;
    // Cascade i runs from d[i] to d[i + 1], so the two vectors share three borders and need all
    // five entries filled.
    SetBuiltinVector("_LightSplitsNear", Vector4f(d[0], d[1], d[2], d[3]));
    SetBuiltinVector("_LightSplitsFar", Vector4f(d[1], d[2], d[3], d[4]));
    static const char* const kSpheres[4] = {"ovana_ShadowSplitSpheres0", "ovana_ShadowSplitSpheres1",
                                            "ovana_ShadowSplitSpheres2", "ovana_ShadowSplitSpheres3"};
    for (int i = 0; i < 4; ++i)
        SetBuiltinVector(kSpheres[i], splitSpheres[i]);
    // The w of each sphere goes out a second time, gathered in one vector. Spheres left unset by
    // SetupShadowSplits carry minus infinity here.
    SetBuiltinVector("ovana_ShadowSplitSqRadii",
                     Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
}

// ---- Blur --------------------------------------------------------------------------------------
namespace
{
// Eight scattered points within the square from -1 to 1; BlurScreenShadowMap scales them to
// texture coordinates.
const float kBlurOffsets[8][2] = {{-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},
                                  {0.599230f, -0.881100f},  {-0.288248f, -0.855525f}, {0.038728f, 0.890072f},
                                  {0.954100f, -0.130284f},  {-0.455428f, 0.317178f}};

// The shader is kept beside its material: the camera area only sees shaders
// through the shader runtime (ShaderRuntime.h), so it never casts a material's shader back.
struct BlurMaterial
{
    const Shader* shader = nullptr;
    Material* material = nullptr;
};

// Both pointers stay null when the shader is not found. A material is made just after its shader
// is stored, so a non-null material implies a non-null shader.
BlurMaterial MakeBlurMaterial(const char* shaderName)
{
    BlurMaterial blur;
    if (Shader* shader = GetShaderRuntime().FindShaderByName(shaderName))
    {
        blur.shader = shader;
        blur.material = Material::CreateMaterial(*shader, 13);
    }
    return blur;
}

// Made on first use and kept for the process.
const BlurMaterial& PlainBlurMaterial()
{
    // A failed lookup is kept as well, so a shader that turns up later is not picked up.
    static const BlurMaterial blur = MakeBlurMaterial("Hidden/Shadow-ScreenBlur");
    return blur;
}
const BlurMaterial& RotatedBlurMaterial()
{
    static const BlurMaterial blur = MakeBlurMaterial("Hidden/Shadow-ScreenBlurRotated");
    return blur;
}
} // namespace

// The far plane must not be zero. A far plane of 100 with a fade of 1 gives 0.002 and 0.04.
Vector4f CalculateShadowBlurParams(float farPlane, float softnessFade)
{
    return Vector4f(0.2f / farPlane, 4.0f * softnessFade / farPlane, 0.0f, 0.0f);
}

float CalculateShadowBlurScale(int windowWidth, int windowHeight)
{
    // The factors are 1/640 and 1/480, so this is the window's area relative to 640x480. 800x600
    // gives 1.5625, 1280x720 gives 3 and is cut to 2, and smaller windows stay at 1.
    const float scale = float(windowWidth) * 0.0015625f * float(windowHeight) * 0.0020833334f;
    return scale >= 1.0f ? std::min(scale, 2.0f) : 1.0f;
}

// The caller hands over the source and gets back one texture to own: the blurred one, with the
// source released, or the source itself when no blur could be made.
RenderTexture* BlurScreenShadowMap(RenderTexture* source, float farPlane, float softness, float softnessFade)
{
    if (source == nullptr)
        return nullptr;
    if (Prismoda::PropertySheet* globals = Prismoda::GetGlobalPropertySheet())
        globals->SetVector(FastPropertyName("ovana_ShadowBlurParams"), CalculateShadowBlurParams(farPlane, softnessFade));
    source->SetFilterMode(0);

    const BlurMaterial& rotated = RotatedBlurMaterial();
    Material* material = rotated.material;
    // The rotated blur gets a radius a fifth smaller; the plain one is used when the rotated
    // shader is not found or not supported.
    if (material != nullptr && GetShaderRuntime().IsShaderSupported(*rotated.shader))
        softness *= 0.8f;
    else
        material = PlainBlurMaterial().material;
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    // Without a blur material or a texture to blur into, binding nothing
    // would blur over the back buffer: the shadows stay hard instead.
    if (material == nullptr || pool == nullptr)
        return source;
    RenderTexture* destination = pool->GetTempBuffer(-1, -1, 0, kRTFormatARGB32, 0);
    if (destination == nullptr)
        return source;
    RenderTexture::SetActive(destination);
    GfxDevice& device = GetGfxDevice();
    const bool savedRender = device.GetSavedRenderFlag();
    device.SetSavedRenderFlag(false);

    const RenderManager* manager = GetRenderManagerPtr();
    const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf();
    const float scale = CalculateShadowBlurScale(int(window.width), int(window.height));
    const Vector2f texel = source->GetTexelSize();

    DeviceMatrices matrices;
    SaveDeviceMatrices(matrices);
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false);
    static const char* const kOffsetNames[8] = {"_BlurOffsets0", "_BlurOffsets1", "_BlurOffsets2", "_BlurOffsets3",
                                                "_BlurOffsets4", "_BlurOffsets5", "_BlurOffsets6", "_BlurOffsets7"};
    // The offsets become texture coordinates through the texel size. With softness 1 and scale 2,
    // -0.957152 reaches about 1.9 texels to the left.
    for (int i = 0; i < 8; ++i)
        material->SetColor(FastPropertyName(kOffsetNames[i]),
                           ColorRGBAf(kBlurOffsets[i][0] * softness * scale * texel.x,
                                      kBlurOffsets[i][1] * softness * scale * texel.y, 0.0f, 0.0f));
    material->SetTexture(FastPropertyName("_MainTex"), source);
    // The pass is set after the offsets and the texture, so that it draws with this call's values.
    material->SetPass(0);
    device.ImmediateBegin(kPrimitiveQuads);
    static const float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const auto& corner : kCorners)
    {
        device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();

    // The source goes back to the pool after the quad that samples it has been issued.
    pool->ReleaseTempBuffer(source);
    RestoreDeviceMatrices(matrices);
    device.SetSavedRenderFlag(savedRender);
    return destination;
}
