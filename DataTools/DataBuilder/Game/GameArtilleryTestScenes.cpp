/*
 * Builds small scenes that exercise the artillery and the tossed units apart from the playable
 * level. Each builder places a camera, the objects of its cases and a probe or host behaviour, and
 * answers the camera's object, which is null when no camera could be made. Cases that share a
 * scene stand far apart along x so that they don't meet. The helpers wire objects by name, so a
 * shell, spawner or target has to carry exactly the name that its launcher, director or probe is
 * given.
 */
#include "DataTools/DataBuilder/Game/GameArtilleryTestScenes.h"

#include "DataTools/DataBuilder/Game/GameArtillery.h"
#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
// Where the director's and the salvo's launchers stand: 100 behind the
// target and as high as the director's aim point above it, so a shell's
// launch velocity tells exactly the point it was aimed at.
const Vector3f kArtilleryLauncherPoint(0.0f, 6.0f, -100.0f);
// Layer 22: what a tossed unit lands on besides the ground layers.
const int kArtilleryLandingLayer = 22;
// The salvo's clip and its audio asset both go into this file, apart from the scene file that
// refers to them.
const char kArtilleryTestAssetsFile[] = "sharedassets0.assets";
// A short blip heard anywhere: each salvo sound stands apart in the capture.
const char kArtilleryTestSalvoClip[] = "GameTestSalvo";
// The bombardment refers to the asset by this name; the asset in turn refers to the clip by the
// name above.
const char kArtilleryTestSalvoAsset[] = "TestSalvo";
// Both phases have the same 660 Hz tone and the switch falls at the clip's end, so the pitch
// doesn't change: 0.08 seconds at 44100 samples a second is 3528 frames of one tone.
const GameToneClipRow kArtilleryTestSalvoClips[] = {
    {kArtilleryTestSalvoClip, 1, 0.08f, {660.0f}, {660.0f}, 0.08f, 0.5f, false},
};

// Stands 20 up and 60 back, pitched 15 degrees down. The middle of the view falls by about 16 over
// those 60, so it crosses z = 0 at a height of about 4. The answer is the camera's object rather
// than the component, because callers hang a listener on it or return it as the scene's result.
GameObject* AddArtilleryCamera(GameBuildContext& context, const std::string& file, const char* rootName)
{
    Camera* camera = AddTestSceneCamera(context, file, rootName, GameAt(Vector3f(0.0f, 20.0f, -60.0f), Vector3f(15.0f, 0.0f, 0.0f)),
                                        ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

// The object is called "Probe" whatever its behaviour, so a scene should hold one. The behaviour
// is answered for callers that still have fields to fill.
MonoBehaviour* AddArtilleryProbe(GameBuildContext& context, const std::string& file, const char* probeClass)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), probeClass);
}

// Launchers "<prefix> 1" .. "<prefix> count" at one point, each firing the shell; their references.
std::vector<GameObjectReference> AddArtilleryLaunchers(GameBuildContext& context, const std::string& file,
                                              const std::string& prefix, int count, const Vector3f& at,
                                              const std::string& shell)
{
    // References are kept by name and class, in numbered order from 1, so the caller can hand the
    // same list to several directors.
    std::vector<GameObjectReference> launchers;
    for (int i = 1; i <= count; ++i)
    {
        const std::string name = prefix + " " + std::to_string(i);
        MonoBehaviour* launcher =
            AddGameBehaviour(context, file, AddPlacedObject(context.build, file, name.c_str(), GameAt(at)),
                             "ProjectileLauncher");
        // The shell is referenced by name alone, so it must be in the build under exactly this
        // name.
        context.fields.Add(launcher, FieldReferenceList("prefabs", {{shell, "GameObject"}}));
        launchers.push_back({name, "ProjectileLauncher"});
    }
    return launchers;
}

