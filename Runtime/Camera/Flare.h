#pragma once
// Lens flares: the process-wide FlareManager holds one slot per flare
// source (filled by lights) and, for each camera with an enabled FlareLayer,
// a fade value per slot that follows the flare's visibility frame by frame.
// No flare asset class is registered, so no light can hold a flare: the
// slots stay empty at run time while the cameras' passes still run.
//
// Sections: the manager; the camera component.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Material;

// ---- The manager ---------------------------------------------------------------------------------
struct FlareSlot
{
    ColorRGBAf color;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t flare = 0;
    uint32_t layers = 0xFFFFFFFFu;
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager
{
public:
    int AddFlare();
    void UpdateFlare(int slot, int32_t flare, const Vector3f& position, bool directional, float brightness,
                     const ColorRGBAf& color, uint32_t layers, uint32_t ignoreLayers);
    void RemoveFlare(int slot);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // The fades of the camera, then the flares' drawing, for the current camera.
    void RenderFlares();
    // Moves the camera's fades towards each tested flare's visibility.
    void UpdateVisibility(Camera& camera, float deltaTime);

    const std::vector<FlareSlot>& GetSlots() const { return m_Slots; }
    // Null when the camera has no flare layer in the manager.
    const std::vector<float>* GetFades(const Camera& camera) const;

private:
    std::vector<FlareSlot> m_Slots;
    // By camera instance ID.
    std::map<int32_t, std::vector<float>> m_Fades;
};

// Strictly inside the viewport: a point on its border counts as outside.
bool IsInsideFlareViewport(const Vector3f& viewportPoint);

// Created on first use (with the built-in flare material) and never destroyed.
FlareManager& GetFlareManager();
// Made from "Internal-Flare.shader"; null when the resource is missing.
Material* GetFlareMaterial();

// ---- The camera component --------------------------------------------------------------------------
class FlareLayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(FlareLayer, kFlareLayerClassID, Behaviour)
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~FlareLayer() override {}

    DECLARE_OBJECT_SERIALIZE()

    void AddToManager() override;
    void RemoveFromManager() override;
};

DECLARE_CLASS_ENTRY(FlareLayer)

template <class TransferFunction>
void FlareLayer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
