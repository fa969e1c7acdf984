// The mesh filter: its hand-over of the mesh to the mesh renderer at each of
// the three moments (mesh set, load finished, component added), never to a
// skinned renderer, its stored form and the old field and type names.
#include <gmock/gmock.h>

#include <cstring>

#include "../FiltersTestEnvironment.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Builds game objects from component class names, changes or loads the filter, and compares the
// mesh reference that the renderer holds afterwards. The renderer lookups ask for an exact class,
// which keeps the plain and skinned renderers apart. The loading tests feed a hand-built record of
// four 32-bit integers through ReadObjectFromVector and then call FinishLoad, because the read
// alone leaves the renderer unchanged. The remaining tests cover a filter with no game object, the
// type tree with its written bytes, and the rename tables.
class MeshFilterTest : public FiltersFixture
{
protected:
    Mesh& NewMesh(const char* name) { return MakeBuiltinMesh(name); }
    // The result is dereferenced unchecked, so the game object must already have a MeshFilter.
    static MeshFilter& FilterOf(GameObject& gameObject) { return *FindComponent<MeshFilter>(gameObject); }
    static MeshRenderer& RendererOf(GameObject& gameObject)
    {
        // The downcast relies on the lookup matching the class ID exactly; as above, the component
        // must exist.
        return *static_cast<MeshRenderer*>(FindComponentOfExactClass(gameObject, MeshRenderer::kClassID));
    }
    static SkinnedMeshRenderer& SkinnedOf(GameObject& gameObject)
    {
        return *static_cast<SkinnedMeshRenderer*>(
            FindComponentOfExactClass(gameObject, SkinnedMeshRenderer::kClassID));
    }
    static Component& Add(GameObject& gameObject, const char* className)
    {
        std::string error;
        Component* component = AddComponentByName(gameObject, className, error);
        EXPECT_NE(component, nullptr) << error;
        return *component;
    }
};
} // namespace

TEST_F(MeshFilterTest, TheRendererEndsWithTheFiltersMeshWhicheverArrivesLast)
{
    Mesh& mesh = NewMesh("Rock");
    // The renderer added after the filter has its mesh.
    GameObject& rendererLast = CreateGameObject("RendererLast", "MeshFilter", nullptr);
    FilterOf(rendererLast).SetSharedMesh(PPtr<Mesh>(&mesh));
    // The mesh was set while no renderer existed, so adding the component is the only step left
    // that can deliver it.
    Add(rendererLast, "MeshRenderer");
    EXPECT_EQ(RendererOf(rendererLast).GetSharedMesh(), PPtr<Mesh>(&mesh));

    // The filter added after the renderer: its mesh set later still reaches the
    // renderer.
    GameObject& filterLast = CreateGameObject("FilterLast", "MeshRenderer", "MeshFilter", nullptr);
    // Starting from a null reference shows that the mesh seen below came from the SetSharedMesh
    // call.
    EXPECT_EQ(RendererOf(filterLast).GetSharedMesh(), PPtr<Mesh>());
    FilterOf(filterLast).SetSharedMesh(PPtr<Mesh>(&mesh));
    EXPECT_EQ(RendererOf(filterLast).GetSharedMesh(), PPtr<Mesh>(&mesh));
    // Clearing has to travel too: a hand-over that skipped null references would leave the
    // renderer with the old mesh.
    FilterOf(filterLast).SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(RendererOf(filterLast).GetSharedMesh(), PPtr<Mesh>());
}

TEST_F(MeshFilterTest, FinishingTheLoadHandsTheStoredMeshToTheRenderer)
{
    Mesh& mesh = NewMesh("Loaded");
    // Both components exist before the read, so adding a component cannot be what delivers the
    // mesh here.
    GameObject& gameObject = CreateGameObject("Loaded", "MeshFilter", "MeshRenderer", nullptr);
    MeshFilter& filter = FilterOf(gameObject);
    MeshRenderer& renderer = RendererOf(gameObject);
    // The read stores the reference without handing it over; the load's end does.
    const std::int32_t record[4] = {gameObject.GetInstanceID(), 0, mesh.GetInstanceID(), 0};
    ByteVector bytes(sizeof(record), 0);
    std::memcpy(bytes.data(), record, sizeof(record));
    ASSERT_TRUE(ReadObjectFromVector(filter, bytes));
    EXPECT_EQ(filter.GetSharedMeshPPtr(), PPtr<Mesh>(&mesh));
    // Without this check, a read that already handed the mesh over would pass unnoticed.
    EXPECT_EQ(renderer.GetSharedMesh(), PPtr<Mesh>());
    filter.FinishLoad(0);
    EXPECT_EQ(renderer.GetSharedMesh(), PPtr<Mesh>(&mesh));
}

