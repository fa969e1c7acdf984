// The colliders: where the shape goes (own static shape, a rigidbody's
// actor, a parent's), enabling, triggers and ray casts, scaled dimensions,
// the fit to a mesh, the continuous-collision hulls, mesh colliders' shared
// and private cooked meshes, and bad dimensions.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "DynamicsTestEnvironment.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/DynamicsRegistration.h"
#include "Runtime/Dynamics/Kit/BulletCooking.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/CreatePrimitive.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using ColliderTest = DynamicsFixture;

// Adds the component by its class name and returns it as T. The cast is unchecked and relies on
// that name creating a T. A failure is reported with EXPECT because the fatal ASSERT macros work
// only in functions that return void.
template <class T>
T& AddCollider(GameObject& gameObject)
{
    std::string error;
    Component* added = AddComponentByName(gameObject, T::GetClassStringStatic(), error);
    EXPECT_NE(added, nullptr) << error;
    return *static_cast<T*>(added);
}

// The position is set before the caller adds a collider, so the first shape is already made in the
// right place. Scale and parent are left to the caller.
GameObject& MakeObject(const char* name, const Vector3f& position)
{
    GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
    FindComponent<Transform>(gameObject)->SetPosition(position);
    return gameObject;
}

// A closed unit cube about the origin, as eight corners and twelve triangles.
Mesh& MakeCubeMesh()
{
    Mesh& mesh = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh.Reset();
    Vector3f corners[8];
    // The bits of the index choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
    // binary 101, so it lies at (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    // Two triangles per side, in the order z, y, x, with the negative side first. They are all
    // wound alike, so the cross product of a triangle's first two edges points out of the cube: 0,
    // 2, 1 gives (0, 0, -1). Keep that when changing an index, or the surface is no longer
    // consistently oriented.
    const std::uint16_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    mesh.SetVertices(corners, 8);
    mesh.SetIndices(faces, 36, 0, kMeshTriangles);
    mesh.RecalculateBounds();
    return mesh;
}

// The real cooking, keeping which kit meshes were made and which let go.
class CountingCookingKit : public PhysicsCookingKit
{
public:
    // The kit installs itself globally for as long as it lives, so it must exist before the first
    // mesh is cooked or that mesh goes unrecorded. The destructor puts the Bullet kit back,
    // whatever was installed before. Meshes that outlive this object can still be released there,
    // since Bullet made them.
    CountingCookingKit() { SetPhysicsSDK(this); }
    ~CountingCookingKit() override { SetPhysicsSDK(&GetBulletCookingKit()); }
    bool CookConvexMesh(const KitConvexMeshDesc& desc, MemoryStream& stream) override
    {
        return Real().CookConvexMesh(desc, stream);
    }
    bool CookTriangleMesh(const KitTriangleMeshDesc& desc, MemoryStream& stream) override
    {
        return Real().CookTriangleMesh(desc, stream);
    }
    KitMesh* CreateConvexMesh(MemoryStream& stream) override { return Made(Real().CreateConvexMesh(stream)); }
    KitMesh* CreateTriangleMesh(MemoryStream& stream) override { return Made(Real().CreateTriangleMesh(stream)); }
    // Released notes the pointer first and then hands back the real kit, which does the releasing.
    // The order matters because the mesh may not be used afterwards.
    void ReleaseTriangleMesh(KitMesh& mesh) override { Released(mesh).ReleaseTriangleMesh(mesh); }
    void ReleaseConvexMesh(KitMesh& mesh) override { Released(mesh).ReleaseConvexMesh(mesh); }

    // Looks for the address only. The recorded pointers may refer to meshes that are already gone,
    // so they are compared and not dereferenced.
    bool WasReleased(const KitMesh* mesh) const
    {
        return std::find(released.begin(), released.end(), mesh) != released.end();
    }
    std::vector<const KitMesh*> made;
    std::vector<const KitMesh*> released;

private:
    static PhysicsCookingKit& Real() { return GetBulletCookingKit(); }
    KitMesh* Made(KitMesh* mesh)
    {
        made.push_back(mesh);
        return mesh;
    }
    PhysicsCookingKit& Released(const KitMesh& mesh)
    {
        released.push_back(&mesh);
        return Real();
    }
};

