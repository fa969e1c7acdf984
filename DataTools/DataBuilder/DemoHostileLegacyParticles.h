#pragma once
// Legacy emitters holding what a damaged or hostile file can store: sizes,
// energies, emission rates, velocities and an ellipsoid that are not
// numbers, endless or beyond any capacity, negative energies and sizes, a
// one-shot burst of no count memory can hold; animators with damping,
// growth and forces that are not numbers or endless and an unknown
// autodestruct state; colliders whose bounce, energy loss and kill speed
// are not numbers or endless; each with its animator, collider and
// renderer, over a floor they can hit. The fuzz seeds are written from it.

#include <string>

class DemoDataBuild;

// Every case (named for what it holds) on a game object of its own, and the floor, placed in fileName.
void AddDemoHostileLegacyParticleSystems(DemoDataBuild& build, const std::string& fileName);
// Set as a DemoDataVariant's changeObjects: the same in the first level.
void AddDemoHostileLegacyParticles(DemoDataBuild& build);
