// The real library end to end: the data builder's clip and a hierarchy made
// for it are written by the serialized-file writer, read back through the
// persistent manager, and a sample of the clip puts the children, a material
// colour, a light and a script's field at the clip's values.

#include <gtest/gtest.h>

#include "AnimationRuntimeFixture.h"
#include "DataTools/DataBuilder/DemoAnimationClips.h"
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
const float kSampleTime = 0.25f;

class AnimationLibraryTest : public AnimationRuntimeTest
{
protected:
    // Creates and resets an object and notes its ID, so that TearDown destroys what the test
    // itself does not.
    template <class T>
    T& Make()
    {
        T* object = static_cast<T*>(CreateObjectFromClassID(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        object->Reset();
        made.push_back(object->GetInstanceID());
        return *object;
    }
    // Makes a game object with a transform, handed back through the last parameter. A null parent
    // leaves the node a root.
    GameObject& MakeNode(const char* name, Transform* parent, Transform*& transform)
    {
        GameObject& gameObject = Make<GameObject>();
        gameObject.SetName(name);
        transform = &Make<Transform>();
        gameObject.AddComponentInternal(transform);
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        return gameObject;
    }
    void TearDown() override
    {
        // Components go with their game objects.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
        {
            // The IDs are looked up afresh because an object noted here may already be gone,
            // destroyed together with its game object; the lookup then gives null. A component
            // that still has a game object is left for that object's destruction.
            Object* object = Object::IDToPointer(*it);
            Component* component = DynamicCast<Component>(object);
            if (object != nullptr && (component == nullptr || component->GetGameObjectPtr() == nullptr))
                DestroyObjectChecked(object);
        }
        AnimationRuntimeTest::TearDown();
    }

    // IDs rather than pointers, since an object can be destroyed before its turn comes.
    std::vector<int32_t> made;
};

// Where an object was written: its file and the ID it was given there, which together find it
// again when reading.
struct Stored
{
    std::string file;
    int32_t pathID;
};
} // namespace

// The test has three stages: build the clip and hierarchy and write them, read each object back
// and pair it with its original, then sample the read clip on the read hierarchy and compare with
// the curves' own values.
TEST_F(AnimationLibraryTest, TheBuildersClipReadBackPutsAWrittenHierarchyAtItsValues)
{
    MonoClass* klass = GetTestClass("AnimatedFields");
    MonoScript* script = GetTestMonoManager().GetScriptForClass(klass);
    if (script == nullptr)
        script = CreateMonoScriptForClass(klass);
    ASSERT_NE(script, nullptr);

    // The clip and the hierarchy it names: a rig whose arm draws with a
    // material and carries the script, and a lamp.
    AnimationClip& clip = Make<AnimationClip>();
    // The state is asked for by this name after reading, so the name has to survive the file too.
    clip.SetName(kDemoClipName);
    FillDemoAnimationClip(clip, PPtr<MonoScript>(script));
    Transform* rigTransform = nullptr;
    Transform* armTransform = nullptr;
    Transform* lampTransform = nullptr;
    GameObject& rig = MakeNode("Rig", nullptr, rigTransform);
    GameObject& arm = MakeNode("Arm", rigTransform, armTransform);
    GameObject& lamp = MakeNode("Lamp", rigTransform, lampTransform);
    Material& material = Make<Material>();
    material.SetName("ArmMaterial");
    // A saved colour: this material has no shader to give it a sheet.
    material.GetSavedProperties().colors[FastPropertyName("_Color")] = ColorRGBAf(0.5f, 0.0f, 0.5f, 1.0f);
    MeshRenderer& renderer = Make<MeshRenderer>();
    arm.AddComponentInternal(&renderer);
    // The slot must exist before a material is put at index 0.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(&material), 0);
    MonoBehaviour& behaviour = Make<MonoBehaviour>();
    behaviour.SetScript(PPtr<MonoScript>(script));
    arm.AddComponentInternal(&behaviour);
    Light& light = Make<Light>();
    lamp.AddComponentInternal(&light);

    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("ovana-animation-library"));
    ObjectFileSet files;
    // One file: its references to its own objects need no file table.
    files.AddFile("rig.assets");
    std::vector<std::pair<Object*, Stored>> stored;
    // Adds an object to the file and remembers the ID it got, beside the original's address.
    auto store = [&](const char* file, Object& object) {
        stored.push_back({&object, {file, files.AddObject(file, object)}});
    };
    store("rig.assets", clip);
    store("rig.assets", *script);
    store("rig.assets", material);
    for (GameObject* gameObject : {&rig, &arm, &lamp})
    {
        // A game object is stored with its components, transform included. The clip, the script
        // and the material belong to no game object and were stored singly above.
        store("rig.assets", *gameObject);
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            store("rig.assets", gameObject->GetComponentAtIndex(i));
    }
    ASSERT_TRUE(files.WriteAll(folder.Path()));