// Casts straight down for up to 100 units with all layer bits set. A miss gives -1, which no real
// hit can return because distances are not negative.
float HitDistanceDown(const Vector3f& from)
{
    RaycastHit hit;
    return GetPhysicsManager().Raycast(Ray(from, Vector3f(0.0f, -1.0f, 0.0f)), 100.0f, hit, 0xFFFFFFFFu)
               ? hit.distance
               : -1.0f;
}
} // namespace

TEST_F(ColliderTest, AColliderWithoutBodyIsStaticAndOneOnABodyOrItsChildSitsOnTheActorAtItsRelativePose)
{
    GameObject& wall = MakeObject("Wall", Vector3f(0.0f, 0.0f, 5.0f));
    BoxCollider& box = AddCollider<BoxCollider>(wall);
    ASSERT_NE(box.GetShape(), nullptr);
    // A shape without an actor is how these tests recognise a static collider; the shape itself
    // must still exist.
    EXPECT_EQ(box.GetShape()->GetActor(), nullptr);
    EXPECT_EQ(box.GetRigidbody(), nullptr);

    Rigidbody& body = MakeBody("Crate", Vector3f(1.0f, 2.0f, 3.0f));
    GameObject& child = MakeObject("Handle", Vector3f(1.0f, 3.0f, 3.0f));
    // Parenting keeps the world position: the child stays at y 3 under a body at y 2, which makes
    // its local offset 1. Were 3 taken as local, the centre checked below would be at 5.
    FindComponent<Transform>(child)->SetParent(&TransformOf(body));
    SphereCollider& handle = AddCollider<SphereCollider>(child);
    EXPECT_EQ(handle.GetRigidbody(), &body);
    EXPECT_EQ(handle.GetShape()->GetActor(), body.GetActor());
    // One metre above the body's origin, in the body's frame.
    Vector3f low, high;
    handle.GetShape()->GetWorldBounds(low, high);
    EXPECT_NEAR((low.y + high.y) * 0.5f, 3.0f, 1e-4f);

    // Re-parented under another body: the shape moves to that body's actor.
    Rigidbody& other = MakeBody("Barrel", Vector3f(-4.0f, 0.0f, 0.0f));
    FindComponent<Transform>(child)->SetParent(&TransformOf(other));
    EXPECT_EQ(handle.GetRigidbody(), &other);
    // The old actor must lose the shape as well as the new one gain it, or the handle would
    // collide in two places.
    EXPECT_EQ(body.GetActor()->GetShapeCount(), 0);
    EXPECT_EQ(other.GetActor()->GetShapeCount(), 1);
}

// More shapes than the stack list holds: the colliders are gathered on the
// heap, and every one is made again, or let go, all the same.
TEST_F(ColliderTest, ABodyOfManyShapesRemakesAndReleasesThemAll)
{
    const int kShapes = 300;
    Rigidbody& body = MakeBody("Crate", Vector3f::zero);
    std::vector<Collider*> colliders;
    for (int i = 0; i < kShapes; ++i)
    {
        // Lays the parts out in rows of 20 at a spacing of one unit. The integer division gives
        // the row, so part 45 lands at (5, 2).
        GameObject& child = MakeObject("Part", Vector3f(float(i % 20), float(i / 20), 0.0f));
        FindComponent<Transform>(child)->SetParent(&TransformOf(body));
        colliders.push_back(&AddCollider<BoxCollider>(child));
    }
    ASSERT_EQ(body.GetActor()->GetShapeCount(), kShapes);
    // Changing the detection mode makes the body's shapes again, so the count must come out the
    // same, with none lost or doubled.
    body.SetCollisionDetectionMode(1);
    EXPECT_EQ(body.GetActor()->GetShapeCount(), kShapes);
    for (Collider* collider : colliders)
        EXPECT_EQ(collider->GetRigidbody(), &body);
    // Only the Rigidbody component is destroyed. The children and their colliders live on, so the
    // stored pointers can still be asked for their shapes.
    DestroyObjectChecked(&body);
    for (Collider* collider : colliders)
        EXPECT_EQ(collider->GetShape(), nullptr);
}

