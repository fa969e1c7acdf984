#pragma once
// The first level's particle system (see DemoLevelParticles.cpp).

#include <string>

class DemoDataBuild;
class ParticleSystem;
struct Vector3f;

// "randomSeed" of the demo's system: the same particles in every run.
enum : unsigned { kDemoParticlesRandomSeed = 20261218u };

// A game object named name at position with a system of the demo's
// settings, both placed in fileName; null when either cannot be made.
ParticleSystem* AddDemoParticleSystem(DemoDataBuild& build, const std::string& fileName, const char* name,
                                      const Vector3f& position);
// The first level's "Particles".
void AddDemoLevelParticles(DemoDataBuild& build, const std::string& fileName);
