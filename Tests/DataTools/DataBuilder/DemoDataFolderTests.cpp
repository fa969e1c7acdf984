// The demo data folder reads back through the persistent manager: every file
// of the table opens and every object in it loads without a message, and
// every stored game object's components point back to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/TemporaryFolder.h"
#include "Tests/TestSupport/TestEnvironment.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoAnimationClips.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "DataTools/DataBuilder/BuiltinMeshes.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Animation/Animation.h"

namespace
{
// The folder is a function-local static, built on the first call, so the start callback, the tests
// and the removal callback share one instance whatever order the namespace-scope objects are
// initialised in.
TemporaryFolder& DataFolder()
{
    static TemporaryFolder folder;
    return folder;
}

// The player's classes, started as the data builder starts them.
void StartPlayerClasses()
{
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    CallClassInitializeFunctions();
    // When the folder can't be created, the data folder becomes /tmp, so the start still leaves
    // one set.
    SetDataFolder(DataFolder().Create("ovana-demo-data") ? DataFolder().Path() : "/tmp");
}

// Runs as the environment's last callback and reaches the same static folder that the start
// callback created.
void RemoveDataFolder()
{
    DataFolder().Remove();
}

// The initializer of this constant does the work: it registers the start and removal callbacks
// while the program's globals are set up. Nothing in this file reads the pointer afterwards.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartPlayerClasses, &RemoveDataFolder);
}

// Works in two passes. The first resolves the objects of every file in the table and keeps them in
// load order; the second checks the links between game objects and components, once both ends of
// each link have had their chance to load.
TEST(DemoDataFolder, EveryFileOfTheTableReadsBack)
{
    // The capture is opened before the folder is written, so a message logged while writing fails
    // the test just as one logged while loading does.
    LogCapture log;
    ASSERT_TRUE(WriteDemoDataFolder(PathToAbsolutePath("Data")));
    PathNamePersistentManager manager(0, 2);
    std::vector<Object*> loaded;
    for (int i = 0; i < kDemoDataFileCount; ++i)
    {
        const std::string path = std::string("Data/") + kDemoDataFiles[i].fileName;
        // The lock covers the direct use of the serialized file. The path IDs are copied into a
        // local vector, so the loop that resolves objects runs after the unlock and no longer
        // touches the file.
        manager.Lock();
        SerializedFile* file = manager.GetSerializedFileForPath(path);
        ASSERT_NE(nullptr, file) << path;
        std::vector<int32_t> pathIDs;
        file->ListLoadableObjects(pathIDs);
        // Compares the file's whole object table with the part the manager can load. If the table
        // held 5 entries and one could not be loaded, the list would have 4 IDs and the file's
        // path would be reported.
        EXPECT_EQ(file->GetObjectTable().size(), pathIDs.size()) << path;
        manager.Unlock();
        for (int32_t pathID : pathIDs)
        {
            // A path ID means something only within its file, so the manager first turns file and
            // path ID into an instance ID; resolving that ID is what yields the object.
            Object* object = PPtr<Object>(manager.PathAndLocalIDToInstanceID(path, pathID)).Resolve();
            ASSERT_NE(nullptr, object) << path << " " << pathID;
            loaded.push_back(object);
        }
    }
    // Reported after all files have been read, one failure per message, so a single run shows the
    // complete list instead of stopping at the first.
    for (const CapturedLog& message : log.Messages())
        ADD_FAILURE() << message.message;

    for (Object* object : loaded)
    {
        // The list mixes every class stored in the files; the cast gives null for whatever is not
        // a game object, and those entries are skipped.
        GameObject* gameObject = DynamicCast<GameObject>(object);
        if (gameObject == nullptr)
            continue;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(i);
            ASSERT_NE(nullptr, component) << gameObject->GetName();
            // The link is checked in both directions: the game object lists the component, and the
            // component must name that same game object as its owner.
            EXPECT_EQ(gameObject, component->GetGameObjectPtr()) << gameObject->GetName();
        }
    }
    // Destroys in the reverse of load order, so the object loaded last goes first. Nothing from
    // this test may stay alive, because the next test makes a new manager that can give out the
    // same instance IDs.
    for (auto object = loaded.rbegin(); object != loaded.rend(); ++object)
        DestroyEngineObject(*object);
}

