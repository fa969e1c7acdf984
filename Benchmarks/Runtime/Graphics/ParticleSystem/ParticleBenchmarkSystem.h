#pragma once
// The lone particle system the module benchmarks step: the classes it needs
// registered once, and a system of a fixed seed that emits nothing by
// itself, so each benchmark fills its buffer as it likes.

class ParticleSystem;

// The first call registers the Transform, filter and particle classes; later calls do nothing.
void StartParticleBenchmark();

// A new game object's ParticleSystem: seed 5, no rate, no particle limit to speak of.
ParticleSystem& MakeBenchmarkParticleSystem();
