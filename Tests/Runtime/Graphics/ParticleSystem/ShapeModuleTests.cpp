// Where the shape module starts new particles and where it sends them: each
// shape's positions and directions (balls and half balls, shells, cones,
// the box), random directions, the emitter's matrix and scale, the axis of
// mesh particles; the mesh shape (vertices, edges, triangles of submesh 0
// only, tints, strips, meshes it cannot use, damaged indices, the mesh's
// messages); the triangle pick; the read's limits; the emission box.
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "ParticleTestEnvironment.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
using ParticleShape = ParticleFixture;
const float kTolerance = 1e-5f;
// The statistical bounds below are fractions of this count, so 400 / 8 allows 50 particles either
// way and 400 / 16 asks for more than 25. A much smaller count would let chance break them.
const uint16_t kParticles = 400;

// The system with its shape switched on and the given shape type.
ShapeModule& Shape(ParticleSystem& system, int type)
{
    // MakeSystem leaves the shape switched off, so a test that wants one has to come through here
    // or set enabled itself. The reference is handed back for the caller to set radius, angle and
    // the like before emitting.
    ShapeModule& shape = system.GetShapeModule();
    shape.enabled = true;
    shape.type = type;
    return shape;
}

// count particles born in one burst at the end of the first step: where the
// shape put them, not yet moved.
const ParticleBuffer& Emit(ParticleSystem& system, uint16_t count = kParticles)
{
    // With the rate at 0 from MakeSystem, this burst is the one source of particles, which is why
    // tests can ask for exactly count of them. Fields set on the system before the call, such as
    // the start colour, stay as they are.
    EmissionModule& emission = system.GetEmissionModule();
    emission.burstCountUsed = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstCount[0] = count;
    // Ten seconds is far longer than the 0.02 s step, so no particle dies before the test looks at
    // it.
    system.GetInitialModule().startLifetime.SetScalar(10.0f);
    // Marked stopped first so that Play starts the system over and the burst at time 0 comes round
    // again. This lets a test call Emit several times on one system.
    system.GetRuntime().stopped = true;
    system.Play();
    // Drops what an earlier Emit left behind. Without it a second call for 10 particles could find
    // 20 in the buffer.
    system.Clear(false);
    ParticleSystem::UpdateSystem(system, 0.02f, false);
    // The reference is to the system's own live buffer, so the next Emit on the same system
    // changes what it shows. Copy the values out to keep them.
    return system.GetLiveBuffer();
}

// Distance from the z axis, which is the axis of the cones and their base disks.
float PlanarLength(const Vector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A mesh of the vertices with one submesh per index list.
struct MeshPart
{
    std::vector<uint16_t> indices;
    int topology;
};
// Builds a registered mesh, which a PPtr can then find by instance ID. Each entry of parts becomes
// the submesh of the same number. An empty colours or normals list leaves that channel unset,
// which the tests use to see what a mesh without it does.
Mesh& MakeMesh(const std::vector<Vector3f>& vertices, const std::vector<MeshPart>& parts,
               const std::vector<ColorRGBA8>& colours = {}, const std::vector<Vector3f>& normals = {})
{
    Mesh& mesh = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh.Reset();
    mesh.SetVertices(vertices.data(), vertices.size());
    if (!colours.empty())
        mesh.SetColors32(colours.data(), colours.size());
    if (!normals.empty())
        mesh.SetNormals(normals.data(), normals.size());
    // The number of submeshes is set before the loop, since SetIndices addresses each one by its
    // number. The vertices are already in place by then, so the indices have something to name.
    mesh.SetSubMeshCount(uint32_t(parts.size()));
    for (size_t s = 0; s < parts.size(); ++s)
        mesh.SetIndices(parts[s].indices.data(), uint32_t(parts[s].indices.size()), uint32_t(s), parts[s].topology);
    return mesh;
}

// The mesh shape on mesh, as a load leaves it.
ShapeModule& MeshShape(ParticleSystem& system, Mesh& mesh, int placement)
{
    ShapeModule& shape = Shape(system, ShapeModule::kMeshShape);
    shape.placementMode = placement;
    shape.mesh = PPtr<Mesh>(mesh.GetInstanceID());
    // FinishLoad comes last because it resolves the mesh reference and fills the caches
    // (cachedMesh, meshVertices, meshTriangles, totalArea) that the tests read. Changing mesh or
    // placementMode afterwards calls for another FinishLoad, so call this helper again instead.
    shape.FinishLoad(system, system.GetMainSettings());
    return shape;
}

const std::vector<Vector3f> kUnitTriangle = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
} // namespace

