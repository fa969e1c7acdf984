#include "DataTools/DataBuilder/Game/GameLevelProps.h"

#include <cmath>
#include <vector>

#include "DataTools/DataBuilder/Game/GameFlatMaterials.h"
#include "DataTools/DataBuilder/Game/GameLevels.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Material.h"

const char kCartWheelsStillClip[] = "CartWheelsStill";
const char kCartWheelsRollClip[] = "CartWheelsRoll";
const char kCartWheelsRushClip[] = "CartWheelsRush";
const char kFlagWaveClip[] = "FlagWave";

namespace
{
// ---- Assets ---------------------------------------------------------------------------------------
// Muted colours: the level's frame checks read the giant's clay red and the
// path's white markers, so no prop is near white or clay red, nor the
// peasants' blue, purple or yellow cloth.
const char kPropWalls[] = "GamePropWalls";
const char kPropThatch[] = "GamePropThatch";
const char kPropTimber[] = "GamePropTimber";
const char kPropDoor[] = "GamePropDoor";
const char kPropCloth[] = "GamePropCloth";
const GameFlatMaterialRow kPropMaterials[] = {
    {kPropWalls, ColorRGBAf(0.55f, 0.48f, 0.38f, 1.0f)},  {kPropThatch, ColorRGBAf(0.45f, 0.33f, 0.18f, 1.0f)},
    {kPropTimber, ColorRGBAf(0.36f, 0.26f, 0.16f, 1.0f)}, {kPropDoor, ColorRGBAf(0.2f, 0.14f, 0.1f, 1.0f)},
    {kPropCloth, ColorRGBAf(0.1f, 0.55f, 0.5f, 1.0f)},
};
const char kPropCube[] = "Cube.fbx";
const char kPropCylinder[] = "Cylinder.fbx";

// One flat colour a material, on the diffuse shader the ground's material uses.
void AddPropMaterials(GameBuildContext& context, const std::string& file, const Material* like)
{
    const std::optional<int> shader =
        like != nullptr ? std::optional<int>(like->GetShaderReference().GetInstanceID()) : std::nullopt;
    AddGameFlatMaterials(context, file, shader, kPropMaterials, "the props' materials could not all be made");
}

// ---- Shapes -------------------------------------------------------------------------------------------
// A mesh part of a prop, local to its parent.
struct PropPart
{
    const char* suffix; // appended to the prop's name
    const char* mesh;
    const char* material;
    Vector3f position;
    Vector3f euler;
    Vector3f scale;
};

// What one kind of prop is made of: its group, its unit type, its parts and its collider.
struct PropShape
{
    const char* group;
    int unitType; // UnitDescriptor.UnitType
    std::vector<PropPart> parts;
    Vector3f colliderCentre;
    Vector3f colliderSize;
};

// The front (local -z, where the door is) faces the path.
const PropShape kHouseShape = {
    "Houses",
    4,
    {{" Walls", kPropCube, kPropWalls, {0.0f, 1.5f, 0.0f}, {}, {4.0f, 3.0f, 4.0f}},
     {" Roof", kPropCube, kPropThatch, {0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 45.0f}, {3.3f, 3.3f, 4.4f}},
     {" Door", kPropCube, kPropDoor, {0.0f, 0.9f, -2.02f}, {}, {0.9f, 1.8f, 0.05f}}},
    {0.0f, 2.7f, 0.0f},
    {4.4f, 5.4f, 4.4f}};

// Wheels turn about the axle, x; the spoke shows the turn.
const std::vector<PropPart> kCartBody = {
    {" Box", kPropCube, kPropTimber, {0.0f, 1.1f, 0.0f}, {}, {1.6f, 0.8f, 2.6f}},
    {" Shaft", kPropCube, kPropTimber, {0.0f, 0.8f, -1.9f}, {}, {0.12f, 0.12f, 1.4f}}};
const std::vector<PropPart> kCartWheel = {
    {" Disc", kPropCylinder, kPropDoor, {}, {0.0f, 0.0f, 90.0f}, {1.2f, 0.1f, 1.2f}},
    {" Spoke", kPropCube, kPropTimber, {0.0f, 0.0f, 0.0f}, {}, {0.26f, 1.1f, 0.14f}}};
const Vector3f kCartLeftAxle(-0.95f, 0.6f, 0.0f);
const Vector3f kCartRightAxle(0.95f, 0.6f, 0.0f);
const Vector3f kCartColliderCentre(0.0f, 0.8f, -0.2f);
const Vector3f kCartColliderSize(2.2f, 1.6f, 3.0f);

const PropShape kFenceShape = {
    "Fences",
    6,
    {{" Post 1", kPropCube, kPropTimber, {-2.0f, 0.6f, 0.0f}, {}, {0.25f, 1.2f, 0.25f}},
     {" Post 2", kPropCube, kPropTimber, {-0.67f, 0.6f, 0.0f}, {}, {0.25f, 1.2f, 0.25f}},
     {" Post 3", kPropCube, kPropTimber, {0.67f, 0.6f, 0.0f}, {}, {0.25f, 1.2f, 0.25f}},
     {" Post 4", kPropCube, kPropTimber, {2.0f, 0.6f, 0.0f}, {}, {0.25f, 1.2f, 0.25f}},
     {" Low Rail", kPropCube, kPropTimber, {0.0f, 0.45f, 0.0f}, {}, {4.4f, 0.15f, 0.1f}},
     {" High Rail", kPropCube, kPropTimber, {0.0f, 0.95f, 0.0f}, {}, {4.4f, 0.15f, 0.1f}}},
    {0.0f, 0.6f, 0.0f},
    {4.5f, 1.2f, 0.4f}};

const int kCartUnitType = 5;

// Where each prop stands (feet on the ground) and which way it faces, in
// degrees about y. Beside "Path 1" to "Path 3": the path runs up x = 0 to
// z = 16, bends to (12, 26), runs on to (22, 40) and (22, 56), then back to
// (14, 72) and (10, 86).
struct PropPlace
{
    Vector3f position;
    float yaw;
};
const PropPlace kHouses[] = {{{-5.5f, 0.0f, 20.0f}, -45.0f}, {{9.0f, 0.0f, 38.0f}, -90.0f}, {{31.0f, 0.0f, 62.0f}, 90.0f}};
const PropPlace kCarts[] = {{{6.0f, 0.0f, 31.0f}, 20.0f}, {{27.0f, 0.0f, 74.0f}, -30.0f}};
const PropPlace kFences[] = {{{-2.0f, 0.0f, 27.0f}, 30.0f}, {{16.0f, 0.0f, 47.0f}, 90.0f}, {{28.0f, 0.0f, 49.0f}, 90.0f}};

GameObject* AddPropGroup(GameBuildContext& context, const std::string& file, const char* name)
{
    return AddPlacedObject(context.build, file, name, GamePlacement());
}

void AddPropParts(GameBuildContext& context, const std::string& file, GameObject& parent, const std::string& name,
                  const std::vector<PropPart>& parts)
{
    for (const PropPart& part : parts)
    {
        const std::string partName = name + part.suffix;
        GameObject* piece = AddGameMeshObject(context.build, file, partName.c_str(), FindGameAsset<Mesh>(part.mesh),
                                              FindGameAsset<Material>(part.material),
                                              GameAt(part.position, part.euler, part.scale));
        if (piece == nullptr)
        {
            context.Fail("the prop part " + partName + " could not be made");
            continue;
        }
        MakeGameChild(parent, *piece);
    }
}

// The prop's root: its collider in the units' layer, the target of a strike
// on itself and what kind of unit it is.
GameObject* AddPropRoot(GameBuildContext& context, const std::string& file, GameObject* group, const std::string& name,
                        const GamePlacement& placement, int unitType, const Vector3f& centre, const Vector3f& size)
{
    DemoDataBuild& build = context.build;
    GameObject* prop = AddPlacedObject(build, file, name.c_str(), placement);
    BoxCollider* box = AddGameComponent<BoxCollider>(build, file, prop);
    if (prop == nullptr || box == nullptr)
    {
        context.Fail("the prop " + name + " could not be made");
        return nullptr;
    }
    if (group != nullptr)
        MakeGameChild(*group, *prop);
    prop->SetLayer(context.Layer("Layers.Units"));
    box->SetCenter(centre);
    box->SetSize(size);
    MonoBehaviour* target = AddGameBehaviour(context, file, prop, "AttackTarget");
    context.fields.Add(target, FieldObjectReference("targetObject", *prop));
    context.fields.Add(target, FieldInt("kind", 1));
    MonoBehaviour* unit = AddGameBehaviour(context, file, prop, "UnitDescriptor");
    context.fields.Add(unit, FieldInt("unitType", unitType));
    return prop;
}

// A wheel: a pivot at the axle (what the wheel clips turn) holding the disc and its spoke.
GameObject* AddCartWheel(GameBuildContext& context, const std::string& file, GameObject& cart, const std::string& name,
                         const Vector3f& axle)
{
    GameObject* pivot = AddPlacedObject(context.build, file, name.c_str(), GameAt(axle));
    if (pivot == nullptr)
        return nullptr;
    MakeGameChild(cart, *pivot);
    AddPropParts(context, file, *pivot, name, kCartWheel);
    return pivot;
}

GameObject* AddCart(GameBuildContext& context, const std::string& file, GameObject* group, const std::string& name,
                    const GamePlacement& placement, const char* leftWheel, const char* rightWheel)
{
    GameObject* cart =
        AddPropRoot(context, file, group, name, placement, kCartUnitType, kCartColliderCentre, kCartColliderSize);
    if (cart == nullptr)
        return nullptr;
    AddPropParts(context, file, *cart, name, kCartBody);
    AddCartWheel(context, file, *cart, leftWheel, kCartLeftAxle);
    AddCartWheel(context, file, *cart, rightWheel, kCartRightAxle);
    return cart;
}

void AddShapedProps(GameBuildContext& context, const std::string& file, const PropShape& shape, const char* prefix,
                    const PropPlace* places, size_t count)
{
    GameObject* group = AddPropGroup(context, file, shape.group);
    for (size_t i = 0; i < count; ++i)
    {
        const std::string name = std::string(prefix) + " " + std::to_string(i + 1);
        GameObject* prop =
            AddPropRoot(context, file, group, name, GameAt(places[i].position, Vector3f(0.0f, places[i].yaw, 0.0f)),
                        shape.unitType, shape.colliderCentre, shape.colliderSize);
        if (prop != nullptr)
            AddPropParts(context, file, *prop, name, shape.parts);
    }
}

// ---- Clips ------------------------------------------------------------------------------------------------
const int kPropLoopWrap = kWrapLoop;

// Straight lines between the keys: the slopes of the segments either side.
AnimationCurve LinearCurve(const std::vector<std::pair<float, float>>& points)
{
    AnimationCurve curve;
    for (size_t i = 0; i < points.size(); ++i)
    {
        Keyframe key(points[i].first, points[i].second);
        if (i > 0)
            key.inSlope = (points[i].second - points[i - 1].second) / (points[i].first - points[i - 1].first);
        if (i + 1 < points.size())
            key.outSlope = (points[i + 1].second - points[i].second) / (points[i + 1].first - points[i].first);
        curve.AddKey(key);
    }
    return curve;
}

// Rotation curves of the paths about the axis: the angle (degrees) of the
// time from 0 to seconds, sampled at keysPerClip steps, smoothed.
template <class AngleAt>
void SetTurnCurves(AnimationClip& clip, const std::vector<const char*>& paths, const Vector3f& axis, float seconds,
                   int keysPerClip, AngleAt angleAt)
{
    std::vector<Keyframe> keys[4];
    for (int i = 0; i <= keysPerClip; ++i)
    {
        const float at = seconds * float(i) / float(keysPerClip);
        const float half = 0.5f * angleAt(at) * (kPI / 180.0f);
        const float s = std::sin(half);
        const float values[4] = {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
        for (int c = 0; c < 4; ++c)
            keys[c].push_back(Keyframe(at, values[c]));
    }
    static const char* const kProperties[4] = {"localRotation.x", "localRotation.y", "localRotation.z",
                                               "localRotation.w"};
    const PPtr<MonoScript> noScript;
    for (int c = 0; c < 4; ++c)
    {
        AnimationCurve curve;
        for (const Keyframe& key : keys[c])
            curve.AddKey(key);
        for (int k = 0; k < curve.GetKeyCount(); ++k)
            curve.SmoothTangents(k, 0.0f);
        for (const char* path : paths)
            clip.SetCurve(path, kTransformClassID, noScript, kProperties[c], &curve);
    }
}

AnimationClip* NewPropClip(GameBuildContext& context, const char* name)
{
    AnimationClip* clip = context.build.Create<AnimationClip>();
    if (clip == nullptr)
        context.Fail(std::string("the clip ") + name + " could not be made");
    else
        clip->SetName(name);
    return clip;
}

void StorePropClip(GameBuildContext& context, const std::string& file, AnimationClip& clip)
{
    clip.SetSampleRate(30);
    clip.SetWrapMode(kPropLoopWrap);
    clip.EnsureMuscleClip();
    context.build.AddObject(file, clip);
}

Animation* AddPropAnimation(GameBuildContext& context, const std::string& file, GameObject& holder,
                            const std::vector<AnimationClip*>& clips, bool playAutomatically)
{
    Animation* animation = AddGameComponent<Animation>(context.build, file, &holder);
    if (animation == nullptr)
        return nullptr;
    for (AnimationClip* clip : clips)
        if (clip != nullptr)
            animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
    if (!clips.empty() && clips.front() != nullptr)
        animation->SetClip(PPtr<AnimationClip>(clips.front()));
    animation->SetPlayAutomatically(playAutomatically);
    return animation;
}

// ---- The rolling cart ------------------------------------------------------------------------------------
// "Cart 3" rolls up and down its lane right of the start of "Path 1", in a
// loop of 12 s: 2 s at rest, 3 units at 1.5 u/s, 12 at 4 u/s, 2 s at rest,
// 15 back at 5 u/s. At the animator's bounds of 0.1 and 2 u/s that is band
// 1, 2, 3, 1, 3.
const char kRollingCart[] = "Cart 3";
const char kRollingCartLane[] = "Cart 3 Lane";
const char kLaneClip[] = "CartLane";
const Vector3f kLaneStart(11.0f, 0.0f, -6.0f);
const std::vector<std::pair<float, float>> kLaneStops = {{0.0f, 0.0f},  {2.0f, 0.0f},  {4.0f, 3.0f},
                                                         {7.0f, 15.0f}, {9.0f, 15.0f}, {12.0f, 0.0f}};
// The wheels' paths below the cart, as its wheel clips name them.
const char kLeftWheel[] = "Left Wheel";
const char kRightWheel[] = "Right Wheel";
// Seconds a turn of the rolling and the rushing wheels.
const float kRollTurnSeconds = 2.5f;
const float kRushTurnSeconds = 1.0f;

void AddCartClips(GameBuildContext& context, const std::string& file, std::vector<AnimationClip*>& wheels,
                  AnimationClip*& lane)
{
    const Vector3f axle(1.0f, 0.0f, 0.0f);
    struct WheelRow
    {
        const char* name;
        float turnSeconds; // 0: still
    };
    const WheelRow rows[] = {{kCartWheelsStillClip, 0.0f}, {kCartWheelsRollClip, kRollTurnSeconds},
                             {kCartWheelsRushClip, kRushTurnSeconds}};
    for (const WheelRow& row : rows)
    {
        AnimationClip* clip = NewPropClip(context, row.name);
        if (clip == nullptr)
            return;
        const float seconds = row.turnSeconds > 0.0f ? row.turnSeconds : 1.0f;
        const float turn = row.turnSeconds > 0.0f ? 360.0f : 0.0f;
        SetTurnCurves(*clip, {kLeftWheel, kRightWheel}, axle, seconds, 24,
                      [&](float at) { return turn * at / seconds; });
        StorePropClip(context, file, *clip);
        wheels.push_back(clip);
    }
    lane = NewPropClip(context, kLaneClip);
    if (lane == nullptr)
        return;
    const AnimationCurve along = LinearCurve(kLaneStops);
    const AnimationCurve still = LinearCurve({{0.0f, 0.0f}, {kLaneStops.back().first, 0.0f}});
    const PPtr<MonoScript> noScript;
    lane->SetCurve(kRollingCart, kTransformClassID, noScript, "m_LocalPosition.x", &still);
    lane->SetCurve(kRollingCart, kTransformClassID, noScript, "m_LocalPosition.y", &still);
    lane->SetCurve(kRollingCart, kTransformClassID, noScript, "m_LocalPosition.z", &along);
    StorePropClip(context, file, *lane);
}

// The lane plays its clip on the cart below it; the cart's own Animation
// plays the wheels' clips, which its speed animator picks by the speed of
// its own transform (its target left empty).
void AddRollingCart(GameBuildContext& context, const std::string& file, GameObject* group)
{
    std::vector<AnimationClip*> wheels;
    AnimationClip* laneClip = nullptr;
    AddCartClips(context, file, wheels, laneClip);
    GameObject* lane = AddPlacedObject(context.build, file, kRollingCartLane, GameAt(kLaneStart));
    if (lane == nullptr || laneClip == nullptr || wheels.size() != 3)
    {
        context.Fail("the rolling cart could not be made");
        return;
    }
    if (group != nullptr)
        MakeGameChild(*group, *lane);
    AddPropAnimation(context, file, *lane, {laneClip}, true);
    GameObject* cart = AddCart(context, file, lane, kRollingCart, GamePlacement(), kLeftWheel, kRightWheel);
    if (cart == nullptr)
        return;
    // A collider that moves keeps its body: a kinematic one, as the peasants'.
    if (Rigidbody* body = AddGameComponent<Rigidbody>(context.build, file, cart))
    {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    AddPropAnimation(context, file, *cart, wheels, false);
    MonoBehaviour* animator = AddGameBehaviour(context, file, cart, "SpeedAnimator");
    context.fields.Add(animator, FieldString("slowClip", kCartWheelsStillClip));
    context.fields.Add(animator, FieldString("mediumClip", kCartWheelsRollClip));
    context.fields.Add(animator, FieldString("fastClip", kCartWheelsRushClip));
}

// ---- The flags -------------------------------------------------------------------------------------------
// A pole with a cloth on a pivot at its top, which the wave clip swings
// about the pole; each flag starts the wave at a random phase.
const char kFlagPivot[] = "Cloth Pivot";
const float kFlagWaveSeconds = 2.0f;
const float kFlagWaveDegrees = 30.0f;
const Vector3f kFlags[] = {{-11.0f, 0.0f, 10.0f}, {-6.0f, 0.0f, -3.0f}, {6.0f, 0.0f, 34.0f}, {34.0f, 0.0f, 59.0f}};

AnimationClip* AddFlagClip(GameBuildContext& context, const std::string& file)
{
    AnimationClip* clip = NewPropClip(context, kFlagWaveClip);
    if (clip == nullptr)
        return nullptr;
    SetTurnCurves(*clip, {kFlagPivot}, Vector3f(0.0f, 1.0f, 0.0f), kFlagWaveSeconds, 20, [](float at) {
        return kFlagWaveDegrees * std::sin(2.0f * kPI * at / kFlagWaveSeconds);
    });
    StorePropClip(context, file, *clip);
    return clip;
}

void AddFlags(GameBuildContext& context, const std::string& file)
{
    AnimationClip* wave = AddFlagClip(context, file);
    GameObject* group = AddPropGroup(context, file, "Flags");
    int number = 0;
    for (const Vector3f& at : kFlags)
    {
        const std::string name = "Flag " + std::to_string(++number);
        GameObject* flag = AddPlacedObject(context.build, file, name.c_str(), GameAt(at));
        GameObject* pivot = AddPlacedObject(context.build, file, kFlagPivot, GameAt(Vector3f(0.0f, 4.2f, 0.0f)));
        if (flag == nullptr || pivot == nullptr || wave == nullptr)
        {
            context.Fail("the flag " + name + " could not be made");
            return;
        }
        if (group != nullptr)
            MakeGameChild(*group, *flag);
        MakeGameChild(*flag, *pivot);
        AddPropParts(context, file, *flag, name,
                     {{" Pole", kPropCube, kPropTimber, {0.0f, 2.25f, 0.0f}, {}, {0.15f, 4.5f, 0.15f}}});
        AddPropParts(context, file, *pivot, name,
                     {{" Cloth", kPropCube, kPropCloth, {0.75f, 0.0f, 0.0f}, {}, {1.5f, 0.9f, 0.05f}}});
        Animation* animation = AddPropAnimation(context, file, *flag, {wave}, true);
        MonoBehaviour* phase = AddGameBehaviour(context, file, flag, "RandomAnimationStart");
        if (animation != nullptr)
            context.fields.Add(phase, FieldObjectReference("animationComponent", *animation));
        context.fields.Add(phase, FieldString("clipName", kFlagWaveClip));
    }
}
} // namespace

// ---- The props ----------------------------------------------------------------------------------------------
void AddLevelProps(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    AddPropMaterials(context, file, assets.ground);
    AddShapedProps(context, file, kHouseShape, "House", kHouses, sizeof(kHouses) / sizeof(kHouses[0]));
    GameObject* carts = AddPropGroup(context, file, "Carts");
    int number = 0;
    for (const PropPlace& place : kCarts)
    {
        const std::string name = "Cart " + std::to_string(++number);
        AddCart(context, file, carts, name, GameAt(place.position, Vector3f(0.0f, place.yaw, 0.0f)),
                (name + " Left Wheel").c_str(), (name + " Right Wheel").c_str());
    }
    AddRollingCart(context, file, carts);
    AddShapedProps(context, file, kFenceShape, "Fence", kFences, sizeof(kFences) / sizeof(kFences[0]));
    AddFlags(context, file);
}
