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
    kStartSpeedSeed = 2527743459u, // 0x96AA4DE3, the start speed's (not a module's)
    kColorModuleSeed = 1494990940u,
    kColorBySpeedModuleSeed = 1089181156u,
    kSizeModuleSeed = 0x8D2C8431u,
    kSizeBySpeedModuleSeed = uint32_t(-209354897),
    kRotationModuleSeed = 1793934638u,
    kRotationBySpeedModuleSeed = uint32_t(-557535583),
    kUVModuleSeed = 326370691u,
    kUVModuleRowSeed = uint32_t(-1353703356),
    kVelocityModuleSeed = uint32_t(-520366028),
    kForceModuleSeed = 306581307u,
    kClampVelocityModuleSeed = 322376503u, // 0x13371337
};

// The random fraction (0 to 1 inclusive) of a module's number for a particle.
inline float ModuleRandomFraction(uint32_t particleSeed, uint32_t offset)
{
    return RandomWordToFloat(FirstRandomWordForSeed(particleSeed + offset));
}

// The random fraction of a word, inline for the per-particle loops: the
// low 23 bits times the float whose bits are 0x34000001 (1 / 8388607), as
// RandomWordToFloat gives it.
inline float ParticleRandomFraction(uint32_t word)
{
    return static_cast<float>(word & 0x7FFFFFu) * 0x1.000002p-23f;
}

// The fractions of the first three outputs of a generator seeded with
// particleSeed + offset, in draw order (one per axis: x, y, z).
struct ThreeRandomFractions
{
    float x, y, z;
};
inline ThreeRandomFractions ModuleRandomFractions3(uint32_t particleSeed, uint32_t offset)
{
    // The seeding and three draws of ParticleRandom, unrolled.
    uint32_t x = particleSeed + offset;
    uint32_t y = x * 1812433253u + 1u;
    uint32_t z = y * 1812433253u + 1u;
    uint32_t w = z * 1812433253u + 1u;
    uint32_t t = x ^ (x << 11);
    const uint32_t w1 = w ^ (w >> 19) ^ t ^ (t >> 8);
    t = y ^ (y << 11);
    const uint32_t w2 = w1 ^ (w1 >> 19) ^ t ^ (t >> 8);
    t = z ^ (z << 11);
    const uint32_t w3 = w2 ^ (w2 >> 19) ^ t ^ (t >> 8);
    return {ParticleRandomFraction(w1), ParticleRandomFraction(w2), ParticleRandomFraction(w3)};
}

// The random byte (0 to 255) of a module's number for a particle.
inline int ModuleRandomByte(uint32_t particleSeed, uint32_t offset)
{
    return RandomWordToByte(FirstRandomWordForSeed(particleSeed + offset));
}