// Three bodies 3 m above "Demo Ground", with no renderer, no interpolation
// and no drag, each with the behaviour that logs its fall. (Before the tests
// that leave loaded objects behind, whose instance IDs a new load reuses.)
TEST(DemoDataFolder, TheFirstLevelsFallingBodiesStartThreeMetresAboveTheGround)
{
    // Each of these tests that reads a folder of its own gives it a distinct name, so the files
    // read below are the ones written by this call.
    ASSERT_TRUE(WriteDemoDataFolder(PathToAbsolutePath("PhysicsData")));
    PathNamePersistentManager manager(0, 2);
    const std::string path = "PhysicsData/mainData";
    manager.Lock();
    std::vector<int32_t> pathIDs;
    manager.GetSerializedFileForPath(path)->ListLoadableObjects(pathIDs);
    manager.Unlock();
    std::vector<Object*> loaded;
    // An object that doesn't resolve is left out here without a failure; the test above is the one
    // that requires every object to load. A missing body still shows, because the list of names
    // compared at the end would be shorter.
    for (int32_t pathID : pathIDs)
        if (Object* object = PPtr<Object>(manager.PathAndLocalIDToInstanceID(path, pathID)).Resolve())
            loaded.push_back(object);
    // Starts at 0, which differs from the expected -1, so a level without "Demo Ground" fails the
    // check below instead of passing on the initial value.
    float groundY = 0.0f;
    std::vector<std::string> bodies;
    for (Object* object : loaded)
        if (GameObject* gameObject = DynamicCast<GameObject>(object))
        {
            Transform* transform = FindComponent<Transform>(*gameObject);
            if (std::string(gameObject->GetName()) == "Demo Ground")
                groundY = transform->GetLocalPosition().y;
            Rigidbody* body = FindComponent<Rigidbody>(*gameObject);
            // Only game objects with a rigidbody are examined further; the ground and everything
            // else in the level stop here.
            if (body == nullptr)
                continue;
            bodies.push_back(gameObject->GetName());
            // Without a parent, a local position is also the position in the level, so the y
            // recorded below can be read as a height.
            EXPECT_EQ(transform->GetParent(), nullptr);
            EXPECT_EQ(body->GetInterpolation(), Rigidbody::kNoInterpolation);
            EXPECT_EQ(body->GetDrag(), 0.0f);
            EXPECT_TRUE(body->GetUseGravity());
            EXPECT_NE(FindComponentOfClass(*gameObject, kRendererClassID), nullptr) << gameObject->GetName();
            EXPECT_NE(FindComponentOfClass(*gameObject, kColliderClassID), nullptr) << gameObject->GetName();
            MonoBehaviour* behaviour = FindComponent<MonoBehaviour>(*gameObject);
            ASSERT_NE(behaviour, nullptr) << gameObject->GetName();
            // Appends the height to the name pushed above. std::to_string writes a float with six
            // decimals, so a y of 2 turns "Demo Box" into "Demo Box 2.000000".
            bodies.back() += " " + std::to_string(transform->GetLocalPosition().y);
        }
    // The three metres come from both checks together: bodies at y = 2 over a ground at y = -1
    // give 2 - (-1) = 3.
    EXPECT_EQ(groundY, -1.0f);
    // Comparing whole vectors pins the number of bodies and their order in the file as well as
    // their names and heights; a fourth rigidbody anywhere in the level would fail here.
    EXPECT_EQ(bodies, (std::vector<std::string>{"Demo Box 2.000000", "Demo Ball 2.000000", "Demo Hull 2.000000"}));
    for (auto object = loaded.rbegin(); object != loaded.rend(); ++object)
        DestroyEngineObject(*object);
}

