#include "DataTools/DataBuilder/Game/GameLevelDamage.h"

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/DemoShaders.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"

namespace
{
// The house the trigger stands before, what it turns into, the peasants it
// then releases (its women only) and the kind it stays.
const char kOverriddenHouse[] = "House 1";
const char kOverrideName[] = "House 1 Override";
const char kOverrideReplacement[] = "House Rubble";
const char kOverrideSpawnPrefab[] = "Peasant Woman";
const int kOverrideUnitType = 4; // UnitDescriptor.UnitType.House
// In the house's frame: a slab just before its front (local -z, toward the
// path), narrower than the house and never nearer the path than its walls.
const Vector3f kOverrideCentre(0.0f, 1.5f, -2.8f);
const Vector3f kOverrideSize(3.0f, 3.0f, 0.8f);
// The prop group whose materials get the vertex-lit shader.
const char kOverriddenGroup[] = "Fences";
const char kOverrideShader[] = "VertexLit";

GameObject* LevelObject(GameBuildContext& context, const std::string& name)
{
    GameObject* found = static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, name.c_str()));
    if (found == nullptr)
        context.Fail("the level has no '" + name + "' for its damage and labels");
    return found;
}

// Every score the keeper records floats up where it was earned.
void AddLevelScoreLabels(GameBuildContext& context, const std::string& file, GameObject& scoring, MonoBehaviour& labels)
{
    MonoBehaviour* keeper = FindGameScript(&scoring, "ScoreKeeper");
    MonoBehaviour* spawner = AddGameBehaviour(context, file, &scoring, "ScoreLabelSpawner");
    if (keeper == nullptr || spawner == nullptr)
    {
        context.Fail("the level's score labels need the keeper on its scoring object");
        return;
    }
    context.fields.Add(spawner, FieldObjectReference("keeper", *keeper));
    context.fields.Add(spawner, FieldObjectReference("labelSpawner", labels));
}

// The bonus label at the giant's weapon whenever it takes one up.
void AddLevelWeaponLabel(GameBuildContext& context, const std::string& file, GameObject& holder, MonoBehaviour& labels)
{
    GameObject* giantSpawner = LevelObject(context, context.Constant("Objects.GiantSpawner"));
    MonoBehaviour* spawner = FindGameScript(giantSpawner, "PrefabSpawner");
    MonoBehaviour* bonus = AddGameBehaviour(context, file, &holder, "WeaponPickupLabel");
    if (spawner == nullptr || bonus == nullptr)
    {
        context.Fail("the level's weapon-bonus label needs the giant's spawner");
        return;
    }
    context.fields.Add(bonus, FieldObjectReference("labelSpawner", labels));
    context.fields.Add(bonus, FieldObjectReference("giantSpawner", *spawner));
}

// A child of the house, so that it goes with the house once struck; in the
// default layer, out of the aim's target layers, so that the aim's ray
// still finds the house behind it.
void AddHouseOverride(GameBuildContext& context, const std::string& file)
{
    GameObject* house = LevelObject(context, kOverriddenHouse);
    MonoBehaviour* receiver = FindGameScript(house, "ReplacingHitReceiver");
    if (receiver == nullptr)
    {
        context.Fail(std::string("the hit override needs ") + kOverriddenHouse + " with its replacing receiver");
        return;
    }
    GameObject* trigger = AddPlacedObject(context.build, file, kOverrideName, GamePlacement());
    BoxCollider* box = AddGameComponent<BoxCollider>(context.build, file, trigger);
    MonoBehaviour* behaviour = AddGameBehaviour(context, file, trigger, "HitOverrideTrigger");
    if (box == nullptr || behaviour == nullptr)
        return;
    MakeGameChild(*house, *trigger);
    box->SetIsTrigger(true);
    box->SetCenter(kOverrideCentre);
    box->SetSize(kOverrideSize);
    context.fields.Add(behaviour, FieldReference("replacement", kOverrideReplacement, "GameObject"));
    context.fields.Add(behaviour, FieldReference("spawnPrefab", kOverrideSpawnPrefab, "GameObject"));
    context.fields.Add(behaviour, FieldObjectReference("target", *receiver));
    context.fields.Add(behaviour, FieldInt("unitType", kOverrideUnitType));
}

void AddGroupShaderOverride(GameBuildContext& context, const std::string& file)
{
    GameObject* group = LevelObject(context, kOverriddenGroup);
    Shader* shader = FindRegisteredShader(kOverrideShader);
    if (group == nullptr || shader == nullptr)
    {
        context.Fail(std::string("the shader override needs the group ") + kOverriddenGroup + " and the shader " +
                     kOverrideShader);
        return;
    }
    if (MonoBehaviour* behaviour = AddGameBehaviour(context, file, group, "ShaderOverride"))
        context.fields.Add(behaviour, FieldObjectReference("shader", *shader));
}
} // namespace

void AddLevelDamage(GameBuildContext& context, const std::string& file)
{
    GameObject* scoring = LevelObject(context, "Scoring");
    GameObject* labelHolder = LevelObject(context, context.Constant("Objects.LabelSpawner"));
    MonoBehaviour* labels = FindGameScript(labelHolder, "WorldLabelSpawner");
    if (scoring == nullptr || labels == nullptr)
        return;
    AddLevelScoreLabels(context, file, *scoring, *labels);
    AddLevelWeaponLabel(context, file, *labelHolder, *labels);
    AddHouseOverride(context, file);
    AddGroupShaderOverride(context, file);
}
