// Sections: blocks; the manager; main light; light culling; per-object
// culling; forward selection; vertex-lit selection.
#include "Runtime/Camera/LightManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightConstants.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/QualitySettings.h"

// ---- Blocks -----------------------------------------------------------------------------------
MemoryBlock::~MemoryBlock()
{
    // The block owns its storage, and since copying is deleted, one destructor frees it. A block
    // that was never appended to has nothing to free.
    if (m_Data != nullptr)
        OVANA_FREE(kMemTempOverflow, m_Data);
}

uint8_t* MemoryBlock::Append(size_t bytes)
{
    // Growth may move the storage, so a pointer returned by an earlier Append can go stale at the
    // next one. Code that needs a place for longer keeps an offset and adds it to GetData() again.
    const size_t needed = m_Size + bytes;
    if (needed > m_Capacity)
    {
        // A block of capacity 100 asked to hold 120 bytes gets 240, so a run of small appends
        // reallocates rarely.
        const size_t capacity = std::max(m_Capacity * 2, needed * 2);
        uint8_t* data = static_cast<uint8_t*>(OVANA_MALLOC_ALIGNED(kMemTempOverflow, capacity, 16));
        if (m_Data != nullptr)
        {
            // Just the used bytes move over, and they must be copied before the old storage is
            // freed.
            std::memcpy(data, m_Data, m_Size);
            OVANA_FREE(kMemTempOverflow, m_Data);
        }
        m_Data = data;
        m_Capacity = capacity;
    }
    uint8_t* start = m_Data + m_Size;
    m_Size = needed;
    return start;
}

