/*
 * Builds the defenders' artillery as scene data: objects are placed, given engine components and
 * script behaviours, and the behaviours' values are queued as rows in context.fields.
 * AddLevelArtillery drives the rest: each tower makes its own shell, the shell makes its trail and
 * impact, and the launchers' names are collected for the director and the bombardment. Parts refer
 * to one another mostly by object name, so the suffixes " Shell", " Launcher" and " Trail" must
 * agree where an object is made and where it is referenced. Failures go to context.Fail, and the
 * sounds from AddArtillerySounds must be in the build for the salvo's asset name to mean anything.
 */
#include "DataTools/DataBuilder/Game/GameArtillery.h"

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GamePeasants.h"
#include "DataTools/DataBuilder/Game/GameSpawner.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Graphics/ParticleSystem/EllipsoidParticleEmitter.h"
#include "Runtime/Graphics/ParticleSystem/ParticleAnimator.h"
#include "Runtime/Graphics/ParticleSystem/ParticleRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Material.h"

// ---- Shared assets -------------------------------------------------------------------------------
const char kArtillerySalvoAsset[] = "ArtillerySalvo";

namespace
{
// The row below and the audio asset both use this name; the asset finds its clip by it.
const char kArtillerySalvoClip[] = "GameArtillerySalvo";
// A low boom that drops: the guns' report, heard in the world.
const GameToneClipRow kArtillerySalvoClips[] = {
    {kArtillerySalvoClip, 1, 0.5f, {110.0f, 165.0f}, {70.0f}, 0.12f, 0.5f, true},
};
} // namespace

// Makes the tone clip first and then the audio asset that points to it by name. AddLevelArtillery
// refers to the asset, not to the clip.
void AddArtillerySounds(GameBuildContext& context, const std::string& file)
{
    AddGameToneClips(context.build, file, kArtillerySalvoClips, int(sizeof(kArtillerySalvoClips) / sizeof(kArtillerySalvoClips[0])));
    AddGameAudioAsset(context, file, kArtillerySalvoAsset, kArtillerySalvoClip, {FieldFloat("maxDistance", 200.0f)});
}

// ---- Parts ------------------------------------------------------------------------------------------
namespace
{
const int kArtilleryTowerUnitType = 7;
// Used three times in AddArtilleryTower: for the body's size, for its centre and for the
// launcher's height, so a change moves them together.
const float kArtilleryTowerHeight = 8.0f;
const float kArtilleryShellSize = 0.5f;
const float kArtilleryImpactSeconds = 1.5f;

// Wraps a finished object through MakeGamePrefab. It takes the name as a std::string so that
// callers can pass a joined name, and callers treat a null answer as a failure.
GameObject* AddArtilleryPrefabHolder(GameBuildContext& context, const std::string& file, const std::string& name,
                            GameObject& prefab)
{
    return MakeGamePrefab(context.build, file, name.c_str(), prefab);
}

// Grey puffs that rise a little and fade, left in the world where the shell was.
bool AddArtilleryShellTrail(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                   GameObject& shell, const std::string& name)
{
    DemoDataBuild& build = context.build;
    GameObject* trail = AddPlacedObject(build, file, name.c_str(), GamePlacement());
    if (trail == nullptr)
        return false;
    MakeGameChild(shell, *trail);
    EllipsoidParticleEmitter* emitter = AddGameComponent<EllipsoidParticleEmitter>(build, file, trail);
    ParticleAnimator* animator = AddGameComponent<ParticleAnimator>(build, file, trail);
    ParticleRenderer* renderer = AddGameComponent<ParticleRenderer>(build, file, trail);
    // One check serves the three components, so no setter below runs on a missing one.
    if (emitter == nullptr || animator == nullptr || renderer == nullptr)
        return false;
    // In world space a puff stays where it was emitted; in local space the whole trail would move
    // along with the shell.
    emitter->SetUseWorldSpace(true);
    emitter->SetEllipsoid(Vector3f(0.1f, 0.1f, 0.1f));
    // At 30 to 40 puffs a second, each living 0.8 to 1.2 seconds, about 24 to 48 puffs hang behind
    // one shell at a time.
    emitter->SetEmission(30.0f, 40.0f);
    emitter->SetMinEnergy(0.8f);
    emitter->SetMaxEnergy(1.2f);
    emitter->SetMinSize(0.4f);
    emitter->SetMaxSize(0.7f);
    emitter->SetWorldVelocity(Vector3f(0.0f, 0.5f, 0.0f));
    emitter->SetRndVelocity(Vector3f(0.3f, 0.3f, 0.3f));
    // The puffs take none of the shell's speed; otherwise they would fly after it instead of
    // marking its path.
    emitter->SetEmitterVelocityScale(0.0f);
    animator->damping = 0.8f;
    // The slot has to exist before material 0 can be set. Without a ground material the trail is
    // still made and counts as a success.
    renderer->SetMaterialCount(1);
    if (assets.ground != nullptr)
        renderer->SetMaterial(PPtr<Material>(assets.ground), 0);
    return true;
}
} // namespace

