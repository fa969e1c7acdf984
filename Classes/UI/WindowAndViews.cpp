/*
 * Creates, attaches and destroys the player's single window, GL view and root controller, and
 * keeps the one orientation value the GL view is laid out for. The state lives in file-level
 * variables, so call order matters: CreateWindowAndViews allocates, BuildViewHierarchy then
 * attaches and uses the pointers unchecked, and ReleaseWindowAndViews clears them. Orientation
 * changes come from the controller, from a handed-over pending value or from the screen manager's
 * request. Whichever the source, turning the view goes through ApplyOrientation, which also writes
 * the result back to the screen manager.
 */
#include "Classes/UI/WindowAndViews.h"

#include "Classes/UI/DeviceOrientation.h"
#include "Classes/UI/MainScreen.h"
#include "Classes/UI/OrientationFunctions.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/Views.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
OvanaWindow* gWindow = nullptr;
OvanaViewController* gRootViewController = nullptr;
EAGLView* gGLView = nullptr;
// In engine numbering; 0 stands for no orientation taken over yet.
int gCurrentOrientation = 0;
// 0 means nothing waits to be applied; UpdateOrientation resets it once the value is used.
int gPendingOrientation = 0;
bool gAutorotationPending = false;
int gStatusBarOrientation = 1;
// The player runs full screen: the status bar shows only while a page
// (the in-app web view) asks for it.
bool gStatusBarHidden = true;
const float kStatusBarThickness = 20.0f;
bool gViewAnimations = true;
} // namespace

// ---- Creation and release ------------------------------------------------------------------------
void CreateWindowAndViews(std::function<void()> layoutChanged)
{
    // Without this, a second call would leak the earlier window, view and controller and start
    // from their orientation.
    ReleaseWindowAndViews();
    const ViewRect screen = GetMainScreenBounds();
    gWindow = new OvanaWindow();
    gWindow->frame = screen;
    gWindow->keyAndVisible = true;
    gGLView = new EAGLView(screen, std::move(layoutChanged));
    gGLView->SetContentScaleFactor(GetMainScreenScale());
    gRootViewController = new OvanaViewController();
    gRootViewController->SetView(gGLView);
    // Stays off until BuildViewHierarchy sets it from its argument.
    gViewAnimations = false;
    CreateSplashScreen(*gWindow);
}

void BuildViewHierarchy(bool useOSAutorotation)
{
    HideActivityIndicator();
    DestroySplashScreen();
    gWindow->AddSubview(gGLView);
    gWindow->rootViewController = gRootViewController;
    StartInterfaceOrientation(*gRootViewController);
    gWindow->BringSubviewToFront(gGLView);
    SyncOrientationWithController(*gRootViewController);
    gViewAnimations = useOSAutorotation;
}

void ReleaseWindowAndViews()
{
    // The splash was created on gWindow, so it goes while the window still exists. On a first call
    // the three pointers are null and the deletes do nothing.
    HideActivityIndicator();
    DestroySplashScreen();
    delete gRootViewController;
    delete gGLView;
    delete gWindow;
    gRootViewController = nullptr;
    gGLView = nullptr;
    gWindow = nullptr;
    gCurrentOrientation = 0;
    gPendingOrientation = 0;
    gAutorotationPending = false;
    gStatusBarOrientation = 1;
    gStatusBarHidden = true;
}

// ---- Orientation -------------------------------------------------------------------------------------
void SyncOrientationWithController(ViewControllerRecord& controller)
{
    const int orientation = InterfaceToEngineOrientation(controller.GetInterfaceOrientation());
    if (orientation == gCurrentOrientation)
        return;
    gCurrentOrientation = orientation;
    SetScreenOrientation(orientation);
    if (orientation != kOrientationPortrait)
        ApplyOrientation(orientation, false);
}

void ApplyOrientation(int orientation, bool playerStarted)
{
    if (playerStarted && IsGfxDevice())
        GetGfxDevice().FinishRendering();
    // The on-screen keyboard is not built, so there is no input to hide for the turn.
    SetScreenOrientation(orientation);
    // Before the view exists the orientation is still recorded, and the status bar still follows
    // it.
    if (gGLView != nullptr)
    {
        gGLView->SetTransform(GetOrientationTransform(orientation));
        gGLView->SetBounds(GetOrientationBounds(orientation, GetMainScreenBounds()));
    }
    gStatusBarOrientation = EngineToInterfaceOrientation(orientation);
    gCurrentOrientation = orientation;
}

void UpdateOrientation(bool osAtLeast50, bool playerStarted)
{
    const int requested = GetRequestedOrientation();
    if (requested == kOrientationAutoRotation)
    {
        // The flag is cleared below even when the platform was not asked, so a request made on an
        // older system does not linger.
        if (osAtLeast50 && gAutorotationPending && gRootViewController != nullptr)
            AttemptRotationToDeviceOrientation(*gRootViewController);
        gAutorotationPending = false;
    }
    if (gPendingOrientation != 0)
    {
        // A handed-over value wins over the screen manager's request, which is not acted on until
        // the next call. It is used up even when it matches the current orientation.
        if (gPendingOrientation != gCurrentOrientation)
            ApplyOrientation(gPendingOrientation, playerStarted);
        gPendingOrientation = 0;
        return;
    }
    // Under autorotation the platform turns the views, so only a fixed request that differs from
    // the current orientation causes work here.
    if (requested != kOrientationAutoRotation && requested != gCurrentOrientation)
        ApplyOrientation(requested, playerStarted);
}

void SetAutorotationPending() { gAutorotationPending = true; }
bool IsAutorotationPending() { return gAutorotationPending; }
void SetPendingOrientation(int orientation) { gPendingOrientation = orientation; }

int GetRequestedOrientation()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetRequestedOrientation() : 0;
}

int GetEnabledOrientationMask()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetEnabledOrientations() : 0;
}

void SetScreenOrientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetScreenOrientation(orientation);
}

// ---- Accessors -----------------------------------------------------------------------------------------
OvanaWindow* GetMainWindow() { return gWindow; }
OvanaViewController* GetRootViewController() { return gRootViewController; }
EAGLView* GetGLView() { return gGLView; }
int GetCurrentOrientation() { return gCurrentOrientation; }
void SetCurrentOrientation(int orientation) { gCurrentOrientation = orientation; }
int GetStatusBarOrientation() { return gStatusBarOrientation; }
void SetStatusBarHidden(bool hidden) { gStatusBarHidden = hidden; }
bool IsStatusBarHidden() { return gStatusBarHidden; }

ViewRect GetStatusBarFrame()
{
    if (gStatusBarHidden)
        return ViewRect();
    const ViewRect screen = GetMainScreenBounds();
    // On a 320 by 480 screen, upside down gives y = 480 - 20 = 460 with a 320 by 20 strip; the
    // landscape right case gives x = 320 - 20 = 300 with a 20 by 480 strip.
    switch (gStatusBarOrientation)
    {
    case kOrientationPortraitUpsideDown:
        return {0.0f, screen.height - kStatusBarThickness, screen.width, kStatusBarThickness};
    case kOrientationLandscapeLeft:
        return {0.0f, 0.0f, kStatusBarThickness, screen.height};
    case kOrientationLandscapeRight:
        return {screen.width - kStatusBarThickness, 0.0f, kStatusBarThickness, screen.height};
    default:
        return {0.0f, 0.0f, screen.width, kStatusBarThickness};
    }
}
bool AreViewAnimationsEnabled() { return gViewAnimations; }
