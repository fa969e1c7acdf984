#include "Benchmarks/Game/GameBenchmarkRuntime.h"

#include <algorithm>

#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

MonoManager& GameBenchmarkRuntime(const GameBenchmarkRuntimeOptions& options)
{
    static MonoManager* manager = [&options] {
        BenchmarkManagedRuntimeOptions runtime;
        // The player's classes; the start-up table brings the base classes itself.
        const ClassEntryFunction* base = kBaseClassesEntries;
        for (const ClassEntryFunction entry : ClassEntries(GetPlayerClassEntries(), GetPlayerClassEntryCount()))
            if (std::find(base, base + kBaseClassesEntryCount, entry) == base + kBaseClassesEntryCount)
                runtime.classes.push_back(entry);
        runtime.assemblies = {"OvanaEngine.dll", "OvanaEditor.dll", "GameScripts.dll", "GameBenchmarks.dll"};
        runtime.callClassInitializers = true;
        runtime.buildMessageHandlers = options.behaviours;
        runtime.installScriptingHost = options.behaviours;
        MonoManager* mono = StartBenchmarkManagedRuntime(runtime);
        for (const char* className : options.scriptClasses)
            if (MonoClass* klass = mono->FindClass("", className))
                mono->GetScripts().insert(PPtr<MonoScript>(CreateMonoScriptForClass(klass)));
        return mono;
    }();
    return *manager;
}

MonoMethod* GameBenchmarkMethod(const char* nameSpace, const char* className, const char* name, int arguments)
{
    MonoClass* klass = GameBenchmarkRuntime().FindClass(nameSpace, className);
    return klass != nullptr ? mono_class_get_method_from_name(klass, name, arguments) : nullptr;
}

MonoObject* CallGameBenchmarkStatic(MonoMethod* method, void** arguments)
{
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    return thrown == nullptr ? result : nullptr;
}

MonoBehaviour* MakeGameBenchmarkHost(const char* className)
{
    MonoManager& mono = GameBenchmarkRuntime();
    MonoScript* script = mono.GetScriptForClass(mono.FindClass("", className));
    if (script == nullptr)
        return nullptr;
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->Reset();
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
    behaviour->Reset();
    behaviour->SetScript(PPtr<MonoScript>(script));
    gameObject->AddComponentInternal(behaviour);
    gameObject->Activate();
    return behaviour;
}
