/*
 * Gives the giant its swings with either arm and its torso aim. AddGiantAttackClips turns the
 * table of rows into clip assets; AddGiantAttack then finds those clips by name, so it must come
 * after, and puts them in the giant's Animation. It also hangs weapon triggers on the arms, zones
 * and a marker on the giant, and adds the behaviours that use them. The giant must already have
 * its torso, arms, Animation and TargetSelector. Links to objects are made from the objects
 * themselves, and one that is missing fails the build with the name of its field.
 */
#include "DataTools/DataBuilder/Game/GameGiantAttack.h"

#include <vector>

#include "DataTools/DataBuilder/Game/GameGiantPartClips.h"
#include "DataTools/DataBuilder/Game/GameGiantRage.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mono/MonoBehaviour.h"

const float kGiantWeaponSwingClipSeconds = 1.0f;
// Falls between the swing's key at 0.8 and its rest pose at 1.0, so the end is signalled while the
// arm is on its way back.
const float kGiantSwingEndShare = 0.9f;

// ---- Shared assets -------------------------------------------------------------------------------
namespace
{
// These three must match the names in the giant's table of body parts, since the parts are found
// by them.
const char kAttackTorso[] = "Giant Torso";
const char kAttackRightArm[] = "Giant Right Arm";
const char kAttackLeftArm[] = "Giant Left Arm";
// The torso's centre and the shoulders, as the giant's body has them.
const Vector3f kAttackTorsoCentre(0.0f, 3.2f, 0.0f);
// The top of the arm: its centre at y 3.0 plus half its height, 1.3, gives 4.3; x and z are the
// arm's own.
const Vector3f kAttackRightShoulder(1.6f, 4.3f, 0.3f);
const Vector3f kAttackLeftShoulder(-1.6f, 4.3f, 0.3f);
const float kAttackArmHalfLength = 1.3f;
const int kAttackKeysPerClip = 20;
const float kTorsoClipSeconds = 1.0f;
// How far an aim clip turns the torso about y, in degrees; positive to the right.
const float kTorsoTurn = 55.0f;

struct AttackClipRow
{
    const char* clip; // a Clips entry
    const char* part;
    // The centre turns about this point with the part; the torso turns in place.
    Vector3f pivot;
    // From the pivot to the part's centre at rest. For an arm it is (0, -1.3, 0), so 4.3 - 1.3
    // gives back the body's 3.0; any other value would make the arm jump when the clip starts.
    Vector3f centreFromPivot;
    float seconds;
    // The held torso poses loop for as long as they are wanted; a swing runs once and stays on its
    // last pose.
    int wrapMode;
    std::vector<GiantPose> poses;
    bool endsSwing;
};

// A swing holds the arm out sideways and sweeps it from behind to ahead on
// its own side, where its zone lies.
const std::vector<GiantPose> kForwardSwing = {
    {0.0f, {0, 0, 0}}, {0.25f, {30, 0, 95}}, {0.55f, {-40, 0, 95}}, {0.8f, {-80, 0, 60}}, {1.0f, {0, 0, 0}}};
// The forward poses with the sign of z turned for the left arm: 95 lifts a hanging arm out to +x,
// -95 out to -x, both just above the horizontal.
const std::vector<GiantPose> kReverseSwing = {
    {0.0f, {0, 0, 0}}, {0.25f, {30, 0, -95}}, {0.55f, {-40, 0, -95}}, {0.8f, {-80, 0, -60}}, {1.0f, {0, 0, 0}}};

// Two equal keys hold the yaw from the clip's start to its end, so the loop has no seam.
std::vector<GiantPose> TorsoHeld(float yaw)
{
    return {{0.0f, {0, yaw, 0}}, {1.0f, {0, yaw, 0}}};
}

// The rows serve both the making of the clips and their listing in the Animation, so a new row
// reaches both. A torso clip also needs its entry in AddTorsoLibrary and its field in
// AddAttackClipRows.
const std::vector<AttackClipRow>& AttackClipRows()
{
    const Vector3f armDown(0.0f, -kAttackArmHalfLength, 0.0f);
    const Vector3f inPlace(0.0f, 0.0f, 0.0f);
    // The three rest clips and the centre aim hold the same unturned pose under different names,
    // because the TorsoAim behaviour has a field for each.
    static const std::vector<AttackClipRow> rows = {
        {"Clips.TorsoAimRight", kAttackTorso, kAttackTorsoCentre, inPlace, kTorsoClipSeconds, kWrapLoop, TorsoHeld(kTorsoTurn), false},
        {"Clips.TorsoAimLeft", kAttackTorso, kAttackTorsoCentre, inPlace, kTorsoClipSeconds, kWrapLoop, TorsoHeld(-kTorsoTurn), false},
        {"Clips.TorsoAimCentre", kAttackTorso, kAttackTorsoCentre, inPlace, kTorsoClipSeconds, kWrapLoop, TorsoHeld(0.0f), false},
        {"Clips.TorsoRestRight", kAttackTorso, kAttackTorsoCentre, inPlace, kTorsoClipSeconds, kWrapLoop, TorsoHeld(0.0f), false},
        {"Clips.TorsoRestLeft", kAttackTorso, kAttackTorsoCentre, inPlace, kTorsoClipSeconds, kWrapLoop, TorsoHeld(0.0f), false},
        {"Clips.TorsoRestCentre", kAttackTorso, kAttackTorsoCentre, inPlace, kTorsoClipSeconds, kWrapLoop, TorsoHeld(0.0f), false},
        {"Clips.SwingForward", kAttackRightArm, kAttackRightShoulder, armDown, kGiantWeaponSwingClipSeconds,
         kWrapClampForever, kForwardSwing, true},
        {"Clips.SwingReverse", kAttackLeftArm, kAttackLeftShoulder, armDown, kGiantWeaponSwingClipSeconds,
         kWrapClampForever, kReverseSwing, true},
    };
    return rows;
}
} // namespace

