/*
 * Makes the peasants' materials, builds a single peasant from a look and a behaviour class, and
 * fills the playable level with them. AddPeasant is the shared core: spawner templates, villagers
 * and test scenes all come from it, and callers then add wakers, start cells or hit receivers.
 * AddPeasantAssets has to run first, since parts find their materials by name. AddLevelPeasants
 * makes the remains before the peasants that leave them, then the templates, the villages and the
 * cart. The villagers' places wait for a step after the fields, when the grid's cells can be read.
 */
#include "DataTools/DataBuilder/Game/GamePeasants.h"

#include <cmath>

#include "DataTools/DataBuilder/Game/GameFlatMaterials.h"
#include "DataTools/DataBuilder/Game/GameHitReceivers.h"
#include "DataTools/DataBuilder/Game/GameSpawnGrid.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"

// A look's cloth is the name of a material in kPeasantMaterialRows. AddPeasant finds it by that
// name, so the two must be changed together.
const PeasantLook kPeasantMan = {"Peasant Man", 0, 1, "GamePeasantTunic", 1.0f};
const PeasantLook kPeasantWoman = {"Peasant Woman", 1, 1, "GamePeasantDress", 0.95f};
// Small enough to be grabbed, not struck.
const PeasantLook kPeasantChild = {"Peasant Child", 2, 0, "GamePeasantSmock", 0.7f};

namespace
{
// ---- Assets -----------------------------------------------------------------------------------
const char kPeasantSkin[] = "GamePeasantSkin";
const char kPeasantCartWood[] = "GameCartWood";
// Blue, purple and yellow cloth and a dark wood, none of them the giant's clay red.
const GameFlatMaterialRow kPeasantMaterialRows[] = {
    {"GamePeasantTunic", ColorRGBAf(0.15f, 0.3f, 0.85f, 1.0f)},
    {"GamePeasantDress", ColorRGBAf(0.55f, 0.2f, 0.8f, 1.0f)},
    {"GamePeasantSmock", ColorRGBAf(0.95f, 0.85f, 0.1f, 1.0f)},
    {kPeasantSkin, ColorRGBAf(0.95f, 0.75f, 0.6f, 1.0f)},
    {kPeasantCartWood, ColorRGBAf(0.3f, 0.22f, 0.14f, 1.0f)},
};

const char kPeasantCapsuleMesh[] = "Capsule.fbx";
const char kPeasantSphereMesh[] = "Sphere.fbx";
const char kPeasantCylinderMesh[] = "Cylinder.fbx";
const char kPeasantCubeMesh[] = "Cube.fbx";
} // namespace

void AddPeasantAssets(GameBuildContext& context, const std::string& file, Shader* diffuse)
{
    // The materials take the shader by instance ID. A null shader becomes an empty optional here,
    // so it is never dereferenced.
    const std::optional<int> shader = diffuse != nullptr ? std::optional<int>(diffuse->GetInstanceID()) : std::nullopt;
    AddGameFlatMaterials(context, file, shader, kPeasantMaterialRows, "the peasants' materials could not all be made");
}

