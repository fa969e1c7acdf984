// The built-in meshes the data builder writes into "ovana default resources":
// read back from the folder the real tool wrote for this build, through the
// persistent manager's path remap and the built-in resource manager as the
// player starts them, and checked for shape, normals and winding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DataTools/DataBuilder/BuiltinMeshes.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/CreatePrimitive.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The extent is half the size, measured from the centre: 0.5 means one unit across, and the
// plane's 5, 0, 5 is a flat 10 by 10.
struct ExpectedShape
{
    const char* name;
    Vector3f extent;
};

// Each "New-" shape has the bounds of its namesake; the cube has no such twin.
const ExpectedShape kShapes[] = {
    {"Cube.fbx", Vector3f(0.5f, 0.5f, 0.5f)},     {"Sphere.fbx", Vector3f(0.5f, 0.5f, 0.5f)},
    {"Cylinder.fbx", Vector3f(0.5f, 1.0f, 0.5f)}, {"Plane.fbx", Vector3f(5.0f, 0.0f, 5.0f)},
    {"Capsule.fbx", Vector3f(0.5f, 1.0f, 0.5f)},  {"New-Sphere.fbx", Vector3f(0.5f, 0.5f, 0.5f)},
    {"New-Cylinder.fbx", Vector3f(0.5f, 1.0f, 0.5f)}, {"New-Plane.fbx", Vector3f(5.0f, 0.0f, 5.0f)},
    {"New-Capsule.fbx", Vector3f(0.5f, 1.0f, 0.5f)},
};

class BuiltinMeshes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the first Load, which reads the written file through this remap.
        m_Manager.SetPathRemap(kBuiltinResourcesPath, std::string(OVANA_DEMO_DATA_FOLDER) + "/ovana default resources");
        RegisterBuiltinResources();
    }
    void TearDown() override { GetBuiltinResourceManager().Clear(); }

    // The cast relies on the mesh class ID in the request. Callers check for null, so that a
    // missing shape is reported by its test.
    Mesh* Load(const char* name)
    {
        return static_cast<Mesh*>(GetBuiltinResourceManager().GetResource(Mesh::kClassID, name));
    }

    // Declared first: the loaded objects go after the manager.
    ObjectSweep m_Sweep;
    PathNamePersistentManager m_Manager{0, 2};
};

// A failed ASSERT leaves only this helper, so the calling test records the failure and carries on.
void ExpectUnitNormals(Mesh& mesh)
{
    auto normals = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal);
    ASSERT_NE(normals.pointer, nullptr);
    for (std::uint32_t v = 0; v < mesh.GetVertexCount(); ++v)
        ASSERT_NEAR(Magnitude(normals[v]), 1.0f, 1e-5f) << mesh.GetName() << " " << v;
}
} // namespace

// A corner needs a separate vertex for each face it touches, as the normals differ: 6 faces of 4
// corners make 24 vertices, and 6 faces of 2 triangles make 36 indices.
TEST_F(BuiltinMeshes, TheWrittenCubeLoadsWith24VerticesAnd36Indices)
{
    // Started before the load, so that messages from reading the file are caught and reported at
    // the end.
    LogCapture log;
    Mesh* cube = Load("Cube.fbx");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetVertexCount(), 24u);
    ASSERT_EQ(cube->GetSubMeshCount(), 1);
    EXPECT_EQ(cube->GetSubMeshes()[0].indexCount, 36u);
    EXPECT_EQ(cube->GetSubMeshes()[0].topology, kMeshTriangles);
    // The cube's bounds are compared exactly, while the loop over all shapes allows for rounding.
    EXPECT_EQ(cube->GetLocalAABB(), AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    EXPECT_EQ(cube->GetSubMeshes()[0].localAABB, cube->GetLocalAABB());
    ExpectUnitNormals(*cube);
    for (const CapturedLog& message : log.Messages())
        ADD_FAILURE() << message.message;
}

TEST_F(BuiltinMeshes, EveryShapeLoadsWithItsBoundsAndFacesOutwards)
{
    for (const ExpectedShape& shape : kShapes)
    {
        Mesh* mesh = Load(shape.name);
        ASSERT_NE(mesh, nullptr) << shape.name;
        EXPECT_TRUE(CompareApproximately(mesh->GetLocalAABB().m_Center, Vector3f(0, 0, 0))) << shape.name;
        EXPECT_TRUE(CompareApproximately(mesh->GetLocalAABB().m_Extent, shape.extent)) << shape.name;
        ExpectUnitNormals(*mesh);
        // The triangles wind so that recalculated normals agree with the stored ones.
        auto stored = MakeStrideIterator<Vector3f>(mesh->GetVertexData(), kShaderChannelNormal);
        // A copy is needed because RecalculateNormals writes into the same channel. Without stored
        // normals it stays empty and the loops below do nothing.
        std::vector<Vector3f> before(stored.pointer == nullptr ? 0 : mesh->GetVertexCount());
        for (std::size_t v = 0; v < before.size(); ++v)
            before[v] = stored[std::uint32_t(v)];
        // Derives the normals from the order of each triangle's indices, so a shape wound inwards
        // would get normals opposed to the stored ones.
        mesh->RecalculateNormals();
        auto recalculated = MakeStrideIterator<Vector3f>(mesh->GetVertexData(), kShaderChannelNormal);
        // (A vertex no triangle uses, at a pole's seam, has no recalculated normal.)
        for (std::size_t v = 0; v < before.size(); ++v)
            if (recalculated[std::uint32_t(v)] != Vector3f(0, 0, 0))
            {
                // For unit normals 0.5 means less than 60 degrees apart. That leaves room for
                // smoothing differences on the round shapes, while a reversed winding would give a
                // negative value.
                ASSERT_GT(Dot(before[v], recalculated[std::uint32_t(v)]), 0.5f) << shape.name << " " << v;
            }
    }
}

// Goes through CreatePrimitive instead of a name, so it also covers the link from each kind to its
// built-in mesh.
TEST_F(BuiltinMeshes, PrimitivesGetTheirRealMesh)
{
    // Relies on the kinds being consecutive numbers from the sphere to the plane.
    for (int kind = kPrimitiveSphere; kind <= kPrimitivePlane; ++kind)
    {
        GameObject* gameObject = CreatePrimitive(kind);
        ASSERT_NE(gameObject, nullptr);
        MeshFilter* filter = nullptr;
        // The cast gives null for components of other types, so filter stays null if the object
        // has no MeshFilter.
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            if (MeshFilter* f = DynamicCast<MeshFilter>(gameObject->GetComponentPtrAtIndex(i)))
                filter = f;
        ASSERT_NE(filter, nullptr) << kind;
        Mesh* mesh = filter->GetSharedMeshPPtr();
        ASSERT_NE(mesh, nullptr) << kind;
        EXPECT_GT(mesh->GetVertexCount(), 0u) << kind;
        // Each object is destroyed within its own turn, so none is left when the fixture is torn
        // down.
        DestroyGameObjectHierarchy(*gameObject);
    }
}
