#include "Classes/UI/Views.h"

#include <algorithm>

#include "Classes/UI/NotificationCenter.h"
#include "Classes/UI/OrientationFunctions.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/SystemInformation.h"

const char* const kOvanaViewWillRotate = "kOvanaViewWillRotate";
const char* const kOvanaViewDidRotate = "kOvanaViewDidRotate";

// ---- The GL view -------------------------------------------------------------------------------
void EAGLView::LayoutSubviews()
{
    const ViewRect& bounds = GetBounds();
    if (bounds.width == m_SurfaceWidth && bounds.height == m_SurfaceHeight)
        return;
    m_SurfaceWidth = bounds.width;
    m_SurfaceHeight = bounds.height;
    if (m_LayoutChanged)
        m_LayoutChanged();
}

// ---- View controllers ----------------------------------------------------------------------------
bool OvanaViewController::ShouldAutorotate() const { return ShouldAutorotateForRequest(GetRequestedOrientation()); }

int OvanaViewController::SupportedInterfaceOrientations() const
{
    return SupportedInterfaceOrientationsForRequest(GetRequestedOrientation(), GetEnabledOrientationMask());
}

bool SystemAsksPerOrientation() { return CompareVersionStrings(GetSystemVersion(), "6.0") < 0; }

bool OvanaViewController::AnswersPerOrientation() const { return SystemAsksPerOrientation(); }

bool OvanaViewController::ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const
{
    return ShouldAutorotateToInterfaceOrientationForRequest(GetRequestedOrientation(), GetEnabledOrientationMask(),
                                                            interfaceOrientation);
}

void OvanaViewController::WillRotateToInterfaceOrientation(int interfaceOrientation)
{
    const int orientation = InterfaceToEngineOrientation(interfaceOrientation);
    SetCurrentOrientation(orientation);
    SetScreenOrientation(orientation);
    PostNotification(kOvanaViewWillRotate, this);
}

void OvanaViewController::DidRotateFromInterfaceOrientation(int)
{
    PostNotification(kOvanaViewDidRotate, this);
}

// ---- The window -----------------------------------------------------------------------------------
void OvanaWindow::AddSubview(OvanaView* view)
{
    RemoveSubview(view);
    subviews.push_back(view);
}

void OvanaWindow::RemoveSubview(OvanaView* view)
{
    subviews.erase(std::remove(subviews.begin(), subviews.end(), view), subviews.end());
}

void OvanaWindow::BringSubviewToFront(OvanaView* view)
{
    if (std::find(subviews.begin(), subviews.end(), view) != subviews.end())
        AddSubview(view);
}