// ---- The manager ------------------------------------------------------------------------------
namespace
{
LightManager* gLightManager = nullptr;

// The weights add up to 1, so white scores 1 and pure green 0.59.
float Luminance(const ColorRGBAf& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// A light that passes this test drops out twice: CalculateMainLightScore gives it 0 and
// CullActiveLights makes no record for it.
bool IsBakedOnly(const Light& light) { return light.GetActuallyLightmapped() && light.GetLightmappingForRender() == 2; }
} // namespace

LightManager::LightManager() : m_VisibleLights(kMemRenderer)
{
    // The head is linked as an empty ring, so walks start at GetNext() and end when they come back
    // to the head. The head carries no light and must be skipped.
    ListNode<Light>::InitializeHead(m_Lights);
}

LightManager::~LightManager()
{
    ListNode<Light>::Clear(m_Lights);
}

void InitializeLightManager()
{
    // A second call keeps the existing manager and the lights already registered with it.
    if (gLightManager == nullptr)
        gLightManager = new LightManager();
}

void CleanupLightManager()
{
    delete gLightManager;
    // Cleared so that GetLightManagerPtr() reports null after cleanup and a later
    // InitializeLightManager() builds a new manager.
    gLightManager = nullptr;
}

LightManager& GetLightManager() { return *gLightManager; }
LightManager* GetLightManagerPtr() { return gLightManager; }

void LightManager::AddLight(Light& light)
{
    // The light joins the ring before it is scored, so a rescan started by UpdateMainLight would
    // see it too.
    ListNode<Light>::InsertBefore(m_Lights, light.GetListNode());
    UpdateMainLight(light);
    // Culling can see every light: room for all of them is made here, so a
    // camera's frame does not grow the array.
    ++m_LightCount;
    if (m_VisibleLights.capacity() < m_LightCount)
        m_VisibleLights.reserve(std::max<size_t>(m_LightCount, m_VisibleLights.capacity() * 2));
}

void LightManager::RemoveLight(Light& light)
{
    // The light leaves the ring first. The rescan at the end walks that ring and could otherwise
    // give the main role back to the light being removed.
    light.GetListNode().RemoveFromList();
    if (m_LightCount > 0)
        --m_LightCount;
    // A light that leaves while a camera draws (a script disables it) is no
    // longer offered to the objects that follow.
    for (size_t i = m_VisibleLights.size(); i-- > 0;)
        if (m_VisibleLights[i].light == &light)
            m_VisibleLights.erase(m_VisibleLights.begin() + i);
    // Another light's removal cannot change which one scores highest, so the rescan runs just for
    // the holder of the role.
    if (m_MainLight == &light)
        RecomputeMainLight();
}

// ---- Main light -------------------------------------------------------------------------------
float CalculateMainLightScore(const Light& light)
{
    if (light.GetType() != kLightDirectional || light.GetRenderMode() == 2 || IsBakedOnly(light))
        return 0.0f;
    // The shadow factor outweighs moderate brightness differences: a white shadowed light of
    // intensity 0.1 scores 1.6 and beats an unshadowed one of intensity 1.
    float score = Luminance(light.GetColor()) * light.GetIntensity();
    if (light.GetShadowSettings().m_Type != 0)
        score *= 16.0f;
    // A NaN score never takes the role.
    return score > 0.0f ? score : 0.0f;
}

void LightManager::UpdateMainLight(Light& light)
{
    const float score = CalculateMainLightScore(light);
    // When the current main light gets weaker, some other light may now beat it, and the stored
    // score says nothing about the others, so the whole ring is scored again.
    if (m_MainLight == &light && score < m_MainLightScore)
    {
        RecomputeMainLight();
        return;
    }
    // The comparison is strict, so among equal scores the light that already holds the role keeps
    // it. A main light whose own score rose passes this test and stores the new score below.
    if (m_MainLight != nullptr && !(score > m_MainLightScore))
        return;
    if (score > 0.0f)
    {
        m_MainLight = &light;
        m_MainLightScore = score;
    }
}

void LightManager::RecomputeMainLight()
{
    // Role and score must be cleared before the walk. Otherwise UpdateMainLight could meet the old
    // main light with a lowered score and call back into this method without end. From the cleared
    // state, the walk leaves the first light with the highest positive score, or null if none
    // scores.
    m_MainLight = nullptr;
    m_MainLightScore = 0.0f;
    for (ListNode<Light>* node = m_Lights.GetNext(); node != &m_Lights; node = node->GetNext())
        UpdateMainLight(*node->GetData());
}

// ---- Light culling ----------------------------------------------------------------------------
void LightManager::StartLightCulling(const ShadowCullData& cullData, bool)
{
    // The job form belongs to the pre-pass path, which is never drawn here:
    // no job is started, so nothing can outlive EndLightCulling.
    m_CullingStarted = true;
    // The pointer is held until EndLightCulling, so the caller's data has to stay alive between
    // the two calls.
    m_CullData = &cullData;
    CullActiveLights(cullData, m_Lights, m_VisibleLights);
}

void LightManager::EndLightCulling()
{
    m_CullingStarted = false;
    m_CullData = nullptr;
    // The records hold plain Light pointers, so they are dropped with the end of the camera's
    // culling. Per-object selection has to run before this.
    m_VisibleLights.clear();
}

namespace
{
Matrix4x4f LightMatrixNoScale(const Light& light)
{
    GameObject* gameObject = light.GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? ::GetTransform(*gameObject) : nullptr;
    if (transform == nullptr)
    {
        Matrix4x4f m;
        m.SetPosition(light.GetWorldPosition());
        return m;
    }
    // The range is used as a world distance, so the object's scale must not enter the matrix that
    // places the cone.
    return transform->GetLocalToWorldMatrixNoScale();
}

bool IsFiniteColor(const ColorRGBAf& c)
{
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
} // namespace

void CullActiveLights(const ShadowCullData& cullData, ListNode<Light>& lights, ActiveLights& output)
{
    // The output is rebuilt from nothing. A light that passes the filter below gets a record even
    // if the camera cannot see it, because objects may still take it as a vertex or
    // spherical-harmonics light.
    output.clear();
    const Camera& camera = *cullData.camera;
    const float shadowDistance = GetShadowDistance(camera);
    const float inf = std::numeric_limits<float>::infinity();
    for (ListNode<Light>* node = lights.GetNext(); node != &lights; node = node->GetNext())
    {
        Light& light = *node->GetData();
        // Written so that a NaN intensity is culled; a non-finite colour or
        // intensity from a file never reaches a device light.
        if (light.GetType() == kLightArea || IsBakedOnly(light) || light.GetCullingMask() == 0 ||
            !(light.GetIntensity() >= 0.01f) || !std::isfinite(light.GetIntensity()) ||
            !IsFiniteColor(light.GetColor()) || !IsFiniteColor(light.GetFinalColor()))
            continue;
        if (light.GetType() == kLightDirectional)
        {
            light.SetScreenRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
            // A directional light reaches everything, so it skips the geometric tests: both flags
            // are set, the screen rectangle is full, and the bounds are infinite. The depth of
            // minus infinity places it ahead of lights with a position.
            output.push_back(ActiveLight{&light, 1, 1, -inf, AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(inf, inf, inf))});
            continue;
        }
        const Matrix4x4f m = LightMatrixNoScale(light);
        const Vector3f p = m.GetPosition();
        float radius = light.GetRange();
        // The rim of a cone with a flat base lies farther from the tip than the range does. With
        // range 10 and a half angle of 60 degrees the cosine is 0.5, so the sphere around the tip
        // needs radius 20.
        if (light.GetType() == kLightSpot)
            radius *= light.GetInvCosHalfSpotAngle();
        // Distance from the camera along its view direction; it is negative for a light behind the
        // camera.
        const float viewDepth = Dot(p, cullData.viewDir) - Dot(cullData.position, cullData.viewDir);
        bool visible = IntersectSphereFrustum(p, radius, cullData.cameraCullingPlanes);

        AABB bounds;
        // The smallest depth the bounding sphere can reach, which the shadow range test below
        // compares with the shadow distance.
        float nearest = viewDepth - radius;
        if (light.GetType() == kLightSpot)
        {
            Vector3f cone[5];
            // The sphere around the tip is a loose fit for a narrow spot, so the cone's own points
            // give a tighter box and a tighter nearest depth.
            CalculateSpotLightConePoints(light, m, cone);
            MinMaxAABB box;
            float smallest = inf;
            for (const Vector3f& point : cone)
            {
                smallest = std::min(smallest, Dot(point, cullData.viewDir) - Dot(cullData.position, cullData.viewDir));
                box.Encapsulate(point);
            }
            // Both values are lower limits on the cone's depth, so the larger is the closer
            // estimate. With a tip at depth 5, radius 20 and nearest point at 3, the sphere says
            // -15 and the result is 3.
            nearest = std::max(smallest, viewDepth - radius);
            if (nearest > camera.GetFar())
                visible = false;
            bounds.SetMinMax(box.m_Min, box.m_Max);
        }
        else
        {
            bounds = AABB(p, Vector3f(radius, radius, radius));
        }

        // A shadow distance of 0 puts every positioned light out of shadow range, even one that
        // surrounds the camera.
        bool inShadowRange = nearest < shadowDistance && shadowDistance > 0.0f;
        if (inShadowRange && cullData.useSphereCulling)
        {
            // Two spheres touch when their centres are no farther apart than the sum of their
            // radii. With a shadow sphere of 30 and a light of 10, the limit is 40, compared
            // squared as 1600 to save a root. Lights that pass go on to the finer box test.
            const float reach = cullData.shadowCullRadius + radius;
            if (SqrMagnitude(p - cullData.shadowCullCenter) > reach * reach)
                inShadowRange = false;
            else
                inShadowRange = IsInShadowRange(cullData, bounds);
        }
        // A lightmapped light in mode 1 counts as visible only within shadow range. Beyond it the
        // record stays, but the zero flag keeps the light out of the per-pixel lists.
        if (light.GetActuallyLightmapped() && light.GetLightmappingForRender() == 1 && !inShadowRange)
            visible = false;

        Rectf rect(0.0f, 0.0f, 0.0f, 0.0f);
        if (visible)
        {
            CalculateLightScreenRect(cullData.worldToClip, light, m, rect);
            // A light can pass the frustum test and still cover practically nothing on screen; it
            // is then treated as unseen.
            if (rect.width <= 0.00001f || rect.height <= 0.00001f)
            {
                visible = false;
                rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
            }
        }
        // Written for unseen lights as well, as an empty rectangle, so that no value from an
        // earlier camera remains on the light.
        light.SetScreenRect(rect);
        output.push_back(ActiveLight{&light, uint8_t(inShadowRange ? 1 : 0), uint8_t(visible ? 1 : 0), viewDepth, bounds});
    }
}

Texture* GetLightCookie(const Light& light)
{
    return light.GetCookiePPtr();
}

// ---- Per-object culling -----------------------------------------------------------------------
namespace
{

bool SpotReachesObject(const Light& light, const AABB& localBounds, const Matrix4x4f& localToWorld)
{
    Matrix4x4f projection;
    // A perspective projection needs a near plane above zero. A range of 100 gives 0.001, while a
    // range of 5 would give 0.00005 and is raised to 0.0001.
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), std::max(light.GetRange() * 0.00001f, 0.0001f),
                                   light.GetRange());
    Matrix4x4f flip;
    // Negates z between the light's space and the projection, which look along opposite directions
    // of that axis.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f view, viewProjection, m;
    MultiplyMatrices4x4(&flip, &light.GetWorldToLocalMatrix(), &view);
    MultiplyMatrices4x4(&projection, &view, &viewProjection);
    // The product takes points from object space straight to the light's clip space. Planes
    // extracted from it are therefore in object space, where the local box fits a rotated object
    // more closely than its world box does.
    MultiplyMatrices4x4(&viewProjection, &localToWorld, &m);
    Plane planes[kPlaneFrustumCount];
    ExtractProjectionPlanes(m, planes);
    return IntersectAABBFrustum(localBounds, planes);
}

