// Writes the seeds for PlayerFramesFuzzer into the folder given: the demo
// data folder's "mainData" (the fuzzer plays mainData alone), and copies of
// it whose loaded references name objects of another class than the one the
// reference is used as.
#include <cstdio>
#include <cstring>
#include <string>

#include "Classes/ClassRegistration.h"
#include "DataTools/DataBuilder/DemoDataFolder.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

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

struct DamagedSeed
{
    const char* name;
    void (*changeObjects)(DemoDataBuild& build);
};
const DamagedSeed kDamagedSeeds[] = {
    {"component-list-names-a-game-object", &ComponentListNamesAGameObject},
    {"component-list-names-its-game-object", &ComponentListNamesItsGameObject},
    {"hierarchy-names-game-objects", &HierarchyNamesGameObjects},
};

bool WriteMainData(const std::string& seedFolder, const std::string& seedName, const DemoDataVariant& variant)
{
    const std::string folder = AppendPathName(seedFolder, "build-" + seedName);
    if (!WriteDemoDataFolder(folder, variant))
        return false;
    const bool moved = std::rename(AppendPathName(folder, "mainData").c_str(),
                                   AppendPathName(seedFolder, "seed-" + seedName).c_str()) == 0;
    DeleteFileOrDirectory(folder);
    return moved;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        PrintfConsole("usage: %s <seed folder>\n", argc > 0 ? argv[0] : "PlayerFramesFuzzer-seeds");
        return 2;
    }
    SetLogMainThreadToCurrent();
    RegisterAllClasses(GetPlayerClassEntries(), GetPlayerClassEntryCount());
    InitializeObjectModel();
    CallClassInitializeFunctions();
    if (!WriteMainData(argv[1], "demo", DemoDataVariant()))
        return 1;
    for (const DamagedSeed& seed : kDamagedSeeds)
    {
        DemoDataVariant variant;
        variant.changeObjects = seed.changeObjects;
        if (!WriteMainData(argv[1], seed.name, variant))
            return 1;
    }
    return 0;
}
