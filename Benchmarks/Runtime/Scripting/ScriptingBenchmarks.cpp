// Nanoseconds per call into managed code with 0, 1 and 4 arguments: through a
// ScriptingInvocation, through mono_runtime_invoke and through the runtime's
// unmanaged thunk; and a short ASCII string to UTF-8 through the fast path
// and through mono_string_to_utf8.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// The test assembly as the only image; lookups search every image.
MonoClass* CallsClass()
{
    // The static initializer runs once, so the runtime starts on the first call and later calls
    // return the stored class.
    static MonoClass* calls = [] {
        BenchmarkManagedRuntimeOptions options;
        options.classes = ClassEntries(kMonoEntries, kMonoEntryCount);
        options.assemblies = {"OvanaTests.dll"};
        MonoManager* manager = StartBenchmarkManagedRuntime(options);
        return manager->FindClass("OvanaTests", "Calls");
    }();
    return calls;
}

// Gives the cached handle for a method of the class. Its method member is the MonoMethod used by
// the runtime-invoke and thunk variants, so the three ways of calling reach the same managed
// method.
const MethodHandle* Handle(const char* name)
{
    return GetMonoManager().GetMethodCache().GetMethod(CallsClass(), name);
}

// Makes one instance on the first call and returns that same one afterwards. Zero marks a handle
// not yet made, and pinning lets the benchmarks keep the raw pointer across their loops without
// the object moving or being collected.
MonoObject* NewCalls()
{
    static uint32_t handle = 0;
    if (handle == 0)
        handle = mono_gchandle_new(mono_object_new(mono_domain_get(), CallsClass()), 1);
    return mono_gchandle_get_target(handle);
}

// One pinned string shared by the four-argument and UTF-8 benchmarks, made on first use in the
// same way as the instance above. Its six ASCII characters keep the conversion short.
MonoString* Text()
{
    static uint32_t handle = 0;
    if (handle == 0)
        handle = mono_gchandle_new(reinterpret_cast<MonoObject*>(CreateScriptingString("Update")), 1);
    return reinterpret_cast<MonoString*>(mono_gchandle_get_target(handle));
}

// ---- Zero arguments: an instance method (the per-frame shape) ----------------------------
void BM_Invocation0(benchmark::State& state)
{
    MonoObject* target = NewCalls();
    const MethodHandle* method = Handle("Increment");
    for (auto _ : state)
    {
        // Built inside the loop, so the figure includes setting up the invocation as well as the
        // call.
        ScriptingInvocation invocation(method);
        invocation.object = target;
        benchmark::DoNotOptimize(invocation.Invoke());
    }
}
BENCHMARK(BM_Invocation0);

// The same method called straight through the runtime. With no parameters the argument array may
// be null, and the exception slot starts as null on each pass.
void BM_RuntimeInvoke0(benchmark::State& state)
{
    MonoObject* target = NewCalls();
    MonoMethod* method = Handle("Increment")->method;
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(method, target, nullptr, &exception));
    }
}
BENCHMARK(BM_RuntimeInvoke0);

void BM_Thunk0(benchmark::State& state)
{
    MonoObject* target = NewCalls();
    // An unmanaged thunk takes the instance first for an instance method, then the parameters, and
    // a MonoException** at the end. The cast has to match the managed signature exactly, since
    // nothing checks it when the call is made.
    auto thunk = reinterpret_cast<void (*)(MonoObject*, MonoException**)>(
        mono_method_get_unmanaged_thunk(Handle("Increment")->method));
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        thunk(target, &exception);
        benchmark::DoNotOptimize(exception);
    }
}
BENCHMARK(BM_Thunk0);

// ---- One argument: a static method ----------------------------------------------------------
void BM_Invocation1(benchmark::State& state)
{
    const MethodHandle* method = Handle("One");
    for (auto _ : state)
    {
        // A static method needs no target, so object is left unset and the argument is the one
        // thing added.
        ScriptingInvocation invocation(method);
        invocation.arguments.AddInt(3);
        benchmark::DoNotOptimize(invocation.Invoke());
    }
}
BENCHMARK(BM_Invocation1);

