// A light's shadow map for the current camera: the cascade borders, the
// map's size and texture, the casters, and their drawing from the light:
// six cube faces for a point light, one perspective view for a spot light,
// orthographic cascades for a directional light.
//
// Sections: helpers; cube faces; the map.
#include <cmath>

#include "External/prismoda/Library/PropertySheet.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCascades.h"
#include "Runtime/Camera/ShadowCasters.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"

// ---- Helpers ------------------------------------------------------------------------------------
namespace
{
// A 24-bit depth buffer with the map.
const int kShadowMapDepthBuffer = 2;
const int kShadowMapClampWrap = 1;

// Looks the name up among the builtin vectors and writes the value at the index found. A name that
// is not a builtin vector is ignored without an error, so a misspelt one shows up just as a
// constant that does not change.
void SetBuiltinVector(const char* name, const Vector4f& value)
{
    int index = 0;
    if (IsBuiltinVectorParam(name, index))
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(BuiltinShaderVectorParam(index), value);
}

// The near plane travels in y and the far plane in z, with x and w left at zero. Without a global
// property sheet the call does nothing.
void SetShadowProjectionParams(float nearPlane, float farPlane)
{
    if (Prismoda::PropertySheet* globals = Prismoda::GetGlobalPropertySheet())
        globals->SetVector(FastPropertyName("_ShadowProjectionParams"), Vector4f(0.0f, nearPlane, farPlane, 0.0f));
}

// White and depth 1 stand for the farthest distance, so a texel that no caster covers reads as
// lit.
void ClearShadowMap(GfxDevice& device)
{
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    device.Clear(kGfxClearColor | kGfxClearDepth, white, 1.0f, 0);
}

// The clip planes are set last, once the device holds both matrices of the new view.
void SetViewAndProjection(GfxDevice& device, const Matrix4x4f& view, const Matrix4x4f& projection)
{
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    SetCameraWorldClipPlanes();
}

bool IsOpenGLES20(const GfxDevice& device)
{
    return device.GetRenderer() == kGfxRendererOpenGLES20 || device.GetRenderer() == kGfxRendererOpenGLES20Desktop;
}

// The borders of the light's cascades (one for every light but a
// directional one seen in perspective; always one on OpenGL ES 2.0).
void SetupShadowSplits(ShadowCullData& d, const Light& light, const GfxDevice& device)
{
    const Camera& camera = *d.camera;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (light.GetType() == kLightDirectional && !camera.GetOrthographic())
    {
        d.shadowCascadeCount =
            IsOpenGLES20(device) || quality == nullptr ? 1 : quality->GetCurrent().shadowCascades;
        CalculateShadowSplits(camera.GetNear(), d.shadowDistance, d.shadowCascadeCount, d.splitDistances,
                              d.splitPercentages);
        // Borders past the last cascade keep growing by a tenth, because
        // SetCascadedShadowConstants uploads all five. With two cascades ending at 100, entries 3
        // and 4 become 110 and 121. The loop must run upwards, since each entry is built from the
        // one before.
        for (int i = d.shadowCascadeCount + 1; i <= kMaxShadowCascades; ++i)
        {
            d.splitDistances[i] = d.splitDistances[i - 1] * 1.1f;
            d.splitPercentages[i] = d.splitPercentages[i - 1] * 1.1f;
        }
    }
    else
    {
        d.shadowCascadeCount = 1;
        d.splitDistances[0] = camera.GetNear();
        d.splitDistances[1] = d.shadowDistance;
        d.splitPercentages[0] = 0.0f;
        d.splitPercentages[1] = 1.0f;
    }
    // CalculateShadowMapSize shifts the map's size right by this amount: setting 3 keeps the full
    // size, setting 0 divides it by eight. A setting above 3 would make the shift count negative,
    // which C++ leaves undefined.
    d.resolutionShift = 3 - light.GetShadowResolution();
    // A w of minus infinity is below any squared distance, so a sphere that is not filled in later
    // contains no point.
    for (Vector4f& sphere : d.splitSpheres)
        sphere = Vector4f(0.0f, 0.0f, 0.0f, -INFINITY);
}

// Null when the light has no game object; the spot and directional paths both test for it and go
// on without the light's rotation.
const Transform* LightTransform(const Light& light)
{
    const GameObject* gameObject = light.GetGameObjectPtr();
    return gameObject != nullptr ? GetTransform(*gameObject) : nullptr;
}

// ---- Cube faces ---------------------------------------------------------------------------------
// The rows of each face's rotation: +X, -X, +Y, -Y, +Z, -Z.
const float kCubeFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

void RenderPointLightFaces(RenderTexture& map, const Light& light, ShadowCasterLists& lists, GfxDevice& device)
{
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    SetBuiltinVector("_LightPositionRange", Vector4f(position.x, position.y, position.z, 1.0f / range));
    float nearPlane = 0.0f, farPlane = 0.0f;
    // Both the projection and the shader's projection parameters use this pair, so written and
    // compared depths agree. A range of 10 gives 0.01 and 10.1.
    CalculatePointShadowPlanes(range, nearPlane, farPlane);
    Matrix4x4f projection;
    // A 90 degree view with aspect 1 covers exactly one cube face, so the six views meet without
    // gaps or overlap.
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    Matrix4x4f translation;
    translation.SetTranslate(-position);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&map, face);
        ClearShadowMap(device);
        Matrix4x4f rotation;
        // Just the 3x3 part is filled in; the rest of the matrix relies on a default-constructed
        // Matrix4x4f being the identity.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rotation.Get(r, c) = kCubeFaceRows[face][r][c];
        Matrix4x4f view;
        // The translation applies first and brings the light to the origin; the face's rotation
        // then turns the world around it.
        MultiplyMatrices4x4(&rotation, &translation, &view);
        SetViewAndProjection(device, view, projection);
        SetShadowProjectionParams(nearPlane, farPlane);
        Matrix4x4f viewProjection;
        MultiplyMatrices4x4(&projection, &view, &viewProjection);
        Plane planes[kPlaneFrustumCount];
        ExtractProjectionPlanes(viewProjection, planes);
        // The mask is overwritten for each face, so the casters must be drawn before the next face
        // is tested. A caster that reaches into two faces is marked, and drawn, for both.
        for (ShadowCaster& caster : lists.casters)
            caster.visibilityMask = IntersectAABBPlaneBounds(caster.worldAABB, planes, 4) ? 1u : 0u;
        RenderShadowCasters(0, lists);
    }
}

