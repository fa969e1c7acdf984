// Sections: common parts; the sound scenes; the music scene; the animation library.
#include "DataTools/DataBuilder/Game/GameAudioTestScenes.h"

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
const char kAudioTestAssetsFile[] = "sharedassets0.assets";
const float kNever = 1e9f;

// The test sounds: distinct tones, so that a capture tells them apart.
const GameToneClipRow kTestClips[] = {
    {"TestBurst", 1, 0.1f, {440.0f}, {}, kNever, 0.5f, false},
    {"TestStereoTone", 2, 0.3f, {1000.0f}, {}, kNever, 0.5f, false},
    {"TestShortTone", 1, 0.1f, {660.0f}, {}, kNever, 0.5f, false},
    {"TestClipA", 1, 1.0f, {500.0f}, {}, kNever, 0.2f, false},
    {"TestClipB", 1, 1.0f, {600.0f}, {}, kNever, 0.2f, false},
    {"TestClipC", 1, 1.0f, {700.0f}, {}, kNever, 0.2f, false},
    // 440 Hz for a second and a half, then 880 Hz: where playback starts shows in the capture.
    {"TestTwoPart", 1, 2.0f, {440.0f}, {880.0f}, 1.5f, 0.5f, false},
    {"TestMusicA", 1, 1.0f, {500.0f}, {}, kNever, 0.2f, false},
    {"TestMusicB", 1, 1.0f, {700.0f}, {}, kNever, 0.2f, false},
};

// Every test clip with an asset of its own name (the test assets keep the defaults).
void AddTestSounds(GameBuildContext& context)
{
    if (FindGameAsset<AudioClip>(kTestClips[0].name) != nullptr)
        return;
    AddGameToneClips(context.build, kAudioTestAssetsFile, kTestClips, int(sizeof(kTestClips) / sizeof(kTestClips[0])));
    for (const GameToneClipRow& row : kTestClips)
        AddGameAudioAsset(context, kAudioTestAssetsFile, row.name, row.name);
}

GamePlacement AudioTestPlacement(const Vector3f& position)
{
    GamePlacement placement;
    placement.position = position;
    return placement;
}

// The scene's root and a main camera with the listener, looking down +z from the origin.
GameObject* AddListeningCamera(GameBuildContext& context, const std::string& file, const char* rootName)
{
    Camera* camera = AddTestSceneCamera(context, file, rootName, AudioTestPlacement(Vector3f(0.0f, 0.0f, -5.0f)),
                                        ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    GameObject* eye = camera != nullptr ? &camera->GetGameObject() : nullptr;
    AddGameListener(context.build, file, eye);
    return eye;
}

GameObject* AddTestObject(GameBuildContext& context, const std::string& file, const char* name)
{
    return AddPlacedObject(context.build, file, name, GamePlacement());
}

// An object with an AudioPlayer and a RandomSoundPlayer playing through it.
MonoBehaviour* AddRandomPlayer(GameBuildContext& context, const std::string& file, const char* name,
                               const char* assetName, std::vector<GameFieldRow> settings)
{
    GameObject* holder = AddTestObject(context, file, name);
    AddGameBehaviour(context, file, holder, "AudioPlayer");
    MonoBehaviour* player = AddGameBehaviour(context, file, holder, "RandomSoundPlayer");
    context.fields.Add(player, FieldReference("player", name, "AudioPlayer"));
    context.fields.Add(player, FieldReferenceList("assets", {{assetName, "AudioAsset"}}));
    for (GameFieldRow& row : settings)
        context.fields.Add(player, std::move(row));
    return player;
}
} // namespace

