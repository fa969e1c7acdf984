/*
 * Makes the market's materials and sounds, its reusable templates, and the market itself in a
 * level. AddMarketAssets comes first, since parts look up their materials by name and the barn's
 * loop names its sounds. Templates are built from tables of parts by AddMarketPiece and turned
 * into prefabs, which spawning behaviours then refer to by name. AddMarket ties this together: it
 * varies houses that already exist, then adds stalls, villagers and the creaking barn. Names are
 * the link between nearly all the steps, and failures are reported through the context.
 */
#include "DataTools/DataBuilder/Game/GameMarket.h"

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameFlatMaterials.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"

// ---- Assets -----------------------------------------------------------------------------------------
const char* const kMarketWallMaterials[3] = {"GameWallLime", "GameWallOchre", "GameWallRose"};
// The order counts: the prop template takes the first wall and the first roof, and the barn takes
// the second roof. The material table below spells these names out again, so a rename must be made
// in both places.
const char* const kMarketRoofMaterials[3] = {"GameRoofShingle", "GameRoofSlate", "GameRoofThatch"};
const char kSlenderBodyMaterial[] = "GameBodySlender";
const char kSturdyBodyMaterial[] = "GameBodySturdy";
// These name the sound records that loops refer to, not the tone clips, which have names of their
// own.
const char kBarnLowCreakAsset[] = "BarnCreakLow";
const char kBarnHighCreakAsset[] = "BarnCreakHigh";
// Low groans, far below the windmill's 1760 Hz creak, whose bursts the run's
// sound is searched for in windows of 10 ms (a tone nearer it leaks into them).
const float kBarnLowCreakHz = 350.0f;
const float kBarnHighCreakHz = 520.0f;

namespace
{
const char kMarketDecorMaterial[] = "GameMarketDecor";
const char kMarketAwningMaterial[] = "GameMarketAwning";
const char kMarketCanvasMaterial[] = "GameMarketCanvas";
const char kMarketWoodMaterial[] = "GameMarketWood";
const char kMarketBarnMaterial[] = "GameBarnBoards";
const char kMarketHeadMaterial[] = "GameBodyHead";
// The class of the sound records an ambient loop plays.
const char kMarketAudioAssetClass[] = "AudioAsset";
// Walls, roofs and bodies in colours the meadow, the peasants' cloth and
// the giant's clay red do not have, so the frames tell them apart.
const GameFlatMaterialRow kMarketMaterialRows[] = {
    {"GameWallLime", ColorRGBAf(0.92f, 0.9f, 0.82f, 1.0f)},
    {"GameWallOchre", ColorRGBAf(0.85f, 0.62f, 0.25f, 1.0f)},
    {"GameWallRose", ColorRGBAf(0.85f, 0.45f, 0.55f, 1.0f)},
    {"GameRoofShingle", ColorRGBAf(0.42f, 0.3f, 0.24f, 1.0f)},
    {"GameRoofSlate", ColorRGBAf(0.28f, 0.3f, 0.36f, 1.0f)},
    {"GameRoofThatch", ColorRGBAf(0.72f, 0.62f, 0.3f, 1.0f)},
    {kSlenderBodyMaterial, ColorRGBAf(0.1f, 0.62f, 0.55f, 1.0f)},
    {kSturdyBodyMaterial, ColorRGBAf(0.85f, 0.45f, 0.08f, 1.0f)},
    {kMarketHeadMaterial, ColorRGBAf(0.95f, 0.75f, 0.6f, 1.0f)},
    {kMarketDecorMaterial, ColorRGBAf(0.2f, 0.2f, 0.22f, 1.0f)},
    {kMarketAwningMaterial, ColorRGBAf(0.95f, 0.75f, 0.2f, 1.0f)},
    {kMarketCanvasMaterial, ColorRGBAf(0.2f, 0.35f, 0.9f, 1.0f)},
    {kMarketWoodMaterial, ColorRGBAf(0.45f, 0.3f, 0.15f, 1.0f)},
    {kMarketBarnMaterial, ColorRGBAf(0.45f, 0.36f, 0.3f, 1.0f)},
};

// AddMarketAssets pairs these clip names with the sound records, so the first string of each row
// must match the one used there.
const GameToneClipRow kMarketBarnClips[] = {
    {"GameBarnCreakLow", 1, 0.4f, {kBarnLowCreakHz}, {}, 1e9f, 0.35f, false},
    {"GameBarnCreakHigh", 1, 0.3f, {kBarnHighCreakHz}, {}, 1e9f, 0.35f, false},
};

// The cube is 1 unit wide, so a cube part's scale is also its size: a wall scaled to 2.4 in y and
// centred at 1.2 stands exactly on the ground.
const char kMarketCubeMesh[] = "Cube.fbx";
const char kMarketCapsuleMesh[] = "Capsule.fbx";
const char kMarketSphereMesh[] = "Sphere.fbx";
} // namespace

