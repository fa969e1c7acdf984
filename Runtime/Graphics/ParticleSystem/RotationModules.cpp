#include "Runtime/Graphics/ParticleSystem/RotationModules.h"

#include "Runtime/Graphics/ParticleSystem/ParticleCurveLoops.h"

namespace
{
struct AddSpeed
{
    float* rotationalSpeed;
    void operator()(uint32_t i, float v) const { rotationalSpeed[i] += v; }
};

// The curve's minimum and maximum parts once integrated from 0: from the
// fits when the curve keeps them, else from the general polynomial form.
class IntegratedParts
{
public:
    explicit IntegratedParts(const MinMaxCurve& curve)
        : m_UsesFits(curve.polyValid), m_Valid(true), m_Fits{curve.polyMin, curve.polyMax}
    {
        if (m_UsesFits)
        {
            for (OptimizedPolynomialCurve& fit : m_Fits)
                fit.Integrate();
            return;
        }
        const bool withMin = curve.minMaxState == kMinMaxTwoCurves || curve.minMaxState == kMinMaxTwoScalars;
        const AnimationCurve* curves[2] = {withMin ? &curve.minCurve : &curve.maxCurve, &curve.maxCurve};
        for (int k = 0; k < 2; ++k)
        {
            if (!PolynomialCurve::IsRepresentable(*curves[k]))
            {
                m_Valid = false;
                return;
            }
            m_General[k].Build(*curves[k], curve.scalar);
            m_General[k].Integrate();
        }
    }

    bool IsValid() const { return m_Valid; }
    // Part k (0 minimum, 1 maximum) integrated over [0, a].
    float Evaluate(int k, float a) const
    {
        return m_UsesFits ? m_Fits[k].EvaluateIntegral(a) : m_General[k].EvaluateIntegral(a);
    }

private:
    bool m_UsesFits;
    bool m_Valid;
    OptimizedPolynomialCurve m_Fits[2];
    PolynomialCurve m_General[2];
};
} // namespace

void RotationModule::Update(const ParticleSystemMainSettings&, const ParticleSystemRuntime&, ParticleBuffer& buffer,
                            uint32_t from, uint32_t to) const
{
    if (!buffer.usesRotationalSpeed)
        return;
    ForEachCurveValue(value, buffer, from, to, kRotationModuleSeed, AgeParameter{},
                      AddSpeed{buffer.rotationalSpeed.data()});
}

void RotationModule::Integrate(const ParticleSystemMainSettings&, ParticleBuffer& buffer) const
{
    const IntegratedParts parts(value);
    if (!parts.IsValid())
        return;
    for (uint32_t i = 0; i < buffer.Count(); ++i)
    {
        const float a = NormalizedAge(buffer, i);
        const float r = ModuleRandomFraction(buffer.randomSeed[i], kRotationModuleSeed);
        buffer.rotation[i] += buffer.startLifetime[i] * ((1.0f - r) * parts.Evaluate(0, a) + r * parts.Evaluate(1, a));
    }
}

void RotationBySpeedModule::Update(const ParticleSystemMainSettings&, const ParticleSystemRuntime&,
                                   ParticleBuffer& buffer, uint32_t from, uint32_t to) const
{
    if (!buffer.usesRotationalSpeed)
        return;
    SpeedParameter speed;
    GetSpeedMapping(speed.scale, speed.offset);
    ForEachCurveValue(value, buffer, from, to, kRotationBySpeedModuleSeed, speed,
                      AddSpeed{buffer.rotationalSpeed.data()});
}
