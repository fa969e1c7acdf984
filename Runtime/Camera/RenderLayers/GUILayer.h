#pragma once
// GUILayer: the camera component that draws the screen-space GUI elements
// over the camera's image and answers which element lies under a screen
// point. The element classes are not part of this player, so the element
// set stays empty unless something registers elements with it; the layer
// applies its ordering and hit rule to whatever the set holds.
//
// Sections: elements; the element set; GUILayer.

#include <cstdint>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Camera;
class Component;

// ---- Elements ------------------------------------------------------------------------------------
// What the layer needs of a GUI element besides its game object's layer
// and its transform's local z (the depth key).
class GUILayerElement
{
public:
    virtual ~GUILayerElement() = default;
    virtual Component& GetElementComponent() = 0;
    // Draws the element for the camera, given its pixel viewport rectangle.
    virtual void RenderGUIElement(Camera& camera, const Rectf& viewport) = 0;
    // Whether the point (window pixels) lies inside the element for the viewport rectangle.
    virtual bool HitTest(const Vector2f& point, const Rectf& viewport) = 0;
};

// ---- The element set ---------------------------------------------------------------------------------
// Changes wait until the next layer render (or hit test) applies them, in
// order; an element is known by its component's instance ID, so it must be
// removed before its component goes.
void AddGUIElementToLayers(GUILayerElement& element);
void RemoveGUIElementFromLayers(GUILayerElement& element);
// The applied set's size (tests).
int GetGUIElementCount();

// ---- GUILayer -----------------------------------------------------------------------------------------
class GUILayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(GUILayer, kGUILayerClassID, Behaviour)
public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~GUILayer() override {}

    // The camera finds its layer itself: there is no manager to join.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // For the camera of the layer's game object, after its scene and flares.
    void Render();
    // The element under the screen point (pixels), or null: the hit element
    // on a culled layer other than 2 with the greatest local z.
    GUILayerElement* HitTest(const Vector2f& screenPoint);

    static void InitializeClass();
    static void CleanupClass();

    DECLARE_OBJECT_SERIALIZE()
};

DECLARE_CLASS_ENTRY(GUILayer)

template <class TransferFunction>
void GUILayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
