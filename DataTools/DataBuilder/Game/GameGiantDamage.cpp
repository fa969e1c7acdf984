/*
 * Makes the giant's reaction to being hurt as scene data: a short torso lean, a hurt sound, and
 * the parts on the giant that receive damage and reach weapons lying ahead of it. The assets come
 * first, since AddGiantDamage looks the lean clip up by name. AddGiantCombat calls AddGiantDamage
 * as its last step, when the Animation and GiantCombat it searches for are already on the giant;
 * the AnimationLibrary must be there too.
 */
#include "DataTools/DataBuilder/Game/GameGiantDamage.h"

#include <cmath>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Mono/MonoBehaviour.h"

const char kGiantHurtAsset[] = "GiantHurtSound";
const float kGiantHitReactionSeconds = 0.5f;

// ---- Shared assets -------------------------------------------------------------------------------
namespace
{
const char kHurtClip[] = "GameGiantHurt";
// A short falling grunt, heard wherever the giant stands.
const GameToneClipRow kHurtRows[] = {{kHurtClip, 1, 0.3f, {320.0f}, {180.0f}, 0.1f, 0.4f, false}};
const char kReactionTorso[] = "Giant Torso";
// How far the torso leans back at the reaction's height, in degrees.
const float kReactionLean = -14.0f;

void AddHitReactionClip(GameBuildContext& context, const std::string& file)
{
    AnimationClip* clip = context.build.Create<AnimationClip>();
    const std::string name = context.Constant("Clips.HitReaction");
    // AddGiantDamage finds the clip by this same constant, so a clip without a name is refused
    // here.
    if (clip == nullptr || name.empty())
    {
        context.Fail("the giant's hit-reaction clip could not be made");
        return;
    }
    clip->SetName(name.c_str());
    // A lean about x out and back: only the x and w components move.
    const float half = kReactionLean * 0.5f * (kPI / 180.0f);
    AnimationCurve x;
    AnimationCurve w;
    // The lean peaks at 0.4 of the length: 0.2 s out, then a slower 0.3 s back to rest.
    const float times[3] = {0.0f, kGiantHitReactionSeconds * 0.4f, kGiantHitReactionSeconds};
    // A quaternion holds the sine and cosine of half the turn. The lean of -14 degrees gives a
    // half angle of -7, so x peaks near -0.122 while w dips to about 0.993; at rest they are 0 and
    // 1.
    const float angles[3] = {0.0f, half, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        x.AddKey(Keyframe(times[i], std::sin(angles[i])));
        w.AddKey(Keyframe(times[i], std::cos(angles[i])));
    }
    // Smoothing works from a key's neighbours, so it waits until all the keys are in. Both curves
    // have the same three keys, so one count serves for both.
    for (int i = 0; i < x.GetKeyCount(); ++i)
    {
        x.SmoothTangents(i, 0.0f);
        w.SmoothTangents(i, 0.0f);
    }
    // y and z are held at 0 over the whole length, so that the clip sets a complete rotation.
    AnimationCurve still;
    still.AddKey(Keyframe(0.0f, 0.0f));
    still.AddKey(Keyframe(kGiantHitReactionSeconds, 0.0f));
    const PPtr<MonoScript> noScript;
    // The path is relative to the object with the Animation, the giant itself. The torso must be
    // its direct child under exactly this name, or the curves move nothing.
    clip->SetCurve(kReactionTorso, kTransformClassID, noScript, "localRotation.x", &x);
    clip->SetCurve(kReactionTorso, kTransformClassID, noScript, "localRotation.y", &still);
    clip->SetCurve(kReactionTorso, kTransformClassID, noScript, "localRotation.z", &still);
    clip->SetCurve(kReactionTorso, kTransformClassID, noScript, "localRotation.w", &w);
    // At 30 samples a second the clip spans 15 frames, and its peak at 0.2 s falls on frame 6.
    clip->SetSampleRate(30);
    clip->EnsureMuscleClip();
    context.build.AddObject(file, *clip);
}
} // namespace

void AddGiantDamageAssets(GameBuildContext& context, const std::string& file)
{
    AddHitReactionClip(context, file);
    AddGameToneClips(context.build, file, kHurtRows, int(sizeof(kHurtRows) / sizeof(kHurtRows[0])));
    // The audio asset and the tone clip have separate names; the sound's field row refers to the
    // asset's.
    AddGameAudioAsset(context, file, kGiantHurtAsset, kHurtClip);
}