TEST_F(MeshFilterTest, ASkinnedRendererKeepsItsOwnMesh)
{
    Mesh& filtered = NewMesh("Filtered");
    Mesh& skinned = NewMesh("Skinned");
    GameObject& gameObject = CreateGameObject("Skinned", "MeshFilter", "SkinnedMeshRenderer", nullptr);
    SkinnedMeshRenderer& renderer = SkinnedOf(gameObject);
    // The renderer gets a different mesh first, so any hand-over from the filter would show as a
    // changed pointer.
    renderer.SetMesh(&skinned);
    MeshFilter& filter = FilterOf(gameObject);
    filter.SetSharedMesh(PPtr<Mesh>(&filtered));
    filter.FinishLoad(0);
    // An unrelated component is enough to raise the component-added moment while the skinned
    // renderer is present; the two calls before it cover the other moments.
    Add(gameObject, "VisibilityRecorder");
    EXPECT_EQ(renderer.GetMesh(), &skinned);
    EXPECT_EQ(filter.GetSharedMeshPPtr(), PPtr<Mesh>(&filtered));
}

TEST_F(MeshFilterTest, AFilterWithoutAGameObjectOnlyStoresTheMesh)
{
    Mesh& mesh = NewMesh("Alone");
    // Creating the filter by class ID, not through a game object, leaves it without an owner.
    Object* object = CreateObjectFromClassID(MeshFilter::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    ASSERT_NE(object, nullptr);
    MeshFilter& filter = *static_cast<MeshFilter*>(object);
    filter.Reset();
    EXPECT_EQ(filter.GetSharedMeshPPtr(), PPtr<Mesh>());
    filter.SetSharedMesh(PPtr<Mesh>(&mesh));
    filter.FinishLoad(0);
    // Called directly as well, since there is no game object on which to look for a renderer; the
    // stored reference must survive.
    filter.AssignMeshToRenderer();
    EXPECT_EQ(filter.GetSharedMeshPPtr(), PPtr<Mesh>(&mesh));
}

TEST_F(MeshFilterTest, TheStoredFormIsOneMeshReferenceAfterTheGameObject)
{
    Mesh& mesh = NewMesh("Stored");
    MeshFilter& filter = FilterOf(CreateGameObject("Stored", "MeshFilter", nullptr));
    filter.SetSharedMesh(PPtr<Mesh>(&mesh));
    TypeTree tree;
    BuildTypeTreeForObject(filter, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "MeshFilter");
    // One child is the game object reference, the other m_Mesh.
    ASSERT_EQ(tree.m_Children.size(), 2u);
    const TypeTree* field = TypeTree::FindByPath(tree, "m_Mesh");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_Type, "PPtr<Mesh>");
    // Masking tests this one bit and leaves the other flags free to differ.
    EXPECT_EQ(field->m_MetaFlag & 0x800u, 0x800u);
    for (const char* child : {"m_Mesh.m_FileID", "m_Mesh.m_PathID"})
    {
        const TypeTree* id = TypeTree::FindByPath(tree, child);
        ASSERT_NE(id, nullptr) << child;
        EXPECT_EQ(id->m_Type, "SInt32") << child;
        EXPECT_EQ(id->m_MetaFlag & 1u, 1u) << child;
    }

    // Instance IDs: the game object's and the mesh's, each followed by an ignored
    // int.
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(filter, bytes));
    // Two references of two 4-byte integers each: 2 * 2 * 4 = 16 bytes.
    ASSERT_EQ(bytes.size(), 16u);
    std::int32_t words[4];
    std::memcpy(words, bytes.data(), 16);
    // Words 0 and 1 belong to the game object reference, so the mesh reference starts at word 2,
    // byte 8.
    EXPECT_EQ(words[2], mesh.GetInstanceID());
    EXPECT_EQ(words[3], 0);
}

TEST_F(MeshFilterTest, DataUnderTheOldLodMeshNamesLoadsIntoTheMesh)
{
    const FieldRenameTable& fields = GetFieldRenames();
    // The table is keyed by type and current field name, and the entry holds the old names.
    const auto field = fields.find(std::make_pair("MeshFilter", "m_Mesh"));
    ASSERT_NE(field, fields.end());
    EXPECT_EQ(field->second.count("m_LodMesh"), 1u);
    const TypeRenameTable& types = GetTypeRenames();
    const auto type = types.equal_range("PPtr<LodMesh>");
    // An empty range would mean that the old type name has no entry, and type.first could not be
    // dereferenced below.
    ASSERT_NE(type.first, type.second);
    EXPECT_STREQ(type.first->second, "PPtr<Mesh>");

    // An old filter stored its "m_LodMesh" reference where "m_Mesh" is now:
    // the same bytes read into the mesh reference.
    Mesh& mesh = NewMesh("Old");
    GameObject& gameObject = CreateGameObject("Old", "MeshFilter", "MeshRenderer", nullptr);
    const std::int32_t oldRecord[4] = {gameObject.GetInstanceID(), 0, mesh.GetInstanceID(), 0};
    ByteVector bytes(sizeof(oldRecord), 0);
    std::memcpy(bytes.data(), oldRecord, sizeof(oldRecord));
    MeshFilter& filter = FilterOf(gameObject);
    // The record holds bare integers without field names, so position alone decides where the
    // reference lands; the renames are covered by the table lookups above.
    ASSERT_TRUE(ReadObjectFromVector(filter, bytes));
    filter.FinishLoad(0);
    EXPECT_EQ(filter.GetSharedMeshPPtr(), PPtr<Mesh>(&mesh));
    EXPECT_EQ(RendererOf(gameObject).GetSharedMesh(), PPtr<Mesh>(&mesh));
}
