#pragma once
// The process-wide generators of the legacy particle components: the
// emitters' (seeded with 5, shared by every emitter), the animators' (seeded
// with 2) and the ellipsoid emitter's placement (seeded with 3). A single
// level load re-seeds all three through LegacyParticleGenerators, which the
// particle module installs as the level's generators 5, 2 and 3.
//
// Sections: the generators; the level's generators; draws.

#include <cstdint>

#include "Runtime/Math/Rand.h"
#include "Runtime/Misc/LevelRandomGenerators.h"

// ---- The generators -------------------------------------------------------------------------
enum : uint32_t
{
    kLegacyEmitterSeed = 5,
    kLegacyAnimatorSeed = 2,
    kEllipsoidEmitterSeed = 3,
};

Rand& GetLegacyEmitterRand();
Rand& GetLegacyAnimatorRand();
Rand& GetEllipsoidEmitterRand();

// ---- The level's generators -------------------------------------------------------------------
// Generator k of the level (index k - 1) is the legacy generator seeded with k.
class LegacyParticleGenerators : public LevelRandomGenerators
{
public:
    uint32_t* GetGeneratorState(int index) override;
};

// ---- Draws ---------------------------------------------------------------------------------------
// A number in [0, 1): the low 23 bits of a draw times the float of bits 0x34000001.
inline float LegacyRandom01(Rand& rand) { return RandomWordToFloat(rand.Get()); }
