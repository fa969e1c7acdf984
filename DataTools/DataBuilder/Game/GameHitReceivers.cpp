/*
 * Equips units to react to hits and sets up the sounds and scoring that go with them. A struck
 * unit carries a receiver and a HitForwarder that points at it; the replacing and fence variants
 * start from that pair and add their own fields. AddLevelPropHitReceivers finds the level's
 * houses, fences and carts by numbered names, so they must exist first, and so must the clips from
 * AddFenceShakeClips, which each fence looks up by name. Sounds are tied together by asset name
 * between AddHitSoundAssets and the players. LevelScoringParts holds the level's rules as plain
 * data, and AddScoringParts writes such data into the scoring behaviours' fields.
 */
#include "DataTools/DataBuilder/Game/GameHitReceivers.h"

#include <cmath>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameLevels.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Material.h"

// ---- Units ---------------------------------------------------------------------------------------
MonoBehaviour* AddUnitHitReceiver(GameBuildContext& context, const std::string& file, GameObject& unit,
                                  const std::string& receiverClass)
{
    // The forwarder is linked only when both behaviours were made. The result can be null, so
    // callers check it before adding fields to it.
    MonoBehaviour* receiver = AddGameBehaviour(context, file, &unit, receiverClass);
    MonoBehaviour* forwarder = AddGameBehaviour(context, file, &unit, "HitForwarder");
    if (receiver != nullptr && forwarder != nullptr)
        context.fields.Add(forwarder, FieldObjectReference("receiver", *receiver));
    return receiver;
}

// A null replacement is accepted: the unit still gets its receiver and forwarder, and the
// replacement field is simply not written.
MonoBehaviour* AddReplacingHitReceiver(GameBuildContext& context, const std::string& file, GameObject& unit,
                                       const std::string& receiverClass, GameObject* replacement)
{
    MonoBehaviour* receiver = AddUnitHitReceiver(context, file, unit, receiverClass);
    if (receiver != nullptr && replacement != nullptr)
        context.fields.Add(receiver, FieldObjectReference("replacement", *replacement));
    return receiver;
}

// These names serve three times: as the clips' own names, as the keys AddFenceHitReceiver finds
// them by, and as the entries of the receiver's clipNames.
const char* const kFenceShakeClips[2] = {"FenceShakeLeft", "FenceShakeRight"};
// Both the name of the child made by GatherFenceBoards and the path the clips' curves are bound
// to. The two must match, or the curves find no transform to turn.
const char kFenceBoards[] = "Boards";

namespace
{
const float kFenceShakeSeconds = 0.4f;
// Degrees the boards lean at the shake's first and second swing.
const float kFenceLean = 12.0f;
} // namespace

// The boards rock about z: out to one side, over to the other, back upright.
void AddFenceShakeClips(DemoDataBuild& build, const std::string& file)
{
    // The sign of the first swing: the left clip leans to positive angles first, the right one
    // mirrors it.
    const float sides[2] = {1.0f, -1.0f};
    for (int i = 0; i < 2; ++i)
    {
        AnimationClip* clip = build.Create<AnimationClip>();
        if (clip == nullptr)
            return;
        clip->SetName(kFenceShakeClips[i]);
        // The second swing is half the first and to the other side: 0, 12, -6, 0 degrees for the
        // left clip and 0, -12, 6, 0 for the right. Ending at 0 leaves the boards upright.
        const float leans[] = {0.0f, kFenceLean * sides[i], -kFenceLean * sides[i] * 0.5f, 0.0f};
        const int keys = int(sizeof(leans) / sizeof(leans[0]));
        AnimationCurve z, w, zero;
        for (int k = 0; k < keys; ++k)
        {
            // A rotation about z is the quaternion (0, 0, sin(a/2), cos(a/2)), so pi / 360 turns
            // degrees to radians and halves them at once. For 12 degrees half is about 0.105,
            // which gives z = 0.105 and w = 0.995.
            const float half = leans[k] * 3.14159265f / 360.0f;
            // Four keys make three equal steps: 0, 0.133, 0.267 and 0.4 seconds.
            const float time = kFenceShakeSeconds * float(k) / float(keys - 1);
            z.AddKey(Keyframe(time, std::sin(half)));
            w.AddKey(Keyframe(time, std::cos(half)));
            zero.AddKey(Keyframe(time, 0.0f));
        }
        const PPtr<MonoScript> noScript;
        // x and y stay at zero but are still given curves, so that the clip sets all four
        // components of the rotation.
        clip->SetCurve(kFenceBoards, kTransformClassID, noScript, "localRotation.x", &zero);
        clip->SetCurve(kFenceBoards, kTransformClassID, noScript, "localRotation.y", &zero);
        clip->SetCurve(kFenceBoards, kTransformClassID, noScript, "localRotation.z", &z);
        clip->SetCurve(kFenceBoards, kTransformClassID, noScript, "localRotation.w", &w);
        clip->SetSampleRate(30);
        clip->EnsureMuscleClip();
        build.AddObject(file, *clip);
    }
}

