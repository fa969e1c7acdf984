// Sections: class; camera lists; camera loops; window; renderables; access.
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Camera/ParticleJobs.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Class ------------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS(RenderManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(RenderManager)

RenderManager::RenderManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_CurrentCameraID(0), m_InsideCameraLoop(false),
      m_WindowRect(0.0f, 0.0f, 128.0f, 128.0f)
{
    m_CurrentViewport.width = 128;
    m_CurrentViewport.height = 128;
    // The head has to be set up before a callback is linked in or the list is tested for being
    // empty.
    ListNode<Behaviour>::InitializeHead(m_OnRenderObjectCallbacks);
}

RenderManager::~RenderManager()
{
    ListNode<Behaviour>::Clear(m_OnRenderObjectCallbacks);
}

// ---- Camera lists -------------------------------------------------------------------------------
namespace
{
// Zero stands for no camera throughout this class.
int32_t IDOf(const Camera* camera) { return camera != nullptr ? camera->GetInstanceID() : 0; }

Camera* ResolveCamera(int32_t id)
{
    // Resolving may load the object again from its file; where that must not happen, LiveCamera is
    // used.
    return PPtr<Camera>(id).Resolve();
}

// The camera of a stored ID only while it is still alive: a pending removal
// must not bring a destroyed camera back from its file.
Camera* LiveCamera(int32_t id)
{
    // The cast also gives null when the ID belongs to an object that is not a camera.
    return id != 0 ? dynamic_cast<Camera*>(Object::IDToPointer(id)) : nullptr;
}

void RemoveAll(RenderManager::CameraList& list, int32_t id)
{
    // The remaining IDs keep their order, so a list sorted by depth stays sorted.
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}
} // namespace

Camera* RenderManager::GetCurrentCamera() const
{
    // Because an ID is stored instead of a pointer, a destroyed current camera reads as null.
    return LiveCamera(m_CurrentCameraID);
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCameraID = IDOf(camera);
}

void RenderManager::AddCamera(Camera* camera)
{
    const int32_t id = IDOf(camera);
    if (m_InsideCameraLoop)
    {
        // RenderCameraList is walking a list now, and an insertion could invalidate its iterators.
        // The addition waits for the loop's end and cancels a pending removal of the same camera.
        RemoveAll(m_CamerasToRemove, id);
        m_CamerasToAdd.push_back(id);
        return;
    }
    // Dropping the ID everywhere first lets a camera be added again after its depth or target
    // changed: it gets a new position and is never in both lists.
    RemoveAll(m_CamerasToAdd, id);
    RemoveAll(m_CamerasToRemove, id);
    RemoveAll(m_Cameras, id);
    RemoveAll(m_OffScreenCameras, id);
    if (camera == nullptr)
        return;
    CameraList& list = camera->GetTargetTexture() != nullptr ? m_OffScreenCameras : m_Cameras;
    const float depth = camera->GetDepth();
    // The new camera goes before the first one with a greater depth, so equal depths keep their
    // order of addition: adding depth 1 to 0, 1, 3 puts it just before the 3. Depth is compared
    // only here; a later change needs another AddCamera.
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        const Camera* other = ResolveCamera(*it);
        if (other != nullptr && other->GetDepth() > depth)
        {
            list.insert(it, id);
            return;
        }
    }
    list.push_back(id);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    RemoveCameraID(IDOf(camera));
}

void RenderManager::RemoveCameraID(int32_t id)
{
    // The latest request wins: a pending addition is cancelled, and an earlier removal is not
    // queued twice.
    RemoveAll(m_CamerasToAdd, id);
    RemoveAll(m_CamerasToRemove, id);
    if (!m_InsideCameraLoop)
    {
        RemoveAll(m_Cameras, id);
        RemoveAll(m_OffScreenCameras, id);
    }
    else
    {
        m_CamerasToRemove.push_back(id);
    }
    if (id == 0 || m_CurrentCameraID != id)
        return;
    // Inside a loop the removed camera is still listed until the loop ends:
    // the first camera is the first other one.
    m_CurrentCameraID = 0;
    // Only the first other on-screen entry is tried. Removing 12 from 12, 20, 30 makes 20 current,
    // or leaves none if 20 no longer resolves; 30 is not considered.
    for (int32_t entry : m_Cameras)
    {
        if (entry == id)
            continue;
        if (entry != 0 && ResolveCamera(entry) != nullptr)
            m_CurrentCameraID = entry;
        break;
    }
}

void RenderManager::ApplyPendingCameraChanges()
{
    // Removals go by the stored ID, so a camera destroyed during the loop
    // leaves the lists without being loaded again.
    const CameraList removals = m_CamerasToRemove;
    // RemoveCameraID edits this list itself, hence the walk over a copy. The inside-loop flag must
    // already be false, or each change would only be queued again.
    m_CamerasToRemove.clear();
    for (int32_t id : removals)
        RemoveCameraID(id);
    const CameraList additions = m_CamerasToAdd;
    m_CamerasToAdd.clear();
    // An ID that no longer resolves reaches AddCamera as null, which lists nothing.
    for (int32_t id : additions)
        AddCamera(ResolveCamera(id));
}

