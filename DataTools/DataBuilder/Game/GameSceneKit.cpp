/*
 * Builds scene objects in layers and stores them in a data file of the build. AddPlacedObject
 * makes an object with its transform, AddGameComponent attaches a component to it, and the mesh,
 * ground, camera, sun and behaviour helpers combine the two. Failure travels as null:
 * AddGameComponent accepts a null object, so calls can be chained and tested at the end. Missing
 * constants and script classes also leave a reason in the shared context.
 */
#include "DataTools/DataBuilder/Game/GameSceneKit.h"

#include "DataTools/DataBuilder/DemoScriptFields.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Shaders/Material.h"

// ---- The context --------------------------------------------------------------------------------
void GameBuildContext::Fail(const std::string& reason)
{
    // Keeps the first reason, since later failures often follow from it: after "a" and then "b"
    // the error is still "a". The reason must not be empty, because an empty error means that the
    // build can go on.
    if (error.empty())
        error = reason;
}

std::string GameBuildContext::Constant(const std::string& entry)
{
    std::string value, reason;
    if (!constants.Require(entry, value, reason))
        Fail(reason);
    return value;
}

uint32_t GameBuildContext::Tag(const std::string& entry)
{
    // A negative number means that no tag has this name. It becomes 0 before the cast, as -1 would
    // turn into 4294967295. A constant that is present but names no tag gives 0 without a call to
    // Fail.
    const int tag = StringToTag(Constant(entry));
    return tag < 0 ? 0u : uint32_t(tag);
}

int GameBuildContext::Layer(const std::string& entry)
{
    // Falls back to layer 0 in the same way as Tag.
    const int layer = StringToLayer(Constant(entry));
    return layer < 0 ? 0 : layer;
}

// ---- Objects ---------------------------------------------------------------------------------------
GamePlacement GameAt(const Vector3f& position, const Vector3f& euler, const Vector3f& scale)
{
    GamePlacement placement;
    placement.position = position;
    placement.euler = euler;
    placement.scale = scale;
    return placement;
}

GameObject* AddPlacedObject(DemoDataBuild& build, const std::string& file, const char* name,
                            const GamePlacement& placement)
{
    Transform* transform = nullptr;
    GameObject* gameObject = AddDemoGameObject(build, file, name, transform);
    if (gameObject == nullptr)
        return nullptr;
    transform->SetLocalPositionWithoutNotification(placement.position);
    // Placements hold degrees and the conversion takes radians: 90 becomes about 1.5708.
    transform->SetLocalRotationWithoutNotification(EulerToQuaternion(placement.euler * (kPI / 180.0f)));
    transform->SetLocalScaleWithoutNotification(placement.scale);
    return gameObject;
}

void MakeGameChild(GameObject& parent, GameObject& child)
{
    Transform* parentTransform = FindComponent<Transform>(parent);
    Transform* childTransform = FindComponent<Transform>(child);
    if (parentTransform == nullptr || childTransform == nullptr)
        return;
    // The link is written on both sides, by instance ID. Nothing is removed from an earlier
    // parent, so the child must not have one yet; a second call for the same pair would list the
    // child twice.
    parentTransform->GetChildrenInternal().emplace_back();
    parentTransform->GetChildrenInternal().back().SetInstanceIDUnresolved(childTransform->GetInstanceID());
    childTransform->GetParentReferenceInternal().SetInstanceIDUnresolved(parentTransform->GetInstanceID());
}

Component* AddGameComponent(DemoDataBuild& build, const std::string& file, GameObject* gameObject, int classID)
{
    // The cast is unchecked, so classID has to be that of a component class.
    Component* component = static_cast<Component*>(build.Create(classID));
    if (gameObject == nullptr || component == nullptr)
        return nullptr;
    AttachDemoComponent(*gameObject, *component);
    build.AddObject(file, *component);
    return component;
}

GameObject* AddGameMeshObject(DemoDataBuild& build, const std::string& file, const char* name, Mesh* mesh,
                          Material* material, const GamePlacement& placement)
{
    GameObject* gameObject = AddPlacedObject(build, file, name, placement);
    MeshFilter* filter = AddGameComponent<MeshFilter>(build, file, gameObject);
    MeshRenderer* renderer = AddGameComponent<MeshRenderer>(build, file, gameObject);
    // Without both components the object is returned as it stands, so a result that is not null
    // does not prove that there is something to draw.
    if (filter == nullptr || renderer == nullptr)
        return gameObject;
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
    // Makes the slot that the next line fills; index 0 needs a count of at least 1.
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Material>(material), 0);
    return gameObject;
}