MonoBehaviour* AddFenceHitReceiver(GameBuildContext& context, const std::string& file, GameObject& fence)
{
    // Sits on the fence's root, because the curves' path is taken relative to the object that
    // holds the Animation.
    Animation* animation = AddGameComponent<Animation>(context.build, file, &fence);
    MonoBehaviour* receiver = AddUnitHitReceiver(context, file, fence, "AnimatedHitReceiver");
    if (animation == nullptr || receiver == nullptr)
        return receiver;
    std::string names;
    for (const char* name : kFenceShakeClips)
    {
        AnimationClip* clip = FindGameAsset<AnimationClip>(name);
        if (clip == nullptr)
        {
            context.Fail(std::string("the fence's clip ") + name + " is missing");
            // The receiver goes back without animationTarget and clipNames, as those are written
            // only once both clips have been found.
            return receiver;
        }
        animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
        // Builds "FenceShakeLeft FenceShakeRight", with a space only between names. A clip name
        // must not contain a space itself, as it could not be told from the separator.
        names += (names.empty() ? "" : " ") + std::string(name);
    }
    // The shake is an answer to a hit; with automatic play on, the Animation could start a clip as
    // soon as the fence becomes active.
    animation->SetPlayAutomatically(false);
    context.fields.Add(receiver, FieldObjectReference("animationTarget", *animation));
    GameFieldRow clips = FieldString("clipNames", names);
    // FieldString fills in the path and the text; changing the kind afterwards makes the row a
    // list of strings instead of one string.
    clips.kind = GameFieldKind::StringList;
    context.fields.Add(receiver, clips);
    return receiver;
}

// ---- The level's props ------------------------------------------------------------------------------
namespace
{
const char kCartCrashClip[] = "GameCartCrash";
const char kCartCrashAsset[] = "CartCrashSound";

GameObject* NamedObject(const std::string& name)
{
    return static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, name.c_str()));
}

// Every prop of the kind, "House 1", "House 2", ... while they last.
std::vector<GameObject*> NumberedProps(const char* kind)
{
    std::vector<GameObject*> props;
    // Stops at the first number that is not found: with "House 1", "House 2" and "House 4" only
    // the first two are returned. The props must be numbered from 1 without gaps.
    for (int n = 1; GameObject* prop = NamedObject(std::string(kind) + " " + std::to_string(n)); ++n)
        props.push_back(prop);
    return props;
}

// A prefab's piece: a cube of the named material.
struct RubblePiece
{
    const char* name;
    const char* material;
    Vector3f position;
    Vector3f euler;
    Vector3f scale;
};

// Returns null only when the root object cannot be made. A piece that fails is left out and the
// rest are still added.
GameObject* AddPrefabOfPieces(GameBuildContext& context, const std::string& file, GameObject& holder, const char* name,
                              const GameSharedAssets& assets, std::initializer_list<RubblePiece> pieces)
{
    GameObject* prefab = AddPlacedObject(context.build, file, name, GamePlacement());
    if (prefab == nullptr)
        return nullptr;
    MakeGameChild(holder, *prefab);
    for (const RubblePiece& piece : pieces)
        if (GameObject* part = AddGameMeshObject(context.build, file, piece.name, assets.cube,
                                                 FindGameAsset<Material>(piece.material),
                                                 GameAt(piece.position, piece.euler, piece.scale)))
            MakeGameChild(*prefab, *part);
    return prefab;
}

