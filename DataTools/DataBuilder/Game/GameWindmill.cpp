/*
 * Makes the windmill's looping turn clip and the windmill that plays it. The clip is built first
 * and stored under a name; AddWindmill later looks it up by that name, assembles the tower, hub
 * and blades, and puts the animation and the sound behaviours together on the windmill's root. The
 * clip's curves reach the hub by its name, so the hub's name and its place directly under the root
 * must both hold for the sails to turn.
 */
#include "DataTools/DataBuilder/Game/GameWindmill.h"

#include <cmath>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"

// Serves as the clip's name, the key AddWindmill finds it by and the library entry's clipName, so
// all three stay in step.
const char kWindmillTurnClip[] = "WindmillTurn";

namespace
{
const int kWindmillWrapLoop = 2;
const float kTurnSeconds = 2.0f;
// Where in the turn the sails creak.
const float kCreakAt = 0.5f;
// Both the hub object's name and the path in the clip's curves; with two different names the
// curves would find no target.
const char kHubName[] = "Windmill Hub";

GamePlacement WindmillPlacement(const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
{
    GamePlacement placement;
    placement.position = position;
    placement.scale = scale;
    return placement;
}
} // namespace

// A full turn about the hub's z axis: keys every eighth of a turn.
void AddWindmillClip(DemoDataBuild& build, const std::string& file)
{
    AnimationClip* clip = build.Create<AnimationClip>();
    if (clip == nullptr)
        return;
    clip->SetName(kWindmillTurnClip);
    AnimationCurve z, w;
    const int steps = 8;
    for (int i = 0; i <= steps; ++i)
    {
        // A quaternion holds half the angle, so a full turn takes this from 0 to pi. At i = 2 the
        // time is 0.5 s and z and w are both about 0.707, a quarter turn. At i = 8 z is 0 and w is
        // -1, the same orientation as the first key's w of 1, so the loop closes without a jump.
        const float half = 3.14159265f * float(i) / steps;
        const float time = kTurnSeconds * float(i) / steps;
        z.AddKey(Keyframe(time, std::sin(half)));
        w.AddKey(Keyframe(time, std::cos(half)));
    }
    // Tangents depend on the neighbouring keys, so they are smoothed only after every key is in.
    for (AnimationCurve* curve : {&z, &w})
        for (int i = 0; i < curve->GetKeyCount(); ++i)
            curve->SmoothTangents(i, 0.0f);
    // The turn is about z alone, so x and y stay at zero, keyed over the same two seconds as the
    // other two curves.
    const AnimationCurve zero = [] {
        AnimationCurve flat;
        flat.AddKey(Keyframe(0.0f, 0.0f));
        flat.AddKey(Keyframe(kTurnSeconds, 0.0f));
        return flat;
    }();
    const PPtr<MonoScript> noScript;
    clip->SetCurve(kHubName, kTransformClassID, noScript, "localRotation.x", &zero);
    clip->SetCurve(kHubName, kTransformClassID, noScript, "localRotation.y", &zero);
    clip->SetCurve(kHubName, kTransformClassID, noScript, "localRotation.z", &z);
    clip->SetCurve(kHubName, kTransformClassID, noScript, "localRotation.w", &w);
    clip->SetSampleRate(30);
    clip->SetWrapMode(kWindmillWrapLoop);
    clip->EnsureMuscleClip();
    build.AddObject(file, *clip);
}

void AddWindmill(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    // AddWindmillClip must have run before this, or the lookup finds no clip and the windmill
    // fails below.
    AnimationClip* turn = FindGameAsset<AnimationClip>(kWindmillTurnClip);
    GameObject* windmill = AddPlacedObject(build, file, "Windmill", WindmillPlacement(Vector3f(-20.0f, 0.0f, 26.0f)));
    // Positions are relative to the parents given further down. The tower is 6 high and centred at
    // 3, so it stands on the ground with its top at the hub's height; the hub sits 1 in front of
    // its axis, which keeps the thin blades clear of the tower's front at 0.75.
    GameObject* tower = AddGameMeshObject(build, file, "Windmill Tower", assets.cube, assets.backdrop,
                                          WindmillPlacement(Vector3f(0.0f, 3.0f, 0.0f), Vector3f(1.5f, 6.0f, 1.5f)));
    GameObject* hub = AddPlacedObject(build, file, kHubName, WindmillPlacement(Vector3f(0.0f, 6.0f, -1.0f)));
    GameObject* bladeA = AddGameMeshObject(build, file, "Windmill Blade A", assets.cube, assets.ground,
                                           WindmillPlacement(Vector3f(), Vector3f(0.4f, 6.0f, 0.1f)));
    // The two blades are one bar upright and one across, both centred on the hub, so together they
    // make four sails.
    GameObject* bladeB = AddGameMeshObject(build, file, "Windmill Blade B", assets.cube, assets.ground,
                                           WindmillPlacement(Vector3f(), Vector3f(6.0f, 0.4f, 0.1f)));
    Animation* animation = AddGameComponent<Animation>(build, file, windmill);
    if (turn == nullptr || tower == nullptr || hub == nullptr || bladeA == nullptr || bladeB == nullptr ||
        animation == nullptr)
    {
        context.Fail("the windmill and its turn clip could not all be made");
        return;
    }
    MakeGameChild(*windmill, *tower);
    MakeGameChild(*windmill, *hub);
    MakeGameChild(*hub, *bladeA);
    MakeGameChild(*hub, *bladeB);
    // The clip goes in the list and is also set as the default, which is the one that automatic
    // play starts.
    animation->GetAnimations().push_back(PPtr<AnimationClip>(turn));
    animation->SetClip(PPtr<AnimationClip>(turn));
    animation->SetPlayAutomatically(true);

    MonoBehaviour* player = AddGameBehaviour(context, file, windmill, "AudioPlayer");
    MonoBehaviour* creak = AddGameBehaviour(context, file, windmill, "RandomSoundPlayer");
    // Animation events are delivered to behaviours on the Animation's own object, so the relay has
    // to sit on the root and not on the hub.
    AddGameBehaviour(context, file, windmill, "SoundRelayA");
    MonoBehaviour* library = AddGameBehaviour(context, file, windmill, "AnimationLibrary");
    (void)player;
    // The reference names an object and a component type, so it relies on the AudioPlayer added to
    // the windmill above.
    context.fields.Add(creak, FieldReference("player", "Windmill", "AudioPlayer"));
    context.fields.Add(creak, FieldReferenceList("assets", {{kWindmillCreakAsset, "AudioAsset"}}));
    // Nothing sounds at the start; the creak waits for the clip's trigger.
    context.fields.Add(creak, FieldBool("playOnStart", false));
    // The trigger's function name is read from the game's constants, so it follows any change made
    // there.
    const std::string message = context.Constant("Messages.SoundA");
    context.fields.Add(library, FieldRecordList("entries", {{FieldString("clipName", kWindmillTurnClip),
                                                             FieldFloat("speed", 1.0f),
                                                             FieldRecordList("triggers", {{FieldString("functionName", message),
                                                                                           FieldFloat("time", kCreakAt)}})}}));
}
