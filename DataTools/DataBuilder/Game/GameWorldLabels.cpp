/*
 * Builds a spawner object and an inactive holder whose children are one prefab per row of a table.
 * Each prefab gets a style behaviour and a label behaviour. The links from label to style and from
 * spawner to prefab are rows in context.fields that give the target's object name instead of a
 * pointer, so an object and the rows that refer to it must use exactly the same string.
 */
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"

#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
struct LabelPrefab
{
    const char* name;
    // The field of the WorldLabelSpawner behaviour that is to refer to this prefab.
    const char* spawnerField;
    // At the screens' 950-pixel reference width, before a label's own scale.
    int fontSize;
    ColorRGBAf textColor;
};

const LabelPrefab kLabelPrefabs[] = {
    // A caption over the points: smaller, golden, kept when the caption is not tinted.
    {"World Label Caption", "captionPrefab", 18, ColorRGBAf(1.0f, 0.85f, 0.4f, 1.0f)},
    {"World Label Text", "textPrefab", 28, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)},
};

void AddLabelPrefab(GameBuildContext& context, const std::string& file, GameObject& holder, const std::string& name,
                    const LabelPrefab& entry)
{
    GameObject* prefab = AddPlacedObject(context.build, file, name.c_str(), GamePlacement());
    if (prefab == nullptr)
        return;
    MakeGameChild(holder, *prefab);
    MonoBehaviour* styleHolder = AddGameBehaviour(context, file, prefab, "StyleHolder");
    // Centred: the label is centred on its point.
    context.fields.Add(styleHolder,
                       FieldStyle("style", GameCentredTextLook(entry.name, entry.fontSize, entry.textColor)));
    MonoBehaviour* label = AddGameBehaviour(context, file, prefab, "WorldLabel");
    context.fields.Add(label, FieldReference("styleHolder", name, "StyleHolder"));
}
} // namespace

GameObject* AddWorldLabelSpawner(GameBuildContext& context, const std::string& file, const std::string& prefabPrefix)
{
    DemoDataBuild& build = context.build;
    GameObject* spawner = AddPlacedObject(build, file, context.Constant("Objects.LabelSpawner").c_str(), GamePlacement());
    GameObject* holder = AddPlacedObject(build, file, (prefabPrefix + "World Label Prefabs").c_str(), GamePlacement());
    if (spawner == nullptr || holder == nullptr)
    {
        context.Fail("the world labels' spawner or its prefabs' holder could not be made");
        return nullptr;
    }
    // An inactive parent keeps the prefabs below it inactive in the level, whatever their own
    // flags say.
    holder->SetSelfActiveInternal(false);
    MonoBehaviour* behaviour = AddGameBehaviour(context, file, spawner, "WorldLabelSpawner");
    for (const LabelPrefab& entry : kLabelPrefabs)
    {
        // One string names both the object and the reference row: with the prefix "Test " both say
        // "Test World Label Text", so the row finds this spawner's own prefab.
        const std::string name = prefabPrefix + entry.name;
        AddLabelPrefab(context, file, *holder, name, entry);
        context.fields.Add(behaviour, FieldReference(entry.spawnerField, name, "GameObject"));
    }
    return spawner;
}
