#pragma once
// The platform's side of rotation, as our views see it: the device's
// orientation (portrait until the scripted input turns it), the interface
// orientation a controller starts in, and the autorotation the platform
// performs when a controller allows it: the controller is told before and
// after, and its view takes the rotation and the swapped screen bounds.
// Before system 6.0 a controller with the per-orientation answer is asked
// that instead of whether it rotates and which orientations it supports.

class ViewControllerRecord;

// 1 to 4 (the interface numbering); others are ignored.
void SetDeviceOrientation(int orientation);
int GetDeviceOrientation();

// The device's orientation when the controller supports it, else the first
// orientation its mask supports; the controller and its view take it.
void StartInterfaceOrientation(ViewControllerRecord& controller);
// When the controller autorotates, supports the device's orientation and is
// not in it: the rotation, with the controller's before and after calls.
// True when it rotated.
bool AttemptRotationToDeviceOrientation(ViewControllerRecord& controller);