// ---- The giant's parts -----------------------------------------------------------------------------
namespace
{
// Where the giant is hurt: the middle of its torso, a little to the front.
const Vector3f kChestPosition(0.0f, 3.4f, 0.6f);
// The volume in front of the giant in which it reaches the weapons lying in the level.
const Vector3f kPickUpVolumeCentre(0.0f, 1.5f, 2.5f);
const Vector3f kPickUpVolumeSize(5.0f, 3.0f, 5.0f);

GameObject* AddDamageChild(GameBuildContext& context, const std::string& file, GameObject& giant, const char* name,
                     const Vector3f& position)
{
    GamePlacement placement;
    placement.position = position;
    GameObject* child = AddPlacedObject(context.build, file, name, placement);
    if (child != nullptr)
        MakeGameChild(giant, *child);
    // Null when the object could not be made; callers check for it.
    return child;
}

// The hurt sound on the giant's own object, where its ReactionRelay finds it.
void AddDamageHurtSound(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    MonoBehaviour* player = AddGameBehaviour(context, file, &giant, "AudioPlayer");
    MonoBehaviour* sound = AddGameBehaviour(context, file, &giant, "RandomSoundPlayer");
    if (player == nullptr || sound == nullptr)
        return;
    // The player is a component on the same giant and is linked directly, while the sound is an
    // asset and is linked by name.
    context.fields.Add(sound, FieldObjectReference("player", *player));
    context.fields.Add(sound, FieldReferenceList("assets", {{kGiantHurtAsset, "AudioAsset"}}));
    context.fields.Add(sound, FieldBool("playOnStart", false));
}

void AddDamagePickUpVolume(GameBuildContext& context, const std::string& file, GameObject& giant, MonoBehaviour& combat)
{
    GameObject* volume = AddDamageChild(context, file, giant, "Pick-up Volume", Vector3f(0.0f, 0.0f, 0.0f));
    BoxCollider* box = AddGameComponent<BoxCollider>(context.build, file, volume);
    MonoBehaviour* trigger = AddGameBehaviour(context, file, volume, "PickUpTrigger");
    if (volume == nullptr || box == nullptr || trigger == nullptr)
        return;
    volume->SetLayer(context.Layer("Layers.Giant"));
    box->SetIsTrigger(true);
    // A body of its own: as a shape of the giant's body, a unit inside the
    // volume would already touch that body when the hit box swept it.
    if (Rigidbody* body = AddGameComponent<Rigidbody>(context.build, file, volume))
    {
        // Kinematic and without gravity, the volume is carried along by the giant instead of
        // falling away from it.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    // The object sits at the giant's origin and the box carries the offset: 2.5 to either side,
    // from the ground to 3 up, and from the giant's centre to 5 ahead.
    box->SetCenter(kPickUpVolumeCentre);
    box->SetSize(kPickUpVolumeSize);
    context.fields.Add(trigger, FieldObjectReference("combat", combat));
}
} // namespace

void AddGiantDamage(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    Animation* animation = FindComponent<Animation>(giant);
    MonoBehaviour* library = FindGameScript(&giant, "AnimationLibrary");
    MonoBehaviour* combat = FindGameScript(&giant, "GiantCombat");
    AnimationClip* clip = FindGameAsset<AnimationClip>(context.Constant("Clips.HitReaction").c_str());
    GameObject* chest = AddDamageChild(context, file, giant, "Chest", kChestPosition);
    // One missing piece stops the rest, though a chest already made stays on the giant.
    if (animation == nullptr || library == nullptr || combat == nullptr || clip == nullptr || chest == nullptr)
    {
        context.Fail("the giant's damage receiver needs its combat, animation library and reaction clip");
        return;
    }
    // The reaction joins the combat clips in the same Animation, after them, so their places in
    // the list do not shift.
    animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
    AddDamageHurtSound(context, file, giant);
    AddGameBehaviour(context, file, &giant, "ReactionRelay");
    MonoBehaviour* receiver = AddGameBehaviour(context, file, &giant, "DamageReceiver");
    // Without a receiver the pick-up volume is left out too; the sound and the relay remain.
    if (receiver == nullptr)
        return;
    context.fields.Add(receiver, FieldObjectReference("damagePoint", *FindComponent<Transform>(*chest)));
    context.fields.Add(receiver, FieldObjectReference("animationLibrary", *library));
    context.fields.Add(receiver, FieldObjectReference("reactionAnimation", *animation));
    AddDamagePickUpVolume(context, file, giant, *combat);
}
