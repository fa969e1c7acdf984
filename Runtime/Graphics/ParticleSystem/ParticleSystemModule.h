#pragma once
// The base of every particle-system module: its on/off switch, stored first
// in every module's form and followed by alignment to 4 bytes.

#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Math/Vector2.h"

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool onByDefault) : enabled(onByDefault) {}
    virtual ~ParticleSystemModule() = default;

    bool enabled;

    template <class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer("enabled", enabled);
        transfer.Align();
    }
};

// For a range (a, b): v * scale + offset maps a to 0 and b to 1 (the modules
// that work over a speed range).
inline void GetInverseLerp(const Vector2f& range, float& scale, float& offset)
{
    scale = 1.0f / (range.y - range.x);
    offset = -range.x * scale;
}

// The consistency rules' limits: not-a-number counts as below the range.
inline float ClampParameter(float value, float low, float high) { return value >= low ? (value < high ? value : high) : low; }
inline float AtLeastParameter(float value, float low) { return value >= low ? value : low; }
