// Sections: the update list; life cycle; the frame; emission.
#include "Runtime/Graphics/ParticleSystem/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/ParticleSystem/LegacyParticleRandom.h"
#include "Runtime/Graphics/ParticleSystem/ParticleAnimator.h"
#include "Runtime/Graphics/ParticleSystem/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Rotation.h"

// ---- The update list ---------------------------------------------------------------------------
namespace
{
// The list links nodes that live inside the emitters, so it owns none of them. Being a local
// static, it is built on first use.
List<ParticleEmitter>& EmitterList()
{
    static List<ParticleEmitter> list;
    return list;
}

// The list is emptied when the classes are cleaned up at exit.
void ClearEmitterList() { EmitterList().clear(); }

const float kMinUpdateDeltaTime = 0.0001f;
const float kMaxStateEnergy = 1e20f;
// Below this delta time a frame's emitter velocity would divide by nearly nothing.
const float kMinEmitDeltaTime = 0.00001f;

// A particle count from a float that may be anything a file holds: not a
// number and below 0 give 0, above the limit the limit.
int ParticleCountOf(float value)
{
    // Written as a negated test so that not-a-number, which fails every comparison, also gives 0.
    if (!(value > 0.0f))
        return 0;
    // The limit is tested before the cast, because converting a float outside the range of int is
    // undefined.
    if (value >= float(ParticleEmitter::kMaxParticles))
        return ParticleEmitter::kMaxParticles;
    return int(value);
}

// Bounds from +infinity to -infinity: none built yet (an animator builds them).
ParticleEmitterState NoBoundsYet()
{
    const float infinity = std::numeric_limits<float>::infinity();
    ParticleEmitterState state{};
    state.boundsMin = Vector3f(infinity, infinity, infinity);
    state.boundsMax = Vector3f(-infinity, -infinity, -infinity);
    return state;
}

// An infinite energy becomes 1e20 and not-a-number becomes 0, so later products start from a
// finite number.
float ClampStateEnergy(float energy)
{
    if (!(energy > 0.0f))
        return 0.0f;
    return std::min(energy, kMaxStateEnergy);
}
} // namespace

unsigned CountListedParticleEmitters() { return EmitterList().size_slow(); }

IMPLEMENT_OBJECT_CLASS_FULL(ParticleEmitter, kAbstractClass, nullptr, nullptr, &ClearEmitterList)

// ---- Life cycle -----------------------------------------------------------------------------------
ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_EmitterPosition(0.0f, 0.0f, 0.0f), m_PreviousEmitterPosition(0.0f, 0.0f, 0.0f),
      m_Particles(kMemParticles), m_State(NoBoundsYet()), m_EmissionRemainder(0.0f), m_MaxSize(0.1f), m_MaxEnergy(3.0f),
      m_MinEmission(50.0f), m_MaxEmission(50.0f), m_EmitterVelocityScale(0.05f), m_WorldVelocity(0.0f, 0.0f, 0.0f),
      m_LocalVelocity(0.0f, 0.0f, 0.0f), m_UseWorldSpace(true), m_Enabled(true), m_Emit(true), m_OneShot(false),
      m_ResetPositionOnEmit(true), m_UpdateListNode(this)
{
}

ParticleEmitter::~ParticleEmitter() = default;

// Restores the settings to the constructor's values. Live particles, the emission remainder and
// the stored emitter positions are left alone.
void ParticleEmitter::Reset()
{
    Super::Reset();
    m_MaxSize = 0.1f;
    m_MaxEnergy = 3.0f;
    m_MinEmission = m_MaxEmission = 50.0f;
    m_EmitterVelocityScale = 0.05f;
    m_WorldVelocity = m_LocalVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_UseWorldSpace = true;
    m_Enabled = true;
    m_Emit = true;
    m_OneShot = false;
}

// Membership follows the game object's active state, not m_Emit or m_Enabled: an emitter that
// stopped emitting must stay listed so that its living particles are still animated. m_Enabled is
// tested in UpdateParticleSystem instead.
void ParticleEmitter::UpdateListMembership()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
    {
        if (!m_UpdateListNode.IsInList())
            EmitterList().push_back(m_UpdateListNode);
    }
    else
        m_UpdateListNode.RemoveFromList();
}

void ParticleEmitter::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    UpdateListMembership();
}

void ParticleEmitter::Deactivate(int operation)
{
    Super::Deactivate(operation);
    m_UpdateListNode.RemoveFromList();
}

