/*
 * Calls managed test methods through ScriptingInvocation and checks arguments, results, logging
 * and refusals. An invocation takes its method from a handle or by namespace, class and name; the
 * test then fills in the target object and the arguments and makes the call. Refused calls and
 * thrown exceptions both give a null result, so the tests tell them apart by the captured log and
 * the exception pointer. Whether a handle gets a direct entry depends on a global switch, and the
 * tests that turn it off turn it on again.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

class Invocation : public ::testing::Test
{
protected:
    // Asks the manager's shared method cache, so the handle belongs to the cache and must not be
    // released by a test.
    const MethodHandle* Method(const char* klass, const char* name, uint32_t flags = 0)
    {
        return GetTestMonoManager().GetMethodCache().GetMethod(GetTestClass(klass), name, flags);
    }
    MonoObject* NewCalls() { return mono_object_new(mono_domain_get(), GetTestClass("Calls")); }
};
}

TEST_F(Invocation, TenMixedArgumentsArriveInOrder)
{
    ScriptingInvocation invocation("OvanaTests", "Calls", "Ten");
    ASSERT_NE(invocation.method, nullptr);
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), 3);
    MonoObject* dog = mono_object_new(mono_domain_get(), GetTestClass("Dog"));
    InvocationArguments& arguments = invocation.arguments;
    arguments.AddBoolean(true);
    arguments.AddInt(-42);
    arguments.AddFloat(2.5f);
    arguments.AddString("text");
    arguments.AddObject(NewCalls());
    arguments.AddArray(array);
    // Invalid UTF-8 still takes up its argument slot: it arrives as an empty string, which is the
    // gap between the bars in 3||False.
    arguments.AddString("\xff invalid");
    arguments.AddBoolean(false);
    arguments.AddInt(7);
    arguments.AddObject(dog);
    ASSERT_TRUE(invocation.Validate());
    MonoObject* result = invocation.Invoke();
    EXPECT_EQ(ScriptingStringToUTF8(reinterpret_cast<MonoString*>(result)), "True|-42|2.5|text|Calls|3||False|7|dog");
}

TEST_F(Invocation, AnEleventhArgumentIsRefused)
{
    ScriptingInvocation invocation("OvanaTests", "Calls", "Ten");
    LogCapture log;
    // Ten adds fill the list, indexes 0 to 9. The two further adds return false, leave the count
    // at 10 and together log a single message.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(invocation.arguments.AddInt(i));
    EXPECT_FALSE(invocation.arguments.AddInt(10));
    EXPECT_FALSE(invocation.arguments.AddObject(nullptr));
    EXPECT_EQ(invocation.arguments.GetCount(), 10);
    EXPECT_EQ(log.Count("at most 10 arguments"), 1);
    // The list holds ten ints while the first parameter of Ten takes a Boolean, so nothing may be
    // called.
    EXPECT_EQ(invocation.InvokeValidated(), nullptr);
}

TEST_F(Invocation, ObjectArgumentsMatchTheirParameterClass)
{
    const MethodHandle* takesAnimal = Method("Calls", "TakesAnimal");
    struct Case
    {
        const char* name;
        MonoObject* argument;
        bool matches;
    };
    // An argument fits when its class is the parameter's class or derives from it. Null has no
    // class to compare and fits a reference parameter.
    const Case cases[] = {
        {"subclass", mono_object_new(mono_domain_get(), GetTestClass("Dog")), true},
        {"same class", mono_object_new(mono_domain_get(), GetTestClass("Animal")), true},
        {"unrelated class", NewCalls(), false},
        {"null", nullptr, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        InvocationArguments arguments;
        arguments.AddObject(c.argument);
        EXPECT_EQ(arguments.Matches(*takesAnimal), c.matches);
    }
    InvocationArguments nullForValue;
    nullForValue.AddObject(nullptr);
    EXPECT_FALSE(nullForValue.Matches(*Method("Calls", "TakesInt"))) << "null fits reference parameters only";
    InvocationArguments tooMany;
    tooMany.AddObject(nullptr);
    tooMany.AddObject(nullptr);
    EXPECT_FALSE(tooMany.Matches(*takesAnimal));
    // Cuts the two arguments down to the one parameter of TakesAnimal, after which the same list
    // matches.
    tooMany.LimitToMethod(*takesAnimal);
    EXPECT_TRUE(tooMany.Matches(*takesAnimal));

    ScriptingInvocation invocation(takesAnimal);
    invocation.arguments.AddObject(nullptr);
    EXPECT_EQ(ScriptingStringToUTF8(reinterpret_cast<MonoString*>(invocation.InvokeValidated())), "null");
}

TEST_F(Invocation, AThrowReturnsNullAndIsLoggedOnceAgainstTheContext)
{
    ScopedObject context(GameObject::kClassID);
    ScriptingInvocation invocation(Method("Calls", "Throw"));
    invocation.object = NewCalls();
    invocation.logContext = context.get();
    // Capturing starts after the setup, so the count below covers the call alone.
    LogCapture log;
    MonoException* exception = nullptr;
    // The return value alone can't show a throw, since a void method gives null too; the out
    // parameter tells the two apart.
    EXPECT_EQ(invocation.InvokeWithException(&exception), nullptr);
    EXPECT_NE(exception, nullptr) << "the caller still sees the exception";
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].logType, kLogTypeException);
}

TEST_F(Invocation, WithLoggingOffTheCallerGetsTheExceptionSilently)
{
    ScriptingInvocation invocation(Method("Calls", "Throw"));
    invocation.object = NewCalls();
    invocation.logException = false;
    LogCapture log;
    MonoException* exception = nullptr;
    EXPECT_EQ(invocation.InvokeWithException(&exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(reinterpret_cast<MonoObject*>(exception))),
                 "InvalidOperationException");
    EXPECT_TRUE(log.Messages().empty());
    // A throw leaves no result to unbox, and InvokeBoolean then answers false.
    EXPECT_FALSE(invocation.InvokeBoolean());
}

TEST_F(Invocation, ValidationRefusesWithoutCalling)
{
    struct Case
    {
        const char* name;
        const MethodHandle* method;
        bool withTarget;
        const char* message;
    };
    // Instance methods need a target and static ones must not have one. The texts are matched as
    // they are logged, wording included.
    const Case cases[] = {
        {"no method", nullptr, false, "Failed to call function because it was null"},
        {"instance without target", Method("Calls", "Increment"), false,
         "Failed to call instance function Increment because the no object was provided"},
        {"static with target", Method("Calls", "Nothing"), true,
         "Failed to call static function Nothing because an object was provided"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptingInvocation invocation(c.method);
        if (c.withTarget)
            invocation.object = NewCalls();
        LogCapture log;
        EXPECT_EQ(invocation.InvokeValidated(), nullptr);
        EXPECT_EQ(log.Count(c.message), 1);
    }
    // A failed lookup leaves the method null, and plain Invoke returns null for it even without
    // validation.
    ScriptingInvocation missing("OvanaTests", "Calls", "NoSuchMethod");
    EXPECT_EQ(missing.method, nullptr);
    EXPECT_EQ(missing.Invoke(), nullptr);
}

TEST_F(Invocation, DirectEntriesOnlyForParameterlessInstanceMethods)
{
    EXPECT_NE(Method("Calls", "Increment")->directEntry, nullptr);
    EXPECT_NE(Method("Calls", "IsEven")->directEntry, nullptr);
    EXPECT_NE(Method("Calls", "Name")->directEntry, nullptr);
    EXPECT_EQ(Method("Calls", "Count")->directEntry, nullptr) << "an unboxed int result would not be an object";
    EXPECT_EQ(Method("Calls", "StaticTrue")->directEntry, nullptr);
    EXPECT_EQ(Method("Calls", "TakesAnimal")->directEntry, nullptr);

    // The switch takes effect when a handle is produced. The cached handles already have their
    // direct entry, so a fresh handle from a separate factory is needed to see the difference.
    SetManagedImagesRegisteredForDirectCalls(false);
    ScriptingMethodFactory_Mono factory;
    const MethodHandle* unmarked = factory.Produce(Method("Calls", "Increment")->method);
    EXPECT_EQ(unmarked->directEntry, nullptr);
    // A handle taken straight from Produce is not in the cache, so the test has to give it back to
    // the factory itself.
    factory.Release(unmarked);
    // Later tests share this switch and expect direct entries.
    SetManagedImagesRegisteredForDirectCalls(true);
}

TEST_F(Invocation, DirectAndRuntimeCallsGiveTheSameResults)
{
    MonoObject* calls = NewCalls();
    ScriptingMethodFactory_Mono factory;
    SetManagedImagesRegisteredForDirectCalls(false);
    // Produced while the switch is off, so these three have no direct entry, while the cached
    // handles below do.
    const MethodHandle* viaRuntime[] = {factory.Produce(Method("Calls", "Increment")->method),
                                        factory.Produce(Method("Calls", "IsEven")->method),
                                        factory.Produce(Method("Calls", "Name")->method)};
    SetManagedImagesRegisteredForDirectCalls(true);
    const MethodHandle* direct[] = {Method("Calls", "Increment"), Method("Calls", "IsEven"), Method("Calls", "Name")};
    // Both rounds use the same object, so its counter runs on: one increment after round 0, two
    // after round 1. IsEven is therefore false in the first round and true in the second.
    for (int round = 0; round < 2; ++round)
    {
        const MethodHandle* const* handles = round == 0 ? viaRuntime : direct;
        ScriptingInvocation increment(handles[0]);
        increment.object = calls;
        EXPECT_EQ(increment.Invoke(), nullptr);
        ScriptingInvocation isEven(handles[1]);
        isEven.object = calls;
        EXPECT_EQ(isEven.InvokeBoolean(), round == 1);
        // A direct call must still hand back a boxed object here, as a runtime call does, or
        // callers could not unbox the result.
        MonoObject* boxed = isEven.Invoke();
        ASSERT_NE(boxed, nullptr);
        EXPECT_EQ(UnboxBoolean(boxed), round == 1);
        ScriptingInvocation name(handles[2]);
        name.object = calls;
        EXPECT_EQ(ScriptingStringToUTF8(reinterpret_cast<MonoString*>(name.Invoke())), "calls");
    }
    for (const MethodHandle* handle : viaRuntime)
        factory.Release(handle);
}

TEST_F(Invocation, StaticCallsByNameLogWhatIsMissing)
{
    LogCapture log;
    EXPECT_EQ(CallStaticMethod(GetTestClass("Calls"), "Absent", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Couldn't call method Absent in class Calls because it wasn't found."));
    // Without the class there is nothing to search for the method, so the message names the
    // missing class as well.
    EXPECT_EQ(CallStaticMethodInEngineClass("NoClass", "Absent", nullptr), nullptr);
    EXPECT_TRUE(log.Contains("Couldn't call method Absent because the class NoClass couldn't be found."));
    MonoObject* result = CallStaticMethod(GetTestClass("Calls"), "StaticTrue", nullptr);
    EXPECT_TRUE(UnboxBoolean(result));
}