// The fence's parts under a child of their own, which the shakes rock.
void GatherFenceBoards(GameBuildContext& context, const std::string& file, GameObject& fence)
{
    GameObject* boards = AddPlacedObject(context.build, file, kFenceBoards, GamePlacement());
    Transform* root = FindComponent<Transform>(fence);
    Transform* under = boards != nullptr ? FindComponent<Transform>(*boards) : nullptr;
    // Checked before any child is moved, so a failure leaves the fence's hierarchy as it was.
    if (root == nullptr || under == nullptr)
        return;
    // Boards is not yet a child of the fence here, so the loop cannot move it under itself.
    for (DeferredObjectPtr<Transform>& child : root->GetChildrenInternal())
    {
        if (Transform* part = child)
        {
            // A parent link is stored at both ends, the part's parent reference and the parent's
            // list of children, and both must change together. The part's local placement is not
            // touched.
            part->GetParentReferenceInternal().SetInstanceIDUnresolved(under->GetInstanceID());
            under->GetChildrenInternal().emplace_back();
            under->GetChildrenInternal().back().SetInstanceIDUnresolved(part->GetInstanceID());
        }
    }
    // Cleared only after the loop, since clearing would invalidate the iteration, and before
    // Boards is attached, since it would otherwise be removed with the rest. The parts are then
    // listed under Boards alone.
    root->GetChildrenInternal().clear();
    MakeGameChild(fence, *boards);
}

// The cart's anchor at its box: the crash's player, which plays for a
// credited strike of the giant's hands while it holds a weapon.
void AddCartCrash(GameBuildContext& context, const std::string& file, GameObject& cart, const std::string& name)
{
    // Built from the cart's own name, as in "Cart 1 Crash", so that each cart's anchor has a
    // distinct name.
    const std::string anchorName = name + " Crash";
    GameObject* anchor = AddPlacedObject(context.build, file, anchorName.c_str(), GameAt(Vector3f(0.0f, 1.1f, 0.0f)));
    if (anchor == nullptr)
        return;
    MakeGameChild(cart, *anchor);
    AddGameBehaviour(context, file, anchor, "ModelSwapAnchor");
    MonoBehaviour* player = AddGameBehaviour(context, file, anchor, "AudioPlayer");
    MonoBehaviour* crash = AddGameBehaviour(context, file, anchor, "TargetedSoundPlayer");
    if (player == nullptr || crash == nullptr)
        return;
    context.fields.Add(crash, FieldObjectReference("player", *player));
    context.fields.Add(crash, FieldReferenceList("assets", {{kCartCrashAsset, "AudioAsset"}}));
    // Keeps the crash silent when the level starts; it is meant for the strike.
    context.fields.Add(crash, FieldBool("playOnStart", false));
}
} // namespace

