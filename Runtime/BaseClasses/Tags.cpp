/*
 * Keeps the process-wide maps between tag or layer numbers and names, in both directions. The
 * first registration wins: a later one for the same key is logged and leaves the existing entry
 * alone. A new set of names therefore starts with RegisterDefaultTagsAndLayerMasks, which empties
 * the tables and puts the built-in entries back.
 */
#include "Runtime/BaseClasses/Tags.h"

#include <map>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct TagTables
{
    std::map<std::string, uint32_t> tagByName;
    std::map<uint32_t, std::string> nameByTag;
    std::map<std::string, uint32_t> layerByName;
    std::string layerNames[kNumLayers];
};

TagTables& GetTables()
{
    // Built on the first call, so the tables exist however early another static initializer asks
    // for them.
    static TagTables tables;
    return tables;
}

const std::string& EmptyName()
{
    static const std::string empty;
    return empty;
}

// Duplicate reports carry the tag manager's instance ID.
void LogDuplicate(const std::string& message)
{
    // The manager may not exist yet when names are registered; the report then carries ID 0.
    Object* tagManager = GetManagerFromSlot(kTagManager);
    LOG_AT(message, kLogModeLog, tagManager ? tagManager->GetInstanceID() : 0);
}
}

int StringToTag(const std::string& name)
{
    const TagTables& tables = GetTables();
    auto found = tables.tagByName.find(name);
    return found != tables.tagByName.end() ? static_cast<int>(found->second) : -1;
}

// The reference points into the table and dies when RegisterDefaultTagsAndLayerMasks clears it;
// copy the name to keep it longer.
const std::string& TagToString(uint32_t tag)
{
    const TagTables& tables = GetTables();
    auto found = tables.nameByTag.find(tag);
    return found != tables.nameByTag.end() ? found->second : EmptyName();
}

int StringToLayer(const std::string& name)
{
    const TagTables& tables = GetTables();
    auto found = tables.layerByName.find(name);
    return found != tables.layerByName.end() ? static_cast<int>(found->second) : -1;
}

const std::string& LayerToString(uint32_t layer)
{
    if (layer >= kNumLayers)
    {
        ErrorString("Layer index out of bounds");
        return EmptyName();
    }
    return GetTables().layerNames[layer];
}

void GetTagNamesInRange(uint32_t first, uint32_t last, std::vector<std::string>& out)
{
    const TagTables& tables = GetTables();
    // Starts at the first registered number not below first and skips gaps: with only 20000 and
    // 20002 registered, two names are appended.
    for (auto it = tables.nameByTag.lower_bound(first); it != tables.nameByTag.end() && it->first <= last; ++it)
        out.push_back(it->second);
}

void RegisterTag(uint32_t tag, const std::string& name)
{
    TagTables& tables = GetTables();
    // The two maps are filled independently. Registering 20000 as "Player" leaves
    // StringToTag("Player") at 6, while TagToString(20000) gives "Player". Empty names may repeat,
    // so they are not reported here.
    if (!tables.tagByName.emplace(name, tag).second && !name.empty())
        LogDuplicate("Default GameObject Tag: " + name + " already registered");
    if (!tables.nameByTag.emplace(tag, name).second)
        LogDuplicate("Default GameObject Tag for name: " + name + " already registered");
}

void RegisterLayer(uint32_t layer, const std::string& name)
{
    if (layer >= kNumLayers)
    {
        ErrorString("Layer index out of bounds");
        return;
    }
    TagTables& tables = GetTables();
    if (!tables.layerByName.emplace(name, layer).second && !name.empty())
        LogDuplicate("Default GameObject BitMask: " + name + " already registered");
    // An empty slot counts as free. A second name for layer 4 is found by StringToLayer, yet the
    // slot keeps "Water".
    if (!tables.layerNames[layer].empty())
        LogDuplicate("Default GameObject BitMask for name: " + name + " already registered");
    else
        tables.layerNames[layer] = name;
}

void RegisterDefaultTagsAndLayerMasks()
{
    // All four tables must be emptied first, or the entries below would be reported as duplicates
    // on a second call.
    TagTables& tables = GetTables();
    tables.tagByName.clear();
    tables.nameByTag.clear();
    tables.layerByName.clear();
    for (std::string& name : tables.layerNames)
        name.clear();

    struct Entry
    {
        uint32_t number;
        const char* name;
    };
    static const Entry kBuiltinTags[] = {
        {kUntagged, "Untagged"},   {kRespawnTag, "Respawn"},          {kFinishTag, "Finish"},
        {kEditorOnlyTag, "EditorOnly"}, {kMainCameraTag, "MainCamera"}, {kGameControllerTag, "GameController"},
        {kPlayerTag, "Player"},
    };
    // Layer 3 has no entry, so its name stays empty.
    static const Entry kBuiltinLayers[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"},
    };
    for (const Entry& tag : kBuiltinTags)
        RegisterTag(tag.number, tag.name);
    for (const Entry& layer : kBuiltinLayers)
        RegisterLayer(layer.number, layer.name);
}