// ---- The shapes ---------------------------------------------------------------------------------------
TEST_F(ParticleShape, EachShapeStartsItsParticlesWhereItsVolumeIs)
{
    // One row per shape: setUp picks the type and sizes, then check is called for each emitted
    // particle with its position and velocity. Sizes a row does not set keep the module's
    // defaults, and the bounds of 1 in some rows rest on a default radius of 1.
    struct Case
    {
        const char* what;
        std::function<void(ShapeModule&)> setUp;
        std::function<void(const Vector3f& p, const Vector3f& v, const char* what)> check;
    };
    const Case cases[] = {
        {"sphere of radius 2",
         [](ShapeModule& s) {
             s.type = ShapeModule::kSphere;
             s.radius = 2.0f;
         },
         [](const Vector3f& p, const Vector3f& v, const char* what) {
             EXPECT_LE(Magnitude(p), 2.0f + kTolerance) << what;
             // Outwards, along the position, at the start speed.
             EXPECT_NEAR(Magnitude(v), 1.0f, kTolerance) << what;
             // Close to the centre the position is too short to give a reliable direction, so the
             // comparison is skipped there. Elsewhere both vectors have length 1, and a dot
             // product of 1 means they point the same way.
             if (Magnitude(p) > 1e-3f)
             {
                 EXPECT_NEAR(Dot(Normalize(p), v), 1.0f, 1e-4f) << what;
             }
         }},
        {"sphere shell",
         [](ShapeModule& s) {
             s.type = ShapeModule::kSphereShell;
             s.radius = 1.5f;
         },
         [](const Vector3f& p, const Vector3f& v, const char* what) {
             // Shell particles all sit at the radius itself, so the position is never near zero
             // and the direction can be compared without a guard.
             EXPECT_NEAR(Magnitude(p), 1.5f, 1e-5f) << what;
             EXPECT_NEAR(Dot(Normalize(p), v), 1.0f, 1e-4f) << what;
         }},
        {"hemisphere",
         [](ShapeModule& s) { s.type = ShapeModule::kHemisphere; },
         [](const Vector3f& p, const Vector3f& v, const char* what) {
             EXPECT_GE(p.z, 0.0f) << what;
             EXPECT_GE(v.z, 0.0f) << what;
             EXPECT_LE(Magnitude(p), 1.0f + kTolerance) << what;
         }},
        {"hemisphere shell",
         [](ShapeModule& s) { s.type = ShapeModule::kHemisphereShell; },
         [](const Vector3f& p, const Vector3f&, const char* what) {
             EXPECT_GE(p.z, 0.0f) << what;
             EXPECT_NEAR(Magnitude(p), 1.0f, 1e-5f) << what;
         }},
        {"cone of angle 0",
         [](ShapeModule& s) {
             s.type = ShapeModule::kCone;
             s.angle = 0.0f;
         },
         [](const Vector3f& p, const Vector3f& v, const char* what) {
             // Cone particles start on the base disk, exactly at z = 0. With an angle of 0 they
             // leave parallel to the axis wherever on the disk they started.
             EXPECT_EQ(p.z, 0.0f) << what;
             EXPECT_LE(PlanarLength(p), 1.0f + kTolerance) << what;
             EXPECT_NEAR(v.x, 0.0f, kTolerance) << what;
             EXPECT_NEAR(v.y, 0.0f, kTolerance) << what;
             EXPECT_NEAR(v.z, 1.0f, kTolerance) << what;
         }},
        {"cone of angle 90",
         [](ShapeModule& s) {
             s.type = ShapeModule::kCone;
             s.angle = 90.0f;
         },
         [](const Vector3f& p, const Vector3f& v, const char* what) {
             // Sideways, outwards through the particle's place on the disk
             // (near the centre cos 90 degrees in floats still shows).
             if (PlanarLength(p) > 0.5f)
             {
                 EXPECT_NEAR(v.z, 0.0f, 1e-6f) << what;
                 EXPECT_NEAR(Dot(Normalize(p), v), 1.0f, 1e-4f) << what;
             }
         }},
        {"cone shell",
         [](ShapeModule& s) {
             s.type = ShapeModule::kConeShell;
             s.radius = 0.5f;
             s.angle = 30.0f;
         },
         [](const Vector3f& p, const Vector3f& v, const char* what) {
             // The shell of a plain cone is the rim of its base disk, hence a fixed distance from
             // the axis and a z of 0.
             EXPECT_NEAR(PlanarLength(p), 0.5f, 1e-6f) << what;
             EXPECT_EQ(p.z, 0.0f) << what;
             // On the rim the tilt is the full angle, whatever the radius. A velocity of length 1
             // tilted by 30 degrees has a z part of cos 30, about 0.866.
             EXPECT_NEAR(v.z, std::cos(30.0f * kPI / 180.0f), 1e-5f) << what;
         }},
        {"box 2 x 4 x 6",
         [](ShapeModule& s) {
             s.type = ShapeModule::kBox;
             s.boxX = 2.0f;
             s.boxY = 4.0f;
             s.boxZ = 6.0f;
         },
         [](const Vector3f& p, const Vector3f& v, const char* what) {
             // The box is centred on the emitter, so each limit is half the size: 2 x 4 x 6
             // reaches 1, 2 and 3 from the middle.
             EXPECT_LE(std::fabs(p.x), 1.0f) << what;
             EXPECT_LE(std::fabs(p.y), 2.0f) << what;
             EXPECT_LE(std::fabs(p.z), 3.0f) << what;
             EXPECT_EQ(v, Vector3f(0.0f, 0.0f, 1.0f)) << what;
         }},
        {"cone volume",
         [](ShapeModule& s) {
             s.type = ShapeModule::kConeVolume;
             s.angle = 0.0f;
             s.length = 3.0f;
         },
         [](const Vector3f& p, const Vector3f& v, const char* what) {
             // At angle 0 the volume is a straight cylinder, so the same radius holds at each
             // height from 0 to the length of 3.
             EXPECT_GE(p.z, 0.0f) << what;
             EXPECT_LE(p.z, 3.0f + kTolerance) << what;
             EXPECT_LE(PlanarLength(p), 1.0f + kTolerance) << what;
             EXPECT_NEAR(v.z, 1.0f, kTolerance) << what;
         }},
        {"cone volume shell",
         [](ShapeModule& s) {
             s.type = ShapeModule::kConeVolumeShell;
             s.angle = 0.0f;
             s.radius = 2.0f;
             s.length = 3.0f;
         },
         [](const Vector3f& p, const Vector3f&, const char* what) {
             // The angle of 0 keeps the wall upright. With a wider angle the distance from the
             // axis would grow with z, and a single expected radius would not do.
             EXPECT_NEAR(PlanarLength(p), 2.0f, 1e-5f) << what;
             EXPECT_GE(p.z, 0.0f) << what;
             EXPECT_LE(p.z, 3.0f + kTolerance) << what;
         }},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeSystem(c.what);
        // The sphere is a placeholder, as each setUp assigns its own type. A new system per row
        // keeps one row's sizes from leaking into the next.
        c.setUp(Shape(system, ShapeModule::kSphere));
        const ParticleBuffer& p = Emit(system);
        // Stops the test if nothing was emitted, since the loop below would pass on an empty
        // buffer without checking anything.
        ASSERT_EQ(p.Count(), kParticles) << c.what;
        for (uint32_t i = 0; i < p.Count(); ++i)
            c.check(p.position[i], p.velocity[i], c.what);
    }
}

