// Sections: life cycle; per-camera set-up; the queues; the driver.
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"

#include <algorithm>
#include <cmath>

#include "External/prismoda/Library/Runtime/GrabTextures.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardVertexRenderLoop.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool gVertexLitLoopActive = false;
const size_t kInitialQueueEntries = 64;
} // namespace

void SetVertexLitLoopActive(bool active)
{
    gVertexLitLoopActive = active;
    GetGfxDevice().SetInsideVertexLitLoop(active);
}
bool IsVertexLitLoopActive() { return gVertexLitLoopActive; }

// ---- Life cycle -----------------------------------------------------------------------------------
RenderLoop::RenderLoop(Camera& owner)
    : camera(&owner), renderRect(0.0f, 0.0f, 0.0f, 0.0f), cameraPosition(0.0f, 0.0f, 0.0f), opaque(kMemRenderer),
      transparent(kMemRenderer), forwardLoop(new ForwardShaderRenderLoop()),
      vertexLoop(new ForwardVertexRenderLoop())
{
    // Room for a small scene, so a camera's first frame grows neither list.
    opaque.reserve(kInitialQueueEntries);
    transparent.reserve(kInitialQueueEntries);
}

RenderLoop::~RenderLoop()
{
    delete forwardLoop;
    delete vertexLoop;
}

RenderLoop* CreateRenderLoop(Camera& camera) { return new RenderLoop(camera); }
void DeleteRenderLoop(RenderLoop* loop) { delete loop; }

void CleanupAfterRenderLoop(RenderLoop&)
{
    Prismoda::ReleaseGrabTextures();
}

// ---- Per-camera set-up ------------------------------------------------------------------------------
void RenderLoop::SetupForCamera()
{
    worldToCameraMatrix = camera->GetWorldToCameraMatrix();
    renderRect = camera->GetRenderRectangle();
    cameraPosition = camera->GetPosition();
    const int sortMode = camera->GetTransparencySortMode();
    useViewDepth = sortMode == 2 || (sortMode == 0 && camera->GetOrthographic());
    CalculateShadowCullData(*camera, cameraPosition, shadowCullData);
    opaque.clear();
    transparent.clear();
}

// ---- The queues ------------------------------------------------------------------------------------------
namespace
{
int16_t QueueOf(Material& material)
{
    const int queue = material.GetActualRenderQueue();
    return int16_t(std::max(-32768, std::min(32767, queue)));
}
// What a material slot resolves to. Renderers share few materials, so a
// small table keyed by the slot's instance ID resolves each material, its
// queue and its shader once per frame instead of once per slot.
struct ResolvedSlot
{
    int32_t instanceID;
    bool filled;
    Material* material;
    int16_t queue;
    Object* shader;
};
const int kResolvedSlotCount = 16;

const ResolvedSlot& ResolveSlot(ResolvedSlot (&table)[kResolvedSlotCount], PPtr<Material> slot)
{
    const int32_t id = slot.GetInstanceID();
    ResolvedSlot& cached = table[uint32_t(id) % kResolvedSlotCount];
    if (cached.filled && cached.instanceID == id)
        return cached;
    Material* material = slot.Resolve();
    if (material == nullptr)
        material = GetDefaultShaderMaterial();
    cached = ResolvedSlot{id, true, material, 0, nullptr};
    if (material != nullptr)
    {
        cached.queue = QueueOf(*material);
        cached.shader = material->GetShader();
    }
    return cached;
}
} // namespace

namespace
{
uint8_t RenderObjectFlagsOf(const BaseRenderer& renderer)
{
    return uint8_t((renderer.GetCastShadows() ? kRenderObjectCastsShadows : 0) |
                   (renderer.GetReceiveShadows() ? kRenderObjectReceivesShadows : 0) |
                   (renderer.GetCustomProperties() != nullptr ? kRenderObjectHasCustomProperties : 0));
}

// Visible nodes are read in order, their renderers all over memory. A
// renderer's first read waits for its lines and their address translation;
// issued one at a time between the work of filing, those waits add up. So
// filing asks ahead: for the renderer component's lines of the node
// kQueueLinesAhead on, and for what the renderer of the node kQueueDataAhead
// on reads elsewhere (its game object, its material slots), which needs its
// own lines there first. Filing reads the renderer part's first line (and
// the component's game object just before it) and the part's last fields
// with the derived renderer's first (its material and subset slots).
const size_t kQueueLinesAhead = 16;
const size_t kQueueDataAhead = 8;
const int kQueueLineOffsets[] = {-8, 8, int(sizeof(BaseRenderer)) - 32, int(sizeof(BaseRenderer)) + 32,
                                 int(sizeof(BaseRenderer)) + 63};

void PrefetchQueueAhead(const VisibleNode* nodes, size_t at, size_t count)
{
    if (at + kQueueLinesAhead < count)
        if (const char* renderer = reinterpret_cast<const char*>(nodes[at + kQueueLinesAhead].renderer))
            for (int offset : kQueueLineOffsets)
                __builtin_prefetch(renderer + offset);
    if (at + kQueueDataAhead < count)
        if (const BaseRenderer* renderer = nodes[at + kQueueDataAhead].renderer)
            renderer->PrefetchQueueData();
}
} // namespace