// ---- The sound scenes ---------------------------------------------------------------------------------
GameObject* BuildAudioPlayers(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddListeningCamera(context, file, "Audio Players Root");
    AddTestSounds(context);
    // An asset with nothing set: the builder stores its defaults.
    AddGameAudioAsset(context, kAudioTestAssetsFile, "TestDefaults", nullptr);
    AddGameBehaviour(context, file, AddTestObject(context, file, "Reference Player"), "AudioPlayer");
    AddGameBehaviour(context, file, AddTestObject(context, file, "Delayed Player"), "AudioPlayer");
    MonoBehaviour* probe = AddGameBehaviour(context, file, AddTestObject(context, file, "Probe"), "AudioPlayerProbe");
    context.fields.Add(probe, FieldReference("defaults", "TestDefaults", "AudioAsset"));
    context.fields.Add(probe, FieldReference("burst", "TestBurst", "AudioAsset"));
    context.fields.Add(probe, FieldReference("stereo", "TestStereoTone", "AudioAsset"));
    context.fields.Add(probe, FieldReference("shortTone", "TestShortTone", "AudioAsset"));
    context.fields.Add(probe, FieldReference("referencePlayer", "Reference Player", "AudioPlayer"));
    context.fields.Add(probe, FieldReference("delayedPlayer", "Delayed Player", "AudioPlayer"));
    return camera;
}

GameObject* BuildRandomSoundPlayers(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddListeningCamera(context, file, "Random Sound Players Root");
    AddTestSounds(context);
    // Two pairs that start one clip in the first frames, one pair allowing rapid repeats.
    AddRandomPlayer(context, file, "Twin A", "TestClipA", {});
    AddRandomPlayer(context, file, "Twin B", "TestClipA", {});
    AddRandomPlayer(context, file, "Rapid A", "TestClipB", {FieldBool("allowRapidRepeats", true)});
    AddRandomPlayer(context, file, "Rapid B", "TestClipB", {FieldBool("allowRapidRepeats", true)});
    AddRandomPlayer(context, file, "Chance Player", "TestClipC", {FieldFloat("chance", 0.0f), FieldBool("playOnStart", false)});
    // A random start range past the clip's length, on a player whose voice is a child: its own object has no source.
    GameObject* ranged = AddTestObject(context, file, "Start Range Player");
    GameObject* rangedVoice = AddTestObject(context, file, "Start Range Voice");
    if (ranged != nullptr && rangedVoice != nullptr)
        MakeGameChild(*ranged, *rangedVoice);
    AddGameBehaviour(context, file, rangedVoice, "AudioPlayer");
    MonoBehaviour* rangedPlayer = AddGameBehaviour(context, file, ranged, "RandomSoundPlayer");
    for (GameFieldRow row : {FieldReference("player", "Start Range Voice", "AudioPlayer"),
                             FieldReferenceList("assets", {{"TestTwoPart", "AudioAsset"}}),
                             FieldFloat("randomStartRange", 9.0f), FieldBool("playOnStart", false)})
        context.fields.Add(rangedPlayer, row);
    // Three random players on one object, each with a voice of its own below it, and the relay that cycles them.
    GameObject* cycler = AddTestObject(context, file, "Cycler");
    const char* const voices[] = {"Cycle Voice 1", "Cycle Voice 2", "Cycle Voice 3"};
    const char* const clips[] = {"TestClipA", "TestClipB", "TestClipC"};
    for (int i = 0; i < 3; ++i)
    {
        GameObject* voice = AddTestObject(context, file, voices[i]);
        if (cycler != nullptr && voice != nullptr)
            MakeGameChild(*cycler, *voice);
        AddGameBehaviour(context, file, voice, "AudioPlayer");
        MonoBehaviour* player = AddGameBehaviour(context, file, cycler, "RandomSoundPlayer");
        context.fields.Add(player, FieldReference("player", voices[i], "AudioPlayer"));
        context.fields.Add(player, FieldReferenceList("assets", {{clips[i], "AudioAsset"}}));
        context.fields.Add(player, FieldBool("playOnStart", false));
        context.fields.Add(player, FieldBool("allowRapidRepeats", true));
    }
    AddGameBehaviour(context, file, cycler, "CyclingSoundRelay");
    AddGameBehaviour(context, file, AddTestObject(context, file, "Probe"), "RandomSoundProbe");
    return camera;
}