    PathNamePersistentManager manager(0, 2);
    // From each original to the object read for it. The originals are still alive, so the two are
    // different objects.
    std::map<Object*, Object*> loaded;
    for (const auto& entry : stored)
    {
        const int32_t id = manager.PathAndLocalIDToInstanceID(folder.Path() + "/" + entry.second.file,
                                                              entry.second.pathID);
        Object* object = PPtr<Object>(id).Resolve();
        ASSERT_NE(object, nullptr) << entry.second.file << " " << entry.second.pathID;
        // Objects that come from the file did not go through Make, so their IDs are noted here for
        // TearDown.
        made.push_back(object->GetInstanceID());
        loaded[entry.first] = object;
    }
    // The lookups use addresses that were stored above; for another key the map would give null,
    // and the cast result is dereferenced unchecked.
    AnimationClip& loadedClip = *DynamicCast<AnimationClip>(loaded[&clip]);
    GameObject& loadedRig = *DynamicCast<GameObject>(loaded[&rig]);
    Transform& loadedArm = *DynamicCast<Transform>(loaded[armTransform]);
    Light& loadedLight = *DynamicCast<Light>(loaded[&light]);
    Renderer& loadedRenderer = *DynamicCast<Renderer>(loaded[&renderer]);
    MonoBehaviour& loadedBehaviour = *DynamicCast<MonoBehaviour>(loaded[&behaviour]);
    // The checks below read float curves 0, 1 and 2: the light's intensity, the colour's green and
    // the script's field.
    ASSERT_EQ(loadedClip.GetFloatCurves().size(), 3u);
    ASSERT_NE(loadedBehaviour.GetInstance(), nullptr) << "the read script component binds its script";
    loadedRig.Activate();

    // The component is not part of the file. It is added to the read rig, the root from which the
    // arm and the lamp are found.
    Animation& animation = Make<Animation>();
    loadedRig.AddComponentInternal(&animation);
    animation.GetAnimations().push_back(PPtr<AnimationClip>(&loadedClip));
    AnimationState& state = *animation.GetState(kDemoClipName);
    state.SetEnabled(true);
    // At full weight the sampled values are the curves' own, so they can be compared directly.
    state.SetWeightTargetImmediate(1.0f, false);
    state.SetTime(kSampleTime);
    animation.Sample();

    // Collected only for the failure message: it shows which curves were bound if the count is
    // wrong.
    std::string kinds;
    for (const BoundCurve& bound : animation.GetBoundCurves())
        kinds += std::to_string(bound.kind) + " ";
    ASSERT_EQ(animation.GetBoundCurves().size(), 5u) << "rotation, position, light, colour and field: " << kinds;
    // A quaternion interpolated between keys need not have unit length, so the expected value is
    // normalized before it is compared.
    const Quaternionf rotation = Normalize(loadedClip.GetRotationCurves()[0].curve.EvaluateClamp(kSampleTime));
    const Vector3f position = loadedClip.GetPositionCurves()[0].curve.EvaluateClamp(kSampleTime);
    EXPECT_NEAR(loadedArm.GetLocalRotation().y, rotation.y, 1e-6f);
    EXPECT_NEAR(loadedArm.GetLocalRotation().w, rotation.w, 1e-6f);
    // The comparisons above would also hold if both sides were zero. This bound, like those on the
    // position and the speed, demands a value that really moved.
    EXPECT_GT(loadedArm.GetLocalRotation().y, 0.05f);
    EXPECT_FLOAT_EQ(loadedArm.GetLocalPosition().y, position.y);
    EXPECT_GT(loadedArm.GetLocalPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(loadedLight.GetIntensity(), loadedClip.GetFloatCurves()[0].curve.EvaluateClamp(kSampleTime));
    Material* armMaterial = loadedRenderer.GetMaterial(0);
    ASSERT_NE(armMaterial, nullptr);
    const ColorRGBAf colour = armMaterial->GetSavedProperties().colors[FastPropertyName("_Color")];
    EXPECT_FLOAT_EQ(colour.g, loadedClip.GetFloatCurves()[1].curve.EvaluateClamp(kSampleTime));
    // The saved colour began with 0.5 red and no green; the curve drives green alone.
    EXPECT_FLOAT_EQ(colour.r, 0.5f) << "the other components stay";
    float speed = 0.0f;
    MonoObject* instance = loadedBehaviour.GetInstance();
    // Reads the field from the managed object itself, so the check sees the value the script would
    // see.
    mono_field_get_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), "speed"), &speed);
    EXPECT_FLOAT_EQ(speed, loadedClip.GetFloatCurves()[2].curve.EvaluateClamp(kSampleTime));
    EXPECT_GT(speed, 2.0f);
}

