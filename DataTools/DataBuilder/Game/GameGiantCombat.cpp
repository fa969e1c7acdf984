#include "DataTools/DataBuilder/Game/GameGiantCombat.h"

#include <cmath>
#include <vector>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGiantDamage.h"
#include "DataTools/DataBuilder/Game/GameGiantPartClips.h"
#include "DataTools/DataBuilder/Game/GameGiantRage.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mono/MonoBehaviour.h"

const float kGiantSwingSeconds = 0.8f;
const float kGiantWeaponSwingSeconds = 1.0f;
const float kGiantGrabSeconds = 1.4f;
const float kGiantPickUpSeconds = 1.0f;

// ---- Shared assets -------------------------------------------------------------------------------
namespace
{
const char kCombatRightArm[] = "Giant Right Arm";
const char kCombatLeftArm[] = "Giant Left Arm";
// An arm hangs from its shoulder, 1.3 above its centre at rest (the body's
// arms: 2.6 long, centred 3 up and 1.6 to the side).
const float kCombatArmHalfLength = 1.3f;
const Vector3f kCombatRightShoulder(1.6f, 4.3f, 0.3f);
const Vector3f kCombatLeftShoulder(-1.6f, 4.3f, 0.3f);
// Keys a clip's motion this many times over its length.
const int kCombatKeysPerClip = 24;
const float kCombatWeaponHoldSeconds = 1.0f;

struct GiantClipPoint
{
    float at;
    const char* event; // a ClipEvents entry
};

struct GiantClipRow
{
    const char* clip; // a Clips entry
    const char* arm;
    float seconds;
    int wrapMode;
    std::vector<GiantPose> poses;
    std::vector<GiantClipPoint> points;
};

// An arm's poses turn it in degrees about the giant's axes: a negative x
// raises the arm forward, a z away from the body raises it sideways.
// Strike: wind up overhead, strike ahead mid-swing, back to rest. The
// swings play to their last pose and stay there (clamped), so that a blend
// toward weight 0 after a swing plays nothing again and calls no point twice.
const std::vector<GiantPose> kFrontSwing = {
    {0.0f, {0, 0, 0}}, {0.3f, {-150, 0, 0}}, {0.5f, {-70, 0, 0}}, {0.75f, {-20, 0, 0}}, {1.0f, {0, 0, 0}}};
const std::vector<GiantPose> kRightSideSwing = {
    {0.0f, {0, 0, 0}}, {0.35f, {0, 0, 100}}, {0.55f, {-60, 0, 40}}, {1.0f, {0, 0, 0}}};
const std::vector<GiantPose> kLeftSideSwing = {
    {0.0f, {0, 0, 0}}, {0.35f, {0, 0, -100}}, {0.55f, {-60, 0, -40}}, {1.0f, {0, 0, 0}}};
// With the weapon, every swing is the right arm's: higher, and across the body for the left.
const std::vector<GiantPose> kWeaponFrontSwing = {
    {0.0f, {-25, 0, 0}}, {0.35f, {-170, 0, 0}}, {0.55f, {-60, 0, 0}}, {0.8f, {-20, 0, 0}}, {1.0f, {-25, 0, 0}}};
const std::vector<GiantPose> kWeaponLeftFrontSwing = {
    {0.0f, {-25, 0, 0}}, {0.35f, {-170, -20, 0}}, {0.55f, {-60, -30, 0}}, {0.8f, {-20, 0, 0}}, {1.0f, {-25, 0, 0}}};
const std::vector<GiantPose> kWeaponRightSideSwing = {
    {0.0f, {-25, 0, 0}}, {0.35f, {-20, 0, 110}}, {0.55f, {-80, 0, 30}}, {1.0f, {-25, 0, 0}}};
const std::vector<GiantPose> kWeaponLeftSideSwing = {
    {0.0f, {-25, 0, 0}}, {0.35f, {-60, 0, 60}}, {0.55f, {-80, -60, -20}}, {1.0f, {-25, 0, 0}}};
// Grab: reach down ahead (or to the side), lift the catch and hold it, then let go.
const std::vector<GiantPose> kFrontGrab = {
    {0.0f, {0, 0, 0}}, {0.25f, {-50, 0, 0}}, {0.45f, {-110, 0, 0}}, {0.8f, {-110, 0, 0}}, {1.0f, {0, 0, 0}}};
const std::vector<GiantPose> kRightGrab = {
    {0.0f, {0, 0, 0}}, {0.25f, {-30, 0, 40}}, {0.45f, {-100, 0, 20}}, {0.8f, {-100, 0, 20}}, {1.0f, {0, 0, 0}}};
const std::vector<GiantPose> kLeftGrab = {
    {0.0f, {0, 0, 0}}, {0.25f, {-30, 0, -40}}, {0.45f, {-100, 0, -20}}, {0.8f, {-100, 0, -20}}, {1.0f, {0, 0, 0}}};
// Pick-up: reach down ahead, take the weapon, come up holding it.
const std::vector<GiantPose> kPickUp = {
    {0.0f, {0, 0, 0}}, {0.35f, {-35, 0, 10}}, {0.6f, {-35, 0, 10}}, {1.0f, {-25, 0, 0}}};
const std::vector<GiantPose> kWeaponHold = {{0.0f, {-25, 0, 0}}, {1.0f, {-25, 0, 0}}};

// The named points sit on the clips that always play: the front swings, the
// front grab and the pick-up. A side clip plays beside its front clip, with
// every point it would have, so it has none.
const std::vector<GiantClipPoint> kSwingPoints = {
    {0.05f, "ClipEvents.WeaponHoldOut"}, {0.5f, "ClipEvents.StrikeCentre"}, {0.9f, "ClipEvents.EndAction"}};
const std::vector<GiantClipPoint> kWeaponSwingPoints = {{0.05f, "ClipEvents.WeaponHoldOut"},
                                                   {0.55f, "ClipEvents.StrikeMiddle"},
                                                   {0.85f, "ClipEvents.WeaponHoldIn"},
                                                   {0.9f, "ClipEvents.EndAction"}};
const std::vector<GiantClipPoint> kGrabPoints = {
    {0.25f, "ClipEvents.BeginCarry"}, {0.8f, "ClipEvents.FinishCarry"}, {0.92f, "ClipEvents.EndAction"}};
const std::vector<GiantClipPoint> kPickUpPoints = {{0.35f, "ClipEvents.TakeWeapon"}, {0.8f, "ClipEvents.WeaponHoldIn"}};

const std::vector<GiantClipRow>& GiantClipRows()
{
    static const std::vector<GiantClipRow> rows = {
        {"Clips.UnarmedRightSide", kCombatRightArm, kGiantSwingSeconds, kWrapClampForever, kRightSideSwing, {}},
        {"Clips.UnarmedRightFront", kCombatRightArm, kGiantSwingSeconds, kWrapClampForever, kFrontSwing, kSwingPoints},
        {"Clips.UnarmedLeftSide", kCombatLeftArm, kGiantSwingSeconds, kWrapClampForever, kLeftSideSwing, {}},
        {"Clips.UnarmedLeftFront", kCombatLeftArm, kGiantSwingSeconds, kWrapClampForever, kFrontSwing, kSwingPoints},
        {"Clips.ArmedRightSide", kCombatRightArm, kGiantWeaponSwingSeconds, kWrapClampForever, kWeaponRightSideSwing, {}},
        {"Clips.ArmedRightFront", kCombatRightArm, kGiantWeaponSwingSeconds, kWrapClampForever, kWeaponFrontSwing,
         kWeaponSwingPoints},
        {"Clips.ArmedLeftSide", kCombatRightArm, kGiantWeaponSwingSeconds, kWrapClampForever, kWeaponLeftSideSwing, {}},
        {"Clips.ArmedLeftFront", kCombatRightArm, kGiantWeaponSwingSeconds, kWrapClampForever, kWeaponLeftFrontSwing,
         kWeaponSwingPoints},
        {"Clips.GrabRight", kCombatRightArm, kGiantGrabSeconds, kWrapClampForever, kRightGrab, {}},
        {"Clips.GrabLeft", kCombatLeftArm, kGiantGrabSeconds, kWrapClampForever, kLeftGrab, {}},
        {"Clips.GrabFront", kCombatRightArm, kGiantGrabSeconds, kWrapClampForever, kFrontGrab, kGrabPoints},
        {"Clips.PickUp", kCombatRightArm, kGiantPickUpSeconds, kWrapClampForever, kPickUp, kPickUpPoints},
        {"Clips.WeaponHold", kCombatRightArm, kCombatWeaponHoldSeconds, kWrapLoop, kWeaponHold, {}},
    };
    return rows;
}
} // namespace

