// A keyframed curve as a script field: the first write makes the curve, its
// keys and infinity modes go into the stream and come back on a read into
// another behaviour, the field after it still lines up, and data cut short
// leaves an empty curve (CurveFields in AnimationCases.cs).
#include <gtest/gtest.h>

#include <vector>

#include "ScriptComponentFixture.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
AnimationCurve* CurveOf(MonoBehaviour& behaviour)
{
    MonoObject* instance = behaviour.GetInstance();
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), "curve");
    MonoObject* wrapper = nullptr;
    mono_field_get_value(instance, field, &wrapper);
    return static_cast<AnimationCurve*>(GetNativePointerField(wrapper));
}

int After(MonoBehaviour& behaviour)
{
    MonoObject* instance = behaviour.GetInstance();
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), "after");
    int value = 0;
    mono_field_get_value(instance, field, &value);
    return value;
}

// The script wrap mode Loop.
const int kScriptLoopMode = 2;

using ScriptCurveFieldTest = ScriptComponentTest;
} // namespace

TEST_F(ScriptCurveFieldTest, ACurveFieldKeepsItsKeysAndModesThroughAWriteAndARead)
{
    MonoBehaviour& stored = AddBehaviour("CurveFields", false);
    ByteVector first;
    ASSERT_TRUE(WriteObjectToVector(stored, first));
    AnimationCurve* curve = CurveOf(stored);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetKeyCount(), 0);
    Keyframe start(0.0f, 1.0f);
    start.outSlope = 0.5f;
    Keyframe end(2.0f, 3.0f);
    end.inSlope = 0.5f;
    curve->AddKey(start);
    curve->AddKey(end);
    curve->SetPostInfinity(kScriptLoopMode);
    ByteVector data;
    ASSERT_TRUE(WriteObjectToVector(stored, data));
    // Two keys of four floats each are all that grew.
    EXPECT_EQ(data.size(), first.size() + 2 * sizeof(Keyframe));

    MonoBehaviour& read = AddBehaviour("CurveFields", false);
    ReadObjectFromVector(read, data, 0);
    AnimationCurve* copy = CurveOf(read);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetKeyCount(), 2);
    EXPECT_EQ(copy->GetKey(1).time, 2.0f);
    EXPECT_EQ(copy->GetKey(1).value, 3.0f);
    EXPECT_EQ(copy->GetKey(0).outSlope, 0.5f);
    EXPECT_EQ(copy->GetPostInfinity(), kScriptLoopMode);
    EXPECT_EQ(After(read), 77);

    // Cut inside the curve: the reader leaves an empty curve, not half of one.
    ByteVector cut;
    cut.assign(data.begin(), data.begin() + first.size() + 8);
    MonoBehaviour& shortRead = AddBehaviour("CurveFields", false);
    ReadObjectFromVector(shortRead, cut, 0);
    if (AnimationCurve* partial = CurveOf(shortRead))
        EXPECT_EQ(partial->GetKeyCount(), 0);
}

TEST_F(ScriptCurveFieldTest, ACurveFieldsNodeIsTheCurvesOwn)
{
    MonoBehaviour& behaviour = AddBehaviour("CurveFields", false);
    TypeTree tree;
    BuildTypeTreeForObject(behaviour, tree);
    const TypeTree* node = nullptr;
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Name == "curve")
            node = &child;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_Type, "AnimationCurve");
    ASSERT_FALSE(node->m_Children.empty());
    EXPECT_EQ(node->m_Children.front().m_Name, "m_Curve");
}