// Each material kind writes its property on the renderer's material of its
// index; an index past the renderer's materials binds and writes nothing.
TEST_F(AnimationLibraryTest, MaterialCurvesWriteTheirPropertyOnTheMaterialOfTheirIndex)
{
    Transform* rootTransform = nullptr;
    GameObject& root = MakeNode("Root", nullptr, rootTransform);
    MeshRenderer& renderer = Make<MeshRenderer>();
    root.AddComponentInternal(&renderer);
    renderer.SetMaterialCount(3);
    const FastPropertyName level("_Level");
    const FastPropertyName color("_Color");
    const FastPropertyName texture("_MainTex");
    for (int i = 0; i < 3; ++i)
    {
        // Each slot gets its own material, holding all three properties at values the curves
        // differ from, so a write to the wrong material or a missing write shows.
        Material& material = Make<Material>();
        material.GetSavedProperties().floats[level] = 0.0f;
        material.GetSavedProperties().colors[color] = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
        material.GetSavedProperties().texEnvs[texture] = OvanaTexEnv();
        renderer.SetMaterial(PPtr<Material>(&material), i);
    }
    root.Activate();
    AnimationClip& clip = Make<AnimationClip>();
    clip.SetName("Materials");
    struct CurveCase
    {
        const char* attribute;
        float value;
    };
    // A number in brackets picks the renderer's material, and without one it is material 0. A
    // suffix such as .b or .offset.y picks one component of the property.
    for (const CurveCase& c : {CurveCase{"_Level", 0.75f}, CurveCase{"[1]._Color.b", 0.5f},
                               CurveCase{"[2]._MainTex.offset.y", 0.25f}, CurveCase{"_MainTex.scale.x", 2.0f},
                               CurveCase{"_MainTex.rotation", 45.0f}, CurveCase{"[5]._Level", 9.0f}})
    {
        // Both keys have the same value, so the result does not depend on the time sampled, and no
        // time is set below.
        AnimationCurve curve;
        curve.AddKey(KeyframeT<float>(0.0f, c.value));
        curve.AddKey(KeyframeT<float>(1.0f, c.value));
        clip.SetCurve("", kMaterialClassID, PPtr<MonoScript>(), c.attribute, &curve);
    }
    Animation& animation = Make<Animation>();
    root.AddComponentInternal(&animation);
    animation.GetAnimations().push_back(PPtr<AnimationClip>(&clip));
    AnimationState& state = *animation.GetState("Materials");
    state.SetEnabled(true);
    state.SetWeightTargetImmediate(1.0f, false);
    animation.Sample();

    // All six curves are bound, the one for material 5 included, although the renderer has only
    // three.
    ASSERT_EQ(animation.GetBoundCurves().size(), 6u);
    // Three of the six curves, _Level, scale and rotation, name material 0 and share one entry,
    // which leaves four.
    EXPECT_EQ(animation.GetBoundMaterials().size(), 4u) << "materials 0, 1, 2 and 5 of the renderer";
    OvanaPropertySheet& first = renderer.GetMaterial(0)->GetSavedProperties();
    OvanaPropertySheet& second = renderer.GetMaterial(1)->GetSavedProperties();
    OvanaPropertySheet& third = renderer.GetMaterial(2)->GetSavedProperties();
    EXPECT_FLOAT_EQ(first.floats[level], 0.75f);
    EXPECT_FLOAT_EQ(first.texEnvs[texture].scale.x, 2.0f);
    EXPECT_FLOAT_EQ(first.texEnvs[texture].rotation, 45.0f);
    EXPECT_FLOAT_EQ(second.colors[color].b, 0.5f);
    // Neither the _Level curve of material 0 nor that of material 5 may land here.
    EXPECT_FLOAT_EQ(second.floats[level], 0.0f);
    EXPECT_FLOAT_EQ(third.texEnvs[texture].offset.y, 0.25f);
    // Only y was animated; x keeps its first value.
    EXPECT_FLOAT_EQ(third.texEnvs[texture].offset.x, 0.0f);
}
