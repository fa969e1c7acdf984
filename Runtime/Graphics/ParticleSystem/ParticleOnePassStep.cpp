// The step of a system with no velocity-side module after the initial one
// and no sub-emitters, in one pass over short runs of particles: gravity,
// the per-step resets, aging and the moves of a run together while it is in
// the nearest cache. A frame of many such systems is bound by the memory its
// particles stream through: each array goes through the cache once per step,
// not once per stage, and the animated velocities, +0 after such a step,
// are not touched again while they stay so. The arithmetic, each value's
// order of operations and the order of deaths are those of the
// module-by-module step: results stay bit-identical.
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"

namespace
{
// Particles stepped together: 7 KB of the arrays a step touches.
const uint32_t kRun = 256;
constexpr uint32_t kRunFloats = kRun * 3;

// velocity[k] += pattern[k % 12] over a whole run's floats.
void AddPattern(float* velocity, const float* pattern)
{
    for (uint32_t k = 0; k < kRunFloats; k += 12)
        for (uint32_t j = 0; j < 12; ++j)
            velocity[k + j] += pattern[j];
}

// lifetime -= dt over a whole run; how many fell below 0.
uint32_t AgeRun(float* lifetime, float dt)
{
    uint32_t deaths = 0;
    for (uint32_t i = 0; i < kRun; ++i)
    {
        lifetime[i] -= dt;
        deaths += lifetime[i] < 0.0f ? 1u : 0u;
    }
    return deaths;
}

// position += (velocity + 0) * dt over a whole run's floats (two arrays
// apart, which lets the compiler vectorise without a check).
void MovePositions(float* __restrict position, const float* __restrict velocity, float dt)
{
    for (uint32_t k = 0; k < kRunFloats; ++k)
        position[k] += (velocity[k] + 0.0f) * dt;
}
} // namespace

void ParticleSystem::UpdateParticlesInOnePass(uint32_t from, float dt)
{
    ParticleBuffer& p = m_Particles;
    // The animated velocity every particle has after the clear, added as the
    // other step adds it (a -0 velocity becomes +0).
    const Vector3f animated(0.0f, 0.0f, 0.0f);
    if (!p.animatedVelocityZero)
    {
        for (uint32_t i = from; i < p.Count(); ++i)
            p.animatedVelocity[i] = animated;
        p.animatedVelocityZero = from == 0;
    }
    const Vector3f dv = m_InitialModule.GetGravity(*m_MainSettings, *m_Runtime) * dt;
    const bool gravity = !(SqrMagnitude(dv) < InitialModule::kNegligibleSquaredVelocity);
    const bool spins = p.usesRotationalSpeed;
    // Raw array starts: a death only moves particles within the arrays and
    // shrinks them, so they stay where they are.
    Vector3f* position = p.position.data();
    Vector3f* velocity = p.velocity.data();
    float* lifetime = p.lifetime.data();
    float* rotation = p.rotation.data();
    float* rotationalSpeed = spins ? p.rotationalSpeed.data() : nullptr;
    uint32_t count = p.Count();
    // Gravity laid out as four vectors' worth of x, y, z, x, y, z, ...
    float pattern[12];
    for (int k = 0; k < 12; ++k)
        pattern[k] = dv.GetPtr()[k % 3];
    for (uint32_t start = from; start < count;)
    {
        uint32_t end = count - start < kRun ? count : start + kRun;
        // A whole run steps its x, y and z as one array of floats, in loops
        // of a fixed length the compiler turns into vector code: the same
        // operations on each float as particle by particle.
        const bool whole = end - start == kRun;
        if (gravity && whole)
            AddPattern(velocity[start].GetPtr(), pattern);
        else if (gravity)
            for (uint32_t i = start; i < end; ++i)
                velocity[i] += dv;
        if (spins)
            for (uint32_t i = start; i < end; ++i)
                rotationalSpeed[i] = 0.0f;
        uint32_t deaths = 0;
        if (whole)
            deaths = AgeRun(lifetime + start, dt);
        else
            for (uint32_t i = start; i < end; ++i)
            {
                lifetime[i] -= dt;
                deaths += lifetime[i] < 0.0f ? 1u : 0u;
            }
        if (deaths == 0)
        {
            if (whole)
                MovePositions(position[start].GetPtr(), velocity[start].GetPtr(), dt);
            else
                for (uint32_t i = start; i < end; ++i)
                    position[i] += (velocity[i] + animated) * dt;
            if (spins)
                for (uint32_t i = start; i < end; ++i)
                    rotation[i] += rotationalSpeed[i] * dt;
            start = end;
            continue;
        }
        // Deaths in this run: the last particle moves into a dead one's slot
        // and is checked there. Particles before end are stepped up to their
        // aging; one moved in from beyond it is stepped so far first.
        for (uint32_t i = start; i < end;)
        {
            if (lifetime[i] < 0.0f)
            {
                KillParticle(p, i);
                count = p.Count();
                if (count < end)
                    end = count;
                else
                {
                    if (gravity)
                        velocity[i] += dv;
                    if (spins)
                        rotationalSpeed[i] = 0.0f;
                    lifetime[i] -= dt;
                }
                continue;
            }
            position[i] += (velocity[i] + animated) * dt;
            if (spins)
                rotation[i] += rotationalSpeed[i] * dt;
            ++i;
        }
        start = end;
    }
}
