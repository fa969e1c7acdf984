/*
 * Builds test scenes, each by the same path: a root with a camera, then objects carrying script
 * behaviours attached by class name, then field rows queued on those behaviours. Rows and parts
 * refer to objects by name and class, so the literals here have to match each other exactly. All
 * work goes through the shared build context, and clips made earlier are looked up again by asset
 * name, which makes the order of some helpers matter. Each builder answers its camera's object.
 */
#include "DataTools/DataBuilder/Game/GamePresentationTestScenes.h"

#include <utility>
#include <vector>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GamePresentationLevel.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

// Sections: common parts; the spawner and triggers; the scene behaviours;
// debug keys and the frame-rate counter; no giant.
namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
GameObject* AddRootAndCamera(GameBuildContext& context, const std::string& file, const char* rootName,
                             const GamePlacement& camera)
{
    Camera* view = AddTestSceneCamera(context, file, rootName, camera, ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    // A camera that could not be made gives null, and each scene builder below hands that on as
    // its own result while still adding the rest of its scene.
    return view != nullptr ? &view->GetGameObject() : nullptr;
}

GameObject* AddObject(GameBuildContext& context, const std::string& file, const char* name,
                      const GamePlacement& placement = GamePlacement())
{
    return AddPlacedObject(context.build, file, name, placement);
}

// Gives the behaviour an object of its own and answers the behaviour, so that a call can be passed
// straight to AddRows. The object is not tested on the way.
MonoBehaviour* AddBehaviour(GameBuildContext& context, const std::string& file, const char* objectName,
                            const char* className, const GamePlacement& placement = GamePlacement())
{
    return AddGameBehaviour(context, file, AddObject(context, file, objectName, placement), className);
}

void AddRows(GameBuildContext& context, MonoBehaviour* behaviour, std::initializer_list<GameFieldRow> rows)
{
    // The list lives only as long as the call, so its rows go into the context's fields one by one
    // here, under the behaviour they belong to.
    for (const GameFieldRow& row : rows)
        context.fields.Add(behaviour, row);
}

// A two-node line along +z from the object's position.
void AddLine(GameBuildContext& context, const std::string& file, const char* name, float startZ, float length)
{
    const Vector3f north(0.0f, 0.0f, 1.0f);
    // The nodes are relative to the object, which alone carries startZ: a start of 50 and a length
    // of 40 give nodes at 0 and 40 locally, and a line from z = 50 to z = 90 in the world.
    AddWaypointPath(context, file, name, GameAt(Vector3f(0.0f, 0.0f, startZ)),
                    {{Vector3f(0.0f, 0.0f, 0.0f), north, -4.0f, 4.0f}, {Vector3f(0.0f, 0.0f, length), north, -4.0f, 4.0f}},
                    false);
}

// The words of the text into a string list or array.
GameFieldRow Words(const char* path, const char* text)
{
    // FieldString fills in the path and text, and the changed kind then makes the same text count
    // as a list. A single word, such as the clip name in AddPlacer, gives a list of one.
    GameFieldRow row = FieldString(path, text);
    row.kind = GameFieldKind::StringList;
    return row;
}

// The plain walker of these scenes: only mesh and skin are given, and every part not set here
// keeps the default of GameGiantParts. Its camera part is off, as the scenes bring a camera of
// their own.
GameGiantParts BareGiant(const GameSharedAssets& assets)
{
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    parts.aiming = false;
    parts.camera = false;
    return parts;
}

// ---- The spawner and triggers --------------------------------------------------------------------------
// The walker template also carries a periodic sound relay (with its player
// and the creak asset), which the scene's relay trigger takes from the
// spawned copy.
void AddWalkerPrefab(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // The walker names Template Segment, so BuildPrefabSpawner adds that segment before calling
    // this.
    GameObject* walker = AddGiant(context, file, "Spawned Walker", GamePlacement(), "Template Segment", BareGiant(assets));
    // Nothing can be attached without the walker, and MakeGamePrefab below takes it by reference.
    if (walker == nullptr)
        return;
    AddGameBehaviour(context, file, walker, "AudioPlayer");
    MonoBehaviour* sounds = AddGameBehaviour(context, file, walker, "RandomSoundPlayer");
    // The player row points back at the walker's own AudioPlayer by object name, so renaming the
    // walker means changing this row and the spawner's prefab name too.
    AddRows(context, sounds, {FieldReference("player", "Spawned Walker", "AudioPlayer"),
                              FieldReferenceList("assets", {{kWindmillCreakAsset, "AudioAsset"}}),
                              FieldBool("playOnStart", false), FieldBool("allowRapidRepeats", true)});
    AddGameBehaviour(context, file, walker, "PeriodicSoundRelay");
    // Comes last, when the walker already carries its sound behaviours.
    MakeGamePrefab(context.build, file, "Walker Prefab", *walker);
}
} // namespace