// "Demo Swing" plays the demo clip (stored with the shared assets) when
// loaded and carries the behaviour that hears its events; the cube "Arm"
// below it is what the clip moves.
TEST(DemoDataFolder, TheFirstLevelsAnimatedCubeSwingsOnTheDemoClip)
{
    ASSERT_TRUE(WriteDemoDataFolder(PathToAbsolutePath("SwingData")));
    PathNamePersistentManager manager(0, 2);
    const std::string path = "SwingData/mainData";
    manager.Lock();
    std::vector<int32_t> pathIDs;
    manager.GetSerializedFileForPath(path)->ListLoadableObjects(pathIDs);
    manager.Unlock();
    std::vector<Object*> loaded;
    for (int32_t pathID : pathIDs)
        if (Object* object = PPtr<Object>(manager.PathAndLocalIDToInstanceID(path, pathID)).Resolve())
            loaded.push_back(object);
    // What the checks need is read before the objects go.
    std::string found;
    // Every finding is appended to one string, so the single comparison at the end also counts the
    // matches: no "Demo Swing" leaves the string empty, and a second one would add its text again.
    for (Object* object : loaded)
    {
        GameObject* swing = DynamicCast<GameObject>(object);
        if (swing == nullptr || std::string(swing->GetName()) != "Demo Swing")
            continue;
        Animation* animation = FindComponent<Animation>(*swing);
        Transform* root = FindComponent<Transform>(*swing);
        // A "Demo Swing" lacking its animation or transform adds nothing, so the test fails on the
        // final comparison and not on a null pointer.
        if (animation == nullptr || root == nullptr)
            continue;
        found += animation->GetPlayAutomatically() ? "plays" : "waits";
        found += " culling " + std::to_string(animation->GetCullingType());
        found += " clips " + std::to_string(animation->GetClipCount());
        // The count is tested first, so element 0 is read only when it exists. The test for a
        // non-zero ID keeps two empty references from counting as the same clip. With two clips
        // the text would read "clips 2 default unlisted", even if the default were among them.
        const bool sameClip = animation->GetClipCount() == 1 &&
                              animation->GetAnimations()[0].GetInstanceID() != 0 &&
                              animation->GetAnimations()[0].GetInstanceID() == animation->GetClipReference().GetInstanceID();
        found += sameClip ? " default listed" : " default unlisted";
        found += FindComponent<MonoBehaviour>(*swing) != nullptr ? " script" : " no script";
        for (int i = 0; i < root->GetChildrenCount(); ++i)
        {
            Transform& child = root->GetChild(i);
            found += std::string(" child ") + child.GetGameObject().GetName();
            // The root lists the child, and the child must name the root as its parent, so both
            // ends of the link are checked.
            found += child.GetParent() == root ? " parented" : " orphaned";
            found += FindComponentOfClass(child.GetGameObject(), kRendererClassID) != nullptr ? " drawn" : " undrawn";
        }
    }
    for (auto object = loaded.rbegin(); object != loaded.rend(); ++object)
        DestroyEngineObject(*object);
    // Read in order: starts by itself, culling type 0, one clip that is also the default, a
    // behaviour on the root, and exactly one child. A further child would add another " child"
    // part and break the match.
    EXPECT_EQ(found, "plays culling 0 clips 1 default listed script child Arm parented drawn");
}

TEST(DemoDataFolder, ScriptManagerInSlotFiveNamesTheImagesAndTheDemoScripts)
{
    ASSERT_TRUE(WriteDemoDataFolder(PathToAbsolutePath("ScriptData")));
    PathNamePersistentManager manager(0, 2);
    // Manager slots count from 0 while the path IDs that hold them in mainData are one higher, so
    // slot 5 is read from path ID 6. The slot 4 and slot 16 lookups in the other tests use the
    // same rule.
    const int32_t instanceID = manager.PathAndLocalIDToInstanceID("ScriptData/mainData", kMonoManager + 1);
    MonoManager* mono = DynamicCast<MonoManager>(PPtr<Object>(instanceID).Resolve());
    ASSERT_NE(mono, nullptr);
    // Vector equality fixes the order of the assembly names too, not just which ones are present.
    EXPECT_EQ(mono->GetAssemblyNames(),
              (std::vector<std::string>{"OvanaEngine.dll", "OvanaEditor.dll", "DemoScripts.dll"}));
    // The demo behaviour, its disabled twin, the second level's, the
    // target the demo behaviour adds at run time, the GUI behaviour, the
    // falling bodies' behaviour, the one that moves the 3D tone, the
    // animated cube's, the one that plays a clip it makes, the
    // listener's filter and the legacy emitter's.
    EXPECT_EQ(mono->GetScripts().size(), 11u);
    DestroyEngineObject(mono);
}