TEST_F(ColliderTest, ABodyThatIsInactiveOrPassedOverLeavesTheColliderStatic)
{
    Rigidbody& body = MakeBody("Crate", Vector3f::zero);
    GameObject& child = MakeObject("Handle", Vector3f::zero);
    FindComponent<Transform>(child)->SetParent(&TransformOf(body));
    BoxCollider& box = AddCollider<BoxCollider>(child);
    ASSERT_EQ(box.GetRigidbody(), &body);
    // The body being removed is passed over: the shape becomes static.
    box.Create(&body);
    // The collider keeps a shape, but it has left the actor although the body still exists and is
    // still the parent.
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetShape()->GetActor(), nullptr);
    EXPECT_EQ(body.GetActor()->GetShapeCount(), 0);
    // Here no body is passed to be ignored, so the null result comes from the body's object being
    // inactive.
    body.GetGameObject().Deactivate(0);
    EXPECT_EQ(box.FindAttachedRigidbody(nullptr), nullptr);
}

TEST_F(ColliderTest, DisablingReleasesTheShapeEnablingMakesItAgainAndEnablingTwiceDoesNothing)
{
    BoxCollider& box = AddCollider<BoxCollider>(MakeObject("Wall", Vector3f::zero));
    // Counted with the wall's own shape already in the scene, so disabling must bring it to one
    // less and enabling back to exactly this.
    const int before = GetDynamicsScene()->GetStaticShapeCount();
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->GetStaticShapeCount(), before - 1);
    box.SetEnabled(true);
    // The pointer is kept to show that a second enable leaves the very same shape in place. The
    // count alone would not notice a shape released and made again.
    KitShape* made = box.GetShape();
    ASSERT_NE(made, nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(box.GetShape(), made);
    EXPECT_EQ(GetDynamicsScene()->GetStaticShapeCount(), before);
}

TEST_F(ColliderTest, ATriggerIsNotHitByRaysWhileTheManagerSaysRaysMissTriggers)
{
    GameObject& zone = MakeObject("Zone", Vector3f::zero);
    BoxCollider& box = AddCollider<BoxCollider>(zone);
    box.SetIsTrigger(true);
    // The default box is one unit high, so its top is at 0.5 and a ray from y 10 meets it after
    // 9.5. Triggers are hit while the manager's flag is still on.
    EXPECT_NEAR(HitDistanceDown(Vector3f(0.0f, 10.0f, 0.0f)), 9.5f, 1e-3f);

    // The flag counts for shapes whose trigger state is set after it.
    physics->SetRaycastsHitTriggers(false);
    EXPECT_NEAR(HitDistanceDown(Vector3f(0.0f, 10.0f, 0.0f)), 9.5f, 1e-3f);
    // Setting the trigger state again, though it is already true, is what makes the shape take up
    // the manager's flag. The ray above still hit because the flag alone does not touch existing
    // shapes.
    box.SetIsTrigger(true);
    EXPECT_EQ(HitDistanceDown(Vector3f(0.0f, 10.0f, 0.0f)), -1.0f);
    // An ordinary collider is hit whatever the flag says, and the flag is still off here.
    box.SetIsTrigger(false);
    EXPECT_NEAR(HitDistanceDown(Vector3f(0.0f, 10.0f, 0.0f)), 9.5f, 1e-3f);
    // The flag belongs to the manager, not to this collider, so it is turned on again before the
    // test ends.
    physics->SetRaycastsHitTriggers(true);
}

