/*
 * Builds the tower as a small hierarchy moved by one legacy animation clip. The clip turns the
 * bell by name and fires two events, which reach the behaviours on the tower because the Animation
 * component sits on that same object. Those behaviours are the shake trigger and a spawner whose
 * prefabs are two short-lived cubes kept under inactive holders. AddBellTower first makes the
 * pieces as separate objects, then checks them together, and joins and wires them after that.
 */
#include "DataTools/DataBuilder/Game/GameBellTower.h"

#include <cmath>

#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"

const char kBellTowerSwingClip[] = "BellTowerSwing";
// Half of kSwingSeconds, the moment the cosine in AddSwingClip reaches +25 degrees (i = 4 of 8, at
// 1.0 s). Changing the swing's length means changing this too, or the events fire away from the
// far end.
const float kBellSwingEndSeconds = 1.0f;

namespace
{
const int kWrapLoop = 2;
const float kSwingSeconds = 2.0f;
// The bell's lean at either end of its swing, in degrees about x.
const float kSwingDegrees = 25.0f;
// Less than one swing: a puff spawned at 1.0 s is gone at 2.5 s, before the next event at 3.0 s.
const float kDustLifetime = 1.5f;
// Serves both as the object's name and as the curves' path. The path is relative to the object
// holding the Animation, so the bell must stay a direct child of the tower.
const char kBellName[] = "Bell Tower Bell";

GamePlacement Placed(const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
{
    GamePlacement placement;
    placement.position = position;
    placement.scale = scale;
    return placement;
}

// Out to one side and back: -25 at the start, +25 at the swing's end, -25
// again at the loop; both events at the swing's end.
AnimationClip* AddSwingClip(GameBuildContext& context, const std::string& file)
{
    AnimationClip* clip = context.build.Create<AnimationClip>();
    if (clip == nullptr)
        return nullptr;
    clip->SetName(kBellTowerSwingClip);
    AnimationCurve x, w, zero;
    const int steps = 8;
    // Nine keys, a quarter of a second apart. The last, at 2.0 s, has the same lean as the first,
    // so the loop closes without a jump.
    for (int i = 0; i <= steps; ++i)
    {
        const float time = kSwingSeconds * float(i) / steps;
        const float degrees = -kSwingDegrees * std::cos(3.14159265f * 2.0f * float(i) / steps);
        // A quaternion about x is (sin(a/2), 0, 0, cos(a/2)), so the degrees are halved and turned
        // to radians in one step: 25 degrees gives about 0.218, hence x = 0.216 and w = 0.976.
        const float half = degrees * 3.14159265f / 360.0f;
        x.AddKey(Keyframe(time, std::sin(half)));
        w.AddKey(Keyframe(time, std::cos(half)));
    }
    // Runs after the keys are in, because a smoothed tangent is taken from a key's neighbours.
    for (AnimationCurve* curve : {&x, &w})
        for (int i = 0; i < curve->GetKeyCount(); ++i)
            curve->SmoothTangents(i, 0.0f);
    // A rotation is animated as four components, so y and z get a flat curve that spans the same
    // two seconds.
    zero.AddKey(Keyframe(0.0f, 0.0f));
    zero.AddKey(Keyframe(kSwingSeconds, 0.0f));
    const PPtr<MonoScript> noScript;
    clip->SetCurve(kBellName, kTransformClassID, noScript, "localRotation.x", &x);
    clip->SetCurve(kBellName, kTransformClassID, noScript, "localRotation.y", &zero);
    clip->SetCurve(kBellName, kTransformClassID, noScript, "localRotation.z", &zero);
    clip->SetCurve(kBellName, kTransformClassID, noScript, "localRotation.w", &w);
    for (const std::string& message : {context.Constant("Messages.Shake"), context.Constant("Messages.SpawnFirst")})
    {
        AnimationEvent event;
        event.time = kBellSwingEndSeconds;
        event.functionName = message;
        clip->AddEvent(event);
    }
    clip->SetSampleRate(30);
    clip->SetWrapMode(kWrapLoop);
    clip->EnsureMuscleClip();
    context.build.AddObject(file, *clip);
    return clip;
}

// A small cube that goes after its lifetime, under an inactive holder.
bool AddPrefab(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets, const char* name,
               const char* holder, Material* material, float size)
{
    GameObject* object = AddGameMeshObject(context.build, file, name, assets.cube, material,
                                           Placed(Vector3f(), Vector3f(size, size, size)));
    // The spawner's rows refer to the cube by its own name; the holder merely keeps the template
    // inactive in the level.
    if (object == nullptr || MakeGamePrefab(context.build, file, holder, *object) == nullptr)
        return false;
    MonoBehaviour* lifetime = AddGameBehaviour(context, file, object, "Lifetime");
    context.fields.Add(lifetime, FieldFloat("lifetime", kDustLifetime));
    return true;
}
} // namespace

void AddBellTower(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    AnimationClip* swing = AddSwingClip(context, file);
    GameObject* tower = AddPlacedObject(build, file, "Bell Tower", Placed(Vector3f(18.0f, 0.0f, 12.0f)));
    GameObject* body = AddGameMeshObject(build, file, "Bell Tower Body", assets.cube, assets.backdrop,
                                         Placed(Vector3f(0.0f, 4.0f, 0.0f), Vector3f(2.0f, 8.0f, 2.0f)));
    GameObject* bell = AddPlacedObject(build, file, kBellName, Placed(Vector3f(0.0f, 9.0f, 0.0f)));
    GameObject* cup = AddGameMeshObject(build, file, "Bell Tower Cup", assets.cube, assets.backdrop,
                                        Placed(Vector3f(0.0f, -1.0f, 0.0f), Vector3f(1.2f, 1.4f, 1.2f)));
    GameObject* dustPoint = AddPlacedObject(build, file, "Bell Tower Dust Point", Placed(Vector3f(0.0f, 0.2f, -1.6f)));
    GameObject* farPoint = AddPlacedObject(build, file, "Bell Tower Far Point", Placed(Vector3f(0.0f, 0.2f, 1.6f)));
    Animation* animation = AddGameComponent<Animation>(build, file, tower);
    const bool prefabs =
        AddPrefab(context, file, assets, "Dust Puff", "Dust Puff Prefab", assets.ground, 0.6f) &&
        AddPrefab(context, file, assets, "Bell Chip", "Bell Chip Prefab", assets.backdrop, 0.3f);
    // The joining below takes references, so a missing piece has to stop the work here. If the
    // first prefab fails, the second is not tried.
    if (swing == nullptr || body == nullptr || bell == nullptr || cup == nullptr || dustPoint == nullptr ||
        farPoint == nullptr || animation == nullptr || !prefabs)
    {
        context.Fail("the bell tower and its swing clip could not all be made");
        return;
    }
    // The placements above are offsets from the parent: the cup hangs 1 below the bell's pivot, so
    // turning the bell swings it.
    MakeGameChild(*tower, *body);
    MakeGameChild(*tower, *bell);
    MakeGameChild(*bell, *cup);
    MakeGameChild(*tower, *dustPoint);
    MakeGameChild(*tower, *farPoint);
    animation->GetAnimations().push_back(PPtr<AnimationClip>(swing));
    animation->SetClip(PPtr<AnimationClip>(swing));
    animation->SetPlayAutomatically(true);

    AddGameBehaviour(context, file, tower, "ShakeTrigger");
    // The rows name their objects, and names are looked up across the build's levels, so these
    // four have to stay unique.
    MonoBehaviour* spawner = AddGameBehaviour(context, file, tower, "PointSpawner");
    for (GameFieldRow row : {FieldReference("firstPrefab", "Dust Puff", "GameObject"),
                             FieldReference("secondPrefab", "Bell Chip", "GameObject"),
                             FieldReference("firstPoint", "Bell Tower Dust Point", "Transform"),
                             FieldReference("secondPoint", "Bell Tower Far Point", "Transform")})
        context.fields.Add(spawner, row);
}
