// Sections: the runtime; the table; setting a row.
#include "DataTools/DataBuilder/DemoScriptFields.h"
#include "DataTools/DataBuilder/ManagedFieldPath.h"

#include <sstream>
#include <vector>

#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The runtime ------------------------------------------------------------------------------
bool StartDemoScriptRuntime(const std::string& dataFolder, const char* scriptImage)
{
    // A later call ends here before it looks at dataFolder, so a running runtime keeps the folder
    // it was started with.
    if (IsManagedRuntimeRunning())
        return true;
    const std::string managed = dataFolder + "/Managed";
    if (!IsFileCreated(managed + "/OvanaEngine.dll") || !IsFileCreated(managed + "/" + scriptImage))
    {
        WarningString("The script images are not in " + managed + ": the behaviours are stored without their fields");
        return false;
    }
    SetDataFolder(dataFolder);
    SetScriptingHost(&GetMonoScriptingHost());
    InstallPlayerScriptBindings();
    if (!InitializeMono({managed}, managed))
    {
        // The host was set before the start was tried; a failed start takes it out again, so that
        // no host stays set without a runtime.
        SetScriptingHost(nullptr);
        return false;
    }
    SetManagedImagesRegisteredForDirectCalls(true);
    // Script assets cache one entry per message.
    BuildMessageHandlerTable();
    InitializeManagerClassIDs();
    return true;
}

namespace
{
// The manager LoadDemoScriptImages last put in the context slot, or null. It tells
// BindDemoBehaviour that a load was asked for and ForgetDemoScriptImages whose entry it may clear.
// Nothing here deletes it.
MonoManager* gLoadedManager = nullptr;
}

bool LoadDemoScriptImages(MonoManager& manager)
{
    if (!IsManagedRuntimeRunning())
        return false;
    // The slot and the pointer are filled before the outcome is known. When the load then returns
    // false, both are still set, and ForgetDemoScriptImages is still needed.
    SetManagerPtrInContext(kMonoManager, &manager);
    gLoadedManager = &manager;
    manager.ReloadAssembly(manager.GetAvailableAssemblyMask());
    // Script images start at index kScriptAssemblies, so the list must be longer than that index
    // before the entry is read. A null entry there means the first script image did not load.
    return manager.GetAssemblyImages().size() > MonoManager::kScriptAssemblies &&
           manager.GetAssemblyImages()[MonoManager::kScriptAssemblies] != nullptr;
}

void ForgetDemoScriptImages()
{
    // The slot is emptied only while it still holds this manager; one that was put there since is
    // left alone.
    if (gLoadedManager != nullptr && GetManagerPtrFromContext(kMonoManager) == gLoadedManager)
        SetManagerPtrInContext(kMonoManager, nullptr);
    gLoadedManager = nullptr;
}

