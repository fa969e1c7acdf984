#pragma once
// The drawing order of a particle buffer: back to front by view depth,
// youngest first or oldest first. The first particle is drawn first, so
// later ones cover it. Keys are integers (depth or age times 40000) sorted
// unstably, and the order is applied in place by cycles, with the render
// data moved along when asked.

#include <cstdint>

class Matrix4x4f;
class ParticleBuffer;
class RenderParticleData;

// One (index, key) pair a particle.
struct ParticleSortEntry
{
    int32_t index;
    int32_t key;
};

// The keys' scale: depths and ages closer than 1/40000 sort as equal.
constexpr float kParticleSortKeyScale = 40000.0f;

// Truncation toward zero, saturating at the Int32 limits; not-a-number is 0.
int32_t ParticleSortKey(float value);

// Entries whose bytes (count x 8 + 15 for the alignment) stay below this
// sort in the caller's stack frame; more take temporary memory.
constexpr uint32_t kParticleSortStackBytes = 2000;

// sortMatrix maps the buffer's positions into view space. Modes: 1 by
// distance, 2 youngest first, 3 oldest first; any other leaves the order.
void SortParticles(const Matrix4x4f& sortMatrix, ParticleBuffer& buffer, int mode, RenderParticleData* data,
                   bool moveData);
