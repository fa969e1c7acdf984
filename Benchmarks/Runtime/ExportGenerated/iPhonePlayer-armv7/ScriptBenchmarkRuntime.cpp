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
std::vector<InternalCallEntry>& PendingCalls()
{
    static std::vector<InternalCallEntry> calls;
    return calls;
}

MonoManager& StartRuntime()
{
    static MonoManager* manager = [] {
        // Transforms for the benchmarks that move one.
        ClassEntryTable().Add(kMonoEntries, kMonoEntryCount).Add(&RegisterClass_Transform).RegisterAndInitialize();
        InitializeManagerClassIDs();
        SetDataFolder(OVANA_TEST_DATA_FOLDER);
        SetConsoleStream(fopen("/dev/null", "w"));
        AddInternalCalls(PendingCalls().data(), static_cast<int>(PendingCalls().size()));
        InitializeMono({std::string(OVANA_TEST_DATA_FOLDER) + "/Managed"}, "");
        MonoManager* created = static_cast<MonoManager*>(
            CreateObjectFromClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        created->GetAssemblyNames() = {"OvanaEngine.dll", "OvanaEditor.dll", "OvanaTests.dll"};
        SetManagerPtrInContext(kMonoManager, created);
        created->ReloadAssembly(created->GetAvailableAssemblyMask());
        return created;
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