// A box collider of that top centre and size on the layer; answers its object.
GameObject* AddArtillerySlab(GameBuildContext& context, const std::string& file, const char* name, const Vector3f& top,
                    const Vector3f& size, int layer)
{
    // The caller gives the top face, while a box is placed by its centre, hence the shift by half
    // the height. A top at 0 with a height of 1 puts the centre at -0.5 and the box from -1 to 0.
    GameObject* slab = AddPlacedObject(context.build, file, name, GameAt(top - Vector3f(0.0f, size.y / 2.0f, 0.0f)));
    BoxCollider* box = slab != nullptr ? AddGameComponent<BoxCollider>(context.build, file, slab) : nullptr;
    // Covers both failures, as the box is null too when the slab is.
    if (box == nullptr)
        return nullptr;
    slab->SetLayer(layer);
    box->SetSize(size);
    return slab;
}

// Both references are by name, so several directors can share one spawner or one set of launchers,
// as the director scene does.
MonoBehaviour* AddArtilleryDirectorObject(GameBuildContext& context, const std::string& file, const char* name,
                           const std::string& spawner, const std::vector<GameObjectReference>& launchers)
{
    MonoBehaviour* director =
        AddGameBehaviour(context, file, AddPlacedObject(context.build, file, name, GamePlacement()), "ArtilleryDirector");
    context.fields.Add(director, FieldReference("spawner", spawner, "PrefabSpawner"));
    context.fields.Add(director, FieldReferenceList("launchers", launchers));
    return director;
}

// A tossed unit prefab of that name on the units' layer, landing on the ground layer.
void AddArtilleryTossTemplate(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                     const char* name, bool runs)
{
    // The collider sits on the scaled object itself and keeps its default unit size, so the scale
    // gives it 0.6 by 1.8 by 0.6. The origin is therefore in the middle of the unit, unlike the
    // tossed peasant, whose origin is at the feet.
    GameObject* unit = AddGameMeshObject(context.build, file, name, assets.cube, assets.backdrop,
                                         GameAt(Vector3f(), Vector3f(), Vector3f(0.6f, 1.8f, 0.6f)));
    BoxCollider* box = unit != nullptr ? AddGameComponent<BoxCollider>(context.build, file, unit) : nullptr;
    // A box implies a unit, so the unit can be dereferenced for its holder once the first test has
    // passed.
    if (box == nullptr || MakeGamePrefab(context.build, file, (std::string(name) + " Prefab").c_str(), *unit) == nullptr)
    {
        context.Fail(std::string("the tossed unit ") + name + " could not be made");
        return;
    }
    unit->SetLayer(context.Layer("Layers.Units"));
    box->SetIsTrigger(true);
    MonoBehaviour* tossed = AddGameBehaviour(context, file, unit, "TossedUnit");
    // A mask holding just the ground's bit; the landing layer 22 is deliberately not part of it,
    // so the ledge case doesn't pass through this field.
    context.fields.Add(tossed, FieldInt("groundLayers", 1 << context.Layer("Layers.Ground")));
    context.fields.Add(tossed, FieldBool("runAfterLanding", runs));
}
} // namespace