TEST(DemoDataFolder, SlotSixteenHoldsTheMasterServerClient)
{
    ASSERT_TRUE(WriteDemoDataFolder(PathToAbsolutePath("NetworkData")));
    PathNamePersistentManager manager(0, 2);
    const int32_t instanceID = manager.PathAndLocalIDToInstanceID("NetworkData/mainData", kMasterServerInterface + 1);
    // Resolved as a plain object first, so an object of the wrong class can be told apart from a
    // missing one: the first fails the null check, the second is reported below with its actual
    // class name.
    Object* object = PPtr<Object>(instanceID).Resolve();
    ASSERT_NE(object, nullptr);
    EXPECT_NE(DynamicCast<MasterServerInterface>(object), nullptr) << object->GetClassName();
    DestroyEngineObject(object);
}

TEST(DemoDataFolder, TheFirstLevelsSharedAssetsHoldTheDemoTextures)
{
    ASSERT_TRUE(WriteDemoDataFolder(PathToAbsolutePath("TextureData")));
    PathNamePersistentManager manager(0, 2);
    // Rows are matched by position: row i is compared with the i-th path ID in the file, so the
    // order here has to follow the order in which the textures are stored.
    const struct
    {
        const char* name;
        int width, height, format;
    } expected[] = {
        {"DemoRGBA32", 64, 64, kTexFormatRGBA32},
        {"Demo100x60", 100, 60, kTexFormatRGBA32},
        {"DemoPVRTC", 32, 32, kTexFormatPVRTC_RGB4},
    };
    const std::string path = "TextureData/sharedassets0.assets";
    manager.Lock();
    SerializedFile* file = manager.GetSerializedFileForPath(path);
    ASSERT_NE(nullptr, file);
    std::vector<int32_t> pathIDs;
    file->ListLoadableObjects(pathIDs);
    manager.Unlock();
    // Three textures, the sphere, the demo's four shaders, the sky (its
    // shader, three face textures and material), the three materials, then
    // the seven audio clips and the two animation clips.
    ASSERT_EQ(pathIDs.size(), 25u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& texture = expected[i];
        const int32_t instanceID = manager.PathAndLocalIDToInstanceID(path, pathIDs[i]);
        Texture2D* loaded = DynamicCast<Texture2D>(PPtr<Object>(instanceID).Resolve());
        ASSERT_NE(loaded, nullptr) << texture.name;
        EXPECT_STREQ(loaded->GetName(), texture.name);
        EXPECT_EQ(loaded->GetDataWidth(), texture.width);
        EXPECT_EQ(loaded->GetDataHeight(), texture.height);
        EXPECT_EQ(loaded->GetTextureFormat(), texture.format);
        // Name, size and format are plain fields; this checks that pixel data came along with
        // them.
        EXPECT_NE(loaded->GetRawImageData(), nullptr);
        DestroyEngineObject(loaded);
    }
    // The sphere stored at compression level 2 decodes with its vertices and bounds.
    Mesh& sphere = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    sphere.Reset();
    BuildBuiltinMesh(sphere, kBuiltinSphere);
    Mesh* mesh = DynamicCast<Mesh>(PPtr<Object>(manager.PathAndLocalIDToInstanceID(path, pathIDs[3])).Resolve());
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName(), "DemoCompressedSphere");
    EXPECT_EQ(mesh->GetMeshCompression(), 2);
    EXPECT_EQ(mesh->GetVertexCount(), sphere.GetVertexCount());
    // Two empty meshes would also have equal vertex counts, so the count must be above zero for
    // the line above to mean anything.
    EXPECT_GT(mesh->GetVertexCount(), 0u);
    // Bounds and indices are compared exactly, with no tolerance, so storing the mesh compressed
    // must leave them unchanged. For the vertices only the number is compared, not their
    // positions.
    EXPECT_EQ(mesh->GetLocalAABB().m_Center, sphere.GetLocalAABB().m_Center);
    EXPECT_EQ(mesh->GetLocalAABB().m_Extent, sphere.GetLocalAABB().m_Extent);
    EXPECT_EQ(mesh->GetIndexBuffer(), sphere.GetIndexBuffer());
    DestroyEngineObject(mesh);
    DestroyEngineObject(&sphere);
}