void AddLevelPropHitReceivers(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    GameObject* holder = AddPlacedObject(context.build, file, "Rubble Prefabs", GamePlacement());
    if (holder == nullptr)
        return;
    // An inactive parent keeps everything below it inactive in the scene, so the rubble and the
    // broken cart are not seen at the start. Their own active flags are not changed, so a copy
    // placed outside the holder can appear.
    holder->SetSelfActiveInternal(false);
    const char walls[] = "GamePropWalls";
    const char thatch[] = "GamePropThatch";
    const char timber[] = "GamePropTimber";
    GameObject* rubble = AddPrefabOfPieces(
        context, file, *holder, "House Rubble", assets,
        {{"House Rubble Heap", walls, {0.0f, 0.4f, 0.0f}, {0.0f, 15.0f, 0.0f}, {4.2f, 0.8f, 4.0f}},
         {"House Rubble Stones", walls, {1.0f, 0.9f, -0.6f}, {10.0f, 40.0f, 5.0f}, {1.6f, 0.7f, 1.4f}},
         {"House Rubble Roof", thatch, {-0.4f, 0.9f, 0.5f}, {0.0f, -20.0f, 18.0f}, {3.4f, 0.3f, 3.0f}}});
    GameObject* broken = AddPrefabOfPieces(
        context, file, *holder, "Broken Cart", assets,
        {{"Broken Cart Box", timber, {0.2f, -0.7f, 0.0f}, {0.0f, 10.0f, 25.0f}, {1.6f, 0.5f, 2.6f}},
         {"Broken Cart Plank", timber, {-1.0f, -0.95f, 0.8f}, {0.0f, 50.0f, 0.0f}, {0.3f, 0.1f, 1.8f}},
         {"Broken Cart Wheel", "GamePropDoor", {1.2f, -1.0f, -0.9f}, {0.0f, 30.0f, 0.0f}, {1.2f, 0.1f, 1.2f}}});
    // Only the cart's replacement gets this; the houses' rubble is used through
    // ReplacingHitReceiver, without a holder script.
    if (broken != nullptr)
        AddGameBehaviour(context, file, broken, "ModelSwapHolder");
    // All houses refer to the same rubble object, and all carts below to the same broken cart, so
    // a change to either shows on every prop of the kind.
    for (GameObject* house : NumberedProps("House"))
        AddReplacingHitReceiver(context, file, *house, "ReplacingHitReceiver", rubble);
    for (GameObject* fence : NumberedProps("Fence"))
    {
        // Gives the fence the "Boards" child that the shake clips turn; without it they would have
        // nothing to move.
        GatherFenceBoards(context, file, *fence);
        AddFenceHitReceiver(context, file, *fence);
    }
    // NumberedProps returns the carts in order from 1, so this counter gives each its own number
    // again: the first pass makes "Cart 1".
    int n = 0;
    for (GameObject* cart : NumberedProps("Cart"))
    {
        AddCartCrash(context, file, *cart, "Cart " + std::to_string(++n));
        AddReplacingHitReceiver(context, file, *cart, "ModelSwapHitReceiver", broken);
    }
}

// ---- Scoring ---------------------------------------------------------------------------------------
namespace
{
const char kBellRingClip[] = "GameBellRing";
const char kScoreChimeClip[] = "GameScoreChime";
const char kBellRingAsset[] = "BellRingSound";
const char kScoreChimeAsset[] = "ScoreChimeSound";
// A bright bell with its overtone, and a short low chime for the pair's
// second; the cart's crash low and falling, heard where it breaks.
const GameToneClipRow kHitSoundClips[] = {
    {kBellRingClip, 1, 0.6f, {880.0f, 1320.0f}, {880.0f}, 0.3f, 0.35f, false},
    {kScoreChimeClip, 1, 0.3f, {440.0f}, {0.0f}, 0.3f, 0.3f, false},
    {kCartCrashClip, 1, 0.5f, {150.0f, 230.0f, 370.0f}, {90.0f, 140.0f}, 0.15f, 0.4f, true},
};

// The row starts as a single integer for the sake of its path and is then turned into an integer
// array. The types travel as floats, which hold such small whole numbers exactly.
GameFieldRow UnitTypesRow(const std::string& path, const std::vector<float>& unitTypes)
{
    GameFieldRow row = FieldInt(path, 0);
    row.kind = GameFieldKind::IntArray;
    row.numbers = unitTypes;
    return row;
}

void AddScoreSounds(GameBuildContext& context, const std::string& file)
{
    const std::string name = context.Constant("Objects.ScoreSounds");
    GameObject* sounds = AddPlacedObject(context.build, file, name.c_str(), GamePlacement());
    MonoBehaviour* player = AddGameBehaviour(context, file, sounds, "AudioPlayer");
    MonoBehaviour* pair = AddGameBehaviour(context, file, sounds, "SoundPair");
    // Either behaviour missing leaves the pair without any of its references.
    if (player == nullptr || pair == nullptr)
        return;
    context.fields.Add(pair, FieldObjectReference("player", *player));
    context.fields.Add(pair, FieldReference("firstAsset", kBellRingAsset, "AudioAsset"));
    context.fields.Add(pair, FieldReference("secondAsset", kScoreChimeAsset, "AudioAsset"));
}
} // namespace

