#include "DataTools/DataBuilder/DemoHostileParticles.h"

#include <initializer_list>
#include <limits>
#include <vector>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoLevelParticles.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystem.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"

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

// ---- The modules that shape and colour ----
void SwitchOnLooks(ParticleSystem& s)
{
    for (ParticleSystemModule* module :
         std::initializer_list<ParticleSystemModule*>{&s.GetColorModule(), &s.GetColorBySpeedModule(), &s.GetSizeModule(),
                                                      &s.GetSizeBySpeedModule(), &s.GetRotationModule(),
                                                      &s.GetRotationBySpeedModule(), &s.GetUVModule()})
        module->enabled = true;
}

// Every look module on with a mode no system knows, and a single-row sheet
// of 2^31-1 x 2^31-1 tiles.
void UnknownLookModes(ParticleSystem& s)
{
    SwitchOnLooks(s);
    for (MinMaxCurve* curve : {&s.GetSizeModule().value, &s.GetSizeBySpeedModule().value, &s.GetRotationModule().value,
                               &s.GetRotationBySpeedModule().value, &s.GetUVModule().frameOverTime})
        curve->minMaxState = 7;
    s.GetColorModule().value.minMaxState = 7;
    s.GetColorBySpeedModule().value.minMaxState = 7;
    UVModule& uv = s.GetUVModule();
    uv.tilesX = uv.tilesY = kLargestCapacity;
    uv.animationType = 9;
    uv.rowIndex = -5;
}

// Scalars, ranges and cycles that are not numbers or endless; gradients of
// more keys than they hold, their times out of order.
void LooksNotANumber(ParticleSystem& s)
{
    SwitchOnLooks(s);
    s.GetSizeModule().value.scalar = kNaN;
    s.GetRotationModule().value.scalar = kInfinity;
    s.GetUVModule().frameOverTime.scalar = kNaN;
    s.GetUVModule().cycles = kInfinity;
    s.GetColorBySpeedModule().range = Vector2f(kNaN, kNaN);
    s.GetSizeBySpeedModule().range = Vector2f(kInfinity, -kInfinity);
    s.GetRotationBySpeedModule().range = Vector2f(kNaN, 1.0f);
    for (MinMaxGradient* gradient : {&s.GetColorModule().value, &s.GetColorBySpeedModule().value})
    {
        gradient->minMaxState = kMinMaxGradientTwoGradients;
        for (Gradient* g : {&gradient->minGradient, &gradient->maxGradient})
        {
            g->m_NumColorKeys = g->m_NumAlphaKeys = 200;
            for (int k = 0; k < Gradient::kMaxKeys; ++k)
                g->m_ColorTimes[k] = g->m_AlphaTimes[k] = uint16_t(65535 - 9000 * k);
        }
    }
}

// A shape type past the last, and sizes that are not numbers or endless.
void DamagedShape(ParticleSystem& s)
{
    ShapeModule& shape = s.GetShapeModule();
    shape.type = 12;
    shape.placementMode = 7;
    shape.angle = kNaN;
    shape.radius = kInfinity;
    shape.length = kNaN;
    shape.boxX = -kInfinity;
    shape.randomDirection = true;
}

// ---- The modules that move particles ----
void SwitchOnForces(ParticleSystem& s)
{
    for (ParticleSystemModule* module : std::initializer_list<ParticleSystemModule*>{
             &s.GetVelocityModule(), &s.GetForceModule(), &s.GetExternalForcesModule(), &s.GetClampVelocityModule()})
        module->enabled = true;
}

// The velocity, force and limit curves in a mode no system knows.
void UnknownForceModes(ParticleSystem& s)
{
    SwitchOnForces(s);
    VelocityModule& velocity = s.GetVelocityModule();
    ForceModule& force = s.GetForceModule();
    ClampVelocityModule& limit = s.GetClampVelocityModule();
    for (MinMaxCurve* curve : {&velocity.x, &velocity.y, &velocity.z, &force.x, &force.y, &force.z, &limit.x, &limit.y,
                               &limit.z, &limit.magnitude})
        curve->minMaxState = 7;
    limit.separateAxis = true;
}

// Values that are not numbers or endless, in world space, drawn every step.
void ForcesNotANumber(ParticleSystem& s)
{
    SwitchOnForces(s);
    VelocityModule& velocity = s.GetVelocityModule();
    velocity.inWorldSpace = true;
    velocity.x.SetScalar(kNaN);
    velocity.y.SetScalar(kInfinity);
    ForceModule& force = s.GetForceModule();
    force.inWorldSpace = true;
    force.randomizePerFrame = true;
    force.y.SetScalar(-kInfinity);
    force.z.SetScalar(kNaN);
    ClampVelocityModule& limit = s.GetClampVelocityModule();
    limit.inWorldSpace = true;
    limit.dampen = kNaN;
    limit.magnitude.SetScalar(kInfinity);
    s.GetExternalForcesModule().multiplier = kNaN;
}

