/*
 * Assembles a spawner from separate objects tied together by name, and optionally a start clip
 * that sets it off. The clip holds only events and plays on an Animation on the spawner's own
 * object, because animation events are delivered to the scripts of the object that plays them.
 */
#include "DataTools/DataBuilder/Game/GameSpawner.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"

const float kGiantSpawnSeconds = 0.1f;

// ---- Prefabs ---------------------------------------------------------------------------------------
GameObject* MakeGamePrefab(DemoDataBuild& build, const std::string& file, const char* holderName, GameObject& templateObject)
{
    GameObject* holder = AddPlacedObject(build, file, holderName, GamePlacement());
    if (holder == nullptr)
        return nullptr;
    // Only the holder is switched off. The template keeps its own active flag, so it sleeps in the
    // scene while a copy made outside the holder is active.
    holder->SetSelfActiveInternal(false);
    MakeGameChild(*holder, templateObject);
    return holder;
}

// ---- The start clip -----------------------------------------------------------------------------------
AnimationClip* AddGameEventClip(GameBuildContext& context, const std::string& file, const std::string& name,
                                float time, const std::string& message)
{
    AnimationClip* clip = context.build.Create<AnimationClip>();
    if (clip == nullptr)
    {
        context.Fail("the event clip " + name + " could not be made");
        return nullptr;
    }
    clip->SetName(name.c_str());
    AnimationEvent event;
    event.time = time;
    event.functionName = message;
    clip->AddEvent(event);
    clip->SetSampleRate(30);
    clip->EnsureMuscleClip();
    context.build.AddObject(file, *clip);
    return clip;
}

// ---- The spawner ------------------------------------------------------------------------------------
GameObject* AddGiantSpawner(GameBuildContext& context, const std::string& file, const GameSpawnerParts& parts)
{
    DemoDataBuild& build = context.build;
    GameObject* spawner = AddPlacedObject(build, file, parts.name.c_str(), GamePlacement());
    // The field below finds the point by this derived name, so spawner names must differ within a
    // scene.
    const std::string pointName = parts.name + " Point";
    AddPlacedObject(build, file, pointName.c_str(), parts.spawnPoint);
    if (spawner == nullptr)
        return nullptr;
    spawner->SetTag(context.Tag("Tags.Spawner"));
    MonoBehaviour* behaviour = AddGameBehaviour(context, file, spawner, "PrefabSpawner");
    if (!parts.prefab.empty())
        context.fields.Add(behaviour, FieldReference("prefab", parts.prefab, "GameObject"));
    context.fields.Add(behaviour, FieldReference("spawnPoint", pointName, "Transform"));
    if (!parts.startSegment.empty())
        context.fields.Add(behaviour, FieldReference("startSegment", parts.startSegment, "LevelSegment"));
    // Without a clip name the spawner gets no Animation at all.
    if (parts.startClip.empty())
        return spawner;
    AnimationClip* clip = AddGameEventClip(context, file, parts.startClip, kGiantSpawnSeconds,
                                           context.Constant(parts.startMessage));
    Animation* animation = AddGameComponent<Animation>(build, file, spawner);
    // The failure is recorded, but the spawner is still answered so that the caller can go on
    // building.
    if (clip == nullptr || animation == nullptr)
    {
        context.Fail("the spawner " + parts.name + " could not get its start clip");
        return spawner;
    }
    // The clip goes in twice: the list makes it known to the component, and the default clip is
    // what automatic play starts.
    animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
    animation->SetClip(PPtr<AnimationClip>(clip));
    animation->SetPlayAutomatically(true);
    return spawner;
}