// Every relay and trigger on an object with a voice of its own; a periodic
// trigger every half second; a targeted player with no armed giant.
GameObject* BuildSoundRelays(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddListeningCamera(context, file, "Sound Relays Root");
    AddTestSounds(context);
    const std::vector<GameFieldRow> played = {FieldBool("playOnStart", false), FieldBool("allowRapidRepeats", true)};
    for (const char* relay : {"SoundRelayA", "SoundRelayB", "SoundRelayC", "ChanceSoundRelay", "ReactionRelay",
                              "PeriodicSoundRelay"})
    {
        const std::string name = std::string(relay) + " Host";
        MonoBehaviour* player = AddRandomPlayer(context, file, name.c_str(), "TestShortTone", played);
        AddGameBehaviour(context, file, player != nullptr ? &player->GetGameObject() : nullptr, relay);
    }
    MonoBehaviour* trigger = AddGameBehaviour(context, file, AddTestObject(context, file, "Periodic Trigger"),
                                              "PeriodicRelayTrigger");
    for (GameFieldRow row : {FieldReference("relay", "PeriodicSoundRelay Host", "PeriodicSoundRelay"),
                             FieldFloat("minimumInterval", 0.5f), FieldFloat("maximumInterval", 0.5f)})
        context.fields.Add(trigger, row);
    // The trigger looks for the giant's spawner when it wakes; this one
    // spawns nothing, so the authored relay is the one fired.
    GameSpawnerParts spawner;
    spawner.name = "Relay Spawner";
    AddGiantSpawner(context, file, spawner);
    // The pairs and the asset trigger play through a player of their own object.
    for (const char* pairClass : {"SoundPair", "DualSoundTrigger"})
    {
        const std::string name = std::string(pairClass) + " Host";
        GameObject* holder = AddTestObject(context, file, name.c_str());
        AddGameBehaviour(context, file, holder, "AudioPlayer");
        MonoBehaviour* pair = AddGameBehaviour(context, file, holder, pairClass);
        for (GameFieldRow row : {FieldReference("player", name, "AudioPlayer"),
                                 FieldReference("firstAsset", "TestClipA", "AudioAsset"),
                                 FieldReference("secondAsset", "TestClipB", "AudioAsset")})
            context.fields.Add(pair, row);
    }
    GameObject* assetHost = AddTestObject(context, file, "AssetSoundTrigger Host");
    AddGameBehaviour(context, file, assetHost, "AudioPlayer");
    MonoBehaviour* assetTrigger = AddGameBehaviour(context, file, assetHost, "AssetSoundTrigger");
    context.fields.Add(assetTrigger, FieldReference("player", "AssetSoundTrigger Host", "AudioPlayer"));
    context.fields.Add(assetTrigger, FieldReference("asset", "TestClipC", "AudioAsset"));
    GameObject* targeted = AddTestObject(context, file, "Targeted Host");
    AddGameBehaviour(context, file, targeted, "AudioPlayer");
    MonoBehaviour* gated = AddGameBehaviour(context, file, targeted, "TargetedSoundPlayer");
    // Its plays in the probe's frame follow other players of the same clip: repeats allowed.
    for (GameFieldRow row : {FieldReference("player", "Targeted Host", "AudioPlayer"),
                             FieldReferenceList("assets", {{"TestShortTone", "AudioAsset"}}),
                             FieldBool("playOnStart", false), FieldBool("allowRapidRepeats", true)})
        context.fields.Add(gated, row);
    // The giant whose weapon mode gates it: a combat that never starts (it has none of its parts).
    if (GameObject* giant = AddTestObject(context, file, "Targeted Giant"))
    {
        giant->SetTag(context.Tag("Tags.Player"));
        if (MonoBehaviour* combat = AddGameBehaviour(context, file, giant, "GiantCombat"))
            combat->SetEnabled(false);
    }
    AddGameBehaviour(context, file, AddTestObject(context, file, "Probe"), "SoundRelayProbe");
    return camera;
}

