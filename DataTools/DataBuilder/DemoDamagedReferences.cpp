#include "DataTools/DataBuilder/DemoDamagedReferences.h"

#include <cstring>

#include "Runtime/BaseClasses/ClassIDs.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"

namespace
{
GameObject* FindGameObject(DemoDataBuild& build, const char* name)
{
    for (Object* object : build.GetObjects())
        if (GameObject* gameObject = DynamicCast<GameObject>(object))
            if (std::strcmp(gameObject->GetName(), name) == 0)
                return gameObject;
    return nullptr;
}

// The entry of the game object's component list that holds the class.
GameObject::ComponentPair* FindEntry(GameObject& gameObject, int classID)
{
    for (GameObject::ComponentPair& entry : gameObject.GetComponentContainerInternal())
        if (entry.classID == classID)
            return &entry;
    return nullptr;
}

// The scene root's transform entry names the camera's game object: the class
// ID still says Transform, the object is no component at all.
void ComponentListNamesAGameObject(DemoDataBuild& build)
{
    GameObject* root = FindGameObject(build, "Main Scene Root");
    GameObject* camera = FindGameObject(build, "Main Camera");
    if (root == nullptr || camera == nullptr)
        return;
    if (GameObject::ComponentPair* entry = FindEntry(*root, kTransformClassID))
        entry->component.SetInstanceIDUnresolved(camera->GetInstanceID());
}

// The camera's own list names the camera: a game object among its components.
void ComponentListNamesItsGameObject(DemoDataBuild& build)
{
    GameObject* camera = FindGameObject(build, "Main Camera");
    if (camera == nullptr)
        return;
    if (GameObject::ComponentPair* entry = FindEntry(*camera, kCameraClassID))
        entry->component.SetInstanceIDUnresolved(camera->GetInstanceID());
}

// The camera's transform has the scene root's game object for a child, and
// the root's transform the camera's game object for a parent.
void HierarchyNamesGameObjects(DemoDataBuild& build)
{
    GameObject* root = FindGameObject(build, "Main Scene Root");
    GameObject* camera = FindGameObject(build, "Main Camera");
    Transform* rootTransform = root != nullptr ? GetTransform(*root) : nullptr;
    Transform* cameraTransform = camera != nullptr ? GetTransform(*camera) : nullptr;
    if (rootTransform == nullptr || cameraTransform == nullptr)
        return;
    cameraTransform->GetChildrenInternal().emplace_back();
    cameraTransform->GetChildrenInternal().back().SetInstanceIDUnresolved(root->GetInstanceID());
    rootTransform->GetParentReferenceInternal().SetInstanceIDUnresolved(camera->GetInstanceID());
}
} // namespace

const DemoDamagedReferences kDemoDamagedReferences[] = {
    {"component-list-names-a-game-object", &ComponentListNamesAGameObject},
    {"component-list-names-its-game-object", &ComponentListNamesItsGameObject},
    {"hierarchy-names-game-objects", &HierarchyNamesGameObjects},
};
const int kDemoDamagedReferencesCount = sizeof(kDemoDamagedReferences) / sizeof(kDemoDamagedReferences[0]);