// Prewarmed over the longest lifetime a read keeps, with a velocity and a
// force (a predictable system: the window is synthesised).
void PrewarmedEndlessLifetime(ParticleSystem& s)
{
    s.GetMainSettings().prewarm = true;
    s.GetInitialModule().startLifetime.SetScalar(1e8f);
    s.GetVelocityModule().enabled = true;
    s.GetForceModule().enabled = true;
}

// Prewarmed with an endless cycle.
void PrewarmedEndlessCycle(ParticleSystem& s)
{
    s.GetMainSettings().prewarm = true;
    s.GetMainSettings().lengthInSec = kInfinity;
    s.GetVelocityModule().enabled = true;
}

// Prewarmed at a speed beyond any frame, stepped (its speed limit keeps it
// from the synthesis).
void PrewarmedHugeSpeed(ParticleSystem& s)
{
    s.GetMainSettings().prewarm = true;
    s.GetMainSettings().speed = 1e9f;
    s.GetClampVelocityModule().enabled = true;
}

// ---- Collision and sub-emitters ----
// World collision in medium quality with cells of no size.
void CollisionCellsOfNoSize(ParticleSystem& s)
{
    CollisionModule& collision = s.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.quality = 1;
    collision.voxelSize = 0.0f;
}
// Cells, radius and responses that are not numbers, in low quality.
void CollisionNotANumber(ParticleSystem& s)
{
    CollisionModule& collision = s.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.quality = 2;
    collision.voxelSize = kNaN;
    collision.particleRadius = kNaN;
    collision.bounce = kNaN;
    collision.minKillSpeed = kNaN;
}
// Particles whose positions are not numbers, raycast every frame.
void CollisionAtPositionsNotANumber(ParticleSystem& s)
{
    CollisionModule& collision = s.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    s.GetShapeModule().radius = kNaN;
    s.GetInitialModule().startSpeed.SetScalar(kNaN);
}
// Every slot names the system itself: it stops emitting by itself and plays
// only while it holds particles.
void SubEmitterOfItself(ParticleSystem& s)
{
    SubModule& sub = s.GetSubModule();
    sub.enabled = true;
    sub.subEmitterBirth = sub.subEmitterBirth1 = sub.subEmitterCollision = sub.subEmitterCollision1 =
        sub.subEmitterDeath = sub.subEmitterDeath1 = PPtr<ParticleSystem>(s.GetInstanceID());
}
// A birth and a death sub-emitter drawn as meshes whose renderer names no
// mesh, under a parent that is one of its own sub-emitters.
void SubEmitterMeshesOfNone(ParticleSystem& s)
{
    SubEmitterOfItself(s);
    s.GetSubModule().subEmitterBirth = PPtr<ParticleSystem>();
    if (ParticleSystemRenderer* renderer = DemoParticleRendererOf(s))
        renderer->SetRenderMode(ParticleSystemRenderer::kMesh);
}

// The mesh shape, its mesh one of those below (or none).
template <int Placement>
void MeshShape(ParticleSystem& s)
{
    s.GetShapeModule().type = ShapeModule::kMeshShape;
    s.GetShapeModule().placementMode = Placement;
}

Mesh* AddMesh(DemoDataBuild& build, const std::string& fileName, const char* name,
              const std::vector<Vector3f>& vertices, const std::vector<uint16_t>& indices, int topology)
{
    Mesh* mesh = build.Create<Mesh>();
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName(name);
    mesh->SetVertices(vertices.data(), vertices.size());
    if (!indices.empty())
        mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, topology);
    build.AddObject(fileName, *mesh);
    return mesh;
}

const std::vector<Vector3f> kSquare = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};

Mesh* EmptyMesh(DemoDataBuild& build, const std::string& fileName)
{
    return AddMesh(build, fileName, "Hostile empty mesh", {}, {}, kMeshTriangles);
}
Mesh* PointMesh(DemoDataBuild& build, const std::string& fileName)
{
    return AddMesh(build, fileName, "Hostile point mesh", kSquare, {0, 1, 2, 3}, kMeshPoints);
}
// Two triangles and two degenerate ones.
Mesh* StripMesh(DemoDataBuild& build, const std::string& fileName)
{
    return AddMesh(build, fileName, "Hostile strip mesh", kSquare, {0, 0, 1, 2, 3, 3}, kMeshTriangleStrip);
}
// Three triangles of one point: no area at all.
Mesh* FlatMesh(DemoDataBuild& build, const std::string& fileName)
{
    return AddMesh(build, fileName, "Hostile flat mesh", kSquare, {1, 1, 1, 2, 2, 2, 3, 3, 3}, kMeshTriangles);
}

struct HostileChange
{
    void (*apply)(ParticleSystem&);
    // The mesh the shape module names, made into the same file; none when null.
    Mesh* (*mesh)(DemoDataBuild&, const std::string&);
};

