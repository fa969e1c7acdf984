#pragma once
// Our records of the platform's views and view controllers: what the shell
// sets on them and what the platform would ask of them. The platform's side
// (layout passes, rotation) is DeviceOrientation.h; a bounds change runs the
// view's layout at once, as the platform's next layout pass would.
//
// Sections: views; the GL view; view controllers; the window.

struct OvanaWindow;

#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/ViewGeometry.h"

// ---- Views -----------------------------------------------------------------------------------
// A gesture recognizer attached to a view, by the name of its exact class.
struct GestureRecognizerRecord
{
    std::string className;
    bool enabled = true;
};

// A view is in one view or the window at most; a view that goes takes itself
// out of its superview and leaves its subviews without one.
class OvanaView
{
public:
    explicit OvanaView(const ViewRect& frame)
        : m_OriginX(frame.x), m_OriginY(frame.y), m_Bounds{0.0f, 0.0f, frame.width, frame.height}
    {
    }
    virtual ~OvanaView();
    OvanaView(const OvanaView&) = delete;
    OvanaView& operator=(const OvanaView&) = delete;

    const ViewRect& GetBounds() const { return m_Bounds; }
    void SetBounds(const ViewRect& bounds)
    {
        m_Bounds = bounds;
        LayoutSubviews();
    }
    // The frame in the superview: its origin and the bounds' size (our views
    // carry a frame only while untransformed).
    ViewRect GetFrame() const { return {m_OriginX, m_OriginY, m_Bounds.width, m_Bounds.height}; }
    void SetFrame(const ViewRect& frame);
    const ViewTransform& GetTransform() const { return m_Transform; }
    void SetTransform(const ViewTransform& transform) { m_Transform = transform; }
    float GetContentScaleFactor() const { return m_ContentScale; }
    void SetContentScaleFactor(float scale) { m_ContentScale = scale; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }

    // -- The hierarchy.
    // The view leaves its previous superview first.
    void AddSubview(OvanaView* view);
    void RemoveFromSuperview();
    OvanaView* GetSuperview() const { return m_Superview; }
    OvanaWindow* GetWindow() const { return m_Window; }
    bool HasSuperview() const { return m_Superview != nullptr || m_Window != nullptr; }
    const std::vector<OvanaView*>& GetSubviews() const { return m_Subviews; } // back to front

    std::vector<GestureRecognizerRecord>& GetGestureRecognizers() { return m_GestureRecognizers; }

    virtual void LayoutSubviews() {}

private:
    friend struct OvanaWindow;

    float m_OriginX;
    float m_OriginY;
    ViewRect m_Bounds;
    ViewTransform m_Transform;
    float m_ContentScale = 1.0f;
    bool m_Hidden = false;
    OvanaView* m_Superview = nullptr;
    OvanaWindow* m_Window = nullptr;
    std::vector<OvanaView*> m_Subviews;
    std::vector<GestureRecognizerRecord> m_GestureRecognizers;
};

// ---- The GL view -----------------------------------------------------------------------------
// Its layer is the surface's storage: the layer's size is the bounds' size.
class EAGLView : public OvanaView
{
public:
    // layoutChanged: the shell's surfaceLayoutChanged setter.
    EAGLView(const ViewRect& frame, std::function<void()> layoutChanged)
        : OvanaView(frame), m_SurfaceWidth(frame.width), m_SurfaceHeight(frame.height),
          m_LayoutChanged(std::move(layoutChanged))
    {
    }
    // A new size flags the surface for recreation; a move of the same size does not.
    void LayoutSubviews() override;
    float GetSurfaceWidth() const { return m_SurfaceWidth; }
    float GetSurfaceHeight() const { return m_SurfaceHeight; }

private:
    float m_SurfaceWidth;
    float m_SurfaceHeight;
    std::function<void()> m_LayoutChanged;
};

// ---- View controllers --------------------------------------------------------------------------
class ViewControllerRecord
{
public:
    virtual ~ViewControllerRecord() { EndPresentations(); }
    virtual bool ShouldAutorotate() const = 0;
    // The platform's mask (2, 4, 8, 16 for the interface orientations 1 to 4).
    virtual int SupportedInterfaceOrientations() const = 0;
    virtual void WillRotateToInterfaceOrientation(int) {}
    virtual void DidRotateFromInterfaceOrientation(int) {}
    // Systems before 6.0 ask a controller per orientation instead, when it has
    // the method (our controllers add it only there).
    virtual bool AnswersPerOrientation() const { return false; }
    virtual bool ShouldAutorotateToInterfaceOrientation(int) const { return false; }

    // Set by the platform only (DeviceOrientation.h).
    int GetInterfaceOrientation() const { return m_InterfaceOrientation; }
    void SetInterfaceOrientation(int orientation) { m_InterfaceOrientation = orientation; }
    OvanaView* GetView() const { return m_View; }
    void SetView(OvanaView* view) { m_View = view; }

    // A controller presented over this one (a movie player's); it leaves when
    // it goes, and a new one takes the place of the last.
    void PresentMoviePlayerViewController(ViewControllerRecord* controller);
    ViewControllerRecord* GetPresentedViewController() const { return m_Presented; }
    ViewControllerRecord* GetPresentingViewController() const { return m_Presenting; }

protected:
    // Both links end with the controller.
    void EndPresentations();

private:
    int m_InterfaceOrientation = 1;
    OvanaView* m_View = nullptr;
    ViewControllerRecord* m_Presented = nullptr;
    ViewControllerRecord* m_Presenting = nullptr;
};

// The root view controller: answers from the screen manager's requested
// orientation and enabled mask, and announces rotations on the
// notification centre.
class OvanaViewController : public ViewControllerRecord
{
public:
    bool ShouldAutorotate() const override;
    int SupportedInterfaceOrientations() const override;
    void WillRotateToInterfaceOrientation(int interfaceOrientation) override;
    void DidRotateFromInterfaceOrientation(int interfaceOrientation) override;
    bool AnswersPerOrientation() const override;
    bool ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const override;
};

// The system versions that ask per orientation (below 6.0).
bool SystemAsksPerOrientation();

extern const char* const kOvanaViewWillRotate;
extern const char* const kOvanaViewDidRotate;

// ---- The window --------------------------------------------------------------------------------
struct OvanaWindow
{
    OvanaWindow() = default;
    // Its subviews are left in none.
    ~OvanaWindow();
    OvanaWindow(const OvanaWindow&) = delete;
    OvanaWindow& operator=(const OvanaWindow&) = delete;

    ViewRect frame;
    ViewControllerRecord* rootViewController = nullptr;
    std::vector<OvanaView*> subviews; // back to front
    bool keyAndVisible = false;

    void AddSubview(OvanaView* view);
    void RemoveSubview(OvanaView* view);
    void BringSubviewToFront(OvanaView* view);
};
