// Sections: the lists; culling; drawing.
#include "Runtime/Camera/ShadowCasters.h"

#include "External/prismoda/Library/Runtime/IntShader.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoopShaders.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/Material.h"

// ---- The lists ----------------------------------------------------------------------------------
namespace
{
// Gathers the renderers that can throw a shadow into the camera's view of one light, then draws
// them. CullShadowCasters puts the light, the masks and the target lists into a context and hands
// it to the scene cull with a callback chosen by light type. The callback filters each node, and
// AddShadowCaster appends the ones that pass. Casters refer to their materials by index range, so
// the two lists must be filled and cleared together. RenderShadowCasters later walks the finished
// lists once per cascade or cube face.
const size_t kReservedCasters = 64;
// Index into shadowCullingPlanes of the plane that the per-layer distance test moves.
const int kFarPlane = 5;

// Looks through all subshaders, not just the one that will be used for drawing, so a true result
// does not promise that the pass can be set later; RenderShadowCasters checks that again.
bool HasShadowCasterPass(Object* shader)
{
    const Prismoda::IntShader* runtime = GetRuntimeShaderOf(shader);
    if (runtime == nullptr)
        return false;
    for (int s = 0; s < runtime->GetSubShaderCount(); ++s)
    {
        const Prismoda::SubShader& subShader = runtime->GetSubShader(s);
        for (int p = 0; p < subShader.GetPassCount(); ++p)
            if (subShader.GetPass(p)->GetLightMode() == Prismoda::kLightModeShadowCaster)
                return true;
    }
    return false;
}
} // namespace

ShadowCasterLists::ShadowCasterLists() : casters(kMemRenderer), materials(kMemRenderer)
{
    casters.reserve(kReservedCasters);
    materials.reserve(kReservedCasters);
}

// CullShadowCasters appends without clearing, so lists that are reused for another light need this
// call first. The bounds are reset too, or the last light's casters would still widen the next
// union.
void ShadowCasterLists::Clear()
{
    casters.clear();
    materials.clear();
    bounds.Init();
}

void AddShadowCaster(BaseRenderer& renderer, const AABB& bounds, ShadowCasterLists& lists, bool extendBounds)
{
    // The caster's range is the stretch of the material list that this call adds. With 10 entries
    // already there and two of three materials accepted, the range is [10, 12).
    const int32_t first = int32_t(lists.materials.size());
    const int count = renderer.GetMaterialCount();
    for (int i = 0; i < count; ++i)
    {
        // Skipped materials leave no gap: the subset index is stored with each entry, so the
        // position in the list need not match the renderer's material slot.
        Material* material = renderer.GetMaterialPPtr(i).Resolve();
        if (material != nullptr && HasShadowCasterPass(material->GetShader()))
            lists.materials.push_back(ShadowCasterMaterial{int32_t(renderer.GetSubsetIndex(i)), material});
    }
    const int32_t last = int32_t(lists.materials.size());
    // Without a usable material nothing was appended, and the bounds must not grow for something
    // that is never drawn.
    if (last == first)
        return;
    // The mask starts with bit 0 alone, so a map drawn only with index 0 needs no further
    // assignment. The renderer and material pointers are plain ones, so the lists must not be
    // drawn after those objects are gone.
    lists.casters.push_back(ShadowCaster{&renderer, bounds, first, last, 1u});
    if (extendBounds)
    {
        lists.bounds.Encapsulate(bounds.GetMin());
        lists.bounds.Encapsulate(bounds.GetMax());
    }
}

// ---- Culling ------------------------------------------------------------------------------------
bool IsShadowCasterCandidate(const ShadowCasterCullContext& context, const SceneNode& node, const AABB& bounds)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetCastShadows())
        return false;
    if (context.excludeLightmapped && renderer->GetLightmapIndex() < 255)
        return false;
    // Keeps the shift below 32, where it would be undefined; layer 33 would be tested as layer 1.
    const uint32_t layer = node.layer & 31;
    if ((context.cullingMask & (1u << layer)) == 0)
        return false;
    const ShadowCullData& data = *context.cullData;
    const float distance = data.layerCullDistances[layer];
    // Zero means the layer has no distance of its own, so the caster is not limited here.
    if (distance == 0.0f)
        return true;
    // Only the box centre counts, not its size: with a distance of 50, a box centred 52 away is
    // rejected even if it reaches back to 45.
    if (data.layerCullSpherical)
        return SqrMagnitude(bounds.m_Center - data.position) <= distance * distance;
    // Works on a copy because the culling data is shared by all nodes. farPlaneBase plus a
    // distance puts the plane that far out, the same sum CalculateShadowCullData uses for the
    // camera's far plane.
    Plane farPlane = data.shadowCullingPlanes[kFarPlane];
    farPlane.distance = data.farPlaneBase + distance;
    return IntersectAABBPlaneBounds(bounds, &farPlane, 1);
}

