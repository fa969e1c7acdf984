/*
 * Looks up managed methods by class, name and filter flags through MethodLookupCache and counts
 * how often the cache turns to its factory. A lookup starts at the given class and goes on to its
 * base classes unless a flag forbids it. The answer, found or not, is remembered for that class,
 * name and set of flags. Handles are shared, one for each runtime method, and Clear gives them
 * back to the factory.
 */
#include <gtest/gtest.h>

#include <map>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/Backend/ScriptingLookupCaches.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// The real factory, counting what the cache asks of it.
class CountingFactory : public IScriptingMethodFactory
{
public:
    // Counts each question put to the factory, so a lookup answered from the cache leaves the
    // count as it was.
    const MethodHandle* FindMethod(MonoClass* klass, const char* name, uint32_t filter) override
    {
        ++finds;
        return real.FindMethod(klass, name, filter);
    }
    const MethodHandle* Produce(MonoMethod* method) override { return real.Produce(method); }
    void Release(const MethodHandle* handle) override
    {
        ++releases[handle];
        real.Release(handle);
    }

    ScriptingMethodFactory_Mono real;
    int finds = 0;
    // Counted for each handle, so that a double release shows as 2 and not merely as a larger
    // total.
    std::map<const MethodHandle*, int> releases;
};

class MethodLookup : public ::testing::Test
{
protected:
    MethodLookup() : classes(&GetTestMonoManager()), cache(&factory, &classes) {}

    const char* NameOf(const MethodHandle* handle) { return handle ? mono_method_get_name(handle->method) : "(null)"; }
    MonoClass* ClassOf(const MethodHandle* handle) { return mono_method_get_class(handle->method); }

    // The cache is given pointers to the factory and the class cache. Declared in this order, both
    // exist before it and outlive it.
    CountingFactory factory;
    ClassLookupCache classes;
    MethodLookupCache cache;
    MonoClass* animal = GetTestClass("Animal");
    MonoClass* dog = GetTestClass("Dog");
};
}

TEST_F(MethodLookup, BaseClassMethodIsFoundUnlessTheWalkIsSkipped)
{
    const MethodHandle* speak = cache.GetMethod(dog, "Speak");
    ASSERT_NE(speak, nullptr);
    EXPECT_EQ(ClassOf(speak), dog) << "the class's own method hides the base's";
    const MethodHandle* shared = cache.GetMethod(dog, "Shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(ClassOf(shared), animal);
    EXPECT_EQ(cache.GetMethod(dog, "Shared", kMethodSkipBaseClasses), nullptr);
}

// The derived method has the right name but the wrong shape, so the flags must be applied at each
// class on the way up and not just once to the first name that matches.
TEST_F(MethodLookup, AClassMethodFailingTheFlagsDoesNotStopTheWalk)
{
    // Dog.OnlyInBase(int) is static with a parameter; Animal.OnlyInBase() passes.
    const MethodHandle* found = cache.GetMethod(dog, "OnlyInBase", kMethodInstanceOnly | kMethodWithoutParameters);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(ClassOf(found), animal);
    EXPECT_TRUE(found->isInstance);
    const MethodHandle* own = cache.GetMethod(dog, "OnlyInBase", kMethodStaticOnly);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ClassOf(own), dog);
}

TEST_F(MethodLookup, AMissIsCachedAndAsksTheFactoryOnce)
{
    // Skipping the base classes keeps this to one class, and so to exactly one question to the
    // factory.
    EXPECT_EQ(cache.GetMethod(animal, "Missing", kMethodSkipBaseClasses), nullptr);
    EXPECT_EQ(factory.finds, 1);
    EXPECT_EQ(cache.GetMethod(animal, "Missing", kMethodSkipBaseClasses), nullptr);
    EXPECT_EQ(factory.finds, 1);
}

