// The camera family (OvanaEngine.Camera): instance calls resolve their
// receiver to a Camera (a null, destroyed or non-camera one raises the
// null-reference exception and the call returns at once); the static calls
// read the camera lists and never raise. Value types come in by pointer;
// rays and points go back by value.
//
// Sections: receiver; settings; rectangle and conversions; the lists; the table.

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/RenderBindings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// ---- Receiver ---------------------------------------------------------------------------------
Camera* Self(MonoObject* self)
{
    return GetNativeFromManaged<Camera>(self);
}

// ---- Settings ---------------------------------------------------------------------------------
template <class T, T (Camera::*Read)() const>
T Get(MonoObject* self)
{
    const Camera* camera = Self(self);
    return camera != nullptr ? (camera->*Read)() : T();
}

// The layer bits as the script's int.
int GetCullingMask(MonoObject* self)
{
    const Camera* camera = Self(self);
    return camera != nullptr ? static_cast<int>(camera->GetCullingMask()) : 0;
}

MonoObject* GetTargetTexture(MonoObject* self)
{
    const Camera* camera = Self(self);
    return camera != nullptr ? GetManagedWrapper(camera->GetTargetTexture()) : nullptr;
}

int GetClearFlags(MonoObject* self)
{
    const Camera* camera = Self(self);
    return camera != nullptr ? static_cast<int>(camera->GetClearFlags()) : 0;
}

// No range check: 0 or a negative value is stored as it is.
void SetFieldOfView(MonoObject* self, float degrees)
{
    if (Camera* camera = Self(self))
        camera->SetFov(degrees);
}

// ---- Rectangle and conversions ------------------------------------------------------------------
void GetPixelRect(MonoObject* self, Rectf* out)
{
    if (const Camera* camera = Self(self))
        *out = camera->GetScreenViewportRect(true);
}

// The point's z is not used.
Ray ScreenPointToRay(MonoObject* self, const Vector3f* position)
{
    const Camera* camera = Self(self);
    return camera != nullptr ? camera->ScreenPointToRay(position->x, position->y) : Ray();
}

Ray ViewportPointToRay(MonoObject* self, const Vector3f* position)
{
    const Camera* camera = Self(self);
    return camera != nullptr ? camera->ViewportPointToRay(position->x, position->y) : Ray();
}

// Whether the point could be projected is not returned.
Vector3f WorldToScreenPoint(MonoObject* self, const Vector3f* position)
{
    const Camera* camera = Self(self);
    return camera != nullptr ? camera->WorldToScreenPoint(*position) : Vector3f(0.0f, 0.0f, 0.0f);
}

// ---- The lists ----------------------------------------------------------------------------------
// Searched on every call; nothing is cached.
MonoObject* GetMain()
{
    return GetManagedWrapper(FindMainCamera());
}

MonoObject* GetCurrent()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? GetManagedWrapper(manager->GetCurrentCamera()) : nullptr;
}

// On-screen cameras, then off-screen ones; null for an entry that no longer
// resolves. An empty array without a render manager.
MonoArray* GetAllCameras()
{
    ScriptingManager* scripting = GetScriptingManagerPtr();
    MonoClass* cameraClass = scripting != nullptr ? scripting->GetCommonClasses().Class(kCommonCamera) : nullptr;
    if (cameraClass == nullptr)
        return nullptr;
    const RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return CreateWrapperArray(cameraClass, nullptr, 0);
    const std::vector<Camera*> cameras = manager->GetAllCameras();
    std::vector<Object*> objects(cameras.begin(), cameras.end());
    return CreateWrapperArray(cameraClass, objects.data(), static_cast<int>(objects.size()));
}

// ---- The table -----------------------------------------------------------------------------------
const InternalCallEntry kCameraCalls[] = {
    {"OvanaEngine.Camera::get_fieldOfView", InternalCall(&Get<float, &Camera::GetFov>)},
    {"OvanaEngine.Camera::set_fieldOfView", InternalCall(&SetFieldOfView)},
    {"OvanaEngine.Camera::get_nearClipPlane", InternalCall(&Get<float, &Camera::GetNear>)},
    {"OvanaEngine.Camera::get_farClipPlane", InternalCall(&Get<float, &Camera::GetFar>)},
    {"OvanaEngine.Camera::get_orthographicSize", InternalCall(&Get<float, &Camera::GetOrthographicSize>)},
    {"OvanaEngine.Camera::get_cullingMask", InternalCall(&GetCullingMask)},
    {"OvanaEngine.Camera::get_clearFlags", InternalCall(&GetClearFlags)},
    {"OvanaEngine.Camera::get_targetTexture", InternalCall(&GetTargetTexture)},
    {"OvanaEngine.Camera::INTERNAL_get_pixelRect", InternalCall(&GetPixelRect)},
    {"OvanaEngine.Camera::INTERNAL_CALL_ScreenPointToRay", InternalCall(&ScreenPointToRay)},
    {"OvanaEngine.Camera::INTERNAL_CALL_ViewportPointToRay", InternalCall(&ViewportPointToRay)},
    {"OvanaEngine.Camera::INTERNAL_CALL_WorldToScreenPoint", InternalCall(&WorldToScreenPoint)},
    {"OvanaEngine.Camera::get_main", InternalCall(&GetMain)},
    {"OvanaEngine.Camera::get_current", InternalCall(&GetCurrent)},
    {"OvanaEngine.Camera::get_allCameras", InternalCall(&GetAllCameras)},
};
} // namespace

const InternalCallFamily kCameraInternalCalls = MakeInternalCallFamily("OvanaEngine.Camera", kCameraCalls);