namespace
{
// The scene cull keeps nothing: shadow casting does not make a renderer
// visible to the camera.
bool CullDirectionalCaster(void* data, const SceneNode& node, const AABB& bounds, SceneHandle)
{
    // A caster outside the camera's frustum is still listed, since its shadow may fall into view,
    // but it does not grow the bounds. They therefore cover only casters the camera's frustum
    // touches.
    ShadowCasterCullContext& context = *static_cast<ShadowCasterCullContext*>(data);
    if (IsShadowCasterCandidate(context, node, bounds))
        AddShadowCaster(*node.renderer, bounds, *context.lists,
                        IntersectAABBFrustum(bounds, context.cullData->cameraCullingPlanes));
    return false;
}

bool CullSpotCaster(void* data, const SceneNode& node, const AABB& bounds, SceneHandle)
{
    // Tests twice: first the world box against the light's frustum, which is cheap, then the local
    // box against the same frustum brought into the renderer's space. The second test drops
    // rotated objects whose world box is much larger than they are.
    ShadowCasterCullContext& context = *static_cast<ShadowCasterCullContext*>(data);
    if (!IsShadowCasterCandidate(context, node, bounds) || !IntersectAABBFrustum(bounds, context.spotPlanes))
        return false;
    BaseRenderer& renderer = *node.renderer;
    // Reading the bounds brings stale transform information up to date.
    renderer.GetWorldAABB();
    Matrix4x4f toClip;
    MultiplyMatrices4x4(&context.spotMatrix, &renderer.GetWorldMatrix(), &toClip);
    // Planes taken from a local-to-clip matrix come out in local space, which is why they are
    // compared with the local box and not with the world box.
    Plane local[kPlaneFrustumCount];
    ExtractProjectionPlanes(toClip, local);
    if (IntersectAABBFrustum(renderer.GetLocalAABB(), local))
        AddShadowCaster(renderer, bounds, *context.lists, true);
    return false;
}

bool CullPointCaster(void* data, const SceneNode& node, const AABB& bounds, SceneHandle)
{
    ShadowCasterCullContext& context = *static_cast<ShadowCasterCullContext*>(data);
    if (!IsShadowCasterCandidate(context, node, bounds))
        return false;
    // The light reaches a sphere of its range around its position, so a box that misses the sphere
    // cannot cast.
    const Vector3f& position = context.light->GetWorldPosition();
    if (IntersectAABBSphere(bounds, Vector4f(position.x, position.y, position.z, context.light->GetRange())))
        AddShadowCaster(*node.renderer, bounds, *context.lists, true);
    return false;
}

const Transform* LightTransform(const Light& light)
{
    const GameObject* gameObject = light.GetGameObjectPtr();
    return gameObject != nullptr ? GetTransform(*gameObject) : nullptr;
}
} // namespace

ShadowCasterCallback GetShadowCasterCallback(int lightType)
{
    // Every type other than directional and spot takes the point test.
    switch (lightType)
    {
    case kLightDirectional: return &CullDirectionalCaster;
    case kLightSpot: return &CullSpotCaster;
    default: return &CullPointCaster;
    }
}

void SetupSpotShadowCasterCulling(const Light& light, ShadowCasterCullContext& context)
{
    const Transform* transform = LightTransform(light);
    Matrix4x4f view;
    // The light shines along its local +Z, while the perspective projection looks down -Z, so z is
    // flipped: a point 5 in front of the light ends up at z = -5. With no transform this flip is
    // the whole view matrix.
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    if (transform != nullptr)
    {
        // The scale is left out so that a scaled light object does not distort the cone.
        const Matrix4x4f worldToLight = transform->GetWorldToLocalMatrixNoScale();
        view.MultiplyInPlace(worldToLight);
    }
    Matrix4x4f projection;
    // The near plane sits at 4 percent of the range, so a range of 10 gives a frustum from 0.4 to
    // 10.
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.04f * light.GetRange(), light.GetRange());
    // The product is kept as well as the planes, because CullSpotCaster multiplies it with each
    // renderer's world matrix.
    MultiplyMatrices4x4(&projection, &view, &context.spotMatrix);
    ExtractProjectionPlanes(context.spotMatrix, context.spotPlanes);
}

