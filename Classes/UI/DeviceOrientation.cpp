/*
 * Keeps the device's orientation and applies it to view controllers. StartInterfaceOrientation
 * picks a first orientation without the rotation callbacks, while
 * AttemptRotationToDeviceOrientation turns a controller that is already laid out and calls it
 * before and after. Both set the controller's orientation first and then lay out its view.
 */
#include "Classes/UI/DeviceOrientation.h"

#include "Classes/UI/MainScreen.h"
#include "Classes/UI/OrientationFunctions.h"
#include "Classes/UI/Views.h"

namespace
{
int gDeviceOrientation = kOrientationPortrait;

void LayOutViewFor(ViewControllerRecord& controller, int orientation)
{
    // A controller may have no view yet; its orientation is still recorded by the caller.
    if (OvanaView* view = controller.GetView())
    {
        view->SetTransform(GetOrientationTransform(orientation));
        view->SetBounds(GetOrientationBounds(orientation, GetMainScreenBounds()));
    }
}

bool Supports(const ViewControllerRecord& controller, int orientation)
{
    if (controller.AnswersPerOrientation())
        return controller.ShouldAutorotateToInterfaceOrientation(orientation);
    return (controller.SupportedInterfaceOrientations() & InterfaceOrientationMask(orientation)) != 0;
}

// From 6.0 the controller is asked whether it rotates at all; before, the
// per-orientation answer is the whole question.
bool Rotates(const ViewControllerRecord& controller)
{
    return controller.AnswersPerOrientation() || controller.ShouldAutorotate();
}
} // namespace

void SetDeviceOrientation(int orientation)
{
    if (orientation >= kOrientationPortrait && orientation <= kOrientationLandscapeRight)
        gDeviceOrientation = orientation;
}

int GetDeviceOrientation() { return gDeviceOrientation; }

void StartInterfaceOrientation(ViewControllerRecord& controller)
{
    int orientation = gDeviceOrientation;
    if (!Supports(controller, orientation))
    {
        // None allowed at all: the interface stays upright.
        orientation = kOrientationPortrait;
        // Candidates are tried in ascending order and the first match wins: with the device at 1
        // and a controller that allows only 3 and 4, the interface starts at 3.
        for (int candidate = kOrientationPortrait; candidate <= kOrientationLandscapeRight; ++candidate)
            if (Supports(controller, candidate))
            {
                orientation = candidate;
                break;
            }
    }
    controller.SetInterfaceOrientation(orientation);
    LayOutViewFor(controller, orientation);
}

bool AttemptRotationToDeviceOrientation(ViewControllerRecord& controller)
{
    // Read before the change, because the final callback needs the orientation being left.
    const int from = controller.GetInterfaceOrientation();
    // All the conditions are tested before the first callback, so a refused rotation leaves the
    // controller and its view untouched.
    if (!Rotates(controller) || !Supports(controller, gDeviceOrientation) || from == gDeviceOrientation)
        return false;
    controller.WillRotateToInterfaceOrientation(gDeviceOrientation);
    controller.SetInterfaceOrientation(gDeviceOrientation);
    LayOutViewFor(controller, gDeviceOrientation);
    controller.DidRotateFromInterfaceOrientation(from);
    return true;
}
