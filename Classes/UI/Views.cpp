/*
 * Keeps the links between views, controllers and the window matched at both ends, without owning
 * the objects: removal and destruction clear pointers and delete no neighbour. A view sits in one
 * superview or the window, so both AddSubview methods detach it first and append it as the
 * frontmost. A bounds change runs layout, which for the GL view reports a new size to the shell; a
 * rotation stores the orientation and then notifies observers.
 */
#include "Classes/UI/Views.h"

#include <algorithm>

#include "Classes/UI/NotificationCenter.h"
#include "Classes/UI/OrientationFunctions.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/SystemInformation.h"

const char* const kOvanaViewWillRotate = "kOvanaViewWillRotate";
const char* const kOvanaViewDidRotate = "kOvanaViewDidRotate";

// ---- Views -----------------------------------------------------------------------------------
OvanaView::~OvanaView()
{
    RemoveFromSuperview();
    for (OvanaView* subview : m_Subviews)
        subview->m_Superview = nullptr;
}

void OvanaView::SetFrame(const ViewRect& frame)
{
    m_OriginX = frame.x;
    m_OriginY = frame.y;
    // Keeps the bounds' origin and goes through SetBounds, so layout runs.
    SetBounds({m_Bounds.x, m_Bounds.y, frame.width, frame.height});
}

void OvanaView::AddSubview(OvanaView* view)
{
    if (view == nullptr || view == this)
        return;
    view->RemoveFromSuperview();
    m_Subviews.push_back(view);
    view->m_Superview = this;
}

void OvanaView::RemoveFromSuperview()
{
    // RemoveSubview also clears m_Window.
    if (m_Window != nullptr)
        m_Window->RemoveSubview(this);
    if (m_Superview != nullptr)
    {
        std::vector<OvanaView*>& siblings = m_Superview->m_Subviews;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_Superview = nullptr;
    }
}

// ---- The GL view -------------------------------------------------------------------------------
void EAGLView::LayoutSubviews()
{
    const ViewRect& bounds = GetBounds();
    if (bounds.width == m_SurfaceWidth && bounds.height == m_SurfaceHeight)
        return;
    // Stored before the callback, so a further layout at the same size returns early: 320 x 480
    // turning to 480 x 320 calls it once.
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
    // Both orientations are set before the post, as observers run inside it and may read them.
    SetCurrentOrientation(orientation);
    SetScreenOrientation(orientation);
    PostNotification(kOvanaViewWillRotate, this);
}

void OvanaViewController::DidRotateFromInterfaceOrientation(int)
{
    PostNotification(kOvanaViewDidRotate, this);
}

void ViewControllerRecord::PresentMoviePlayerViewController(ViewControllerRecord* controller)
{
    if (controller == nullptr || controller == this)
        return;
    // The previous controller loses its link here, and the new one drops its old ties before the
    // links are made. If it was presenting this controller, that link is undone first, so the two
    // do not end up presenting each other.
    if (m_Presented != nullptr)
        m_Presented->m_Presenting = nullptr;
    controller->EndPresentations();
    m_Presented = controller;
    controller->m_Presenting = this;
}

void ViewControllerRecord::EndPresentations()
{
    // A neighbour's link is cleared only while it still names this controller.
    if (m_Presenting != nullptr && m_Presenting->m_Presented == this)
        m_Presenting->m_Presented = nullptr;
    if (m_Presented != nullptr && m_Presented->m_Presenting == this)
        m_Presented->m_Presenting = nullptr;
    m_Presenting = nullptr;
    m_Presented = nullptr;
}

// ---- The window -----------------------------------------------------------------------------------
OvanaWindow::~OvanaWindow()
{
    for (OvanaView* view : subviews)
        view->m_Window = nullptr;
}

void OvanaWindow::AddSubview(OvanaView* view)
{
    if (view == nullptr)
        return;
    view->RemoveFromSuperview();
    subviews.push_back(view);
    view->m_Window = this;
}

// Clears the link itself rather than through RemoveFromSuperview, which calls back here; a view in
// another window keeps its link.
void OvanaWindow::RemoveSubview(OvanaView* view)
{
    subviews.erase(std::remove(subviews.begin(), subviews.end(), view), subviews.end());
    if (view != nullptr && view->m_Window == this)
        view->m_Window = nullptr;
}

// Adding again takes the view out and appends it at the list's end, the front; a view not in this
// window is left alone.
void OvanaWindow::BringSubviewToFront(OvanaView* view)
{
    if (std::find(subviews.begin(), subviews.end(), view) != subviews.end())
        AddSubview(view);
}
