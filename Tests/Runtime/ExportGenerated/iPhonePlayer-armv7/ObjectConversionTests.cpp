// Receivers, results and arguments of internal calls: wrappers to engine
// objects and back, tags and boolean words.
#include <gtest/gtest.h>

#include "BindingCalls.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/Runtime/ExportGenerated/iPhonePlayer-armv7/TestTextAsset.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Gives the field's offset from the start of the managed object, header included, or -1 when the
// class or the field is missing. No real offset is negative, so a renamed field fails the
// comparison instead of crashing.
int FieldOffset(const char* className, const char* fieldName)
{
    MonoClass* klass = GetTestMonoManager().GetEngineClass(className);
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, fieldName) : nullptr;
    return field != nullptr ? static_cast<int>(mono_field_get_offset(field)) : -1;
}
}

// Native code reaches these fields through a fixed layout, as the cast to
// ScriptingObjectOfEngineObject further down does. If a managed field moved, it would read or
// write the wrong bytes of the wrapper.
TEST(ObjectConversion, TheManagedWrapperLayoutsAreTheNativeOnes)
{
    EXPECT_EQ(FieldOffset("Object", "m_InstanceID"), static_cast<int>(kWrapperInstanceIDOffset));
    EXPECT_EQ(FieldOffset("Object", "m_CachedPtr"), static_cast<int>(kWrapperCachedPtrOffset));
    EXPECT_EQ(FieldOffset("AsyncOperation", "m_Ptr"), static_cast<int>(kWrapperNativePointerOffset));
}

TEST(ObjectConversion, AWrapperIsMadeOnceAndResolvesToItsObject)
{
    TextAsset& asset = MakeTextAsset("one");
    MonoObject* wrapper = GetManagedWrapper(&asset);
    ASSERT_NE(wrapper, nullptr);
    // The second request returns the same managed object, so script code comparing references sees
    // one identity for each engine object.
    EXPECT_EQ(GetManagedWrapper(&asset), wrapper);
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(wrapper), asset.GetInstanceID());
    EXPECT_EQ(TryGetNativeFromManaged<TextAsset>(wrapper), &asset);
    EXPECT_EQ(BindingCall("TextOf").Object(wrapper).Text(), "one");
    EXPECT_EQ(GetManagedWrapper(nullptr), nullptr);
    DestroyEngineObject(&asset);
}

// A component created directly by class ID has no script attached and so no managed instance.
// Asking for its wrapper gives null and also leaves nothing cached on the component.
TEST(ObjectConversion, AScriptComponentWithoutInstanceHasNoWrapper)
{
    GetTestMonoManager();
    Object* component = CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(GetManagedWrapper(component), nullptr);
    EXPECT_EQ(component->GetCachedScriptingObject(), nullptr);
    DestroyEngineObject(component);
}

TEST(ObjectConversion, ADestroyedReceiverRaisesTheNullReferenceExceptionAndChangesNothing)
{
    TextAsset& asset = MakeTextAsset("kept");
    MonoObject* wrapper = GetManagedWrapper(&asset);
    // The handle keeps the wrapper from being collected once the engine object is gone. It is a
    // normal, unpinned handle and has to be freed at the end.
    const uint32_t pin = mono_gchandle_new(wrapper, false);
    // Copied now because asset refers to freed memory after the next line.
    const int32_t instanceID = asset.GetInstanceID();
    DestroyEngineObject(&asset);
    // The wrapper keeps its instance ID; its pointer was cleared.
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(wrapper), instanceID);
    EXPECT_EQ(TryGetNativeFromManaged<TextAsset>(wrapper), nullptr);
    EXPECT_EQ(BindingCall("TextOf").Object(wrapper).Text(), "System.NullReferenceException|Object reference not set to an instance of an object.");
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
    mono_gchandle_free(pin);
}

TEST(ObjectConversion, AWrapperMadeByScriptCodeConvertsToNull)
{
    GetTestMonoManager();
    MonoObject* unbound = BindingCall("NewTextAsset").Invoke();
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(unbound), 0);
    EXPECT_EQ(TryGetNativeFromManaged<TextAsset>(unbound), nullptr);
    // The first 30 characters are the exception's type name and the separator, so the message is
    // left open here.
    EXPECT_EQ(BindingCall("TextOf").Object(unbound).Text().substr(0, 30), "System.NullReferenceException|");
}

// Checks both ways from a wrapper to its object, by instance ID and by cached pointer. Each has to
// yield null when the object is not of the requested class.
TEST(ObjectConversion, AWrapperOfAnotherClassIsNotCastToTheWrongOne)
{
    GetTestMonoManager();
    Object* component = CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister);
    TextAsset& asset = MakeTextAsset("");
    MonoObject* wrapper = GetManagedWrapper(&asset);
    // Not yet bound: an instance ID of another class resolves through the cast.
    ScriptingObjectOfEngineObject& fields = *reinterpret_cast<ScriptingObjectOfEngineObject*>(
        mono_object_clone(wrapper));
    // With the pointer cleared, the conversion has to go by instance ID, which the next line sets
    // to the component's. Only the clone is edited, so the original wrapper still leads to the
    // asset for the last checks.
    fields.cachedPtr = nullptr;
    fields.instanceID = component->GetInstanceID();
    EXPECT_EQ(TryGetNativeFromManaged<TextAsset>(&fields.header), nullptr);
    // The same wrapper converts when Object is asked for, which shows that the null above came
    // from the class check and not from a failed lookup.
    EXPECT_EQ(TryGetNativeFromManaged<Object>(&fields.header), component);
    // Bound: the cached pointer goes through the same class check.
    EXPECT_EQ(TryGetNativeFromManaged<MonoBehaviour>(wrapper), nullptr);
    EXPECT_EQ(TryGetNativeFromManaged<TextAsset>(wrapper), &asset);
    DestroyEngineObject(component);
    DestroyEngineObject(&asset);
}

TEST(ObjectConversion, TagsAndBooleanWords)
{
    RegisterTestInternalCalls();
    GetTestMonoManager();
    RegisterDefaultTagsAndLayerMasks();
    EXPECT_EQ(BindingCall("Tag").String("Player").Text(), std::to_string(kPlayerTag));
    // A binding call that throws returns the exception as type, bar and message, so the same
    // Text() serves for results and errors.
    EXPECT_EQ(BindingCall("Tag").String("Nope").Text(), "OvanaEngine.OvanaException|Tag: Nope is not defined!");

    struct Case
    {
        uint32_t word;
        bool expected;
    };
    // Only the low 16 bits of the word decide. 0x10000 and 0xFFFF0000 are false because their low
    // half is zero, while 0x8000 is true although its lowest byte is zero.
    const Case cases[] = {{0u, false}, {1u, true}, {0x10000u, false}, {0x8000u, true}, {0xFFFF0000u, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ScriptingBooleanWordToBool(c.word), c.expected);
        // The same word also goes through a script call, so the native conversion and the binding
        // have to agree. The cast to int keeps all 32 bits.
        EXPECT_EQ(BindingCall("ReadBooleanWord").Int(static_cast<int>(c.word)).Value<MonoBoolean>() != 0, c.expected);
    }
}
