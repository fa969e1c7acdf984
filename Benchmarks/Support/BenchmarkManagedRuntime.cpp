/*
 * Brings up the engine's object model and then Mono in one fixed sequence, and returns the mono
 * manager with its assemblies loaded. Engine classes come first because the manager is itself an
 * engine object, and internal calls are added before Mono starts. The options switch single steps
 * on or off without changing their order.
 */
#include "Benchmarks/Support/BenchmarkManagedRuntime.h"

#include <cstdio>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Classes/ClassRegistration.h"

MonoManager* StartBenchmarkManagedRuntime(const BenchmarkManagedRuntimeOptions& options)
{
    ClassEntryTable().Add(options.classes).RegisterAndInitialize();
    if (options.callClassInitializers)
        CallClassInitializeFunctions();
    if (options.buildMessageHandlers)
        BuildMessageHandlerTable();
    InitializeManagerClassIDs();
    SetDataFolder(OVANA_TEST_DATA_FOLDER);
    // The log of a benchmark run would only slow it down.
    SetConsoleStream(fopen("/dev/null", "w"));
    // An empty list is skipped, so no call is made with a count of zero.
    if (!options.internalCalls.empty())
        AddInternalCalls(options.internalCalls.data(), static_cast<int>(options.internalCalls.size()));
    InstallPlayerScriptBindings();
    InitializeMono({std::string(OVANA_TEST_DATA_FOLDER) + "/Managed"}, "");
    if (options.directCalls)
        SetManagedImagesRegisteredForDirectCalls(true);
    if (options.installScriptingHost)
        SetScriptingHost(&GetMonoScriptingHost());
    MonoManager* manager =
        static_cast<MonoManager*>(CreateObjectFromClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // The names must be in place before ReloadAssembly below, and the manager is put in its slot
    // before that call too.
    manager->GetAssemblyNames() = options.assemblies;
    SetManagerPtrInContext(kMonoManager, manager);
    manager->ReloadAssembly(manager->GetAvailableAssemblyMask());
    return manager;
}