void BM_RuntimeInvoke1(benchmark::State& state)
{
    MonoMethod* method = Handle("One")->method;
    for (auto _ : state)
    {
        // An int is passed by address, so it needs a local that outlives the call. Storing it is
        // part of what this path costs per call.
        int32_t value = 3;
        void* arguments[] = {&value};
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(method, nullptr, arguments, &exception));
    }
}
BENCHMARK(BM_RuntimeInvoke1);

void BM_Thunk1(benchmark::State& state)
{
    // There is no instance slot here because the method is static: the int comes first and the
    // exception pointer follows it.
    auto thunk = reinterpret_cast<void (*)(int32_t, MonoException**)>(mono_method_get_unmanaged_thunk(Handle("One")->method));
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        thunk(3, &exception);
        benchmark::DoNotOptimize(exception);
    }
}
BENCHMARK(BM_Thunk1);

// ---- Four arguments: int, float, string, object -----------------------------------------------
void BM_Invocation4(benchmark::State& state)
{
    const MethodHandle* method = Handle("Four");
    MonoObject* target = NewCalls();
    MonoString* text = Text();
    for (auto _ : state)
    {
        ScriptingInvocation invocation(method);
        // Arguments are added in the order of the managed parameters. The string goes in as a
        // plain object, since a MonoString is a MonoObject.
        invocation.arguments.AddInt(3);
        invocation.arguments.AddFloat(1.5f);
        invocation.arguments.AddObject(reinterpret_cast<MonoObject*>(text));
        invocation.arguments.AddObject(target);
        benchmark::DoNotOptimize(invocation.Invoke());
    }
}
BENCHMARK(BM_Invocation4);

void BM_RuntimeInvoke4(benchmark::State& state)
{
    MonoMethod* method = Handle("Four")->method;
    MonoObject* target = NewCalls();
    MonoString* text = Text();
    for (auto _ : state)
    {
        int32_t integer = 3;
        float real = 1.5f;
        // The int and float go by address, the string and object as the pointers themselves.
        // Taking the address of text or target would hand the runtime a pointer to a pointer.
        void* arguments[] = {&integer, &real, text, target};
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(method, nullptr, arguments, &exception));
    }
}
BENCHMARK(BM_RuntimeInvoke4);

void BM_Thunk4(benchmark::State& state)
{
    // Unlike the invoke path, the thunk takes its values directly with their native types, so no
    // argument array is built.
    auto thunk = reinterpret_cast<void (*)(int32_t, float, MonoString*, MonoObject*, MonoException**)>(
        mono_method_get_unmanaged_thunk(Handle("Four")->method));
    MonoObject* target = NewCalls();
    MonoString* text = Text();
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        thunk(3, 1.5f, text, target, &exception);
        benchmark::DoNotOptimize(exception);
    }
}
BENCHMARK(BM_Thunk4);

// ---- Strings to UTF-8 ------------------------------------------------------------------------------
void BM_ScriptingStringToUTF8(benchmark::State& state)
{
    // Starts the runtime if no earlier benchmark has; Text() creates a managed string and needs it
    // running.
    CallsClass();
    MonoString* text = Text();
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptingStringToUTF8(text));
}
BENCHMARK(BM_ScriptingStringToUTF8);

void BM_RuntimeStringToUTF8(benchmark::State& state)
{
    CallsClass();
    MonoString* text = Text();
    for (auto _ : state)
    {
        // The runtime returns a newly allocated buffer that the caller must release with
        // mono_free. The text is copied into a std::string first, so the measured time covers the
        // allocation, the copy and the release.
        char* converted = mono_string_to_utf8(text);
        std::string copy(converted);
        mono_free(converted);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_RuntimeStringToUTF8);
} // namespace