int ArtilleryShellLayers(GameBuildContext& context)
{
    // A bit mask, not a layer number: 1 is the bit of layer 0. Were the ground on layer 8 and the
    // units on layer 9, the result would be 1 + 256 + 512 = 769.
    return 1 | (1 << context.Layer("Layers.Ground")) | (1 << context.Layer("Layers.Units"));
}

// Makes the impact and the shell, puts each under its own holder, hangs the trail on the shell and
// then adds the behaviours. The layers argument is a mask: 0 lets the shell's ray meet nothing and
// ~0 lets it meet every layer. On failure it reports and answers null, and objects made up to then
// stay in the build.
GameObject* AddArtilleryShell(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                              const std::string& name, int layers, const std::string& shooterName)
{
    DemoDataBuild& build = context.build;
    const std::string impactName = name + " Impact";
    GameObject* impact = AddGameMeshObject(build, file, impactName.c_str(), assets.cube, assets.ground,
                                           GameAt(Vector3f(), Vector3f(), Vector3f(1.5f, 1.5f, 1.5f)));
    GameObject* shell = AddGameMeshObject(build, file, name.c_str(), assets.cube, assets.backdrop,
                                          GameAt(Vector3f(), Vector3f(), Vector3f(kArtilleryShellSize, kArtilleryShellSize, kArtilleryShellSize)));
    // The order matters: both null tests come before the objects are dereferenced for their
    // holders and the trail.
    if (impact == nullptr || shell == nullptr || AddArtilleryPrefabHolder(context, file, impactName + " Prefab", *impact) == nullptr ||
        AddArtilleryPrefabHolder(context, file, name + " Prefab", *shell) == nullptr ||
        !AddArtilleryShellTrail(context, file, assets, *shell, name + " Trail"))
    {
        context.Fail("the artillery shell " + name + " could not be made");
        return nullptr;
    }
    // The lifetime sits on the impact, not on the shell, so it is the puff that goes after 1.5
    // seconds.
    MonoBehaviour* lifetime = AddGameBehaviour(context, file, impact, "Lifetime");
    context.fields.Add(lifetime, FieldFloat("lifetime", kArtilleryImpactSeconds));
    MonoBehaviour* projectile = AddGameBehaviour(context, file, shell, "Projectile");
    // The impact is referenced through its pointer, while the trail is looked up by the name given
    // to AddArtilleryShellTrail above; the two spellings must stay the same.
    for (GameFieldRow row : {FieldBool("raycastCollisions", true), FieldInt("collisionLayers", layers),
                             FieldObjectReference("impactPrefab", *impact),
                             FieldReference("trail", name + " Trail", "ParticleEmitter")})
        context.fields.Add(projectile, row);
    // Without a shooter's name no row is added, which leaves the field at the script's own
    // default.
    if (!shooterName.empty())
        context.fields.Add(projectile, FieldReference("shooter", shooterName, "UnitDescriptor"));
    return shell;
}