GameObject* BuildPrefabSpawner(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // A pitch of 90 degrees turns the camera straight down, from 30 units above z = 20, the middle
    // of the Template Line's 0 to 40.
    GameObject* camera = AddRootAndCamera(context, file, "Prefab Spawner Root",
                                          GameAt(Vector3f(0.0f, 30.0f, 20.0f), Vector3f(90.0f, 0.0f, 0.0f)));
    AddLine(context, file, "Template Line", 0.0f, 40.0f);
    // Starts 10 units beyond the end of the Template Line, so a walker's z tells which of the two
    // lines it is on.
    AddLine(context, file, "Start Line", 50.0f, 40.0f);
    AddLevelSegments(context, file, {{"Template Segment", "Template Line"}});
    AddLevelSegments(context, file, {{"Start Segment", "Start Line"}});
    // Only the Start Line goes into the grid; the template's line is left out.
    AddLevelSpawnGrid(context, file, {"Start Line"});
    AddWalkerPrefab(context, file, assets);
    GameSpawnerParts spawner;
    spawner.name = "Test Spawner";
    // This is the name of the walker object itself, not of its holder, Walker Prefab. The spawn
    // point lies beside the first node of the Start Line, 3 units along x and turned 90 degrees
    // from the line's direction.
    spawner.prefab = "Spawned Walker";
    spawner.spawnPoint = GameAt(Vector3f(3.0f, 0.0f, 50.0f), Vector3f(0.0f, 90.0f, 0.0f));
    spawner.startSegment = "Start Segment";
    AddGiantSpawner(context, file, spawner);
    // Untagged: the triggers find the giant through the tagged spawner only.
    MonoBehaviour* wrong = AddBehaviour(context, file, "Material Spawner", "PrefabSpawner");
    // Test Spawner Point comes from AddGiantSpawner, which names it after the spawner. Both
    // spawners below share it, so a new spawner name has to be carried into their rows.
    AddRows(context, wrong, {FieldReference("prefab", "GameGround", "Material"),
                             FieldReference("spawnPoint", "Test Spawner Point", "Transform")});
    // One that nothing subscribes to, making a plain cube.
    GameObject* cube = AddGameMeshObject(context.build, file, "Quiet Prefab", assets.cube, assets.ground, GamePlacement());
    // MakeGamePrefab needs a real object; without the cube the Quiet Spawner is still added, with
    // a prefab row that names nothing made here.
    if (cube != nullptr)
        MakeGamePrefab(context.build, file, "Quiet Prefab Holder", *cube);
    MonoBehaviour* quiet = AddBehaviour(context, file, "Quiet Spawner", "PrefabSpawner");
    AddRows(context, quiet, {FieldReference("prefab", "Quiet Prefab", "GameObject"),
                             FieldReference("spawnPoint", "Test Spawner Point", "Transform")});
    AddRows(context, AddBehaviour(context, file, "Walk Trigger", "SpeedModeTrigger"), {FieldInt("mode", 0)});
    AddRows(context, AddBehaviour(context, file, "Run Trigger", "SpeedModeTrigger"), {FieldInt("mode", 1)});
    AddRows(context, AddBehaviour(context, file, "Odd Trigger", "SpeedModeTrigger"), {FieldInt("mode", 2)});
    AddRows(context, AddBehaviour(context, file, "Steering Trigger", "SteeringLimitBlender"),
            {FieldFloat("target", 4.0f), FieldFloat("duration", 2.0f)});
    // Equal bounds leave a range of one value, 0.5, so the relay's timing does not vary from run
    // to run.
    AddRows(context, AddBehaviour(context, file, "Relay Trigger", "PeriodicRelayTrigger"),
            {FieldFloat("minimumInterval", 0.5f), FieldFloat("maximumInterval", 0.5f)});
    AddBehaviour(context, file, "Follower", "CameraOffsetFollower", GameAt(Vector3f(2.0f, 1.0f, 3.0f)));
    // Other scenes call their probe object Probe as well. That does no harm as long as no field
    // row refers to it, since rows find objects by name.
    AddBehaviour(context, file, "Probe", "SpawnerProbe");
    return camera;
}