// ---- The scenes --------------------------------------------------------------------------------------
GameObject* BuildArtilleryDirector(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // Three directors are compared here: one with five launchers, one with the same launchers but
    // another spawner, and one with a single launcher on the first director's spawner.
    GameObject* camera = AddArtilleryCamera(context, file, "Artillery Director Root");
    // Serves as the prefab of both spawners, which find it by the name "Director Target".
    GameObject* target = AddGameMeshObject(context.build, file, "Director Target", assets.cube, assets.giantSkin,
                                           GameAt(Vector3f(), Vector3f(), Vector3f(2.0f, 5.0f, 2.0f)));
    if (target != nullptr)
        MakeGamePrefab(context.build, file, "Director Target Prefab", *target);
    // The spawners differ in name alone; which of them spawns is not settled by the data built
    // here.
    for (const char* name : {"Director Spawner", "Idle Spawner"})
    {
        GameSpawnerParts spawner;
        spawner.name = name;
        spawner.prefab = "Director Target";
        AddGiantSpawner(context, file, spawner);
    }
    // Shells that meet nothing: the probe reads their launch and lets them go.
    AddArtilleryShell(context, file, assets, "Director Shell", 0, "");
    const std::vector<GameObjectReference> launchers =
        AddArtilleryLaunchers(context, file, "Director Launcher", 5, kArtilleryLauncherPoint, "Director Shell");
    AddArtilleryDirectorObject(context, file, "Artillery Director", "Director Spawner", launchers);
    // Shares the launchers of the first director, so a shot from them on its account would be a
    // fault of the idle one.
    AddArtilleryDirectorObject(context, file, "Idle Director", "Idle Spawner", launchers);
    // A launcher of its own at the same point, so its shots can be told apart from those of the
    // group of five.
    const std::vector<GameObjectReference> lone =
        AddArtilleryLaunchers(context, file, "Lone Launcher", 1, kArtilleryLauncherPoint, "Director Shell");
    AddArtilleryDirectorObject(context, file, "Lone Director", "Director Spawner", lone);
    AddArtilleryProbe(context, file, "ArtilleryDirectorProbe");
    return camera;
}