// Builds the tower's root with a body and a launcher as children, then the shell that names the
// tower as its shooter. The answer is the launcher's behaviour, or null when one of the three
// objects is missing; AddLevelArtillery lists a tower's launcher by that answer.
MonoBehaviour* AddArtilleryTower(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                                 const std::string& name, const GamePlacement& placement)
{
    DemoDataBuild& build = context.build;
    GameObject* tower = AddPlacedObject(build, file, name.c_str(), placement);
    // Placed relative to the tower: a centre at 4 with a height of 8 makes the body reach from 0
    // to 8, so the tower's origin is at its foot.
    GameObject* body = AddGameMeshObject(build, file, (name + " Body").c_str(), assets.cube, assets.backdrop,
                                         GameAt(Vector3f(0.0f, kArtilleryTowerHeight / 2.0f, 0.0f), Vector3f(),
                                                Vector3f(2.5f, kArtilleryTowerHeight, 2.5f)));
    // One above the roof, at 9, which keeps the launch point clear of the body's cube.
    GameObject* top = AddPlacedObject(build, file, (name + " Launcher").c_str(),
                                      GameAt(Vector3f(0.0f, kArtilleryTowerHeight + 1.0f, 0.0f)));
    if (tower == nullptr || body == nullptr || top == nullptr)
    {
        context.Fail("the artillery tower " + name + " could not be made");
        return nullptr;
    }
    MakeGameChild(*tower, *body);
    MakeGameChild(*tower, *top);
    MonoBehaviour* descriptor = AddGameBehaviour(context, file, tower, "UnitDescriptor");
    context.fields.Add(descriptor, FieldInt("unitType", kArtilleryTowerUnitType));
    // The tower's own name is passed as the shooter, so the shell's reference leads to the
    // UnitDescriptor added to the tower just above.
    GameObject* shell = AddArtilleryShell(context, file, assets, name + " Shell", ArtilleryShellLayers(context), name);
    MonoBehaviour* launcher = AddGameBehaviour(context, file, top, "ProjectileLauncher");
    // A failed shell has already been reported by AddArtilleryShell; the launcher is then answered
    // without prefabs.
    if (shell != nullptr)
        context.fields.Add(launcher, FieldReferenceList("prefabs", {{name + " Shell", "GameObject", shell}}));
    return launcher;
}

void AddGiantShellBox(GameBuildContext& context, const std::string& file, GameObject& giant)
{
    BoxCollider* box = AddGameComponent<BoxCollider>(context.build, file, &giant);
    if (box == nullptr)
    {
        context.Fail("the giant's shell box could not be made");
        return;
    }
    // A trigger: it stops nothing, and a ray still meets it.
    box->SetIsTrigger(true);
    // Centre and size are in the giant's local space, so its scale applies to them too. Unscaled,
    // the box reaches from 0 to 7 in height, 1.8 to each side and 1.2 to the front and back.
    box->SetCenter(Vector3f(0.0f, 3.5f, 0.0f));
    box->SetSize(Vector3f(3.6f, 7.0f, 2.4f));
}

// The root carries the collider, the layer and the TossedUnit, and the visible cube is a plain
// child. The root's origin is at the feet: body and collider are both centred at 0.9 with a height
// of 1.8, so they cover 0 to 1.8. The two sets of numbers must be changed together.
GameObject* AddTossedPeasant(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    GameObject* tossed = AddPlacedObject(build, file, "Tossed Peasant", GamePlacement());
    GameObject* body = AddGameMeshObject(build, file, "Tossed Peasant Body", assets.cube,
                                         FindGameAsset<Material>(kPeasantMan.cloth),
                                         GameAt(Vector3f(0.0f, 0.9f, 0.0f), Vector3f(), Vector3f(0.6f, 1.8f, 0.6f)));
    // The collider is asked for only when the root exists, so the check below can report either
    // failure in one place.
    BoxCollider* collider = tossed != nullptr ? AddGameComponent<BoxCollider>(build, file, tossed) : nullptr;
    if (tossed == nullptr || body == nullptr || collider == nullptr ||
        AddArtilleryPrefabHolder(context, file, "Tossed Prefabs", *tossed) == nullptr)
    {
        context.Fail("the tossed peasant could not be made");
        return nullptr;
    }
    MakeGameChild(*tossed, *body);
    tossed->SetLayer(context.Layer("Layers.Units"));
    collider->SetIsTrigger(true);
    collider->SetCenter(Vector3f(0.0f, 0.9f, 0.0f));
    collider->SetSize(Vector3f(0.6f, 1.8f, 0.6f));
    MonoBehaviour* unit = AddGameBehaviour(context, file, tossed, "TossedUnit");
    // The field takes a mask, so the layer number is shifted into a bit. The unit's own layer is
    // not in it.
    context.fields.Add(unit, FieldInt("groundLayers", 1 << context.Layer("Layers.Ground")));
    return tossed;
}

