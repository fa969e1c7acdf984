#pragma once
// The stored values of the over-lifetime and by-speed modules' common
// forms, the collision and the sub-emitters: every field in its stored
// order with its default, and the consistency rules the read applies. The
// collision's and the sub-emitters' updates join the step when each
// module's work lands.
//
// Sections: lifetime and speed curves; collision; sub-emitters.

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/StoredValueTypes.h"
#include "Runtime/Serialize/TransferNamedType.h"

class ParticleSystem;
class Transform;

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

// ---- Collision ------------------------------------------------------------------------------------------------
class CollisionModule : public ParticleSystemModule
{
public:
    enum : int { kPlaneCount = 6 };
    enum Type : int { kPlanes = 0, kWorld = 1 };
    CollisionModule();

    int type;
    float dampen;
    float bounce;
    float energyLossOnCollision;
    float minKillSpeed;
    float particleRadius;
    uint32_t collidesWith;
    int quality;
    float voxelSize;
    PPtr<Transform> planes[kPlaneCount];

    // Dampen and energy loss into [0, 1], bounce into [0, 2], radius at least 0.01.
    void CheckConsistency();

    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kPlaneNames[kPlaneCount] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
        TransferEnabled(transfer);
        TransferAsInt(transfer, "type", type);
        for (int i = 0; i < kPlaneCount; ++i)
            transfer.Transfer(kPlaneNames[i], planes[i]);
        transfer.Transfer("dampen", dampen);
        transfer.Transfer("bounce", bounce);
        transfer.Transfer("energyLossOnCollision", energyLossOnCollision);
        transfer.Transfer("minKillSpeed", minKillSpeed);
        transfer.Transfer("particleRadius", particleRadius);
        transfer.Align();
        StoredBitField bits{collidesWith};
        transfer.Transfer("collidesWith", bits);
        TransferAsInt(transfer, "quality", quality);
        transfer.Align();
        transfer.Transfer("voxelSize", voxelSize);
    }

private:
    // "BitField": one UInt32 of layer bits.
    struct StoredBitField
    {
        uint32_t& bits;
        static const char* GetTypeString() { return "BitField"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer("m_Bits", bits);
        }
    };
};

// ---- Sub-emitters ------------------------------------------------------------------------------------------------
class SubModule : public ParticleSystemModule
{
public:
    SubModule() : ParticleSystemModule(false) {}

    PPtr<ParticleSystem> subEmitterBirth, subEmitterBirth1;
    PPtr<ParticleSystem> subEmitterCollision, subEmitterCollision1;
    PPtr<ParticleSystem> subEmitterDeath, subEmitterDeath1;

    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer("subEmitterBirth", subEmitterBirth);
        transfer.Transfer("subEmitterBirth1", subEmitterBirth1);
        transfer.Transfer("subEmitterCollision", subEmitterCollision);
        transfer.Transfer("subEmitterCollision1", subEmitterCollision1);
        transfer.Transfer("subEmitterDeath", subEmitterDeath);
        transfer.Transfer("subEmitterDeath1", subEmitterDeath1);
    }
};
