// Curves on the fields of a script's managed instance: which fields bind,
// and that every write finds the instance anew through its handle, since the
// collector may move it.

#include <gtest/gtest.h>

#include "AnimationRuntimeFixture.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
// Actor, from the base fixture, has to run before either helper is used, since it sets up the clip
// and the behaviours they work on.
class AnimationScriptFieldTest : public AnimationRuntimeTest
{
protected:
    // Both keys carry the same value, so the tests can expect that value without caring at what
    // time the sample lands. The curve goes to the end of the clip's list, which lets a test reach
    // it again through back().
    void AddFieldCurve(const char* attribute, float value)
    {
        FloatCurve record;
        record.classID = kMonoBehaviourClassID;
        record.attribute = attribute;
        record.script = behaviours[0]->GetScript();
        record.curve.AddKey(KeyframeT<float>(0.0f, value));
        record.curve.AddKey(KeyframeT<float>(1.0f, value));
        clip->GetFloatCurves().push_back(record);
        clip->NotifyDidModify();
    }
    // T must match the managed field's size, because Mono copies the field's raw bytes into the
    // local: float for speed, MonoBoolean for lit, int32_t for count.
    template <class T>
    T Field(MonoObject* instance, const char* name)
    {
        T value{};
        MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(instance), name);
        EXPECT_NE(field, nullptr) << name;
        if (field != nullptr)
            mono_field_get_value(instance, field, &value);
        return value;
    }
};
} // namespace

TEST_F(AnimationScriptFieldTest, FloatAndBoolFieldsBindAndAnIntFieldDoesNot)
{
    Actor({"AnimatedFields"}, {}, kWrapLoop);
    AddFieldCurve("speed", 3.5f);
    AddFieldCurve("lit", 1.0f);
    AddFieldCurve("count", 5.0f);
    animation->SetDirty(Animation::kRebindDirtyMask);
    animation->Sample();
    // Three curves went in and two come out: the one on count gets no binding at all. This is an
    // ASSERT because the checks below index entries 0 and 1.
    ASSERT_EQ(animation->GetBoundCurves().size(), 2u);
    EXPECT_EQ(animation->GetBoundCurves()[0].kind, kBindFloat);
    EXPECT_EQ(animation->GetBoundCurves()[1].kind, kBindBool);
    // No raw pointer into the instance is kept.
    EXPECT_EQ(animation->GetBoundCurves()[0].target, nullptr);
    EXPECT_NE(animation->GetBoundCurves()[0].instanceHandle, 0u);
    MonoObject* instance = behaviours[0]->GetInstance();
    EXPECT_FLOAT_EQ(Field<float>(instance, "speed"), 3.5f);
    EXPECT_TRUE(Field<MonoBoolean>(instance, "lit"));
    // The field keeps its initial 0, not the 5 its curve holds.
    EXPECT_EQ(Field<int32_t>(instance, "count"), 0);
}

TEST_F(AnimationScriptFieldTest, WritesFindTheInstanceAfterACollectionAndSkipAReplacedOne)
{
    Actor({"AnimatedFields"}, {}, kWrapLoop);
    AddFieldCurve("speed", 2.0f);
    animation->Sample();
    ASSERT_EQ(animation->GetBoundCurves().size(), 1u);
    // Full collections of the oldest generation give the collector the chance to move or free
    // whatever is not held properly.
    for (int i = 0; i < 3; ++i)
        mono_gc_collect(mono_gc_max_generation());
    AnimationCurve nine;
    nine.AddKey(KeyframeT<float>(0.0f, 9.0f));
    nine.AddKey(KeyframeT<float>(1.0f, 9.0f));
    // Only the curve is swapped, from 2 to 9, with no NotifyDidModify.
    clip->GetFloatCurves().back().curve = nine;
    animation->Sample();
    EXPECT_FLOAT_EQ(Field<float>(behaviours[0]->GetInstance(), "speed"), 9.0f);
    // A new instance is another object: the old binding leaves it alone
    // until the component binds again.
    behaviours[0]->RebuildScriptInstance();
    MonoObject* rebuilt = behaviours[0]->GetInstance();
    ASSERT_NE(rebuilt, nullptr);
    // Neither curve ever gives -1, so a write through the old binding would show as 9.
    float marker = -1.0f;
    mono_field_set_value(rebuilt, mono_class_get_field_from_name(mono_object_get_class(rebuilt), "speed"), &marker);
    animation->Sample();
    EXPECT_FLOAT_EQ(Field<float>(rebuilt, "speed"), -1.0f);
    // Without the old bindings the next sample has to bind again, and this time it finds the
    // rebuilt instance.
    animation->ClearBindings();
    animation->Sample();
    EXPECT_FLOAT_EQ(Field<float>(rebuilt, "speed"), 9.0f);
}