void AddGiantCombatClips(GameBuildContext& context, const std::string& file)
{
    const Vector3f armDown(0.0f, -kCombatArmHalfLength, 0.0f);
    for (const GiantClipRow& row : GiantClipRows())
    {
        // The arm's rotation and its centre, which turns about the shoulder with it.
        const Vector3f shoulder = std::string(row.arm) == kCombatRightArm ? kCombatRightShoulder : kCombatLeftShoulder;
        const GiantPartMotion motion = {row.arm, shoulder, armDown, row.seconds, kCombatKeysPerClip, &row.poses};
        std::vector<std::pair<float, std::string>> events;
        for (const GiantClipPoint& point : row.points)
            events.emplace_back(point.at, context.Constant(point.event));
        if (AddGiantPartClip(context, file, context.Constant(row.clip), motion, row.wrapMode, events) == nullptr)
            return;
    }
}

namespace
{
const char kWeaponTakenClip[] = "GameWeaponTaken";
const char kWeaponLostClip[] = "GameWeaponLost";
const char kWeaponTakenAsset[] = "WeaponTakenSound";
const char kWeaponLostAsset[] = "WeaponLostSound";
// Taking a weapon rings upward, losing it falls; each ends on a tone of its own.
const GameToneClipRow kCombatWeaponClips[] = {
    {kWeaponTakenClip, 1, 0.4f, {1200.0f}, {1800.0f}, 0.15f, 0.4f, false},
    {kWeaponLostClip, 1, 0.4f, {600.0f}, {300.0f}, 0.15f, 0.4f, false},
};
} // namespace