TEST_F(ParticleShape, TheVolumesAreFilledNotOnlyTheirMiddles)
{
    // Half of a ball's volume lies beyond 0.79 of its radius; a box's octants all get particles.
    ParticleSystem& ball = MakeSystem("Ball");
    Shape(ball, ShapeModule::kSphere).radius = 1.0f;
    const ParticleBuffer& p = Emit(ball);
    int outer = 0;
    // 0.7937 is the cube root of one half, so an evenly filled ball has about 200 of its 400
    // particles beyond it. Picking the radius itself evenly would crowd the middle and leave only
    // about 83 outside, well below the 150 the check accepts.
    for (uint32_t i = 0; i < p.Count(); ++i)
        outer += Magnitude(p.position[i]) > 0.7937f ? 1 : 0;
    EXPECT_NEAR(outer, kParticles / 2, kParticles / 8);

    ParticleSystem& box = MakeSystem("Box");
    Shape(box, ShapeModule::kBox);
    const ParticleBuffer& q = Emit(box);
    int octants[8] = {};
    // The signs form a three-bit index: x adds 1, y adds 2 and z adds 4. A particle at (-0.2, 0.3,
    // 0.1) goes to octant 6.
    for (uint32_t i = 0; i < q.Count(); ++i)
        ++octants[(q.position[i].x > 0 ? 1 : 0) + (q.position[i].y > 0 ? 2 : 0) + (q.position[i].z > 0 ? 4 : 0)];
    // An even spread gives about 50 particles per octant, so asking for more than 25 leaves room
    // for chance but still catches an octant that is missed or thin.
    for (int count : octants)
        EXPECT_GT(count, kParticles / 16);
}

// Two halves: a box with random directions must send particles backwards too, while a cone with
// the same switch must keep them within its angle.
TEST_F(ParticleShape, ARandomDirectionLeavesEveryWayButAConesStaysInside)
{
    ParticleSystem& box = MakeSystem("Box");
    Shape(box, ShapeModule::kBox).randomDirection = true;
    const ParticleBuffer& p = Emit(box);
    int backwards = 0;
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        EXPECT_NEAR(Magnitude(p.velocity[i]), 1.0f, 1e-5f);
        // Without the switch a box sends everything along +z and this count stays 0. Directions
        // spread evenly over the sphere give about 200, so the bound of 100 is a loose one.
        backwards += p.velocity[i].z < 0.0f ? 1 : 0;
    }
    EXPECT_GT(backwards, kParticles / 4);

    ParticleSystem& cone = MakeSystem("Cone");
    ShapeModule& shape = Shape(cone, ShapeModule::kCone);
    shape.angle = 20.0f;
    shape.randomDirection = true;
    const ParticleBuffer& q = Emit(cone);
    // Within 20 degrees of the axis the z part of a unit velocity is at least cos 20, about 0.94.
    // The small allowance covers rounding at the edge.
    for (uint32_t i = 0; i < q.Count(); ++i)
        EXPECT_GE(q.velocity[i].z, std::cos(20.0f * kPI / 180.0f) - 1e-5f);
}

TEST_F(ParticleShape, AWorldSpaceEmitterTurnsTheShapeAndALocalOneScalesIt)
{
    // Turned 90 degrees about x: the emitter's z points down in the world.
    ParticleSystem& world = MakeSystem("World");
    world.GetMainSettings().moveWithTransform = false;
    Transform& turned = *FindComponent<Transform>(world.GetGameObject());
    // The quaternion for a turn of 90 degrees holds the sine and cosine of 45 degrees, both
    // sqrt(0.5). About x this carries +z to -y, which is why the velocity is expected at y = -1.
    const float half = std::sqrt(0.5f);
    turned.SetRotation(Quaternionf(half, 0.0f, 0.0f, half));
    turned.SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    Shape(world, ShapeModule::kCone).angle = 0.0f;
    // Scaled by 2 and simulated in its own space: the shape is twice as wide.
    ParticleSystem& local = MakeSystem("Local");
    FindComponent<Transform>(local.GetGameObject())->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    Shape(local, ShapeModule::kCone).angle = 0.0f;
    // The burst is set by hand here instead of through Emit, so that one Frame runs the whole
    // update for both systems with the transforms set above.
    for (ParticleSystem* system : {&world, &local})
    {
        system->GetEmissionModule().burstCountUsed = 1;
        system->GetEmissionModule().burstCount[0] = kParticles;
    }
    Frame(0.02f);
    const ParticleBuffer& p = world.GetLiveBuffer();
    ASSERT_EQ(p.Count(), kParticles);
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        // The unit disk lies in the world's x-z plane around the emitter.
        const Vector3f offset = p.position[i] - Vector3f(5.0f, 0.0f, 0.0f);
        EXPECT_NEAR(offset.y, 0.0f, 1e-5f);
        EXPECT_LE(Magnitude(offset), 1.0f + 1e-5f);
        // The cone has an angle of 0, so the whole velocity lies along the emitter's turned axis.
        // The position's offset from x = 5 shows the disk was turned and moved as well.
        EXPECT_NEAR(p.velocity[i].y, -1.0f, 1e-5f);
    }
    const ParticleBuffer& q = local.GetLiveBuffer();
    ASSERT_EQ(q.Count(), kParticles);
    float widest = 0.0f;
    for (uint32_t i = 0; i < q.Count(); ++i)
    {
        // The upper bound of 2 alone would also pass for an unscaled disk of radius 1. Requiring
        // the widest particle to lie beyond 1.5 shows that the scale was really applied.
        widest = std::fmax(widest, PlanarLength(q.position[i]));
        EXPECT_LE(PlanarLength(q.position[i]), 2.0f + 1e-5f);
        EXPECT_EQ(q.position[i].z, 0.0f);
    }
    EXPECT_GT(widest, 1.5f);
}