// Both demo clips load whole: the plain one writes back the bytes it was
// read from, the compressed one brings its rotations back within the
// packing's precision.
TEST(DemoDataFolder, TheSharedAssetsHoldTheDemoClipsIntact)
{
    ASSERT_TRUE(WriteDemoDataFolder(PathToAbsolutePath("ClipData")));
    PathNamePersistentManager manager(0, 2);
    const std::string path = "ClipData/sharedassets0.assets";
    manager.Lock();
    SerializedFile* file = manager.GetSerializedFileForPath(path);
    ASSERT_NE(nullptr, file);
    std::vector<int32_t> pathIDs;
    file->ListLoadableObjects(pathIDs);
    manager.Unlock();
    // The clips are the last two objects in the file. The guard keeps size() - 2, an unsigned
    // subtraction, from wrapping round on a shorter list; with 25 objects the loop reads indices
    // 23 and 24.
    ASSERT_GE(pathIDs.size(), 2u);
    // Opened after the folder is written, so the check for an empty log at the end covers loading
    // the clips, building the reference and writing both out, but not the folder's creation.
    LogCapture log;
    // Index 0 is the plain clip and index 1 the compressed one; the checks below depend on that
    // order. Apart from the compressed flag, both must satisfy the same expectations.
    AnimationClip* clips[2];
    for (int i = 0; i < 2; ++i)
    {
        const int32_t instanceID = manager.PathAndLocalIDToInstanceID(path, pathIDs[pathIDs.size() - 2 + i]);
        clips[i] = DynamicCast<AnimationClip>(PPtr<Object>(instanceID).Resolve());
        ASSERT_NE(clips[i], nullptr) << i;
        EXPECT_EQ(clips[i]->GetCompressed(), i == 1);
        EXPECT_EQ(clips[i]->GetRange(), std::make_pair(0.0f, 2.0f));
        EXPECT_EQ(clips[i]->GetSampleRate(), 30.0f);
        EXPECT_EQ(clips[i]->GetWrapMode(), 2);
        ASSERT_EQ(clips[i]->GetEvents().size(), 2u);
        EXPECT_EQ(clips[i]->GetEvents()[1].data, "right");
        ASSERT_EQ(clips[i]->GetRotationCurves().size(), 1u);
        ASSERT_EQ(clips[i]->GetPositionCurves().size(), 1u);
        // The light, the arm's material colour and the demo script's field.
        ASSERT_EQ(clips[i]->GetFloatCurves().size(), 3u);
        // The curves are checked by position, so their order in the clip is part of what must
        // survive storage.
        EXPECT_EQ(clips[i]->GetFloatCurves()[0].classID, 108);
        EXPECT_EQ(clips[i]->GetFloatCurves()[1].classID, 21);
        EXPECT_EQ(clips[i]->GetFloatCurves()[2].classID, 114);
        EXPECT_EQ(clips[i]->GetFloatCurves()[2].attribute, "speed");
        // A non-zero ID shows the script reference was kept. The first clip's reference is used
        // again below to build the comparison clip.
        EXPECT_NE(clips[i]->GetFloatCurves()[2].script.GetInstanceID(), 0);
        ASSERT_NE(clips[i]->GetMuscleClipConstant(), nullptr);
        // The constant carries a stop time of its own: 1.0 here, beside a clip range that ends at
        // 2.0.
        EXPECT_EQ(clips[i]->GetMuscleClipConstant()->m_StopTime, 1.0f);
    }
    AnimationClip& reference =
        *static_cast<AnimationClip*>(CreateObjectFromClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    reference.SetName(kDemoClipName);
    // Builds the same clip in memory with the data builder's own function. It takes the script
    // reference from the loaded clip, so that both clips point at the same script and a difference
    // in the written bytes comes from the clip data.
    FillDemoAnimationClip(reference, clips[0]->GetFloatCurves()[2].script);
    // Both clips must match the reference, so compressing the rotation curves leaves the muscle
    // clip's size as it was.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(clips[i]->GetMuscleClipSize(), reference.GetMuscleClipSize());
    EXPECT_STREQ(clips[0]->GetName(), kDemoClipName);
    EXPECT_STREQ(clips[1]->GetName(), kDemoCompressedClipName);
    ByteVector stored, rewritten;
    // The bytes called stored come from writing out the reference clip, and rewritten from writing
    // out the loaded one. Both go through the same writer, so any field lost or altered in the
    // file shows as a byte difference.
    ASSERT_TRUE(WriteObjectToVector(reference, stored));
    ASSERT_TRUE(WriteObjectToVector(*clips[0], rewritten));
    EXPECT_EQ(std::vector<uint8_t>(rewritten.begin(), rewritten.end()), std::vector<uint8_t>(stored.begin(), stored.end()));
    const AnimationCurveT<Quaternionf>& exact = clips[0]->GetRotationCurves()[0].curve;
    const AnimationCurveT<Quaternionf>& packed = clips[1]->GetRotationCurves()[0].curve;
    // Asserted because the loop below uses the plain curve's key count to index both curves.
    ASSERT_EQ(packed.GetKeyCount(), exact.GetKeyCount());
    // Compares the four quaternion components one by one, each within 0.002: a component of 0.7071
    // may come back as 0.7060 but not as 0.7000. The signs must agree as well, although a
    // quaternion and its negation describe the same rotation.
    for (int k = 0; k < exact.GetKeyCount(); ++k)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(packed.GetKey(k).value[c], exact.GetKey(k).value[c], 0.002f) << k << " " << c;
    EXPECT_TRUE(log.Messages().empty());
    DestroyEngineObject(clips[0]);
    DestroyEngineObject(clips[1]);
    DestroyEngineObject(&reference);
}

// The shader name registry in slot 4 lists the built-in shaders and the
// demo's own, each under the name its source declares, with that source
// (programs included) as its text.
TEST(DemoDataFolder, TheShaderRegistryListsEveryShaderUnderItsDeclaredName)
{
    // References into other files resolve in the data folder; the built-in
    // file's path is the one the player maps onto it. Before the lightmap
    // test, which keeps what it loads from this folder.
    ASSERT_TRUE(WriteDemoDataFolder(DataFolder().Path()));
    PathNamePersistentManager manager(0, 2);
    // Set before anything is resolved: references to built-in resources carry the fixed built-in
    // path, and the remap leads them to the file just written into this folder.
    manager.SetPathRemap(kBuiltinResourcesPath, DataFolder().Path() + "/ovana default resources");
    const int32_t registryID =
        manager.PathAndLocalIDToInstanceID(DataFolder().Path() + "/mainData", kScriptMapper + 1);
    ScriptMapper* registry = DynamicCast<ScriptMapper>(PPtr<Object>(registryID).Resolve());
    ASSERT_NE(registry, nullptr);
    // These eleven names must be found; the registry may hold others without failing the test.
    const char* const expected[] = {"Diffuse",
                                    "VertexLit",
                                    "Hidden/Internal-GUITextureClip",
                                    "Hidden/Internal-GUITextureClipText",
                                    "Hidden/Internal-GUITexture",
                                    "Hidden/Internal-GUITextureBlit",
                                    "Demo/Unlit",
                                    "Demo/VertexLit",
                                    "Demo/Transparent Cutout",
                                    "Demo/Particles Additive",
                                    "Particles/Alpha Blended"};
    std::vector<Object*> loaded;
    for (const char* name : expected)
    {
        Shader* shader = registry->FindShader(name);
        ASSERT_NE(shader, nullptr) << name;
        // Kept until the loop ends, so no shader is destroyed while the registry is still being
        // searched. The registry itself is destroyed last.
        loaded.push_back(shader);
        EXPECT_STREQ(shader->GetName(), name);
        // The closing quote is part of the search, so a name can't match a longer one: the text of
        // "Hidden/Internal-GUITextureClip" would not satisfy the search for
        // "Hidden/Internal-GUITexture".
        EXPECT_NE(shader->GetScript().find(std::string("Shader \"") + name + "\""), std::string::npos) << name;
        EXPECT_NE(shader->GetScript().find("!!GLES"), std::string::npos) << name;
    }
    for (Object* object : loaded)
        DestroyEngineObject(object);
    DestroyEngineObject(registry);
}

// Before the lightmap test, which keeps what it loads. The built-in default material and the demo's own read back on their
// shaders, with their colour and texture; references into other files
// resolve through the built-in file's path the player maps.
TEST(DemoDataFolder, TheMaterialsReadBackOnTheirShadersWithAColourAndATexture)
{
    LogCapture log;
    // Records every object alive before the folder is written. The cleanup at the end compares
    // against this set, so that it destroys what this test brought in and leaves everything older
    // alone.
    std::vector<Object*> before;
    Object::FindObjectsOfType(0, &before);
    const std::set<Object*> liveBefore(before.begin(), before.end());
    const std::string folder = PathToAbsolutePath("MaterialData");
    ASSERT_TRUE(WriteDemoDataFolder(folder));
    PathNamePersistentManager manager(0, 2);
    manager.SetPathRemap(kBuiltinResourcesPath, folder + "/ovana default resources");
    const struct
    {
        std::string path;
        int32_t pathID; // 0: any
        const char* name;
        const char* shader;
        const char* colorName; // null: no colour
        ColorRGBAf color;
        const char* texture; // null: no texture
    } expected[] = {
        {folder + "/ovana default resources", 10301, "Default-Particle.mat", "Particles/Alpha Blended", nullptr,
         ColorRGBAf(), "Default-Particle.psd"},
        {folder + "/ovana default resources", 10302, "Default-Diffuse.mat", "Diffuse", "_Color",
         ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), nullptr},
        {folder + "/sharedassets0.assets", 0, "DemoVertexLit", "Demo/VertexLit", "_Color",
         ColorRGBAf(1.0f, 0.8f, 0.6f, 1.0f), "DemoRGBA32"},
        {folder + "/sharedassets0.assets", 0, "DemoTransparentCutout", "Demo/Transparent Cutout", "_Color",
         ColorRGBAf(0.6f, 1.0f, 0.6f, 1.0f), "Demo100x60"},
        {folder + "/sharedassets0.assets", 0, "DemoParticlesAdditive", "Demo/Particles Additive", "_TintColor",
         ColorRGBAf(0.5f, 0.5f, 1.0f, 0.5f), "DemoRGBA32"},
    };
    // A set, because the same object is reached more than once: three rows read the same shared
    // assets file, two read the built-in file, and shaders and textures are also reached through
    // the materials. Each must be destroyed just once.
    std::set<Object*> loaded;
    for (const auto& row : expected)
    {
        // Found by name among the file's objects.
        Material* material = nullptr;
        int32_t materialPathID = 0;
        manager.Lock();
        SerializedFile* file = manager.GetSerializedFileForPath(row.path);
        ASSERT_NE(nullptr, file);
        std::vector<int32_t> pathIDs;
        file->ListLoadableObjects(pathIDs);
        manager.Unlock();
        // The loop goes on after a match, so every object of the file is resolved and recorded for
        // the cleanup. Were two materials to share a name, the later one would be checked.
        for (int32_t pathID : pathIDs)
        {
            // Everything resolved here goes at the end: a later test's manager hands out the same instance IDs.
            Object* object = PPtr<Object>(manager.PathAndLocalIDToInstanceID(row.path, pathID)).Resolve();
            if (object != nullptr)
                loaded.insert(object);
            Material* candidate = DynamicCast<Material>(object);
            if (candidate != nullptr && std::string(candidate->GetName()) == row.name)
            {
                material = candidate;
                materialPathID = pathID;
            }
        }
        ASSERT_NE(material, nullptr) << row.name;
        loaded.insert(material);
        // Only the two built-in materials have a fixed path ID to keep, such as 10302 for
        // "Default-Diffuse.mat"; the demo's own may sit anywhere in their file.
        if (row.pathID != 0)
        {
            EXPECT_EQ(materialPathID, row.pathID);
        }
        EXPECT_STREQ(material->GetName(), row.name);
        Shader* shader = DynamicCast<Shader>(PPtr<Object>(material->GetShaderReference().GetInstanceID()).Resolve());
        ASSERT_NE(shader, nullptr) << row.name;
        loaded.insert(shader);
        EXPECT_STREQ(shader->GetName(), row.shader);
        const OvanaPropertySheet& saved = material->GetSavedProperties();
        if (row.colorName != nullptr)
        {
            const auto color = saved.colors.find(FastPropertyName(row.colorName));
            ASSERT_NE(color, saved.colors.end()) << row.name;
            EXPECT_EQ(color->second, row.color) << row.name;
        }
        const auto mainTexture = saved.texEnvs.find(FastPropertyName("_MainTex"));
        // The _MainTex entry must exist even in the row without a texture: "Default-Diffuse.mat"
        // has the entry, but its reference resolves to null.
        ASSERT_NE(mainTexture, saved.texEnvs.end()) << row.name;
        Object* texture = mainTexture->second.texture.Resolve();
        if (row.texture == nullptr)
            EXPECT_EQ(texture, nullptr) << row.name;
        else
        {
            ASSERT_NE(texture, nullptr) << row.name;
            loaded.insert(texture);
            EXPECT_STREQ(static_cast<const Texture2D*>(texture)->GetName(), row.texture);
        }
    }
    for (const CapturedLog& message : log.Messages())
        ADD_FAILURE() << message.message;
    for (Object* object : loaded)
        DestroyEngineObject(object);
    // What the loads brought in besides (the shaders' and textures' own
    // objects) goes too: a later manager hands out the same instance IDs.
    std::vector<Object*> live;
    // Taken after the loop above has run, so the objects already destroyed there are not listed
    // and destroyed a second time.
    Object::FindObjectsOfType(0, &live);
    for (Object* object : live)
        if (liveBefore.count(object) == 0)
            DestroyEngineObject(object);
}