void AddMarketAssets(GameBuildContext& context, const std::string& file, Shader* diffuse)
{
    // A null shader is passed on as "no value" instead of being asked for its instance ID.
    const std::optional<int> shader = diffuse != nullptr ? std::optional<int>(diffuse->GetInstanceID()) : std::nullopt;
    // If the materials fail, the function stops here and no barn sounds are made either.
    if (!AddGameFlatMaterials(context, file, shader, kMarketMaterialRows, "the market's materials could not all be made"))
        return;
    DemoDataBuild& build = context.build;
    AddGameToneClips(build, file, kMarketBarnClips, int(sizeof(kMarketBarnClips) / sizeof(kMarketBarnClips[0])));
    // Heard across the meadow, as the windmill is.
    for (const auto& asset : {std::make_pair(kBarnLowCreakAsset, "GameBarnCreakLow"),
                              std::make_pair(kBarnHighCreakAsset, "GameBarnCreakHigh")})
        AddGameAudioAsset(context, file, asset.first, asset.second,
                          {FieldFloat("minDistance", 10.0f), FieldFloat("maxDistance", 90.0f)});
}

// ---- Templates -----------------------------------------------------------------------------------------
namespace
{
// One mesh of a larger piece, placed in the frame of the root it becomes a child of, with its
// angles in degrees. The name is the short one, before any prefix. The strings are plain pointers
// that are not owned, so they must outlive the table; here they are literals and constants.
struct MarketPart
{
    const char* name;
    const char* mesh;
    const char* material;
    Vector3f position;
    Vector3f euler;
    Vector3f scale;
};

// The parts on a new object of that name at the placement; answers it.
GameObject* AddMarketPiece(GameBuildContext& context, const std::string& file, const std::string& name,
                           const GamePlacement& placement, const std::vector<MarketPart>& parts,
                           const std::string& partPrefix = "")
{
    DemoDataBuild& build = context.build;
    GameObject* root = AddPlacedObject(build, file, name.c_str(), placement);
    // A missing root is answered as null without a failure being reported here; the template
    // builders test for it and report it themselves.
    if (root == nullptr)
        return nullptr;
    for (const MarketPart& part : parts)
    {
        // Later lookups go by name alone, so the prefix keeps one piece's parts apart from
        // another's: "Prop " and "Sign" give "Prop Sign".
        const std::string partName = partPrefix + part.name;
        GameObject* piece = AddGameMeshObject(build, file, partName.c_str(), FindGameAsset<Mesh>(part.mesh),
                                              FindGameAsset<Material>(part.material),
                                              GameAt(part.position, part.euler, part.scale));
        if (piece == nullptr)
        {
            // The root is answered with the parts made so far, so a non-null answer does not mean
            // the piece is whole; the failure is recorded on the context.
            context.Fail("the market piece " + name + " could not be made");
            return root;
        }
        MakeGameChild(*root, *piece);
    }
    return root;
}

// Finds an object by its full name. No parent is given to the search, so the name must carry its
// owner's prefix to be told apart. The cast relies on the class ID asked for, and callers handle a
// null answer.
GameObject* FindMarketChild(const std::string& name)
{
    return static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, name.c_str()));
}

