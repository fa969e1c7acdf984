#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "SettingsTestEnvironment.h"
#include "SettingsTransferHelpers.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// ---- Resource manager ----------------------------------------------------------------
TEST(ResourceManager, PathsMatchWithoutRegardToLetterCase)
{
    ScopedManager<ResourceManager> manager;
    // Both spellings name one path, yet the second entry joins the first instead of replacing it.
    manager->AddResource("Textures/Hero", PPtr<Object>(20));
    manager->AddResource("textures/hero", PPtr<Object>(22));
    manager->AddResource("Other", PPtr<Object>(24));
    for (const char* path : {"textures/hero", "TEXTURES/HERO", "Textures/Hero"})
    {
        ResourceManager::Range range = manager->GetPathRange(path);
        // Must hold before the next check, which dereferences the start of the range.
        ASSERT_EQ(std::distance(range.first, range.second), 2) << path;
        EXPECT_EQ(range.first->second.GetInstanceID(), 20);
    }
    ResourceManager::Range none = manager->GetPathRange("missing");
    // A miss gives an empty range, which the caller recognises by its two equal ends.
    EXPECT_EQ(none.first, none.second);
    EXPECT_TRUE(manager->ShouldSkipReferenceScan());
}

TEST(ResourceManager, RoundTripKeepsDuplicatePathsAndSortsDependencies)
{
    // Turns IDs into file references and back, so it has to be in place for both the write and the
    // read. ID 100006 becomes file 1, path 3, and 1 * 100000 + 3 * 2 restores it. The halving is
    // why the IDs used here are even.
    HoldingPersistentObjectProvider files;
    ScopedManager<ResourceManager> written;
    written->AddResource("a", PPtr<Object>(100006));
    written->AddResource("a", PPtr<Object>(100008));
    written->AddResource("b", PPtr<Object>(100010));
    // Set with the higher ID first, so the ascending order checked after the load cannot come from
    // insertion order.
    written->SetDependencies(PPtr<Object>(100010), {PPtr<Object>(100012)});
    written->SetDependencies(PPtr<Object>(100006), {PPtr<Object>(100014), PPtr<Object>(100016)});
    // Stored as file references.
    ByteVector bytes = WriteObject(*written, kReadWriteFromSerializedFile);

    ScopedManager<ResourceManager> read;
    LoadObject(*read, bytes, kReadWriteFromSerializedFile);
    ASSERT_EQ(read->GetContainer().size(), 3u);
    ResourceManager::Range a = read->GetPathRange("A");
    ASSERT_EQ(std::distance(a.first, a.second), 2);
    EXPECT_EQ(a.first->second.GetInstanceID(), 100006);
    // Entries with the same path keep the order in which they were added, also across storage.
    EXPECT_EQ(std::next(a.first)->second.GetInstanceID(), 100008);
    const auto& dependencies = read->GetDependentAssets();
    ASSERT_EQ(dependencies.size(), 2u);
    EXPECT_EQ(dependencies[0].m_Object.GetInstanceID(), 100006);
    EXPECT_EQ(dependencies[0].m_Dependencies.size(), 2u);
    EXPECT_EQ(dependencies[1].m_Object.GetInstanceID(), 100010);
    // The loaded records are sorted, so equal bytes mean that the first object wrote them sorted
    // too.
    EXPECT_TRUE(SameBytes(WriteObject(*read, kReadWriteFromSerializedFile), bytes));
}

TEST(ResourceManager, UnsortedStoredDependenciesAreSortedOnRead)
{
    StreamBuilder stream;
    stream.Int(0);                           // no paths
    stream.Int(2);                           // two dependency records
    // A reference takes two integers, here an ID and a 0. The record is object 50, a count of 1
    // and its dependency 52.
    stream.Int(50).Int(0).Int(1).Int(52).Int(0); // raw instance IDs (no file)
    // Object 30 has no dependencies and is stored after 50, so the reader has to swap the two.
    stream.Int(30).Int(0).Int(0);
    ScopedManager<ResourceManager> read;
    ByteVector bytes = stream.Bytes();
    ReadObjectFromVector(*read, bytes);
    ASSERT_EQ(read->GetDependentAssets().size(), 2u);
    EXPECT_EQ(read->GetDependentAssets()[0].m_Object.GetInstanceID(), 30);
    EXPECT_EQ(read->GetDependentAssets()[1].m_Object.GetInstanceID(), 50);
}

