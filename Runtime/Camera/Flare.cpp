// Sections: the manager's slots and cameras; visibility; drawing; the camera component.
#include "Runtime/Camera/Flare.h"

#include <cmath>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/Material.h"

// ---- The manager's slots and cameras ----------------------------------------------------------------
namespace
{
// Keeps a pool of reusable flare slots and, for each registered camera, a vector of fades indexed
// like the slots. A source takes a slot index, refreshes the slot's values and later gives the
// index back, while a camera's fades exist from AddCamera to RemoveCamera. RenderFlares takes the
// current camera, steps its fades towards 1 or 0 by a viewport test and a raycast, and leaves the
// device matrices as it found them. Slots and fades must keep the same length, so adding a slot
// also extends the fades of each camera.
const int kHiddenDontSave = 13;
} // namespace

Material* GetFlareMaterial()
{
    // The ID is kept instead of a pointer, so a material destroyed elsewhere resolves to null and
    // is made again. A failed creation leaves 0 here, and the next call tries once more.
    static int32_t instanceID = 0;
    if (Material* material = PPtr<Material>(instanceID).Resolve())
        return material;
    instanceID = 0;
    Object* shader = GetBuiltinResourceManager().GetResource(kShaderClassID, "Internal-Flare.shader");
    Material* material = shader != nullptr ? Material::CreateMaterial(*shader, kHiddenDontSave) : nullptr;
    if (material != nullptr)
        instanceID = material->GetInstanceID();
    return material;
}

FlareManager& GetFlareManager()
{
    static FlareManager* manager = nullptr;
    if (manager == nullptr)
    {
        manager = new FlareManager();
        GetFlareMaterial();
    }
    return *manager;
}

// Returns the lowest unused index, or grows the list by one. With slots 0, 1 and 2 and slot 1
// removed, the next call returns 1 and the one after it 3. A reused slot still holds its former
// values, so UpdateFlare has to follow.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
        if (m_Slots[i].used)
            continue;
        m_Slots[i].used = true;
        // A reused slot starts dark for each camera; otherwise the new source would inherit the
        // brightness its predecessor had faded to.
        for (auto& fades : m_Fades)
            fades.second[i] = 0.0f;
        return int(i);
    }
    m_Slots.push_back(FlareSlot());
    // Keeps each camera's fades as long as the slot list, since UpdateVisibility pairs the two by
    // index.
    for (auto& fades : m_Fades)
        fades.second.push_back(0.0f);
    return int(m_Slots.size()) - 1;
}

void FlareManager::UpdateFlare(int slot, int32_t flare, const Vector3f& position, bool directional, float brightness,
                               const ColorRGBAf& color, uint32_t layers, uint32_t ignoreLayers)
{
    // An index outside the list is ignored. The used flag is neither checked nor set here, so
    // writing to a removed slot does not bring it back.
    if (slot < 0 || slot >= int(m_Slots.size()))
        return;
    FlareSlot& s = m_Slots[slot];
    s.flare = flare;
    s.position = position;
    s.directional = directional;
    s.brightness = brightness;
    s.color = color;
    s.layers = layers;
    s.ignoreLayers = ignoreLayers;
}

// The slot is marked free but stays in the list: erasing it would shift the indices that other
// sources hold. Removing the same slot twice changes nothing.
void FlareManager::RemoveFlare(int slot)
{
    if (slot >= 0 && slot < int(m_Slots.size()))
        m_Slots[slot].used = false;
}

