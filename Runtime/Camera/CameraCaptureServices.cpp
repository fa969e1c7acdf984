/*
 * Adapts the cameras and the render manager to the plain functions a super-size capture calls. IDs
 * collected from the manager go back in through the resolver, which points one shared view at the
 * live camera; the view then forwards each viewport and projection call to it. Without a render
 * manager the functions that ask it yield an empty rectangle, add no IDs and draw nothing.
 */
#include "Runtime/Camera/CameraCaptureServices.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"

namespace
{
class CameraCaptureView : public SuperSizeCamera
{
public:
    void Bind(Camera& camera) { m_Camera = &camera; }

    Rectf GetNormalizedViewportRect() override { return m_Camera->GetNormalizedViewportRect(); }
    void SetNormalizedViewportRect(const Rectf& rect) override { m_Camera->SetNormalizedViewportRect(rect); }
    void ResetToImplicitProjection() override { m_Camera->ResetProjectionMatrix(); }
    Rectf GetScreenViewportRect() override { return m_Camera->GetScreenViewportRect(false); }
    bool IsOrthographic() override { return m_Camera->GetOrthographic(); }
    Matrix4x4f GetProjectionMatrix() override { return m_Camera->GetProjectionMatrix(); }
    void SetProjectionMatrix(const Matrix4x4f& projection) override { m_Camera->SetProjectionMatrix(projection); }

private:
    // Not owned and not checked by the forwarding calls, so Bind must come first.
    Camera* m_Camera = nullptr;
};

CameraCaptureView gView;
} // namespace

Rectf GetCaptureWindowRect()
{
    const RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetWindowRect() : Rectf();
}

void GetCaptureCameraIDs(dynamic_array<std::int32_t>& cameras)
{
    // Appends without clearing, so entries already in the array stay.
    if (const RenderManager* manager = GetRenderManagerPtr())
        for (std::int32_t id : manager->GetOnscreenCameras())
            cameras.push_back(id);
}

SuperSizeCamera* ResolveCaptureCamera(std::int32_t id)
{
    // The cast also turns away a live object that is not a camera.
    Camera* camera = id != 0 ? dynamic_cast<Camera*>(Object::IDToPointer(id)) : nullptr;
    if (camera == nullptr)
        return nullptr;
    gView.Bind(*camera);
    return &gView;
}

void RenderCaptureCameras()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RenderCameras();
}
