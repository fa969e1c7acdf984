// From script code: a no-op internal call against a no-op managed call, and
// Debug.Log against the native LogMessage it ends in, each pair in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
const int kCallsPerLoop = 1000;

void NativeNothing() {}

const InternalCallEntry kBenchmarkCalls[] = {
    {"OvanaTests.Bindings::NativeNothing", reinterpret_cast<const void*>(&NativeNothing)},
};

// The engine image and the test assembly; the console goes nowhere.
MonoClass* BindingsClass()
{
    static MonoClass* bindings = [] {
        ClassEntryTable().Add(kMonoEntries, kMonoEntryCount).RegisterAndInitialize();
        InitializeManagerClassIDs();
        SetDataFolder(OVANA_TEST_DATA_FOLDER);
        SetConsoleStream(fopen("/dev/null", "w"));
        AddInternalCalls(kBenchmarkCalls, 1);
        InitializeMono({std::string(OVANA_TEST_DATA_FOLDER) + "/Managed"}, "");
        MonoManager* manager = static_cast<MonoManager*>(
            CreateObjectFromClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        manager->GetAssemblyNames() = {"OvanaEngine.dll", "OvanaEditor.dll", "OvanaTests.dll"};
        SetManagerPtrInContext(kMonoManager, manager);
        manager->ReloadAssembly(manager->GetAvailableAssemblyMask());
        return manager->FindClass("OvanaTests", "Bindings");
    }();
    return bindings;
}

// A managed loop of kCallsPerLoop calls, entered once.
auto ManagedLoop(const char* name)
{
    MonoMethod* method = mono_class_get_method_from_name(BindingsClass(), name, 1);
    return [method] {
        int count = kCallsPerLoop;
        void* arguments[] = {&count};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &thrown);
    };
}

void BM_NoOpInternalCallAgainstNoOpManagedCall(benchmark::State& state)
{
    benchmark_support::CompareWithReference(state, ManagedLoop("CallNativeNothing"), ManagedLoop("CallManagedNothing"),
                                            kCallsPerLoop);
}
BENCHMARK(BM_NoOpInternalCallAgainstNoOpManagedCall);

void BM_DebugLogAgainstNativeLogMessage(benchmark::State& state)
{
    auto native = [] {
        for (int i = 0; i < kCallsPerLoop; ++i)
            LogMessage("benchmark", 0, "Runtime/ExportGenerated/iPhonePlayer-armv7/OvanaEngineDebug", 43,
                       kLogModeScriptLog);
    };
    benchmark_support::CompareWithReference(state, ManagedLoop("DebugLogMany"), native, kCallsPerLoop);
}
BENCHMARK(BM_DebugLogAgainstNativeLogMessage);
}
