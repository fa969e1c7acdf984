/*
 * Keeps one managed runtime for the benchmarks that share it and builds timed loops on it.
 * AddBenchmarkInternalCalls gathers entries in a list; the first GetBenchmarkClass starts the
 * runtime with what the list holds at that moment, and later calls reuse it. ManagedLoop goes
 * through GetBenchmarkClass, so building a loop also starts the runtime, and it finds its method
 * then, leaving only the invoke to be timed.
 */
#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "ScriptBenchmarkRuntime.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// The list is built on first use because entries may be added by static initializers in other
// files, whose order relative to this one is not fixed.
std::vector<InternalCallEntry>& PendingCalls()
{
    static std::vector<InternalCallEntry> calls;
    return calls;
}

MonoManager& StartRuntime()
{
    static MonoManager* manager = [] {
        BenchmarkManagedRuntimeOptions options;
        // Transforms for the benchmarks that move one.
        options.classes = ClassEntries(kMonoEntries, kMonoEntryCount);
        options.classes.push_back(&RegisterClass_Transform);
        options.internalCalls = PendingCalls();
        options.directCalls = false;
        return StartBenchmarkManagedRuntime(options);
    }();
    return *manager;
}
}

void AddBenchmarkInternalCalls(const InternalCallEntry* entries, int count)
{
    PendingCalls().insert(PendingCalls().end(), entries, entries + count);
}

MonoClass* GetBenchmarkClass(const char* name)
{
    return StartRuntime().FindClass("OvanaTests", name);
}

std::function<void()> ManagedLoop(const char* className, const char* methodName, int count)
{
    MonoMethod* method = mono_class_get_method_from_name(GetBenchmarkClass(className), methodName, 1);
    return [method, count] {
        int calls = count;
        void* arguments[] = {&calls};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &thrown);
    };
}
