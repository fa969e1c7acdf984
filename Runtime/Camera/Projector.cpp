// Sections: class; settings; registration; drawing.
#include "Runtime/Camera/Projector.h"

#include <cmath>

#include "External/prismoda/Library/Runtime/IntShader.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoopShaders.h"
#include "Runtime/Filters/BaseRenderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"

// ---- Class ------------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS_FULL(Projector, kConcreteClass, &Projector::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Projector)

void Projector::InitializeClass()
{
    // Data saved under these two older spellings still loads into the fields that Transfer names
    // today.
    RegisterFieldRename("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterFieldRename("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

// These defaults are repeated in Reset, so a change to one belongs in both.
Projector::Projector(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_NearClipPlane(0.1f), m_FarClipPlane(100.0f), m_FieldOfView(60.0f),
      m_AspectRatio(1.0f), m_Orthographic(false), m_OrthographicSize(10.0f), m_IgnoreLayers(0)
{
}

// A projector destroyed without being deactivated (an unloaded level's) must
// not stay among the cameras' renderables.
Projector::~Projector()
{
    RemoveFromManager();
}

// ---- Settings ------------------------------------------------------------------------------------
void Projector::Reset()
{
    // Puts back the constructor's values but leaves the assigned material alone.
    Super::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers = 0;
}

namespace
{
// Keeps the sign; NaN becomes the smallest positive value too.
float AwayFromZero(float value)
{
    // Tested first because NaN fails every comparison: the size test below would let it through
    // unchanged.
    if (std::isnan(value))
        return 1e-8f;
    if (std::fabs(value) < 1e-8f)
        return value < 0.0f ? -1e-8f : 1e-8f;
    return value;
}
} // namespace

void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    // NaN planes would make every matrix NaN: they take the defaults.
    if (!std::isfinite(m_NearClipPlane))
        m_NearClipPlane = 0.1f;
    if (!std::isfinite(m_FarClipPlane))
        m_FarClipPlane = 100.0f;
    // An orthographic frustum may have negative or reversed planes, so only the gap between them
    // is enforced, on the side where far already lies. Near 5 and far 4.995 give far 4.99; equal
    // planes put far 0.01 beyond near.
    if (m_Orthographic)
    {
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < 0.01f)
            m_FarClipPlane = m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - 0.01f : m_NearClipPlane + 0.01f;
    }
    else
    {
        // A perspective projection needs a positive near plane. Near is settled before far because
        // far's limit is derived from it: near -1 and far 0 become 0.01 and 0.02.
        if (m_NearClipPlane < 0.01f)
            m_NearClipPlane = 0.01f;
        if (m_FarClipPlane < m_NearClipPlane + 0.01f)
            m_FarClipPlane = m_NearClipPlane + 0.01f;
    }
    // The projection divides by these values or by something derived from them, so zero is moved
    // to a tiny value. Negative values stay negative, which mirrors the image rather than being an
    // error.
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

void Projector::GetProjectionMatrix(Matrix4x4f& out) const
{
    const float a = m_AspectRatio;
    if (m_Orthographic)
    {
        // The size is half the height, and the aspect ratio scales the width: size 10 with aspect
        // 2 spans -20 to 20 across and -10 to 10 upwards.
        const float s = m_OrthographicSize;
        out.SetOrtho(-s * a, s * a, -s, s, m_NearClipPlane, m_FarClipPlane);
    }
    else
        out.SetPerspective(m_FieldOfView, a, m_NearClipPlane, m_FarClipPlane);
}

// ---- Registration ------------------------------------------------------------------------------------
int Projector::GetRenderQueue() const
{
    Material* material = m_Material.Resolve();
    if (material == nullptr)
        return 2501;
    const int queue = material->GetActualRenderQueue();
    // Only a queue of exactly 2000 is moved; 2001 or 3000 is used as it is.
    return queue == 2000 ? 2501 : queue;
}

void Projector::AddToManager()
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    // Removing first keeps a single entry when this is called twice. The queue is read only here,
    // so a material set later does not move the projector until it is added again.
    manager->RemoveCameraRenderable(this);
    manager->AddCameraRenderable(this, GetRenderQueue());
}

void Projector::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(this);
}