bool PointReachesObject(const Light& light, const AABB& localBounds, const Matrix4x4f& localToWorld,
                        float inverseScale)
{
    const Vector3f d = light.GetWorldPosition() - localToWorld.GetPosition();
    // A^T d: the light in the object's rotated frame, then unscaled.
    const Vector3f q = Vector3f(Dot(localToWorld.GetAxisX(), d), Dot(localToWorld.GetAxisY(), d),
                                Dot(localToWorld.GetAxisZ(), d)) *
                       (inverseScale * inverseScale);
    // For an object that is rotated and uniformly scaled by s, the transposed axes carry a factor
    // s and the inverse needs 1/s, hence the squared inverse scale. With scale 2 and a light 6
    // units along the object's x axis, the dot product is 12, times 0.25 is 3, and a range of 10
    // becomes 5.
    return IntersectAABBSphere(localBounds, Vector4f(q.x, q.y, q.z, light.GetRange() * inverseScale));
}

// Indexed by render mode: mode 1 sorts ahead of ordinary lights and mode 2 behind them. Fade reads
// a gap of 1000 or more as a border between modes.
const float kRenderModeBias[3] = {0.0f, 1000.0f, -1000.0f};
} // namespace

int CullLightsForObject(const LightManager& manager, const AABB& worldBounds, const AABB& localBounds,
                        const Matrix4x4f& localToWorld, float inverseScale, uint32_t layerMask, MemoryBlock& scratch,
                        bool treatAsLightmapped)
{
    const ActiveLights& visible = manager.GetVisibleLights();
    // An offset, since the appends in the loop may move the scratch storage.
    const size_t start = scratch.GetSize();
    int count = 0;
    for (const ActiveLight& record : visible)
    {
        const Light& light = *record.light;
        const int type = light.GetType();
        // A mode 1 light is already in the lightmap of an object treated as lightmapped, so adding
        // it here would count it twice.
        if (type != kLightArea && light.GetActuallyLightmapped() && treatAsLightmapped &&
            light.GetLightmappingForRender() == 1)
            continue;
        if ((light.GetCullingMask() & layerMask) == 0 || !light.IsValidToRender())
            continue;
        if (type == kLightSpot)
        {
            // The cheap world box test comes first and spares most distant objects the matrix
            // products and plane extraction. Directional lights take neither branch and pass on
            // without a geometric test.
            if (!IntersectAABBAABB(worldBounds, record.bounds) || !SpotReachesObject(light, localBounds, localToWorld))
                continue;
        }
        else if (type == kLightPoint)
        {
            if (!IntersectAABBAABB(worldBounds, record.bounds) ||
                !PointReachesObject(light, localBounds, localToWorld, inverseScale))
                continue;
        }
        float importance = Luminance(light.GetColor()) * light.GetIntensity();
        if (type == kLightDirectional)
        {
            // The same factor as in CalculateMainLightScore, so shadowed directional lights rank
            // here as they do for the main role.
            if (light.GetShadowSettings().m_Type != 0)
                importance *= 16.0f;
        }
        else
        {
            // Falloff is judged at the centre of the object's box, so one value stands for the
            // whole object, however large it is.
            importance *= light.AttenuateApprox(SqrMagnitude(worldBounds.m_Center - light.GetWorldPosition()));
        }
        const int mode = light.GetRenderMode();
        // The mode indexes a table of three, so a value outside 0 to 2 gets no bias instead of
        // reading past the table.
        if (mode >= 0 && mode <= 2)
            importance += kRenderModeBias[mode];
        // The pointer is good for this iteration only, as the next append may move the storage.
        LightImportance* entry = scratch.AppendArray<LightImportance>(1);
        *entry = LightImportance{record.light, importance, record.visible};
        ++count;
    }
    SortLightImportances(reinterpret_cast<LightImportance*>(scratch.GetData() + start), count);
    return count;
}

