#pragma once
// The first level's particle systems (see DemoLevelParticles.cpp).

#include <string>
#include <vector>

#include "Runtime/Math/Color.h"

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
// What each particle of a system starts with.
struct DemoParticleStart
{
    float lifetime;
    float speed;
    float size;
    ColorRGBA8 color;
    float gravity; // the gravity modifier
};
void SetDemoParticleStart(ParticleSystem& system, const DemoParticleStart& start);
// A steady stream: rate particles a second and no burst.
void SetDemoSteadyEmission(ParticleSystem& system, float rate);
// The emitter's z axis, along which particles start, tilted upwards by that
// many degrees (90: straight up).
void TiltDemoEmitterUp(ParticleSystem& system, float degrees);
// One module of one of the level's systems stored switched off.
struct DemoParticleModuleOff
{
    std::string system;
    std::string module;
};
// The first level's "Particles", "Sparks", "Ring", "Smoke", "Debris",
// "Fountain" and "Splash"; their renderers are stored switched off when
// renderersEnabled is false, and so is the renderer of each system named
// in renderersOff; the modules named in modulesOff (by their stored names)
// are switched off in each of them, those of modulesOffIn in their system.
void AddDemoLevelParticles(DemoDataBuild& build, const std::string& fileName, bool renderersEnabled,
                           const std::vector<std::string>& modulesOff = {},
                           const std::vector<std::string>& renderersOff = {},
                           const std::vector<DemoParticleModuleOff>& modulesOffIn = {});
// Whether name is the stored name of a module a variant may switch off:
// "ShapeModule", "ColorModule", "SizeModule", "RotationModule", "UVModule",
// "VelocityModule", "ForceModule", "ExternalForcesModule", "ClampVelocityModule",
// "CollisionModule", "SubModule".
bool IsDemoParticleModuleName(const std::string& name);
// Whether name is one of the first level's systems.
bool IsDemoParticleSystemName(const std::string& name);
// A system with the settings of the level's "Smoke" under another name and
// place (a twin for the tests).
ParticleSystem* AddDemoSmoke(DemoDataBuild& build, const std::string& fileName, const char* name,
                             const Vector3f& position);