// ---- Drawing ---------------------------------------------------------------------------------------------
namespace
{
// What RenderRenderable works out once per camera and DrawReceiver reads for each receiver. It
// lives on RenderRenderable's stack and owns none of its pointers.
struct ProjectorContext
{
    Material* material;
    Object* shader;
    int subShader;
    int passCount;
    // Holds the camera's own planes and layer distances, while the cull itself runs with the
    // projector's planes.
    CullingParameters camera;
    // The three matrices start from world space; DrawReceiver appends each receiver's world
    // matrix.
    Matrix4x4f projector;
    Matrix4x4f distance;
    Matrix4x4f clip;
};

bool IgnoresProjector(Material* material)
{
    // An empty slot has not opted out, so its subset still receives the projection.
    if (material == nullptr)
        return false;
    const Prismoda::IntShader* shader = GetRuntimeShaderOf(material->GetShader());
    return shader != nullptr && shader->GetIgnoreProjector();
}

// Draws a receiver straight from the cull callback. The cull has already tested the node against
// the projector's frustum; testing it here against the camera's leaves just the renderers inside
// both.
bool DrawReceiver(void* data, const SceneNode& node, const AABB& bounds, SceneHandle)
{
    ProjectorContext& context = *static_cast<ProjectorContext*>(data);
    BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !IntersectAABBFrustum(bounds, context.camera.planes) ||
        OvanaScene::IsCulledByLayerDistance(node.layer, bounds, context.camera))
        return false;
    // Reading the bounds brings stale transform information up to date.
    renderer->GetWorldAABB();
    const Matrix4x4f& world = renderer->GetWorldMatrix();
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    Matrix4x4f m;
    // Receivers supply vertices in object space, so the world matrix goes on the right and is
    // applied first.
    MultiplyMatrices4x4(&context.projector, &world, &m);
    values.SetMatrixParam(kShaderMatProjector, m);
    MultiplyMatrices4x4(&context.distance, &world, &m);
    values.SetMatrixParam(kShaderMatProjectorDistance, m);
    MultiplyMatrices4x4(&context.clip, &world, &m);
    values.SetMatrixParam(kShaderMatProjectorClip, m);
    SetupObjectMatrix(world, renderer->GetTransformType());

    const int slots = renderer->GetMaterialCount();
    for (int p = 0; p < context.passCount; ++p)
    {
        // The pass comes from the projector's material. The receiver's own materials are consulted
        // only to see whether they ignore projectors, and one pass setup serves all its subsets.
        const ChannelAssigns* channels = SetPassWithShader(*context.material, p, *context.shader, context.subShader);
        if (channels == nullptr)
            continue;
        for (int i = 0; i < slots; ++i)
            if (!IgnoresProjector(renderer->GetMaterialPPtr(i).Resolve()))
                renderer->Render(renderer->GetSubsetIndex(i), *channels);
    }
    return true;
}
} // namespace

