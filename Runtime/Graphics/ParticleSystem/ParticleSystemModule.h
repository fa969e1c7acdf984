#pragma once
// The base of every particle-system module: its on/off switch, stored first
// in every module's form and followed by alignment to 4 bytes, and the
// modules whose behaviour comes with the renderer, shape, collision,
// sub-emitter and over-lifetime work: for now each stores its switch only.
//
// Sections: the base; the modules held through pointers.

#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"

// ---- The base ---------------------------------------------------------------------------------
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

// ---- The modules held through pointers ----------------------------------------------------------
// Switched off by default; their values and updates arrive with their own work.
template <const char* const* Name>
class SwitchOnlyModule : public ParticleSystemModule
{
public:
    SwitchOnlyModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return *Name; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
    }
};

#define OVANA_SWITCH_ONLY_MODULE(Type)                                                                                 \
    extern const char* const kModuleName_##Type;                                                                       \
    using Type = SwitchOnlyModule<&kModuleName_##Type>;

OVANA_SWITCH_ONLY_MODULE(ShapeModule)
OVANA_SWITCH_ONLY_MODULE(SizeModule)
OVANA_SWITCH_ONLY_MODULE(RotationModule)
OVANA_SWITCH_ONLY_MODULE(ColorModule)
OVANA_SWITCH_ONLY_MODULE(UVModule)
OVANA_SWITCH_ONLY_MODULE(VelocityModule)
OVANA_SWITCH_ONLY_MODULE(ForceModule)
OVANA_SWITCH_ONLY_MODULE(ExternalForcesModule)
OVANA_SWITCH_ONLY_MODULE(ClampVelocityModule)
OVANA_SWITCH_ONLY_MODULE(SizeBySpeedModule)
OVANA_SWITCH_ONLY_MODULE(RotationBySpeedModule)
OVANA_SWITCH_ONLY_MODULE(ColorBySpeedModule)
OVANA_SWITCH_ONLY_MODULE(CollisionModule)
OVANA_SWITCH_ONLY_MODULE(SubModule)
#undef OVANA_SWITCH_ONLY_MODULE