void SortLightImportances(LightImportance* entries, int count)
{
    // std::sort needs a strict weak ordering, which NaN breaks: NaN
    // importances (from stored values) go to the end first, and only the
    // numbers are sorted.
    LightImportance* end =
        std::partition(entries, entries + count, [](const LightImportance& e) { return !std::isnan(e.importance); });
    // The sort is not stable, so lights of equal importance may come out in any order.
    std::sort(entries, end, [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
}

int GetMaxVertexLights()
{
    return std::min(GetDeviceCapabilities().maxLights, 8);
}

// ---- Forward selection ------------------------------------------------------------------------
namespace
{
float Fade(const LightImportance* e, int border, int n)
{
    // The ratio needs a record on both sides of the border; at either end of the list there is
    // nothing to fade against.
    if (border < 1 || border >= n - 1)
        return 1.0f;
    const float span = e[border - 1].importance - e[border + 1].importance;
    // A span of 1000 or more comes from the render mode bias and not from brightness, so no fade
    // applies. The negated form sends a NaN span the same way.
    if (!(span < 1000.0f))
        return 1.0f;
    // The fade is the border light's lead over its successor as a share of the gap around it.
    // Importances 5, 3, 1 give 2 / 4.001, about 0.5; 5, 1.1, 1 give about 0.025. A light thus dims
    // before it changes places with the next one. The small addend avoids dividing by zero when
    // all three are equal.
    const float fade = (e[border].importance - e[border + 1].importance) / (span + 0.001f);
    return fade >= 0.0f ? std::min(fade, 1.0f) : 0.0f;
}

size_t AppendBlock(MemoryBlock& lights, const ObjectLightBlock& header, Light* const* pixel, int pixelCount,
                   Light* const* vertex, int vertexCount)
{
    // An offset is returned because later objects append to the same block and may move it.
    const size_t offset = lights.GetSize();
    uint8_t* out = lights.Append(sizeof(ObjectLightBlock) + sizeof(Light*) * (pixelCount + vertexCount));
    std::memcpy(out, &header, sizeof(header));
    // Pixel lights come first and vertex lights right after them, the layout that GetPixelLights()
    // and GetVertexLights() compute their positions from.
    Light** list = reinterpret_cast<Light**>(out + sizeof(ObjectLightBlock));
    std::copy(pixel, pixel + pixelCount, list);
    std::copy(vertex, vertex + vertexCount, list + pixelCount);
    return offset;
}
} // namespace

size_t FindForwardLightsForObject(const LightManager& manager, const VisibleNode& node,
                                  const ForwardLightsSettings& settings, MemoryBlock& lights, MemoryBlock& scratch)
{
    return FindForwardLightsForObject(manager, node, node.renderer->GetLayer(), settings, lights, scratch);
}

size_t FindForwardLightsForObject(const LightManager& manager, const VisibleNode& node, uint32_t layer,
                                  const ForwardLightsSettings& settings, MemoryBlock& lights, MemoryBlock& scratch)
{
    const size_t scratchSize = scratch.GetSize();
    // Masking keeps the shift within 32 bits; layer 8 gives mask 256.
    const uint32_t layerMask = 1u << (layer & 31);
    // No light-probe set is ever loaded, so objects never take probe light.
    const bool useProbes = false;
    const bool treatAsLightmapped = settings.objectLightmapped || (useProbes && !settings.dualLightmaps);
    const int n = CullLightsForObject(manager, node.worldAABB, node.localAABB, node.worldMatrix, node.inverseScale,
                                      layerMask, scratch, treatAsLightmapped);
    // Room for every light as a per-pixel one, above the entries.
    scratch.Append(sizeof(Light*) * n);
    // Both pointers are taken after the append above, which may have moved the records that
    // CullLightsForObject wrote.
    const LightImportance* e = reinterpret_cast<const LightImportance*>(scratch.GetData() + scratchSize);
    Light** pixel = reinterpret_cast<Light**>(scratch.GetData() + scratchSize + sizeof(LightImportance) * n);

    ObjectLightBlock block;
    std::fill(block.sh, block.sh + kSHCoefficientCount, 0.0f);
    block.mainLight = nullptr;
    block.pixelLightCount = 0;
    block.vertexLightCount = 0;
    block.pixelFade = 1.0f;
    block.vertexFade = 1.0f;
    Light* vertex[5];

    if (settings.vertexLitOnly)
    {
        const int m = std::min(std::min(n, 8), GetMaxVertexLights());
        for (int i = 0; i < m; ++i)
            vertex[i] = e[i].light;
        block.vertexLightCount = m;
        const size_t offset = AppendBlock(lights, block, pixel, 0, vertex, m);
        scratch.SetSize(scratchSize);
        return offset;
    }

    // The scene's main light takes the role without a search in the culled records, provided its
    // mask includes the object's layer and it has no cookie. Otherwise the loop below may fill the
    // role.
    Light* main = manager.GetMainLight();
    if (main != nullptr && (main->GetCullingMask() & layerMask) != 0 && GetLightCookie(*main) == nullptr &&
        !(useProbes && !settings.dualLightmaps && main->GetType() != kLightArea && main->GetActuallyLightmapped() &&
          main->GetLightmappingForRender() == 1))
        block.mainLight = main;

    // The first three floats are coefficient 0 for red, green and blue. An ambient red of 0.2 is
    // stored as about 0.709.
    for (int c = 0; c < 3; ++c)
        block.sh[c] = (&settings.ambient.r)[c] * kAmbientSHScale;

    int lastPixel = -1;
    for (int i = 0; i < n; ++i)
    {
        Light* light = e[i].light;
        const int mode = light->GetRenderMode();
        const bool realtimeOnly = light->GetType() != kLightArea &&
                                  (!light->GetActuallyLightmapped() || light->GetLightmappingForRender() == 0);
        // Without lightmaps every light may serve in the base pass. On a lightmapped object a
        // light that is purely realtime may not, and goes on to the pixel test.
        const bool baseable = !settings.objectLightmapped || !realtimeOnly;
        if (light == block.mainLight && baseable)
            continue;
        // Records are in order of importance, so the first suitable directional light fills an
        // empty main role.
        if (block.mainLight == nullptr && light->GetType() == kLightDirectional && mode != 2 &&
            GetLightCookie(*light) == nullptr && baseable)
        {
            block.mainLight = light;
            continue;
        }
        // Mode 1 lights are taken even when the budget is full, and they use it up: with a budget
        // of 2, one mode 1 light leaves room for one ordinary light.
        const bool pixelCandidate =
            (mode == 1 || (mode != 2 && block.pixelLightCount < settings.maxPixelLights)) && !settings.noAddPasses;
        if (pixelCandidate)
        {
            // An unseen light is dropped here without using up the budget, and it does not fall
            // back to a vertex light either.
            if (e[i].visible == 0)
                continue;
            pixel[block.pixelLightCount++] = light;
            // Remembers the ordinary light that used up the budget, as it is the one that may
            // change places with the next. If a mode 1 light fills the last place, no fade is set
            // up.
            if (block.pixelLightCount == settings.maxPixelLights && mode != 1)
                lastPixel = i;
            continue;
        }
        if (settings.objectLightmapped)
            continue;
        // Four vertex slots go to the most important positioned lights left over. Directional
        // lights and any further ones are folded into the coefficients at full weight.
        if (light->GetType() == kLightDirectional || block.vertexLightCount == 4)
            AddLightToSH(node, *light, block, 1.0f);
        else
            vertex[block.vertexLightCount++] = light;
    }

    int lastVertex = block.pixelLightCount + block.vertexLightCount - 1;
    if (lastPixel >= 1 && lastPixel < n - 1)
    {
        const float span = e[lastPixel - 1].importance - e[lastPixel + 1].importance;
        // The same limit as in Fade. At a mode border the light stays at full strength, so no
        // second share of it is handed out below.
        if (span < 1000.0f)
        {
            block.pixelFade = Fade(e, lastPixel, n);
            if (!settings.objectLightmapped)
            {
                if (e[lastPixel].light->GetType() == kLightDirectional)
                {
                    // The coefficients take what the pixel pass gives up: with a fade of 0.25 they
                    // receive a weight of 0.75.
                    AddLightToSH(node, *e[lastPixel].light, block, 1.0f - block.pixelFade);
                }
                else
                {
                    // Moves the vertex lights up by one so the fading pixel light can lead the
                    // list. With four already present, the fifth array slot holds the last one for
                    // a moment, and the count then returns to 4, which leaves the least important
                    // light out.
                    std::copy_backward(vertex, vertex + block.vertexLightCount, vertex + block.vertexLightCount + 1);
                    vertex[0] = pixel[block.pixelLightCount - 1];
                    if (++block.vertexLightCount == 5)
                    {
                        block.vertexLightCount = 4;
                        --lastVertex;
                    }
                }
            }
        }
    }
    if (block.vertexLightCount >= 1)
        block.vertexFade = Fade(e, lastVertex, n);

    const size_t offset = AppendBlock(lights, block, pixel, block.pixelLightCount, vertex, block.vertexLightCount);
    // The result has been copied into lights, so the scratch records can go and the next object
    // reuses the space.
    scratch.SetSize(scratchSize);
    return offset;
}

// ---- Vertex-lit selection ---------------------------------------------------------------------
size_t FindVertexLightsForObject(const LightManager& manager, const VisibleNode& node, bool treatAsLightmapped,
                                 MemoryBlock& lights, MemoryBlock& scratch)
{
    const size_t scratchSize = scratch.GetSize();
    const uint32_t layerMask = 1u << (node.renderer->GetLayer() & 31);
    const int n = CullLightsForObject(manager, node.worldAABB, node.localAABB, node.worldMatrix, node.inverseScale,
                                      layerMask, scratch, treatAsLightmapped);
    // Records are sorted, so the limit drops the least important lights: 12 reaching lights on a
    // device with 8 leave the first 8.
    const int m = std::min(std::min(n, 8), GetMaxVertexLights());
    const size_t offset = lights.GetSize();
    uint8_t* out = lights.Append(sizeof(VertexLightsBlock) + sizeof(Light*) * m);
    // Appending to lights leaves this pointer intact because the records are in scratch. The two
    // arguments must therefore be different blocks.
    const LightImportance* e = reinterpret_cast<const LightImportance*>(scratch.GetData() + scratchSize);
    VertexLightsBlock header{m, 0};
    std::memcpy(out, &header, sizeof(header));
    Light** list = reinterpret_cast<Light**>(out + sizeof(VertexLightsBlock));
    for (int i = 0; i < m; ++i)
        list[i] = e[i].light;
    scratch.SetSize(scratchSize);
    return offset;
}
