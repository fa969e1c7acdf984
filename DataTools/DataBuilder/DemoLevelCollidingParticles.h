#pragma once
// The first level's particle systems that collide (see DemoLevelCollidingParticles.cpp).

#include <string>

class DemoDataBuild;
class ParticleSystem;

// "Debris": mesh particles bouncing off the physics world at quality 0.
ParticleSystem* AddDemoDebris(DemoDataBuild& build, const std::string& fileName);
// "Fountain", colliding with the world at quality 1, and "Splash", its
// death sub-emitter; either null when it cannot be made.
void AddDemoFountain(DemoDataBuild& build, const std::string& fileName, ParticleSystem*& fountain,
                     ParticleSystem*& splash);
// The two planes "Sparks" collides with.
void AddDemoSparkPlanes(DemoDataBuild& build, const std::string& fileName, ParticleSystem& sparks);
