/*
 * Checks how the curves of animation clips are tied to the transforms, component fields and
 * material properties they drive. A curve is identified by path, class and attribute; a rebuild
 * resolves each identity once and gives it a slot in the Animation's bound curves. Every state
 * keeps a list parallel to those slots, with a pointer to its clip's curve or null. The tests
 * build a small hierarchy and clips, rebuild or sample, then read slots, pointers, change masks
 * and dirty flags.
 */
#include <gtest/gtest.h>

#include "AnimationTestEnvironment.h"
#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
class AnimationBindingTest : public AnimationFixture
{
protected:
    // Adds a curve that holds one value from 0 to 1 second, so tests need not care about the
    // sample time. The clip is told of the change after the record is in its list.
    static void AddFloat(AnimationClip& clip, const char* path, int classID, const char* attribute, float value)
    {
        FloatCurve record;
        record.path = path;
        record.classID = classID;
        record.attribute = attribute;
        record.curve = FloatKeys({{0.0f, value}, {1.0f, value}});
        clip.GetFloatCurves().push_back(record);
        clip.NotifyDidModify();
    }
    static void AddPosition(AnimationClip& clip, const char* path, const Vector3f& value)
    {
        Vector3Curve record;
        record.path = path;
        record.curve = VectorKeys({{0.0f, value}, {1.0f, value}});
        clip.GetPositionCurves().push_back(record);
        clip.NotifyDidModify();
    }
    // Returns the index shared by the bound curves and each state's curve list, or -1 when the
    // identity has no binding.
    static int SlotOf(Animation& animation, const char* path, int classID, const char* attribute)
    {
        AnimationCurveID id;
        id.path = path;
        id.classID = classID;
        id.attribute = attribute;
        // Computed from the same three fields as a clip curve's hash, so both sides of the lookup
        // agree.
        id.hash = ComputeCurveHash(id.path, id.classID, id.attribute);
        return animation.GetCurveIDs().Find(id);
    }
};

struct HashCase
{
    const char* path;
    int classID;
    const char* attribute;
    // The hashes of path and attribute XORed with the class, with results 0 and 1 replaced by 2.
    // For example "a" hashes to 0x61, and class 0x61 cancels it to 0, which becomes 2.
    std::uint32_t expected;
};

const HashCase kHashCases[] = {
    {"", 4, "abc", 0x6783u ^ 4u},
    {"abc", 111, "", 0x6783u ^ 111u},
    {"Armature/Hips/Spine/Chest/Neck", 111, "m_LocalRotation", 0x4adcaeau},
    // 0 and 1 mean "not computed yet" to the clip's cache.
    {"", 0, "", 2u},
    {"", 1, "", 2u},
    {"a", 0x61, "", 2u},
};

// One attribute string and what it must resolve to. An optional "[n]." selects the material and
// has to include the dot: "[1]._Color.a" binds, "[1]_Color" does not.
struct MaterialCase
{
    const char* attribute;
    bool ok;
    int kind;
    // For scale and offset the four numbers count as scale x, scale y, offset x, offset y, so
    // "offset.y" is 3. For colours r, g, b, a are 0 to 3, and "z" counts like "b".
    int component;
    // 0 without a prefix, and also after a failed lookup, even where the text began with "[1]".
    int materialIndex;
};

const MaterialCase kMaterialCases[] = {
    {"[2]._MainTex.offset.y", true, kBindMaterialScaleOffset, 3, 2},
    {"_MainTex.offset.x", true, kBindMaterialScaleOffset, 2, 0},
    {"_MainTex.scale.x", true, kBindMaterialScaleOffset, 0, 0},
    {"_MainTex.scale.y", true, kBindMaterialScaleOffset, 1, 0},
    {"_MainTex.rotation", true, kBindMaterialTextureRotation, 0, 0},
    {"_Color", true, kBindMaterialFloat, 0, 0},
    {"_Color.r", true, kBindMaterialColor, 0, 0},
    {"_Color.g", true, kBindMaterialColor, 1, 0},
    {"_Tint.z", true, kBindMaterialColor, 2, 0},
    {"[1]._Color.a", true, kBindMaterialColor, 3, 1},
    {"[1]_Color", false, kBindUnbound, 0, 0},
    {"[1]", false, kBindUnbound, 0, 0},
    {"[x]._Color.r", false, kBindUnbound, 0, 0},
    {"_Color.q", false, kBindUnbound, 0, 0},
};

