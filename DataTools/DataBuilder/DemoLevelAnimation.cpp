// "Demo Swing" stands behind the camera, out of the drawn frames (their
// goldens stay as they are), and always animates: its Animation plays the
// demo's looping clip when the level loads, turning and bobbing the cube
// "Arm" below it and firing the clip's two events at the swing's game object.
#include "DataTools/DataBuilder/DemoLevelAnimation.h"

#include "DataTools/DataBuilder/DemoAnimationClips.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Twenty units back along z, while the level's camera sits at the origin looking down +z. The x of
// 3 keeps the swing clear of "Demo Cube Behind", which stands at (0, 1, -20).
const Vector3f kSwingPosition(3.0f, 0.0f, -20.0f);

// Links the two transforms in both directions by instance ID, because the parent's child list and
// the child's parent reference are separate data and must agree. Call it once per child: every
// call appends another entry to the list.
void MakeChild(Transform& parent, Transform& child)
{
    parent.GetChildrenInternal().emplace_back();
    parent.GetChildrenInternal().back().SetInstanceIDUnresolved(child.GetInstanceID());
    child.GetParentReferenceInternal().SetInstanceIDUnresolved(parent.GetInstanceID());
}

// Gives gameObject a mesh filter and a renderer that refer to the caller's mesh and material. Both
// components are created before either is attached, so a false return leaves gameObject as it was.
bool AddCubeShape(DemoDataBuild& build, const std::string& levelFile, GameObject& gameObject, Mesh& mesh,
                  Material& material)
{
    MeshFilter* filter = build.Create<MeshFilter>();
    MeshRenderer* renderer = build.Create<MeshRenderer>();
    if (filter == nullptr || renderer == nullptr)
        return false;
    filter->SetSharedMesh(PPtr<Mesh>(&mesh));
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Material>(&material), 0);
    AttachDemoComponent(gameObject, *filter);
    AttachDemoComponent(gameObject, *renderer);
    build.AddObject(levelFile, *filter);
    build.AddObject(levelFile, *renderer);
    return true;
}
} // namespace

// Looks up the three shared assets first, so a missing one ends the call before any object is
// created. The clip must therefore have been made earlier in the build.
GameObject* AddDemoLevelAnimation(DemoDataBuild& build, const std::string& levelFile)
{
    Mesh* cube = static_cast<Mesh*>(FindDemoObjectNamed(Mesh::kClassID, "Cube.fbx"));
    Material* diffuse = static_cast<Material*>(FindDemoObjectNamed(Material::kClassID, "Default-Diffuse.mat"));
    AnimationClip* clip = static_cast<AnimationClip*>(FindDemoObjectNamed(AnimationClip::kClassID, kDemoClipName));
    if (cube == nullptr || diffuse == nullptr || clip == nullptr)
    {
        ErrorString("The demo's animated cube needs the built-in cube, the default diffuse and the demo clip");
        return nullptr;
    }
    Transform* swingTransform = nullptr;
    GameObject* swing = AddDemoGameObject(build, levelFile, "Demo Swing", swingTransform);
    Transform* armTransform = nullptr;
    GameObject* arm = AddDemoGameObject(build, levelFile, "Arm", armTransform);
    Animation* animation = build.Create<Animation>();
    if (swing == nullptr || arm == nullptr || animation == nullptr)
        return nullptr;
    swingTransform->SetLocalPositionWithoutNotification(kSwingPosition);
    MakeChild(*swingTransform, *armTransform);
    // Relative to the swing, so with the swing unturned and unscaled the cube starts at (3, 1,
    // -20) in the world.
    armTransform->SetLocalPositionWithoutNotification(Vector3f(0.0f, 1.0f, 0.0f));
    if (!AddCubeShape(build, levelFile, *arm, *cube, *diffuse))
        return nullptr;
    // The clip is entered twice: in the component's list of animations and, on the next line, as
    // its default clip.
    animation->GetAnimations().push_back(PPtr<AnimationClip>(clip));
    animation->SetClip(PPtr<AnimationClip>(clip));
    animation->SetPlayAutomatically(true);
    // The component sits on the swing and not on the cube it moves, so the clip's events arrive at
    // the game object returned here.
    AttachDemoComponent(*swing, *animation);
    build.AddObject(levelFile, *animation);
    return swing;
}
