/*
 * Fills a serialized file with legacy particle objects whose stored values are broken on purpose,
 * as test data for the player's checks. A table pairs a name with a function that overwrites some
 * settings of an emitter, animator or collider. Each row gets its own newly made particle object,
 * which is renamed, placed on a grid and then changed by the row's function. A floor with a box
 * collider follows, and a last wrapper does the same for the first file of kDemoDataFiles.
 */
#include "DataTools/DataBuilder/DemoHostileLegacyParticles.h"

#include <limits>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoLevelLegacyParticles.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Graphics/ParticleSystem/EllipsoidParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/ParticleAnimator.h"
#include "Runtime/Graphics/ParticleSystem/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform/Transform.h"

namespace
{
// NaN compares false with every number, so a check written as value < limit does not catch it.
const float kLegacyNaN = std::numeric_limits<float>::quiet_NaN();
const float kLegacyInfinity = std::numeric_limits<float>::infinity();

struct HostileLegacyCase
{
    const char* name;
    // Takes references, so all three components must exist even for a case that changes only one.
    void (*apply)(EllipsoidParticleEmitter&, ParticleAnimator&, WorldParticleCollider&);
};

// The lambdas capture nothing, which lets them convert to plain function pointers. A row's index
// also sets its grid place, so inserting one moves those after it.
const HostileLegacyCase kCases[] = {
    {"Legacy sizes NaN",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) {
         e.SetMinSize(kLegacyNaN);
         e.SetMaxSize(kLegacyNaN);
     }},
    {"Legacy sizes endless and negative",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) {
         // The range itself is endless here: maximum minus minimum is infinity.
         e.SetMinSize(-kLegacyInfinity);
         e.SetMaxSize(kLegacyInfinity);
     }},
    {"Legacy energies NaN",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) {
         e.SetMinEnergy(kLegacyNaN);
         e.SetMaxEnergy(kLegacyNaN);
     }},
    {"Legacy energies beyond any life",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) {
         // Still finite, as a float reaches about 3.4e38; only the maximum is endless.
         e.SetMinEnergy(1e38f);
         e.SetMaxEnergy(kLegacyInfinity);
     }},
    {"Legacy energies negative",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) {
         // The pair is in order, so swapping minimum and maximum would not mend it.
         e.SetMinEnergy(-5.0f);
         e.SetMaxEnergy(-1.0f);
     }},
    {"Legacy emission NaN",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) { e.SetEmission(kLegacyNaN, kLegacyNaN); }},
    {"Legacy emission beyond any capacity",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) {
         // Rate times energy is 1e30 * 1e30 = 1e60, which overflows a float to infinity.
         e.SetEmission(1e30f, kLegacyInfinity);
         e.SetMaxEnergy(1e30f);
     }},
    {"Legacy emission negative",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) { e.SetEmission(-1e30f, -5.0f); }},
    {"Legacy one-shot of no count",
     [](EllipsoidParticleEmitter& e, ParticleAnimator& a, WorldParticleCollider&) {
         e.SetOneShot(true);
         // Equal bounds leave no spread: the count is 1e30, far beyond a 32-bit integer's
         // 2147483647.
         e.SetEmission(1e30f, 1e30f);
         a.autodestruct = ParticleAnimator::kAutodestructArmed;
     }},
    {"Legacy velocities and ellipsoid NaN and endless",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) {
         e.SetWorldVelocity(Vector3f(kLegacyNaN, kLegacyInfinity, 0.0f));
         e.SetLocalVelocity(Vector3f(0.0f, -kLegacyInfinity, kLegacyNaN));
         e.SetRndVelocity(Vector3f(kLegacyInfinity, kLegacyNaN, 1e30f));
         e.SetEllipsoid(Vector3f(kLegacyNaN, kLegacyInfinity, -1e30f));
         e.SetEmitterVelocityScale(kLegacyNaN);
     }},
    {"Legacy local space, endless velocities",
     [](EllipsoidParticleEmitter& e, ParticleAnimator&, WorldParticleCollider&) {
         e.SetUseWorldSpace(false);
         e.SetLocalVelocity(Vector3f(0.0f, -1e38f, 0.0f));
         // Each component is finite, but its square, 1e76, overflows a float, so a length computed
         // in floats is infinite.
         e.SetRndVelocity(Vector3f(1e38f, 1e38f, 1e38f));
     }},
    {"Legacy animator NaN and endless",
     [](EllipsoidParticleEmitter&, ParticleAnimator& a, WorldParticleCollider&) {
         a.damping = kLegacyNaN;
         a.sizeGrow = kLegacyInfinity;
         a.force = Vector3f(kLegacyNaN, -kLegacyInfinity, 1e38f);
         a.rndForce = Vector3f(kLegacyInfinity, kLegacyNaN, 1e38f);
         a.worldRotationAxis = Vector3f(1e38f, kLegacyNaN, 0.0f);
         a.localRotationAxis = Vector3f(kLegacyInfinity, 0.0f, 0.0f);
         a.autodestruct = 7;
     }},
    {"Legacy animator shrinking, simulation stopped",
     [](EllipsoidParticleEmitter&, ParticleAnimator& a, WorldParticleCollider&) {
         // Finite values, which a check for NaN and infinity alone lets through.
         a.sizeGrow = -1e30f;
         a.damping = -3.0f;
         a.stopSimulation = true;
     }},
    {"Legacy collider NaN and endless",
     [](EllipsoidParticleEmitter&, ParticleAnimator&, WorldParticleCollider& c) {
         c.bounceFactor = kLegacyNaN;
         c.collisionEnergyLoss = -kLegacyInfinity;
         c.minKillVelocity = kLegacyNaN;
     }},
    {"Legacy collider endless bounce",
     [](EllipsoidParticleEmitter&, ParticleAnimator&, WorldParticleCollider& c) {
         c.bounceFactor = kLegacyInfinity;
         c.collisionEnergyLoss = kLegacyNaN;
         c.minKillVelocity = -kLegacyInfinity;
     }},
};

