/*
 * Builds six test scenes for the road of a hit, from the contact a unit's receiver gets to the
 * score, the statistics and the results. Three go through BuildGiantStrikeSceneWith, which takes a
 * root name, a script class and a callback that adds the units. The other three set up their own
 * camera, answer its object and place a probe beside it. The helpers make an object, then its
 * behaviours, then the field rows gathered in context.fields. Unit type numbers tie a descriptor
 * to the rows of the score table and to the objectives' type lists, so a number changed in one
 * place must change in the others.
 */
#include "DataTools/DataBuilder/Game/GameHitTestScenes.h"

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGiantRage.h"
#include "DataTools/DataBuilder/Game/GameHitReceivers.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GameStrikeTestScenes.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "DataTools/DataBuilder/Game/GameWorldLabels.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
GameObject* AddHitCamera(GameBuildContext& context, const std::string& file, const char* rootName)
{
    // The camera's object is the scene's root and the builders' answer, so a failed camera comes
    // back as null.
    Camera* camera = AddTestSceneCamera(context, file, rootName, GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                        ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

// The unit's descriptor of that type; null without a unit.
MonoBehaviour* AddUnitDescriptor(GameBuildContext& context, const std::string& file, GameObject* unit, int unitType)
{
    // Callers pass the result of AddPlacedObject straight in, so a failed object ends here and no
    // descriptor row is written for it.
    if (unit == nullptr)
        return nullptr;
    MonoBehaviour* descriptor = AddGameBehaviour(context, file, unit, "UnitDescriptor");
    context.fields.Add(descriptor, FieldInt("unitType", unitType));
    return descriptor;
}

// Far off the stand, so that nothing the giant does reaches them: a unit
// the probe hands contacts to directly.
GameObject* AddAsideUnit(GameBuildContext& context, const std::string& file, const char* name, int index,
                         int unitType)
{
    // The index spaces the units 4 apart in depth: index 3 stands at z = 12. Two units with one
    // index would share a place.
    GameObject* unit = AddPlacedObject(context.build, file, name, GameAt(Vector3f(-40.0f, 0.0f, 4.0f * float(index))));
    AddUnitDescriptor(context, file, unit, unitType);
    return unit;
}

// Scoring parts whose results sum nothing: four objectives over no types.
GameScoringParts TestScoringParts()
{
    // The multipliers and the unit lists are left alone, so rage stays 2, weapon 3 and the three
    // sums empty.
    GameScoringParts parts;
    // Only the id differs, 1 to 4; threshold and reward are 0. Four is the full set of objectives,
    // which BuildGameStats contrasts with a results behaviour of three.
    for (int id = 1; id <= 4; ++id)
        parts.objectives.push_back({{}, id, 0, 0, 0.0f, 0, 0});
    return parts;
}

// The scoring object with its table and parts; answers it.
GameObject* AddTestScoring(GameBuildContext& context, const std::string& file, const char* name,
                           const std::vector<GameUnitScore>& scores, const GameScoringParts& parts)
{
    GameObject* scoring = AddPlacedObject(context.build, file, name, GamePlacement());
    if (scoring == nullptr)
        return nullptr;
    // The tag goes on this object because it is the one that carries the score table and the
    // parts.
    scoring->SetTag(context.Tag("Tags.Scoring"));
    // The table comes before AddScoringParts, which expects the scoring object to hold its
    // ScoringInfo already.
    MonoBehaviour* table = AddGameBehaviour(context, file, scoring, "ScoringInfo");
    context.fields.Add(table, ObjectScoreRows(scores));
    AddScoringParts(context, file, *scoring, parts);
    return scoring;
}

// A prefab's template under the holder.
GameObject* AddTemplate(GameBuildContext& context, const std::string& file, GameObject* holder, const char* name,
                        std::initializer_list<const char*> behaviours)
{
    GameObject* made = AddPlacedObject(context.build, file, name, GamePlacement());
    // Without a holder the object is answered bare, with none of its behaviours, since it would
    // otherwise stand in the scene as a live object and not as a template.
    if (made == nullptr || holder == nullptr)
        return made;
    MakeGameChild(*holder, *made);
    for (const char* behaviour : behaviours)
        AddGameBehaviour(context, file, made, behaviour);
    return made;
}

// ---- The hit receivers --------------------------------------------------------------------------------
// A cart: its anchor with a child holding a recording targeted sound player
// and a recording plain one (neither plays on start).
void AddSwapCart(GameBuildContext& context, const std::string& file, const char* name, int index, GameObject* broken)
{
    // The three carts share unit type 5, so a count by type lumps them together; their names tell
    // them apart.
    GameObject* cart = AddAsideUnit(context, file, name, index, 5);
    const std::string anchorName = std::string(name) + " Anchor";
    const std::string soundsName = std::string(name) + " Sounds";
    GameObject* anchor = AddPlacedObject(context.build, file, anchorName.c_str(), GameAt(Vector3f(0.0f, 0.5f, 0.0f)));
    GameObject* sounds = AddPlacedObject(context.build, file, soundsName.c_str(), GamePlacement());
    // The three objects are made before this test, so when one is missing the others stay in the
    // file unlinked and the cart gets no receiver.
    if (cart == nullptr || anchor == nullptr || sounds == nullptr)
        return;
    // The chain is cart, anchor, sounds: the swap anchor sits between the cart and its players,
    // and both players share the lowest object.
    MakeGameChild(*cart, *anchor);
    MakeGameChild(*anchor, *sounds);
    AddGameBehaviour(context, file, anchor, "ModelSwapAnchor");
    for (const char* player : {"RecordingTargetedPlayer", "RecordingSoundPlayer"})
        context.fields.Add(AddGameBehaviour(context, file, sounds, player), FieldBool("playOnStart", false));
    AddReplacingHitReceiver(context, file, *cart, "ModelSwapHitReceiver", broken);
}

// The signature is the one BuildGiantStrikeSceneWith calls back with, which is why the striker is
// taken though nothing here needs it. The templates come first because the receivers below refer
// to them, and the scoring object comes last.
void AddHitReceiverUnits(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                         GameObject& striker)
{
    (void)striker;
    DemoDataBuild& build = context.build;
    GameObject* holder = AddPlacedObject(build, file, "Hit Templates", GamePlacement());
    // The holder is switched off before the templates go under it, as a replacement has to be a
    // game object under an inactive holder.
    if (holder != nullptr)
        holder->SetSelfActiveInternal(false);
    // One remains template serves the replaced, the twice struck and the swept unit; the broken
    // one serves the three carts.
    GameObject* remains = AddTemplate(context, file, holder, "Remains Template", {"HitMessageRecorder"});
    GameObject* broken = AddTemplate(context, file, holder, "Broken Cart Template", {"ModelSwapHolder", "HitMessageRecorder"});

    // The hitters: untagged, the first hitter's tag, the second hitter's.
    const std::pair<const char*, const char*> hitters[] = {
        {"Plain Hitter", nullptr}, {"First Hitter Stick", "Tags.FirstHitter"}, {"Second Hitter Stick", "Tags.SecondHitter"}};
    // The index counts on even when a stick could not be made, so the sticks keep their places at
    // z = 0, 4 and 8, twenty units beyond the row of aside units.
    int index = 0;
    for (const auto& hitter : hitters)
    {
        GameObject* stick = AddPlacedObject(build, file, hitter.first, GameAt(Vector3f(-60.0f, 0.0f, 4.0f * float(index++))));
        if (stick == nullptr)
            continue;
        AddGameComponent<BoxCollider>(build, file, stick);
        // The plain hitter has no tag name and keeps the tag it was made with, which gives the
        // case of a hit that neither tagged hitter made.
        if (hitter.second != nullptr)
            stick->SetTag(context.Tag(hitter.second));
    }

    // Units the probe hands contacts to: each of its own unit type, so the counters tell the cases apart.
    AddGameBehaviour(context, file, AddAsideUnit(context, file, "Road Unit", 0, 4), "RecordingHitReceiver");
    // Type 0 is the peasant's in the score tables below, but this scene's table has no row for it.
    if (GameObject* replaced = AddAsideUnit(context, file, "Replaced Unit", 1, 0))
    {
        MonoBehaviour* damage = AddGameBehaviour(context, file, replaced, "DamageSource");
        // The reference is given by object name and script name, so the text must follow the
        // unit's name if that changes.
        context.fields.Add(damage, FieldReference("unitDescriptor", "Replaced Unit", "UnitDescriptor"));
        AddReplacingHitReceiver(context, file, *replaced, "ReplacingHitReceiver", remains);
    }
    if (GameObject* twice = AddAsideUnit(context, file, "Twice Struck Unit", 2, 1))
        AddReplacingHitReceiver(context, file, *twice, "ReplacingHitReceiver", remains);
    // The null replacement is the case itself: a replacing receiver whose prefab was left empty.
    if (GameObject* bare = AddAsideUnit(context, file, "Unprefabbed Unit", 3, 2))
        AddReplacingHitReceiver(context, file, *bare, "ReplacingHitReceiver", nullptr);
    // The carts take indices 4 to 6, between the unprefabbed unit at 3 and the fence at 7; a new
    // unit needs an index past 7.
    AddSwapCart(context, file, "Cart First", 4, broken);
    AddSwapCart(context, file, "Cart Weapon", 5, broken);
    AddSwapCart(context, file, "Cart Uncredited", 6, broken);
    if (GameObject* fence = AddAsideUnit(context, file, "Fence Unit", 7, 6))
    {
        // The child must bear the name kFenceBoards, because the shake clips rock the child of
        // that name; under another name they would move nothing.
        if (GameObject* boards = AddGameMeshObject(build, file, kFenceBoards, assets.cube, assets.ground,
                                                   GameAt(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(), Vector3f(3.0f, 1.0f, 0.2f))))
            MakeGameChild(*fence, *boards);
        // The receiver goes on after the boards are in place, and also when the boards' mesh
        // object could not be made.
        AddFenceHitReceiver(context, file, *fence);
    }
    // Struck by the giant's own sweep: its forwarder hands the hit box's contact on.
    GameObject* swept = AddGameStrikeUnit(context, file, assets, "Swept Unit", GameStrikeStandPoint(6.0f, 0.0f, 1.0f), 1);
    // AddUnitDescriptor answers null for a null unit, so the receiver is added only where both the
    // unit and its descriptor exist. Type 14 belongs to this unit alone in the scene.
    if (AddUnitDescriptor(context, file, swept, 14) != nullptr && swept != nullptr)
        AddReplacingHitReceiver(context, file, *swept, "ReplacingHitReceiver", remains);

    const GameScoringParts parts = TestScoringParts();
    // In a row the first number is the unit type and the third its worth: the Road Unit (4) brings
    // 50 and the Swept Unit (14) brings 20. No other type in this scene has a row.
    AddTestScoring(context, file, "Hit Scoring", {{4, 0, 50, 0.0f}, {14, 0, 20, 0.0f}}, parts);
}

// A unit without a descriptor, where the sweep reaches it.
void AddNamelessUnit(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                     GameObject& striker)
{
    (void)striker;
    // It stands at the same point as the Swept Unit of the receivers' scene, but gets no
    // AddUnitDescriptor call, which is the case under test. AddUnitHitReceiver brings the
    // forwarder that passes the contact on.
    if (GameObject* nameless = AddGameStrikeUnit(context, file, assets, "Nameless Unit", GameStrikeStandPoint(6.0f, 0.0f, 1.0f), 1))
        AddUnitHitReceiver(context, file, *nameless, "RecordingHitReceiver");
    const GameScoringParts parts = TestScoringParts();
    // The score table is empty, since a unit without a descriptor has no type for a row to match.
    AddTestScoring(context, file, "Nameless Scoring", {}, parts);
}
// The benchmark's unit (a peasant worth 10), its hitter, and the scoring parts.
void AddHitBenchmarkUnits(GameBuildContext& context, const std::string& file, const GameSharedAssets&, GameObject&)
{
    // Type 0 matches the single row of the table below, so the receiver's unit is one the scoring
    // knows.
    AddGameBehaviour(context, file, AddAsideUnit(context, file, "Benchmark Unit", 0, 0), "BenchmarkHitReceiver");
    if (GameObject* stick = AddPlacedObject(context.build, file, "Benchmark Hitter", GameAt(Vector3f(-60.0f, 0.0f, 0.0f))))
    {
        AddGameComponent<BoxCollider>(context.build, file, stick);
        // The first hitter's tag makes the stick's contacts those of a tagged hitter and not of a
        // plain object.
        stick->SetTag(context.Tag("Tags.FirstHitter"));
    }
    const GameScoringParts parts = TestScoringParts();
    AddTestScoring(context, file, "Benchmark Scoring", {{0, 5, 10, 10.0f}}, parts);
}
} // namespace

// ---- The scenes --------------------------------------------------------------------------------------
GameObject* BuildHitReceivers(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // The callback fills the scene with its units, while the giant and the attack parts come from
    // the shared strike scene.
    return BuildGiantStrikeSceneWith(context, file, assets, "Hit Receivers Root", "HitRoadProbe", &AddHitReceiverUnits);
}

GameObject* BuildHitWithoutDescriptor(GameBuildContext& context, const std::string& file,
                                      const GameSharedAssets& assets)
{
    return BuildGiantStrikeSceneWith(context, file, assets, "Hit Without Descriptor Root", "NamelessHitProbe",
                                     &AddNamelessUnit);
}

GameObject* BuildScoreKeeper(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddHitCamera(context, file, "Score Keeper Root");
    AddGameListener(context.build, file, camera);
    // The giant the keeper looks up: its rage meter (which finds the world
    // labels when it starts) and its weapon mode.
    AddWorldLabelSpawner(context, file, "Keeper ");
    if (GameObject* giant = AddPlacedObject(context.build, file, "Score Giant", GamePlacement()))
    {
        giant->SetTag(context.Tag("Tags.Player"));
        AddGiantRageMeter(context, file, *giant);
        // Only the behaviour is switched off; the object stays active, so its rage meter still
        // runs and the combat component is still there to be found.
        if (MonoBehaviour* combat = AddGameBehaviour(context, file, giant, "GiantCombat"))
            combat->SetEnabled(false);
    }
    // A house worth nothing, a friend costing 40, a bell worth 100, peasants worth 10.
    const GameScoringParts parts = TestScoringParts();
    // Type 0 is the peasant, 4 the house, 17 the bell and 18 the friend. The zero row and the
    // negative one cover a known unit that adds nothing and one that takes 40 away.
    AddTestScoring(context, file, "Keeper Scoring", {{0, 5, 10, 10.0f}, {4, 0, 0, 0.0f}, {17, 0, 100, 0.0f}, {18, 0, -40, 0.0f}},
                   parts);
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), "ScoreProbe");
    return camera;
}

