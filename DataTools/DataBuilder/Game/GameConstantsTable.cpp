/*
 * Copies the game's string constants out of its managed script image and turns the tags and layers
 * among them into engine numbers. ReadGameConstants has to fill the table first; after that,
 * Require looks up single entries and RegisterGameTagsAndLayers registers names. Registration
 * checks the whole table before it touches the tag tables, so a refused table registers nothing.
 * Failures are answered as false with a reason in the error string.
 */
#include "DataTools/DataBuilder/Game/GameConstantsTable.h"

#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Mono/MonoIncludes.h"
#include <mono/metadata/attrdefs.h>
#include "Runtime/Scripting/ScriptingConversions.h"

// ---- The table --------------------------------------------------------------------------------
bool GameConstantsTable::Require(const std::string& entry, std::string& value, std::string& error) const
{
    // Missing and empty entries get different messages, and on either failure the caller's value
    // is left as it was.
    const auto found = values.find(entry);
    if (found == values.end())
    {
        error = "GameConstants." + entry + " is missing";
        return false;
    }
    if (found->second.empty())
    {
        error = "GameConstants." + entry + " is empty";
        return false;
    }
    value = found->second;
    return true;
}

// ---- Reading --------------------------------------------------------------------------------------
namespace
{
const char kConstantsClass[] = "GameConstants";

// Every static string field of the class, as "<class>.<field>", in declaration order.
void ReadStringConstants(MonoClass* klass, GameConstantsTable& table)
{
    // Mono gives a nested class's short name, so the keys read "Tags.Camera", without
    // "GameConstants" in front.
    const std::string className = mono_class_get_name(klass);
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), klass);
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        MonoType* type = mono_field_get_type(field);
        // A C# const also carries the static flag in its metadata, so this test admits constants
        // as well as static fields, and drops instance fields.
        if (mono_type_get_type(type) != MONO_TYPE_STRING || (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0 ||
            vtable == nullptr)
            continue;
        MonoString* text = nullptr;
        mono_field_static_get_value(vtable, field, &text);
        const std::string name = mono_field_get_name(field);
        // A null string is stored as empty, which Require and CheckEntries then refuse.
        const std::string value = text != nullptr ? ScriptingStringToUTF8(text) : std::string();
        table.values[className + "." + name] = value;
        // The map sorts by name, so tags and layers are kept in lists as well: their numbers
        // follow the order of declaration.
        if (className == "Tags")
            table.tags.emplace_back(name, value);
        else if (className == "Layers")
            table.layers.emplace_back(name, value);
    }
}
} // namespace

bool ReadGameConstants(MonoImage* image, GameConstantsTable& table, std::string& error)
{
    // Cleared first, so a failed read leaves an empty table rather than entries from an earlier
    // image.
    table = GameConstantsTable();
    MonoClass* constants = image != nullptr ? mono_class_from_name(image, "", kConstantsClass) : nullptr;
    if (constants == nullptr)
    {
        error = std::string("the game's script image has no class ") + kConstantsClass;
        return false;
    }
    void* iterator = nullptr;
    while (MonoClass* nested = mono_class_get_nested_types(constants, &iterator))
        ReadStringConstants(nested, table);
    return true;
}

// ---- Tags and layers ----------------------------------------------------------------------------------
namespace
{
// The entries' values, refused when one is empty or two share a value.
bool CheckEntries(const char* kind, const std::vector<std::pair<std::string, std::string>>& entries,
                  std::string& error)
{
    std::map<std::string, std::string> firstByValue;
    for (const auto& entry : entries)
    {
        if (entry.second.empty())
        {
            error = std::string("GameConstants.") + kind + "." + entry.first + " is empty";
            return false;
        }
        // emplace keeps the earlier entry when the value is already there, which lets the message
        // name both fields. Two layers A and B that are both "Ground" are reported as Layers.A and
        // Layers.B. Tags and layers are checked apart, so a tag may share its name with a layer.
        const auto added = firstByValue.emplace(entry.second, entry.first);
        if (!added.second)
        {
            error = std::string("GameConstants.") + kind + "." + added.first->second + " and " + kind + "." +
                    entry.first + " both name \"" + entry.second + "\"";
            return false;
        }
    }
    return true;
}
} // namespace

bool RegisterGameTagsAndLayers(const GameConstantsTable& table, std::string& error)
{
    if (!CheckEntries("Tags", table.tags, error) || !CheckEntries("Layers", table.layers, error))
        return false;
    // Holds pointers into table.layers, which stays unchanged throughout. Names that already have
    // a layer number take up no user layer and are not counted.
    std::vector<const std::pair<std::string, std::string>*> userLayers;
    for (const auto& entry : table.layers)
        if (StringToLayer(entry.second) < 0)
            userLayers.push_back(&entry);
    const int userLayerCount = kNumLayers - kFirstUserLayer;
    if (int(userLayers.size()) > userLayerCount)
    {
        // With 24 user layers and 25 names, index 24 is the first name that does not fit, and the
        // message points at it.
        error = "GameConstants.Layers holds " + std::to_string(userLayers.size()) + " user layers, more than the " +
                std::to_string(userLayerCount) + " there are (from Layers." + userLayers[userLayerCount]->first + " on)";
        return false;
    }
    // The number advances only when a name is registered, so built-in names among the entries
    // leave no gaps.
    uint32_t nextTag = kFirstUserTag;
    for (const auto& entry : table.tags)
        if (StringToTag(entry.second) < 0)
            RegisterTag(nextTag++, entry.second);
    uint32_t nextLayer = kFirstUserLayer;
    for (const auto* entry : userLayers)
        RegisterLayer(nextLayer++, entry->second);
    return true;
}