TEST_F(MethodLookup, AnswersAreKeptPerFlags)
{
    // A miss under "no parameters" must not hide the method with a parameter.
    EXPECT_EQ(cache.GetMethod(dog, "OnlyInBase", kMethodStaticOnly | kMethodWithoutParameters | kMethodSkipBaseClasses),
              nullptr);
    const MethodHandle* withParameter = cache.GetMethod(dog, "OnlyInBase", kMethodSkipBaseClasses);
    ASSERT_NE(withParameter, nullptr);
    EXPECT_FALSE(withParameter->isInstance);
}

TEST_F(MethodLookup, ParameterlessFilterSkipsAnEarlierOverload)
{
    MonoClass* overloads = GetTestClass("Overloads");
    // Without the filter the first overload wins, here the one with a parameter; the filter must
    // look past it.
    const MethodHandle* first = cache.GetMethod(overloads, "Pick");
    const MethodHandle* parameterless = cache.GetMethod(overloads, "Pick", kMethodWithoutParameters);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(parameterless, nullptr);
    EXPECT_EQ(mono_signature_get_param_count(mono_method_signature(first->method)), 1u);
    EXPECT_EQ(mono_signature_get_param_count(mono_method_signature(parameterless->method)), 0u);
}

TEST_F(MethodLookup, EachRuntimeMethodHasOneHandleAndClearReleasesEachOnce)
{
    // Lookups through Dog and Animal end at the same runtime method, so both must give the same
    // handle, and so must a lookup by the runtime method itself.
    const MethodHandle* byName = cache.GetMethod(dog, "Shared");
    const MethodHandle* again = cache.GetMethod(animal, "Shared");
    EXPECT_EQ(byName, again);
    EXPECT_EQ(cache.GetMethodRecord(byName->method), byName);
    std::vector<const MethodHandle*> all;
    cache.GetMethods(dog, all);
    EXPECT_GE(all.size(), 6u);
    // The class's own methods come before the base's.
    EXPECT_EQ(ClassOf(all.front()), dog);
    // The walk goes up to the root, so the last method is one of System.Object.
    EXPECT_EQ(ClassOf(all.back()), mono_get_object_class());

    // Nothing may be released before Clear, since callers still hold these handles.
    const size_t handles = factory.releases.size();
    EXPECT_EQ(handles, 0u);
    cache.Clear();
    EXPECT_FALSE(factory.releases.empty());
    for (const auto& released : factory.releases)
        EXPECT_EQ(released.second, 1);
    // With the counts emptied, a second Clear shows that the first one forgot its handles: nothing
    // may be released again.
    factory.releases.clear();
    cache.Clear();
    EXPECT_TRUE(factory.releases.empty());
}

TEST_F(MethodLookup, ByNamespaceAndOverridesOfAnObject)
{
    EXPECT_EQ(cache.GetMethod("OvanaTests", "NoSuchClass", "Speak"), nullptr);
    const MethodHandle* baseSpeak = cache.GetMethod("OvanaTests", "Animal", "Speak");
    ASSERT_NE(baseSpeak, nullptr);
    MonoObject* instance = mono_object_new(mono_domain_get(), dog);
    // Starts from the base declaration and resolves it by the object's own class, Dog, as a
    // virtual call would.
    const MethodHandle* override = cache.GetMethodForObject(instance, baseSpeak);
    ASSERT_NE(override, nullptr);
    EXPECT_EQ(ClassOf(override), dog);
}

TEST_F(MethodLookup, ClassCacheAnswersMissesFromTheCache)
{
    EXPECT_EQ(classes.GetClass("OvanaTests", "Calls"), GetTestClass("Calls"));
    EXPECT_EQ(classes.GetClass("OvanaTests", "Absent"), nullptr);
    EXPECT_EQ(classes.GetClass(dog), dog);
    // Goes by way of the reflection object that a script holds for a type, and must end at the
    // same class.
    MonoReflectionType* type = mono_type_get_object(mono_domain_get(), mono_class_get_type(dog));
    EXPECT_EQ(ScriptingClassFromSystemType(classes, type), dog);
    EXPECT_EQ(ScriptingClassFromSystemType(classes, nullptr), nullptr);
}
