#pragma once
// HaloManager: the level manager (slot 20) of the glow discs of lights that
// draw a halo. Lights add, update and remove their halo by handle; the
// manager is a camera renderable at queue 3000 and draws every halo of the
// current camera in one strip with the built-in halo material.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Material;

struct Halo
{
    Vector3f position;
    ColorRGBA8 color;
    float size;
    int32_t handle;
    uint32_t layers;
};

// The vertex the halo strip writes: position, colour, first texture coordinate.
struct HaloVertex
{
    Vector3f position;
    ColorRGBA8 color;
    float u, v;
};

const int kMaxHalosDrawn = 3120;
const int kHaloStripVertices = 21;
const int kHaloQueue = 3000;

class HaloManager : public LevelGameManager, public Renderable
{
    DECLARE_OBJECT_CLASS(HaloManager, kHaloManagerClassID, LevelGameManager)
public:
    HaloManager(MemoryLabel label, ObjectCreationMode mode);
    ~HaloManager() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void RenderRenderable() override;

    int AddHalo();
    // Unknown handles change nothing.
    void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA8& color, float size, uint32_t layers);
    void RemoveHalo(int handle);

    const std::vector<Halo>& GetHalos() const { return m_Halos; }

private:
    std::vector<Halo> m_Halos;
};

DECLARE_CLASS_ENTRY(HaloManager)

template <class TransferFunction>
void HaloManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// The manager in slot 20, or null when the level has none.
HaloManager* GetHaloManagerPtr();
// The built-in halo material, made once from "Internal-Halo.shader"; null
// when the resource is missing.
Material* GetHaloMaterial();

// Writes the strip vertices of the halos the camera sees (at most the first
// kMaxHalosDrawn) into out, which has room for that many halos; returns the
// number of halos written. Halos closer than their size, behind the camera,
// on layers outside the mask, or of no size are skipped.
int WriteHaloVertices(const std::vector<Halo>& halos, const Matrix4x4f& worldToCamera, uint32_t cullingMask,
                      HaloVertex* out);
