#include "DataTools/DataBuilder/Game/GamePeasants.h"

#include <cmath>
#include <cstdint>

#include "DataTools/DataBuilder/Game/GameSpawnGrid.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"

const PeasantLook kPeasantMan = {"Peasant Man", 0, 1, "GamePeasantTunic", 1.0f};
const PeasantLook kPeasantWoman = {"Peasant Woman", 1, 1, "GamePeasantDress", 0.95f};
// Small enough to be grabbed, not struck.
const PeasantLook kPeasantChild = {"Peasant Child", 2, 0, "GamePeasantSmock", 0.7f};

namespace
{
// ---- Assets -----------------------------------------------------------------------------------
struct PeasantMaterial
{
    const char* name;
    ColorRGBAf color;
};
const char kSkin[] = "GamePeasantSkin";
const char kCartWood[] = "GameCartWood";
const PeasantMaterial kPeasantMaterials[] = {
    {"GamePeasantTunic", ColorRGBAf(0.15f, 0.3f, 0.85f, 1.0f)},
    {"GamePeasantDress", ColorRGBAf(0.85f, 0.15f, 0.55f, 1.0f)},
    {"GamePeasantSmock", ColorRGBAf(0.95f, 0.85f, 0.1f, 1.0f)},
    {kSkin, ColorRGBAf(0.95f, 0.75f, 0.6f, 1.0f)},
    {kCartWood, ColorRGBAf(0.45f, 0.28f, 0.12f, 1.0f)},
};

const char kCapsuleMesh[] = "Capsule.fbx";
const char kSphereMesh[] = "Sphere.fbx";
const char kCylinderMesh[] = "Cylinder.fbx";
const char kCubeMesh[] = "Cube.fbx";
} // namespace

void AddPeasantAssets(GameBuildContext& context, const std::string& file, Shader* diffuse)
{
    DemoDataBuild& build = context.build;
    const int size = 4;
    for (const PeasantMaterial& row : kPeasantMaterials)
    {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < size * size; ++i)
            pixels.insert(pixels.end(), {ColorRGBA8::FloatToByte(row.color.r), ColorRGBA8::FloatToByte(row.color.g),
                                         ColorRGBA8::FloatToByte(row.color.b), 255});
        const std::string textureName = std::string(row.name) + "Texture";
        Texture2D* texture = AddDemoTexture(build, file, textureName.c_str(), size, size, kTexFormatRGBA32, pixels);
        Material* material = build.Create<Material>();
        if (texture == nullptr || material == nullptr || diffuse == nullptr)
        {
            context.Fail("the peasants' materials could not all be made");
            return;
        }
        material->SetName(row.name);
        material->SetShaderReference(diffuse->GetInstanceID());
        OvanaPropertySheet& saved = material->GetSavedProperties();
        saved.colors[FastPropertyName("_Color")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        OvanaTexEnv mainTexture;
        mainTexture.texture.SetInstanceID(texture->GetInstanceID());
        saved.texEnvs[FastPropertyName("_MainTex")] = mainTexture;
        build.AddObject(file, *material);
    }
}