TEST_F(ColliderTest, ScaledDimensionsFollowTheTransformsScale)
{
    GameObject& ball = MakeObject("Ball", Vector3f::zero);
    // A sphere cannot be stretched along one axis, so the largest scale counts: the default radius
    // 0.5 times 3 gives 1.5.
    FindComponent<Transform>(ball)->SetLocalScale(Vector3f(1.0f, 3.0f, 1.0f));
    SphereCollider& sphere = AddCollider<SphereCollider>(ball);
    EXPECT_FLOAT_EQ(sphere.GetScaledRadius(), 0.5f * 3.0f);

    GameObject& pill = MakeObject("Pill", Vector3f(10.0f, 0.0f, 0.0f));
    FindComponent<Transform>(pill)->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    CapsuleCollider& capsule = AddCollider<CapsuleCollider>(pill);
    // Direction 0 lays the capsule along x. The radius is scaled by 2, from 0.25 to 0.5, while the
    // height still follows the y scale, even though y is no longer the capsule's long axis.
    capsule.SetDirection(0);
    capsule.SetRadius(0.25f);
    capsule.SetHeight(3.0f);
    EXPECT_FLOAT_EQ(capsule.GetScaledRadius(), 0.5f);
    // From the y scale (1): 3 less the two caps of radius 0.5.
    EXPECT_FLOAT_EQ(capsule.GetScaledHeight(), 2.0f);
    // Lying along x: its bounds reach 1.5 each way in x, 0.5 in y.
    const AABB bounds = capsule.GetBounds();
    // Half of the straight part, 1.0, plus one cap of 0.5 gives 1.5.
    EXPECT_NEAR(bounds.m_Extent.x, 1.5f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extent.y, 0.5f, 1e-4f);

    // A radius of at least half the height: a sphere-like capsule.
    capsule.SetRadius(1.0f);
    // The scaled radius is now 2, and 3 less two caps of 2 would be -1. The height is held at a
    // tiny positive value instead, so the shape never gets a negative length.
    EXPECT_FLOAT_EQ(capsule.GetScaledHeight(), 1e-5f);
}

TEST_F(ColliderTest, ABoxFitsTheMeshBoundsOrTheUnitCubeWithNothingToFit)
{
    GameObject& fitted = MakeObject("Fitted", Vector3f::zero);
    Mesh& mesh = MakeCubeMesh();
    // The bounds are set by hand to differ from the cube's vertices, which shows that the fit
    // reads the mesh's stored bounds. The extent is half the size, so (0.5, 1, 0.5) becomes a box
    // of (1, 2, 1).
    mesh.SetLocalAABB(AABB(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.5f, 1.0f, 0.5f)));
    std::string error;
    MeshFilter* filter = static_cast<MeshFilter*>(AddComponentByName(fitted, "MeshFilter", error));
    ASSERT_NE(filter, nullptr) << error;
    filter->SetSharedMesh(PPtr<Mesh>(&mesh));
    BoxCollider& box = AddCollider<BoxCollider>(fitted);
    box.ResetWithContext();
    EXPECT_EQ(box.GetSize(), Vector3f(1.0f, 2.0f, 1.0f));
    EXPECT_EQ(box.GetCenter(), Vector3f(0.0f, 1.0f, 0.0f));

    BoxCollider& bare = AddCollider<BoxCollider>(MakeObject("Bare", Vector3f::zero));
    // A size other than the default is set first, so that finding (1, 1, 1) afterwards proves that
    // the reset wrote it.
    bare.SetSize(Vector3f(3.0f, 3.0f, 3.0f));
    bare.ResetWithContext();
    EXPECT_EQ(bare.GetSize(), Vector3f(1.0f, 1.0f, 1.0f));
}

// The module's install gives the primitives a setter that reaches the capsule.
TEST_F(ColliderTest, TheModulesPrimitiveSetterGivesACapsuleItsHeight)
{
    kDynamicsModule.install();
    ASSERT_TRUE(IsPrimitiveCollidersInstalled());
    CapsuleCollider& capsule = AddCollider<CapsuleCollider>(MakeObject("Pill", Vector3f::zero));
    GetPrimitiveColliders().SetCapsuleColliderHeight(capsule, 2.0f);
    EXPECT_EQ(capsule.GetHeight(), 2.0f);
    BoxCollider& box = AddCollider<BoxCollider>(MakeObject("Crate", Vector3f::zero));
    // The setter takes any component, so it must leave one that is not a capsule alone: the box
    // keeps its size.
    GetPrimitiveColliders().SetCapsuleColliderHeight(box, 2.0f);
    EXPECT_EQ(box.GetSize(), Vector3f::one);
    // The installed setter is global, so it is cleared to keep it from reaching beyond this test.
    SetPrimitiveColliders(nullptr);
}