// Calls ApplyShapeSample on a buffer filled by hand, so no system, emission or random draw decides
// the result. The expected axes agree with crossing z with the direction, or with the offset where
// that cross is zero, or else with plain y.
TEST_F(ParticleShape, MeshParticlesTurnAboutAnAxisAcrossTheirDirection)
{
    const struct
    {
        // As a worked case, z crossed with the direction (0, 2, 0) is (-2, 0, 0), which normalises
        // to (-1, 0, 0). With the direction along z and an offset of (3, 0, 0), z crossed with the
        // offset gives (0, 3, 0) and so the axis (0, 1, 0).
        Vector3f direction, moved, axis;
    } cases[] = {
        // Both crosses are zero: about y.
        {Vector3f(0, 0, 1), Vector3f(0, 0, 5), Vector3f(0, 1, 0)},
        {Vector3f(0, 2, 0), Vector3f(0, 0, 5), Vector3f(-1, 0, 0)},
        // Along z, but moved off the axis: across the offset.
        {Vector3f(0, 0, 1), Vector3f(3, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 1), Vector3f(0, -3, 0), Vector3f(1, 0, 0)},
    };
    for (const auto& c : cases)
    {
        ParticleBuffer buffer;
        buffer.SetUsesAxisOfRotation();
        buffer.SetCount(1);
        buffer.position[0] = Vector3f(0, 0, 0);
        buffer.velocity[0] = Vector3f(0, 0, 1);
        ParticleRandom random(1);
        // An identity matrix and a scale of 1 leave the sample as it is, so the position must come
        // out exactly equal to the offset passed in.
        ApplyShapeSample(Matrix4x4f(), Vector3f(1, 1, 1), buffer, 0, c.moved, c.direction, random, false);
        EXPECT_NEAR(buffer.axisOfRotation[0].x, c.axis.x, kTolerance) << c.direction.y << c.moved.x;
        EXPECT_NEAR(buffer.axisOfRotation[0].y, c.axis.y, kTolerance) << c.direction.y << c.moved.x;
        EXPECT_NEAR(buffer.axisOfRotation[0].z, c.axis.z, kTolerance) << c.direction.y << c.moved.x;
        EXPECT_EQ(buffer.position[0], c.moved);
    }
}

// MakeSystem gives both systems the same seed, and the positions must then match bit for bit, not
// just closely. Code that draws an extra random number in one run but not the other breaks this.
TEST_F(ParticleShape, TheSameSeedStartsTheSameParticles)
{
    std::vector<Vector3f> runs[2];
    for (std::vector<Vector3f>& run : runs)
    {
        ParticleSystem& system = MakeSystem();
        Shape(system, ShapeModule::kSphere);
        const ParticleBuffer& p = Emit(system, 20);
        // Copied out because the buffer belongs to its system, while the comparison needs both
        // runs side by side after the loop.
        run.assign(p.position.begin(), p.position.end());
    }
    EXPECT_TRUE(runs[0] == runs[1]);
}

// ---- The mesh ------------------------------------------------------------------------------------------------
TEST_F(ParticleShape, TriangleSurfacesOfSubmeshZeroOnly)
{
    // Submesh 0 at z = 0, submesh 1 far away at z = 5.
    const std::vector<Vector3f> vertices = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
                                            Vector3f(0, 0, 5), Vector3f(1, 0, 5), Vector3f(0, 1, 5)};
    Mesh& mesh = MakeMesh(vertices, {{{0, 1, 2}, kMeshTriangles}, {{3, 4, 5}, kMeshTriangles}});
    ParticleSystem& system = MakeSystem();
    ShapeModule& shape = MeshShape(system, mesh, ShapeModule::kTriangle);
    EXPECT_EQ(shape.meshTriangles.size(), 1u);
    // All six vertices are cached although one triangle is, so the indices of a cached triangle
    // keep the mesh's own numbering.
    EXPECT_EQ(shape.meshVertices.size(), 6u);
    // A right triangle with two sides of 1 has an area of 0.5. Counting submesh 1 as well would
    // give 1.
    EXPECT_NEAR(shape.totalArea, 0.5f, 1e-6f);
    const ParticleBuffer& p = Emit(system);
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        const Vector3f& q = p.position[i];
        EXPECT_EQ(q.z, 0.0f) << i;
        EXPECT_GE(q.x, -kTolerance) << i;
        EXPECT_GE(q.y, -kTolerance) << i;
        // The long side of the triangle is the line x + y = 1, so together with the two checks
        // above this puts the point inside it.
        EXPECT_LE(q.x + q.y, 1.0f + kTolerance) << i;
    }
}