// Rewrites every reference it is shown and records them.
class ShiftingFunctor : public GenerateIDFunctor
{
public:
    // Adding 1000 separates references that were written back from those only shown: 2 becomes
    // 1002 in the first case and stays 2 in the second.
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t) override
    {
        seen.push_back(oldInstanceID);
        return oldInstanceID + 1000;
    }
    std::vector<int32_t> seen;
};

TEST(ResourceManager, RemappingSeesContainerReferencesButRewritesOnlyDependencies)
{
    ScopedManager<ResourceManager> manager;
    manager->AddResource("a", PPtr<Object>(2));
    manager->SetDependencies(PPtr<Object>(2), {PPtr<Object>(4)});
    ShiftingFunctor functor;
    ReferenceRemapTransfer remap(functor, 0, true);
    manager->VirtualRedirectTransfer(remap);
    // The order of the visits does not matter here, only which references were seen: 2 from the
    // container, and 2 and 4 from the dependency record.
    std::sort(functor.seen.begin(), functor.seen.end());
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{2, 2, 4}));
    EXPECT_EQ(manager->GetPathRange("a").first->second.GetInstanceID(), 2);
    EXPECT_EQ(manager->GetDependentAssets()[0].m_Object.GetInstanceID(), 1002);
    EXPECT_EQ(manager->GetDependentAssets()[0].m_Dependencies[0].GetInstanceID(), 1004);
}

TEST(ResourceManager, PreloadingLoadsEachDependencyOnceEvenInCycles)
{
    HoldingPersistentObjectProvider files;
    for (int32_t id : {200, 202, 204, 206})
        files.Hold(id, kMaterialClassID);
    ScopedManager<ResourceManager> manager;
    // 200 and 202 name each other, and so do 202 and 204, so a walk without a record of visited
    // objects would not end.
    manager->SetDependencies(PPtr<Object>(200), {PPtr<Object>(202), PPtr<Object>(206)});
    manager->SetDependencies(PPtr<Object>(202), {PPtr<Object>(204), PPtr<Object>(200)});
    manager->SetDependencies(PPtr<Object>(204), {PPtr<Object>(202)});

    // Loads 202 and goes down into it, then 204, whose only dependency 202 is already done. Back
    // in 202 comes 200, and last 206 from the first list. The starting object is loaded only
    // because 202 names it.
    manager->PreloadDependencies(200);
    // Depth first, in list order.
    EXPECT_EQ(files.loads, (std::vector<int32_t>{202, 204, 200, 206}));
    for (int32_t id : {200, 202, 204, 206})
        EXPECT_NE(Object::IDToPointer(id), nullptr) << id;

    files.loads.clear();
    // 206 appears above only as a dependency of another object. Without a record of its own it
    // causes no load, just like the unknown 999.
    manager->PreloadDependencies(206); // no entry
    manager->PreloadDependencies(999);
    EXPECT_TRUE(files.loads.empty());
}

TEST(ResourceManager, TypeTreeNamesTheStoredForm)
{
    ScopedManager<ResourceManager> manager;
    TypeTree tree = BuildTypeTree(*manager);
    EXPECT_EQ(tree.m_Type, "ResourceManager");
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"m_Container", "m_DependentAssets"}));
    const TypeTree* container = TypeTree::FindByPath(tree, "m_Container");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->m_Type, "map");
    // Each map element is a pair, so the object reference is found under second.
    const TypeTree* second = TypeTree::FindByPath(tree, "m_Container.Array.data.second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_Type, "PPtr<Object>");
    const TypeTree* record = TypeTree::FindByPath(tree, "m_DependentAssets.Array.data");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_Type, "ResourceManager_Dependency");
}

// ---- Built-in resources ----------------------------------------------------------------
int32_t FakeInstanceID(const std::string& path, int32_t localID)
{
    // Spreads local IDs over distinct even instance IDs, for example 10102 to 520204. Any other
    // path gives 0.
    return path == kBuiltinResourceManagerPath ? 500000 + localID * 2 : 0;
}

class BuiltinResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override { GetBuiltinResourceManager().Clear(); }
    void TearDown() override { GetBuiltinResourceManager().Clear(); }

    // Reads the registered table, so it has to be called after RegisterBuiltinResources.
    void HoldWholeTable()
    {
        for (const BuiltinResource& resource : GetBuiltinResourceManager().GetResources())
            files.Hold(resource.instanceID, resource.classID);
    }

    // A new one for each test. It is destroyed after TearDown, so the shared manager is cleared
    // before the objects go away.
    HoldingPersistentObjectProvider files;
};