GameObject* BuildAudioFade(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddListeningCamera(context, file, "Audio Fade Root");
    AddTestSounds(context);
    AddGameBehaviour(context, file, AddTestObject(context, file, "Fader"), "AudioPlayer");
    MonoBehaviour* probe = AddGameBehaviour(context, file, AddTestObject(context, file, "Probe"), "AudioFadeProbe");
    context.fields.Add(probe, FieldReference("fader", "Fader", "AudioPlayer"));
    context.fields.Add(probe, FieldReference("tone", "TestMusicA", "AudioAsset"));
    return camera;
}

// A sound trigger whose asset is unset, and a relay with no random sound player beside it.
GameObject* BuildAudioFailures(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddListeningCamera(context, file, "Audio Failures Root");
    GameObject* trigger = AddTestObject(context, file, "Silent Trigger");
    AddGameBehaviour(context, file, trigger, "AudioPlayer");
    MonoBehaviour* sound = AddGameBehaviour(context, file, trigger, "AssetSoundTrigger");
    context.fields.Add(sound, FieldReference("player", "Silent Trigger", "AudioPlayer"));
    AddGameBehaviour(context, file, AddTestObject(context, file, "Lonely Relay"), "SoundRelayA");
    AddGameBehaviour(context, file, AddTestObject(context, file, "Probe"), "FrameProbe");
    return camera;
}

// ---- The music scene ------------------------------------------------------------------------------------
GameObject* BuildMusicManager(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddListeningCamera(context, file, "Music Manager Root");
    AddTestSounds(context);
    MonoBehaviour* probe = AddGameBehaviour(context, file, AddTestObject(context, file, "Probe"), "MusicManagerProbe");
    context.fields.Add(probe, FieldReference("first", "TestMusicA", "AudioAsset"));
    context.fields.Add(probe, FieldReference("second", "TestMusicB", "AudioAsset"));
    return camera;
}

// ---- The animation library --------------------------------------------------------------------------------
namespace
{
const int kLibraryClipLoop = 2;

AnimationCurve BobCurve(float seconds)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(seconds * 0.5f, 1.0f));
    curve.AddKey(Keyframe(seconds, 0.0f));
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        curve.SmoothTangents(i, 0.0f);
    return curve;
}

// A looping clip of the length that bobs the objects at the paths up and down.
void AddBobClip(DemoDataBuild& build, const char* name, float seconds, std::initializer_list<const char*> paths)
{
    AnimationClip* clip = build.Create<AnimationClip>();
    if (clip == nullptr)
        return;
    clip->SetName(name);
    const AnimationCurve bob = BobCurve(seconds);
    const PPtr<MonoScript> noScript;
    for (const char* path : paths)
        clip->SetCurve(path, kTransformClassID, noScript, "m_LocalPosition.y", &bob);
    clip->SetSampleRate(30);
    clip->SetWrapMode(kLibraryClipLoop);
    clip->EnsureMuscleClip();
    build.AddObject(kAudioTestAssetsFile, *clip);
}

// An object with an Animation of the clips (the first played automatically) and an AnimationLibrary.
MonoBehaviour* AddCharacter(GameBuildContext& context, const std::string& file, const char* name,
                            std::initializer_list<const char*> clipNames)
{
    GameObject* character = AddTestObject(context, file, name);
    Animation* animation = AddGameComponent<Animation>(context.build, file, character);
    if (animation == nullptr)
        return nullptr;
    for (const char* clipName : clipNames)
    {
        AnimationClip* clip = FindGameAsset<AnimationClip>(clipName);
        if (clip == nullptr)
        {
            context.Fail(std::string("the test clip ") + clipName + " is missing");
            return nullptr;
        }
        animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
        if (animation->GetClipReference().GetInstanceID() == 0)
            animation->SetClip(PPtr<AnimationClip>(clip));
    }
    animation->SetPlayAutomatically(true);
    return AddGameBehaviour(context, file, character, "AnimationLibrary");
}

std::vector<GameFieldRow> TriggerRows(const char* function, const char* parameter, float time)
{
    return {FieldString("functionName", function), FieldString("stringParameter", parameter), FieldFloat("time", time)};
}
} // namespace

