#pragma once
// What the game's scenes are made of, for its levels and its test scenes:
// the build's context (the script assets, the constants, the field rows),
// placed game objects, components, mesh objects, cameras, lights and the
// game's behaviours.
//
// Sections: the context; objects; behaviours.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "DataTools/DataBuilder/Game/GameConstantsTable.h"
#include "DataTools/DataBuilder/Game/GameFieldTable.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class MonoBehaviour;
class MonoScript;
class ResourceManager;

// ---- The context --------------------------------------------------------------------------------
struct GameBuildContext
{
    explicit GameBuildContext(DemoDataBuild& b) : build(b) {}
    DemoDataBuild& build;
    GameConstantsTable constants;
    // Every behaviour class's script asset, by class name.
    std::map<std::string, MonoScript*> scripts;
    GameFieldTable fields;
    // Steps that need every field row set (a grid laid over paths reads
    // their nodes), run in order once the rows are applied.
    std::vector<std::function<void(GameBuildContext&)>> afterFields;
    // The resources manager of "mainData", which lists the assets scripts load by path.
    ResourceManager* resources = nullptr;
    // The first reason the build cannot go on; empty while it can.
    std::string error;

    // The constant's value; an empty text (and the reason kept) when it is missing or empty.
    std::string Constant(const std::string& entry);
    // The tag or layer number of a Tags or Layers entry (0 when missing).
    uint32_t Tag(const std::string& entry);
    int Layer(const std::string& entry);
    void Fail(const std::string& reason);
};

// ---- Objects ---------------------------------------------------------------------------------------
struct GamePlacement
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f euler = Vector3f(0.0f, 0.0f, 0.0f); // degrees
    Vector3f scale = Vector3f(1.0f, 1.0f, 1.0f);
};

// A placement at that position, turned by those degrees, at that scale.
GamePlacement GameAt(const Vector3f& position, const Vector3f& euler = Vector3f(0.0f, 0.0f, 0.0f),
                     const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f));

// An active game object with its transform, placed; null when it cannot be made.
GameObject* AddPlacedObject(DemoDataBuild& build, const std::string& file, const char* name,
                            const GamePlacement& placement);

// Puts the child's transform under the parent's (the child's local
// placement stays as given). A prefab is a hierarchy under an inactive
// holder: it runs nothing in the scene, and Instantiate gives an active copy.
void MakeGameChild(GameObject& parent, GameObject& child);

// A component of the class on the game object, stored in the file.
Component* AddGameComponent(DemoDataBuild& build, const std::string& file, GameObject* gameObject, int classID);
template <class T>
T* AddGameComponent(DemoDataBuild& build, const std::string& file, GameObject* gameObject)
{
    return static_cast<T*>(AddGameComponent(build, file, gameObject, T::kClassID));
}

// A mesh filter of the mesh and a renderer of the material (null: none) on a new placed object.
GameObject* AddGameMeshObject(DemoDataBuild& build, const std::string& file, const char* name, Mesh* mesh,
                          Material* material, const GamePlacement& placement);
// A ground of the mesh on the layer "Layers.Ground", with a mesh collider of
// that mesh for rays and bodies; null when it cannot be made.
GameObject* AddGameGround(GameBuildContext& context, const std::string& file, const char* name, Mesh* mesh,
                          Material* material, const GamePlacement& placement);

// A camera (its tag given) and a directional light.
Camera* AddGameCamera(DemoDataBuild& build, const std::string& file, const char* name, const GamePlacement& placement,
                      uint32_t tag, const ColorRGBAf& background);
void AddGameSun(DemoDataBuild& build, const std::string& file, const GamePlacement& placement, const ColorRGBAf& color,
                float intensity);

// A built asset of the class by name (a built-in mesh such as "Cube.fbx"), or null.
template <class T>
T* FindGameAsset(const char* name)
{
    return static_cast<T*>(FindDemoObjectNamed(T::kClassID, name));
}

// ---- Behaviours --------------------------------------------------------------------------------------
// The game object's Transform; null for no game object.
Transform* GameTransformOf(GameObject* gameObject);
// The parent's direct child of the name, or null.
GameObject* FindGameChild(GameObject& parent, const char* name);

// The game object's script component of the class; null when it has none
// or there is no game object.
MonoBehaviour* FindGameScript(GameObject* gameObject, const std::string& className);

// An enabled script component of the class on the game object, bound to its
// script so that its fields are stored; null (with the reason kept) when the
// class has no script asset.
MonoBehaviour* AddGameBehaviour(GameBuildContext& context, const std::string& file, GameObject* gameObject,
                                const std::string& className);
