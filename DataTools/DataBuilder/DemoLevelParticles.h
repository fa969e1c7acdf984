#pragma once
// The first level's particle systems (see DemoLevelParticles.cpp).

#include <string>

class DemoDataBuild;
class ParticleSystem;
class ParticleSystemRenderer;
struct Vector3f;

// "randomSeed" of the demo's systems: the same particles in every run.
enum : unsigned { kDemoParticlesRandomSeed = 20261218u };

// A game object named name at position with a system of the demo's
// settings and a particle renderer drawing with the built-in
// "Default-Particle.mat" (when the build has made it), all placed in
// fileName; null when any cannot be made.
ParticleSystem* AddDemoParticleSystem(DemoDataBuild& build, const std::string& fileName, const char* name,
                                      const Vector3f& position);
// The renderer AddDemoParticleSystem gave the system.
ParticleSystemRenderer* DemoParticleRendererOf(ParticleSystem& system);
// The first level's "Particles" and "Sparks"; their renderers are stored
// switched off when renderersEnabled is false.
void AddDemoLevelParticles(DemoDataBuild& build, const std::string& fileName, bool renderersEnabled);