// A house: walls, a gable roof (a cube turned 45 degrees about x), a
// chimney, a sign over the door and a flag on the ridge; the door faces -z.
std::vector<MarketPart> HouseParts(const char* wall, const char* roof)
{
    // The roof's 2.3 square, turned 45 degrees, reaches about 1.63 from its centre at 2.4. The
    // ridge is thus near 4.03, just under the flag's lower edge at 4.05, and the eaves stand about
    // 0.13 outside the walls at 1.5. The lower half of the roof is hidden in the house. The
    // chimney must stay last, because the prop template cuts it off by count.
    return {
        {"Wall", kMarketCubeMesh, wall, Vector3f(0.0f, 1.2f, 0.0f), Vector3f(), Vector3f(3.0f, 2.4f, 3.0f)},
        {"Roof", kMarketCubeMesh, roof, Vector3f(0.0f, 2.4f, 0.0f), Vector3f(45.0f, 0.0f, 0.0f), Vector3f(3.3f, 2.3f, 2.3f)},
        {"Door", kMarketCubeMesh, kMarketWoodMaterial, Vector3f(0.0f, 0.7f, -1.52f), Vector3f(), Vector3f(0.8f, 1.4f, 0.06f)},
        {"Sign", kMarketCubeMesh, kMarketDecorMaterial, Vector3f(0.9f, 1.9f, -1.56f), Vector3f(), Vector3f(0.9f, 0.5f, 0.1f)},
        {"Flag", kMarketCubeMesh, kMarketAwningMaterial, Vector3f(-0.9f, 4.3f, 0.0f), Vector3f(), Vector3f(0.8f, 0.5f, 0.05f)},
        {"Chimney", kMarketCubeMesh, kMarketDecorMaterial, Vector3f(0.9f, 3.6f, 0.5f), Vector3f(), Vector3f(0.5f, 1.4f, 0.5f)},
    };
}
} // namespace

void AddBodyModelTemplates(GameBuildContext& context, const std::string& file, const std::string& prefix)
{
    struct Body
    {
        const char* name;
        const char* material;
        Vector3f bodyScale;
        // Height of the head's centre above the feet. The head is 0.6 across, so the slender one
        // starts at 1.75, slightly inside the 1.8 tall body, and the sturdy one starts at 1.5,
        // right on top of its body. Change it together with the body's scale.
        float headHeight;
    };
    // The capsule is 2 tall: the slender body 1.8 tall and narrow, the sturdy one 1.5 tall and broad.
    const Body bodies[] = {{"Slender Body Model", kSlenderBodyMaterial, Vector3f(0.6f, 0.9f, 0.6f), 2.05f},
                           {"Sturdy Body Model", kSturdyBodyMaterial, Vector3f(1.1f, 0.75f, 1.1f), 1.8f}};
    for (const Body& body : bodies)
    {
        const std::string name = prefix + body.name;
        // The capsule's origin is at its middle, so raising it by its y scale, half its height,
        // puts the feet at 0.
        GameObject* model = AddMarketPiece(
            context, file, name, GamePlacement(),
            {{"Body", kMarketCapsuleMesh, body.material, Vector3f(0.0f, body.bodyScale.y, 0.0f), Vector3f(), body.bodyScale},
             {"Head", kMarketSphereMesh, kMarketHeadMaterial, Vector3f(0.0f, body.headHeight, 0.0f), Vector3f(),
              Vector3f(0.6f, 0.6f, 0.6f)}},
            name + " ");
        const std::string holder = name + " Prefab";
        // The null test comes first so that the model is only dereferenced when it exists. A
        // failure ends the loop, leaving the remaining body unmade.
        if (model == nullptr || MakeGamePrefab(context.build, file, holder.c_str(), *model) == nullptr)
        {
            context.Fail("the body model " + name + " could not be made");
            return;
        }
        AddGameBehaviour(context, file, model, "ModelLink");
    }
}

GameObject* AddPropTemplate(GameBuildContext& context, const std::string& file, const char* name)
{
    std::vector<MarketPart> parts = HouseParts(kMarketWallMaterials[0], kMarketRoofMaterials[0]);
    // Keeps the wall, roof, door, sign and flag and drops the chimney, the sixth part.
    parts.resize(5);
    GameObject* prop = AddMarketPiece(context, file, name, GamePlacement(), parts, "Prop ");
    const std::string holder = std::string(name) + " Prefab";
    if (prop == nullptr || MakeGamePrefab(context.build, file, holder.c_str(), *prop) == nullptr)
    {
        context.Fail(std::string("the prop template ") + name + " could not be made");
        return nullptr;
    }
    // The sign and flag start switched off. Their names come from the fixed "Prop " prefix and not
    // from the template's name, so the lookup counts on there being one such template among the
    // objects searched. A decoration that is not found is skipped.
    for (const char* decoration : {"Prop Sign", "Prop Flag"})
        if (GameObject* off = FindMarketChild(decoration))
            off->SetSelfActiveInternal(false);
    return prop;
}