// ---- The frame ----------------------------------------------------------------------------------------
void ParticleEmitter::UpdateAll()
{
    TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // A paused frame with delta time 0 stops here, and the negated test rejects not-a-number too.
    if (!(deltaTime >= kMinUpdateDeltaTime))
        return;
    // Each emitter goes back onto the list just before its update: one that
    // a companion's message takes off the list, or destroys, is simply gone
    // from the rest, and one added meanwhile waits for the next frame.
    List<ParticleEmitter> pending;
    pending.swap(EmitterList());
    while (!pending.empty())
    {
        ListNode<ParticleEmitter>& node = *pending.begin();
        // Pushing the node onto the main list also unlinks it from pending, which is what ends the
        // loop. It has to happen before the update, since the emitter may be gone afterwards and
        // its node must not be touched then.
        EmitterList().push_back(node);
        node.GetData()->UpdateParticleSystem(deltaTime);
    }
}

// Runs one frame in a fixed order: refresh the shared state, emit, animate, collide, then mark the
// renderer dirty. The companions are looked up on the game object each time, and each is optional.
// Emission comes first so that new particles are already in the array the animator and the
// collider receive.
void ParticleEmitter::UpdateParticleSystem(float deltaTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || !m_Enabled)
        return;
    m_State.maxParticleSize = m_MaxSize;
    m_State.maxParticleSizeGrown = m_MaxSize;
    m_State.maxEnergy = ClampStateEnergy(m_MaxEnergy);
    m_State.useWorldSpace = m_UseWorldSpace;
    // Only ever set here, never cleared when emission stops, so the state keeps both facts:
    // whether it emits now and whether it ever did.
    if (m_Emit)
        m_State.hasEmitted = true;
    m_State.emit = m_Emit;

    ParticleAnimator* animator =
        static_cast<ParticleAnimator*>(FindComponentOfClass(*gameObject, kParticleAnimatorClassID));
    if (m_Emit)
    {
        // An armed one-shot whose burst has died out waits for its destruction.
        const bool waitsForDestruction =
            animator != nullptr && m_OneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_State);
        if (!waitsForDestruction)
            EmitPerFrame(deltaTime);
    }
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_State, deltaTime);
    if (Component* collider = FindComponentOfClass(*gameObject, kWorldParticleColliderClassID))
        static_cast<WorldParticleCollider*>(collider)->UpdateCollider(m_Particles, m_State, deltaTime);
    if (Component* renderer = FindComponentOfClass(*gameObject, kParticleRendererClassID))
        static_cast<Renderer*>(renderer)->SetInDirtyList(true);
}

// ---- Emission ---------------------------------------------------------------------------------------------
Vector3f ParticleEmitter::EmitterPositionNow()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? FindComponent<Transform>(*gameObject) : nullptr;
    // In local space the particles move with the transform, so the emitter sits at the origin of
    // their space.
    if (!m_UseWorldSpace || transform == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return transform->GetPosition();
}

void ParticleEmitter::SetEmit(bool emit)
{
    // Setting the same value again must not reset the positions, or the emitter velocity of the
    // current frame would be lost.
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    UpdateListMembership();
    // The stored position is not advanced while emission is off. Resetting it keeps the distance
    // travelled meanwhile from counting as one frame's movement.
    if (emit)
        ResetEmitterPosition();
}

void ParticleEmitter::ResetEmitterPosition()
{
    m_EmitterPosition = EmitterPositionNow();
    m_PreviousEmitterPosition = m_EmitterPosition;
}

// Gives the number of particles that can be alive at once. A one-shot needs its largest burst,
// rounded to nearest; a steady emitter needs rate times lifetime, so 50 per second living 3
// seconds need 150. An energy of 0 with a finite rate gives 0, so nothing is emitted.
int ParticleEmitter::CalculateCapacity() const
{
    const float limit = float(kMaxParticles);
    if (m_OneShot)
        return ParticleCountOf(std::floor(std::min(limit, m_MaxEmission) + 0.5f));
    const float steady = m_MaxEmission * ClampStateEnergy(m_MaxEnergy);
    // Rounded up in double: in float a whole count plus 0.99999994 is the
    // next count (10 would reserve 11, the limit 16251).
    return ParticleCountOf(float(std::floor(double(std::min(limit, steady)) + 0.99999994)));
}

