#pragma once
// What the benchmarks of particles in a physics world share: the classes,
// the time and physics managers on our kit over Bullet, and a field of
// static boxes to hit.

#include <vector>

struct KitShape;

// The first call registers the classes and makes the managers; later calls do nothing.
void StartParticleWorldBenchmark();

// 100 unit boxes in a 10 x 10 grid, 2 apart, their tops at y -0.5; released with the field.
struct BenchmarkBoxField
{
    BenchmarkBoxField();
    ~BenchmarkBoxField();
    BenchmarkBoxField(const BenchmarkBoxField&) = delete;
    BenchmarkBoxField& operator=(const BenchmarkBoxField&) = delete;

    std::vector<KitShape*> shapes;
};