void RenderSpotLightMap(RenderTexture& map, const Light& light, ShadowCasterLists& lists, GfxDevice& device,
                        Matrix4x4f outMatrices[kMaxShadowCascades])
{
    RenderTexture::SetActive(&map);
    ClearShadowMap(device);
    const Transform* transform = LightTransform(light);
    Matrix4x4f view;
    // Negating z turns the light's forward axis, local +z, into the -z direction that the view
    // looks along. The scale stands to the left of the world-to-light matrix, so it acts after it.
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    if (transform != nullptr)
        view.MultiplyInPlace(transform->GetWorldToLocalMatrixNoScale());
    // The near plane is 4% of the range, so a range of 10 gives 0.4, and the ratio of far to near
    // stays at 25 whatever the range.
    const float nearPlane = 0.04f * light.GetRange();
    const float farPlane = light.GetRange();
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), nearPlane, farPlane);
    SetViewAndProjection(device, view, projection);
    SetBuiltinVector("ovana_LightShadowBias", Vector4f(light.GetShadowSettings().m_Bias, 0.0f, 0.0f, 0.0f));
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(&projection, &view, &viewProjection);
    const Matrix4x4f bias = ShadowBiasMatrix();
    // A spot light fills just the first matrix; RenderShadowMap has already zeroed the other
    // three.
    MultiplyMatrices4x4(&bias, &viewProjection, &outMatrices[0]);
    SetShadowProjectionParams(nearPlane, farPlane);
    RenderShadowCasters(0, lists);
}

