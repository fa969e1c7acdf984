/*
 * Fills an already built level with what spawns its peasants and dogs, working on objects it finds
 * by name: segments, the giant's spawner, the peasant prefabs and the houses. AddLevelSpawning
 * runs the steps in turn; each attaches behaviours and puts their field rows in context.fields,
 * and reports through context.Fail when something it needs is absent. The houses take two stages:
 * their spawners and groups are added at once, but their cells are chosen in a callback left in
 * context.afterFields, when the grid can be read. The dogs are built here from scratch, then
 * referred to by name from a spawner of their own.
 */
#include "DataTools/DataBuilder/Game/GameLevelSpawning.h"

#include <algorithm>
#include <cstdint>

#include "DataTools/DataBuilder/Game/GameLevels.h"
#include "DataTools/DataBuilder/Game/GameSpawnGrid.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/Material.h"

// The header's extern declaration gives this constant external linkage; without it a const at
// namespace scope would be local to this file.
const float kPeasantSpawnSeconds = 0.2f;

namespace
{
// Serves both to find the script on a segment and as the type of the firstSegment reference, so
// the two cannot drift apart.
const char kSpawningSegmentClass[] = "LevelSegment";

// The cast relies on the search being limited to GameObject's class ID. A null result is how
// LevelHouses knows that it has passed the last house.
GameObject* SpawningNamedObject(const std::string& name)
{
    return static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, name.c_str()));
}

} // namespace

// ---- The spawner and its entries ----------------------------------------------------------------------
void AddSegmentSpawnEntries(GameBuildContext& context, const std::string& segment,
                            const std::vector<GameSpawnEntry>& entries)
{
    GameObject* holder = SpawningNamedObject(segment);
    MonoBehaviour* behaviour = FindGameScript(holder, kSpawningSegmentClass);
    if (behaviour == nullptr)
    {
        context.Fail("no level segment '" + segment + "' for its spawn entries");
        return;
    }
    // One inner vector makes one record of spawnEntries, in the order given. The prefab is
    // referred to by object name and type, not by pointer.
    std::vector<std::vector<GameFieldRow>> records;
    for (const GameSpawnEntry& entry : entries)
        records.push_back({FieldReference("prefab", entry.prefab, "GameObject"), FieldFloat("interval", entry.interval),
                           FieldFloat("leadDistance", entry.leadDistance)});
    context.fields.Add(behaviour, FieldRecordList("spawnEntries", std::move(records)));
}

// The clip must exist even when startFromClip is false, since it is looked up and checked before
// the flag is read. With false the behaviour and its two references are still added, and just the
// clip's event is left out.
void AddPeasantSpawner(GameBuildContext& context, const std::string& file, const std::string& giantSpawner,
                       const std::string& firstSegment, const std::string& startClip, bool startFromClip)
{
    GameObject* holder = SpawningNamedObject(giantSpawner);
    AnimationClip* clip = FindGameAsset<AnimationClip>(startClip.c_str());
    if (holder == nullptr || clip == nullptr)
    {
        context.Fail("no giant spawner '" + giantSpawner + "' with its start clip '" + startClip +
                     "' for the peasant spawner");
        return;
    }
    MonoBehaviour* spawner = AddGameBehaviour(context, file, holder, "PeasantSpawner");
    context.fields.Add(spawner, FieldReference("firstSegment", firstSegment, kSpawningSegmentClass));
    context.fields.Add(spawner, FieldReference("giantSpawner", giantSpawner, "PrefabSpawner"));
    if (!startFromClip)
        return;
    // The event is added to the clip asset itself, beside the events it already has, so a second
    // call with startFromClip true would make the clip send the message twice.
    AnimationEvent start;
    start.time = kPeasantSpawnSeconds;
    start.functionName = context.Constant("Messages.StartSpawning");
    clip->AddEvent(start);
}

// ---- The cullers ------------------------------------------------------------------------------------------
void AddLeftBehindCuller(GameBuildContext& context, const std::string& file, GameObject& peasant)
{
    // The peasant must already carry its PeasantMover when this runs, because the culler's field
    // points at it.
    MonoBehaviour* mover = FindGameScript(&peasant, "PeasantMover");
    if (mover == nullptr)
    {
        context.Fail("the peasant '" + std::string(peasant.GetName()) + "' has no mover for its culler");
        return;
    }
    MonoBehaviour* culler = AddGameBehaviour(context, file, &peasant, "LeftBehindCuller");
    // The reference is to the very mover found above, not by name as for the segments and prefabs,
    // so each culler is tied to its own peasant.
    context.fields.Add(culler, FieldObjectReference("mover", *mover));
}