// ---- The scene behaviours --------------------------------------------------------------------------------
namespace
{
// The guard at the origin facing +z with a swinging arm, its flag's
// spinner the behaviour it pauses; the intruder prefab its spawner makes.
void AddGuard(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    // The clip reaches the arm by its name, so this text and the arm object's name below must stay
    // the same. The clip's own name is used again by the guard, the variants and the placed model.
    AnimationClip* swing = AddAttackSwingClip(context, file, "GuardSwing", "Guard Arm");
    GameObject* guard = AddObject(context, file, "Guard");
    GameObject* arm = AddObject(context, file, "Guard Arm", GameAt(Vector3f(0.5f, 1.5f, 0.0f)));
    GameObject* flag = AddGameMeshObject(build, file, "Guard Flag", assets.cube, assets.ground,
                                         GameAt(Vector3f(-0.5f, 2.2f, 0.0f), Vector3f(), Vector3f(0.5f, 0.3f, 0.05f)));
    Animation* animation = AddGameComponent<Animation>(build, file, guard);
    // One test covers everything made so far, because the lines below use all five. A failure is
    // recorded in the context and also leaves out the intruder and the guard's spawner.
    if (guard == nullptr || arm == nullptr || flag == nullptr || swing == nullptr || animation == nullptr)
    {
        context.Fail("the guard could not be made");
        return;
    }
    // The swing moves a child of the animated object, so the arm has to hang under the guard that
    // holds the Animation.
    MakeGameChild(*guard, *arm);
    MakeGameChild(*guard, *flag);
    animation->GetAnimations().push_back(PPtr<AnimationClip>(swing));
    // Keeps the swing from starting on load; the guard's behaviour is given the clip's name to
    // play it by.
    animation->SetPlayAutomatically(false);
    // The spinner is put on the flag before the guard's row that links to it.
    AddRows(context, AddGameBehaviour(context, file, flag, "Spinner"), {FieldVector("angularVelocity", {0.0f, 90.0f, 0.0f})});
    AddRows(context, AddGameBehaviour(context, file, guard, "TagFollower"),
            {FieldString("attackClip", "GuardSwing"), FieldReference("linkedBehaviour", "Guard Flag", "Spinner")});

    // The variants' spawnPrefab rows name this object too, so AddVariant depends on it as much as
    // the spawner below does.
    GameObject* intruder = AddGameMeshObject(build, file, "Intruder", assets.cube, assets.giantSkin, GamePlacement());
    if (intruder != nullptr)
        MakeGamePrefab(build, file, "Intruder Prefab", *intruder);
    GameSpawnerParts spawner;
    spawner.name = "Guard Spawner";
    spawner.prefab = "Intruder";
    // Ten units to the right of the guard, which faces +z. No start segment is set, as this scene
    // has no path.
    spawner.spawnPoint = GameAt(Vector3f(10.0f, 0.0f, 0.0f));
    AddGiantSpawner(context, file, spawner);
}

// Three members that log the messages they hear; authored groups "Bells"
// (A and B), "Bells" again (C, left out) and "Lamps" (C).
void AddMessageGroups(GameBuildContext& context, const std::string& file)
{
    for (const char* member : {"Member A", "Member B", "Member C"})
        AddBehaviour(context, file, member, "GroupMemberProbe");
    // Builds one record of the list: its rows use paths relative to the record, here name and
    // members. The members come in by value and are moved on, not copied again.
    auto group = [](const char* name, std::vector<GameObjectReference> members) {
        return std::vector<GameFieldRow>{FieldString("name", name), FieldReferenceList("members", std::move(members))};
    };
    // Member C is in the second Bells and in Lamps but not in the first Bells, so what it logs
    // tells whether the repeated group was used.
    AddRows(context, AddBehaviour(context, file, "Groups", "MessageGroups"),
            {FieldRecordList("groups", {group("Bells", {{"Member A", "GameObject"}, {"Member B", "GameObject"}}),
                                        group("Bells", {{"Member C", "GameObject"}}),
                                        group("Lamps", {{"Member C", "GameObject"}})})});
}

// Anchors "Hand", "HAND" (left out) and "Hip" on bones of a model, and an
// attacher that puts the sword on "hand" by position only.
void AddAnchors(GameBuildContext& context, const std::string& file)
{
    // Hand Bone and Other Bone differ in x, 1 against -1, so the sword's x shows which of the two
    // like-named anchors was taken. The bone's turn of 45 degrees about y and the sword's 30 about
    // z show whether the rotation was left alone.
    AddObject(context, file, "Hand Bone", GameAt(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.0f, 45.0f, 0.0f)));
    AddObject(context, file, "Other Bone", GameAt(Vector3f(-1.0f, 2.0f, 3.0f)));
    AddObject(context, file, "Hip Bone", GameAt(Vector3f(0.0f, 1.0f, 3.0f)));
    AddObject(context, file, "Sword", GameAt(Vector3f(5.0f, 5.0f, 5.0f), Vector3f(0.0f, 0.0f, 30.0f)));
    // The bones are not made children of this object; the registry reaches them through its
    // transform rows.
    GameObject* model = AddObject(context, file, "Model");
    MonoBehaviour* registry = AddGameBehaviour(context, file, model, "AnchorRegistry");
    auto anchor = [](const char* name, const char* bone) {
        return std::vector<GameFieldRow>{FieldString("name", name), FieldReference("transform", bone, "Transform")};
    };
    AddRows(context, registry, {FieldRecordList("anchors", {anchor("Hand", "Hand Bone"), anchor("HAND", "Other Bone"),
                                                            anchor("Hip", "Hip Bone")})});
    MonoBehaviour* attacher = AddGameBehaviour(context, file, model, "AnchorAttacher");
    // The registry and the attacher sit on the same object, and the row still finds the registry
    // by object name and class.
    AddRows(context, attacher, {FieldReference("registry", "Model", "AnchorRegistry"),
                                FieldRecordList("attachments", {{FieldString("anchorName", "hand"),
                                                                 FieldReferenceList("objects", {{"Sword", "Transform"}}),
                                                                 FieldBool("snapRotation", false)}})});
}

