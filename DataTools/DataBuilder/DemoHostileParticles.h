#pragma once
// A copy of the demo whose first level holds, besides "Particles", one more
// system for each value a damaged or hostile file can store in a particle
// system: a speed beyond any frame, not a number or endless, an endless
// cycle, the largest capacity (alone and with a rate no memory can hold),
// a curve mode no system knows; the look modules with unknown modes, values
// that are not numbers and a sheet of the most tiles; a damaged shape; and
// the mesh shape on meshes it cannot use or that have no area (empty,
// points, a strip with degenerate triangles, triangles of one point); the
// velocity, force, external-force and limit modules with unknown modes and
// values that are not numbers; and prewarms over the longest lifetime, an
// endless cycle and a speed beyond any frame; world collision with cells
// of no size, settings that are not numbers and particles at positions
// that are not numbers; systems that are their own sub-emitters. The
// player's tests and the fuzz seeds are written from it.

#include <cstdint>
#include <string>

class DemoDataBuild;

struct DemoHostileParticles
{
    // The game object's name; it says what its system holds.
    const char* name;
    // What a read of the file makes of the stored value.
    float readSpeed;
    float readLengthInSec;
    int32_t readMaxNumParticles;
    // A sub-emitter of itself: it never emits by itself, so it stops
    // playing once it holds no particle.
    bool subEmitter = false;
};

extern const DemoHostileParticles kDemoHostileParticles[];
extern const int kDemoHostileParticlesCount;

// Every system of the table, each on a game object of its own, placed in fileName.
void AddDemoHostileParticleSystems(DemoDataBuild& build, const std::string& fileName);
// Set as a DemoDataVariant's changeObjects: the same in the first level.
void AddDemoHostileParticles(DemoDataBuild& build);
