#pragma once
// Shadow maps: whether the device can draw them, the size a light's map gets
// from its type, screen coverage, resolution and the free video memory, the
// cascade borders of a directional light; the shadow keywords, the cascade
// constants the receivers read, and the screen-space blur of soft shadows.
//
// Sections: support and sizes; cascades; the map; keywords and constants; blur.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector4.h"

class Light;
class RenderTexture;
struct DeviceCapabilities;
struct MinMaxAABB;
struct ShadowCullData;

// ---- Support and sizes -------------------------------------------------------------------------
// Render textures, shader level 20 or above, depth textures and
// non-power-of-two textures of any level.
bool IsShadowSupported(const DeviceCapabilities& caps);
bool IsShadowSupported();

// Map formats: 0 colour (cube maps of point lights), 1 depth, 3 native shadow map.
struct ShadowMapSizeRequest
{
    int lightType = 1;
    Rectf screenRect; // the light's cached screen rectangle, viewport units
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    int resolutionShift = 0;
    int cascadeCount = 1;
    float videoMemoryMB = 0.0f;
    int maxRenderTextureSize = 0;
    int maxCubeMapSize = 0;
    bool nativeShadowMap = false;
};
struct ShadowMapSize
{
    int width = 0;
    int height = 0;
    int format = 1;
    bool cube = false;
};
ShadowMapSize CalculateShadowMapSize(const ShadowMapSizeRequest& request);
// Halves the size while its estimate (KiB) is at least 30 % of the free
// video memory; false when that leaves a side below 5 texels.
bool FitShadowMapToMemoryBudget(ShadowMapSize& size, float videoMemoryMB, long long usedBytes);
// The point-light cube projection's near and far planes.
void CalculatePointShadowPlanes(float range, float& nearPlane, float& farPlane);

// ---- Cascades ----------------------------------------------------------------------------------
void CalculateShadowSplits(float nearPlane, float farPlane, int count, float distances[5], float fractions[5]);

// ---- The map ---------------------------------------------------------------------------------
// The light's shadow map for the camera of d (a temporary render texture the
// caller returns to the pool), or null: no receivers, no point-light cube
// targets, too little video memory, no texture, or no caster in range. The
// matrices take the world-to-shadow transforms of the cascades (the first
// for a spot light; none for a point light); those past the cascade count
// are zeroed. excludeLightmapped keeps lightmapped renderers from casting.
RenderTexture* RenderShadowMap(ShadowCullData& d, const MinMaxAABB& receivers, bool excludeLightmapped, Light& light,
                               Matrix4x4f outMatrices[4]);

// ---- Keywords and constants ------------------------------------------------------------------
enum ShadowKeyword
{
    kShadowKeywordOff = 0,
    kShadowKeywordDepth,
    kShadowKeywordScreen,
    kShadowKeywordCube,
    kShadowKeywordSoft,
    kShadowKeywordSplitSpheres,
    kShadowKeywordNative,
    kShadowKeywordCount
};
// The registered keyword index of one of the seven.
int GetShadowKeywordIndex(ShadowKeyword keyword);
void SetNoShadowKeywords();
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed);
void SetCascadedShadowConstants(const Matrix4x4f matrices[4], const float splitDistances[5],
                                const Vector4f splitSpheres[4]);

// ---- Blur --------------------------------------------------------------------------------------
// (0.2 / far, 4 fade / far, 0, 0), the value of "ovana_ShadowBlurParams".
Vector4f CalculateShadowBlurParams(float farPlane, float softnessFade);
// The window's area relative to 640 x 480, between 1 and 2 (1 below 1).
float CalculateShadowBlurScale(int windowWidth, int windowHeight);
// Blurs the screen-space shadow texture into a new temporary one and
// returns it, the source going back to the pool. Without a destination or a
// blur material the source comes back unblurred.
RenderTexture* BlurScreenShadowMap(RenderTexture* source, float farPlane, float softness, float softnessFade);
