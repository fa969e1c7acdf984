// The camera's culling and rendering sequence: validity, culling parameters,
// render set-up, clear and the built-in shader values.
//
// Sections: validity; culling; rendering; clear; shader values.
#include <algorithm>
#include <cmath>

#include "External/prismoda/Library/Runtime/GrabTextures.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerSettings.h"

// ---- Validity --------------------------------------------------------------------------------
bool Camera::IsValidToRender() const
{
    const Rectf& vp = m_NormalizedViewPortRect;
    // Written so that NaN fails every test.
    if (!(vp.width > 1e-5f) || !(vp.height > 1e-5f))
        return false;
    if (!(vp.x < 1.0f) || !(vp.x + vp.width > 0.0f) || !(vp.y < 1.0f) || !(vp.y + vp.height > 0.0f))
        return false;
    if (!(m_FarClip > m_NearClip))
        return false;
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

// ---- Culling ---------------------------------------------------------------------------------
Culler& Camera::GetCuller()
{
    if (m_Culler == nullptr)
        m_Culler = new Culler();
    return *m_Culler;
}

namespace
{
struct NestingScope
{
    NestingScope() { SetRenderNesting(true); }
    ~NestingScope() { SetRenderNesting(false); }
};

void SendToGameObject(Camera& camera, const MessageIdentifier& message)
{
    if (camera.GetGameObjectPtr() == nullptr)
        return;
    MessageData data;
    camera.GetGameObject().SendMessageAny(message, data);
}
} // namespace

void Camera::CalculateCullingParameters(CullingParameters& parameters) const
{
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    parameters.worldToClipMatrix = worldToClip;
    parameters.position = GetPosition();

    Plane planes[kPlaneFrustumCount];
    ExtractProjectionPlanes(worldToClip, planes);
    float baseDistance = 0.0f;
    if (!m_ImplicitWorldToCameraMatrix)
    {
        baseDistance = planes[kPlaneFrustumFar].distance - m_FarClip;
    }
    else
    {
        const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
        Vector3f forward(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
        const float length = Magnitude(forward);
        forward = length > 1e-5f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
        const Vector3f origin(cameraToWorld.Get(0, 3), cameraToWorld.Get(1, 3), cameraToWorld.Get(2, 3));
        planes[kPlaneFrustumNear].normal = -forward;
        planes[kPlaneFrustumNear].distance = Dot(forward, origin) - m_NearClip;
        planes[kPlaneFrustumFar].normal = forward;
        planes[kPlaneFrustumFar].distance = -Dot(forward, origin) + m_FarClip;
        baseDistance = -Dot(forward, origin);
    }

    parameters.lodPosition = parameters.position;
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    parameters.cameraPixelHeight = static_cast<int32_t>(GetScreenViewportRect(false).height);
    for (int i = 0; i < kPlaneFrustumCount; ++i)
        parameters.planes[i] = planes[i];
    parameters.planeCount = kCameraPlaneCount;
    parameters.isOrthographic = m_Orthographic;
    parameters.cullingMask = m_CullingMask;
    parameters.useOcclusionCulling = m_OcclusionCulling;
    parameters.lodMasks = nullptr;
    parameters.occlusionBuffer = nullptr;
    if (!m_LayerCullSpherical)
    {
        for (int layer = 0; layer < kLayerCount; ++layer)
            parameters.layerCullDistances[layer] =
                (m_LayerCullDistances[layer] == 0.0f ? m_FarClip : m_LayerCullDistances[layer]) + baseDistance;
        parameters.layerCullMode = kLayerCullPlanar;
    }
    else
    {
        std::copy(m_LayerCullDistances, m_LayerCullDistances + kLayerCount, parameters.layerCullDistances);
        parameters.layerCullMode = kLayerCullSpherical;
    }
}

void Camera::Cull()
{
    CustomCull(*this, false);
}

void Camera::CustomCull(Camera& parameterCamera, bool force)
{
    m_VisibleNodes.clear();
    if (!IsValidToRender())
        return;
    NestingScope nesting;
    SendToGameObject(*this, kOnPreCull);
    CullingParameters parameters;
    parameterCamera.CalculateCullingParameters(parameters);
    const bool active = GetGameObjectPtr() != nullptr && GetGameObject().IsActive();
    if (force || (active && GetEnabled()))
        GetCuller().Cull(parameters, &m_IntermediateRenderers, m_VisibleNodes);
}

// ---- Rendering --------------------------------------------------------------------------------
void Camera::Render(int renderFlags)
{
    if (!IsValidToRender())
        return;
    {
        NestingScope nesting;
        const Vector3f position = GetPosition();
        const TimeManager* time = static_cast<TimeManager*>(GetManagerFromSlot(kTimeManager));
        const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
        const float inverseDelta = delta > 0.0f ? 1.0f / delta : 0.0f;
        m_Velocity = (position - m_LastPosition) * inverseDelta;
        m_LastPosition = position;
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->SetCurrentCamera(this);
        SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
        DoRender();
        // The grab passes' screen copies belong to this camera's frame.
        Prismoda::ReleaseGrabTextures();
        m_CurrentTargetTexture = GetTargetTexture();
    }
    m_IntermediateRenderers.Clear();
}

void Camera::SetupRender(int renderFlags)
{
    GfxDevice& device = GetGfxDevice();
    m_UsingHDR = false;
    // Without image filters the camera draws into its target texture, or
    // straight into the back buffer.
    m_CurrentTargetTexture = GetTargetTexture();
    const RectInt viewport = RectfToRectInt(GetScreenViewportRect(false));
    RenderManager* manager = GetRenderManagerPtr();
    if (manager != nullptr)
        manager->SetCurrentViewport(viewport);
    if ((renderFlags & kRenderFlagSetRenderTarget) != 0)
    {
        RectInt deviceViewport = viewport;
        if (m_CurrentTargetTexture != nullptr)
        {
            RenderTexture::SetActive(m_CurrentTargetTexture, m_TargetCubeFace);
            deviceViewport = RectfToRectInt(GetRenderRectangle());
        }
        else
        {
            RenderTexture::SetActive(nullptr, -1);
        }
        FlipScreenRectIfNeeded(device, deviceViewport);
        device.SetViewport(deviceViewport.x, deviceViewport.y, deviceViewport.width, deviceViewport.height);
    }
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    SetCameraShaderProps();
}

namespace
{
float LinearComponent(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}
} // namespace

ColorRGBAf ClearColorInColorSpace(const ColorRGBAf& color, bool linear)
{
    if (!linear)
        return color;
    return ColorRGBAf(LinearComponent(color.r), LinearComponent(color.g), LinearComponent(color.b), color.a);
}

void Camera::DoRender()
{
    if (!IsValidToRender())
        return;
    SendToGameObject(*this, kOnPreRender);
    // The skybox material comes with the render settings; until then a
    // camera has none.
    const bool skybox = false;
    Clear(m_ClearFlags, GetRenderRectangle(), ClearColorInColorSpace(m_BackGroundColor, GetActiveColorSpace() == kLinearColorSpace),
          skybox);
    if (DoRenderLoopFunction loop = GetDoRenderLoopFunction())
        loop(*this, GetRenderingPath(), m_VisibleNodes);
    SendToGameObject(*this, kOnPostRender);
}

// ---- Clear -------------------------------------------------------------------------------------
uint32_t Camera::ClearMaskFor(uint32_t clearFlags, bool skybox)
{
    if (clearFlags == kCameraClearNothing)
        return 0;
    if ((clearFlags == kCameraClearSkybox && skybox) || clearFlags == kCameraClearDepth)
        return kGfxClearDepth | kGfxClearStencil;
    return kGfxClearAll;
}

void Camera::Clear(uint32_t clearFlags, const Rectf& rect, const ColorRGBAf& color, bool skybox)
{
    const uint32_t mask = ClearMaskFor(clearFlags, skybox);
    if (mask == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    RectInt scissor = RectfToRectInt(rect);
    FlipScreenRectIfNeeded(device, scissor);
    device.SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    device.Clear(mask, rgba, 1.0f, 0);
    device.DisableScissor();
}
