// Sections: the build; the files and their objects; writing.
#include "Tools/DataBuilder/DemoDataFolder.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The build ---------------------------------------------------------------------------
DemoDataBuild::~DemoDataBuild()
{
    // Newest first: the first level's component goes before the game object it was linked to.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DestroyEngineObject(*object);
}

Object* DemoDataBuild::Create(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister);
    if (object == nullptr)
    {
        ErrorString("Could not produce class with ID " + std::to_string(classID));
        return nullptr;
    }
    object->Reset();
    // From here the build owns the object and its destructor destroys it, so callers must not.
    m_Objects.push_back(object);
    return object;
}

// ---- The files and their objects ------------------------------------------------------------
namespace
{
// The global managers (engine initialisation reads them from here).
void AddGlobalManagers(DemoDataBuild& build, const std::string& fileName)
{
    if (TagManager* tags = build.Create<TagManager>())
        build.AddObject(fileName, *tags);
}

// The first level's scene.
void AddFirstLevel(DemoDataBuild& build, const std::string& fileName)
{
    GameObject* gameObject = build.Create<GameObject>();
    Component* component = build.Create<Component>();
    // If either is missing the level file stays without objects; the one that was created still
    // belongs to the build.
    if (gameObject == nullptr || component == nullptr)
        return;
    gameObject->SetName("Demo");
    // Linked directly: the demo scene needs no messages while it is built.
    gameObject->GetComponentContainerInternal().push_back(
        GameObject::ComponentPair{component->GetClassIDVirtual(), DeferredObjectPtr<Component>(component)});
    // The other direction of the link: the container entry leads from game object to component,
    // this leads back.
    component->SetGameObjectInternal(gameObject);
    build.AddObject(fileName, *gameObject);
    build.AddObject(fileName, *component);
}
}

// Each row pairs a file name with the function that fills it. A new row is enough for a new file,
// as the count and the loop follow the table.
const DemoDataFile kDemoDataFiles[] = {
    {"mainData", &AddGlobalManagers},
    {"level0", &AddFirstLevel},
};
const int kDemoDataFileCount = sizeof(kDemoDataFiles) / sizeof(kDemoDataFiles[0]);

void AddDemoDataFiles(DemoDataBuild& build)
{
    for (const DemoDataFile& file : kDemoDataFiles)
    {
        // The file is added before the objects that are filed under its name.
        build.GetFiles().AddFile(file.fileName);
        file.addObjects(build, file.fileName);
    }
}

// ---- Writing ---------------------------------------------------------------------------------------
bool WriteDemoDataFolder(const std::string& folder)
{
    DemoDataBuild build;
    AddDemoDataFiles(build);
    // The objects must live until WriteAll has returned; the build destroys them when it goes out
    // of scope.
    return build.GetFiles().WriteAll(folder);
}
