/*
 * Keeps one instance of each legacy generator, so draws through the accessors and re-seeding by
 * level index work on the same state.
 */
#include "Runtime/Graphics/ParticleSystem/LegacyParticleRandom.h"

namespace
{
Rand gEmitterRand(kLegacyEmitterSeed);
Rand gAnimatorRand(kLegacyAnimatorSeed);
Rand gEllipsoidRand(kEllipsoidEmitterSeed);
} // namespace

Rand& GetLegacyEmitterRand() { return gEmitterRand; }
Rand& GetLegacyAnimatorRand() { return gAnimatorRand; }
Rand& GetEllipsoidEmitterRand() { return gEllipsoidRand; }

uint32_t* LegacyParticleGenerators::GetGeneratorState(int index)
{
    // Index 4 becomes 5, the emitters' seed; indices 0 and 3 match no seed and return null.
    switch (index + 1)
    {
    case kLegacyEmitterSeed:
        return gEmitterRand.GetStateWords();
    case kLegacyAnimatorSeed:
        return gAnimatorRand.GetStateWords();
    case kEllipsoidEmitterSeed:
        return gEllipsoidRand.GetStateWords();
    default:
        return nullptr;
    }
}