// A variant with its actor (the creak for its sounds, the guard's swing for
// its clips); answers the variant's object.
GameObject* AddVariant(GameBuildContext& context, const std::string& file, const char* name, const GameSharedAssets& assets,
                       const Vector3f& position)
{
    // Looks up the clip that AddGuard made, so AddGuard has to run first.
    AnimationClip* swing = FindGameAsset<AnimationClip>("GuardSwing");
    GameObject* variant = AddGameMeshObject(context.build, file, name, assets.cube, assets.ground, GameAt(position));
    Animation* animation = AddGameComponent<Animation>(context.build, file, variant);
    // Without the clip the variant is still answered, but with no audio player and no actor. The
    // answer is null only when the object itself could not be made.
    if (variant == nullptr || animation == nullptr || swing == nullptr)
        return variant;
    animation->GetAnimations().push_back(PPtr<AnimationClip>(swing));
    animation->SetPlayAutomatically(false);
    AddGameBehaviour(context, file, variant, "AudioPlayer");
    // The player and animation rows refer to the variant by its own name, so two variants must not
    // share one.
    AddRows(context, AddGameBehaviour(context, file, variant, "VariantActor"),
            {FieldReference("spawnPrefab", "Intruder", "GameObject"),
             FieldReference("firstSound", kWindmillCreakAsset, "AudioAsset"),
             FieldReference("secondSound", kWindmillCreakAsset, "AudioAsset"),
             FieldReference("thirdSound", kWindmillCreakAsset, "AudioAsset"),
             FieldReference("player", name, "AudioPlayer"), FieldReference("actorAnimation", name, "Animation"),
             FieldString("idleClip", "GuardSwing"), FieldString("actionClip", "GuardSwing")});
    return variant;
}