// The same mesh is used twice, first with particles spread along its three edges and then with
// particles placed on its corners.
TEST_F(ParticleShape, EdgesAndVerticesOfTheMesh)
{
    Mesh& mesh = MakeMesh(kUnitTriangle, {{{0, 1, 2}, kMeshTriangles}});
    ParticleSystem& edges = MakeSystem("Edges");
    MeshShape(edges, mesh, ShapeModule::kEdge);
    const ParticleBuffer& p = Emit(edges);
    int onEdge[3] = {};
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        const Vector3f& q = p.position[i];
        // Named after the axis an edge runs along: y is 0 on the edge along x, and x is 0 on the
        // edge along y. A particle right at a corner counts for two edges.
        const bool onX = std::fabs(q.y) < kTolerance, onY = std::fabs(q.x) < kTolerance;
        const bool onDiagonal = std::fabs(q.x + q.y - 1.0f) < kTolerance;
        EXPECT_TRUE(onX || onY || onDiagonal) << q.x << " " << q.y;
        onEdge[0] += onX;
        onEdge[1] += onY;
        onEdge[2] += onDiagonal;
    }
    // Drawing edges evenly gives about 133 each. Drawing them by length gives about 117 for each
    // short side and 166 for the diagonal, so the bound of 80 holds either way and still catches
    // an edge that is skipped.
    for (int count : onEdge)
        EXPECT_GT(count, kParticles / 5);

    ParticleSystem& corners = MakeSystem("Vertices");
    MeshShape(corners, mesh, ShapeModule::kVertex);
    const ParticleBuffer& q = Emit(corners);
    // Compared exactly, without a tolerance, because a corner is taken as it stands and not
    // blended from several vertices.
    for (uint32_t i = 0; i < q.Count(); ++i)
        EXPECT_TRUE(q.position[i] == kUnitTriangle[0] || q.position[i] == kUnitTriangle[1] ||
                    q.position[i] == kUnitTriangle[2])
            << i;
}

TEST_F(ParticleShape, VertexColoursAndNormalsOfTheMeshReachTheParticles)
{
    // The three corners share one colour and one normal, so blending across the triangle gives the
    // same value wherever a particle lands. The normal has length 2 on purpose, to show that it is
    // normalised.
    const std::vector<ColorRGBA8> colours(3, ColorRGBA8(255, 0, 128, 255));
    const std::vector<Vector3f> normals(3, Vector3f(0, 0, 2));
    Mesh& mesh = MakeMesh(kUnitTriangle, {{{0, 1, 2}, kMeshTriangles}}, colours, normals);
    ParticleSystem& system = MakeSystem();
    // Traced through the formula below: red (256 x 255) >> 8 = 255, green (1 x 255) >> 8 = 0, blue
    // (129 x 200) >> 8 = 100 and alpha (256 x 100) >> 8 = 100.
    system.GetInitialModule().startColor.maxColor = ColorRGBA8(255, 255, 200, 100);
    MeshShape(system, mesh, ShapeModule::kTriangle);
    const ParticleBuffer& p = Emit(system, 20);
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        // ((1 + sampled) x particle) >> 8 channel by channel.
        EXPECT_EQ(p.color[i].GetUInt32(), ColorRGBA8(255, 0, 100, 100).GetUInt32()) << i;
        // Along the normal, normalised, at the start speed.
        EXPECT_NEAR(p.velocity[i].z, 1.0f, kTolerance) << i;
    }
    // Without colours and normals: white (the particle keeps its colour) and no direction.
    Mesh& plain = MakeMesh(kUnitTriangle, {{{0, 1, 2}, kMeshTriangles}});
    ParticleSystem& bare = MakeSystem("Bare");
    bare.GetInitialModule().startColor.maxColor = ColorRGBA8(10, 20, 30, 40);
    MeshShape(bare, plain, ShapeModule::kVertex);
    const ParticleBuffer& q = Emit(bare, 5);
    for (uint32_t i = 0; i < q.Count(); ++i)
    {
        // White leaves a colour alone because (256 x c) >> 8 is c again. Adding 1 to the sample is
        // what makes 255 act as a full 1.
        EXPECT_EQ(q.color[i].GetUInt32(), ColorRGBA8(10, 20, 30, 40).GetUInt32()) << i;
        // A usable mesh without normals gives a velocity of zero. That differs from a mesh the
        // shape cannot use, where the particles keep their start velocity along z.
        EXPECT_EQ(q.velocity[i], Vector3f(0, 0, 0)) << i;
    }
}

