/*
 * Finds the behaviour and data-asset classes in a Mono image's type table and makes a script asset
 * for each. ListBehaviourClasses does the filtering; AddGameScriptAssets then registers each
 * script with the manager, the file and the caller's map.
 */
#include "DataTools/DataBuilder/Game/GameScriptAssets.h"

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/Mono/MonoIncludes.h"
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/tokentype.h>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

std::vector<std::string> ListBehaviourClasses(MonoImage* image)
{
    std::vector<std::string> names;
    if (image == nullptr)
        return names;
    const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
    // Row 1 is the module's <Module> type.
    for (int row = 2; row <= rows; ++row)
    {
        // A type token is the table's tag combined with the row number, so row 2 is 0x02000002.
        MonoClass* klass = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row);
        // A generic class's name carries its parameter count ("Pool`1").
        if (klass == nullptr || mono_class_get_nesting_type(klass) != nullptr ||
            std::string(mono_class_get_name(klass)).find('`') != std::string::npos)
            continue;
        // Static classes and interfaces carry this flag in metadata too, so they drop out here.
        if ((mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) != 0)
            continue;
        bool isBehaviour = false;
        // Walks the whole chain of parents, so a class that derives through another game class is
        // found as well.
        for (MonoClass* parent = mono_class_get_parent(klass); parent != nullptr; parent = mono_class_get_parent(parent))
            if (std::string(mono_class_get_namespace(parent)) == "OvanaEngine" &&
                (std::string(mono_class_get_name(parent)) == "MonoBehaviour" ||
                 std::string(mono_class_get_name(parent)) == "ScriptableObject"))
                isBehaviour = true;
        if (isBehaviour)
            names.push_back(mono_class_get_name(klass));
    }
    return names;
}

void AddGameScriptAssets(DemoDataBuild& build, const std::string& fileName, MonoManager& manager,
                         MonoImage* image, const std::string& assembly, std::map<std::string, MonoScript*>& scripts)
{
    for (const std::string& className : ListBehaviourClasses(image))
    {
        MonoScript* script = build.Create<MonoScript>();
        if (script == nullptr)
            continue;
        script->Init(className, "", assembly);
        script->SetName(className.c_str());
        manager.GetScripts().insert(PPtr<MonoScript>(script));
        build.GetFiles().AddObject(fileName, *script);
        // A name already in the map is overwritten, though the earlier script stays in the manager
        // and the file.
        scripts[className] = script;
    }
}