GameObject* BuildAnimationLibrary(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    DemoDataBuild& build = context.build;
    GameObject* camera = AddListeningCamera(context, file, "Animation Library Root");
    AddBobClip(build, "LibrarySwing", 1.0f, {""});
    AddBobClip(build, "LibraryCollide", 1.0f, {""});
    AddBobClip(build, "LibraryLong", 2.0f, {""});
    AddBobClip(build, "LibrarySlow", 1.0f, {""});
    AddBobClip(build, "LibraryStill", 1.0f, {""});
    AddBobClip(build, "LibraryLate", 1.0f, {""});
    AddBobClip(build, "LibraryLimbs", 1.0f, {"Exclusive Body/Exclusive Arm", "Exclusive Body/Exclusive Leg"});

    // Two characters sharing a clip whose trigger logs once a pass.
    for (const char* name : {"Character One", "Character Two"})
    {
        MonoBehaviour* library = AddCharacter(context, file, name, {"LibrarySwing"});
        AddGameBehaviour(context, file, library != nullptr ? &library->GetGameObject() : nullptr, "LibraryEventProbe");
        context.fields.Add(library, FieldRecordList("entries", {{FieldString("clipName", "LibrarySwing"),
                                                                 FieldFloat("speed", 1.0f),
                                                                 FieldRecordList("triggers", {TriggerRows("OnLibraryCue", "", 0.5f)})}}));
    }
    // Two triggers whose function names and parameters join to one text at one time.
    MonoBehaviour* collide = AddCharacter(context, file, "Collision Character", {"LibraryCollide"});
    AddGameBehaviour(context, file, collide != nullptr ? &collide->GetGameObject() : nullptr, "LibraryEventProbe");
    context.fields.Add(collide, FieldRecordList("entries", {{FieldString("clipName", "LibraryCollide"), FieldFloat("speed", 1.0f),
                                                             FieldRecordList("triggers", {TriggerRows("Cue", "dA", 0.25f),
                                                                                          TriggerRows("Cued", "A", 0.25f)})}}));
    // Speeds and lengths; the entries stored out of name order.
    MonoBehaviour* speeds = AddCharacter(context, file, "Speed Character", {"LibraryLong", "LibrarySlow", "LibraryStill"});
    context.fields.Add(speeds, FieldRecordList("entries", {{FieldString("clipName", "LibrarySlow"), FieldFloat("speed", 0.5f)},
                                                           {FieldString("clipName", "LibraryLong"), FieldFloat("speed", 2.0f)},
                                                           {FieldString("clipName", "LibraryStill"), FieldFloat("speed", 0.0f)}}));
    // A library of no entries.
    AddCharacter(context, file, "Empty Library Character", {"LibrarySlow"});
    // Arm and leg under a body; the exclusive list holds an unset item and the leg.
    MonoBehaviour* exclusive = AddCharacter(context, file, "Exclusive Character", {"LibraryLimbs"});
    GameObject* body = AddTestObject(context, file, "Exclusive Body");
    GameObject* arm = AddTestObject(context, file, "Exclusive Arm");
    GameObject* leg = AddTestObject(context, file, "Exclusive Leg");
    if (exclusive != nullptr && body != nullptr && arm != nullptr && leg != nullptr)
    {
        MakeGameChild(exclusive->GetGameObject(), *body);
        MakeGameChild(*body, *arm);
        MakeGameChild(*body, *leg);
    }
    context.fields.Add(exclusive, FieldReferenceList("transforms", {{"Exclusive Arm", "Transform"}, {"Exclusive Leg", "Transform"}}));
    context.fields.Add(exclusive, FieldRecordList("entries", {{FieldString("clipName", "LibraryLimbs"), FieldFloat("speed", 1.0f),
                                                               FieldBool("mixingIsInclusive", false),
                                                               FieldRecordList("mixingTransforms", {{FieldBool("recursive", true)},
                                                                                                    {FieldReference("transform", "Exclusive Leg", "Transform")}})}}));
    // A library that copies the speed character's entry of its one clip.
    MonoBehaviour* copy = AddCharacter(context, file, "Copy Character", {"LibraryLong"});
    context.fields.Add(copy, FieldRecordList("entries", {{FieldString("clipName", "LibraryLong"), FieldFloat("speed", 1.0f),
                                                          FieldFloat("lengthFactor", 0.5f)}}));

    MonoBehaviour* probe = AddGameBehaviour(context, file, AddTestObject(context, file, "Probe"), "AnimationLibraryProbe");
    context.fields.Add(probe, FieldReference("lateClip", "LibraryLate", "AnimationClip"));
    return camera;
}

