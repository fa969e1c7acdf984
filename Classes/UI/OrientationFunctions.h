#pragma once
// The orientation functions the splash, the views and the movie controller
// share. Engine orientations: 1 portrait, 2 portrait upside down, 3 landscape
// left, 4 landscape right (equal to the platform's interface orientations),
// 5 automatic rotation (only as a requested orientation). Enabled-orientation
// mask bits 1, 2, 4, 8 stand for 1 to 4; the platform's supported-orientation
// masks use 2, 4, 8, 16.

#include "Classes/UI/ViewGeometry.h"

enum : int
{
    kOrientationPortrait = 1,
    kOrientationPortraitUpsideDown = 2,
    kOrientationLandscapeLeft = 3,
    kOrientationLandscapeRight = 4,
    kOrientationAutoRotation = 5,
};

// 1 to 4 unchanged, anything else 1.
int EngineToInterfaceOrientation(int orientation);
int InterfaceToEngineOrientation(int interfaceOrientation);
// The enabled-orientation bit of an interface orientation (1, 2, 4, 8; 1 for others).
int OrientationMaskBit(int interfaceOrientation);
// The platform's supported-orientation mask of an interface orientation (2, 4, 8, 16; 2 for others).
int InterfaceOrientationMask(int interfaceOrientation);

// Rotation by pi for 2, pi/2 for 3, -pi/2 for 4, none otherwise.
ViewTransform GetOrientationTransform(int orientation);
// The screen's bounds, origin and size swapped for 3 and 4.
ViewRect GetOrientationBounds(int orientation, const ViewRect& screenBounds);

// The answers a view controller gives the platform for the screen manager's
// requested orientation and enabled-orientation mask.
bool ShouldAutorotateForRequest(int requestedOrientation);
// With 5: the masks of the enabled orientations, and portrait's (2) when none
// is enabled, as the platform rejects an empty mask; 1 to 4: its single mask;
// anything else 2.
int SupportedInterfaceOrientationsForRequest(int requestedOrientation, int enabledOrientations);
// The check systems before 6.0 ask per orientation.
bool ShouldAutorotateToInterfaceOrientationForRequest(int requestedOrientation, int enabledOrientations,
                                                      int interfaceOrientation);