void AddVariantChoosers(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    AddVariant(context, file, "Only Variant", assets, Vector3f(-6.0f, 0.0f, 6.0f));
    AddRows(context, AddBehaviour(context, file, "Chooser", "VariantChooser"),
            {FieldReferenceList("variants", {{"Only Variant", "GameObject"}})});
    std::vector<GameObjectReference> three;
    // All three stand on one spot, 4 units behind Only Variant, so position does not tell them
    // apart but names do.
    for (const char* name : {"Variant One", "Variant Two", "Variant Three"})
    {
        AddVariant(context, file, name, assets, Vector3f(-6.0f, 0.0f, 10.0f));
        three.push_back({name, "GameObject"});
    }
    AddRows(context, AddBehaviour(context, file, "Chooser Of Three", "VariantChooser"),
            {FieldReferenceList("variants", three)});
}

// A wreck that sinks after 0.1 s over no time, one that sinks over 0.2 s at
// once, a lifetime of 1 s, a riser and both destroyers.
void AddLifetimes(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    struct Wreck
    {
        const char* name;
        float delay;
        float duration;
        float x;
    };
    // The suffixes begin with a space: Wreck gives Wreck Piece A, and Sinking Wreck gives Sinking
    // Wreck Piece A, so the four pieces have different names.
    const std::pair<const char*, float> pieces[] = {{" Piece A", -0.6f}, {" Piece B", 0.6f}};
    for (const Wreck& wreck : {Wreck{"Wreck", 0.1f, 0.0f, 4.0f}, Wreck{"Sinking Wreck", 0.0f, 0.2f, 8.0f}})
    {
        GameObject* root = AddObject(context, file, wreck.name, GameAt(Vector3f(wreck.x, 1.0f, 20.0f)));
        for (const auto& piece : pieces)
        {
            const std::string name = std::string(wreck.name) + piece.first;
            GameObject* part = AddGameMeshObject(build, file, name.c_str(), assets.cube, assets.ground,
                                                 GameAt(Vector3f(piece.second, 0.0f, 0.0f)));
            // Parenting takes both objects by reference, so it is skipped when either is missing.
            if (root != nullptr && part != nullptr)
                MakeGameChild(*root, *part);
        }
        AddRows(context, AddGameBehaviour(context, file, root, "Sinker"),
                {FieldFloat("delay", wreck.delay), FieldFloat("duration", wreck.duration)});
    }
    AddRows(context, AddBehaviour(context, file, "Short Lived", "Lifetime"), {FieldFloat("lifetime", 1.0f)});
    AddObject(context, file, "Lifted");
    AddRows(context, AddBehaviour(context, file, "Lift", "Riser"), {FieldReference("target", "Lifted", "Transform")});
    AddBehaviour(context, file, "Self Destroyer", "SelfDestroyer");
    // A separate object from the one carrying the destroyer, so the loss of the target can be told
    // from the loss of the destroyer.
    AddObject(context, file, "Doomed");
    AddRows(context, AddBehaviour(context, file, "Target Destroyer", "TargetDestroyer"),
            {FieldReference("target", "Doomed", "GameObject")});
}

