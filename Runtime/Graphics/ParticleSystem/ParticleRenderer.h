#pragma once
// ParticleRenderer: the renderer of a legacy emitter's particles on the same
// game object, drawn as camera-facing quads (the particle renderers' quad
// mode 0) with the renderer's materials. Its box is the emitter's particle
// bounds grown by half the largest particle size; the emitter puts it into
// the dirty list every frame it updates.
//
// Sections: the class; transfer.

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Serialize/TransferNamedType.h"

class ParticleEmitter;

// ---- The class ----------------------------------------------------------------------------------
class ParticleRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(ParticleRenderer, kParticleRendererClassID, Renderer)
public:
    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;

    // The emitter's particles in chunks of the device's dynamic vertex
    // buffer; the subset is ignored.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void UpdateLocalAABB() override;
    // The base's matrices, and the world box straight from the particles'.
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;

    // The emitter on the renderer's game object, or null.
    ParticleEmitter* GetEmitter() const;
    // The particles' box in the world: the state's bounds (or, before an
    // animator built them, the particles' own), grown by half the largest
    // size; a point at the renderer without particles.
    AABB CalculateWorldBounds();

    DECLARE_OBJECT_SERIALIZE()
};

DECLARE_CLASS_ENTRY(ParticleRenderer)

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