std::vector<Camera*> RenderManager::GetAllCameras() const
{
    std::vector<Camera*> cameras;
    cameras.reserve(m_Cameras.size() + m_OffScreenCameras.size());
    // On-screen cameras come first, then off-screen ones. An ID that does not resolve leaves a
    // null in the result, so callers have to check.
    for (int32_t id : m_Cameras)
        cameras.push_back(ResolveCamera(id));
    for (int32_t id : m_OffScreenCameras)
        cameras.push_back(ResolveCamera(id));
    return cameras;
}

// ---- Camera loops ---------------------------------------------------------------------------------
void RenderManager::RenderCameraList(const CameraList& cameras, bool withScene)
{
    OvanaScene* scene = withScene ? GetOvanaScene() : nullptr;
    for (int32_t id : cameras)
    {
        // Begin and end stay paired for every listed ID, even when its camera is gone or disabled.
        if (scene != nullptr)
            scene->BeginCameraRender();
        Camera* camera = ResolveCamera(id);
        // Set before culling, since code run for this camera, such as replacement-shader drawing,
        // asks for the current camera. It is not reset after the loop.
        m_CurrentCameraID = camera != nullptr ? id : 0;
        if (camera != nullptr && camera->GetEnabled())
        {
            camera->Cull();
            // "OnPreCull" may have destroyed the camera.
            camera = LiveCamera(id);
            // Enabled is asked again because a callback during culling may have switched the
            // camera off.
            if (camera != nullptr && camera->GetEnabled())
                camera->Render(Camera::kRenderFlagSetRenderTarget);
        }
        if (scene != nullptr)
            scene->EndCameraRender();
    }
}

void RenderManager::RenderOffscreenCameras()
{
    // No particle job may write while the cameras read particles.
    GetParticleJobs().SyncJobs();
    // While this is set, additions and removals are queued, which keeps the walked list unchanged.
    // It has to be cleared before the pending changes are applied.
    m_InsideCameraLoop = true;
    const RectInt viewport = m_CurrentViewport;
    RenderCameraList(m_OffScreenCameras, false);
    // Whatever viewport the off-screen cameras leave behind does not reach later drawing.
    m_CurrentViewport = viewport;
    m_InsideCameraLoop = false;
    ApplyPendingCameraChanges();
}

void RenderManager::RenderCameras()
{
    GetParticleJobs().SyncJobs();
    m_InsideCameraLoop = true;
    RenderCameraList(m_Cameras, true);
    m_InsideCameraLoop = false;
    ApplyPendingCameraChanges();
}

// ---- OnRenderObject ------------------------------------------------------------------------------
void RenderManager::AddOnRenderObjectCallback(ListNode<Behaviour>& node)
{
    // Inserting before the head appends at the end, so callbacks run in the order they were added.
    ListNode<Behaviour>::InsertBefore(m_OnRenderObjectCallbacks, node);
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    if (ListNode<Behaviour>::IsEmpty(m_OnRenderObjectCallbacks))
        return;
    ScriptRenderCallbacks& script = GetScriptRenderCallbacks();
    // Each node goes back into the list before its call, so a component that
    // unlinks itself or another one (or is destroyed) does no harm to the walk.
    ListNode<Behaviour> pending;
    ListNode<Behaviour>::InitializeHead(pending);
    // The whole list moves to a local head, so a callback added during the walk waits for the next
    // call. If A of A, B, C adds D, the list ends as A, D, B, C and D has not run.
    ListNode<Behaviour>::AppendList(pending, m_OnRenderObjectCallbacks);
    while (!ListNode<Behaviour>::IsEmpty(pending))
    {
        ListNode<Behaviour>& node = *pending.GetNext();
        ListNode<Behaviour>::InsertBefore(m_OnRenderObjectCallbacks, node);
        if (node.GetData() != nullptr)
            script.RenderObject(*node.GetData());
    }
    ListNode<Behaviour>::Clear(pending);
}

// ---- Window ------------------------------------------------------------------------------------------
void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    // Only cameras without a target texture when added are in this list, so off-screen ones are
    // not told.
    for (int32_t id : m_Cameras)
        if (Camera* camera = ResolveCamera(id))
            camera->WindowSizeHasChanged();
}

// ---- Renderables -------------------------------------------------------------------------------------
void RenderManager::AddCameraRenderable(Renderable* renderable, int32_t queue)
{
    // The hint points just past the entries of the same queue, so renderables sharing a queue are
    // drawn in the order they were added.
    m_Renderables.insert(m_Renderables.upper_bound(queue), Renderables::value_type(queue, renderable));
}

void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
    // The whole container is searched, as one renderable may be listed under several queues.
    // Stored pointers are called while drawing, so a renderable must be removed before it is
    // destroyed.
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
}

// ---- Access --------------------------------------------------------------------------------------------
RenderManager* GetRenderManagerPtr()
{
    return static_cast<RenderManager*>(GetManagerFromSlot(kRenderManager));
}

RenderManager& GetRenderManager()
{
    // The manager must exist here; callers that can run without one use GetRenderManagerPtr and
    // test for null.
    return *GetRenderManagerPtr();
}
