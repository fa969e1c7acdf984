// Sections: the shapes; creation; physics hook.
#include "Runtime/Filters/CreatePrimitive.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Utilities/ServiceSlot.h"

// ---- The shapes ----------------------------------------------------------------------------
namespace
{
// What CreatePrimitive does to the collider after the mesh has been set.
enum ColliderFix
{
    kKeepCollider,
    // Its radius keeps the default.
    kCapsuleHeightTwo,
    // Refit to the mesh that is now set.
    kResetAndAwakeCollider,
};

struct PrimitiveShape
{
    const char* name;
    const char* colliderClassName;
    const char* meshName;
    ColliderFix colliderFix;
};

// Indexed directly by PrimitiveType, so the rows must keep the enum's order: kind 3 is the Cube
// row.
const PrimitiveShape kPrimitiveShapes[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx", kKeepCollider},
    {"Capsule", "CapsuleCollider", "New-Capsule.fbx", kCapsuleHeightTwo},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx", kCapsuleHeightTwo},
    {"Cube", "BoxCollider", "Cube.fbx", kResetAndAwakeCollider},
    {"Plane", "MeshCollider", "New-Plane.fbx", kResetAndAwakeCollider},
};
// Derived from the table, so CreatePrimitive's range check follows when a row is added.
const int32_t kPrimitiveShapeCount = sizeof(kPrimitiveShapes) / sizeof(kPrimitiveShapes[0]);

const float kPrimitiveCapsuleHeight = 2.0f;
const char* const kDefaultMaterialName = "Default-Diffuse.mat";

ServiceSlot<PrimitiveColliders, NullPrimitiveColliders> gColliders;
}

// ---- Creation ------------------------------------------------------------------------------
GameObject* CreatePrimitive(int32_t kind)
{
    if (kind < 0 || kind >= kPrimitiveShapeCount)
        return nullptr;
    const PrimitiveShape& shape = kPrimitiveShapes[kind];
    GameObject& gameObject = CreateGameObject(shape.name, "MeshFilter", shape.colliderClassName, "MeshRenderer", nullptr);
    BuiltinResourceManager& builtins = GetBuiltinResourceManager();

    // The mesh must be set before the collider step below, since the cube's and plane's colliders
    // are refitted to it.
    if (MeshFilter* filter = FindComponent<MeshFilter>(gameObject))
    {
        Object* mesh = builtins.GetResource(Mesh::kClassID, shape.meshName);
        filter->SetSharedMesh(PPtr<Mesh>(static_cast<Mesh*>(mesh)));
    }

    if (shape.colliderFix == kCapsuleHeightTwo)
    {
        // The cylinder comes through here as well, as its row also names a CapsuleCollider.
        Component* capsule = FindComponentOfClass(gameObject, kCapsuleColliderClassID);
        // The height goes through the slot because the physics area owns the colliders; with only
        // the Null entry there, the call changes nothing.
        if (capsule != nullptr)
            gColliders.Get().SetCapsuleColliderHeight(*capsule, kPrimitiveCapsuleHeight);
    }
    else if (shape.colliderFix == kResetAndAwakeCollider)
    {
        // Looked up by the general collider class, so that one branch serves both the cube's
        // BoxCollider and the plane's MeshCollider.
        if (Component* collider = FindComponentOfClass(gameObject, kColliderClassID))
            ResetAndAwake(*collider);
    }

    if (Renderer* renderer = FindComponent<Renderer>(gameObject))
    {
        Object* material = builtins.GetResource(Material::kClassID, kDefaultMaterialName);
        // Only slot 0 is filled, and only if the renderer already has a slot; one with a material
        // count of 0 is left as it is.
        if (renderer->GetMaterialCount() > 0)
            renderer->SetMaterial(PPtr<Material>(static_cast<Material*>(material)), 0);
    }
    return &gameObject;
}

// ---- The colliders' installer -------------------------------------------------------------------
void SetPrimitiveColliders(PrimitiveColliders* colliders) { gColliders.Set(colliders); }
// With nothing installed this still returns a usable object, so callers need no null test;
// IsPrimitiveCollidersInstalled tells the two cases apart.
PrimitiveColliders& GetPrimitiveColliders() { return gColliders.Get(); }
bool IsPrimitiveCollidersInstalled() { return gColliders.IsInstalled(); }
