/*
 * Each update passes its particle range, curve and seed to ForEachCurveValue, with ScaleSize
 * multiplying the sizes in place, so both modules' factors combine on one array.
 */
#include "Runtime/Graphics/ParticleSystem/SizeModules.h"

#include "Runtime/Graphics/ParticleSystem/ParticleCurveLoops.h"

namespace
{
// Not-a-number hides the particle as a negative value does.
struct ScaleSize
{
    float* size;
    void operator()(uint32_t i, float v) const { size[i] *= v > 0.0f ? v : 0.0f; }
};
} // namespace

void SizeModule::Update(const ParticleBuffer& buffer, float* size, uint32_t from, uint32_t to) const
{
    ForEachCurveValue(value, buffer, from, to, kSizeModuleSeed, AgeParameter{}, ScaleSize{size});
}

void SizeBySpeedModule::Update(const ParticleBuffer& buffer, float* size, uint32_t from, uint32_t to) const
{
    SpeedParameter speed;
    // Read once per call, so the whole range shares one mapping.
    GetSpeedMapping(speed.scale, speed.offset);
    ForEachCurveValue(value, buffer, from, to, kSizeBySpeedModuleSeed, speed, ScaleSize{size});
}