void AddGiantWeaponSounds(GameBuildContext& context, const std::string& file)
{
    AddGameToneClips(context.build, file, kCombatWeaponClips, int(sizeof(kCombatWeaponClips) / sizeof(kCombatWeaponClips[0])));
    AddGameAudioAsset(context, file, kWeaponTakenAsset, kWeaponTakenClip);
    AddGameAudioAsset(context, file, kWeaponLostAsset, kWeaponLostClip);
}

// ---- The giant's parts ---------------------------------------------------------------------------------
namespace
{
GamePlacement CombatLocal(const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
{
    GamePlacement placement;
    placement.position = position;
    placement.scale = scale;
    return placement;
}

// Below the hips, ahead of the feet: the hit box sweeps at the height of
// the units it strikes. Its width and height are the scene's; a sweep sets
// its length and centre along the pivot's forward axis.
const Vector3f kCombatSweeperPosition(0.0f, 1.5f, 0.0f);
const Vector3f kCombatHitBoxSize(2.0f, 3.0f, 1.0f);
const Vector3f kCombatHitBoxCenter(0.0f, 0.0f, 0.5f);
// The arm's own space is scaled (0.6, 2.6, 0.6): its end is 0.5 below its
// centre, and the club, 3 long and 0.35 thick, points ahead from the hand.
const Vector3f kCombatHandPosition(0.0f, -0.5f, 0.0f);
const Vector3f kCombatWeaponPosition(0.0f, -0.5f, 2.5f);
const Vector3f kCombatWeaponScale(0.35f / 0.6f, 0.35f / 2.6f, 3.0f / 0.6f);

Component* CombatComponentOf(GameObject* gameObject, int classID)
{
    return gameObject != nullptr ? FindComponentOfClass(*gameObject, classID) : nullptr;
}

// The object's field rows, each a reference to the object given.
void AddCombatObjectRows(GameBuildContext& context, MonoBehaviour* behaviour,
                   std::initializer_list<std::pair<const char*, Object*>> rows)
{
    for (const auto& row : rows)
    {
        if (row.second == nullptr)
        {
            context.Fail(std::string("the giant's combat misses the object of its field ") + row.first);
            continue;
        }
        context.fields.Add(behaviour, FieldObjectReference(row.first, *row.second));
    }
}

Animation* AddCombatAnimation(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    Animation* animation = AddGameComponent<Animation>(context.build, file, &giant);
    if (animation == nullptr)
        return nullptr;
    for (const GiantClipRow& row : GiantClipRows())
    {
        AnimationClip* clip = FindGameAsset<AnimationClip>(context.Constant(row.clip).c_str());
        if (clip == nullptr)
        {
            context.Fail("the giant's clip " + context.Constant(row.clip) + " is missing");
            return animation;
        }
        animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
    }
    animation->SetPlayAutomatically(false);
    return animation;
}

MonoBehaviour* AddCombatSweeper(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    DemoDataBuild& build = context.build;
    GameObject* sweeper = AddPlacedObject(build, file, "Giant Sweeper", CombatLocal(kCombatSweeperPosition));
    GameObject* pivot = AddPlacedObject(build, file, "Hit Pivot", GamePlacement());
    GameObject* box = AddPlacedObject(build, file, "Hit Box", GamePlacement());
    BoxCollider* hitBox = AddGameComponent<BoxCollider>(build, file, box);
    if (sweeper == nullptr || pivot == nullptr || box == nullptr || hitBox == nullptr)
        return nullptr;
    MakeGameChild(giant, *sweeper);
    MakeGameChild(*sweeper, *pivot);
    MakeGameChild(*pivot, *box);
    box->SetTag(context.Tag("Tags.FirstHitter"));
    box->SetLayer(context.Layer("Layers.Giant"));
    hitBox->SetIsTrigger(true);
    hitBox->SetSize(kCombatHitBoxSize);
    hitBox->SetCenter(kCombatHitBoxCenter);
    MonoBehaviour* behaviour = AddGameBehaviour(context, file, sweeper, "GiantSweeper");
    AddCombatObjectRows(context, behaviour, {{"hitBox", hitBox}, {"pivot", GameTransformOf(pivot)}});
    return behaviour;
}

GameObject* AddCombatWeaponSounds(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    const std::string name = context.Constant("Objects.WeaponSounds");
    GameObject* sounds = AddPlacedObject(context.build, file, name.c_str(), GamePlacement());
    if (sounds == nullptr)
        return nullptr;
    MakeGameChild(giant, *sounds);
    MonoBehaviour* player = AddGameBehaviour(context, file, sounds, "AudioPlayer");
    MonoBehaviour* pair = AddGameBehaviour(context, file, sounds, "SoundPair");
    AddCombatObjectRows(context, pair, {{"player", player}});
    context.fields.Add(pair, FieldReference("firstAsset", kWeaponTakenAsset, "AudioAsset"));
    context.fields.Add(pair, FieldReference("secondAsset", kWeaponLostAsset, "AudioAsset"));
    return sounds;
}

// The clip sets' rows: each clip name from the constants.
void AddCombatClipRows(GameBuildContext& context, MonoBehaviour* combat)
{
    static const char* const kRows[][2] = {
        {"unarmedClips.rightSide", "Clips.UnarmedRightSide"}, {"unarmedClips.rightFront", "Clips.UnarmedRightFront"},
        {"unarmedClips.leftSide", "Clips.UnarmedLeftSide"},   {"unarmedClips.leftFront", "Clips.UnarmedLeftFront"},
        {"armedClips.rightSide", "Clips.ArmedRightSide"},     {"armedClips.rightFront", "Clips.ArmedRightFront"},
        {"armedClips.leftSide", "Clips.ArmedLeftSide"},       {"armedClips.leftFront", "Clips.ArmedLeftFront"},
        {"grabClips.right", "Clips.GrabRight"},               {"grabClips.left", "Clips.GrabLeft"},
        {"grabClips.front", "Clips.GrabFront"}};
    for (const auto& row : kRows)
        context.fields.Add(combat, FieldString(row[0], context.Constant(row[1])));
}

} // namespace

void AddGiantCombat(GameBuildContext& context, const std::string& file, GameObject& giant, GameObject& rightArm,
                    const GameGiantCombatParts& parts)
{
    DemoDataBuild& build = context.build;
    // Triggers need a body: the hit box is a shape of the giant's, which its mover carries.
    if (Rigidbody* body = AddGameComponent<Rigidbody>(build, file, &giant))
    {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    Animation* animation = AddCombatAnimation(context, file, giant);
    MonoBehaviour* sweeper = AddCombatSweeper(context, file, giant);
    GameObject* hand = AddPlacedObject(build, file, "Hand", CombatLocal(kCombatHandPosition));
    GameObject* weapon = AddGameMeshObject(build, file, "Weapon", parts.cube, parts.weapon,
                                           CombatLocal(kCombatWeaponPosition, kCombatWeaponScale));
    if (hand != nullptr)
        MakeGameChild(rightArm, *hand);
    if (weapon != nullptr)
        MakeGameChild(rightArm, *weapon);
    AddCombatWeaponSounds(context, file, giant);

    MonoBehaviour* combat = AddGameBehaviour(context, file, &giant, "GiantCombat");
    MonoBehaviour* arc = AddGameBehaviour(context, file, &giant, "GiantCombatArc");
    AddCombatObjectRows(context, combat,
                  {{"selector", FindGameScript(&giant, "TargetSelector")},
                   {"body", GameTransformOf(&giant)},
                   {"giantAnimation", animation},
                   {"arc", arc},
                   {"weaponRenderer", CombatComponentOf(weapon, Renderer::kClassID)},
                   {"sweeper", sweeper},
                   {"hand", GameTransformOf(hand)}});
    AddCombatClipRows(context, combat);
    AddCombatObjectRows(context, arc,
                  {{"aim", FindGameScript(&giant, "AimController")}, {"mover", FindGameScript(&giant, "GiantMover")}, {"combat", combat}});
    // Finished grabs reach the giant's rage meter.
    AddGiantRageMeter(context, file, giant);
    // Chasers, damage sources and the weapons lying in the level reach the giant here.
    AddGiantDamage(context, file, giant);
}

// ---- Weapons in a level ----------------------------------------------------------------------------------
GameObject* AddWeaponPickup(GameBuildContext& context, const std::string& file, const char* name,
                            const GamePlacement& placement, const GameGiantCombatParts& parts, int mode)
{
    DemoDataBuild& build = context.build;
    GameObject* pickup = AddGameMeshObject(build, file, name, parts.cube, parts.weapon, placement);
    if (pickup == nullptr)
        return nullptr;
    pickup->SetTag(context.Tag("Tags.PickUp"));
    pickup->SetLayer(context.Layer("Layers.Units"));
    AddGameComponent<BoxCollider>(build, file, pickup);
    MonoBehaviour* target = AddGameBehaviour(context, file, pickup, "AttackTarget");
    AddCombatObjectRows(context, target, {{"targetObject", pickup}});
    context.fields.Add(target, FieldInt("kind", 2));
    MonoBehaviour* weapon = AddGameBehaviour(context, file, pickup, "WeaponPickup");
    context.fields.Add(weapon, FieldInt("mode", mode));
    return pickup;
}