// One field name of the test component and the binding its type allows. A refused field has to
// leave the kind unbound.
struct BindableFieldCase
{
    const char* attribute;
    bool ok;
    int kind;
};

// Floats and bools bind, and a byte flagged as a bool; nothing else.
const BindableFieldCase kFieldCases[] = {
    {"m_Value", true, kBindFloat},
    {"m_Switch", true, kBindBool},
    {"m_Byte", true, kBindBool},
    {"m_Count", false, kBindUnbound},
    {"m_Missing", false, kBindUnbound},
};
} // namespace

TEST_F(AnimationBindingTest, CurveHashIsTheElfHashesOfPathAndAttributeWithTheClass)
{
    // Each step shifts the hash by four bits and adds the character: 0x61, then 0x610 + 0x62 =
    // 0x672, then 0x6720 + 0x63 = 0x6783.
    EXPECT_EQ(ElfHash("abc"), 0x6783u);
    for (const HashCase& c : kHashCases)
        EXPECT_EQ(ComputeCurveHash(c.path, c.classID, c.attribute), c.expected) << c.path << " " << c.attribute;
}

TEST_F(AnimationBindingTest, MaterialAttributesSelectKindComponentAndMaterial)
{
    Transform& owner = MakeTransform("Owner");
    for (const MaterialCase& c : kMaterialCases)
    {
        // A new result for each row, so values from an earlier row cannot make a later one pass.
        BoundCurve out;
        EXPECT_EQ(GetAnimationBinder().CalculateTargetPtr(kMaterialClassID, owner, c.attribute, out), c.ok)
            << c.attribute;
        EXPECT_EQ(out.kind, c.kind) << c.attribute;
        EXPECT_EQ(out.component, c.component) << c.attribute;
        EXPECT_EQ(out.materialIndex, c.materialIndex) << c.attribute;
    }
}

TEST_F(AnimationBindingTest, ComponentFieldsBindByTheirTypeToTheirAddress)
{
    Transform& owner = MakeTransform("Owner");
    FieldHolder& holder = AddComponent<FieldHolder>(owner);
    for (const BindableFieldCase& c : kFieldCases)
    {
        BoundCurve out;
        EXPECT_EQ(GetAnimationBinder().CalculateTargetPtr(FieldHolder::kClassID, holder, c.attribute, out), c.ok)
            << c.attribute;
        EXPECT_EQ(out.kind, c.kind) << c.attribute;
    }
    BoundCurve value;
    ASSERT_TRUE(GetAnimationBinder().CalculateTargetPtr(FieldHolder::kClassID, holder, "m_Value", value));
    // A component field is bound to the address of the field itself, so the binding is only good
    // while the component lives.
    EXPECT_EQ(value.target, &holder.m_Value);
    BoundCurve rotation;
    ASSERT_TRUE(GetAnimationBinder().CalculateTargetPtr(kTransformClassID, owner, "m_LocalRotation", rotation));
    EXPECT_EQ(rotation.kind, kBindRotation);
    // A transform channel is bound to the Transform object rather than to a member's address.
    EXPECT_EQ(rotation.target, &owner);
}

