#pragma once
// The stored values of the over-lifetime and by-speed modules' common
// forms: every field in its stored order with its default, and the
// consistency rules the read applies.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/StoredValueTypes.h"
#include "Runtime/Serialize/TransferNamedType.h"

// ---- Lifetime and speed curves ------------------------------------------------------------------
// A value over the particle's normalised age: "curve" (size, rotation) or
// "gradient" (colour).
template <class Value, const char* const* Name, const char* const* ValueName>
class OverLifetimeModule : public ParticleSystemModule
{
public:
    OverLifetimeModule() : ParticleSystemModule(false) {}
    Value value;

    static const char* GetTypeString() { return *Name; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(*ValueName, value);
    }
};

// A value over the particle's speed mapped from "range" onto 0..1. The
// colour and size modules keep the range's width by lowering x, the
// rotation module by raising y.
template <class Value, const char* const* Name, const char* const* ValueName, bool RaiseEnd>
class BySpeedModule : public ParticleSystemModule
{
public:
    BySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}
    Value value;
    Vector2f range;

    // The speed s maps to s * scale + offset, clamped to [0, 1] by the caller.
    void GetSpeedMapping(float& scale, float& offset) const { GetInverseLerp(range, scale, offset); }

    void CheckConsistency()
    {
        if (RaiseEnd)
            range.y = range.y > range.x + 0.001f ? range.y : range.x + 0.001f;
        else
            range.x = range.x < range.y - 0.001f ? range.x : range.y - 0.001f;
    }

    static const char* GetTypeString() { return *Name; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(*ValueName, value);
        StoredVector2f stored{range};
        transfer.Transfer("range", stored);
    }
};

extern const char* const kCurveFieldName;
extern const char* const kGradientFieldName;
extern const char* const kSizeModuleName;
extern const char* const kRotationModuleName;
extern const char* const kColorModuleName;
extern const char* const kSizeBySpeedModuleName;
extern const char* const kRotationBySpeedModuleName;
extern const char* const kColorBySpeedModuleName;

// The concrete modules and their updates: ColorModules.h, SizeModules.h,
// RotationModules.h.

// The velocity, force, external-force and limit modules: VelocityModules.h,
// ExternalForcesModule.h, ClampVelocityModule.h.

// The collision and the sub-emitters: CollisionModule.h, SubModule.h.
