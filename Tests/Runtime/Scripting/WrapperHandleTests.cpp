// Managed wrappers kept by engine objects through the runtime's handles,
// while the moving collector runs.
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// A null object or a zero count is left out of the argument list, not passed:
// CallHeap("MakeGarbage", nullptr, 200000) hands over a single integer.
void CallHeap(const char* method, MonoObject* object = nullptr, int count = 0)
{
    ScriptingInvocation invocation("OvanaTests", "Heap", method);
    if (object != nullptr)
        invocation.arguments.AddObject(object);
    if (count != 0)
        invocation.arguments.AddInt(count);
    invocation.Invoke();
}

// Returns a raw pointer, so use it before another collection can move the object.
MonoObject* Kept()
{
    ScriptingInvocation invocation("OvanaTests", "Heap", "Kept");
    return invocation.Invoke();
}

// Enough allocation that the nursery is collected several times, then a full collection.
void CollectUnderAllocation()
{
    CallHeap("MakeGarbage", nullptr, 200000);
    mono_gc_collect(0);
    CallHeap("MakeGarbage", nullptr, 200000);
    mono_gc_collect(mono_gc_max_generation());
}

// mono_object_new only allocates; the constructor runs in mono_runtime_object_init. The tests
// later expect 7 in a field that no code here sets.
MonoObject* NewAnimal()
{
    MonoObject* animal = mono_object_new(mono_domain_get(), GetTestClass("Animal"));
    mono_runtime_object_init(animal);
    return animal;
}

// Finds the field through the object's own class, so a stale pointer would be unlikely to yield
// the expected number.
int32_t ValueOf(MonoObject* animal)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(animal), "value");
    int32_t value = 0;
    mono_field_get_value(animal, field, &value);
    return value;
}
}

// While the handle pins the wrapper, the cached raw pointer may be compared across collections.
// The cached pointer and the handle's target must both still equal the address taken before them.
TEST(WrapperHandles, APinnedWrapperStaysWhereTheObjectKeepsIt)
{
    ScopedObject object(GameObject::kClassID);
    object.get()->SetCachedScriptingObject(ToScriptingObject(NewAnimal()));
    ScriptingObjectPtr before = object.get()->GetCachedScriptingObject();
    CollectUnderAllocation();
    EXPECT_EQ(object.get()->GetCachedScriptingObject(), before);
    EXPECT_EQ(ToScriptingObject(mono_gchandle_get_target(object.get()->GetScriptHandle())), before);
    EXPECT_EQ(ValueOf(ToMonoObject(before)), 7);
}

// The script must hold the wrapper before the handle is weakened; otherwise nothing would keep it
// alive through the collections and there would be nothing to restore.
TEST(WrapperHandles, AWeakenedWrapperThatAScriptKeepsIsResolvedAgainAfterItMoves)
{
    ScopedObject object(GameObject::kClassID);
    MonoObject* wrapper = NewAnimal();
    object.get()->SetCachedScriptingObject(ToScriptingObject(wrapper));
    CallHeap("Keep", wrapper);
    // The local pointer is given up because it may be out of date once the wrapper can move.
    wrapper = nullptr;

    object.get()->WeakenScriptHandle();
    // No raw pointer survives the weakening: the collector may move the wrapper now.
    EXPECT_EQ(object.get()->GetCachedScriptingObject(), nullptr);
    CollectUnderAllocation();

    // Restoring has to bring back the object the script holds, at its present address, and not a
    // new wrapper.
    ASSERT_TRUE(object.get()->RestoreScriptHandle());
    MonoObject* kept = Kept();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(ToMonoObject(object.get()->GetCachedScriptingObject()), kept);
    EXPECT_EQ(ValueOf(kept), 7);
    CallHeap("Keep", nullptr);
}
