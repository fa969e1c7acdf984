#pragma once
// The base of every particle-system module: its on/off switch, stored first
// in every module's form and followed by alignment to 4 bytes.

#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"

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
