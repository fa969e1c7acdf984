// The camera's culling and rendering sequence: validity, culling parameters,
// render set-up, clear and the built-in shader values.
//
// Sections: validity; culling; rendering (with the HDR and image-filter
// decisions); clear; shader values.
#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Utilities/PlatformClock.h"

// ---- Validity --------------------------------------------------------------------------------
bool Camera::IsValidToRender() const
{
    // The rectangle is in fractions of the target and must overlap the square from 0 to 1. With x
    // = -0.5 and width 0.5 the right edge is 0, so the camera is rejected; with width 0.6 it
    // passes.
    const Rectf& vp = m_NormalizedViewPortRect;
    // Written so that NaN fails every test.
    if (!(vp.width > 1e-5f) || !(vp.height > 1e-5f))
        return false;
    if (!(vp.x < 1.0f) || !(vp.x + vp.width > 0.0f) || !(vp.y < 1.0f) || !(vp.y + vp.height > 0.0f))
        return false;
    // Equal clip distances fail too, as the projection would have no depth range.
    if (!(m_FarClip > m_NearClip))
        return false;
    // Only the magnitude counts, so a negative orthographic size is accepted. The near distance is
    // not tested here, so an orthographic camera may have it at zero or below.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    // A perspective projection divides by the near distance, so it must be positive.
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

// ---- Culling ---------------------------------------------------------------------------------
RenderLoop& Camera::GetRenderLoop()
{
    return *m_RenderLoop;
}

Culler& Camera::GetCuller()
{
    // Made at the first cull that needs it; a camera that has never culled holds a null pointer.
    if (m_Culler == nullptr)
        m_Culler = new Culler();
    return *m_Culler;
}

namespace
{
// Marks the span in which culling or rendering runs. The destructor clears the mark on every way
// out, including the early returns after a script destroyed the camera.
struct NestingScope
{
    NestingScope() { SetRenderNesting(true); }
    ~NestingScope() { SetRenderNesting(false); }
};

void SendToGameObject(Camera& camera, const MessageIdentifier& message)
{
    // A camera without a game object has nobody to receive the message.
    if (camera.GetGameObjectPtr() == nullptr)
        return;
    MessageData data;
    camera.GetGameObject().SendMessageAny(message, data);
}
} // namespace

// Collects what the culler needs from this camera without changing it, so CustomCull can call it
// on a different camera from the one that receives the visible nodes.
void Camera::CalculateCullingParameters(CullingParameters& parameters) const
{
    const Matrix4x4f& worldToClip = GetWorldToClipMatrix();
    parameters.worldToClipMatrix = worldToClip;
    parameters.position = GetPosition();

    Plane planes[kPlaneFrustumCount];
    // The part of the far plane's distance that does not depend on the far clip value; the planar
    // layer distances below are built on it.
    float baseDistance = 0.0f;
    CalculateFrustumPlanes(planes, worldToClip, m_FarClip, baseDistance, false);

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
    parameters.lodMaskCount = 0;
    parameters.occlusionBuffer = nullptr;
    // Planar mode gives each layer its own far plane distance. A layer distance of 0 means the
    // camera's far clip: with far 100 and baseDistance -10, a layer at 0 gets 90 and a layer at 30
    // gets 20.
    if (!m_LayerCullSpherical)
    {
        for (int layer = 0; layer < kLayerCount; ++layer)
            parameters.layerCullDistances[layer] =
                (m_LayerCullDistances[layer] == 0.0f ? m_FarClip : m_LayerCullDistances[layer]) + baseDistance;
        parameters.layerCullMode = kLayerCullPlanar;
    }
    else
    {
        // Spherical distances are radii, not plane offsets, so they are copied without
        // baseDistance, and a 0 stays 0.
        std::copy(m_LayerCullDistances, m_LayerCullDistances + kLayerCount, parameters.layerCullDistances);
        parameters.layerCullMode = kLayerCullSpherical;
    }
}

void Camera::CalculateFrustumPlanes(Plane planes[kPlaneFrustumCount], const Matrix4x4f& worldToClip, float farDistance,
                                    float& baseDistance, bool force) const
{
    // All planes come from the matrix first; near and far may then be replaced below by more
    // direct values.
    ExtractProjectionPlanes(worldToClip, planes);
    // With a view matrix set explicitly, the extracted planes stand. Subtracting farDistance makes
    // baseDistance + farDistance give back the extracted far plane, so layers without their own
    // distance still agree with it.
    if (!m_ImplicitWorldToCameraMatrix && !force)
    {
        baseDistance = planes[kPlaneFrustumFar].distance - farDistance;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    // Column 2 of the camera's frame. By the signs used below it points backwards, away from what
    // the camera sees: the near plane lies at origin - forward * near.
    Vector3f forward(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const float length = Magnitude(forward);
    // A frame scaled to nothing yields a zero normal instead of a division by zero.
    forward = length > 1e-5f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f origin(cameraToWorld.Get(0, 3), cameraToWorld.Get(1, 3), cameraToWorld.Get(2, 3));
    planes[kPlaneFrustumNear].normal = -forward;
    planes[kPlaneFrustumNear].distance = Dot(forward, origin) - m_NearClip;
    planes[kPlaneFrustumFar].normal = forward;
    // With forward (0, 0, 1), origin z = 10 and far 100 the distance is 90, so the plane is
    // crossed at z = -90, 100 units in front of the camera.
    planes[kPlaneFrustumFar].distance = -Dot(forward, origin) + farDistance;
    baseDistance = -Dot(forward, origin);
}

void Camera::Cull()
{
    // The camera's own parameters, and no culling while it is disabled or inactive.
    CustomCull(*this, false);
}

void Camera::CustomCull(Camera& parameterCamera, bool force)
{
    // Emptied before any test, so a cull that stops early leaves no nodes from an earlier frame
    // for DoRender to draw.
    m_VisibleNodes.clear();
    if (!IsValidToRender())
        return;
    // Both IDs are taken first: a script may destroy this camera (or the one
    // whose parameters it culls with), whose fields must not be read again.
    const int32_t instanceID = GetInstanceID();
    const int32_t parameterID = parameterCamera.GetInstanceID();
    NestingScope nesting;
    // Sent before the parameters are computed, so changes a script makes here to the camera's
    // position or clip planes count in this cull.
    SendToGameObject(*this, kOnPreCull);
    if (!IsAliveObject(instanceID, this) || !IsAliveObject(parameterID, &parameterCamera))
        return;
    CullingParameters parameters;
    parameterCamera.CalculateCullingParameters(parameters);
    // Read after the message, as the script may have switched the camera off. Only force overrides
    // this.
    const bool active = GetGameObjectPtr() != nullptr && GetGameObject().IsActive();
    if (force || (active && GetEnabled()))
        GetCuller().Cull(parameters, &m_IntermediateRenderers, m_VisibleNodes);
}

// ---- Rendering --------------------------------------------------------------------------------
void Camera::Render(int renderFlags)
{
    if (!IsValidToRender())
        return;
    const int32_t instanceID = GetInstanceID();
    {
        NestingScope nesting;
        const Vector3f position = GetPosition();
        const TimeManager* time = static_cast<TimeManager*>(GetManagerFromSlot(kTimeManager));
        const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
        // A zero delta, as in a paused game, gives zero velocity instead of a division by zero.
        // Moving 0.5 units in 0.02 seconds gives 0.5 * 50 = 25 units per second.
        const float inverseDelta = delta > 0.0f ? 1.0f / delta : 0.0f;
        m_Velocity = (position - m_LastPosition) * inverseDelta;
        m_LastPosition = position;
        RenderManager* manager = GetRenderManagerPtr();
        if (manager != nullptr)
            manager->SetCurrentCamera(this);
        // The set-up follows the depth textures, so its target, viewport and matrices are the ones
        // in force when DoRender starts. Image filters are prepared whatever the caller's flags
        // say, but the device target is only set if the caller asked for it.
        RenderDepthTextures();
        SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
        // The script messages of the render may destroy the camera, and its
        // render loop with it, which returns the filter textures as it goes.
        RenderLoop* loop = m_RenderLoop;
        const bool alive = DoRender();
        // The grab passes' screen copies belong to this camera's frame, also
        // when the camera did not survive it: the clean-up reads nothing of
        // the loop.
        CleanupAfterRenderLoop(*loop);
        // No member may be touched from here on, so the clean-up at the end of the function is
        // skipped as well.
        if (!alive)
            return;
        if (GetEnabled())
        {
            // The flares, then the render-object calls, then the final image
            // filters, which end in the camera's target.
            RenderFlares();
            if (manager != nullptr)
                manager->InvokeOnRenderObjectCallbacks();
            if (!IsAliveObject(instanceID, this))
                return;
            DoRenderImageFilters(GetRenderLoop(), GetTargetTexture(), false);
            if (!IsAliveObject(instanceID, this))
                return;
        }
        else
        {
            // Disabled during its own render: the final chain does not run,
            // but the textures it would have returned must go back.
            GetRenderLoop().imageFilters.ReleaseTextures();
        }
        // SetupRender may have pointed the camera at a filter texture; the GUI layer must draw
        // into the real target, on top of the filtered image.
        SetCurrentTargetTexture(GetTargetTexture());
        if (GetEnabled())
            RenderGUILayer();
    }
    // Intermediate renderers last for one render. They must stay until here, as the visible nodes
    // culled with them are drawn above.
    m_IntermediateRenderers.Clear();
    CleanupDepthTextures();
}

void Camera::RenderFlares()
{
    // Flares need an enabled FlareLayer on the camera's own game object; without one this draws
    // nothing.
    GameObject* gameObject = GetGameObjectPtr();
    FlareLayer* layer = gameObject != nullptr ? FindComponent<FlareLayer>(*gameObject) : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        GetFlareManager().RenderFlares();
}

void Camera::RenderGUILayer()
{
    GameObject* gameObject = GetGameObjectPtr();
    GUILayer* layer = gameObject != nullptr ? FindComponent<GUILayer>(*gameObject) : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        layer->Render();
}

bool Camera::CalculateUsingHDR() const
{
    // HDR needs the camera's wish, a device format that can be rendered to, and no anti-aliasing.
    // SetupRender stores the answer once for the whole render.
    if (!m_HDR)
        return false;
    const int format = GetGfxDevice().GetDefaultHDRRTFormat();
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // The range test must come first, since format is used as an index into the capability table.
    if (format < 0 || format >= kRTFormatCount || !caps.supportsRenderTextureFormat[format])
        return false;
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Any anti-aliasing setting other than 0 rules HDR out, even on a device without multisampled
    // buffers. Without quality settings HDR is allowed.
    return quality == nullptr || quality->GetCurrent().antiAliasing == 0;
}

namespace
{
// Multisampled anti-aliasing in effect: the quality level asks for it and the
// device has multisampled render buffers.
bool UsesMultisampleAntiAliasing(int minimumSamples)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().antiAliasing >= minimumSamples &&
           GetDeviceCapabilities().hasMultiSampleRenderTarget;
}

} // namespace

void Camera::AddImageFilter(const ImageFilter& filter)
{
    // Filters are kept in the render loop, so they live and die with it, not with the component
    // that added them.
    GetRenderLoop().imageFilters.AddImageFilter(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    GetRenderLoop().imageFilters.RemoveImageFilter(filter);
}

bool Camera::CanUseImageFilters() const
{
    // Multisampling from 2 samples up excludes this path, and only filters that run after the
    // opaque pass count for it.
    return !UsesMultisampleAntiAliasing(2) && m_RenderLoop != nullptr &&
           !m_RenderLoop->imageFilters.GetAfterOpaqueFilters().empty();
}

bool Camera::RendersToBackBuffer() const
{
    // A true result makes SetupRender skip its search for a texture. False does not promise one:
    // with no filter texture and no target, drawing still goes to the back buffer.
    if (CanUseImageFilters() || GetTargetTexture() != nullptr)
        return false;
    if (UsesMultisampleAntiAliasing(2))
        return true;
    // Without multisampling, only cameras that keep the existing colour, clearing depth alone or
    // nothing, go straight to the back buffer.
    return m_ClearFlags != kCameraClearSkybox && m_ClearFlags != kCameraClearSolidColor;
}

void Camera::SetupRender(int renderFlags)
{
    GfxDevice& device = GetGfxDevice();
    // Must be known before Prepare, which receives it along with the filter decision.
    m_UsingHDR = CalculateUsingHDR();
    ImageFilters& filters = GetRenderLoop().imageFilters;
    if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
        filters.Prepare(CanUseImageFilters(), m_UsingHDR);
    // With image filters the camera draws into their first texture; without,
    // into its target texture, or straight into the back buffer.
    RenderTexture* current = nullptr;
    if (!RendersToBackBuffer())
    {
        current = filters.GetFirstTexture();
        if (current == nullptr)
            current = GetTargetTexture();
    }
    SetCurrentTargetTexture(current);
    const RectInt viewport = RectfToRectInt(GetScreenViewportRect(false));
    RenderManager* manager = GetRenderManagerPtr();
    // The manager gets the unflipped viewport; only the copy made for the device is flipped.
    if (manager != nullptr)
        manager->SetCurrentViewport(viewport);
    // Without this flag the active target and the device viewport stay as the caller set them.
    if ((renderFlags & kRenderFlagSetRenderTarget) != 0)
    {
        RectInt deviceViewport = viewport;
        if (current != nullptr)
        {
            // The face index matters for cube maps only; other textures get -1.
            RenderTexture::SetActive(current, current->GetDimension() == kTexDimCUBE ? m_TargetCubeFace : -1);
            deviceViewport = RectfToRectInt(GetRenderRectangle());
        }
        else
        {
            RenderTexture::SetActive(nullptr, -1);
        }
        FlipScreenRectIfNeeded(device, deviceViewport);
        device.SetViewport(deviceViewport.x, deviceViewport.y, deviceViewport.width, deviceViewport.height);
    }
    // Both matrices must be on the device before SetCameraShaderProps, which reads them back to
    // compute the world clip planes.
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    SetCameraShaderProps();
}

ColorRGBAf ClearColorInColorSpace(const ColorRGBAf& color, bool linear)
{
    if (!linear)
        return color;
    // Alpha is coverage, not colour, and stays as it is. A grey of 0.5 becomes about 0.214.
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

bool Camera::DoRender()
{
    // The result says whether the camera still exists, not whether anything was drawn, so an
    // invalid camera returns true.
    if (!IsValidToRender())
        return true;
    const int32_t instanceID = GetInstanceID();
    // Sent before the active target and clear settings are read, so a script can still change them
    // for this render.
    SendToGameObject(*this, kOnPreRender);
    if (!IsAliveObject(instanceID, this))
        return false;
    GfxDevice& device = GetGfxDevice();
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    const RenderTexture* active = device.GetActiveRenderTexture();
    // A render texture decides by its own sRGB setting; the back buffer follows the project's
    // colour space. The conversion covers the clear alone and is switched off before the render
    // loop.
    device.SetSRGBWrite(active != nullptr ? active->GetSRGB() : linear);
    Clear(m_ClearFlags, GetRenderRectangle(), ClearColorInColorSpace(m_BackGroundColor, linear),
          GetSkyboxMaterial() != nullptr);
    device.SetSRGBWrite(false);
    DoRenderLoop(GetRenderLoop(), GetRenderingPath(), m_VisibleNodes);
    // No normalization, front faces.
    device.SetNormalizationBackface(0, false);
    SendToGameObject(*this, kOnPostRender);
    return IsAliveObject(instanceID, this);
}

// ---- Clear -------------------------------------------------------------------------------------
uint32_t Camera::ClearMaskFor(uint32_t clearFlags, bool skybox)
{
    if (clearFlags == kCameraClearNothing)
        return 0;
    // A skybox will cover the colour, so only depth and stencil are cleared. Without a skybox
    // material the same flag falls through to a full clear with the background colour.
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
    // The scissor confines the clear to this camera's rectangle, so cameras sharing the target
    // keep their pixels. It is switched off at the end, or later draws would be cut to it.
    device.SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    const uint64_t start = GetAbsoluteTime();
    // Depth is reset to 1, the far end, and stencil to 0.
    device.Clear(mask, rgba, 1.0f, 0);
    device.GetStats().clearTicks += GetAbsoluteTime() - start;
    device.DisableScissor();
}