TEST_F(ParticleShape, AStripIsReadAsItsTrianglesAndOtherTopologiesEmitNothing)
{
    // A strip of two triangles making the unit square, and one degenerate triangle.
    const std::vector<Vector3f> square = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    // The five indices spell the triangles 0-1-2, 1-2-3 and 2-3-3. The last names vertex 3 twice
    // and has no area, so two remain with 0.5 each.
    Mesh& strip = MakeMesh(square, {{{0, 1, 2, 3, 3}, kMeshTriangleStrip}});
    ParticleSystem& stripped = MakeSystem("Strip");
    ShapeModule& shape = MeshShape(stripped, strip, ShapeModule::kTriangle);
    EXPECT_EQ(shape.meshTriangles.size(), 2u);
    EXPECT_NEAR(shape.totalArea, 1.0f, 1e-6f);
    const ParticleBuffer& p = Emit(stripped);
    bool upperHalf = false;
    for (uint32_t i = 0; i < p.Count(); ++i)
    {
        EXPECT_LE(std::fmax(p.position[i].x, p.position[i].y), 1.0f + kTolerance);
        // The first triangle ends at x + y = 1. A particle past 1.1 must come from the second one,
        // which shows that the strip was read beyond its first three indices.
        upperHalf = upperHalf || p.position[i].x + p.position[i].y > 1.1f;
    }
    EXPECT_TRUE(upperHalf);

    // Points, lines and an empty mesh: the particles keep their start values.
    Mesh& points = MakeMesh(square, {{{0, 1, 2, 3}, kMeshPoints}});
    Mesh& lines = MakeMesh(square, {{{0, 1, 2, 3}, kMeshLines}});
    Mesh& empty = MakeMesh({}, {});
    for (Mesh* mesh : {&points, &lines, &empty})
    {
        ParticleSystem& system = MakeSystem("Unusable");
        // One system goes through all three placements in turn. This works because MeshShape
        // reloads the shape and Emit clears the particles of the round before.
        for (int placement : {ShapeModule::kVertex, ShapeModule::kEdge, ShapeModule::kTriangle})
        {
            MeshShape(system, *mesh, placement);
            const ParticleBuffer& q = Emit(system, 10);
            ASSERT_EQ(q.Count(), 10u);
            for (uint32_t i = 0; i < q.Count(); ++i)
            {
                // The origin and a velocity of 1 along z are what particles start with before a
                // shape touches them. The particles are still born; it is the placement that is
                // left out.
                EXPECT_EQ(q.position[i], Vector3f(0, 0, 0));
                EXPECT_EQ(q.velocity[i], Vector3f(0, 0, 1));
            }
        }
    }
    EXPECT_EQ(MeshShape(MakeSystem("Points"), points, ShapeModule::kVertex).cachedMesh, nullptr);
}

// Triangle indices are used to look up vertices, so one that is out of range would read past the
// vertex data. The cache has to check them itself, as the index bytes can change after the mesh
// took them.
TEST_F(ParticleShape, TrianglesNamingVerticesTheMeshLacksAreLeftOut)
{
    const std::vector<Vector3f> vertices = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
                                            Vector3f(0, 0, 1)};
    Mesh& mesh = MakeMesh(vertices, {{{0, 1, 2, 0, 2, 3, 1, 2, 3}, kMeshTriangles}});
    // Damaged after the mesh checked it: the second triangle's last index
    // and the third's first now name vertices 4 and 60000.
    Mesh::IndexBuffer& bytes = mesh.GetIndexBuffer();
    // The mesh has vertices 0 to 3, so 4 is the first number out of range and 60000 is far beyond
    // it. Together they test the exact limit as well as a wild value.
    const uint16_t damaged[2] = {4, 60000};
    // Indices are two bytes wide and counted from the submesh's first byte. Entry 5 ends the
    // triangle 0-2-3 and entry 6 begins the triangle 1-2-3.
    std::memcpy(bytes.data() + mesh.GetSubMeshes()[0].firstByte + 5 * 2, &damaged[0], 2);
    std::memcpy(bytes.data() + mesh.GetSubMeshes()[0].firstByte + 6 * 2, &damaged[1], 2);
    ParticleSystem& system = MakeSystem();
    ShapeModule& shape = MeshShape(system, mesh, ShapeModule::kTriangle);
    // An assertion rather than an expectation, because the next line reads element 0 and must not
    // run on an empty list.
    ASSERT_EQ(shape.meshTriangles.size(), 1u);
    EXPECT_EQ(shape.meshTriangles[0].indices[2], 2);
    const ParticleBuffer& p = Emit(system);
    // Vertex 3, the one at z = 1, belongs to the two dropped triangles alone, so any height above
    // 0 would mean one of them was still in use.
    for (uint32_t i = 0; i < p.Count(); ++i)
        EXPECT_EQ(p.position[i].z, 0.0f);
}

// Follows the caches through the mesh's life: filled on load, refreshed after kOnDidModifyMesh,
// and emptied when the mesh is destroyed.
TEST_F(ParticleShape, TheMeshsMessagesRebuildOrDropTheCaches)
{
    Mesh& mesh = MakeMesh(kUnitTriangle, {{{0, 1, 2}, kMeshTriangles}});
    ParticleSystem& system = MakeSystem();
    ShapeModule& shape = MeshShape(system, mesh, ShapeModule::kVertex);
    ASSERT_EQ(shape.cachedMesh, &mesh);
    // Moved to z = 2 and told: the caches follow.
    const std::vector<Vector3f> raised = {Vector3f(0, 0, 2), Vector3f(1, 0, 2), Vector3f(0, 1, 2)};
    mesh.SetVertices(raised.data(), raised.size());
    mesh.NotifyObjectUsers(kOnDidModifyMesh);
    // Emit does not call FinishLoad, so a z of 2 shows that the caches were refreshed after the
    // vertices changed. Stale caches would still give 0.
    const ParticleBuffer& p = Emit(system, 10);
    for (uint32_t i = 0; i < p.Count(); ++i)
        EXPECT_EQ(p.position[i].z, 2.0f);

    // Gone: the shape emits nothing more and the particles keep their start values.
    DestroyEngineObject(&mesh);
    // cachedMesh is a plain pointer to the object just destroyed, so it has to be cleared before
    // anything emits again. The mesh reference in this test is dead from here on too.
    EXPECT_EQ(shape.cachedMesh, nullptr);
    EXPECT_FALSE(shape.meshListener.IsInList());
    const ParticleBuffer& q = Emit(system, 10);
    ASSERT_EQ(q.Count(), 10u);
    for (uint32_t i = 0; i < q.Count(); ++i)
    {
        EXPECT_EQ(q.position[i], Vector3f(0, 0, 0));
        EXPECT_EQ(q.velocity[i], Vector3f(0, 0, 1));
    }
}