void AddGiantAttackClips(GameBuildContext& context, const std::string& file)
{
    for (const AttackClipRow& row : AttackClipRows())
    {
        // The motion keeps a pointer to the row's poses; that holds because the table is static
        // and outlives the call.
        const GiantPartMotion motion = {row.part,        row.pivot,          row.centreFromPivot,
                                        row.seconds,     kAttackKeysPerClip, &row.poses};
        std::vector<std::pair<float, std::string>> events;
        if (row.endsSwing)
            events.emplace_back(kGiantSwingEndShare, context.Constant("ClipEvents.EndSwing"));
        // The first clip that cannot be made ends the run, leaving the later rows without assets;
        // AddAttackClipsToAnimation then fails the build at the first one it cannot find.
        if (AddGiantPartClip(context, file, context.Constant(row.clip), motion, row.wrapMode, events) == nullptr)
            return;
    }
}

// ---- The giant's parts ---------------------------------------------------------------------------------
namespace
{
// The zones lie beside the giant's path, right (forward) and left (reverse)
// of it, at the height of the units; a weapon collider hangs at its arm's end.
const Vector3f kForwardZoneCentre(7.0f, 1.5f, 3.0f);
const Vector3f kReverseZoneCentre(-7.0f, 1.5f, 3.0f);
// Full extents, not halves: the right zone covers x 3 to 11, y -0.5 to 3.5 and z -4 to 10, the
// left one x -11 to -3. The strip 3 to either side of the giant's middle belongs to neither.
const Vector3f kZoneSize(8.0f, 4.0f, 14.0f);
// In the arm's scaled space, unlike the size below: -0.4 * 2.6 puts the box 1.04 below the arm's
// centre. At 0.6 high it reaches down to 1.34, just past the arm's end at 1.3.
const Vector3f kWeaponColliderCentre(0.0f, -0.4f, 0.0f);
const Vector3f kWeaponColliderSize(1.5f, 0.6f, 1.5f);
// An animation layer, unrelated to the object layers that context.Layer answers.
const int kTorsoLayer = 1;

GamePlacement AttackLocal(const Vector3f& position)
{
    GamePlacement placement;
    placement.position = position;
    return placement;
}

// A null object is reported by its field and the remaining rows are still added, so one build
// shows every missing link. Callers can therefore pass on the results of failed steps unchecked.
void AddAttackRows(GameBuildContext& context, MonoBehaviour* behaviour,
                   std::initializer_list<std::pair<const char*, Object*>> rows)
{
    for (const auto& row : rows)
    {
        if (row.second == nullptr)
        {
            context.Fail(std::string("the giant's attack misses the object of its field ") + row.first);
            continue;
        }
        context.fields.Add(behaviour, FieldObjectReference(row.first, *row.second));
    }
}

// A trigger box on the giant's layer, child of the parent.
BoxCollider* AddAttackTrigger(GameBuildContext& context, const std::string& file, GameObject& parent, const char* name,
                              const Vector3f& position, const Vector3f& centre, const Vector3f& size)
{
    GameObject* holder = AddPlacedObject(context.build, file, name, AttackLocal(position));
    BoxCollider* box = AddGameComponent<BoxCollider>(context.build, file, holder);
    // The null travels on through the caller to AddAttackRows, which reports it under the field
    // that wanted the box.
    if (holder == nullptr || box == nullptr)
        return nullptr;
    MakeGameChild(parent, *holder);
    holder->SetLayer(context.Layer("Layers.Giant"));
    box->SetIsTrigger(true);
    box->SetCenter(centre);
    box->SetSize(size);
    return box;
}

MonoBehaviour* AddAttackZone(GameBuildContext& context, const std::string& file, GameObject& giant, const char* entry,
                             const Vector3f& position)
{
    const std::string name = context.Constant(entry);
    // The box is centred on its holder, so the position given is the middle of the zone.
    BoxCollider* box = AddAttackTrigger(context, file, giant, name.c_str(), position, Vector3f(0.0f, 0.0f, 0.0f), kZoneSize);
    return box != nullptr ? AddGameBehaviour(context, file, box->GetGameObjectPtr(), "TargetZone") : nullptr;
}

// The fields take the clips' names, not the clips: the same constants under which
// AddGiantAttackClips makes the assets. A dotted field name reaches a member inside aimClips or
// restClips.
void AddAttackClipRows(GameBuildContext& context, MonoBehaviour* torso, MonoBehaviour* swing)
{
    static const char* const kTorsoRows[][2] = {
        {"aimClips.right", "Clips.TorsoAimRight"},   {"aimClips.left", "Clips.TorsoAimLeft"},
        {"aimClips.centre", "Clips.TorsoAimCentre"}, {"restClips.right", "Clips.TorsoRestRight"},
        {"restClips.left", "Clips.TorsoRestLeft"},   {"restClips.centre", "Clips.TorsoRestCentre"}};
    for (const auto& row : kTorsoRows)
        context.fields.Add(torso, FieldString(row[0], context.Constant(row[1])));
    context.fields.Add(swing, FieldString("forwardClip", context.Constant("Clips.SwingForward")));
    context.fields.Add(swing, FieldString("reverseClip", context.Constant("Clips.SwingReverse")));
}

// The torso's six clips play on layer 1, above the strikes and swings, and
// act on the torso (the giant's spine) alone.
void AddTorsoLibrary(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    Transform* spine = GameTransformOf(FindGameChild(giant, kAttackTorso));
    // One library for the giant: the rage meter's strike entries may be in it already.
    MonoBehaviour* library = GiantAnimationLibrary(context, file, giant);
    if (spine == nullptr || library == nullptr)
    {
        context.Fail("the giant's torso clips need its torso and an AnimationLibrary");
        return;
    }
    static const char* const kTorsoClips[] = {"Clips.TorsoAimRight",  "Clips.TorsoAimLeft",  "Clips.TorsoAimCentre",
                                              "Clips.TorsoRestRight", "Clips.TorsoRestLeft", "Clips.TorsoRestCentre"};
    std::vector<std::vector<GameFieldRow>> entries;
    // The mixing transform limits each clip to the torso and what hangs below it. The arms and
    // head are children of the giant, not of the torso, so a swing can move an arm while the torso
    // aims.
    for (const char* clip : kTorsoClips)
        entries.push_back({FieldString("clipName", context.Constant(clip)), FieldFloat("speed", 1.0f),
                           FieldInt("layer", kTorsoLayer),
                           FieldRecordList("mixingTransforms", {{FieldObjectReference("transform", *spine),
                                                                 FieldBool("recursive", true)}})});
    context.fields.AddRecords(library, FieldRecordList("entries", std::move(entries)));
}

void AddAttackClipsToAnimation(GameBuildContext& context, Animation& animation)
{
    for (const AttackClipRow& row : AttackClipRows())
    {
        AnimationClip* clip = FindGameAsset<AnimationClip>(context.Constant(row.clip).c_str());
        if (clip == nullptr)
        {
            context.Fail("the giant's clip " + context.Constant(row.clip) + " is missing");
            return;
        }
        animation.GetAnimations().push_back(PPtr<AnimationClip>(clip));
    }
}
} // namespace