void ParticleEmitter::EmitPerFrame(float deltaTime)
{
    const int capacity = CalculateCapacity();
    m_Particles.reserve(size_t(capacity));

    const float r = LegacyRandom01(GetLegacyEmitterRand());
    // The rate is drawn anew each frame: minimum 10, maximum 30 and r = 0.25 give 2.5 + 22.5 = 25.
    float rate = r * m_MinEmission + (1.0f - r) * m_MaxEmission;
    // This also brings an infinite rate down to a finite one. Not-a-number passes the test and
    // ends as a count of 0 in ParticleCountOf.
    if (rate > float(capacity))
        rate = float(capacity);

    int count = 0;
    // A burst is a number of particles, not a rate, so delta time plays no part. It fires only
    // when no particle is left.
    if (m_OneShot)
        count = m_Particles.empty() ? ParticleCountOf(std::floor(rate + 0.5f)) : 0;
    else
    {
        // The fraction carries over between frames so that low rates still emit. A rate of 50 over
        // 0.25 seconds gives 12.5: 12 now and 0.5 kept, then 13 in the next such frame.
        const float x = rate * deltaTime + m_EmissionRemainder;
        const float whole = std::floor(x);
        count = ParticleCountOf(whole);
        // What the stored rates make of the remainder must not stick in it.
        const float remainder = x - whole;
        m_EmissionRemainder = std::isfinite(remainder) ? remainder : 0.0f;
    }
    // Animation may have lowered the rate below the particles alive: then
    // nothing is free (never a shrink).
    const int live = int(m_Particles.size());
    const int free = capacity > live ? capacity - live : 0;
    // Particles cut off here are dropped, not owed: the remainder was already taken from the uncut
    // number.
    count = std::min(count, free);

    if (m_UseWorldSpace)
    {
        // The positions advance even in a frame that emits nothing, so their difference covers one
        // frame's movement and not the time since the last emission.
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = EmitterPositionNow();
    }
    else
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);

    // Calls from UpdateAll have a delta time of at least 0.0001, so the fallback of 1 serves only
    // other callers.
    if (count >= 1)
        Emit(unsigned(count), deltaTime > kMinEmitDeltaTime ? 1.0f / deltaTime : 1.0f);
}

void ParticleEmitter::Emit(unsigned count, float invDeltaTime)
{
    if (count == 0)
        return;
    // The constructor leaves both positions at the origin. Without this reset, an emitter first
    // used at x = 100 with a delta time of 0.02 would give its particles 100 * 50 * 0.05 = 250
    // units per second.
    if (m_ResetPositionOnEmit)
    {
        ResetEmitterPosition();
        m_ResetPositionOnEmit = false;
    }
    const size_t oldSize = m_Particles.size();
    // Clamping count before adding keeps the sum small enough not to wrap. The bound is
    // kMaxParticles, not CalculateCapacity, which limits only EmitPerFrame.
    const size_t newSize = std::min(oldSize + std::min<size_t>(count, kMaxParticles), size_t(kMaxParticles));
    if (newSize <= oldSize)
        return;
    // The old size tells InitParticles where the new particles begin; those before it keep their
    // values.
    m_Particles.resize_initialized(newSize, Particle());
    Vector3f velocity;
    Matrix3f matrix;
    CalculateEmitVelocity(invDeltaTime, velocity, matrix);
    InitParticles(m_Particles, velocity, matrix, oldSize);
}

// Gives the base velocity and the matrix in the space the particles are simulated in, and
// InitParticles receives both. An emitter without a transform counts as unrotated.
void ParticleEmitter::CalculateEmitVelocity(float invDeltaTime, Vector3f& velocity, Matrix3f& matrix)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? FindComponent<Transform>(*gameObject) : nullptr;
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
    if (m_UseWorldSpace)
    {
        m_EmitterPosition = EmitterPositionNow();
        QuaternionToMatrix3x3(rotation, matrix);
        // The emitter's own motion is added in part: 2 units moved in 0.02 seconds is 100 units
        // per second, and a scale of 0.05 passes on 5.
        velocity = matrix.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                   (m_EmitterPosition - m_PreviousEmitterPosition) * invDeltaTime * m_EmitterVelocityScale;
        return;
    }
    matrix.SetIdentity();
    // The local velocity is already in the particles' space; the world velocity is turned into it
    // by the inverse rotation. No emitter motion is added, as local particles follow the transform
    // anyway.
    velocity = m_LocalVelocity + RotateVectorByQuat(Inverse(rotation), m_WorldVelocity);
}