// A PPtr built from an instance ID takes any number, so it can name an object of another class,
// here the system's own game object. Loading must notice this and leave the cache empty and the
// listener unlinked.
TEST_F(ParticleShape, AReferenceToSomethingElseIsNoMesh)
{
    ParticleSystem& system = MakeSystem();
    ShapeModule& shape = Shape(system, ShapeModule::kMeshShape);
    shape.mesh = PPtr<Mesh>(system.GetGameObject().GetInstanceID());
    shape.FinishLoad(system, system.GetMainSettings());
    EXPECT_EQ(shape.cachedMesh, nullptr);
    EXPECT_FALSE(shape.meshListener.IsInList());
    // Looks at the last of the three particles, which should still sit at the origin because no
    // mesh placed it.
    EXPECT_EQ(Emit(system, 3).position[2], Vector3f(0, 0, 0));
}

// ---- The triangle pick ------------------------------------------------------------------------------------------
TEST_F(ParticleShape, ThePickFindsTheTriangleAWalkOfTheRunningSumsStopsAt)
{
    // Triangles of many sizes: the cache sorts them largest first.
    std::vector<Vector3f> vertices;
    // Holds three indices per triangle and shares no vertices, 900 in all, which fits well within
    // 16 bits.
    std::vector<uint16_t> indices;
    ParticleRandom sizes(3);
    for (uint16_t t = 0; t < 300; ++t)
    {
        // Each triangle has two sides of length s and so an area of s x s / 2. The 0.01 keeps that
        // area above zero even for a draw of 0.
        const float s = 0.01f + RandomWordToFloat(sizes.Get());
        vertices.push_back(Vector3f(0, 0, float(t)));
        vertices.push_back(Vector3f(s, 0, float(t)));
        vertices.push_back(Vector3f(0, s, float(t)));
        for (int k = 0; k < 3; ++k)
            indices.push_back(uint16_t(3 * t + k));
    }
    Mesh& mesh = MakeMesh(vertices, {{indices, kMeshTriangles}});
    ParticleSystem& system = MakeSystem();
    const ShapeModule& shape = MeshShape(system, mesh, ShapeModule::kTriangle);
    ASSERT_EQ(shape.meshTriangles.size(), 300u);
    // The order matters to the checks below, since both the pick and the walk return positions in
    // this sorted list and not the mesh's triangle numbers.
    for (size_t t = 1; t < shape.meshTriangles.size(); ++t)
        ASSERT_GE(shape.meshTriangles[t - 1].area, shape.meshTriangles[t].area);
    // The plain, slow answer to compare with: the first triangle whose running sum reaches the
    // target, or 0 if none does. With areas 3, 2 and 1, a target of 3 gives 0, 3.5 gives 1 and 7
    // gives 0.
    auto walk = [&](float target) {
        float sum = 0.0f;
        for (uint32_t t = 0; t < shape.meshTriangles.size(); ++t)
            if ((sum += shape.meshTriangles[t].area) >= target)
                return t;
        return 0u;
    };
    ParticleRandom targets(9);
    for (int k = 0; k < 2000; ++k)
    {
        const float target = (1.0f - RandomWordToFloat(targets.Get())) * shape.totalArea;
        // Compared exactly, so PickTriangle has to agree with sums added in list order in single
        // precision. Adding them in another order could round differently and shift a target near
        // a border to the neighbouring triangle.
        EXPECT_EQ(shape.PickTriangle(target), walk(target)) << target;
    }
    // The edges of the range: 0 and -1 stop at the first triangle, and twice the total is never
    // reached, so the walk falls back to 0.
    for (float target : {0.0f, shape.totalArea, shape.totalArea * 2.0f, -1.0f})
        EXPECT_EQ(shape.PickTriangle(target), walk(target)) << target;
}

// ---- The read's limits --------------------------------------------------------------------------------------------
TEST_F(ParticleShape, TheReadBringsTheShapeIntoRange)
{
    // Writes a system with marker values, swaps them in the bytes for values out of range and
    // reads the result into another system. The limits are thus tested on the way in, as for
    // stored data.
    ParticleSystem& system = MakeSystem();
    ShapeModule& shape = system.GetShapeModule();
    // Markers to find the stored values by; each module clamps its own after the write.
    shape.type = 0x5EED0001;
    shape.placementMode = 0x5EED0002;
    shape.angle = 1111.5f;
    shape.radius = 1112.5f;
    shape.length = 1113.5f;
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(system, bytes));
    std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    // Replaces the first place where the bytes of from occur, at any offset, and says whether it
    // found one. Both values must have the same size, hence the int32_t casts below.
    auto patch = [&raw](auto from, auto to) {
        for (size_t i = 0; i + sizeof(from) <= raw.size(); ++i)
            if (std::memcmp(raw.data() + i, &from, sizeof(from)) == 0)
            {
                std::memcpy(raw.data() + i, &to, sizeof(to));
                return true;
            }
        return false;
    };
    // Each patch is asserted because a marker that was not found would leave the marker itself in
    // the data, and the test would then check something else.
    ASSERT_TRUE(patch(int32_t(0x5EED0001), int32_t(12)));
    ASSERT_TRUE(patch(int32_t(0x5EED0002), int32_t(-3)));
    ASSERT_TRUE(patch(1111.5f, 120.0f));
    ASSERT_TRUE(patch(1112.5f, 0.0f));
    ASSERT_TRUE(patch(1113.5f, -2.0f));
    // A separate system receives the data, so the values checked below come from the read and are
    // not left over from the system that was written.
    ParticleSystem& copy = MakeSystem("Copy");
    bytes.assign(raw.data(), raw.data() + raw.size());
    ReadObjectFromVector(copy, bytes);
    const ShapeModule& read = copy.GetShapeModule();
    // Each value lands on the nearest one allowed: 12 becomes 9, -3 becomes 0, 120 degrees become
    // 90, a radius of 0 becomes 0.01 and a length of -2 becomes 0.
    EXPECT_EQ(read.type, 9);
    EXPECT_EQ(read.placementMode, 0);
    EXPECT_EQ(read.angle, 90.0f);
    EXPECT_EQ(read.radius, 0.01f);
    EXPECT_EQ(read.length, 0.0f);
}