Camera* AddGameCamera(DemoDataBuild& build, const std::string& file, const char* name, const GamePlacement& placement,
                      uint32_t tag, const ColorRGBAf& background)
{
    GameObject* gameObject = AddPlacedObject(build, file, name, placement);
    // The tag belongs to the game object, not to the camera component.
    if (gameObject != nullptr)
        gameObject->SetTag(tag);
    Camera* camera = AddGameComponent<Camera>(build, file, gameObject);
    if (camera != nullptr)
        camera->SetBackgroundColor(background);
    return camera;
}

void AddGameSun(DemoDataBuild& build, const std::string& file, const GamePlacement& placement, const ColorRGBAf& color,
                float intensity)
{
    // The object is named "Sun" on every call. A directional light shines along its rotation, so
    // the placement's position does not change the lighting.
    Light* light = AddGameComponent<Light>(build, file, AddPlacedObject(build, file, "Sun", placement));
    if (light == nullptr)
        return;
    light->SetType(kLightDirectional);
    light->SetColor(color);
    light->SetIntensity(intensity);
}

// ---- Behaviours --------------------------------------------------------------------------------------
GameObject* AddGameGround(GameBuildContext& context, const std::string& file, const char* name, Mesh* mesh,
                          Material* material, const GamePlacement& placement)
{
    GameObject* ground = AddGameMeshObject(context.build, file, name, mesh, material, placement);
    if (ground == nullptr)
        return nullptr;
    ground->SetLayer(context.Layer("Layers.Ground"));
    MeshCollider* collider = AddGameComponent<MeshCollider>(context.build, file, ground);
    // Takes the mesh from the filter, so what is drawn and what is hit are the same. If either
    // component is missing, the ground is still returned, without a collision mesh.
    if (MeshFilter* filter = FindComponent<MeshFilter>(*ground))
        if (collider != nullptr)
            collider->SetSharedMesh(filter->GetSharedMeshPPtr());
    return ground;
}

Transform* GameTransformOf(GameObject* gameObject)
{
    return gameObject != nullptr ? static_cast<Transform*>(FindComponentOfClass(*gameObject, Transform::kClassID))
                                 : nullptr;
}

GameObject* FindGameChild(GameObject& parent, const char* name)
{
    Transform* root = GameTransformOf(&parent);
    if (root == nullptr)
        return nullptr;
    // Looks at direct children only, in list order, so the first of several with the same name
    // wins.
    for (int i = 0; i < root->GetChildrenCount(); ++i)
    {
        Transform& child = root->GetChild(i);
        // The null test has to come before GetGameObject. Building a std::string makes this a
        // comparison of texts, and requires a name that is not null.
        if (child.GetGameObjectPtr() != nullptr && child.GetGameObject().GetName() == std::string(name))
            return child.GetGameObjectPtr();
    }
    return nullptr;
}

MonoBehaviour* FindGameScript(GameObject* gameObject, const std::string& className)
{
    if (gameObject == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        if (MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(gameObject->GetComponentPtrAtIndex(i)))
            if (behaviour->GetScriptClassName() == className)
                return behaviour;
    return nullptr;
}

MonoBehaviour* AddGameBehaviour(GameBuildContext& context, const std::string& file, GameObject* gameObject,
                                const std::string& className)
{
    // Looked up before a component is made, so an unknown class leaves the object unchanged. Using
    // find also avoids adding an empty entry to the map.
    const auto script = context.scripts.find(className);
    if (script == context.scripts.end())
    {
        context.Fail("no script image of the build has the behaviour class " + className);
        return nullptr;
    }
    MonoBehaviour* behaviour = AddGameComponent<MonoBehaviour>(context.build, file, gameObject);
    // Reached with null when the game object is null, for instance; unlike a missing class, this
    // records no reason.
    if (behaviour == nullptr)
        return nullptr;
    // The script reference comes before the binding, which depends on it to know the class whose
    // fields are to be stored.
    behaviour->SetScriptReferenceInternal(PPtr<MonoScript>(script->second));
    behaviour->SetEnabled(true);
    BindDemoBehaviour(*behaviour);
    return behaviour;
}