TEST_F(ColliderTest, TheContinuousCollisionHullsHaveTheirVertexAndTriangleCounts)
{
    GameObject& gameObject = MakeObject("Shapes", Vector3f::zero);
    // The counts fit closed surfaces, where vertices - edges + triangles = 2 and there are three
    // edges to every two triangles: 8 - 18 + 12 for the box, 6 - 12 + 8 for the sphere, 10 - 24 +
    // 16 for the capsule. A change to one count needs a matching change to the other.
    struct
    {
        Collider* collider;
        std::size_t vertices, triangles;
    } cases[] = {{&AddCollider<BoxCollider>(gameObject), 8, 12},
                 {&AddCollider<SphereCollider>(gameObject), 6, 8},
                 {&AddCollider<CapsuleCollider>(gameObject), 10, 16}};
    for (const auto& c : cases)
    {
        CCDSkeleton skeleton;
        ASSERT_TRUE(c.collider->CreateCCDSkeleton(0.5f, skeleton));
        EXPECT_EQ(skeleton.vertices.size(), c.vertices);
        // Triangles are stored as a flat list of vertex indices, three to each.
        EXPECT_EQ(skeleton.triangles.size(), 3 * c.triangles);
        // Closed: every edge is shared by exactly two triangles.
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
        for (std::size_t t = 0; t < skeleton.triangles.size(); t += 3)
            for (int e = 0; e < 3; ++e)
            {
                std::uint32_t a = skeleton.triangles[t + e], b = skeleton.triangles[t + (e + 1) % 3];
                // The smaller index goes first, so two triangles that walk the same edge in
                // opposite directions count under one key. A triangle 4, 2, 7 adds to (2,4), (2,7)
                // and (4,7).
                edges[std::make_pair(std::min(a, b), std::max(a, b))]++;
            }
        for (const auto& edge : edges)
            EXPECT_EQ(edge.second, 2);
    }
}

TEST_F(ColliderTest, UnscaledMeshCollidersShareOneCookedMeshAndAScaledOneOwnsItsOwn)
{
    Mesh& mesh = MakeCubeMesh();
    MeshCollider& first = AddCollider<MeshCollider>(MakeObject("A", Vector3f::zero));
    MeshCollider& second = AddCollider<MeshCollider>(MakeObject("B", Vector3f(5.0f, 0.0f, 0.0f)));
    first.SetSharedMesh(PPtr<Mesh>(&mesh));
    second.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(first.GetKitMesh(), nullptr);
    EXPECT_EQ(first.GetKitMesh(), second.GetKitMesh());
    EXPECT_TRUE(first.UsesSharedMesh());
    KitMesh* shared = first.GetKitMesh();
    // The shared mesh is kept by the Mesh's collision data, not by the collider that first asked
    // for it, so it must survive that collider and go on serving the second.
    DestroyObjectChecked(&first.GetGameObject());
    EXPECT_EQ(mesh.GetCollisionMeshData().GetCachedTriangleMesh(), shared);
    EXPECT_EQ(second.GetKitMesh(), shared);

    GameObject& big = MakeObject("Big", Vector3f(-5.0f, 0.0f, 0.0f));
    // The scale is set before the collider is added, and a scale other than 1 rules the shared
    // mesh out: the collider cooks a mesh of its own.
    FindComponent<Transform>(big)->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    MeshCollider& scaled = AddCollider<MeshCollider>(big);
    scaled.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(scaled.GetKitMesh(), nullptr);
    EXPECT_NE(scaled.GetKitMesh(), shared);
    EXPECT_FALSE(scaled.UsesSharedMesh());
    // The scaled copy is twice as tall: a ray from above lands on y 1.
    EXPECT_NEAR(HitDistanceDown(Vector3f(-5.0f, 10.0f, 0.0f)), 9.0f, 1e-3f);

    // Disabled: no shape from mesh changes.
    scaled.SetEnabled(false);
    // The new mesh is accepted while the collider is disabled, but no shape may come of it until
    // the collider is enabled again.
    scaled.SetSharedMesh(PPtr<Mesh>(&MakeCubeMesh()));
    EXPECT_EQ(scaled.GetShape(), nullptr);
}