std::vector<std::string> AddStallTemplates(GameBuildContext& context, const std::string& file,
                                           const std::string& prefix)
{
    // The sideways offsets are in the parts, while each root has the default placement. The
    // counters span x -3.4 to -1.4 and -1 to 1, leaving a gap of 0.4. The high crate's underside,
    // 1.0 less 0.3, meets the low crate's top at 0.7.
    struct Stall
    {
        const char* name;
        std::vector<MarketPart> parts;
    };
    // The three stand side by side along x when made at one point.
    const Stall stalls[] = {
        {"Fruit Stall",
         {{"Counter", kMarketCubeMesh, kMarketWoodMaterial, Vector3f(-2.4f, 0.5f, 0.0f), Vector3f(), Vector3f(2.0f, 1.0f, 1.0f)},
          {"Awning", kMarketCubeMesh, kMarketAwningMaterial, Vector3f(-2.4f, 2.2f, 0.2f), Vector3f(-15.0f, 0.0f, 0.0f),
           Vector3f(2.4f, 0.1f, 1.6f)},
          {"Post", kMarketCubeMesh, kMarketWoodMaterial, Vector3f(-3.5f, 1.1f, 0.6f), Vector3f(), Vector3f(0.12f, 2.2f, 0.12f)}}},
        {"Cloth Stall",
         {{"Counter", kMarketCubeMesh, kMarketWoodMaterial, Vector3f(0.0f, 0.5f, 0.0f), Vector3f(), Vector3f(2.0f, 1.0f, 1.0f)},
          {"Awning", kMarketCubeMesh, kMarketCanvasMaterial, Vector3f(0.0f, 2.2f, 0.2f), Vector3f(-15.0f, 0.0f, 0.0f),
           Vector3f(2.4f, 0.1f, 1.6f)},
          {"Post", kMarketCubeMesh, kMarketWoodMaterial, Vector3f(1.1f, 1.1f, 0.6f), Vector3f(), Vector3f(0.12f, 2.2f, 0.12f)}}},
        {"Crate Stack",
         {{"Low Crate", kMarketCubeMesh, kMarketWoodMaterial, Vector3f(2.4f, 0.35f, 0.0f), Vector3f(), Vector3f(0.7f, 0.7f, 0.7f)},
          {"High Crate", kMarketCubeMesh, kMarketWoodMaterial, Vector3f(2.5f, 1.0f, 0.1f), Vector3f(0.0f, 20.0f, 0.0f),
           Vector3f(0.6f, 0.6f, 0.6f)}}},
    };
    std::vector<std::string> names;
    for (const Stall& stall : stalls)
    {
        const std::string name = prefix + stall.name;
        GameObject* root = AddMarketPiece(context, file, name, GamePlacement(), stall.parts, name + " ");
        const std::string holder = name + " Prefab";
        // After a failure the answer holds only the stalls finished before it, so a caller must
        // not count on three names.
        if (root == nullptr || MakeGamePrefab(context.build, file, holder.c_str(), *root) == nullptr)
        {
            context.Fail("the stall " + name + " could not be made");
            return names;
        }
        // This is the root's name, without the " Prefab" ending of its holder; spawners refer to
        // the root.
        names.push_back(name);
    }
    return names;
}

// ---- The level's market ------------------------------------------------------------------------------
MonoBehaviour* AddAmbientLoop(GameBuildContext& context, const std::string& file, const char* name,
                              const GamePlacement& placement, const std::vector<std::string>& sounds, float minDelay,
                              float maxDelay, bool shakeOnSound)
{
    // The player and the loop sit on the same object, and the loop finds its player through that
    // object's name. The name should therefore not be shared with another object.
    GameObject* holder = AddPlacedObject(context.build, file, name, placement);
    AddGameBehaviour(context, file, holder, "AudioPlayer");
    MonoBehaviour* loop = AddGameBehaviour(context, file, holder, "AmbientSoundLoop");
    std::vector<GameObjectReference> assets;
    for (const std::string& sound : sounds)
        assets.push_back({sound, kMarketAudioAssetClass});
    // The sounds are references by name to sound records, so these must be part of the build too.
    // The delays are passed on as given, with no check that the minimum is below the maximum.
    for (GameFieldRow row : {FieldReferenceList("sounds", assets), FieldReference("player", name, "AudioPlayer"),
                             FieldFloat("minDelay", minDelay), FieldFloat("maxDelay", maxDelay),
                             FieldBool("shakeOnSound", shakeOnSound)})
        context.fields.Add(loop, row);
    return loop;
}