// A placer putting a model prefab (a ModelLink and the guard's swing) on two points.
void AddPlacer(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    GameObject* model = AddGameMeshObject(context.build, file, "Placed Model", assets.cube, assets.ground, GamePlacement());
    AddGameBehaviour(context, file, model, "ModelLink");
    Animation* animation = AddGameComponent<Animation>(context.build, file, model);
    // Unlike in AddVariant, a missing clip does not cut the work short: the model still becomes a
    // prefab, only with no clip for the placer's clipNames to match.
    if (AnimationClip* swing = FindGameAsset<AnimationClip>("GuardSwing"))
        if (animation != nullptr)
            animation->GetAnimations().push_back(PPtr<AnimationClip>(swing));
    if (animation != nullptr)
        animation->SetPlayAutomatically(false);
    if (model != nullptr)
        MakeGamePrefab(context.build, file, "Model Prefab", *model);
    AddObject(context, file, "Place A", GameAt(Vector3f(-3.0f, 0.0f, 14.0f)));
    // Turned half round, so the two placed copies can be told apart by facing as well as by x, -3
    // against 3.
    AddObject(context, file, "Place B", GameAt(Vector3f(3.0f, 0.0f, 14.0f), Vector3f(0.0f, 180.0f, 0.0f)));
    // The prefab row names the model object, not its holder, Model Prefab.
    AddRows(context, AddBehaviour(context, file, "Placer", "PrefabPlacer"),
            {FieldReferenceList("placementPoints", {{"Place A", "GameObject"}, {"Place B", "GameObject"}}),
             FieldReference("prefab", "Placed Model", "GameObject"), Words("clipNames", "GuardSwing")});
}

void AddDecorationCases(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    AddBehaviour(context, file, "Random Scaled", "RandomScale");
    AddRows(context, AddBehaviour(context, file, "Turner", "Spinner"), {FieldVector("angularVelocity", {0.0f, 90.0f, 0.0f})});
    AddRows(context, AddBehaviour(context, file, "Tumbler", "RandomSpinner"),
            {FieldFloat("minimumSpeed", 10.0f), FieldFloat("maximumSpeed", 20.0f)});
    // Side by side in view, apart from everything else: one hidden when it starts.
    AddGameBehaviour(context, file,
                     AddGameMeshObject(context.build, file, "Hidden Marker", assets.cube, assets.giantSkin,
                                       GameAt(Vector3f(-7.0f, 4.0f, 4.0f))),
                     "RendererHider");
    // The same cube, skin, height and depth as the hidden one, 3 units along x and without the
    // hider, so it serves as the comparison.
    AddGameMeshObject(context.build, file, "Shown Marker", assets.cube, assets.giantSkin, GameAt(Vector3f(-4.0f, 4.0f, 4.0f)));
}
} // namespace

GameObject* BuildSceneBehaviours(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // From 12 units up, a pitch of 40 degrees meets the ground about 14.3 units ahead (12 / tan
    // 40), near z = 2.3, so the guard at the origin is close to the middle of the view.
    GameObject* camera = AddRootAndCamera(context, file, "Scene Behaviours Root",
                                          GameAt(Vector3f(0.0f, 12.0f, -12.0f), Vector3f(40.0f, 0.0f, 0.0f)));
    // Has to come before the variants and the placer, which look up its swing clip. Run later, it
    // would leave the variants without actors and the placed model without a clip.
    AddGuard(context, file, assets);
    AddMessageGroups(context, file);
    AddAnchors(context, file);
    AddVariantChoosers(context, file, assets);
    AddLifetimes(context, file, assets);
    AddPlacer(context, file, assets);
    AddDecorationCases(context, file, assets);
    AddBehaviour(context, file, "Probe", "SceneBehaviourProbe");
    return camera;
}

