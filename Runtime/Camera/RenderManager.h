#pragma once
// RenderManager: the global manager of the per-frame camera loop. It keeps
// the enabled cameras in two depth-sorted lists (on-screen and off-screen),
// renders both once a frame, holds the current camera, the window rectangle
// and the last device viewport, and the queue-keyed renderables the render
// loops draw between renderers.
//
// Sections: renderables; the manager; access.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/LinkedList.h"

class Behaviour;
class Camera;

// ---- Renderables ------------------------------------------------------------------------------
// An object the render loops draw at its render-queue position.
class Renderable
{
public:
    virtual ~Renderable() = default;
    virtual void RenderRenderable() = 0;
};

// ---- The manager ------------------------------------------------------------------------------
class RenderManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(RenderManager, kRenderManagerClassID, GlobalGameManager)
public:
    // Lists of camera instance IDs.
    using CameraList = std::vector<int32_t>;
    using Renderables = std::multimap<int32_t, Renderable*>;

    RenderManager(MemoryLabel label, ObjectCreationMode mode);
    ~RenderManager() override;

    DECLARE_OBJECT_SERIALIZE()

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void RenderOffscreenCameras();
    void RenderCameras();

    // Kept by instance ID: null once the camera is gone, even when a callback
    // destroyed it in the middle of its own render.
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera);
    const CameraList& GetOnscreenCameras() const { return m_Cameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffScreenCameras; }
    // On-screen cameras then off-screen ones; null for entries that no
    // longer resolve.
    std::vector<Camera*> GetAllCameras() const;
    bool IsInsideCameraLoop() const { return m_InsideCameraLoop; }

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    void SetWindowRect(const Rectf& rect);
    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& viewport) { m_CurrentViewport = viewport; }

    // Script components with an "OnRenderObject" method: each links its own
    // node in and leaves by unlinking it (also from inside the calls).
    void AddOnRenderObjectCallback(ListNode<Behaviour>& node);
    // After each camera has drawn: every listed component's render-object call.
    void InvokeOnRenderObjectCallbacks();
    unsigned GetOnRenderObjectCallbackCount() const { return ListNode<Behaviour>::Count(m_OnRenderObjectCallbacks); }

    void AddCameraRenderable(Renderable* renderable, int32_t queue);
    void RemoveCameraRenderable(Renderable* renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }

private:
    void ApplyPendingCameraChanges();
    // Removal by stored ID, so a destroyed camera is never loaded again.
    void RemoveCameraID(int32_t id);
    // Renders the list's cameras that are enabled (and still so after
    // culling); withScene brackets each with the scene registry's steps.
    void RenderCameraList(const CameraList& cameras, bool withScene);

    int32_t m_CurrentCameraID;
    CameraList m_Cameras;
    CameraList m_OffScreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideCameraLoop;
    Rectf m_WindowRect;
    RectInt m_CurrentViewport;
    Renderables m_Renderables;
    ListNode<Behaviour> m_OnRenderObjectCallbacks;
};

DECLARE_CLASS_ENTRY(RenderManager)

template <class TransferFunction>
void RenderManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// ---- Access --------------------------------------------------------------------------------------
// The manager in slot 6, or null before it exists.
RenderManager* GetRenderManagerPtr();
RenderManager& GetRenderManager();

