/*
 * Runs the demo's script classes in a real managed runtime and moves their fields to and from raw
 * bytes. StartScriptFieldsRuntime must come first: it builds one component per fuzzed class and
 * keeps it in gComponents for the whole process. FreshScriptComponent then hands out such a
 * component with a new managed instance, which WriteScriptFields, ReadScriptFields and
 * LongestScriptArray work on in place. Reading and writing go through the same
 * TransferScriptFields call, so both follow one record layout.
 */
#include "Fuzz/Mono/ScriptFieldsFuzzing.h"

#include <cstdlib>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoScriptFields.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldPlan.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

// The managed runtime keeps its own allocations until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer asks this hook for its suppression list. A leak is dropped when a function,
    // source file or module name in its allocation stack matches a pattern; leaks matching none
    // are still reported.
    return "leak:libmonosgen-2.0\nleak:mono_\nleak:__vasprintf_internal\n";
}

const char* const kFuzzedScriptClasses[] = {"DemoBehaviour", "LevelDemoBehaviour", "DemoTarget"};
const int kFuzzedScriptClassCount = sizeof(kFuzzedScriptClasses) / sizeof(kFuzzedScriptClasses[0]);

namespace
{
// Same order as kFuzzedScriptClasses, and null until StartScriptFieldsRuntime has run.
MonoBehaviour* gComponents[sizeof(kFuzzedScriptClasses) / sizeof(kFuzzedScriptClasses[0])] = {};

Object* Create(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    if (object == nullptr)
        std::abort();
    object->Reset();
    return object;
}
}

void StartScriptFieldsRuntime()
{
    SetLogMainThreadToCurrent();
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    CallClassInitializeFunctions();
    if (!StartDemoScriptRuntime(OVANA_DEMO_DATA_FOLDER))
        std::abort();
    MonoManager* manager = static_cast<MonoManager*>(Create(kMonoManagerClassID));
    manager->GetAssemblyNames() = {"OvanaEngine.dll", "OvanaEditor.dll", "DemoScripts.dll"};
    if (!LoadDemoScriptImages(*manager))
        std::abort();
    for (int i = 0; i < kFuzzedScriptClassCount; ++i)
    {
        MonoScript* script = static_cast<MonoScript*>(Create(kMonoScriptClassID));
        script->Init(kFuzzedScriptClasses[i], "", "DemoScripts.dll");
        script->SetName(kFuzzedScriptClasses[i]);
        // The script is named and listed with the manager before the component that refers to it
        // builds its instance.
        manager->GetScripts().insert(PPtr<MonoScript>(script));
        gComponents[i] = static_cast<MonoBehaviour*>(Create(kMonoBehaviourClassID));
        gComponents[i]->SetScriptReferenceInternal(PPtr<MonoScript>(script));
        gComponents[i]->RebuildScriptInstance();
        // The functions below use the instance without a null check, so a class that did not bind
        // must stop the process here.
        if (!gComponents[i]->IsInstanceBound())
            std::abort();
    }
}

MonoBehaviour& FreshScriptComponent(int classIndex)
{
    // The index wraps, so a whole input byte is acceptable: 7 with three classes gives 7 % 3 = 1,
    // LevelDemoBehaviour. It must not be negative.
    MonoBehaviour& behaviour = *gComponents[classIndex % kFuzzedScriptClassCount];
    // The component outlives each input; a new instance keeps one record's field values from
    // showing up in the next run.
    behaviour.RebuildScriptInstance();
    return behaviour;
}

std::vector<uint8_t> WriteScriptFields(MonoBehaviour& behaviour)
{
    ByteVector data;
    MemoryCacheWriter cache(data);
    StreamWriteTransfer transfer(0, 0, -2, 0);
    transfer.SetCacheWriter(cache);
    TransferScriptFields(ScriptFieldTransferContext{behaviour.GetInstance(), behaviour.GetScriptFieldClass(), 0},
                         transfer);
    // Writing has to be completed before the bytes are copied out of data.
    transfer.CompleteWriting();
    return std::vector<uint8_t>(data.begin(), data.end());
}

void ReadScriptFields(MonoBehaviour& behaviour, const uint8_t* data, size_t size)
{
    ByteVector bytes;
    // The reader works on a copy of exactly size bytes, declared before the reader and transfer so
    // that it outlives both.
    bytes.assign(data, data + size);
    MemoryCacheReader cache(bytes);
    StreamReadTransfer transfer(0);
    transfer.SetCacheReader(cache, 0, bytes.size());
    TransferScriptFields(ScriptFieldTransferContext{behaviour.GetInstance(), behaviour.GetScriptFieldClass(), 0},
                         transfer);
    transfer.End();
}

size_t LongestScriptArray(MonoBehaviour& behaviour)
{
    MonoObject* instance = behaviour.GetInstance();
    size_t longest = 0;
    const std::shared_ptr<const ScriptFieldPlan> plan = GetScriptFieldPlan(behaviour.GetScriptFieldClass());
    for (const ScriptFieldPlanEntry& entry : plan->fields)
    {
        if (entry.value.kind != ScriptFieldKind::kArray)
            continue;
        // An array field is read straight from the instance. A list field first yields the list
        // object, and the array is then read from that object's own items field, so the length
        // measured is the stored array's, not the list's element count. A null list or null array
        // adds nothing, and with no arrays the result is 0.
        MonoObject* holder = instance;
        MonoClassField* field = entry.field;
        if (entry.isList)
        {
            mono_field_get_value(instance, entry.field, &holder);
            field = entry.listItems;
        }
        MonoArray* array = nullptr;
        if (holder != nullptr)
            mono_field_get_value(holder, field, &array);
        if (array != nullptr && mono_array_length(array) > longest)
            longest = mono_array_length(array);
    }
    return longest;
}
