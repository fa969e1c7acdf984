#pragma once
// The one window, the GL view and the root view controller, and the
// orientation the views are laid out for, kept in step with the screen
// manager's: each frame either the platform rotates the views (requested
// orientation 5) or the GL view is turned in place to the requested one.
//
// Sections: creation and release; orientation; accessors.

#include <functional>

#include "Classes/UI/ViewGeometry.h"

class EAGLView;
class OvanaView;
class OvanaViewController;
class ViewControllerRecord;
struct OvanaWindow;

// ---- Creation and release ------------------------------------------------------------------------
// The window of the main screen's bounds, key and visible; the GL view of the
// same frame at the screen's scale; the root controller with the GL view;
// the splash on the window. layoutChanged: the shell's surfaceLayoutChanged.
void CreateWindowAndViews(std::function<void()> layoutChanged);
// The splash and its indicator go; the GL view becomes the window's content
// under the root controller, whose orientation is then taken over.
void BuildViewHierarchy(bool useOSAutorotation);
void ReleaseWindowAndViews();

// ---- Orientation -----------------------------------------------------------------------------------
// The controller's interface orientation taken over when it differs: the
// screen manager is told and, unless it is portrait, the GL view turned.
void SyncOrientationWithController(ViewControllerRecord& controller);
// The screen manager told, the GL view turned to o with the main screen's
// bounds (swapped for landscape) and the status bar turned; o is current.
// After start-up the device finishes its GL work first.
void ApplyOrientation(int orientation, bool playerStarted);
// The last step of every frame.
void UpdateOrientation(bool osAtLeast50, bool playerStarted);
// The enabled orientations changed: the next update asks the platform to re-evaluate.
void SetAutorotationPending();
bool IsAutorotationPending();
// An orientation the movie controller hands over after its own rotation.
void SetPendingOrientation(int orientation);

// Thin accessors over the screen manager.
int GetRequestedOrientation();
int GetEnabledOrientationMask();
void SetScreenOrientation(int orientation);

// ---- Accessors -----------------------------------------------------------------------------------------
OvanaWindow* GetMainWindow();
OvanaViewController* GetRootViewController();
EAGLView* GetGLView();
int GetCurrentOrientation();
void SetCurrentOrientation(int orientation);
// The status bar's interface orientation (1 before any rotation).
int GetStatusBarOrientation();
// Hidden until something shows it.
void SetStatusBarHidden(bool hidden);
bool IsStatusBarHidden();
// In the main screen's portrait coordinates, 20 points thick along the top
// edge of the status bar's orientation (so the width is the thickness in
// landscape); all zero while hidden.
ViewRect GetStatusBarFrame();
bool AreViewAnimationsEnabled();
