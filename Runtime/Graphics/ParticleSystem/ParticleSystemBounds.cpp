// The box around a system's particles as they will be drawn, taken after
// every update: the particles' positions (and a stretched particle's tail),
// or for a system that may be culled the box its settings allow at any
// time, widened by a margin for their size.
#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Math/AABB.h"

namespace
{
// Half the diagonal of a unit square, rounded up: a particle of size s
// reaches at most 0.71 s from its centre.
const float kSizeMarginFactor = 0.71f;
const float kTailSquaredSpeed = 0.00001f;

float MaximumOf(const MinMaxCurve& curve)
{
    float low = 0.0f, high = 0.0f;
    curve.GetRange(low, high);
    return high;
}
} // namespace

void ParticleSystem::UpdateBounds(const ParticleBuffer& buffer)
{
    ParticleSystemRuntime& runtime = *m_Runtime;
    const uint32_t count = buffer.Count();
    if (count == 0)
    {
        runtime.boundsMin = runtime.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    // CanCull from what Prepare read on the main thread (this runs on a job).
    const bool analytic = m_Runtime->isProcedural && !m_Runtime->settingsChanged && !m_RendererStretch.stretched;
    MinMaxAABB box;
    if (analytic)
        CalculateAnalyticBounds(box);
    else
        for (uint32_t i = 0; i < count; ++i)
            box.Encapsulate(buffer.position[i]);
    if (m_RendererStretch.stretched)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            const Vector3f v = buffer.velocity[i] + buffer.animatedVelocity[i];
            const float speedSquared = SqrMagnitude(v);
            if (!(speedSquared > kTailSquaredSpeed))
                continue;
            const float speed = std::sqrt(speedSquared);
            const float stretch = m_RendererStretch.velocityScale + m_RendererStretch.lengthScale * buffer.size[i] / speed;
            box.Encapsulate(buffer.position[i] - v * stretch);
        }
    }
    // Positions that are not numbers widen nothing: such a box stays empty.
    if (box.IsEmpty())
        box = MinMaxAABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    float margin = MaximumOf(m_InitialModule.startSize) * kSizeMarginFactor;
    if (m_SizeModule->enabled)
        margin *= MaximumOf(m_SizeModule->value);
    if (m_SizeBySpeedModule->enabled)
        margin *= MaximumOf(m_SizeBySpeedModule->value);
    margin = std::max(margin, runtime.minBoundsMargin);
    const Vector3f widen(margin, margin, margin);
    runtime.boundsMin = box.m_Min - widen;
    runtime.boundsMax = box.m_Max + widen;
}

// ---- The analytic box -------------------------------------------------------------------------------
void ParticleSystem::CalculateAnalyticBounds(MinMaxAABB& box) const
{
    float shortest = 0.0f, longest = 0.0f, slowest = 0.0f, fastest = 0.0f;
    m_InitialModule.startLifetime.GetRange(shortest, longest);
    m_InitialModule.startSpeed.GetRange(slowest, fastest);
    const float T = longest;
    // Particles start at the origin and move along +z.
    box.Init();
    box.Encapsulate(Vector3f(0.0f, 0.0f, 0.0f));
    box.Encapsulate(Vector3f(0.0f, 0.0f, slowest * T));
    box.Encapsulate(Vector3f(0.0f, 0.0f, fastest * T));
    if (m_ShapeModule.enabled)
        m_ShapeModule.CalculateProceduralBounds(box, m_Runtime->emitterScale, slowest * T, fastest * T);
    const Vector3f fall = m_InitialModule.GetGravity(*m_MainSettings, *m_Runtime) * (T * T * 0.5f);
    box.m_Max += Max(fall, Vector3f(0.0f, 0.0f, 0.0f));
    box.m_Min += Min(fall, Vector3f(0.0f, 0.0f, 0.0f));
    // What the velocity and the force can add within a lifetime.
    MinMaxAABB moved;
    if (m_VelocityModule->enabled)
    {
        m_VelocityModule->CalculateProceduralBounds(moved, m_WorldFrame, T);
        box.m_Min += moved.m_Min;
        box.m_Max += moved.m_Max;
    }
    if (m_ForceModule->enabled)
    {
        m_ForceModule->CalculateProceduralBounds(moved, m_WorldFrame, T);
        box.m_Min += moved.m_Min;
        box.m_Max += moved.m_Max;
    }
}