// ---- Debug keys and the frame-rate counter ------------------------------------------------------------------
GameObject* BuildDebugTimeKeys(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Debug Time Keys Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    // Starts disabled so that a later enabled state shows the keys at work.
    if (MonoBehaviour* linked = AddBehaviour(context, file, "Linked Spinner", "Spinner"))
        linked->SetEnabled(false);
    AddRows(context, AddBehaviour(context, file, "Keys", "DebugTimeKeys"),
            {FieldReference("linkedBehaviour", "Linked Spinner", "Spinner")});
    AddBehaviour(context, file, "Probe", "DebugKeysProbe");
    return camera;
}

GameObject* BuildFpsCounter(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Fps Counter Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    // Attached directly and not through AddDebugFpsCounter, which would leave the counter off
    // until a key is pressed.
    AddBehaviour(context, file, "Counter", "FpsCounter");
    AddBehaviour(context, file, "Probe", "FpsCounterProbe");
    return camera;
}

// The walker starts at 0.2 of a 12-unit line: at run speed the chain ends
// about 0.8 s after each load.
GameObject* BuildBenchmarkLoop(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    GameObject* camera = AddRootAndCamera(context, file, "Benchmark Loop Root",
                                          GameAt(Vector3f(0.0f, 40.0f, 6.0f), Vector3f(90.0f, 0.0f, 0.0f)));
    // A start at 0.2 of 12 units is z = 2.4, leaving 9.6 to run; 0.8 s for that means about 12
    // units per second. A longer line lengthens each run in proportion.
    AddLine(context, file, "Bench Line", 0.0f, 12.0f);
    AddLevelSegments(context, file, {{"Bench Segment", "Bench Line"}});
    AddLevelSpawnGrid(context, file, {"Bench Line"});
    // Placed in the scene itself and not made a prefab, so each load of the level brings a fresh
    // walker at the start.
    AddGiant(context, file, "Bench Walker", GamePlacement(), "Bench Segment", BareGiant(assets));
    GameObject* diagnostics = AddObject(context, file, "Bench Diagnostics");
    // Put on the same object as the keys, whose row below links to this counter by that object's
    // name.
    AddDebugFpsCounter(context, file, diagnostics);
    AddRows(context, AddGameBehaviour(context, file, diagnostics, "DebugTimeKeys"),
            {FieldReference("linkedBehaviour", "Bench Diagnostics", "FpsCounter")});
    AddBehaviour(context, file, "Probe", "BenchmarkProbe");
    return camera;
}

// A probe that loads the playable level and reads its giant spawner.
GameObject* BuildLevelSpawner(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Level Spawner Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    AddBehaviour(context, file, "Probe", "LevelSpawnerProbe");
    return camera;
}

// ---- No giant ---------------------------------------------------------------------------------------------
GameObject* BuildTriggersWithoutGiant(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Triggers Without Giant Root", GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    AddRows(context, AddBehaviour(context, file, "Speed Trigger", "SpeedModeTrigger"), {FieldInt("mode", 0)});
    AddRows(context, AddBehaviour(context, file, "Idle Trigger", "SpeedModeTrigger"), {FieldInt("mode", 2)});
    // Only the target is given; duration gets no row here, unlike in the spawner scene.
    AddRows(context, AddBehaviour(context, file, "Steering Trigger", "SteeringLimitBlender"), {FieldFloat("target", 4.0f)});
    // Has no rows at all, so neither an attack clip nor a linked behaviour is assigned.
    AddBehaviour(context, file, "Lonely Guard", "TagFollower");
    AddBehaviour(context, file, "Lonely Relay Trigger", "PeriodicRelayTrigger");
    AddBehaviour(context, file, "Probe", "FrameProbe");
    return camera;
}