// ---- The emission box -----------------------------------------------------------------------------------------------
TEST_F(ParticleShape, TheEmissionBoxIsTheShapeWidenedByTravel)
{
    // For the cone volume these give 2 + 3 x 0.5 = 3.5 sideways, from the base radius and the
    // slanted length, and 3 x 0.866, about 2.6, in height.
    const float sin30 = 0.5f, cos30 = std::cos(30.0f * kPI / 180.0f);
    const struct
    {
        const char* what;
        int type;
        bool randomDirection;
        // Scale widens the shape but not the travel. A unit box scaled by 2 in x reaches 1 there,
        // while its z end is 0.5 plus the unscaled travel of 1.
        Vector3f scale;
        // Two distances a particle may travel, and the box must hold both. For the sphere, 1 and 3
        // give 2 + 3 = 5. The row with -4 expects the same box as +4, so distance counts and not
        // its sign.
        float travel1, travel2;
        Vector3f min, max;
    } cases[] = {
        {"sphere", ShapeModule::kSphere, false, Vector3f(1, 1, 1), 0.0f, 0.0f, Vector3f(-2, -2, -2), Vector3f(2, 2, 2)},
        {"sphere travelling", ShapeModule::kSphere, false, Vector3f(1, 1, 1), 1.0f, 3.0f, Vector3f(-5, -5, -5),
         Vector3f(5, 5, 5)},
        {"hemisphere", ShapeModule::kHemisphere, false, Vector3f(1, 1, 1), 0.0f, 1.0f, Vector3f(-3, -3, 0),
         Vector3f(3, 3, 3)},
        // The base disk, then at most sin 30 sideways and 1 forward per unit of travel.
        {"cone", ShapeModule::kCone, false, Vector3f(1, 1, 1), 0.0f, 4.0f, Vector3f(-2 - 4 * sin30, -2 - 4 * sin30, 0),
         Vector3f(2 + 4 * sin30, 2 + 4 * sin30, 4)},
        {"cone, random direction", ShapeModule::kCone, true, Vector3f(1, 1, 1), 0.0f, -4.0f,
         Vector3f(-2 - 4 * sin30, -2 - 4 * sin30, 0), Vector3f(2 + 4 * sin30, 2 + 4 * sin30, 4)},
        {"box scaled", ShapeModule::kBox, false, Vector3f(2, 1, 1), 0.0f, 1.0f, Vector3f(-1, -0.5f, -0.5f),
         Vector3f(1, 0.5f, 1.5f)},
        {"box, random direction", ShapeModule::kBox, true, Vector3f(1, 1, 1), 0.0f, 1.0f, Vector3f(-1.5f, -1.5f, -1.5f),
         Vector3f(1.5f, 1.5f, 1.5f)},
        {"cone volume", ShapeModule::kConeVolume, false, Vector3f(1, 1, 1), 0.0f, 0.0f,
         Vector3f(-2 - 3 * sin30, -2 - 3 * sin30, 0), Vector3f(2 + 3 * sin30, 2 + 3 * sin30, 3 * cos30)},
        {"mesh without a mesh", ShapeModule::kMeshShape, false, Vector3f(1, 1, 1), 0.0f, 1.0f, Vector3f(-1, -1, -1),
         Vector3f(1, 1, 1)},
    };
    for (const auto& c : cases)
    {
        // A module on its own, without a system, is enough here because the box is worked out from
        // the shape's fields and the arguments. The mesh row therefore has no mesh and shrinks to
        // a point plus the travel.
        ShapeModule shape;
        shape.type = c.type;
        shape.radius = 2.0f;
        shape.angle = 30.0f;
        shape.length = 3.0f;
        shape.randomDirection = c.randomDirection;
        // Starts far away from all the expected boxes, so a calculation that grew the box it was
        // given instead of replacing it would fail.
        MinMaxAABB box(Vector3f(100, 100, 100), Vector3f(200, 200, 200));
        shape.CalculateProceduralBounds(box, c.scale, c.travel1, c.travel2);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(box.m_Min[axis], c.min[axis], 1e-5f) << c.what << " " << axis;
            EXPECT_NEAR(box.m_Max[axis], c.max[axis], 1e-5f) << c.what << " " << axis;
        }
    }
}

TEST_F(ParticleShape, TheAnalyticBoxTakesTheShapesBoxForTheLongestTravel)
{
    ParticleSystem& system = MakeSystem();
    // Three seconds at speed 2 make a longest travel of 6 units. MakeSystem has switched the shape
    // off, so the first box is a bare line along z.
    system.GetInitialModule().startLifetime.SetScalar(3.0f);
    system.GetInitialModule().startSpeed.SetScalar(2.0f);
    MinMaxAABB box;
    system.CalculateAnalyticBounds(box);
    // From the origin along z for 6 units.
    EXPECT_EQ(box.m_Min, Vector3f(0, 0, 0));
    EXPECT_EQ(box.m_Max, Vector3f(0, 0, 6));
    // With the sphere on, particles may leave in all directions, so each side lies at the radius
    // of 1 plus the travel of 6, which is 7.
    Shape(system, ShapeModule::kSphere).radius = 1.0f;
    system.CalculateAnalyticBounds(box);
    EXPECT_EQ(box.m_Min, Vector3f(-7, -7, -7));
    EXPECT_EQ(box.m_Max, Vector3f(7, 7, 7));
}
