/*
 * Checks what the Animation component stores and how it keeps its states. One test builds the
 * component's type tree and walks its children in step with a table of expected fields, so the
 * table's order is part of the check. Another looks up renamed fields in a registry, and a third
 * writes a component to bytes and reads them into a fresh one. The last two ask for states by name
 * and check their wrap modes and sorted order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationTestEnvironment.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
using AnimationComponentTest = AnimationFixture;

struct StoredFieldCase
{
    const char* name;
    const char* type;
    std::uint32_t flags;
};

// The stored fields in file order, after the behaviour's own; three carry 0x800.
const StoredFieldCase kFields[] = {
    {"m_GameObject", "PPtr<GameObject>", 0},
    {"m_Enabled", "UInt8", 0},
    {"m_Animation", "PPtr<AnimationClip>", 0x800},
    {"m_Animations", "vector", 0x800},
    {"m_WrapMode", "int", 0},
    {"m_PlayAutomatically", "bool", 0x800},
    {"m_AnimatePhysics", "bool", 0},
    {"m_CullingType", "int", 0},
    {"m_UserAABB", "AABB", 0},
};
} // namespace

TEST_F(AnimationComponentTest, StoredFieldsComeInFileOrderWithTheirFlags)
{
    Animation& animation = AddComponent<Animation>(MakeTransform("Owner"));
    TypeTree tree;
    BuildTypeTreeForObject(animation, tree);
    EXPECT_EQ(tree.m_Type, "Animation");
    EXPECT_EQ(tree.m_Version, 3);
    // The loop below indexes kFields without a bound of its own, so the counts must agree before
    // it starts.
    ASSERT_EQ(tree.m_Children.size(), sizeof(kFields) / sizeof(kFields[0]));
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
    {
        const StoredFieldCase& expected = kFields[i++];
        EXPECT_EQ(child.m_Name, expected.name);
        EXPECT_EQ(child.m_Type, expected.type) << expected.name;
        // Only the 0x800 bit is compared: a zero in the table means that this bit is clear, and
        // other flags may be set.
        EXPECT_EQ(child.m_MetaFlag & 0x800u, expected.flags) << expected.name;
    }
}

// Older data named two fields otherwise; the class tells the readers so.
TEST_F(AnimationComponentTest, TheClassRegistersTheOlderNamesOfItsFields)
{
    struct Rename
    {
        const char* field;
        const char* older;
    };
    for (const Rename& r : {Rename{"m_AnimatePhysics", "m_PlayFixedFrameRate"},
                            Rename{"m_AnimateOnlyIfVisible", "m_AnimateIfVisible"}})
    {
        // The lookup goes from the class and the current field name to the older names.
        // m_AnimateOnlyIfVisible is registered although the stored fields above do not include it.
        const auto found = GetFieldRenames().find(std::make_pair("Animation", r.field));
        ASSERT_NE(found, GetFieldRenames().end()) << r.field;
        EXPECT_EQ(found->second.count(r.older), 1u) << r.field;
    }
}

TEST_F(AnimationComponentTest, ClipsAndSwitchesSurviveAWriteAndARead)
{
    AnimationClip& walk = MakeClip("Walk");
    AnimationClip& run = MakeClip("Run");
    Animation& stored = MakeAnimation(MakeTransform("Stored"), {&walk, &run});
    stored.SetAnimatePhysicsFlag(true);
    ByteVector data;
    ASSERT_TRUE(WriteObjectToVector(stored, data));
    Animation& read = AddComponent<Animation>(MakeTransform("Read"));
    ASSERT_TRUE(ReadObjectFromVector(read, data));
    ASSERT_EQ(read.GetAnimations().size(), 2u);
    // The bytes hold references, not clips: the second entry resolves to the same clip object that
    // was stored.
    EXPECT_EQ(read.GetAnimations()[1].Resolve(), &run);
    EXPECT_TRUE(read.GetAnimatePhysics());
    EXPECT_EQ(read.GetWrapMode(), kWrapDefault);
    // States are made on first use, one per clip, named after it.
    EXPECT_TRUE(read.GetStates().empty());
    ASSERT_NE(read.GetState("Run"), nullptr);
    EXPECT_EQ(read.GetStates().size(), 2u);
    EXPECT_NE(read.GetDirtyFlags() & Animation::kRebindDirtyMask, 0);
}

TEST_F(AnimationComponentTest, StatesTakeTheClipsWrapModeOrElseTheComponents)
{
    AnimationClip& looping = MakeClip("Looping");
    looping.SetWrapMode(kWrapLoop);
    AnimationClip& plain = MakeClip("Plain");
    Animation& animation = MakeAnimation(MakeTransform("Owner"), {&looping, &plain});
    EXPECT_EQ(animation.GetState("Looping")->GetWrapMode(), kWrapLoop);
    EXPECT_EQ(animation.GetState("Plain")->GetWrapMode(), kWrapDefault);
}

TEST_F(AnimationComponentTest, SortingOrdersByLayerThenNameDescending)
{
    AnimationClip& a = MakeClip("A");
    AnimationClip& b = MakeClip("B");
    AnimationClip& c = MakeClip("C");
    Animation& animation = MakeAnimation(MakeTransform("Owner"), {&a, &b, &c});
    animation.GetState("A")->SetLayer(1);
    animation.SortStates();
    std::vector<std::string> names;
    for (AnimationState* state : animation.GetStates())
        names.push_back(state->GetName());
    // By name alone A would come last. Its layer 1 puts it first, and B and C, left in their first
    // layer, follow in descending name order.
    EXPECT_EQ(names, std::vector<std::string>({"A", "C", "B"}));
    EXPECT_EQ(animation.GetDirtyFlags() & Animation::kLayersDirtyMask, 0);
}