void CullShadowCasters(const ShadowCullData& cullData, const Light& light, bool excludeLightmapped,
                       ShadowCasterLists& lists)
{
    const Camera* camera = cullData.camera;
    OvanaScene* scene = GetOvanaScene();
    if (camera == nullptr || scene == nullptr)
        return;
    const uint32_t mask = camera->GetCullingMask() & light.GetCullingMask();
    // Written as a negated comparison so that a NaN distance also stops here. A shadow distance of
    // 0 collects nothing for a camera with a positive near plane.
    if (!(camera->GetNear() < cullData.shadowDistance) || mask == 0)
        return;

    ShadowCasterCullContext context;
    context.cullData = &cullData;
    context.light = &light;
    context.cullingMask = mask;
    context.excludeLightmapped = excludeLightmapped;
    context.lists = &lists;
    // Has to happen before the cull, as CullSpotCaster reads the planes and matrix from the
    // context. The other callbacks do not use them.
    if (light.GetType() == kLightSpot)
        SetupSpotShadowCasterCulling(light, context);

    CullingParameters parameters;
    // Starts from the camera's own parameters; the planes, position, mask, layer mode and
    // occlusion setting are then replaced by those of the shadow cull.
    camera->CalculateCullingParameters(parameters);
    Plane planes[kMaxShadowCasterPlanes];
    int planeCount = 0;
    // The near corners stay where they are (fraction 1), while the far corners are pulled in to
    // the shadow distance: 50 out of a far plane at 1000 gives a fraction of 0.05.
    CalculateShadowCasterCullingPlanes(cullData.shadowCullingPlanes, cullData.clipToWorld, cullData.position, 1.0f,
                                       cullData.farPlaneScale, light, planes, planeCount);
    for (int i = 0; i < planeCount; ++i)
        parameters.planes[i] = planes[i];
    parameters.planeCount = planeCount;
    parameters.position = light.GetWorldPosition();
    parameters.cullingMask = mask;
    // The candidate test applies the camera's layer distances itself.
    parameters.layerCullMode = kLayerCullNone;
    // An object hidden from the camera can still throw a shadow that the camera sees, so occlusion
    // must not remove it.
    parameters.useOcclusionCulling = false;
    scene->Cull(parameters, GetShadowCasterCallback(light.GetType()), &context,
                &const_cast<Camera*>(camera)->GetIntermediateRenderers());
}

// ---- Drawing ------------------------------------------------------------------------------------
void RenderShadowCasters(int index, const ShadowCasterLists& lists)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    // Set once before the loop, so every caster is drawn without a LOD fade.
    SetupLODFade(device, kNotFadingLODFade, 1.0f);
    // The index must lie in 0 to 31 to fit the mask.
    const uint32_t bit = 1u << index;
    for (const ShadowCaster& caster : lists.casters)
    {
        if ((caster.visibilityMask & bit) == 0)
            continue;
        // Counts casters, not draws: one with three materials adds 1.
        ++device.GetStats().counters.shadowCasters;
        BaseRenderer& renderer = *caster.renderer;
        // Called for its effect, as in CullSpotCaster: the transform has to be current before the
        // world matrix is read on the next line.
        renderer.GetWorldAABB();
        SetupObjectMatrix(renderer.GetWorldMatrix(), renderer.GetTransformType());
        for (int32_t m = caster.firstMaterial; m < caster.lastMaterial; ++m)
        {
            const ShadowCasterMaterial& entry = lists.materials[m];
            // Null means that no shadow-caster pass could be set for this material, and its subset
            // is left out.
            if (const ChannelAssigns* channels = entry.material->SetShadowCasterPass())
                renderer.Render(entry.subsetIndex, *channels);
        }
    }
    device.SetViewMatrix(savedView);
    device.SetProjectionMatrix(savedProjection);
}