namespace
{
// The level's houses ("House 1", "House 2", ...: walls, roof and door under
// a root whose door faces its local -z) get three decorations, all off
// until the house starts and RandomAppearance switches one on: a sign by
// the door, a flag on the ridge, a chimney.
const MarketPart kHouseDecorations[] = {
    {"Sign", kMarketCubeMesh, kMarketDecorMaterial, Vector3f(1.25f, 2.2f, -2.06f), Vector3f(), Vector3f(0.9f, 0.5f, 0.1f)},
    {"Flag", kMarketCubeMesh, kMarketAwningMaterial, Vector3f(0.0f, 5.8f, 1.2f), Vector3f(), Vector3f(0.06f, 0.6f, 0.9f)},
    {"Chimney", kMarketCubeMesh, kMarketDecorMaterial, Vector3f(1.1f, 4.7f, 1.0f), Vector3f(), Vector3f(0.5f, 1.4f, 0.5f)},
};

// Its walls take one of the wall materials, its roof one of the roof materials.
void DressLevelHouse(GameBuildContext& context, const std::string& file, GameObject& house)
{
    // The level's own parts follow the same pattern, so for "House 1" the walls must be called
    // "House 1 Walls" and the roof "House 1 Roof".
    const std::string prefix = std::string(house.GetName()) + " ";
    std::vector<GameObjectReference> variants;
    for (const MarketPart& part : kHouseDecorations)
    {
        const std::string name = prefix + part.name;
        GameObject* decoration =
            AddGameMeshObject(context.build, file, name.c_str(), FindGameAsset<Mesh>(part.mesh),
                              FindGameAsset<Material>(part.material), GameAt(part.position, part.euler, part.scale));
        if (decoration == nullptr)
        {
            context.Fail("the decoration " + name + " could not be made");
            return;
        }
        MakeGameChild(house, *decoration);
        decoration->SetSelfActiveInternal(false);
        // Unlike the material references, this one carries the object itself along with its name
        // and class.
        variants.push_back({name, "GameObject", decoration});
    }
    GameObject* walls = FindMarketChild(prefix + "Walls");
    GameObject* roof = FindMarketChild(prefix + "Roof");
    // Checked before any behaviour is added, so a house without these parts keeps its switched-off
    // decorations but gets nothing that would vary it.
    if (walls == nullptr || roof == nullptr)
    {
        context.Fail("the house " + std::string(house.GetName()) + " has no walls and roof to vary");
        return;
    }
    // The house's own behaviour gets the walls' renderer, the wall materials and the decorations.
    // The roof has a separate behaviour on its own object, which keeps roof materials out of the
    // walls' list.
    MonoBehaviour* appearance = AddGameBehaviour(context, file, &house, "RandomAppearance");
    std::vector<GameObjectReference> materials;
    for (const char* material : kMarketWallMaterials)
        materials.push_back({material, "Material"});
    for (GameFieldRow row : {FieldReferenceList("renderers", {{prefix + "Walls", "MeshRenderer"}}),
                             FieldReferenceList("materials", materials), FieldReferenceList("variants", variants)})
        context.fields.Add(appearance, row);
    MonoBehaviour* roofing = AddGameBehaviour(context, file, roof, "RandomMaterial");
    std::vector<GameObjectReference> roofs;
    for (const char* material : kMarketRoofMaterials)
        roofs.push_back({material, "Material"});
    context.fields.Add(roofing, FieldReferenceList("materials", roofs));
}

// A standing place on the ground and a turn about the vertical axis, in degrees.
struct MarketVillager
{
    Vector3f position;
    float turn;
};
// In front of the stalls, facing the giant's start, clear of the spawn
// grid's first village (which stands across the bend of the first path).
const MarketVillager kMarketVillagers[] = {
    {Vector3f(9.8f, 0.0f, 8.8f), 15.0f},
    {Vector3f(11.4f, 0.0f, 8.6f), -10.0f},
    {Vector3f(13.0f, 0.0f, 9.0f), 5.0f},
    {Vector3f(14.6f, 0.0f, 8.8f), -20.0f},
};
} // namespace