// In the order of kDemoHostileParticles.
const HostileChange kChanges[] = {{&HugeSpeed, nullptr},
                                  {&SpeedNaN, nullptr},
                                  {&EndlessSpeed, nullptr},
                                  {&EndlessCycle, nullptr},
                                  {&LargestCapacity, nullptr},
                                  {&LargestCapacityAtAHugeRate, nullptr},
                                  {&UnknownCurveModes, nullptr},
                                  {&UnknownLookModes, nullptr},
                                  {&LooksNotANumber, nullptr},
                                  {&DamagedShape, nullptr},
                                  {&MeshShape<ShapeModule::kTriangle>, &EmptyMesh},
                                  {&MeshShape<ShapeModule::kVertex>, &PointMesh},
                                  {&MeshShape<ShapeModule::kEdge>, &StripMesh},
                                  {&MeshShape<ShapeModule::kTriangle>, &FlatMesh},
                                  {&UnknownForceModes, nullptr},
                                  {&ForcesNotANumber, nullptr},
                                  {&PrewarmedEndlessLifetime, nullptr},
                                  {&PrewarmedEndlessCycle, nullptr},
                                  {&PrewarmedHugeSpeed, nullptr},
                                  {&CollisionCellsOfNoSize, nullptr},
                                  {&CollisionNotANumber, nullptr},
                                  {&CollisionAtPositionsNotANumber, nullptr},
                                  {&SubEmitterOfItself, nullptr},
                                  {&SubEmitterMeshesOfNone, nullptr}};
} // namespace

const DemoHostileParticles kDemoHostileParticles[] = {
    {"Particles speed 1e9", 1e9f, 5.0f, 1000},
    {"Particles speed NaN", 0.0f, 5.0f, 1000},
    {"Particles speed inf", kInfinity, 5.0f, 1000},
    {"Particles lengthInSec inf", 1.0f, kInfinity, 1000},
    {"Particles maxNumParticles 2^31-1", 1.0f, 5.0f, kLargestCapacity},
    {"Particles maxNumParticles 2^31-1 rate 1e12", 1.0f, 5.0f, kLargestCapacity},
    {"Particles minMaxState 7", 1.0f, 5.0f, 1000},
    {"Particles look modules minMaxState 7, 2^31-1 tiles", 1.0f, 5.0f, 1000},
    {"Particles look modules NaN", 1.0f, 5.0f, 1000},
    {"Particles shape type 12, radius inf", 1.0f, 5.0f, 1000},
    {"Particles mesh shape, empty mesh", 1.0f, 5.0f, 1000},
    {"Particles mesh shape, point mesh", 1.0f, 5.0f, 1000},
    {"Particles mesh shape, strip mesh", 1.0f, 5.0f, 1000},
    {"Particles mesh shape, no area", 1.0f, 5.0f, 1000},
    {"Particles forces minMaxState 7", 1.0f, 5.0f, 1000},
    {"Particles forces NaN", 1.0f, 5.0f, 1000},
    {"Particles prewarm, lifetime 1e8", 1.0f, 5.0f, 1000},
    {"Particles prewarm, lengthInSec inf", 1.0f, kInfinity, 1000},
    {"Particles prewarm, speed 1e9", 1e9f, 5.0f, 1000},
    {"Particles collision voxelSize 0", 1.0f, 5.0f, 1000},
    {"Particles collision NaN", 1.0f, 5.0f, 1000},
    {"Particles collision at NaN positions", 1.0f, 5.0f, 1000},
    {"Particles sub-emitter of itself", 1.0f, 5.0f, 1000, true},
    {"Particles sub-emitter of itself, meshes of none", 1.0f, 5.0f, 1000, true},
};
const int kDemoHostileParticlesCount = sizeof(kDemoHostileParticles) / sizeof(kDemoHostileParticles[0]);
static_assert(sizeof(kChanges) / sizeof(kChanges[0]) == sizeof(kDemoHostileParticles) / sizeof(kDemoHostileParticles[0]),
              "one change per hostile system");

void AddDemoHostileParticleSystems(DemoDataBuild& build, const std::string& fileName)
{
    for (int i = 0; i < kDemoHostileParticlesCount; ++i)
        if (ParticleSystem* system =
                AddDemoParticleSystem(build, fileName, kDemoHostileParticles[i].name, Vector3f(float(i) - 3.0f, 2.0f, 6.0f)))
        {
            kChanges[i].apply(*system);
            if (kChanges[i].mesh != nullptr)
                if (Mesh* mesh = kChanges[i].mesh(build, fileName))
                    system->GetShapeModule().mesh = PPtr<Mesh>(mesh->GetInstanceID());
        }
}

void AddDemoHostileParticles(DemoDataBuild& build) { AddDemoHostileParticleSystems(build, kDemoDataFiles[0].fileName); }