void RenderDirectionalLightMap(RenderTexture& map, ShadowCullData& d, const Light& light, ShadowCasterLists& lists,
                               const MinMaxAABB& receivers, GfxDevice& device,
                               Matrix4x4f outMatrices[kMaxShadowCascades])
{
    RenderTexture::SetActive(&map);
    ClearShadowMap(device);
    const ShadowCascadeLayout layout = GetShadowCascadeLayout(d.shadowCascadeCount);
    const int tileWidth = map.GetWidth() / layout.columns;
    const int tileHeight = map.GetHeight() / layout.rows;
    const Transform* transform = LightTransform(light);
    const Matrix4x4f lightMatrix = transform != nullptr ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f();
    const ShadowLightFrame frame{lightMatrix.GetAxisX(), lightMatrix.GetAxisY(), lightMatrix.GetAxisZ()};
    const QualitySettings* quality = GetQualitySettingsPtr();
    // SetShadowKeywords makes the same test to choose the split-sphere keyword. The two must stay
    // in step, or the shader would select cascades by another rule than the one they were fitted
    // with.
    const bool stableFit = quality != nullptr && quality->GetCurrent().shadowProjection == 1;

    ShadowCascade cascades[kMaxShadowCascades];
    // Fitting comes first because the assignment of casters reads the fitted cascades.
    FitShadowCascades(d, frame, lists.bounds, receivers, stableFit, tileWidth, tileHeight, cascades);
    AssignShadowCastersToCascades(d, frame, cascades, stableFit, lists);

    // A single cascade is drawn one texel in from each edge, so a 1024 map uses a 1022 viewport
    // starting at 1. The edge keeps its cleared value, which clamped lookups outside the light's
    // view then read. The atlas matrix gets the tile size to match the smaller viewport.
    const bool inset = d.shadowCascadeCount == 1;
    for (int i = 0; i < d.shadowCascadeCount; ++i)
    {
        const ShadowCascade& cascade = cascades[i];
        if (!cascade.active)
        {
            // The tile of an inactive cascade keeps its cleared value, and its matrix is still
            // written so that the caller does not get a stale one.
            outMatrices[i] = Matrix4x4f();
            continue;
        }
        SetViewAndProjection(device, cascade.view, cascade.projection);
        // The depth scale is read back after the projection is set, because it must belong to this
        // cascade. It turns the light's bias into the cascade's own depth units.
        const float depthScale = device.GetDeviceProjectionMatrix().Get(2, 2);
        SetBuiltinVector("ovana_LightShadowBias",
                         Vector4f(-light.GetShadowSettings().m_Bias * depthScale, 1.0f, 0.0f, 0.0f));
        SetShadowProjectionParams(0.1f * cascade.halfDepth, 2.2f * cascade.halfDepth);
        const Matrix4x4f atlas =
            inset ? ShadowAtlasMatrix(i, layout, tileWidth, tileHeight) : ShadowAtlasMatrix(i, layout);
        MultiplyMatrices4x4(&atlas, &cascade.worldToShadow, &outMatrices[i]);
        // Tiles fill the map row by row. With two columns and 512 texel tiles, cascade 3 starts at
        // x 512, y 512.
        const int x = (i % layout.columns) * tileWidth, y = (i / layout.columns) * tileHeight;
        if (inset)
            device.SetViewport(x + 1, y + 1, tileWidth - 2, tileHeight - 2);
        else
            device.SetViewport(x, y, tileWidth, tileHeight);
        RenderShadowCasters(i, lists);
    }
}