// The numbers to expect: of four peasants three count, the two plain ones and the one whose
// descriptor is off, and one house counts. Adding a unit here shifts them, and with them the share
// the second objective measures.
GameObject* BuildGameStats(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    DemoDataBuild& build = context.build;
    GameObject* camera = AddHitCamera(context, file, "Game Stats Root");
    // Two peasants and a house active, a peasant whose descriptor is off (on
    // an active object: counted), and one under an inactive holder (not).
    AddUnitDescriptor(context, file, AddPlacedObject(build, file, "Stats Peasant 1", GamePlacement()), 0);
    AddUnitDescriptor(context, file, AddPlacedObject(build, file, "Stats Peasant 2", GamePlacement()), 0);
    AddUnitDescriptor(context, file, AddPlacedObject(build, file, "Stats House", GamePlacement()), 4);
    // The descriptor alone is disabled and its object stays active, which sets this case apart
    // from the sleeping peasant below.
    if (MonoBehaviour* off = AddUnitDescriptor(context, file, AddPlacedObject(build, file, "Stats Peasant Off", GamePlacement()), 0))
        off->SetEnabled(false);
    GameObject* holder = AddPlacedObject(build, file, "Stats Inactive Holder", GamePlacement());
    GameObject* asleep = AddPlacedObject(build, file, "Stats Peasant Asleep", GamePlacement());
    AddUnitDescriptor(context, file, asleep, 0);
    // The sleeping peasant's own active flag is not touched; it is inactive only through its
    // parent. Without the parenting it would count as a fourth peasant.
    if (holder != nullptr && asleep != nullptr)
    {
        holder->SetSelfActiveInternal(false);
        MakeGameChild(*holder, *asleep);
    }
    // Peasants' credited strikes, grabs, houses' credited strikes; the four
    // objectives: peasants struck at least 2, a share of the peasants hit at
    // least 0.5, grabs at least 1, houses struck at most 0.
    GameScoringParts parts;
    // The lists hold unit types as floats: 0 is the peasant and 4 the house, the same numbers the
    // descriptors above were given.
    parts.unitsA = {0.0f};
    parts.unitsB = {0.0f};
    parts.unitsC = {4.0f};
    // After the types come id, measure, comparison, threshold, ratio mode and reward. With three
    // peasants counted, two hit give a share of 0.67 and meet the 0.5 of the second objective,
    // while one gives 0.33 and does not. The fourth uses comparison 1, at most, so it holds from
    // the start and is lost with the first house struck.
    parts.objectives = {{{0.0f}, 1, 0, 0, 2.0f, 0, 100},
                        {{0.0f}, 2, 1, 0, 0.5f, 1, 200},
                        {{0.0f}, 3, 2, 0, 1.0f, 0, 300},
                        {{4.0f}, 4, 0, 1, 0.0f, 0, 400}};
    AddTestScoring(context, file, "Stats Scoring", {}, parts);
    // A results behaviour short of its fourth objective, on its own object.
    if (GameObject* shortOne = AddPlacedObject(build, file, "Short Results", GamePlacement()))
    {
        // Made by hand and not through AddScoringParts, so this behaviour gets no rows for its
        // statistics and keeper, only its lists.
        MonoBehaviour* results = AddGameBehaviour(context, file, shortOne, "ResultsBehaviour");
        // An empty int array is made from a plain int row: the kind is changed and the number
        // FieldInt put in is dropped. The loop then only swaps the path to write the same empty
        // list to three fields.
        GameFieldRow none = FieldInt("unitsA", 0);
        none.kind = GameFieldKind::IntArray;
        none.numbers.clear();
        for (const char* list : {"unitsA", "unitsB", "unitsC"})
        {
            none.path = list;
            context.fields.Add(results, none);
        }
        // Three records where the scoring object above has four; each gives only its id.
        context.fields.Add(results, FieldRecordList("objectives", {{FieldInt("id", 1)}, {FieldInt("id", 2)}, {FieldInt("id", 3)}}));
    }
    AddGameBehaviour(context, file, AddPlacedObject(build, file, "Probe", GamePlacement()), "StatsProbe");
    return camera;
}

GameObject* BuildHitBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return BuildGiantStrikeSceneWith(context, file, assets, "Hit Benchmark Root", "HitBenchmarkHost",
                                     &AddHitBenchmarkUnits);
}

// Places no units, because the probe works on the playable level it loads; this scene is just its
// starting point.
GameObject* BuildHitLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddHitCamera(context, file, "Hit Level Root");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), "HitLevelProbe");
    return camera;
}