void RenderLoop::BuildQueues(VisibleNodes& nodes)
{
    const Matrix4x4f& m = worldToCameraMatrix;
    ResolvedSlot resolved[kResolvedSlotCount] = {};
    const size_t nodeCount = nodes.size();
    for (size_t n = 0; n < nodeCount; ++n)
    {
        PrefetchQueueAhead(nodes.data(), n, nodeCount);
        VisibleNode& node = nodes[n];
        // A renderer scaled to zero.
        if (!std::isfinite(node.inverseScale) || node.renderer == nullptr)
            continue;
        BaseRenderer& renderer = *node.renderer;
        const Vector3f c = node.worldAABB.m_Center;
        const float viewZ = m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
        const Vector3f offset = c - cameraPosition;
        const float distance = useViewDepth ? viewZ : -Dot(offset, offset);
        const int count = renderer.GetMaterialCount();
        const int batch = renderer.GetStaticBatchIndex();
        const Vector4f tilingOffset =
            batch == 0 ? renderer.GetLightmapTilingOffset() : Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
        const uint8_t flags = RenderObjectFlagsOf(renderer);
        const uint32_t layer = renderer.GetLayer();
        for (int i = 0; i < count; ++i)
        {
            const ResolvedSlot& slot = ResolveSlot(resolved, renderer.GetMaterialPPtr(i));
            Material* material = slot.material;
            if (material == nullptr)
                continue;
            const int16_t queue = slot.queue;
            RenderObjectDataContainer& list = queue <= kQueueOpaqueLast ? opaque : transparent;
            RenderObjectData& entry = list.push_back();
            entry.lightmapTilingOffset = tilingOffset;
            entry.material = material;
            entry.shader = slot.shader;
            entry.visibleNode = &node;
            entry.renderer = &renderer;
            entry.staticBatchIndex = batch;
            entry.sortDistance = OrderableDistance(distance - renderer.GetSortingFudge());
            entry.negatedViewDepth = -viewZ;
            entry.transformType = node.transformType;
            entry.queue = queue;
            entry.subsetIndex = uint16_t(renderer.GetSubsetIndex(i));
            entry.materialIndex = uint16_t(i);
            entry.lightmapIndex = uint16_t(renderer.GetLightmapIndex());
            entry.rendererType = uint8_t(renderer.GetRendererType());
            entry.flags = flags;
            entry.layer = layer;
        }
    }
}

// ---- The driver -------------------------------------------------------------------------------------------
namespace
{
// The vertex-lit path has its own loop; every other path draws forward.
void DrawList(RenderLoop& loop, int renderingPath, RenderObjectDataContainer& list, bool opaque, bool linear)
{
    if (renderingPath == kRenderPathVertex)
        DoForwardVertexRenderLoop(*loop.vertexLoop, loop, list, opaque, linear);
    else
        DoForwardShaderRenderLoop(*loop.forwardLoop, loop, list, opaque, linear);
}
} // namespace

void DoRenderLoop(RenderLoop& loop, int renderingPath, VisibleNodes& nodes)
{
    GfxDevice& device = GetGfxDevice();
    const bool savedRenderFlag = device.GetSavedRenderFlag();
    loop.SetupForCamera();
    LightManager* lights = GetLightManagerPtr();
    if (lights != nullptr)
        lights->StartLightCulling(loop.shadowCullData, renderingPath == kRenderPathPrePass);

    loop.BuildQueues(nodes);
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;

    loop.queueStart = 0;
    loop.queueEnd = kQueueTransparentFirst;
    if (renderingPath == kRenderPathPrePass)
        LogMessageString("Pre-pass rendering loop should never happen on this platform!", 0,
                         "Runtime/Camera/RenderLoops/RenderLoopPrivate", 385, kLogModeError);
    else
        DrawList(loop, renderingPath, loop.opaque, true, linear);

    device.SetSRGBWrite(linear);
    loop.camera->RenderSkybox();
    device.SetSRGBWrite(false);

    DoRenderImageFilters(loop, loop.camera->GetTargetTexture(), true);

    loop.queueStart = kQueueTransparentFirst;
    loop.queueEnd = kQueueRenderablesEnd;
    DrawList(loop, renderingPath, loop.transparent, false, linear);

    if (lights != nullptr)
        lights->EndLightCulling();
    device.SetSavedRenderFlag(savedRenderFlag);
}