void AddHitSoundAssets(GameBuildContext& context, const std::string& file)
{
    // The count comes from the table, so a new row makes its clip without a change here, but it
    // still needs its own AddGameAudioAsset line to be playable through an asset.
    AddGameToneClips(context.build, file, kHitSoundClips, int(sizeof(kHitSoundClips) / sizeof(kHitSoundClips[0])));
    AddGameAudioAsset(context, file, kBellRingAsset, kBellRingClip);
    AddGameAudioAsset(context, file, kScoreChimeAsset, kScoreChimeClip);
    AddGameAudioAsset(context, file, kCartCrashAsset, kCartCrashClip);
}

void AddScoringParts(GameBuildContext& context, const std::string& file, GameObject& scoring,
                     const GameScoringParts& parts)
{
    MonoBehaviour* keeper = AddGameBehaviour(context, file, &scoring, "ScoreKeeper");
    MonoBehaviour* listener = AddGameBehaviour(context, file, &scoring, "ScoreListener");
    MonoBehaviour* stats = AddGameBehaviour(context, file, &scoring, "GameStats");
    MonoBehaviour* results = AddGameBehaviour(context, file, &scoring, "ResultsBehaviour");
    // All or nothing: if one of the four is missing, no field is written and the score sounds are
    // not added either.
    if (keeper == nullptr || listener == nullptr || stats == nullptr || results == nullptr)
        return;
    context.fields.Add(keeper, FieldInt("rageMultiplier", parts.rageMultiplier));
    context.fields.Add(keeper, FieldInt("weaponMultiplier", parts.weaponMultiplier));
    // The listener and the results share one keeper, so the score that the hits add to is the one
    // the results read.
    context.fields.Add(listener, FieldObjectReference("keeper", *keeper));
    context.fields.Add(results, FieldObjectReference("stats", *stats));
    context.fields.Add(results, FieldObjectReference("scoreKeeper", *keeper));
    context.fields.Add(results, UnitTypesRow("unitsA", parts.unitsA));
    context.fields.Add(results, UnitTypesRow("unitsB", parts.unitsB));
    context.fields.Add(results, UnitTypesRow("unitsC", parts.unitsC));
    std::vector<std::vector<GameFieldRow>> rules;
    // One record for each objective, in the order given, which the results screen's texts rely on.
    // The field names must match those of the objective records in the script.
    for (const GameObjective& objective : parts.objectives)
        rules.push_back({UnitTypesRow("unitTypes", objective.unitTypes), FieldInt("id", objective.id),
                         FieldInt("measure", objective.measure), FieldInt("comparison", objective.comparison),
                         FieldFloat("threshold", objective.threshold), FieldInt("ratioMode", objective.ratioMode),
                         FieldInt("reward", objective.reward)});
    context.fields.Add(results, FieldRecordList("objectives", std::move(rules)));
    AddScoreSounds(context, file);
}

// Each objective's numbers read as id, measure, comparison, threshold, value mode and reward. The
// second asks that at least 0.5 of the men and women be hit, as a ratio, for 300. The third allows
// at most 1 credited strike on a cart, while the fourth allows none on a friend.
GameScoringParts LevelScoringParts()
{
    // UnitDescriptor.UnitType's numbers: 0 to 2 the peasants (man, woman,
    // child), 4 to 6 house, cart, fence, 18 a friendly unit.
    const std::vector<float> peasants = {0.0f, 1.0f, 2.0f};
    const std::vector<float> buildings = {4.0f, 5.0f, 6.0f};
    GameScoringParts parts;
    // The first two groups hold the same types here; they are separate fields, so another level
    // can set them apart.
    parts.unitsA = peasants;
    parts.unitsB = peasants;
    parts.unitsC = buildings;
    // Measures: 0 credited strikes, 1 all hits, 2 grabs; comparisons: 0 at
    // least, 1 at most; value modes: 0 absolute, 1 ratio.
    // In the order of the results screen's texts: peasants knocked over, a
    // share of the men and women hit, carts spared, friends spared. The
    // last two are met by a walk that strikes nothing (the README's run).
    parts.objectives = {
        {peasants, 1, 0, 0, 3.0f, 0, 200},
        {{0.0f, 1.0f}, 2, 1, 0, 0.5f, 1, 300},
        {{5.0f}, 3, 0, 1, 1.0f, 0, 50},
        {{18.0f}, 4, 0, 1, 0.0f, 0, 100},
    };
    return parts;
}
