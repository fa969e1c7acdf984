/*
 * Connects the camera area to the engine: a table of class registration functions, a set of
 * adapter objects, and the install and uninstall steps that kCameraModule hands to the app shell.
 * Lower areas reach the cameras through the interfaces and hooks that InstallCamera sets, so they
 * need not include camera headers. The adapters hold no state; each call looks up the current
 * render manager, scene or screen manager and does nothing, or reports failure, when there is
 * none. In a frame, the render hook first matches the window size to the screen, then draws the
 * offscreen cameras and last the others.
 */
#include "Runtime/Camera/CameraRegistration.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCaptureServices.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OvanaScene.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderSettingsSkybox.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/RenderManagerQuery.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Shaders/Material.h"

// The header declares this array extern, which gives the const table external linkage; without
// that include it would be private to this file.
const ClassEntryFunction kCameraEntries[] = {&RegisterClass_SceneSettings, &RegisterClass_LODGroup, &RegisterClass_Camera,
                                             &RegisterClass_RenderManager, &RegisterClass_RenderSettings,
                                             &RegisterClass_Light, &RegisterClass_GUILayer,
                                             &RegisterClass_HaloManager, &RegisterClass_Projector,
                                             &RegisterClass_FlareLayer};
// Computed from the array, so a new entry needs no second edit. Other files see the array without
// its size and depend on this count.
const int kCameraEntryCount = sizeof(kCameraEntries) / sizeof(kCameraEntries[0]);

namespace
{
// What render textures read of the render manager.
class CameraRenderManagerQuery : public RenderManagerQuery
{
public:
    // On false, width and height are left unwritten, so the caller must test the result before
    // using them.
    bool GetCurrentCameraPixelSize(float& width, float& height) override
    {
        RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        const Rectf rect = camera->GetScreenViewportRect(false);
        width = rect.width;
        height = rect.height;
        return true;
    }

    // Without a render manager the answer is a default PixelRect. Otherwise the rectangle is
    // rounded to whole pixels first and then flipped to suit the device.
    PixelRect GetWindowRect() override
    {
        RenderManager* manager = GetRenderManagerPtr();
        if (manager == nullptr)
            return PixelRect();
        RectInt rect = RectfToRectInt(manager->GetWindowRect());
        FlipScreenRectIfNeeded(GetGfxDevice(), rect);
        return PixelRect{rect.x, rect.y, rect.width, rect.height};
    }

    // Fills the state completely or, when no camera is current, leaves it untouched and returns
    // false. Render makes its camera the current one before any of its passes, so queries made
    // during the passes describe that camera.
    bool GetCurrentCameraGrabState(CurrentCameraGrabState& state) override
    {
        RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        state.usingHDR = camera->GetUsingHDR();
        state.screenViewport = camera->GetScreenViewportRect(true);
        const RectInt render = RectfToRectInt(camera->GetRenderRectangle());
        state.renderRect = PixelRect{render.x, render.y, render.width, render.height};
        state.projection = camera->GetProjectionMatrix();
        return true;
    }
};

// Installed by address, so it lives at namespace scope and outlasts the time between install and
// uninstall.
CameraRenderManagerQuery gRenderManagerQuery;

// The window is the screen: its size is taken over before the cameras draw,
// as the screen manager does not report size changes to the cameras itself.
void SyncWindowRect(RenderManager& manager)
{
    // Without a screen manager the render manager keeps the window rectangle it has.
    const ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    const Rectf window(0.0f, 0.0f, static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight()));
    // Set only on a real change: going from 1280x720 to 1920x1080 passes (0, 0, 1920, 1080) once,
    // and later frames skip the call.
    if (window != manager.GetWindowRect())
        manager.SetWindowRect(window);
}

void RenderAllCameras()
{
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        // The size comes first, as camera viewports depend on the window. Offscreen cameras
        // precede the others, so a camera that samples one of their textures gets this frame's
        // image.
        SyncWindowRect(*manager);
        manager->RenderOffscreenCameras();
        manager->RenderCameras();
    }
}

void SceneBeginFrame()
{
    if (OvanaScene* scene = GetOvanaScene())
        scene->NotifyInvisible();
}

void SceneEndFrame()
{
    if (OvanaScene* scene = GetOvanaScene())
        scene->EndFrame();
}

void AddOnRenderObjectCallback(ListNode<Behaviour>& node)
{
    // With no render manager the node is not linked anywhere and the call has no effect.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddOnRenderObjectCallback(node);
}

void AddCameraImageFilter(Component& camera, const ImageFilter& filter)
{
    // The cast is unchecked: callers must pass a component that really is a Camera.
    static_cast<Camera&>(camera).AddImageFilter(filter);
}

void RemoveCameraImageFilter(Component& camera, Behaviour& component, RenderImageFunction renderImage)
{
    // A removal names only the component and its function; the two remaining filter fields are
    // filled with false.
    static_cast<Camera&>(camera).RemoveImageFilter(ImageFilter{&component, renderImage, false, false});
}

class ManagerCameraScriptServices : public CameraScriptServices
{
public:
    void AddImageFilter(Component& camera, const ImageFilter& filter) override { AddCameraImageFilter(camera, filter); }
    void RemoveImageFilter(Component& camera, Behaviour& component, RenderImageFunction renderImage) override
    {
        RemoveCameraImageFilter(camera, component, renderImage);
    }
    void AddRenderObject(ListNode<Behaviour>& node) override { AddOnRenderObjectCallback(node); }
};

ManagerCameraScriptServices gCameraScriptServices;

void InstallCamera()
{
    // Services go in before the loop hooks, so the first hooked frame step finds them all in
    // place.
    SetSceneRegistryServices(&GetCameraSceneRegistryServices());
    SetCaptureServices(&GetCameraCaptureServices());
    SetGUITextureDrawing(&GetCameraGUITextureDrawing());
    SetCameraScriptServices(&gCameraScriptServices);
    SetRenderManagerQuery(&gRenderManagerQuery);
    SetSkyboxMaterialFunction(&GetRenderSettingsSkybox);
    SetPlayerLoopHook(kHookRenderCameras, &RenderAllCameras);
    SetPlayerLoopHook(kHookSceneBeginFrame, &SceneBeginFrame);
    SetPlayerLoopHook(kHookSceneEndFrame, &SceneEndFrame);
}

void UninstallCamera()
{
    // Clears each slot that InstallCamera fills, and the scene registry, set first, goes last. A
    // service or hook added to one function must be added to the other, or a pointer into this
    // module stays installed.
    SetCameraScriptServices(nullptr);
    SetPlayerLoopHook(kHookSceneEndFrame, nullptr);
    SetPlayerLoopHook(kHookRenderCameras, nullptr);
    SetRenderManagerQuery(nullptr);
    SetSkyboxMaterialFunction(nullptr);
    SetPlayerLoopHook(kHookSceneBeginFrame, nullptr);
    SetGUITextureDrawing(nullptr);
    SetCaptureServices(nullptr);
    SetSceneRegistryServices(nullptr);
}
} // namespace

const EngineModule kCameraModule = {"Camera", kCameraEntries, kCameraEntryCount, &InstallCamera, &UninstallCamera};