// ---- A peasant -----------------------------------------------------------------------------------
namespace
{
// The rotation stays at the placement's default; a caller that needs one sets euler on the result,
// as the remains do.
GamePlacement PeasantPlaced(const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
{
    GamePlacement placement;
    placement.position = position;
    placement.scale = scale;
    return placement;
}

// A mesh part of the peasant, local to its feet.
void AddPeasantPart(GameBuildContext& context, const std::string& file, GameObject& root, const std::string& name,
                    const char* mesh, const char* material, const GamePlacement& placement)
{
    // Mesh and material are looked up by name each time, so both must exist before the first
    // peasant is built.
    GameObject* part = AddGameMeshObject(context.build, file, name.c_str(), FindGameAsset<Mesh>(mesh),
                                         FindGameAsset<Material>(material), placement);
    if (part == nullptr)
        return;
    // Parenting does not hand down a layer, so the part copies it. The root's layer must therefore
    // be set before its parts are added.
    part->SetLayer(root.GetLayer());
    MakeGameChild(root, *part);
}

// The body is the built-in capsule (2 tall, radius 0.5) standing on the
// feet, the head the sphere (radius 0.5) on top; the collider holds both.
const float kPeasantBodyHeight = 1.6f;
// Used as the capsule's scale, 0.9 turns its radius of 0.5 into 0.45, the same value the collider
// takes as its radius.
const float kPeasantBodyWidth = 0.9f;
const float kPeasantHeadSize = 0.7f;
} // namespace

GamePeasant AddPeasant(GameBuildContext& context, const std::string& file, const std::string& name,
                       const PeasantLook& look, const std::string& behaviourClass, const GamePlacement& placement)
{
    DemoDataBuild& build = context.build;
    GamePeasant peasant;
    GamePlacement rootPlacement = placement;
    // The look's scale multiplies the caller's, and parts and collider shrink with the root. A
    // child placed at scale 1 gets 0.7, so its full height of 2.23 becomes about 1.56. Sizes
    // further down are therefore all before scaling.
    rootPlacement.scale = placement.scale * look.scale;
    peasant.root = AddPlacedObject(build, file, name.c_str(), rootPlacement);
    // Without a root there is nothing to hold the components, so the peasant goes back unfinished.
    // The level's loops test root before they use it.
    if (peasant.root == nullptr)
        return peasant;
    peasant.root->SetLayer(context.Layer("Layers.Units"));
    // The head's centre is at 1.6 + 0.28 = 1.88. Its radius is 0.35, so it starts at 1.53 and
    // sinks 0.07 into the body, leaving no gap at the neck.
    const float headY = kPeasantBodyHeight + kPeasantHeadSize * 0.4f;
    // The capsule is 2 tall, so its y scale is half the wanted height: 0.8 gives 1.6. Its centre
    // is raised by the same 0.8 to put its lower end on the feet at y 0.
    AddPeasantPart(context, file, *peasant.root, name + " Body", kPeasantCapsuleMesh, look.cloth,
                   PeasantPlaced(Vector3f(0.0f, kPeasantBodyHeight / 2.0f, 0.0f),
                                 Vector3f(kPeasantBodyWidth, kPeasantBodyHeight / 2.0f, kPeasantBodyWidth)));
    AddPeasantPart(
        context, file, *peasant.root, name + " Head", kPeasantSphereMesh, kPeasantSkin,
        PeasantPlaced(Vector3f(0.0f, headY, 0.0f), Vector3f(kPeasantHeadSize, kPeasantHeadSize, kPeasantHeadSize)));

    MonoBehaviour* unit = AddGameBehaviour(context, file, peasant.root, "UnitDescriptor");
    context.fields.Add(unit, FieldInt("unitType", look.unitType));
    peasant.mover = AddGameBehaviour(context, file, peasant.root, "PeasantMover");
    peasant.behaviour = AddGameBehaviour(context, file, peasant.root, behaviourClass);
    // Mover and behaviour each refer to the other, so both are made before either row is added.
    // The references go by the peasant's name, which is why two peasants in a scene must not share
    // one.
    context.fields.Add(peasant.mover, FieldReference("behaviour", name, behaviourClass));
    context.fields.Add(peasant.behaviour, FieldReference("mover", name, "PeasantMover"));
    MonoBehaviour* target = AddGameBehaviour(context, file, peasant.root, "AttackTarget");
    context.fields.Add(target, FieldInt("kind", look.attackKind));
    // The target is the peasant's root, so whatever acts on it takes the whole figure and not just
    // one part.
    context.fields.Add(target, FieldReference("targetObject", name, "GameObject"));

    // The top of the head is at 1.88 + 0.35 = 2.23. The collider is that tall with its centre at
    // 1.115, so it reaches from the feet to the crown.
    const float top = headY + kPeasantHeadSize / 2.0f;
    if (CapsuleCollider* collider = AddGameComponent<CapsuleCollider>(build, file, peasant.root))
    {
        // Direction 1 is the y axis, which stands the capsule upright.
        collider->SetDirection(1);
        collider->SetRadius(kPeasantBodyWidth / 2.0f);
        collider->SetHeight(top);
        collider->SetCenter(Vector3f(0.0f, top / 2.0f, 0.0f));
    }
    if (Rigidbody* body = AddGameComponent<Rigidbody>(build, file, peasant.root))
    {
        // A kinematic body is moved by its transform and not by forces, so physics cannot push a
        // peasant off the path its mover gives it.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    return peasant;
}

// ---- The playable level ----------------------------------------------------------------------------
namespace
{
// Every behaviour a prefab carries: the three looks with the common one,
// then one variant of each of the eight.
struct PeasantPrefabVariant
{
    const char* name;
    const PeasantLook* look;
    const char* behaviourClass;
};
// The first three names repeat the looks' prefabName, by which the benchmark's host finds its
// prefab. Renaming a look means renaming its row here.
const PeasantPrefabVariant kPeasantPrefabs[] = {
    {"Peasant Man", &kPeasantMan, "PeasantBehaviour"},
    {"Peasant Woman", &kPeasantWoman, "PeasantBehaviour"},
    {"Peasant Child", &kPeasantChild, "PeasantBehaviour"},
    {"Peasant North Centre", &kPeasantMan, "NorthCentreBehaviour"},
    {"Peasant North Or South", &kPeasantWoman, "NorthOrSouthBehaviour"},
    {"Peasant North Band", &kPeasantMan, "NorthBandBehaviour"},
    {"Peasant Wander", &kPeasantChild, "WanderBehaviour"},
    {"Peasant Crossing", &kPeasantMan, "CrossingBehaviour"},
    {"Peasant South Band", &kPeasantWoman, "SouthBandBehaviour"},
    {"Peasant South Approach", &kPeasantMan, "SouthApproachBehaviour"},
};

// A village: where along the grid (a fraction of its rows) and who lives
// there, each on two start cells of its column, this row and the next.
struct PeasantVillager
{
    const PeasantLook* look;
    const char* behaviourClass;
    int column;
};
struct PeasantVillage
{
    // 0 stands for the first row and 1 for the last but one, since each villager also needs the
    // row after its own.
    float rowFraction;
    std::vector<PeasantVillager> villagers;
};
// Within a village no column appears twice, so no two of its villagers share a start cell. A new
// villager needs a column still free in its village.
const PeasantVillage kPeasantVillages[] = {
    {0.25f,
     {{&kPeasantMan, "PeasantBehaviour", 1},
      {&kPeasantWoman, "PeasantBehaviour", 2},
      {&kPeasantChild, "PeasantBehaviour", 4},
      {&kPeasantMan, "NorthBandBehaviour", 5}}},
    {0.5f,
     {{&kPeasantWoman, "PeasantBehaviour", 0},
      {&kPeasantMan, "PeasantBehaviour", 2},
      {&kPeasantChild, "WanderBehaviour", 3},
      {&kPeasantMan, "CrossingBehaviour", 6},
      {&kPeasantWoman, "NorthOrSouthBehaviour", 4}}},
    {0.75f,
     {{&kPeasantMan, "PeasantBehaviour", 1},
      {&kPeasantChild, "PeasantBehaviour", 3},
      {&kPeasantWoman, "SouthBandBehaviour", 4},
      {&kPeasantMan, "NorthCentreBehaviour", 5}}},
};
const int kPeasantWakeRows = 3;
// A villager stands this far from its first start cell, so its first steps show.
const Vector3f kPeasantDoorstep(1.2f, 0.0f, 0.8f);

// What the later step needs to know of each villager. The pointers are kept as they are, so the
// objects must still exist when that step runs.
struct SceneVillagerEntry
{
    GameObject* root;
    MonoBehaviour* mover;
    int column;
    float rowFraction;
};

// Once the grid is laid: each villager on its doorstep, its start cells
// the grid's cells of its column on its village's row and the next.
void SettleLevelVillagers(GameBuildContext& context, MonoBehaviour* grid,
                          const std::vector<SceneVillagerEntry>& villagers)
{
    // A missing grid counts as no rows. Two is the least that will do, because each villager
    // starts on a pair of neighbouring rows.
    const int rows = grid != nullptr ? SpawnGridRowCount(*grid) : 0;
    if (rows < 2)
    {
        context.Fail("the villages' grid has no rows to stand on");
        return;
    }
    GameFieldTable cells;
    for (const SceneVillagerEntry& villager : villagers)
    {
        // Scaling by rows - 2 keeps row + 1 inside the grid even at fraction 1. With 16 rows, 0.25
        // gives 3.5, which rounds to row 4, 0.5 gives 7, and 0.75 gives 10.5, which rounds to 11.
        const int row = int(std::lround(float(rows - 2) * villager.rowFraction));
        std::vector<std::vector<GameFieldRow>> startCells;
        Vector3f first;
        for (int r = row; r <= row + 1; ++r)
        {
            Vector3f position;
            // One missing cell gives up the whole step. The table is applied only at the end, so
            // no villager gets start cells, though those already handled have been moved to their
            // doorsteps.
            if (!SpawnGridCellPosition(*grid, villager.column, r, position))
            {
                context.Fail("the villages' grid has no cell (" + std::to_string(villager.column) + ", " +
                             std::to_string(r) + ")");
                return;
            }
            // The doorstep is measured from the first of the two cells, not from the later one.
            if (r == row)
                first = position;
            startCells.push_back({FieldVector("position", {position.x, position.y, position.z}),
                                  FieldVector("gridPosition", {float(villager.column), float(r)})});
        }
        // AddLevelVillages gives the villagers no parent, so this local position is also their
        // position in the world.
        if (Transform* transform = FindComponent<Transform>(*villager.root))
            transform->SetLocalPositionWithoutNotification(first + kPeasantDoorstep);
        cells.Add(villager.mover, FieldRecordList("startCells", std::move(startCells)));
    }
    // The rows sit in a table of this step's own and are applied here, because the step runs after
    // context.fields has had its turn.
    std::string reason;
    if (!cells.Apply(reason))
        context.Fail("the villagers' start cells: " + reason);
}

// ---- The struck peasant's remains ----
const float kPeasantRemainsSeconds = 4.0f;

// What a struck peasant leaves: its body lying on the ground for a while,
// under an inactive holder of its own.
GameObject* AddPeasantRemains(GameBuildContext& context, const std::string& file)
{
    DemoDataBuild& build = context.build;
    GameObject* holder = AddPlacedObject(build, file, "Remains Prefabs", GamePlacement());
    GameObject* remains = AddPlacedObject(build, file, "Peasant Remains", GamePlacement());
    if (holder == nullptr || remains == nullptr)
        return nullptr;
    // Switching off the holder keeps the template's Lifetime from running out in the level. The
    // remains themselves stay switched on, so a copy placed outside the holder is active at once.
    holder->SetSelfActiveInternal(false);
    MakeGameChild(*holder, *remains);
    // The capsule is turned to lie along z. Its centre is raised by its radius, 0.9 / 2 = 0.45, so
    // it rests on the ground instead of being half sunk into it.
    GamePlacement lying = PeasantPlaced(Vector3f(0.0f, kPeasantBodyWidth / 2.0f, 0.0f),
                                        Vector3f(kPeasantBodyWidth, kPeasantBodyHeight / 2.0f, kPeasantBodyWidth));
    lying.euler = Vector3f(90.0f, 0.0f, 0.0f);
    // One set of remains serves every look, so a struck woman or child leaves a body in the man's
    // cloth and size too.
    AddPeasantPart(context, file, *remains, "Peasant Remains Body", kPeasantCapsuleMesh, kPeasantMan.cloth, lying);
    MonoBehaviour* lifetime = AddGameBehaviour(context, file, remains, "Lifetime");
    context.fields.Add(lifetime, FieldFloat("lifetime", kPeasantRemainsSeconds));
    return remains;
}

void AddLevelVillages(GameBuildContext& context, const std::string& file, MonoBehaviour* grid, GameObject* remains)
{
    std::vector<SceneVillagerEntry> villagers;
    int number = 0;
    for (const PeasantVillage& village : kPeasantVillages)
    {
        ++number;
        int index = 0;
        for (const PeasantVillager& villager : village.villagers)
        {
            // Both numbers start at 1, as in "Village 2 Villager 3". The pair makes the name
            // unique, which the references by name inside AddPeasant and to the waker's mover
            // depend on.
            const std::string name = "Village " + std::to_string(number) + " Villager " + std::to_string(++index);
            GamePeasant peasant =
                AddPeasant(context, file, name, *villager.look, villager.behaviourClass, GamePlacement());
            // A villager that could not be made is left out of the list, so the later step can use
            // each root without a check.
            if (peasant.root == nullptr)
                continue;
            // This is added to the finished peasant, after AddPeasant, so test scenes can build
            // peasants that have no remains.
            AddReplacingHitReceiver(context, file, *peasant.root, "ReplacingHitReceiver", remains);
            // Standing until the giant comes near.
            context.fields.Add(peasant.mover, FieldBool("moving", false));
            MonoBehaviour* waker = AddGameBehaviour(context, file, peasant.root, "PeasantWaker");
            context.fields.Add(waker, FieldReference("peasant", name, "PeasantMover"));
            context.fields.Add(waker, FieldInt("rowRange", kPeasantWakeRows));
            villagers.push_back({peasant.root, peasant.mover, villager.column, village.rowFraction});
        }
    }
    // The list is captured by value because the local one is gone by the time the step runs.
    // Placing has to wait, as the grid's cells are not there to read yet.
    context.afterFields.push_back(
        [grid, villagers](GameBuildContext& after) { SettleLevelVillagers(after, grid, villagers); });
}

// A wooden box on two wheels, dropped from above the meadow onto it.
void AddLevelCart(GameBuildContext& context, const std::string& file)
{
    DemoDataBuild& build = context.build;
    // The cart's origin is at the foot of its wheels, and the snap below moves that point. The
    // height of 3 only has to be above the meadow.
    GameObject* cart = AddPlacedObject(build, file, "Cart", PeasantPlaced(Vector3f(-7.0f, 3.0f, 12.0f)));
    if (cart == nullptr)
        return;
    struct Part
    {
        const char* name;
        const char* mesh;
        Vector3f position;
        Vector3f euler;
        Vector3f scale;
    };
    // The built-in cylinder has radius 0.5 and height 2, so a wheel is 0.6 in radius and 0.2
    // thick. Turned 90 degrees about z its axle lies along x, and a centre at y 0.6 puts its rim
    // on the cart's origin. The box spans y 0.7 to 1.5 and ends at x 0.8, just inside the wheels,
    // which begin at 0.85.
    const Part parts[] = {
        {"Cart Box", kPeasantCubeMesh, Vector3f(0.0f, 1.1f, 0.0f), Vector3f(), Vector3f(1.6f, 0.8f, 2.6f)},
        {"Cart Left Wheel", kPeasantCylinderMesh, Vector3f(-0.95f, 0.6f, 0.0f), Vector3f(0.0f, 0.0f, 90.0f),
         Vector3f(1.2f, 0.1f, 1.2f)},
        {"Cart Right Wheel", kPeasantCylinderMesh, Vector3f(0.95f, 0.6f, 0.0f), Vector3f(0.0f, 0.0f, 90.0f),
         Vector3f(1.2f, 0.1f, 1.2f)},
    };
    for (const Part& part : parts)
    {
        GamePlacement placement;
        placement.position = part.position;
        placement.euler = part.euler;
        placement.scale = part.scale;
        if (GameObject* piece = AddGameMeshObject(build, file, part.name, FindGameAsset<Mesh>(part.mesh),
                                                  FindGameAsset<Material>(kPeasantCartWood), placement))
            MakeGameChild(*cart, *piece);
    }
    MonoBehaviour* snap = AddGameBehaviour(context, file, cart, "GroundSnap");
    context.fields.Add(snap, FieldReference("placedTransform", "Cart", "Transform"));
    // The snap takes a mask of layers, so the ground layer's number is turned into its single bit.
    context.fields.Add(snap, FieldInt("snapLayers", 1 << context.Layer("Layers.Ground")));
}
} // namespace

void AddLevelPeasants(GameBuildContext& context, const std::string& file, MonoBehaviour* grid,
                      const std::string& giantName)
{
    DemoDataBuild& build = context.build;
    // Templates for the spawners: under an inactive holder they run nothing.
    // Every peasant is replaced by its remains when struck.
    GameObject* remains = AddPeasantRemains(context, file);
    GameObject* holder = AddPlacedObject(build, file, "Peasant Prefabs", GamePlacement());
    // Without the holder no templates are made, since they would run in the level as live
    // peasants. The villages and the cart are still added.
    if (holder != nullptr)
    {
        holder->SetSelfActiveInternal(false);
        for (const PeasantPrefabVariant& variant : kPeasantPrefabs)
            if (GameObject* prefab =
                    AddPeasant(context, file, variant.name, *variant.look, variant.behaviourClass, GamePlacement())
                        .root)
            {
                // Only the holder is switched off. Each template keeps its own active flag, so a
                // copy made outside the holder starts to run.
                MakeGameChild(*holder, *prefab);
                AddReplacingHitReceiver(context, file, *prefab, "ReplacingHitReceiver", remains);
            }
    }
    AddLevelVillages(context, file, grid, remains);
    AddLevelCart(context, file);
    // The giant is found by name among the objects already made, so it has to be added before this
    // function is called. The lookup is limited to GameObject's class ID, which is what allows the
    // static_cast.
    GameObject* giant = static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, giantName.c_str()));
    MonoBehaviour* view = AddGameBehaviour(context, file, giant, "SteeringDebugView");
    context.fields.Add(view, FieldReference("giantMover", giantName, "GiantMover"));
    context.fields.Add(view, FieldReference("giantCombat", giantName, "GiantCombat"));
    context.fields.Add(view, FieldReference("aimController", giantName, "AimController"));
}
