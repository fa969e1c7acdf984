/*
 * Answers orientation questions from one four-row table, without keeping any state. Table lookups
 * first turn a value outside 1 to 4 into 1, so they always land on a row; where automatic rotation
 * (5) needs its own answer, it is tested separately. View controllers pass in the requested
 * orientation and the enabled bits, and get back a platform mask or a yes or no.
 */
#include "Classes/UI/OrientationFunctions.h"

#include <utility>

namespace
{
constexpr float kPi = 3.14159265358979323846f;

// Per interface orientation 1 to 4: the enabled bit, the platform mask and the view's rotation.
struct OrientationRow
{
    int maskBit;
    int interfaceMask;
    float rotation;
};
// The row index is the orientation minus one, as RowOf relies on: 4 reads row 3, while 7 becomes 1
// and reads row 0.
const OrientationRow kOrientations[] = {
    {1, 2, 0.0f},
    {2, 4, kPi},
    {4, 8, kPi / 2.0f},
    {8, 16, -kPi / 2.0f},
};

bool IsInterfaceOrientation(int orientation) { return orientation >= 1 && orientation <= 4; }
const OrientationRow& RowOf(int orientation) { return kOrientations[EngineToInterfaceOrientation(orientation) - 1]; }
} // namespace

int EngineToInterfaceOrientation(int orientation) { return IsInterfaceOrientation(orientation) ? orientation : 1; }
int InterfaceToEngineOrientation(int interfaceOrientation) { return EngineToInterfaceOrientation(interfaceOrientation); }
int OrientationMaskBit(int interfaceOrientation) { return RowOf(interfaceOrientation).maskBit; }
int InterfaceOrientationMask(int interfaceOrientation) { return RowOf(interfaceOrientation).interfaceMask; }

ViewTransform GetOrientationTransform(int orientation)
{
    ViewTransform transform;
    if (IsInterfaceOrientation(orientation))
        transform.rotationRadians = RowOf(orientation).rotation;
    return transform;
}

ViewRect GetOrientationBounds(int orientation, const ViewRect& screenBounds)
{
    ViewRect bounds = screenBounds;
    if (orientation == kOrientationLandscapeLeft || orientation == kOrientationLandscapeRight)
    {
        // A 768 x 1024 screen becomes 1024 x 768.
        std::swap(bounds.x, bounds.y);
        std::swap(bounds.width, bounds.height);
    }
    return bounds;
}

bool ShouldAutorotateForRequest(int requestedOrientation) { return requestedOrientation == kOrientationAutoRotation; }

int SupportedInterfaceOrientationsForRequest(int requestedOrientation, int enabledOrientations)
{
    if (IsInterfaceOrientation(requestedOrientation))
        return InterfaceOrientationMask(requestedOrientation);
    if (requestedOrientation != kOrientationAutoRotation)
        return InterfaceOrientationMask(kOrientationPortrait);
    // Enabled bits 1 and 8 (9 together) pick the first and last rows, whose masks 2 and 16 give
    // 18.
    int mask = 0;
    for (const OrientationRow& row : kOrientations)
        if ((enabledOrientations & row.maskBit) != 0)
            mask |= row.interfaceMask;
    return mask != 0 ? mask : InterfaceOrientationMask(kOrientationPortrait);
}

bool ShouldAutorotateToInterfaceOrientationForRequest(int requestedOrientation, int enabledOrientations,
                                                      int interfaceOrientation)
{
    // With enabled bits 9, orientation 4 has bit 8 and is allowed, while 3 has bit 4 and is
    // refused.
    if (requestedOrientation == kOrientationAutoRotation)
        return (enabledOrientations & OrientationMaskBit(interfaceOrientation)) != 0;
    return interfaceOrientation == requestedOrientation;
}