// A scaled collider's own cooked mesh goes when a new scale cooks another,
// when a return to scale 1 takes the shared mesh again, and when the
// collider goes; the shared mesh stays with the mesh throughout.
TEST_F(ColliderTest, AScaledColliderLetsGoOfItsOwnMeshWhenItCooksAnotherOrGoes)
{
    // Declared first, so it records all the cooking below and, as the earliest local, is destroyed
    // last.
    CountingCookingKit kit;
    Mesh& mesh = MakeCubeMesh();
    MeshCollider& plain = AddCollider<MeshCollider>(MakeObject("Plain", Vector3f::zero));
    plain.SetSharedMesh(PPtr<Mesh>(&mesh));
    const KitMesh* shared = plain.GetKitMesh();
    ASSERT_NE(shared, nullptr);

    GameObject& big = MakeObject("Big", Vector3f(5.0f, 0.0f, 0.0f));
    Transform& transform = *FindComponent<Transform>(big);
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    MeshCollider& scaled = AddCollider<MeshCollider>(big);
    scaled.SetSharedMesh(PPtr<Mesh>(&mesh));
    const KitMesh* first = scaled.GetKitMesh();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, shared);
    // The scaled collider got its mesh beside the shared one, so nothing has been let go yet.
    EXPECT_TRUE(kit.released.empty());

    // Changing the scale reaches the collider at once: its mesh is cooked again without any
    // further call.
    transform.SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    const KitMesh* second = scaled.GetKitMesh();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, shared);
    // The whole list is compared, so the first private mesh must have been released exactly once
    // and nothing else with it.
    EXPECT_EQ(kit.released, std::vector<const KitMesh*>{first});

    transform.SetLocalScale(Vector3f::one);
    EXPECT_EQ(scaled.GetKitMesh(), shared);
    EXPECT_TRUE(scaled.UsesSharedMesh());
    EXPECT_TRUE(kit.WasReleased(second));

    // Leaving scale 1 again gives the collider another mesh of its own, so that its destruction
    // has something to release.
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    const KitMesh* third = scaled.GetKitMesh();
    DestroyObjectChecked(&big);
    EXPECT_TRUE(kit.WasReleased(third));
    DestroyObjectChecked(&plain.GetGameObject());
    // Both colliders are gone by now, and the shared mesh is still not released because the Mesh's
    // cache holds it.
    EXPECT_FALSE(kit.WasReleased(shared));
    EXPECT_EQ(mesh.GetCollisionMeshData().GetCachedTriangleMesh(), shared);
}

// A disabled mesh collider makes no shape, whatever moves or scales.
TEST_F(ColliderTest, ADisabledMeshColliderGetsNoShapeFromTransformChanges)
{
    Mesh& mesh = MakeCubeMesh();
    GameObject& gameObject = MakeObject("Off", Vector3f::zero);
    MeshCollider& collider = AddCollider<MeshCollider>(gameObject);
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(collider.GetShape(), nullptr);
    collider.SetEnabled(false);
    ASSERT_EQ(collider.GetShape(), nullptr);
    Transform& transform = *FindComponent<Transform>(gameObject);
    // Moves first, then scales away from 1 and back, so a plain pose change and the switches
    // between a private and the shared mesh are all tried while disabled.
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    transform.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    transform.SetLocalScale(Vector3f::one);
    EXPECT_EQ(collider.GetShape(), nullptr);
    // The collider was only dormant: enabling makes a shape again from the mesh it kept.
    collider.SetEnabled(true);
    EXPECT_NE(collider.GetShape(), nullptr);
}

TEST_F(ColliderTest, ToggledConvexAndLoadedAgainSwapsTheShapesKind)
{
    Mesh& mesh = MakeCubeMesh();
    MeshCollider& collider = AddCollider<MeshCollider>(MakeObject("A", Vector3f::zero));
    collider.SetSharedMesh(PPtr<Mesh>(&mesh));
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->GetType(), kKitShapeTriangleMesh);
    collider.SetConvex(true);
    // The kind is checked only once the flag is set and loading has been finished again, so a
    // convex shape must have replaced the triangle one by then.
    collider.FinishLoad(0);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->GetType(), kKitShapeConvexMesh);
}