// A game object with a hostile emitter, animator, collider and renderer.
void AddHostileLegacy(DemoDataBuild& build, const std::string& fileName, const HostileLegacyCase& c, int index)
{
    GameObject* gameObject = AddDemoLegacyParticles(build, fileName, true);
    if (gameObject == nullptr)
        return;
    gameObject->SetName(c.name);
    // Five cases to a row: index 7 gives x = 7 % 5 - 2 = 0 and z = 3 + 7 / 5 = 4.
    FindComponent<Transform>(*gameObject)
        ->SetLocalPositionWithoutNotification(Vector3f(float(index % 5) - 2.0f, 0.5f, 3.0f + float(index / 5)));
    // Runs last, over the settings the object was made with, so whatever a case leaves alone keeps
    // its value.
    c.apply(*FindComponent<EllipsoidParticleEmitter>(*gameObject), *FindComponent<ParticleAnimator>(*gameObject),
            *FindComponent<WorldParticleCollider>(*gameObject));
}
} // namespace

void AddDemoHostileLegacyParticleSystems(DemoDataBuild& build, const std::string& fileName)
{
    for (int i = 0; i < int(sizeof(kCases) / sizeof(kCases[0])); ++i)
        AddHostileLegacy(build, fileName, kCases[i], i);
    Transform* transform = nullptr;
    GameObject* floor = AddDemoGameObject(build, fileName, "Hostile Legacy Floor", transform);
    BoxCollider* box = build.Create<BoxCollider>();
    // The cases above are already in the file and stay there without a floor collider.
    if (floor == nullptr || box == nullptr)
        return;
    // Centred under the grid, whose 15 cases span x from -2 to 2 and z from 3 to 5.
    transform->SetLocalPositionWithoutNotification(Vector3f(0.0f, -1.5f, 4.0f));
    box->SetSize(Vector3f(20.0f, 1.0f, 20.0f));
    AttachDemoComponent(*floor, *box);
    // Create only makes the box; without this call it would not be stored in the file.
    build.AddObject(fileName, *box);
}

// Takes only the build, to fit the changeObjects pointer, so the file name comes from the table.
void AddDemoHostileLegacyParticles(DemoDataBuild& build)
{
    AddDemoHostileLegacyParticleSystems(build, kDemoDataFiles[0].fileName);
}