// ---- A peasant -----------------------------------------------------------------------------------
namespace
{
GamePlacement Placed(const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
{
    GamePlacement placement;
    placement.position = position;
    placement.scale = scale;
    return placement;
}

// A mesh part of the peasant, local to its feet.
void AddPart(GameBuildContext& context, const std::string& file, GameObject& root, const std::string& name,
             const char* mesh, const char* material, const GamePlacement& placement)
{
    GameObject* part = AddGameMeshObject(context.build, file, name.c_str(), FindGameAsset<Mesh>(mesh),
                                         FindGameAsset<Material>(material), placement);
    if (part == nullptr)
        return;
    part->SetLayer(root.GetLayer());
    MakeGameChild(root, *part);
}

// The body is the built-in capsule (2 tall, radius 0.5) standing on the
// feet, the head the sphere (radius 0.5) on top; the collider holds both.
const float kBodyHeight = 1.6f;
const float kBodyWidth = 0.9f;
const float kHeadSize = 0.7f;
} // namespace

GamePeasant AddPeasant(GameBuildContext& context, const std::string& file, const std::string& name,
                       const PeasantLook& look, const std::string& behaviourClass, const GamePlacement& placement)
{
    DemoDataBuild& build = context.build;
    GamePeasant peasant;
    GamePlacement rootPlacement = placement;
    rootPlacement.scale = placement.scale * look.scale;
    peasant.root = AddPlacedObject(build, file, name.c_str(), rootPlacement);
    if (peasant.root == nullptr)
        return peasant;
    peasant.root->SetLayer(context.Layer("Layers.Units"));
    const float headY = kBodyHeight + kHeadSize * 0.4f;
    AddPart(context, file, *peasant.root, name + " Body", kCapsuleMesh, look.cloth,
            Placed(Vector3f(0.0f, kBodyHeight / 2.0f, 0.0f), Vector3f(kBodyWidth, kBodyHeight / 2.0f, kBodyWidth)));
    AddPart(context, file, *peasant.root, name + " Head", kSphereMesh, kSkin,
            Placed(Vector3f(0.0f, headY, 0.0f), Vector3f(kHeadSize, kHeadSize, kHeadSize)));

    MonoBehaviour* unit = AddGameBehaviour(context, file, peasant.root, "UnitDescriptor");
    context.fields.Add(unit, FieldInt("unitType", look.unitType));
    peasant.mover = AddGameBehaviour(context, file, peasant.root, "PeasantMover");
    peasant.behaviour = AddGameBehaviour(context, file, peasant.root, behaviourClass);
    context.fields.Add(peasant.mover, FieldReference("behaviour", name, behaviourClass));
    context.fields.Add(peasant.behaviour, FieldReference("mover", name, "PeasantMover"));
    MonoBehaviour* target = AddGameBehaviour(context, file, peasant.root, "AttackTarget");
    context.fields.Add(target, FieldInt("kind", look.attackKind));
    context.fields.Add(target, FieldReference("targetObject", name, "GameObject"));

    const float top = headY + kHeadSize / 2.0f;
    if (CapsuleCollider* collider = AddGameComponent<CapsuleCollider>(build, file, peasant.root))
    {
        collider->SetDirection(1);
        collider->SetRadius(kBodyWidth / 2.0f);
        collider->SetHeight(top);
        collider->SetCenter(Vector3f(0.0f, top / 2.0f, 0.0f));
    }
    if (Rigidbody* body = AddGameComponent<Rigidbody>(build, file, peasant.root))
    {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    return peasant;
}

// ---- The playable level ----------------------------------------------------------------------------
namespace
{
// Every behaviour a prefab carries: the three looks with the common one,
// then one variant of each of the eight.
struct PeasantVariant
{
    const char* name;
    const PeasantLook* look;
    const char* behaviourClass;
};
const PeasantVariant kPeasantPrefabs[] = {
    {"Peasant Man", &kPeasantMan, "PeasantBehaviour"},
    {"Peasant Woman", &kPeasantWoman, "PeasantBehaviour"},
    {"Peasant Child", &kPeasantChild, "PeasantBehaviour"},
    {"Peasant North Centre", &kPeasantMan, "NorthCentreBehaviour"},
    {"Peasant North Or South", &kPeasantWoman, "NorthOrSouthBehaviour"},
    {"Peasant North Band", &kPeasantMan, "NorthBandBehaviour"},
    {"Peasant Wander", &kPeasantChild, "WanderBehaviour"},
    {"Peasant Crossing", &kPeasantMan, "CrossingBehaviour"},
    {"Peasant South Band", &kPeasantWoman, "SouthBandBehaviour"},
    {"Peasant South Approach", &kPeasantMan, "SouthApproachBehaviour"},
};

// A wooden box on two wheels, dropped from above the meadow onto it.
void AddCart(GameBuildContext& context, const std::string& file)
{
    DemoDataBuild& build = context.build;
    GameObject* cart = AddPlacedObject(build, file, "Cart", Placed(Vector3f(-7.0f, 3.0f, 12.0f)));
    if (cart == nullptr)
        return;
    struct Part
    {
        const char* name;
        const char* mesh;
        Vector3f position;
        Vector3f euler;
        Vector3f scale;
    };
    const Part parts[] = {
        {"Cart Box", kCubeMesh, Vector3f(0.0f, 1.1f, 0.0f), Vector3f(), Vector3f(1.6f, 0.8f, 2.6f)},
        {"Cart Left Wheel", kCylinderMesh, Vector3f(-0.95f, 0.6f, 0.0f), Vector3f(0.0f, 0.0f, 90.0f),
         Vector3f(1.2f, 0.1f, 1.2f)},
        {"Cart Right Wheel", kCylinderMesh, Vector3f(0.95f, 0.6f, 0.0f), Vector3f(0.0f, 0.0f, 90.0f),
         Vector3f(1.2f, 0.1f, 1.2f)},
    };
    for (const Part& part : parts)
    {
        GamePlacement placement;
        placement.position = part.position;
        placement.euler = part.euler;
        placement.scale = part.scale;
        if (GameObject* piece = AddGameMeshObject(build, file, part.name, FindGameAsset<Mesh>(part.mesh),
                                                  FindGameAsset<Material>(kCartWood), placement))
            MakeGameChild(*cart, *piece);
    }
    MonoBehaviour* snap = AddGameBehaviour(context, file, cart, "GroundSnap");
    context.fields.Add(snap, FieldReference("placedTransform", "Cart", "Transform"));
    context.fields.Add(snap, FieldInt("snapLayers", 1 << context.Layer("Layers.Ground")));
}
} // namespace

void AddLevelPeasants(GameBuildContext& context, const std::string& file, MonoBehaviour*,
                      const std::string& giantName)
{
    DemoDataBuild& build = context.build;
    // Templates for the spawners: under an inactive holder they run nothing.
    GameObject* holder = AddPlacedObject(build, file, "Peasant Prefabs", GamePlacement());
    if (holder != nullptr)
    {
        holder->SetSelfActiveInternal(false);
        for (const PeasantVariant& variant : kPeasantPrefabs)
            if (GameObject* prefab =
                    AddPeasant(context, file, variant.name, *variant.look, variant.behaviourClass, GamePlacement()).root)
                MakeGameChild(*holder, *prefab);
    }
    AddCart(context, file);
    GameObject* giant = static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, giantName.c_str()));
    MonoBehaviour* view = AddGameBehaviour(context, file, giant, "SteeringDebugView");
    context.fields.Add(view, FieldReference("giantMover", giantName, "GiantMover"));
    context.fields.Add(view, FieldReference("bodySource", giantName, "GiantMover"));
    context.fields.Add(view, FieldReference("aimController", giantName, "AimController"));
}
