/*
 * Draws the registered GUI elements over a camera's view and finds the topmost one under a screen
 * point. One element set is shared by all layers; each layer picks from it by the culling mask of
 * the camera on its game object. Adding or removing an element only queues a change, and drawing,
 * hit testing and counting apply the queue first, so a change queued during a walk leaves the map
 * intact. The set exists between InitializeClass and CleanupClass.
 */
#include "Runtime/Camera/RenderLayers/GUILayer.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// The camera beside the layer; null for a layer on no game object or without one.
Camera* CameraOf(const GUILayer& layer)
{
    GameObject* gameObject = layer.GetGameObjectPtr();
    return gameObject != nullptr ? FindComponent<Camera>(*gameObject) : nullptr;
}
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(GUILayer, kConcreteClass, &GUILayer::InitializeClass, nullptr, &GUILayer::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(GUILayer)

// ---- The element set ---------------------------------------------------------------------------------
namespace
{
struct GUIElementSet
{
    // Ascending instance IDs of the elements' components, with the element each stands for.
    std::map<std::int32_t, GUILayerElement*> elements;
    // (add flag, instance ID, element), the ID taken when the change is queued.
    struct Change
    {
        bool add;
        std::int32_t id;
        // Null for a removal, which needs only the ID.
        GUILayerElement* element;
    };
    std::vector<Change> pending;
};
// While this is null, additions and removals are dropped, nothing is drawn or hit, and the count
// is 0.
GUIElementSet* gElements = nullptr;

void ApplyPendingChanges()
{
    if (gElements == nullptr)
        return;
    // Queue order matters: an add followed by a removal of the same ID leaves nothing, the reverse
    // leaves the element. Adding an ID already present keeps the existing entry, and removing an
    // unknown one does nothing.
    for (const GUIElementSet::Change& change : gElements->pending)
    {
        if (change.add)
            gElements->elements.emplace(change.id, change.element);
        else
            gElements->elements.erase(change.id);
    }
    gElements->pending.clear();
}

// Null for an element whose component is gone.
GUILayerElement* Resolve(const std::pair<const std::int32_t, GUILayerElement*>& entry)
{
    // The ID is looked up because the stored pointer may dangle once the component is destroyed;
    // it must not be used before this check.
    return Object::IDToPointer(entry.first) != nullptr ? entry.second : nullptr;
}

float LocalDepth(GUILayerElement& element)
{
    // The depth is relative to the parent, so moving a parent in z does not reorder its children.
    const Transform* transform = GetTransform(element.GetElementComponent().GetGameObject());
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

bool IsOnMask(GUILayerElement& element, std::uint32_t mask)
{
    return ((mask >> element.GetElementComponent().GetGameObject().GetLayer()) & 1u) != 0;
}
} // namespace

void AddGUIElementToLayers(GUILayerElement& element)
{
    if (gElements != nullptr)
        gElements->pending.push_back({true, element.GetElementComponent().GetInstanceID(), &element});
}

void RemoveGUIElementFromLayers(GUILayerElement& element)
{
    // The ID is read now because the element may already be destroyed when the change is applied.
    if (gElements != nullptr)
        gElements->pending.push_back({false, element.GetElementComponent().GetInstanceID(), nullptr});
}

int GetGUIElementCount()
{
    // Queued changes are included. An entry whose component is gone still counts until its removal
    // is queued.
    ApplyPendingChanges();
    return gElements != nullptr ? int(gElements->elements.size()) : 0;
}

void GUILayer::InitializeClass()
{
    gElements = new GUIElementSet();
}

void GUILayer::CleanupClass()
{
    delete gElements;
    gElements = nullptr;
}

// ---- GUILayer -----------------------------------------------------------------------------------------
void GUILayer::Render()
{
    ApplyPendingChanges();
    Camera* camera = CameraOf(*this);
    if (gElements == nullptr || gElements->elements.empty() || camera == nullptr)
        return;
    // The map is ordered by instance ID, so the live elements are copied out to be sorted by
    // depth.
    std::vector<GUILayerElement*> ordered;
    for (const auto& entry : gElements->elements)
        if (GUILayerElement* element = Resolve(entry))
            ordered.push_back(element);
    // Greater z draws later, on top.
    std::sort(ordered.begin(), ordered.end(),
              [](GUILayerElement* a, GUILayerElement* b) { return LocalDepth(*a) < LocalDepth(*b); });
    const Rectf viewport = camera->GetScreenViewportRect(false);
    for (GUILayerElement* element : ordered)
        if (IsOnMask(*element, camera->GetCullingMask()))
            element->RenderGUIElement(*camera, viewport);
}

GUILayerElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    ApplyPendingChanges();
    Camera* camera = CameraOf(*this);
    if (camera == nullptr || gElements == nullptr)
        return nullptr;
    const Vector3f v = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNear()));
    // The upper edges are excluded, so a point on the border between two adjoining viewports
    // belongs to one of them. Written as a negated test, it also rejects NaN coordinates.
    if (!(v.x >= 0.0f && v.x < 1.0f && v.y >= 0.0f && v.y < 1.0f))
        return nullptr;
    const RenderManager* renderManager = GetRenderManagerPtr();
    const Rectf window = renderManager != nullptr ? renderManager->GetWindowRect() : Rectf();
    const Vector2f point(v.x * window.width, v.y * window.height);
    const Rectf viewport = camera->GetScreenViewportRect(false);
    // Layer 2 is drawn but never hit.
    const std::uint32_t mask = camera->GetCullingMask() & ~(1u << 2);
    GUILayerElement* best = nullptr;
    float bestDepth = 0.0f;
    for (const auto& entry : gElements->elements)
    {
        GUILayerElement* element = Resolve(entry);
        // The null test must come first, since the mask test reads the element's game object.
        if (element == nullptr || !IsOnMask(*element, mask) || !element->HitTest(point, viewport))
            continue;
        const float depth = LocalDepth(*element);
        // The greatest depth wins, matching the element drawn on top; at equal depth the lower
        // instance ID stays. The null test lets a first hit at depth -5 count although bestDepth
        // starts at 0.
        if (best == nullptr || depth > bestDepth)
        {
            best = element;
            bestDepth = depth;
        }
    }
    return best;
}
