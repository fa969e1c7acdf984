#pragma once
// Our records of the platform's views and view controllers: what the shell
// sets on them and what the platform would ask of them. The platform's side
// (layout passes, rotation) is DeviceOrientation.h; a bounds change runs the
// view's layout at once, as the platform's next layout pass would.
//
// Sections: views; the GL view; view controllers; the window.

#include <functional>
#include <vector>

#include "Classes/UI/ViewGeometry.h"

// ---- Views -----------------------------------------------------------------------------------
class OvanaView
{
public:
    explicit OvanaView(const ViewRect& frame) : m_Bounds{0.0f, 0.0f, frame.width, frame.height} {}
    virtual ~OvanaView() = default;
    OvanaView(const OvanaView&) = delete;
    OvanaView& operator=(const OvanaView&) = delete;

    const ViewRect& GetBounds() const { return m_Bounds; }
    void SetBounds(const ViewRect& bounds)
    {
        m_Bounds = bounds;
        LayoutSubviews();
    }
    const ViewTransform& GetTransform() const { return m_Transform; }
    void SetTransform(const ViewTransform& transform) { m_Transform = transform; }
    float GetContentScaleFactor() const { return m_ContentScale; }
    void SetContentScaleFactor(float scale) { m_ContentScale = scale; }

    virtual void LayoutSubviews() {}

private:
    ViewRect m_Bounds;
    ViewTransform m_Transform;
    float m_ContentScale = 1.0f;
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
    virtual ~ViewControllerRecord() = default;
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

private:
    int m_InterfaceOrientation = 1;
    OvanaView* m_View = nullptr;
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
    ViewRect frame;
    ViewControllerRecord* rootViewController = nullptr;
    std::vector<OvanaView*> subviews; // back to front
    bool keyAndVisible = false;

    void AddSubview(OvanaView* view);
    void RemoveSubview(OvanaView* view);
    void BringSubviewToFront(OvanaView* view);
};