namespace
{
// ---- The level's entries ----------------------------------------------------------------------------------
// The level is about 105 units long, walked in about 8 s, and its camera
// looks some 30 units ahead of the giant: the peasants enter a little over
// 5 and 6 grid rows ahead, inside the view.
struct LevelSegmentEntries
{
    const char* segment;
    std::vector<GameSpawnEntry> entries;
};
// The segment and prefab names must match the level's objects. The lead distances, 22 to 26, stay
// below the view's 30 or so units; raising one past that would bring peasants in beyond the view.
const LevelSegmentEntries kLevelSpawnEntries[] = {
    {"Segment 1", {{"Peasant Man", 0.6f, 26.0f}, {"Peasant Woman", 1.2f, 22.0f}}},
    {"Segment 2", {{"Peasant Man", 0.6f, 26.0f}, {"Peasant Woman", 1.2f, 22.0f}, {"Peasant Child", 2.0f, 24.0f}}},
    {"Segment 3", {{"Peasant Woman", 1.2f, 22.0f}}},
};

const char kPeasantPrefabHolder[] = "Peasant Prefabs";

// Works on the direct children of the holder, each taken to be a peasant's root. A child without a
// mover is reported by AddLeftBehindCuller, and the loop goes on to the next.
void AddPrefabCullers(GameBuildContext& context, const std::string& file)
{
    GameObject* holder = SpawningNamedObject(kPeasantPrefabHolder);
    Transform* holderTransform = holder != nullptr ? FindComponent<Transform>(*holder) : nullptr;
    // An empty holder counts as a failure too, as the loop below would otherwise do nothing
    // without a word.
    if (holderTransform == nullptr || holderTransform->GetChildrenCount() == 0)
    {
        context.Fail("the level has no peasant prefabs under '" + std::string(kPeasantPrefabHolder) +
                     "' for their cullers");
        return;
    }
    for (int i = 0; i < holderTransform->GetChildrenCount(); ++i)
        if (GameObject* prefab = holderTransform->GetChild(i).GetGameObjectPtr())
            AddLeftBehindCuller(context, file, *prefab);
}

// ---- The houses -------------------------------------------------------------------------------------------
const int kHouseSpawnCells = 4;
struct HouseGroup
{
    const char* prefab;
    int count;
};
// The same groups go to each house, so a house gets 2 + 3 = 5 peasants.
const HouseGroup kHouseGroups[] = {{"Peasant Man", 2}, {"Peasant Woman", 3}};

// The level's houses ("House 1", "House 2", ...), which its props hold.
std::vector<GameObject*> LevelHouses(GameBuildContext& context)
{
    std::vector<GameObject*> houses;
    // Houses must be numbered from 1 without a gap, as the first missing name ends the search:
    // with "House 1", "House 2" and "House 4", only two are found.
    for (int n = 1; GameObject* house = SpawningNamedObject("House " + std::to_string(n)); ++n)
        houses.push_back(house);
    if (houses.empty())
        context.Fail("the level has no houses (\"House 1\", ...) for their streamed spawners");
    return houses;
}

// Keeps a spawner with its house's position as read when the spawner was added, so the later
// callback has no need to find the house again.
struct HouseSpawner
{
    MonoBehaviour* spawner;
    Vector3f position;
};

// Once the grid is laid: each spawner's cells are the grid's kHouseSpawnCells cells nearest its house.
void SettleHouseSpawners(GameBuildContext& context, MonoBehaviour* grid, const std::vector<HouseSpawner>& houses)
{
    // Column and row travel with the position, because sorting by distance loses the grid's order.
    struct Cell
    {
        Vector3f position;
        int column;
        int row;
    };
    std::vector<Cell> cells;
    // A missing grid counts as having no rows, and so ends in the too few cells report below.
    const int rows = grid != nullptr ? SpawnGridRowCount(*grid) : 0;
    for (int row = 0; row < rows; ++row)
    {
        Vector3f position;
        // The call fills position and returns false past the row's last column, so the row lengths
        // need not be known or equal.
        for (int column = 0; SpawnGridCellPosition(*grid, column, row, position); ++column)
            cells.push_back({position, column, row});
    }
    // Also guards the partial sort: with 3 cells, begin() + 4 would point past the end.
    if (int(cells.size()) < kHouseSpawnCells)
    {
        context.Fail("the level's grid has too few cells for the houses' spawners");
        return;
    }
    // A table of its own, applied at the end of this function, since this runs from afterFields
    // and not while context.fields is being filled.
    GameFieldTable rowsToSet;
    for (const HouseSpawner& house : houses)
    {
        // Squared distance on the ground plane, height left out: a cell 3 along x, 4 along z and 2
        // higher gives 9 + 16 = 25. Only the order matters, so no square root is taken.
        auto flatDistance = [&](const Cell& cell) {
            const float dx = cell.position.x - house.position.x;
            const float dz = cell.position.z - house.position.z;
            return dx * dx + dz * dz;
        };
        // Each house sorts a fresh copy of all the cells, so none is used up and neighbouring
        // houses may share some.
        std::vector<Cell> nearest = cells;
        // Orders just the first kHouseSpawnCells places, nearest first; the order of cells at
        // equal distance is unspecified.
        std::partial_sort(nearest.begin(), nearest.begin() + kHouseSpawnCells, nearest.end(),
                          [&](const Cell& a, const Cell& b) { return flatDistance(a) < flatDistance(b); });
        std::vector<std::vector<GameFieldRow>> records;
        for (int i = 0; i < kHouseSpawnCells; ++i)
        {
            const Cell& cell = nearest[size_t(i)];
            // gridPosition holds the column first, then the row, as floats: column 3 of row 7
            // becomes (3, 7).
            records.push_back({FieldVector("position", {cell.position.x, cell.position.y, cell.position.z}),
                               FieldVector("gridPosition", {float(cell.column), float(cell.row)})});
        }
        rowsToSet.Add(house.spawner, FieldRecordList("spawnCells", std::move(records)));
    }
    std::string reason;
    if (!rowsToSet.Apply(reason))
        context.Fail("the houses' spawn cells: " + reason);
}

void AddHouseSpawners(GameBuildContext& context, const std::string& file, MonoBehaviour* grid)
{
    std::vector<HouseSpawner> spawners;
    for (GameObject* house : LevelHouses(context))
    {
        MonoBehaviour* spawner = AddGameBehaviour(context, file, house, "StreamedSpawner");
        std::vector<std::vector<GameFieldRow>> groups;
        for (const HouseGroup& group : kHouseGroups)
            groups.push_back({FieldReference("prefab", group.prefab, "GameObject"), FieldInt("count", group.count)});
        context.fields.Add(spawner, FieldRecordList("spawnGroups", std::move(groups)));
        Transform* transform = FindComponent<Transform>(*house);
        spawners.push_back({spawner, transform != nullptr ? transform->GetPosition() : Vector3f()});
    }
    // The list is captured by value because the local one is gone when the callback runs. The grid
    // and spawner pointers are copied as they are, so those objects must live until then.
    context.afterFields.push_back(
        [grid, spawners](GameBuildContext& after) { SettleHouseSpawners(after, grid, spawners); });
}

// ---- The dogs ------------------------------------------------------------------------------------------------
const char kDogFur[] = "GameDogFur";
// Names the pack's root and is also what the spawner's prefab reference goes by.
const char kDogPack[] = "Dog Pack";
const char kDogPackSpawner[] = "Dog Pack Spawner";
const char kDogPackStartClip[] = "DogPackSpawnerStart";
// After the giant's spawn, so every dog finds it when it starts.
const float kDogPackSeconds = 0.3f;
// Where the pack waits, ahead of the giant's start along the first path,
// so that it runs at the giant in view before it turns to chase it; high
// enough that a dog's scatter at start leaves it within its ground ray's reach.
const Vector3f kDogPackPoint(0.0f, 4.0f, 24.0f);
// Offsets from the pack's root, 1.5 apart across: the middle dog stands half a unit ahead of the
// outer two, and the two between them 2 units back.
const Vector3f kDogPlaces[] = {
    Vector3f(-3.0f, 0.0f, 0.0f), Vector3f(-1.5f, 0.0f, -2.0f), Vector3f(0.0f, 0.0f, 0.5f),
    Vector3f(1.5f, 0.0f, -2.0f), Vector3f(3.0f, 0.0f, 0.0f),
};

// Borrows the shader of "GamePeasantSkin", so that material must be made first. Returns null if
// it, the texture or the new material is missing, and AddDogPack then reports the failure.
Material* AddDogFur(GameBuildContext& context, const std::string& file)
{
    Material* skin = FindGameAsset<Material>("GamePeasantSkin");
    // One colour throughout: 4 x 4 pixels of four bytes each make 64 bytes, as the RGBA32 format
    // needs.
    const int size = 4;
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < size * size; ++i)
        pixels.insert(pixels.end(), {110, 70, 35, 255});
    Texture2D* texture = AddDemoTexture(context.build, file, "GameDogFurTexture", size, size, kTexFormatRGBA32, pixels);
    Material* fur = context.build.Create<Material>();
    if (skin == nullptr || texture == nullptr || fur == nullptr)
        return nullptr;
    fur->SetName(kDogFur);
    fur->SetShaderReference(skin->GetShaderReference().GetInstanceID());
    OvanaPropertySheet& saved = fur->GetSavedProperties();
    // White, so the brown comes from the texture alone.
    saved.colors[FastPropertyName("_Color")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    OvanaTexEnv mainTexture;
    mainTexture.texture.SetInstanceID(texture->GetInstanceID());
    saved.texEnvs[FastPropertyName("_MainTex")] = mainTexture;
    context.build.AddObject(file, *fur);
    return fur;
}

// A dog: a body and a head of cubes, facing +z, its feet at its root.
GameObject* AddDog(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                   Material* fur, const Vector3f& place, int groundMask)
{
    GameObject* dog = AddPlacedObject(context.build, file, "Dog", GameAt(place));
    if (dog == nullptr)
        return nullptr;
    // On a unit cube the body ends at z 0.55 and the head spans 0.375 to 0.825, so the two overlap
    // and the head sticks out in front, showing which way the dog faces.
    const struct
    {
        const char* name;
        Vector3f position;
        Vector3f scale;
    } parts[] = {{"Dog Body", Vector3f(0.0f, 0.45f, 0.0f), Vector3f(0.5f, 0.45f, 1.1f)},
                 {"Dog Head", Vector3f(0.0f, 0.8f, 0.6f), Vector3f(0.4f, 0.4f, 0.45f)}};
    for (const auto& part : parts)
        if (GameObject* piece =
                AddGameMeshObject(context.build, file, part.name, assets.cube, fur, GameAt(part.position, Vector3f(), part.scale)))
            MakeGameChild(*dog, *piece);
    // Sits on the root and not on a part, so that moving the dog carries body and head along.
    MonoBehaviour* follower = AddGameBehaviour(context, file, dog, "GroundFollower");
    context.fields.Add(follower, FieldInt("groundMask", groundMask));
    return dog;
}

void AddDogPack(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    Material* fur = AddDogFur(context, file);
    GameObject* pack = AddPlacedObject(context.build, file, kDogPack, GamePlacement());
    if (fur == nullptr || pack == nullptr)
    {
        context.Fail("the dog pack could not be made");
        return;
    }
    // Turns the layer's index into a mask with a single bit set: index 8 would give 256.
    const int ground = 1 << context.Layer("Layers.Ground");
    for (const Vector3f& place : kDogPlaces)
        if (GameObject* dog = AddDog(context, file, assets, fur, place, ground))
            MakeGameChild(*pack, *dog);
    // Comes after the dogs have been made children of the pack, so that they belong to the
    // hierarchy handed over.
    MakeGamePrefab(context.build, file, "Dog Pack Prefab", *pack);

    // Not the giant's spawner: only that one carries Tags.Spawner.
    GameObject* spawner = AddPlacedObject(context.build, file, kDogPackSpawner, GamePlacement());
    // Used both to name the point and to refer to it, so the two must stay the same string.
    const std::string pointName = std::string(kDogPackSpawner) + " Point";
    AddPlacedObject(context.build, file, pointName.c_str(), GameAt(kDogPackPoint));
    MonoBehaviour* behaviour = AddGameBehaviour(context, file, spawner, "PrefabSpawner");
    context.fields.Add(behaviour, FieldReference("prefab", kDogPack, "GameObject"));
    context.fields.Add(behaviour, FieldReference("spawnPoint", pointName, "Transform"));
    AnimationClip* clip =
        AddGameEventClip(context, file, kDogPackStartClip, kDogPackSeconds, context.Constant("Messages.Spawn"));
    Animation* animation = AddGameComponent<Animation>(context.build, file, spawner);
    if (clip == nullptr || animation == nullptr)
    {
        context.Fail("the dog pack's spawner could not get its start clip");
        return;
    }
    // The clip goes into the list of animations and is also set as the default, the one that
    // automatic play starts.
    animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
    animation->SetClip(PPtr<AnimationClip>(clip));
    // The pack's spawner starts by itself, unlike the level's peasant spawner, which gets no start
    // event from its clip.
    animation->SetPlayAutomatically(true);
}
} // namespace

// Call it once the segments, the giant's spawner with its clip, the peasant prefabs, the houses
// and the peasants' skin material exist, as the steps look them up by name. The grid is only
// passed on here and read later. No step's failure stops the ones after it.
void AddLevelSpawning(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                      MonoBehaviour* grid)
{
    AddPeasantSpawner(context, file, context.Constant("Objects.GiantSpawner"), "Segment 1", "GiantSpawnerStart", false);
    for (const LevelSegmentEntries& segment : kLevelSpawnEntries)
        AddSegmentSpawnEntries(context, segment.segment, segment.entries);
    AddPrefabCullers(context, file);
    AddHouseSpawners(context, file, grid);
    AddDogPack(context, file, assets);
}
