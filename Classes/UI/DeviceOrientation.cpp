#include "Classes/UI/DeviceOrientation.h"

#include "Classes/UI/MainScreen.h"
#include "Classes/UI/OrientationFunctions.h"
#include "Classes/UI/Views.h"

namespace
{
int gDeviceOrientation = kOrientationPortrait;

void LayOutViewFor(ViewControllerRecord& controller, int orientation)
{
    if (OvanaView* view = controller.GetView())
    {
        view->SetTransform(GetOrientationTransform(orientation));
        view->SetBounds(GetOrientationBounds(orientation, GetMainScreenBounds()));
    }
}

bool Supports(const ViewControllerRecord& controller, int orientation)
{
    return (controller.SupportedInterfaceOrientations() & InterfaceOrientationMask(orientation)) != 0;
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
        for (int candidate = kOrientationPortrait; candidate <= kOrientationLandscapeRight; ++candidate)
            if (Supports(controller, candidate))
            {
                orientation = candidate;
                break;
            }
    controller.SetInterfaceOrientation(orientation);
    LayOutViewFor(controller, orientation);
}

bool AttemptRotationToDeviceOrientation(ViewControllerRecord& controller)
{
    const int from = controller.GetInterfaceOrientation();
    if (!controller.ShouldAutorotate() || !Supports(controller, gDeviceOrientation) || from == gDeviceOrientation)
        return false;
    controller.WillRotateToInterfaceOrientation(gDeviceOrientation);
    controller.SetInterfaceOrientation(gDeviceOrientation);
    LayOutViewFor(controller, gDeviceOrientation);
    controller.DidRotateFromInterfaceOrientation(from);
    return true;
}