// Expects a giant from AddGiant with both aiming and combat on: the Animation and GiantCombat come
// with the combat, the TargetSelector with the aiming. The clips' assets must exist by now.
void AddGiantAttack(GameBuildContext& context, const std::string& file, GameObject& giant, GameObject& endA,
                    GameObject& endB)
{
    DemoDataBuild& build = context.build;
    Animation* animation = static_cast<Animation*>(FindComponentOfClass(giant, Animation::kClassID));
    GameObject* rightArm = FindGameChild(giant, kAttackRightArm);
    GameObject* leftArm = FindGameChild(giant, kAttackLeftArm);
    if (animation == nullptr || rightArm == nullptr || leftArm == nullptr)
    {
        context.Fail("the giant's attack needs the giant's combat and both arms");
        return;
    }
    AddAttackClipsToAnimation(context, *animation);
    // The arms' own space is scaled (0.6, 2.6, 0.6): the collider's box is given in it.
    const Vector3f armScale(0.6f, 2.6f, 0.6f);
    // Dividing undoes the scale the box inherits: 1.5 / 0.6 = 2.5 and 0.6 / 2.6 = 0.23 in the
    // arm's space come out as 1.5 and 0.6 again in the giant's.
    const Vector3f weaponSize(kWeaponColliderSize.x / armScale.x, kWeaponColliderSize.y / armScale.y,
                              kWeaponColliderSize.z / armScale.z);
    BoxCollider* forwardWeapon =
        AddAttackTrigger(context, file, *rightArm, "Swing Weapon Forward", kWeaponColliderCentre, Vector3f(), weaponSize);
    BoxCollider* reverseWeapon =
        AddAttackTrigger(context, file, *leftArm, "Swing Weapon Reverse", kWeaponColliderCentre, Vector3f(), weaponSize);
    // A weapon that was not made is passed over here and reported by the swing's rows below.
    for (BoxCollider* weapon : {forwardWeapon, reverseWeapon})
        if (weapon != nullptr)
            weapon->GetGameObject().SetTag(context.Tag("Tags.SecondHitter"));
    // The zones are children of the giant, not of its arms, so they go along with its walk and
    // turns but stay still during a swing.
    MonoBehaviour* forwardZone = AddAttackZone(context, file, giant, "Objects.SwingZoneForward", kForwardZoneCentre);
    MonoBehaviour* reverseZone = AddAttackZone(context, file, giant, "Objects.SwingZoneReverse", kReverseZoneCentre);

    // The marker is the giant's own, so that a clone of a giant template
    // measures against the clone; its ends stay the level's points.
    const std::string markerName = context.Constant("Objects.SwingMarker");
    GameObject* markerHolder = AddPlacedObject(build, file, markerName.c_str(), GamePlacement());
    if (markerHolder != nullptr)
        MakeGameChild(giant, *markerHolder);
    MonoBehaviour* marker = AddGameBehaviour(context, file, markerHolder, "SegmentMarker");
    AddAttackRows(context, marker,
                  {{"referenceTransform", GameTransformOf(&giant)},
                   {"endA", GameTransformOf(&endA)},
                   {"endB", GameTransformOf(&endB)}});

    // All three behaviours are added before their rows, because the input's rows refer to the
    // torso and the swing.
    MonoBehaviour* torso = AddGameBehaviour(context, file, &giant, "TorsoAim");
    MonoBehaviour* swing = AddGameBehaviour(context, file, &giant, "GiantSwing");
    MonoBehaviour* input = AddGameBehaviour(context, file, &giant, "AttackInput");
    // Null when the giant was made without aiming; the rows of both the swing and the input then
    // fail on their selector field.
    MonoBehaviour* selector = FindGameScript(&giant, "TargetSelector");
    AddAttackRows(context, torso, {{"torsoAnimation", animation}});
    AddAttackRows(context, swing,
                  {{"selector", selector},
                   {"swingAnimation", animation},
                   {"marker", marker},
                   {"reverseZone", reverseZone},
                   {"forwardZone", forwardZone},
                   {"forwardCollider", forwardWeapon},
                   {"reverseCollider", reverseWeapon}});
    AddAttackClipRows(context, torso, swing);
    AddTorsoLibrary(context, file, giant);
    AddAttackRows(context, input,
                  {{"body", GameTransformOf(&giant)},
                   {"selector", selector},
                   {"torso", torso},
                   {"combat", FindGameScript(&giant, "GiantCombat")},
                   {"swing", swing}});
}