TEST_F(BuiltinResourcesTest, TheDefaultFontIsThreeObjectsFoundByExactClass)
{
    RegisterBuiltinResources(&FakeInstanceID);
    HoldWholeTable();
    BuiltinResourceManager& builtins = GetBuiltinResourceManager();
    // The same name leads to three different objects, and only the class ID tells them apart.
    Object* font = builtins.GetResource(kFontClassID, "Arial.ttf");
    Object* material = builtins.GetResource(kMaterialClassID, "Arial.ttf");
    Object* texture = builtins.GetResource(kTexture2DClassID, "Arial.ttf");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(font, material);
    EXPECT_NE(material, texture);
    EXPECT_EQ(font->GetInstanceID(), FakeInstanceID(kBuiltinResourceManagerPath, 10102));
    EXPECT_EQ(material->GetInstanceID(), FakeInstanceID(kBuiltinResourceManagerPath, 10100));
    EXPECT_EQ(texture->GetInstanceID(), FakeInstanceID(kBuiltinResourceManagerPath, 10103));
    // Texture is a base of Texture2D, but lookups match the class exactly.
    LogCapture log;
    // A name and class pair that is not in the table gives null without a message, unlike an entry
    // whose object cannot be loaded.
    EXPECT_EQ(builtins.GetResource(kTextureClassID, "Arial.ttf"), nullptr);
    EXPECT_EQ(builtins.GetResource(kFontClassID, "Missing.ttf"), nullptr);
    EXPECT_TRUE(log.Messages().empty());
    // Loaded once, then taken from the map.
    files.loads.clear();
    // The list of loads was just emptied, so a second trip to the provider would show up in it.
    EXPECT_EQ(builtins.GetResource(kFontClassID, "Arial.ttf"), font);
    EXPECT_TRUE(files.loads.empty());
}

TEST_F(BuiltinResourcesTest, TheTableIsSortedByNameThenClass)
{
    RegisterBuiltinResources(&FakeInstanceID);
    const std::vector<BuiltinResource>& resources = GetBuiltinResourceManager().GetResources();
    // An exact count, to be changed along with the table.
    EXPECT_EQ(resources.size(), 115u);
    for (size_t i = 1; i < resources.size(); ++i)
    {
        const int byName = std::strcmp(resources[i - 1].name, resources[i].name);
        // The comparison is strict, so it also rules out two entries with the same name and class.
        EXPECT_TRUE(byName < 0 || (byName == 0 && resources[i - 1].classID < resources[i].classID)) << resources[i].name;
    }
    EXPECT_EQ(GetBuiltinResourceManager().GetPath(), "Library/ovana default resources");
}

TEST_F(BuiltinResourcesTest, AResourceMissingFromTheFileIsReported)
{
    RegisterBuiltinResources(&FakeInstanceID);
    LogCapture log;
    // The table knows the mesh, but nothing is held for its ID, so the provider returns null and
    // one message is logged.
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kMeshClassID, "Cube.fbx"), nullptr);
    EXPECT_EQ(log.Count("The resource Cube.fbx could not be loaded from the resource file!"), 1);
}

TEST_F(BuiltinResourcesTest, AnObjectOfAnotherClassInTheFileIsReported)
{
    RegisterBuiltinResources(&FakeInstanceID);
    // 10202 is the local ID of Cube.fbx. The load succeeds here but yields a material, which must
    // be refused with the same message as a failed load.
    files.Hold(FakeInstanceID(kBuiltinResourceManagerPath, 10202), kMaterialClassID);
    LogCapture log;
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kMeshClassID, "Cube.fbx"), nullptr);
    EXPECT_EQ(log.Count("The resource Cube.fbx could not be loaded from the resource file!"), 1);
}

TEST_F(BuiltinResourcesTest, BeforeRegistrationOnlyTwoNamesPassAndFindNothing)
{
    // With no table registered the lookups end quietly, before any load is tried.
    LogCapture log;
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kShaderClassID, "Internal-Halo.shader"), nullptr);
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kShaderClassID, "Internal-GUITexture.shader"), nullptr);
    EXPECT_EQ(GetBuiltinResourceManager().GetResource(kShaderClassID, "Decal.shader"), nullptr);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_TRUE(files.loads.empty());
}
} // namespace