// ---- The table ----------------------------------------------------------------------------------
namespace
{
// Selects how SetValue reads a row: from its numbers, from its text, or from the anchor passed in.
enum DemoFieldKind
{
    kDemoInt,
    kDemoFloat,
    kDemoBool,
    // An enum stored in one byte, so it is written the same way as a bool.
    kDemoByteEnum,
    kDemoString,
    kDemoVector3,
    kDemoColor,
    kDemoIntArray,   // the numbers, `count` of them
    kDemoStringList, // the text's words
    kDemoAnchor,     // the anchor's transform
};

struct DemoFieldValue
{
    const char* path;  // "field" or "field.nestedField"
    DemoFieldKind kind;
    // Whole numbers are kept as floats too and cast back in SetValue; the small values of the
    // table survive this exactly. Entries a row does not give are zero.
    float numbers[4];
    int count;
    const char* text;
};

const DemoFieldValue kDemoBehaviourFields[] = {
    {"count", kDemoInt, {5}, 1, nullptr},
    {"speed", kDemoFloat, {2.5f}, 1, nullptr},
    {"loud", kDemoBool, {1}, 1, nullptr},
    {"greeting", kDemoString, {}, 0, "hello from the scene"},
    {"offset", kDemoVector3, {1.0f, 2.0f, 3.0f}, 3, nullptr},
    {"tint", kDemoColor, {0.25f, 0.5f, 0.75f, 1.0f}, 4, nullptr},
    {"mood", kDemoByteEnum, {2}, 1, nullptr},
    {"steps", kDemoIntArray, {3, 1, 4}, 3, nullptr},
    {"tags", kDemoStringList, {}, 0, "red green blue"},
    {"settings.level", kDemoInt, {7}, 1, nullptr},
    {"settings.title", kDemoString, {}, 0, "Demo settings"},
    {"anchor", kDemoAnchor, {}, 0, nullptr},
};

// ---- Setting a row --------------------------------------------------------------------------------

void AddWords(MonoObject* list, const char* text)
{
    // "Add" is looked up on the list's own class by name and argument count, so the element type
    // need not be named here. If there is no such method, the loop below does not run.
    MonoMethod* add = mono_class_get_method_from_name(mono_object_get_class(list), "Add", 1);
    std::istringstream words(text);
    std::string word;
    while (add != nullptr && words >> word)
    {
        // A reference argument is passed to mono_runtime_invoke as the object itself, not as a
        // pointer to a variable holding it.
        void* arguments[1] = {CreateScriptingString(word)};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(add, list, arguments, &exception);
        if (exception != nullptr)
        {
            // The list keeps the words added so far; the rest are not stored.
            LogScriptingException(exception, 0, "");
            return;
        }
    }
}

// mono_field_set_value wants the address of the data for a value type, but the object pointer
// itself for a reference type. The number cases therefore pass a local's address, while the
// string, array and anchor cases pass the object.
void SetValue(MonoObject* holder, MonoClassField* field, const DemoFieldValue& row, Transform* anchor)
{
    switch (row.kind)
    {
    case kDemoInt:
    {
        int32_t value = static_cast<int32_t>(row.numbers[0]);
        mono_field_set_value(holder, field, &value);
        break;
    }
    case kDemoFloat:
    case kDemoVector3:
    case kDemoColor:
    {
        // Mono copies as many bytes as the field's type has, so one buffer of four serves all
        // three kinds: a float takes the first entry, a vector three and a colour four.
        float values[4] = {row.numbers[0], row.numbers[1], row.numbers[2], row.numbers[3]};
        mono_field_set_value(holder, field, values);
        break;
    }
    case kDemoBool:
    case kDemoByteEnum:
    {
        // A managed bool takes one byte, as the byte enum does, so the value is narrowed to that
        // size first.
        uint8_t value = static_cast<uint8_t>(row.numbers[0]);
        mono_field_set_value(holder, field, &value);
        break;
    }
    case kDemoString:
        mono_field_set_value(holder, field, CreateScriptingString(row.text));
        break;
    case kDemoIntArray:
    {
        // The managed array has exactly count elements, so "steps" becomes 3, 1, 4 without the
        // unused fourth number.
        MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), static_cast<uintptr_t>(row.count));
        for (int i = 0; i < row.count; ++i)
            mono_array_set(array, int32_t, i, static_cast<int32_t>(row.numbers[i]));
        mono_field_set_value(holder, field, array);
        break;
    }
    case kDemoStringList:
        // The words are added to the list object the field holds, and one is made first if the
        // field is null. Anything already in the list stays in front of them.
        AddWords(FieldObjectMadeIfNull(holder, field), row.text);
        break;
    case kDemoAnchor:
        mono_field_set_value(holder, field, GetManagedWrapper(anchor));
        break;
    }
}

void SetRow(MonoObject* instance, const DemoFieldValue& row, Transform* anchor)
{
    MonoObject* holder = nullptr;
    // The holder is the object that directly contains the field. For "settings.level" that is the
    // nested settings object, not the behaviour's instance, so the value must be set on the
    // holder.
    MonoClassField* field = FindFieldOnPath(instance, row.path, holder);
    if (field == nullptr)
    {
        WarningString(std::string("The demo script has no field ") + row.path);
        return;
    }
    SetValue(holder, field, row, anchor);
}
}

void BindDemoBehaviour(MonoBehaviour& behaviour)
{
    // Needs both a running runtime and an earlier LoadDemoScriptImages; after
    // ForgetDemoScriptImages it does nothing again.
    if (IsManagedRuntimeRunning() && gLoadedManager != nullptr)
        behaviour.RebuildScriptInstance();
}

void SetDemoBehaviourFields(MonoBehaviour& behaviour, Transform* anchor)
{
    // There is an instance only once the behaviour is bound, so BindDemoBehaviour has to come
    // first; without one the table is skipped silently.
    MonoObject* instance = behaviour.GetInstance();
    if (instance == nullptr)
        return;
    for (const DemoFieldValue& row : kDemoBehaviourFields)
        SetRow(instance, row, anchor);
}
