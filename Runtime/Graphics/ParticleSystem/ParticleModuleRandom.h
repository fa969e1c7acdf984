#pragma once
// The per-particle random numbers of the modules. A module never keeps a
// generator per particle: it seeds a fresh one with the particle's
// randomSeed plus a constant of its own and takes the first output, so a
// particle draws the same numbers from a module in every step and frame.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/ParticleSystemState.h"

// Added (modulo 2^32) to a particle's randomSeed, one per module and number.
enum ParticleModuleSeedOffset : uint32_t
{
    kColorModuleSeed = 1494990940u,
    kColorBySpeedModuleSeed = 1089181156u,
    kSizeModuleSeed = 0x8D2C8431u,
    kSizeBySpeedModuleSeed = uint32_t(-209354897),
    kRotationModuleSeed = 1793934638u,
    kRotationBySpeedModuleSeed = uint32_t(-557535583),
    kUVModuleSeed = 326370691u,
    kUVModuleRowSeed = uint32_t(-1353703356),
};

// The random fraction (0 to 1 inclusive) of a module's number for a particle.
inline float ModuleRandomFraction(uint32_t particleSeed, uint32_t offset)
{
    return RandomWordToFloat(FirstRandomWordForSeed(particleSeed + offset));
}

// The random byte (0 to 255) of a module's number for a particle.
inline int ModuleRandomByte(uint32_t particleSeed, uint32_t offset)
{
    return RandomWordToByte(FirstRandomWordForSeed(particleSeed + offset));
}
