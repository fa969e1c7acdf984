// The five primitive game objects.
#include <algorithm>

#include "FiltersTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Runtime/Filters/CreatePrimitive.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/BuiltinResourceManager.h"

namespace
{
// Every test here starts with live objects standing for the five meshes and the material, each
// under the name it is looked up by, so the pointer CreatePrimitive ends up with can be compared
// with a known one.
class Primitives : public FiltersFixture
{
protected:
    void SetUp() override
    {
        FiltersFixture::SetUp();
        defaultMaterial = &MakeBuiltinMaterial("Default-Diffuse.mat");
        for (const char* name : {"New-Sphere.fbx", "New-Capsule.fbx", "New-Cylinder.fbx", "Cube.fbx", "New-Plane.fbx"})
            MakeBuiltinMesh(name);
        // Has to come last: it maps only the names that MakeBuiltinMaterial and MakeBuiltinMesh
        // have already recorded, and a resource without a recorded object resolves to instance ID
        // 0.
        RegisterBuiltins();
    }
    Material* defaultMaterial = nullptr;
};

// Goes through the resource manager's own lookup, so the expected mesh is found by class and name
// just as it was registered.
Object* Builtin(int classID, const char* name)
{
    return GetBuiltinResourceManager().GetResource(classID, name);
}
}

TEST_F(Primitives, EachKindHasItsNameComponentsAndMesh)
{
    struct Case
    {
        int32_t kind;
        const char* name;
        const char* collider;
        const char* mesh;
    };
    const Case cases[] = {
        {kPrimitiveSphere, "Sphere", "SphereCollider", "New-Sphere.fbx"},
        {kPrimitiveCapsule, "Capsule", "CapsuleCollider", "New-Capsule.fbx"},
        {kPrimitiveCylinder, "Cylinder", "CapsuleCollider", "New-Cylinder.fbx"},
        {kPrimitiveCube, "Cube", "BoxCollider", "Cube.fbx"},
        {kPrimitivePlane, "Plane", "MeshCollider", "New-Plane.fbx"},
    };
    for (const Case& c : cases)
    {
        GameObject* gameObject = CreatePrimitive(c.kind);
        ASSERT_NE(gameObject, nullptr) << c.kind;
        EXPECT_STREQ(gameObject->GetName(), c.name);
        EXPECT_TRUE(gameObject->IsActive());
        // The comparison covers order as well as presence: the collider sits between the
        // MeshFilter and the MeshRenderer.
        EXPECT_EQ(ComponentClassNames(*gameObject),
                  std::vector<std::string>({"Transform", "MeshFilter", c.collider, "MeshRenderer"}))
            << c.kind;
        Object* mesh = Builtin(Mesh::kClassID, c.mesh);
        EXPECT_EQ(FindComponent<MeshFilter>(*gameObject)->GetSharedMeshPPtr().Resolve(), mesh) << c.kind;
        MeshRenderer& renderer = *FindComponent<MeshRenderer>(*gameObject);
        EXPECT_EQ(renderer.GetSharedMesh().Resolve(), mesh) << c.kind;
        // An assertion rather than an expectation, because the next line reads material 0.
        ASSERT_EQ(renderer.GetMaterialCount(), 1);
        EXPECT_EQ(renderer.GetMaterialPPtr(0).Resolve(), defaultMaterial) << c.kind;
    }
}

TEST_F(Primitives, KindsOutsideTheTableCreateNothing)
{
    // Counting live objects before and after shows that a refused kind leaves no half-built game
    // object behind.
    const int before = CountLiveObjects();
    EXPECT_EQ(CreatePrimitive(5), nullptr);
    EXPECT_EQ(CreatePrimitive(-1), nullptr);
    EXPECT_EQ(CountLiveObjects(), before);
}

namespace
{
// The steps logged after the add machinery finished with the collider.
std::vector<std::string> StepsAfterAdd(const std::string& collider)
{
    const std::vector<std::string>& log = TestLog();
    // The entry comes from TestCollider::FinishLoad, which logs the class name, "awake" and the
    // mode. The first match is taken, so callers clear the log before they create anything.
    std::vector<std::string>::const_iterator added = std::find(log.begin(), log.end(), collider + " awake 4");
    // The marker itself is left out. The result is empty both when nothing follows the marker and
    // when the marker was never logged.
    return added == log.end() ? std::vector<std::string>() : std::vector<std::string>(added + 1, log.end());
}
}

TEST_F(Primitives, CubeAndPlaneCollidersAreResetAndAwokenAfterTheMesh)
{
    for (int32_t kind : {kPrimitiveCube, kPrimitivePlane})
    {
        TestLog().clear();
        CreatePrimitive(kind);
        const std::string collider = kind == kPrimitiveCube ? "BoxCollider" : "MeshCollider";
        // For the cube the log after "BoxCollider awake 4" must read "BoxCollider reset",
        // "BoxCollider resetWithContext", "BoxCollider awake 0": a second awake, with mode 0,
        // closes the sequence.
        EXPECT_EQ(StepsAfterAdd(collider),
                  std::vector<std::string>({collider + " reset", collider + " resetWithContext", collider + " awake 0"}))
            << kind;
    }
}

TEST_F(Primitives, CapsulesAndCylindersGetHeightTwoAndSpheresKeepTheirCollider)
{
    for (int32_t kind : {kPrimitiveCapsule, kPrimitiveCylinder})
    {
        // Both kinds use a CapsuleCollider and StepsAfterAdd stops at the first marker, so without
        // this the cylinder's pass would also return the steps logged for the capsule.
        TestLog().clear();
        GameObject& gameObject = *CreatePrimitive(kind);
        EXPECT_EQ(static_cast<TestCollider*>(FindComponentOfClass(gameObject, kCapsuleColliderID))->height, 2.0f);
        // The text comes from RecordingColliders, where std::to_string prints a float with six
        // decimals. A single entry also means that these colliders get no second reset or awake.
        EXPECT_EQ(StepsAfterAdd("CapsuleCollider"), std::vector<std::string>({"capsule height 2.000000"})) << kind;
    }

    TestLog().clear();
    GameObject& sphere = *CreatePrimitive(kPrimitiveSphere);
    EXPECT_EQ(static_cast<TestCollider*>(FindComponentOfClass(sphere, kSphereColliderID))->height, 1.0f);
    EXPECT_EQ(StepsAfterAdd("SphereCollider"), std::vector<std::string>());
}

TEST_F(Primitives, AMissingBuiltinMeshOrMaterialLeavesNull)
{
    // Drops what SetUp registered, so the lookups for the mesh and the material find nothing and
    // the references must hold instance ID 0.
    GetBuiltinResourceManager().Clear();
    LogCapture log;
    GameObject& cube = *CreatePrimitive(kPrimitiveCube);
    EXPECT_EQ(FindComponent<MeshFilter>(cube)->GetSharedMeshPPtr().GetInstanceID(), 0);
    EXPECT_EQ(FindComponent<MeshRenderer>(cube)->GetMaterialPPtr(0).GetInstanceID(), 0);
}

TEST_F(Primitives, APrimitiveRendererRegistersAtTheNextPass)
{
    GameObject& cube = *CreatePrimitive(kPrimitiveCube);
    MeshRenderer& renderer = *FindComponent<MeshRenderer>(cube);
    // Creation only queues the renderer. Registration is left to UpdateAllDirtyRenderers, which is
    // why it is checked after that call and not before.
    EXPECT_TRUE(renderer.IsInDirtyList());
    Renderer::UpdateAllDirtyRenderers();
    EXPECT_TRUE(renderer.IsRegistered());
}