void AddMarket(GameBuildContext& context, const std::string& file)
{
    // The level's houses, made before.
    int houses = 0;
    // Counting starts at 1 and stops at the first missing number: with "House 1", "House 2" and
    // "House 4", only two are dressed. The houses must therefore be numbered without gaps and
    // exist before this call.
    while (GameObject* house = FindMarketChild("House " + std::to_string(houses + 1)))
    {
        DressLevelHouse(context, file, *house);
        ++houses;
    }
    // This is reported, but the stalls, villagers and barn are still added.
    if (houses == 0)
        context.Fail("the level has no houses (\"House 1\", ...) to vary");

    // The stalls, made where the group stands when the level starts.
    const std::vector<std::string> stalls = AddStallTemplates(context, file, "");
    // With the templates' offsets, the stalls' centres come to about x 10.1, 12.5 and 14.9 at z
    // 11. The villagers' places, x 9.8 to 14.6 near z 8.8, were chosen to match, so move both
    // together.
    GameObject* group = AddPlacedObject(context.build, file, "Market Stalls",
                                        GameAt(Vector3f(12.5f, 0.0f, 11.0f)));
    MonoBehaviour* spawn = AddGameBehaviour(context, file, group, "SpawnOnStart");
    std::vector<GameObjectReference> prefabs;
    for (const std::string& stall : stalls)
        prefabs.push_back({stall, "GameObject"});
    context.fields.Add(spawn, FieldReferenceList("prefabs", prefabs));

    // The villagers at the stalls, each dressed in one of the two body models.
    AddBodyModelTemplates(context, file, "");
    int number = 0;
    for (const MarketVillager& villager : kMarketVillagers)
    {
        // The number is raised before use, so the names run from "Market Villager 1" to "Market
        // Villager 4".
        const std::string name = "Market Villager " + std::to_string(++number);
        GameObject* holder = AddPlacedObject(context.build, file, name.c_str(),
                                             GameAt(villager.position, Vector3f(0.0f, villager.turn, 0.0f)));
        MonoBehaviour* picker = AddGameBehaviour(context, file, holder, "CharacterModelPicker");
        // These must match the names of the model roots made above, not those of their prefab
        // holders.
        context.fields.Add(picker, FieldReference("firstModel", "Slender Body Model", "GameObject"));
        context.fields.Add(picker, FieldReference("secondModel", "Sturdy Body Model", "GameObject"));
    }

    // The barn west of the path, creaking every 2 to 5 seconds and shaking the camera.
    const std::string barn = "Creaking Barn";
    // The boards have a name of their own because the sound loop below uses the bare barn name to
    // find its player. The roof is turned about z, so its ridge runs along the barn's 7 unit
    // length; its half diagonal of about 2.55 just covers the walls, which end at 2.5.
    AddMarketPiece(context, file, barn + " Boards", GameAt(Vector3f(-18.0f, 0.0f, 6.0f), Vector3f(0.0f, 80.0f, 0.0f)),
                   {{"Walls", kMarketCubeMesh, kMarketBarnMaterial, Vector3f(0.0f, 1.8f, 0.0f), Vector3f(), Vector3f(5.0f, 3.6f, 7.0f)},
                    {"Roof", kMarketCubeMesh, kMarketRoofMaterials[1], Vector3f(0.0f, 3.6f, 0.0f), Vector3f(0.0f, 0.0f, 45.0f),
                     Vector3f(3.6f, 3.6f, 7.4f)}},
                   barn + " ");
    // The sound comes from a separate object at the barn's place, raised to 2 so that it sits
    // within the 3.6 high walls.
    AddAmbientLoop(context, file, barn.c_str(), GameAt(Vector3f(-18.0f, 2.0f, 6.0f)),
                   {kBarnLowCreakAsset, kBarnHighCreakAsset}, 2.0f, 5.0f, true);
}