// Holds four independent cases: the bombardment around x = 0, the explosion push at x = 100, the
// smoke trail at x = 0 with its launcher at z = -40, and the bare target at x = -200. The sound's
// clip and asset are made before the bombardment that refers to them.
GameObject* BuildArtillerySalvo(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    GameObject* camera = AddArtilleryCamera(context, file, "Artillery Salvo Root");
    // The listener goes on the camera's object so that the salvo sound can be heard at all.
    AddGameListener(build, file, camera);
    // The bombardment, with a short salvo sound.
    AddGameToneClips(build, kArtilleryTestAssetsFile, kArtilleryTestSalvoClips, 1);
    AddGameAudioAsset(context, kArtilleryTestAssetsFile, kArtilleryTestSalvoAsset, kArtilleryTestSalvoClip);
    AddArtilleryShell(context, file, assets, "Salvo Shell", 0, "");
    const std::vector<GameObjectReference> launchers =
        AddArtilleryLaunchers(context, file, "Salvo Launcher", 2, kArtilleryLauncherPoint, "Salvo Shell");
    std::vector<GameObjectReference> targets;
    for (int i = 1; i <= 2; ++i)
    {
        const std::string name = "Salvo Target " + std::to_string(i);
        // The targets are 10 to the left and 10 to the right at the launchers' own height of 6, so
        // the sideways part of a launch velocity tells which target was chosen.
        AddPlacedObject(build, file, name.c_str(), GameAt(Vector3f(i == 1 ? -10.0f : 10.0f, 6.0f, 0.0f)));
        targets.push_back({name, "Transform"});
    }
    GameObject* salvo = AddPlacedObject(build, file, "Bombardment", GameAt(kArtilleryLauncherPoint));
    MonoBehaviour* player = AddGameBehaviour(context, file, salvo, "AudioPlayer");
    MonoBehaviour* bombardment = AddGameBehaviour(context, file, salvo, "Bombardment");
    if (player != nullptr)
        context.fields.Add(bombardment, FieldObjectReference("player", *player));
    context.fields.Add(bombardment, FieldReference("salvoSound", kArtilleryTestSalvoAsset, "AudioAsset"));
    context.fields.Add(bombardment, FieldReferenceList("launchers", launchers));
    context.fields.Add(bombardment, FieldReferenceList("targets", targets));

    // The explosion push: three bodies under it, one beside it; none falls.
    GameObject* push = AddPlacedObject(build, file, "Push Holder", GameAt(Vector3f(100.0f, 0.0f, 0.0f)));
    // Not a child of the holder: its placement is in world space, 2 below the bodies.
    AddPlacedObject(build, file, "Push Centre", GameAt(Vector3f(100.0f, -2.0f, 0.0f)));
    const Vector3f bodies[] = {Vector3f(3.0f, 0.0f, 0.0f), Vector3f(-3.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 3.0f),
                               Vector3f(0.0f, 0.0f, -3.0f)};
    for (int i = 0; i < 4; ++i)
    {
        // Bodies 1 to 3 become the holder's children; the fourth stays outside under another name.
        const std::string name = i < 3 ? "Push Body " + std::to_string(i + 1) : std::string("Push Outsider");
        // A child's placement is local to the holder.
        const Vector3f at = i < 3 ? bodies[i] : Vector3f(100.0f, 0.0f, 0.0f) + bodies[i];
        // For the children the offset alone is enough, as the holder adds its 100: body 1 ends at
        // (103, 0, 0). The outsider ends at (100, 0, -3), as near the centre as the others, about
        // 3.6 away, and well inside the radius of 20. Its parent is thus what sets it apart, not
        // its distance.
        GameObject* body = AddPlacedObject(build, file, name.c_str(), GameAt(at));
        Rigidbody* rigidbody = body != nullptr ? AddGameComponent<Rigidbody>(build, file, body) : nullptr;
        // The holder is tested here as well, because it is dereferenced at the end of the loop. A
        // failure leaves the builder at once, so the later cases and the probe are not added.
        if (rigidbody == nullptr || AddGameComponent<BoxCollider>(build, file, body) == nullptr || push == nullptr)
        {
            context.Fail("the explosion push's bodies could not be made");
            return camera;
        }
        rigidbody->SetUseGravity(false);
        if (i < 3)
            MakeGameChild(*push, *body);
    }
    MonoBehaviour* pusher = AddGameBehaviour(context, file, push, "ExplosionPush");
    for (GameFieldRow row : {FieldReference("centre", "Push Centre", "Transform"), FieldFloat("force", 10.0f),
                             FieldFloat("radius", 20.0f)})
        context.fields.Add(pusher, row);

    // The trail: a shell that strikes a target-tagged box (no renderer) 40
    // ahead, in the middle of the camera's view.
    AddArtilleryShell(context, file, assets, "Trail Shell", ~0, "");
    // Starts at z = -40 and a height of 10. The target's box is 1 thick around z = 0, so its near
    // face is 39.5 ahead.
    AddArtilleryLaunchers(context, file, "Trail Launcher", 1, Vector3f(0.0f, 10.0f, -40.0f), "Trail Shell");
    // A top at 20 with a height of 40 makes the box reach from -20 to 20, which leaves room above
    // and below the shell's path.
    GameObject* box = AddArtillerySlab(context, file, "Trail Target", Vector3f(0.0f, 20.0f, 0.0f), Vector3f(20.0f, 40.0f, 1.0f), 0);
    if (box != nullptr)
        box->SetTag(context.Tag("Tags.Player"));

    // A target-tagged box without a damage receiver, struck by a shell whose shooter is an archer.
    GameObject* shooter = AddPlacedObject(build, file, "Bare Shooter", GamePlacement());
    // The shell's shooter reference asks for a UnitDescriptor on the object "Bare Shooter", so the
    // object needs this behaviour and not just the name.
    MonoBehaviour* descriptor = AddGameBehaviour(context, file, shooter, "UnitDescriptor");
    context.fields.Add(descriptor, FieldInt("unitType", 3));
    AddArtilleryShell(context, file, assets, "Bare Shell", ~0, "Bare Shooter");
    // The same geometry as the trail case, moved 200 along x; the boxes reach 10 to each side, so
    // neither shell comes near the other's target.
    AddArtilleryLaunchers(context, file, "Bare Launcher", 1, Vector3f(-200.0f, 10.0f, -40.0f), "Bare Shell");
    GameObject* bare = AddArtillerySlab(context, file, "Bare Target", Vector3f(-200.0f, 20.0f, 0.0f), Vector3f(20.0f, 40.0f, 1.0f), 0);
    if (bare != nullptr)
        bare->SetTag(context.Tag("Tags.Player"));
    AddArtilleryProbe(context, file, "ArtillerySalvoProbe");
    return camera;
}