TEST_F(AnimationBindingTest, TwoClipsOnOnePropertyShareABoundCurve)
{
    Transform& root = MakeTransform("Root");
    Transform& arm = MakeTransform("Arm", &root);
    AddComponent<FieldHolder>(arm);
    AnimationClip& walk = MakeClip("Walk");
    AnimationClip& run = MakeClip("Run");
    AddPosition(walk, "Arm", Vector3f(1, 0, 0));
    AddFloat(walk, "Arm", FieldHolder::kClassID, "m_Value", 1.0f);
    AddPosition(run, "Arm", Vector3f(2, 0, 0));
    // No child has this path, and m_Count on the next line has a type that does not bind. The
    // clips name four distinct identities, of which two survive.
    AddFloat(run, "Nowhere", FieldHolder::kClassID, "m_Value", 2.0f);
    AddFloat(run, "Arm", FieldHolder::kClassID, "m_Count", 2.0f);
    Animation& animation = MakeAnimation(root, {&walk, &run});
    animation.RebuildBindings();
    // Unresolved curves leave the set, which keeps no holes.
    ASSERT_EQ(animation.GetBoundCurves().size(), 2u);
    const int position = SlotOf(animation, "Arm", kTransformClassID, "m_LocalPosition");
    const int value = SlotOf(animation, "Arm", FieldHolder::kClassID, "m_Value");
    EXPECT_EQ(position, 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(SlotOf(animation, "Nowhere", FieldHolder::kClassID, "m_Value"), -1);
    AnimationState& walkState = *animation.GetState("Walk");
    AnimationState& runState = *animation.GetState("Run");
    // Both states use the same slot, each with the address of its own clip's curve and not of a
    // copy.
    EXPECT_EQ(walkState.GetCurves()[position], &walk.GetPositionCurves()[0].curve);
    EXPECT_EQ(runState.GetCurves()[position], &run.GetPositionCurves()[0].curve);
    EXPECT_EQ(walkState.GetCurves()[value], &walk.GetFloatCurves()[0].curve);
    // Run has m_Value only under "Nowhere", so it has nothing to add to this slot.
    EXPECT_EQ(runState.GetCurves()[value], nullptr);
    // Only Arm has a transform channel bound; the root is not listed merely for being its parent.
    EXPECT_EQ(animation.GetBoundTransforms(), std::vector<Transform*>({&arm}));
    EXPECT_EQ(animation.GetChangedMask(), kPositionChanged);
    // The rebuild clears its own dirty bits, so the next sample has no reason to repeat it.
    EXPECT_EQ(animation.GetDirtyFlags() & Animation::kRebindDirtyMask, 0);
    EXPECT_GE(walk.GetPositionCurves()[0].curve.GetKeyCount(), 2);
    // AddPosition gave just a path; the class and attribute in the hash come from the curve being
    // a position curve.
    EXPECT_EQ(walk.GetPositionCurves()[0].hash, ComputeCurveHash("Arm", kTransformClassID, "m_LocalPosition"));
}

TEST_F(AnimationBindingTest, AMixingSetLeavesOutTransformsOutsideItsSubtree)
{
    Transform& root = MakeTransform("Root");
    Transform& spine = MakeTransform("Spine", &root);
    MakeTransform("Chest", &spine);
    MakeTransform("Leg", &root);
    AnimationClip& clip = MakeClip("Upper");
    AddPosition(clip, "Spine/Chest", Vector3f(0, 1, 0));
    AddPosition(clip, "Leg", Vector3f(0, 2, 0));
    Animation& animation = MakeAnimation(root, {&clip});
    AnimationState& state = *animation.GetState("Upper");
    // With true the set reaches below Spine, which is why the curve on its child Chest stays.
    state.AddMixingTransform(spine, true);
    animation.RebuildBindings();
    EXPECT_NE(state.GetCurves()[SlotOf(animation, "Spine/Chest", kTransformClassID, "m_LocalPosition")], nullptr);
    EXPECT_EQ(state.GetCurves()[SlotOf(animation, "Leg", kTransformClassID, "m_LocalPosition")], nullptr);
    // The binding itself stays, for other states.
    EXPECT_EQ(animation.GetBoundCurves().size(), 2u);
}

TEST_F(AnimationBindingTest, BoundTransformsComeDepthFirstWithTheirChannels)
{
    Transform& root = MakeTransform("Root");
    Transform& a = MakeTransform("A", &root);
    Transform& a1 = MakeTransform("A1", &a);
    Transform& b = MakeTransform("B", &root);
    AnimationClip& clip = MakeClip();
    Vector3Curve scale;
    scale.path = "B";
    scale.curve = VectorKeys({{0.0f, Vector3f(1, 1, 1)}});
    clip.GetScaleCurves().push_back(scale);
    QuaternionCurve rotation;
    rotation.path = "A/A1";
    rotation.curve = RotationKeys({{0.0f, Quaternionf::identity()}});
    clip.GetRotationCurves().push_back(rotation);
    // AddPosition also notifies the clip, which covers the scale and rotation records pushed
    // directly above.
    AddPosition(clip, "A", Vector3f(0, 0, 0));
    // The empty path names the Animation's own transform.
    AddPosition(clip, "", Vector3f(0, 0, 0));
    Animation& animation = MakeAnimation(root, {&clip});
    animation.RebuildBindings();
    // The curves were added for B, A/A1, A and the root, so this order comes from the hierarchy
    // and not from the clip.
    EXPECT_EQ(animation.GetBoundTransforms(), std::vector<Transform*>({&root, &a, &a1, &b}));
    EXPECT_EQ(animation.GetChangedMask(), kPositionChanged | kRotationChanged | kScaleChanged);
}

// A curve of one type paired with the ID of another (damaged data) must not
// be read as that other type.
TEST_F(AnimationBindingTest, AFloatCurveNamingATransformChannelIsNotReadAsAVector)
{
    Transform& root = MakeTransform("Root");
    AnimationClip& clip = MakeClip();
    AddFloat(clip, "", kTransformClassID, "m_LocalPosition", 5.0f);
    Animation& animation = MakeAnimation(root, {&clip});
    animation.RebuildBindings();
    ASSERT_EQ(animation.GetBoundCurves().size(), 1u);
    // The identity alone decides the binding, and class and attribute name the position channel.
    EXPECT_EQ(animation.GetBoundCurves()[0].kind, kBindPosition);
    // The clip's record is a float curve, so the state gets null in this slot instead of a pointer
    // that would be read as a vector curve.
    EXPECT_EQ(animation.GetState("Clip")->GetCurves()[0], nullptr);
}

TEST_F(AnimationBindingTest, ADestroyedTargetClearsTheBindingsAndTheNextSampleRebinds)
{
    Transform& root = MakeTransform("Root");
    Transform& arm = MakeTransform("Arm", &root);
    Transform& leg = MakeTransform("Leg", &root);
    AnimationClip& clip = MakeClip();
    AddPosition(clip, "Arm", Vector3f(1, 2, 3));
    AddPosition(clip, "Leg", Vector3f(4, 5, 6));
    Animation& animation = MakeAnimation(root, {&clip});
    Play(animation, clip, 1.0f);
    animation.Sample();
    ASSERT_EQ(animation.GetBoundCurves().size(), 2u);
    EXPECT_EQ(leg.GetLocalPosition(), Vector3f(4, 5, 6));
    DestroyObjectChecked(arm.GetGameObjectPtr());
    // The whole set goes, Leg's binding included, not just the one whose target died.
    EXPECT_TRUE(animation.GetBoundCurves().empty());
    EXPECT_NE(animation.GetDirtyFlags() & Animation::kRebindDirtyMask, 0);
    // Moves Leg off its animated value, so the check below passes only if the second sample writes
    // again.
    leg.SetLocalPosition(Vector3f(0, 0, 0));
    animation.Sample();
    // The path "Arm" no longer resolves, which leaves Leg alone in the set.
    ASSERT_EQ(animation.GetBoundCurves().size(), 1u);
    EXPECT_EQ(leg.GetLocalPosition(), Vector3f(4, 5, 6));
}

TEST_F(AnimationBindingTest, EmptyEntriesOfTheClipListGetNoState)
{
    Transform& root = MakeTransform("Root");
    AnimationClip& legacy = MakeClip("Legacy");
    // The null entry is skipped, so the number of states can be smaller than the clip list.
    Animation& animation = MakeAnimation(root, {nullptr, &legacy});
    ASSERT_EQ(animation.GetStates().size(), 1u);
    EXPECT_EQ(animation.GetState("Legacy")->GetClip(), &legacy);
    // An unknown name gives null, so callers have to check before using the state.
    EXPECT_EQ(animation.GetState("Missing"), nullptr);
}