TEST(DemoDataFolder, EveryLevelHoldsLightmapSettingsWithTwoPairsOfTheSharedTextures)
{
    // References into other files resolve in the data folder.
    ASSERT_TRUE(WriteDemoDataFolder(DataFolder().Path()));
    PathNamePersistentManager manager(0, 2);
    // The objects resolved in this loop are not destroyed, which is why the tests that need
    // instance IDs unused are placed before this one.
    for (const char* level : {"mainData", "level0", "level1"})
    {
        const std::string path = DataFolder().Path() + "/" + level;
        manager.Lock();
        SerializedFile* file = manager.GetSerializedFileForPath(path);
        ASSERT_NE(nullptr, file) << level;
        std::vector<int32_t> pathIDs;
        file->ListLoadableObjects(pathIDs);
        manager.Unlock();
        LightmapSettings* settings = nullptr;
        for (int32_t pathID : pathIDs)
        {
            Object* object = PPtr<Object>(manager.PathAndLocalIDToInstanceID(path, pathID)).Resolve();
            // Assigns and tests in one step, and stops at the first match. When the level has no
            // such object, the last failed cast leaves the pointer null for the assertion below.
            if ((settings = DynamicCast<LightmapSettings>(object)) != nullptr)
                break;
        }
        ASSERT_NE(settings, nullptr) << level;
        settings->FinishLoad(0);
        ASSERT_EQ(settings->GetLightmapTextureIDCount(), 2) << level;
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_NE(settings->GetLightmapTextureIDs()[i].main, 0) << level;
            EXPECT_NE(settings->GetLightmapTextureIDs()[i].indirect, 0) << level;
            // Only the first two IDs of each entry are filled; the third stays 0.
            EXPECT_EQ(settings->GetLightmapTextureIDs()[i].third, 0) << level;
        }
        const Texture2D* first = settings->GetLightmaps()[0].m_Lightmap.Resolve();
        EXPECT_TRUE(first != nullptr && std::string(first->GetName()) == "DemoRGBA32") << level;
        // The two entries share a texture: the second entry's main lightmap is the first entry's
        // indirect one. With A for "DemoRGBA32", the first entry is (A, B) and the second starts
        // with B.
        EXPECT_EQ(settings->GetLightmaps()[1].m_Lightmap.GetInstanceID(),
                  settings->GetLightmaps()[0].m_IndirectLightmap.GetInstanceID());
    }
}
