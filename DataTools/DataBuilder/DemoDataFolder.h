#pragma once
// The demo "Data" folder: a table of serialized files, each filled by one
// function with the objects it stores. To add objects to a file, make them in
// its function with DemoDataBuild::Create and place them with AddObject; to
// add a file, add a row to kDemoDataFiles (file names as the player opens
// them: "mainData", "level%d", "sharedassets%d.assets").

#include <cstdint>
#include <string>
#include <vector>

#include "DataTools/DataBuilder/DemoLevelParticles.h"
#include "DataTools/DataBuilder/ManagerFieldSettings.h"
#include <vector>

#include "DataTools/SerializedFileWriter/ObjectFileSet.h"

class Component;
class GameObject;
class Transform;
class Object;

// The objects made for one build; they are destroyed with it.
class DemoDataBuild
{
public:
    DemoDataBuild() = default;
    ~DemoDataBuild();
    DemoDataBuild(const DemoDataBuild&) = delete;
    DemoDataBuild& operator=(const DemoDataBuild&) = delete;

    // A new run-time object of the class, or null (with a message) when the
    // class is not registered.
    Object* Create(int classID);
    template <class T>
    T* Create()
    {
        return static_cast<T*>(Create(T::kClassID));
    }
    // Stores the object in the file under the next free path ID.
    int32_t AddObject(const std::string& fileName, Object& object) { return m_Files.AddObject(fileName, object); }

    ObjectFileSet& GetFiles() { return m_Files; }
    // Every object made, in the order made.
    const std::vector<Object*>& GetObjects() const { return m_Objects; }

private:
    ObjectFileSet m_Files;
    std::vector<Object*> m_Objects;
};

struct DemoDataFile
{
    const char* fileName;
    void (*addObjects)(DemoDataBuild& build, const std::string& fileName);
};

extern const DemoDataFile kDemoDataFiles[];
extern const int kDemoDataFileCount;

// Links a component to its game object without messages: the demo scene is
// only written, never run, while it is built.
void AttachDemoComponent(GameObject& gameObject, Component& component);

// An active game object named name with its transform, both placed in
// fileName (from firstPathID on when it is not 0, else at the next IDs).
// Null when either cannot be made.
GameObject* AddDemoGameObject(DemoDataBuild& build, const std::string& fileName, const char* name,
                              Transform*& transform, int32_t firstPathID = 0);

// An object of the class with the name made so far (of any file), or null.
Object* FindDemoObjectNamed(int classID, const char* name);

// A texture of the format made from pixels (the bottom row first), named
// and placed in fileName; null (with a message) when it cannot be made.
class Texture2D;
Texture2D* AddDemoTexture(DemoDataBuild& build, const std::string& fileName, const char* name, int width,
                          int height, int format, const std::vector<std::uint8_t>& pixels);

// What a variant of the demo changes, for tests that compare two runs of
// the player: a script component on the main camera, of a class in an
// extra script image of the "Managed" folder; one on a visible and on an
// out-of-view renderer of the first level; and the GUI behaviour left out.
struct DemoDataVariant
{
    std::string cameraScriptImage;
    std::string cameraScriptClass;
    std::string rendererScriptImage;
    std::string rendererScriptClass;
    bool withoutGUI = false;
    // The first level's particle renderers stored switched off (the legacy
    // particles' too).
    bool particleRenderersOff = false;
    // Modules of the first level's particle systems stored switched off, by
    // their stored names (IsDemoParticleModuleName).
    std::vector<std::string> particleModulesOff;
    // The renderers of the first level's particle systems of these names
    // (IsDemoParticleSystemName), or of its legacy particles ("Legacy"),
    // stored switched off.
    std::vector<std::string> particleRenderersOffNamed;
    // Modules stored switched off in one system each.
    std::vector<DemoParticleModuleOff> particleModulesOffIn;
    // Changes the built objects before they are written: damaged data for
    // the tests and fuzz seeds of the player's checks.
    void (*changeObjects)(DemoDataBuild& build) = nullptr;
    // Written over the managers' defaults; checked before the build
    // (CheckManagerFieldSettings).
    std::vector<ManagerFieldSetting> managerSettings;
    // Every quality level's anti-aliasing (samples); -1 leaves the levels' own.
    int antiAliasing = -1;
};

// Fills a build from the table.
void AddDemoDataFiles(DemoDataBuild& build);
// Writes the folder; the object model must be started. False (with a
// message) when a file cannot be written.
bool WriteDemoDataFolder(const std::string& folder, const DemoDataVariant& variant = DemoDataVariant());
