#pragma once
// The first level's particle system (see DemoLevelParticles.cpp).

#include <string>

class DemoDataBuild;

// "randomSeed" of the demo's system: the same particles in every run.
enum : unsigned { kDemoParticlesRandomSeed = 20261218u };

void AddDemoLevelParticles(DemoDataBuild& build, const std::string& fileName);