void Projector::RenderRenderable()
{
    Material* material = m_Material.Resolve();
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? GetTransform(*gameObject) : nullptr;
    if (material == nullptr || camera == nullptr || transform == nullptr)
        return;
    // This tests the layer of the projector's own object; the receivers' layers are filtered by
    // the query's mask further down. Layer 5 tests bit 32.
    if ((camera->GetCullingMask() & (1u << (gameObject->GetLayer() & 31))) == 0)
        return;
    Object* shader = material->GetShader();
    const Prismoda::IntShader* runtime = GetRuntimeShaderOf(shader);
    OvanaScene* scene = GetOvanaScene();
    if (shader == nullptr || runtime == nullptr || runtime->GetSubShaderCount() == 0 || scene == nullptr)
        return;

    ProjectorContext context;
    context.material = material;
    context.shader = shader;
    // The passes are applied through the active sub-shader, so its count is the one that holds.
    context.subShader = runtime->GetActiveSubShaderIndex();
    context.passCount = runtime->GetActiveSubShader().GetPassCount();

    Matrix4x4f projection;
    GetProjectionMatrix(projection);
    // The transform looks along +z but the projection looks down -z, so z is negated between them:
    // a point 5 units ahead has local z 5 and enters the projection at -5.
    Matrix4x4f flipZ;
    flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f w = transform->GetWorldToLocalMatrixNoScale();
    Matrix4x4f pz, pzw;
    MultiplyMatrices4x4(&projection, &flipZ, &pz);
    MultiplyMatrices4x4(&pz, &w, &pzw);
    // The setters store values as given, so a NaN aspect ratio can arrive here. It reaches element
    // 0 and ends the draw before planes or shader matrices are built from it.
    if (!std::isfinite(pzw[0]) || !std::isfinite(pzw[15]))
        return;

    // Maps the frustum's cross-section to texture coordinates. Halving x and y before the
    // projection equals halving them after it, as the frustum is symmetric, and the translation
    // adds half of w. After the divide by w, the edges -1 and 1 land on 0 and 1.
    Matrix4x4f toTexture, half, temp;
    toTexture.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
    half.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    MultiplyMatrices4x4(&toTexture, &pz, &temp);
    Matrix4x4f temp2;
    MultiplyMatrices4x4(&temp, &half, &temp2);
    MultiplyMatrices4x4(&temp2, &w, &context.projector);

    // R: the identity whose first row takes the view-axis coordinate.
    Matrix4x4f r;
    r.SetIdentity();
    r.Get(0, 0) = 0.0f;
    r.Get(0, 2) = 1.0f;
    // The distance matrix puts depth divided by far into x: with far 100, a point 50 units ahead
    // gives 0.5.
    const float far = m_FarClipPlane, near = m_NearClipPlane;
    Matrix4x4f scale;
    scale.SetScale(Vector3f(1.0f / far, 1.0f / far, 1.0f / far));
    MultiplyMatrices4x4(&r, &scale, &temp);
    MultiplyMatrices4x4(&temp, &w, &context.distance);
    // The clip matrix puts (depth - near) / (far - near) into x, so the offset must apply before
    // the scale. With near 0.1 and far 100, depth 0.1 gives 0, 50.05 gives 0.5 and 100 gives 1.
    const float depth = 1.0f / (far - near);
    scale.SetScale(Vector3f(depth, depth, depth));
    Matrix4x4f offset;
    offset.SetTranslate(Vector3f(-near, -near, -near));
    MultiplyMatrices4x4(&r, &scale, &temp);
    MultiplyMatrices4x4(&temp, &offset, &temp2);
    MultiplyMatrices4x4(&temp2, &w, &context.clip);

    GfxDevice& device = GetGfxDevice();
    // Copied by value, since drawing the receivers changes the device's matrices; both are
    // restored after the cull for whatever draws next.
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();

    camera->CalculateCullingParameters(context.camera);
    // The query is a copy so that the context keeps the camera's planes, which DrawReceiver still
    // needs.
    CullingParameters query = context.camera;
    ExtractProjectionPlanes(pzw, query.planes);
    query.planeCount = kCameraPlaneCount;
    // Ignoring layer 3 means mask 8, which leaves 0xFFFFFFF7.
    query.cullingMask = ~m_IgnoreLayers;
    // Layer distances are left to DrawReceiver, which measures them with the camera's parameters.
    query.layerCullMode = kLayerCullNone;
    query.useOcclusionCulling = false;
    scene->Cull(query, &DrawReceiver, &context, &camera->GetIntermediateRenderers());

    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}