TEST_F(ColliderTest, BadDimensionsAndPosesGiveTheirMessagesAndNoShape)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        // Each block has its own capture, opened before the bad value is set, so a message from
        // one block cannot satisfy the check of another.
        LogCapture log;
        BoxCollider& box = AddCollider<BoxCollider>(MakeObject("Negative", Vector3f::zero));
        // One negative axis is enough to have the whole box refused.
        box.SetSize(Vector3f(1.0f, -2.0f, 1.0f));
        EXPECT_EQ(box.GetShape(), nullptr);
        EXPECT_TRUE(log.Contains("This collider has some illegal parameters. Choose 'Reset' in the component popup "
                                 "menu to fix it."));
    }
    {
        LogCapture log;
        SphereCollider& sphere = AddCollider<SphereCollider>(MakeObject("NotANumber", Vector3f::zero));
        sphere.SetRadius(nan);
        EXPECT_EQ(sphere.GetShape(), nullptr);
        EXPECT_TRUE(log.Contains("This collider has some illegal parameters."));
    }
    {
        LogCapture log;
        Rigidbody& body = MakeBody("Crate", Vector3f::zero);
        BoxCollider& box = AddCollider<BoxCollider>(body.GetGameObject());
        // Here the size is good and the centre is bad, so a different message is expected: it is
        // the shape's pose that gets refused. The step that follows shows that the NaN did not
        // spread to the body.
        box.SetCenter(Vector3f(nan, 0.0f, 0.0f));
        EXPECT_TRUE(log.Contains("Invalid parameter because it was infinity or nan."));
        physics->FixedUpdate();
        EXPECT_TRUE(IsFinite(body.GetActor()->GetGlobalPosition()));
    }
}

// A zero rotation (damaged data can leave one on a transform) never reaches
// the kit, where normalising it gives NaN: the pose is refused with the
// message, on a static shape, a capsule's and a body's shape alike.
TEST_F(ColliderTest, AZeroRotationIsRefusedAndTheShapeStaysFinite)
{
    const Quaternionf zero(0.0f, 0.0f, 0.0f, 0.0f);
    // The lambda returns void, so ASSERT may be used in it. A failure there leaves only this call,
    // and the colliders after it are still checked; the trace tells which one failed.
    const auto check = [&](Collider& collider, Transform& transform) {
        SCOPED_TRACE(collider.GetClassName());
        ASSERT_NE(collider.GetShape(), nullptr);
        LogCapture log;
        // The rotation is written silently and the collider is then told by hand, so the message
        // in the log comes from the collider's own handling of the change.
        transform.SetLocalRotationWithoutNotification(zero);
        collider.TransformChanged(int(0x80000003u));
        EXPECT_TRUE(log.Contains("Invalid parameter because it was infinity or nan."));
        Vector3f low, high;
        collider.GetShape()->GetWorldBounds(low, high);
        // The shape must still have usable bounds after the refusal, so the zero rotation may not
        // have reached it.
        EXPECT_TRUE(IsFinite(low) && IsFinite(high));
    };
    GameObject& wall = MakeObject("Wall", Vector3f(0.0f, 0.0f, 5.0f));
    check(AddCollider<BoxCollider>(wall), *FindComponent<Transform>(wall));
    GameObject& post = MakeObject("Post", Vector3f(3.0f, 0.0f, 0.0f));
    check(AddCollider<CapsuleCollider>(post), *FindComponent<Transform>(post));
    Rigidbody& body = MakeBody("Crate", Vector3f(1.0f, 2.0f, 3.0f));
    check(AddCollider<BoxCollider>(body.GetGameObject()), TransformOf(body));
    // A simulation step is run on top, because a bad pose on the body's shape could otherwise show
    // only once the actor moves.
    physics->FixedUpdate();
    EXPECT_TRUE(IsFinite(body.GetActor()->GetGlobalPosition()));
}

TEST_F(ColliderTest, ABoxFallsOntoAMeshGroundAndRestsOnIt)
{
    Mesh& mesh = MakeCubeMesh();
    // The ground cube is one unit high and centred at -1.5, so its top is at -1. The crate's
    // centre rests half a unit above that, at -0.5.
    GameObject& ground = MakeObject("Ground", Vector3f(0.0f, -1.5f, 0.0f));
    FindComponent<Transform>(ground)->SetLocalScale(Vector3f(20.0f, 1.0f, 20.0f));
    AddCollider<MeshCollider>(ground).SetSharedMesh(PPtr<Mesh>(&mesh));
    Rigidbody& body = MakeBody("Crate", Vector3f(0.0f, 2.0f, 0.0f));
    AddCollider<BoxCollider>(body.GetGameObject());
    // The crate falls 2.5 units from y 2, and the steps must cover both the fall and the settling.
    // The tolerance of 0.02 leaves room for a slight overlap or gap at the contact.
    Steps(150);
    EXPECT_NEAR(body.GetPosition().y, -0.5f, 0.02f);
}