// ---- Character animation sets, speed control and the speed animator ------------------------------------------
namespace
{
std::vector<GameFieldRow> ModeClipRow(const char* clipName, int mode)
{
    return {FieldString("clipName", clipName), FieldInt("mode", mode)};
}
} // namespace

GameObject* BuildAnimationSets(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddListeningCamera(context, file, "Animation Sets Root");
    AddBobClip(context.build, "SetsA", 1.0f, {""});
    AddBobClip(context.build, "SetsB", 1.0f, {""});
    AddBobClip(context.build, "SetsC", 1.0f, {""});
    // The cart's clips bob a wheel, not the cart whose speed is watched.
    for (const char* clip : {"CartSlow", "CartMedium", "CartFast"})
        AddBobClip(context.build, clip, 1.0f, {"Wheel"});
    // A clip of the cart's layer that only its probe plays: every cross-fade
    // of a band's clip fades it out, which counts the cross-fades.
    AddBobClip(context.build, "CartSentinel", 1.0f, {"Sentinel"});
    const int anyMode = 99;

    // An action whose every-mode clip comes before its mode-2 clip, a second
    // set of the same name, and an action only mode 1 serves.
    MonoBehaviour* library = AddCharacter(context, file, "Sets Character", {"SetsA", "SetsB", "SetsC"});
    GameObject* character = library != nullptr ? &library->GetGameObject() : nullptr;
    context.fields.Add(library, FieldRecordList("entries", {{FieldString("clipName", "SetsA"), FieldFloat("speed", 1.0f)},
                                                            {FieldString("clipName", "SetsB"), FieldFloat("speed", 1.0f)},
                                                            {FieldString("clipName", "SetsC"), FieldFloat("speed", 1.0f)}}));
    MonoBehaviour* sets = AddGameBehaviour(context, file, character, "CharacterAnimationSets");
    context.fields.Add(sets, FieldRecordList("sets", {{FieldString("actionName", "act"),
                                                       FieldRecordList("clips", {ModeClipRow("SetsA", anyMode), ModeClipRow("SetsB", 2)})},
                                                      {FieldString("actionName", "act"),
                                                       FieldRecordList("clips", {ModeClipRow("SetsC", anyMode)})},
                                                      {FieldString("actionName", "armed"),
                                                       FieldRecordList("clips", {ModeClipRow("SetsB", 1)})}}));
    // A global multiplier above the bound, and an item without a name.
    MonoBehaviour* speed = AddGameBehaviour(context, file, character, "AnimationSpeedController");
    context.fields.Add(speed, FieldFloat("globalMultiplier", 5.0f));
    context.fields.Add(speed, FieldRecordList("items", {{FieldString("actionName", "SetsC"), FieldFloat("multiplier", 1.0f)},
                                                        {FieldString("actionName", ""), FieldFloat("multiplier", 1.0f)}}));

    // A cart whose speed picks its clip; its target is left empty.
    MonoBehaviour* cartLibrary =
        AddCharacter(context, file, "Speed Cart", {"CartSlow", "CartMedium", "CartFast", "CartSentinel"});
    GameObject* cart = cartLibrary != nullptr ? &cartLibrary->GetGameObject() : nullptr;
    MonoBehaviour* animator = AddGameBehaviour(context, file, cart, "SpeedAnimator");
    context.fields.Add(animator, FieldString("slowClip", "CartSlow"));
    context.fields.Add(animator, FieldString("mediumClip", "CartMedium"));
    context.fields.Add(animator, FieldString("fastClip", "CartFast"));

    AddGameBehaviour(context, file, AddTestObject(context, file, "Probe"), "AnimationSetsProbe");
    return camera;
}
