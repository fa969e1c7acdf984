#include "DataTools/DataBuilder/DemoHostileParticles.h"

#include <limits>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoLevelParticles.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const int32_t kLargestCapacity = std::numeric_limits<int32_t>::max();

void HugeSpeed(ParticleSystem& s) { s.GetMainSettings().speed = 1e9f; }
void SpeedNaN(ParticleSystem& s) { s.GetMainSettings().speed = kNaN; }
void EndlessSpeed(ParticleSystem& s) { s.GetMainSettings().speed = kInfinity; }
void EndlessCycle(ParticleSystem& s) { s.GetMainSettings().lengthInSec = kInfinity; }
void LargestCapacity(ParticleSystem& s) { s.GetInitialModule().maxNumParticles = kLargestCapacity; }
// Every step asks for more particles than any memory holds: the grow
// fails and the system emits nothing.
void LargestCapacityAtAHugeRate(ParticleSystem& s)
{
    s.GetInitialModule().maxNumParticles = kLargestCapacity;
    s.GetEmissionModule().rate.SetScalar(1e12f);
}
void UnknownCurveModes(ParticleSystem& s)
{
    InitialModule& initial = s.GetInitialModule();
    for (MinMaxCurve* curve : {&s.GetEmissionModule().rate, &initial.startLifetime, &initial.startSpeed,
                               &initial.startSize, &initial.startRotation})
        curve->minMaxState = 7;
    initial.startColor.minMaxState = 7;
}

struct HostileChange
{
    void (*apply)(ParticleSystem&);
};

// In the order of kDemoHostileParticles.
const HostileChange kChanges[] = {{&HugeSpeed},       {&SpeedNaN},          {&EndlessSpeed},
                                  {&EndlessCycle},    {&LargestCapacity},   {&LargestCapacityAtAHugeRate},
                                  {&UnknownCurveModes}};
} // namespace

const DemoHostileParticles kDemoHostileParticles[] = {
    {"Particles speed 1e9", 1e9f, 5.0f, 1000},
    {"Particles speed NaN", 0.0f, 5.0f, 1000},
    {"Particles speed inf", kInfinity, 5.0f, 1000},
    {"Particles lengthInSec inf", 1.0f, kInfinity, 1000},
    {"Particles maxNumParticles 2^31-1", 1.0f, 5.0f, kLargestCapacity},
    {"Particles maxNumParticles 2^31-1 rate 1e12", 1.0f, 5.0f, kLargestCapacity},
    {"Particles minMaxState 7", 1.0f, 5.0f, 1000},
};
const int kDemoHostileParticlesCount = sizeof(kDemoHostileParticles) / sizeof(kDemoHostileParticles[0]);
static_assert(sizeof(kChanges) / sizeof(kChanges[0]) == sizeof(kDemoHostileParticles) / sizeof(kDemoHostileParticles[0]),
              "one change per hostile system");

void AddDemoHostileParticleSystems(DemoDataBuild& build, const std::string& fileName)
{
    for (int i = 0; i < kDemoHostileParticlesCount; ++i)
        if (ParticleSystem* system =
                AddDemoParticleSystem(build, fileName, kDemoHostileParticles[i].name, Vector3f(float(i) - 3.0f, 2.0f, 6.0f)))
            kChanges[i].apply(*system);
}

void AddDemoHostileParticles(DemoDataBuild& build) { AddDemoHostileParticleSystems(build, kDemoDataFiles[0].fileName); }