void FlareManager::AddCamera(Camera& camera)
{
    // One zero per existing slot, so flares fade in for a new camera. Adding a camera that is
    // already registered restarts its fades.
    m_Fades[camera.GetInstanceID()].assign(m_Slots.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Fades.erase(camera.GetInstanceID());
}

// The pointer stays good while other cameras come and go, because map entries do not move, but
// RemoveCamera for this camera ends it.
const std::vector<float>* FlareManager::GetFades(const Camera& camera) const
{
    const auto found = m_Fades.find(camera.GetInstanceID());
    return found != m_Fades.end() ? &found->second : nullptr;
}

// ---- Visibility ----------------------------------------------------------------------------------------
bool IsInsideFlareViewport(const Vector3f& v)
{
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

namespace
{
// Strictly inside the viewport; a directional flare has no depth to test.
bool IsOnScreen(const Camera& camera, const FlareSlot& slot)
{
    // For a directional flare the position field is an offset from the camera, not a place in the
    // world.
    const Vector3f v = slot.directional ? camera.WorldToViewportPoint(camera.GetPosition() + slot.position)
                                        : camera.WorldToViewportPoint(slot.position);
    // Written as a negated "less than" so that a NaN depth also counts as off screen.
    if (!slot.directional && !(v.z < camera.GetFar()))
        return false;
    return IsInsideFlareViewport(v);
}

// Without a physics manager nothing hides a flare.
bool IsOccluded(const Camera& camera, const FlareSlot& slot)
{
    GameManager* physics = GetManagerFromSlot(kPhysicsManager);
    if (physics == nullptr)
        return false;
    const Vector3f origin = camera.GetPosition();
    // A directional flare has no end point, so its ray runs a fixed 10000 units. Layers in
    // ignoreLayers are taken out of the mask and cannot hide the flare.
    if (slot.directional)
        return physics->RaycastAny(Ray(origin, -slot.position), 10000.0f, int(~slot.ignoreLayers));
    const Vector3f offset = slot.position - origin;
    const float length = Magnitude(offset);
    // A flare exactly at the camera has no direction; returning here avoids dividing by zero
    // below.
    if (!(length > 0.0f))
        return false;
    // The ray ends at the flare, so geometry behind it does not hide it.
    return physics->RaycastAny(Ray(origin, offset / length), length, int(~slot.ignoreLayers));
}
} // namespace

void FlareManager::UpdateVisibility(Camera& camera, float deltaTime)
{
    const auto found = m_Fades.find(camera.GetInstanceID());
    if (found == m_Fades.end())
        return;
    std::vector<float>& fades = found->second;
    // Fading in takes a third of a second and fading out twice as long. With a delta of 0.1 the
    // steps are 0.3 and 0.15, so a fade of 0.8 goes up to 1.0 by the clamp, or down to 0.65.
    const float fadeIn = 3.0f * deltaTime;
    const float fadeOut = fadeIn * 0.5f;
    for (size_t i = 0; i < m_Slots.size() && i < fades.size(); ++i)
    {
        const FlareSlot& slot = m_Slots[i];
        // Skipped slots keep their fade as it is. A fresh slot has all bits set in both masks,
        // which leaves no layer, so it is not tested until UpdateFlare narrows ignoreLayers.
        if (!slot.used || (slot.layers & ~slot.ignoreLayers) == 0)
            continue;
        const float target = IsOnScreen(camera, slot) && !IsOccluded(camera, slot) ? 1.0f : 0.0f;
        float& fade = fades[i];
        if (target > fade)
            fade = std::min(1.0f, fade + fadeIn);
        else if (target < fade)
            fade = std::max(0.0f, fade - fadeOut);
    }
}

// ---- Drawing ---------------------------------------------------------------------------------------------
void FlareManager::RenderFlares()
{
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    TimeManager* time = GetTimeManagerPtr();
    // Without a time manager the delta is 0: visibility is still tested, but the fades stand
    // still.
    UpdateVisibility(*camera, time != nullptr ? time->GetDeltaTime() : 0.0f);

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view = device.GetViewMatrix();
    const Matrix4x4f world = device.GetWorldMatrix();
    device.SetViewMatrix(Matrix4x4f());
    // Flares draw with the built-in flare material and its shader, so
    // without them none is drawn. With them none is drawn either: no flare
    // asset class is registered, so no slot's flare resolves. The matrices
    // are kept for whatever draws next.
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

// ---- The camera component --------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS(FlareLayer, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(FlareLayer)

void FlareLayer::AddToManager()
{
    // The layer registers the camera on its own game object; with no camera there, nothing is
    // registered.
    GameObject* gameObject = GetGameObjectPtr();
    if (Camera* camera = gameObject != nullptr ? FindComponent<Camera>(*gameObject) : nullptr)
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (Camera* camera = gameObject != nullptr ? FindComponent<Camera>(*gameObject) : nullptr)
        GetFlareManager().RemoveCamera(*camera);
}