// One set of lists serves every map, so RenderShadowMap must not be entered again while it is
// drawing: the inner call would clear the casters of the outer one.
ShadowCasterLists& CasterLists()
{
    static ShadowCasterLists lists;
    return lists;
}
} // namespace

// ---- The map ------------------------------------------------------------------------------------
RenderTexture* RenderShadowMap(ShadowCullData& d, const MinMaxAABB& receivers, bool excludeLightmapped, Light& light,
                               Matrix4x4f outMatrices[kMaxShadowCascades])
{
    // Null means that the light has no shadow map this time. A map that is returned comes from the
    // temporary buffer pool and belongs to the caller, who has to release it.
    if (receivers.IsEmpty() || d.camera == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    SetupShadowSplits(d, light, device);
    // Matrices past the last cascade are zeroed here. A point light's first matrix is not written
    // at all, as its faces need none.
    for (int i = d.shadowCascadeCount; i < kMaxShadowCascades; ++i)
        outMatrices[i].SetZero();

    const int type = light.GetType();
    if (type == kLightPoint && !caps.hasRenderToCubemap)
        return nullptr;
    ShadowMapSizeRequest request;
    request.lightType = type;
    request.screenRect = light.GetScreenRect();
    request.viewWidth = d.viewWidth;
    request.viewHeight = d.viewHeight;
    request.resolutionShift = d.resolutionShift;
    request.cascadeCount = d.shadowCascadeCount;
    request.videoMemoryMB = caps.videoMemoryMB;
    request.maxRenderTextureSize = caps.maxRenderTextureSize;
    request.maxCubeMapSize = caps.maxCubeMapSize;
    request.nativeShadowMap = caps.hasNativeShadowMap;
    ShadowMapSize size = CalculateShadowMapSize(request);
    // This may halve the size several times, so the buffer must be requested with the size as it
    // stands afterwards.
    if (!FitShadowMapToMemoryBudget(size, caps.videoMemoryMB, device.GetRenderTextureMemory()))
        return nullptr;

    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    RenderTexture* map = pool != nullptr ? pool->GetTempBuffer(size.width, size.height, kShadowMapDepthBuffer,
                                                               size.format,
                                                               size.cube ? RenderBufferManager::kCubeFlag : 0u)
                                         : nullptr;
    if (map == nullptr)
        return nullptr;
    // A plain depth map is read unfiltered, since a blend of two stored depths is the depth of
    // neither surface. A native shadow map can be filtered because the hardware compares first and
    // blends the results.
    map->SetFilterMode(size.format == kRTFormatShadowMap ? 1 : 0);
    // Receivers outside the light's view must read the cleared border, not
    // a texel from the map's far side.
    map->SetWrapMode(kShadowMapClampWrap);
    if (!map->IsCreated() && !map->Create())
    {
        pool->ReleaseTempBuffer(map);
        return nullptr;
    }

    ShadowCasterLists& lists = CasterLists();
    lists.Clear();
    CullShadowCasters(d, light, excludeLightmapped, lists);
    // From here back to the buffer request, each early exit has to return the map to the pool, or
    // the buffer would leak.
    if (lists.casters.empty())
    {
        pool->ReleaseTempBuffer(map);
        return nullptr;
    }

    // The flag is restored after the switch, so no return may be added between the two.
    const bool savedRender = device.GetSavedRenderFlag();
    device.SetSavedRenderFlag(false);
    // Casters can be present while their combined bounds are empty; the cascades are then fitted
    // to the receivers' box instead.
    if (lists.bounds.IsEmpty())
        lists.bounds = receivers;
    switch (type)
    {
    case kLightPoint: RenderPointLightFaces(*map, light, lists, device); break;
    case kLightSpot: RenderSpotLightMap(*map, light, lists, device, outMatrices); break;
    default: RenderDirectionalLightMap(*map, d, light, lists, receivers, device, outMatrices); break;
    }
    device.SetSavedRenderFlag(savedRender);
    lists.Clear();
    return map;
}