// ---- The playable level ----------------------------------------------------------------------------
namespace
{
// Ahead of the chain's far end, facing back down it: the shells meet the
// giant coming toward them.
const Vector3f kArtilleryTowerPositions[] = {
    Vector3f(-14.0f, 0.0f, 100.0f), Vector3f(-2.0f, 0.0f, 103.0f), Vector3f(10.0f, 0.0f, 105.0f),
    Vector3f(22.0f, 0.0f, 103.0f), Vector3f(34.0f, 0.0f, 100.0f),
};
// Around the far end of "Path 3", where the giant stops.
const Vector3f kArtilleryBombardmentTargets[] = {
    Vector3f(4.0f, 0.0f, 82.0f),
    Vector3f(14.0f, 0.0f, 86.0f),
    Vector3f(8.0f, 0.0f, 92.0f),
};
} // namespace

// Needs the giant to exist already under giantName, since it is looked up at the end and given its
// shell box. Towers come first because the director and the bombardment share the list of their
// launchers. A missing giant is reported, but everything placed before stays.
void AddLevelArtillery(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                       const std::string& giantName)
{
    DemoDataBuild& build = context.build;
    std::vector<GameObjectReference> launchers;
    int number = 0;
    for (const Vector3f& at : kArtilleryTowerPositions)
    {
        const std::string name = "Artillery Tower " + std::to_string(++number);
        // The half turn about the y axis makes the tower face down the negative z axis. Only a
        // tower that was made adds its launcher, so the list names no launcher of a failed one.
        if (AddArtilleryTower(context, file, assets, name, GameAt(at, Vector3f(0.0f, 180.0f, 0.0f))) != nullptr)
            launchers.push_back({name + " Launcher", "ProjectileLauncher"});
    }
    GameObject* director = AddPlacedObject(build, file, "Artillery Director", GamePlacement());
    MonoBehaviour* barrage = AddGameBehaviour(context, file, director, "ArtilleryDirector");
    context.fields.Add(barrage, FieldReference("spawner", context.Constant("Objects.GiantSpawner"), "PrefabSpawner"));
    context.fields.Add(barrage, FieldReferenceList("launchers", launchers));

    std::vector<GameObjectReference> targets;
    // Counting starts again, so the targets are named "Bombardment Target 1" to "Bombardment
    // Target 3".
    number = 0;
    for (const Vector3f& at : kArtilleryBombardmentTargets)
    {
        const std::string name = "Bombardment Target " + std::to_string(++number);
        if (AddPlacedObject(build, file, name.c_str(), GameAt(at)) != nullptr)
            targets.push_back({name, "Transform"});
    }
    // The middle of the row of towers: their x positions run from -14 to 34 with a mean of 10, and
    // 9 is the height of their launchers.
    GameObject* salvo = AddPlacedObject(build, file, "Bombardment", GameAt(Vector3f(10.0f, 9.0f, 103.0f)));
    MonoBehaviour* player = AddGameBehaviour(context, file, salvo, "AudioPlayer");
    MonoBehaviour* bombardment = AddGameBehaviour(context, file, salvo, "Bombardment");
    // The reference is taken from the object itself, so the player must exist before it is
    // dereferenced.
    if (player != nullptr)
        context.fields.Add(bombardment, FieldObjectReference("player", *player));
    context.fields.Add(bombardment, FieldReference("salvoSound", kArtillerySalvoAsset, "AudioAsset"));
    context.fields.Add(bombardment, FieldReferenceList("launchers", launchers));
    context.fields.Add(bombardment, FieldReferenceList("targets", targets));

    // The lookup is restricted to the GameObject class ID, which is what makes the downcast hold.
    GameObject* giant = static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, giantName.c_str()));
    if (giant == nullptr)
    {
        context.Fail("the artillery finds no giant named " + giantName);
        return;
    }
    AddGiantShellBox(context, file, *giant);
}
