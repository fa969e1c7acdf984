// Sections: life cycle; bounds; drawing.
#include "Runtime/Graphics/ParticleSystem/ParticleRenderer.h"

#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuadGeometry.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Graphics/ParticleSystem/RenderParticleData.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(ParticleRenderer, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

namespace
{
// Plain billboards: never wider than the view, facing the camera, unstretched.
const ParticleQuadLook kLegacyQuadLook = {1.0f, 1.0f, 0.0f, 0.0f, 2.0f};

// Particles kept in world space already hold world positions and need no placing. The others
// follow the game object's position and rotation but not its scale, as the box in
// CalculateWorldBounds does; the two must agree or the box would not fit what is drawn.
Matrix4x4f ParticlesToWorld(const ParticleEmitter& emitter, Transform& transform)
{
    return emitter.GetUseWorldSpace() ? Matrix4x4f() : transform.GetLocalToWorldMatrixNoScale();
}
} // namespace

// ---- Life cycle -----------------------------------------------------------------------------------------
ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererLegacyParticle, label, mode)
{
}

ParticleRenderer::~ParticleRenderer() = default;

ParticleEmitter* ParticleRenderer::GetEmitter() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<ParticleEmitter*>(FindComponentOfClass(*gameObject, kParticleEmitterClassID))
                                 : nullptr;
}

void ParticleRenderer::UpdateRenderer()
{
    // The lookup is repeated on each call, so an emitter added or removed later is noticed here.
    // Without one the renderer leaves the dirty list, and the base update runs in both cases.
    if (GetEmitter() != nullptr)
    {
        SetVisible(true);
        BoundsChanged();
    }
    else
        SetInDirtyList(false);
    Super::UpdateRenderer();
}

// ---- Bounds ----------------------------------------------------------------------------------------------
AABB ParticleRenderer::CalculateWorldBounds()
{
    Transform& transform = GetTransform();
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr || emitter->GetParticles().empty())
        return AABB(transform.GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    const ParticleEmitterState& state = emitter->GetState();
    MinMaxAABB box(state.boundsMin, state.boundsMax);
    // Without an animator nothing rebuilds the state's box.
    if (!(box.m_Min.x <= box.m_Max.x && box.m_Min.y <= box.m_Max.y && box.m_Min.z <= box.m_Max.z))
    {
        // The test above is negated so that a not-a-number bound fails it as well as an inverted
        // box. Init drops the old bounds, and the early return has made sure that at least one
        // particle fills the box again.
        box.Init();
        for (const Particle& particle : emitter->GetParticles())
            box.Encapsulate(particle.position);
    }
    AABB particles;
    particles.SetMinMax(box.m_Min, box.m_Max);
    // The box holds particle centres, so each face moves out by half the largest size: a size of 3
    // adds 1.5 on every side. The absolute value keeps a negative size from shrinking the box.
    particles.m_Extent += Vector3f(1.0f, 1.0f, 1.0f) * (0.5f * std::fabs(state.maxParticleSizeGrown));
    if (emitter->GetUseWorldSpace())
        return particles;
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    AABB world;
    TransformAABBPosRot(particles, position, rotation, world);
    return world;
}

void ParticleRenderer::UpdateLocalAABB()
{
    Vector3f position;
    Quaternionf rotation;
    GetTransform().GetPositionAndRotation(position, rotation);
    // Derived back from the world box, so emitters in either space take the same path. A box
    // turned there and back may come out larger than the particles need, but not smaller.
    InverseTransformAABB(CalculateWorldBounds(), position, rotation, m_LocalAABB);
}

void ParticleRenderer::UpdateTransformInfo()
{
    Super::UpdateTransformInfo();
    // The local box knows no scale, which the particles are drawn without.
    m_WorldAABB = CalculateWorldBounds();
}

// ---- Drawing ------------------------------------------------------------------------------------------------
void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr || emitter->GetParticles().empty())
        return;
    const ParticleArray& particles = emitter->GetParticles();
    const uint32_t count = uint32_t(particles.size());

    // The quads read the particles as a particle system's buffer holds them.
    void* block = OVANA_MALLOC_ALIGNED(kMemParticlesTemp, size_t(count) * ParticleBuffer::kLargestParticleBytes, 16);
    // The buffer works inside the block, so the block must outlive the draw below that reads it.
    ParticleBuffer buffer;
    buffer.AttachToMemory(block, count);
    buffer.SetCount(count);
    RenderParticleData data(count);
    data.count = count;
    for (uint32_t i = 0; i < count; ++i)
    {
        // Position, rotation, size and colour are the values filled here. Switching to a quad mode
        // that reads others, such as velocities, would mean filling those too.
        const Particle& particle = particles[i];
        buffer.position[i] = particle.position;
        buffer.rotation[i] = particle.rotation;
        data.size[i] = particle.size;
        data.color[i] = particle.color;
    }

    const Matrix4x4f view = GetGfxDevice().GetViewMatrix();
    ParticleRenderParams params;
    // One tile by one and no frames: each quad shows the whole texture, and data needs no frame
    // array.
    CalculateParticleRenderParams(params, ParticleSystemRenderer::kBillboard, view,
                                  ParticlesToWorld(*emitter, GetTransform()), GetCurrentParticleCamera(),
                                  kLegacyQuadLook, 1, 1, false);
    // The result is not used: when a chunk cannot be had, the remaining quads are missing from
    // this draw, and the block is freed either way.
    DrawParticleQuadsInChunks(ParticleSystemRenderer::kBillboard, params, buffer, data, count, channels);
    OVANA_FREE(kMemParticlesTemp, block);
}