// Each slab is 60 wide, so cases 100 apart leave gaps of 40 between them, and each runs from z =
// -25 to z = 75, which covers the stretch where the units land. The units themselves are templates
// that the probe is given by name.
GameObject* BuildTossedUnits(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    GameObject* camera = AddArtilleryCamera(context, file, "Tossed Units Root");
    // A tagged object with neither mesh nor collider: it can be found by its tag but doesn't stand
    // in a tossed unit's way.
    GameObject* giant = AddPlacedObject(build, file, "Toss Giant", GamePlacement());
    if (giant != nullptr)
        giant->SetTag(context.Tag("Tags.Player"));
    const int ground = context.Layer("Layers.Ground");
    // Cases stand 100 apart along x; each lands within 10 to 60 along z.
    AddArtillerySlab(context, file, "Toss Ground", Vector3f(0.0f, 0.0f, 25.0f), Vector3f(60.0f, 1.0f, 100.0f), ground);
    // This floor and the next differ by 2 in depth, with nothing at ground height above them, so
    // the depth of the fall is what the two cases vary.
    AddArtillerySlab(context, file, "Toss Near Floor", Vector3f(100.0f, -29.0f, 25.0f), Vector3f(60.0f, 1.0f, 100.0f), ground);
    AddArtillerySlab(context, file, "Toss Far Floor", Vector3f(200.0f, -31.0f, 25.0f), Vector3f(60.0f, 1.0f, 100.0f), ground);
    // Raised by 1 and on a layer outside the templates' groundLayers mask, so a landing here can't
    // come from that field.
    AddArtillerySlab(context, file, "Toss Ledge", Vector3f(300.0f, 1.0f, 25.0f), Vector3f(60.0f, 1.0f, 100.0f), kArtilleryLandingLayer);
    AddArtillerySlab(context, file, "Toss Roof Ground", Vector3f(400.0f, 0.0f, 25.0f), Vector3f(60.0f, 1.0f, 100.0f), ground);
    // The roof is half a unit thick with its top at 11, so its underside is 10.5 above the ground
    // slab. It is on the ground layer too, which makes both surfaces possible landings.
    AddArtillerySlab(context, file, "Toss Roof", Vector3f(400.0f, 11.0f, 25.0f), Vector3f(60.0f, 0.5f, 100.0f), ground);
    // The two templates are alike but for runAfterLanding, so a difference between them comes from
    // that flag.
    AddArtilleryTossTemplate(context, file, assets, "Lying Unit", false);
    AddArtilleryTossTemplate(context, file, assets, "Running Unit", true);
    MonoBehaviour* probe = AddArtilleryProbe(context, file, "TossProbe");
    context.fields.Add(probe, FieldReference("lying", "Lying Unit", "GameObject"));
    context.fields.Add(probe, FieldReference("running", "Running Unit", "GameObject"));
    return camera;
}

// The scene holds just a camera and the probe. The assets parameter is unnamed because nothing
// here is drawn, yet it stays so that the signature matches the other builders.
GameObject* BuildArtilleryLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddArtilleryCamera(context, file, "Artillery Level Root");
    AddArtilleryProbe(context, file, "ArtilleryLevelProbe");
    return camera;
}

GameObject* BuildArtilleryBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    GameObject* camera = AddArtilleryCamera(context, file, "Artillery Benchmark Root");
    // The top is at 0 and the box reaches 200 from the middle on each side.
    AddArtillerySlab(context, file, "Benchmark Ground", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(400.0f, 1.0f, 400.0f),
            context.Layer("Layers.Ground"));
    // Uses the same layer mask as the level's shells, so their ray casts test the same layers as
    // in play; no shooter is named.
    AddArtilleryShell(context, file, assets, "Benchmark Shell", ArtilleryShellLayers(context), "");
    MonoBehaviour* host = AddArtilleryProbe(context, file, "ArtilleryBenchmarkHost");
    context.fields.Add(host, FieldReference("shell", "Benchmark Shell", "GameObject"));
    return camera;
}
