/*
 * Maps a built-in asset's name and class to an object in the default resource file. Registration
 * turns the static table into a sorted list with an instance ID for each row; GetResource then
 * searches that list and loads the object on first need. One shared manager holds the list, the
 * file path and the flag that opens lookups to every name, so registration has to come before
 * general use.
 */
#include "Runtime/Misc/BuiltinResourceManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: the resource table; registration; lookup.

const char* const kBuiltinResourceManagerPath = "Library/ovana default resources";

// ---- The resource table -------------------------------------------------------------
namespace
{
// One table line. Names may repeat across classes, as "Arial.ttf" does for a Material, a Font and
// a Texture2D, so a row is identified by name and class together.
struct BuiltinResourceRow
{
    const char* className;
    // The object's local ID inside the resource file, not the instance ID used at run time.
    std::int32_t resourceID;
    const char* name;
};

// In registration order.
const BuiltinResourceRow kBuiltinResourceTable[] = {
    {"Shader", 6, "Normal-VertexLit.shader"},
    {"Shader", 1, "Normal-DiffuseFast.shader"},
    {"Shader", 7, "Normal-Diffuse.shader"},
    {"Shader", 2, "Normal-Bumped.shader"},
    {"Shader", 3, "Normal-Glossy.shader"},
    {"Shader", 4, "Normal-BumpSpec.shader"},
    {"Shader", 5, "Normal-DiffuseDetail.shader"},
    {"Shader", 14, "Illumin-VertexLit.shader"},
    {"Shader", 10, "Illumin-Diffuse.shader"},
    {"Shader", 11, "Illumin-Bumped.shader"},
    {"Shader", 12, "Illumin-Glossy.shader"},
    {"Shader", 13, "Illumin-BumpSpec.shader"},
    {"Shader", 24, "Reflect-VertexLit.shader"},
    {"Shader", 25, "Reflect-BumpNolight.shader"},
    {"Shader", 20, "Reflect-Diffuse.shader"},
    {"Shader", 21, "Reflect-Bumped.shader"},
    {"Shader", 26, "Reflect-BumpVertexLit.shader"},
    {"Shader", 22, "Reflect-Glossy.shader"},
    {"Shader", 23, "Reflect-BumpSpec.shader"},
    {"Shader", 34, "Alpha-VertexLit.shader"},
    {"Shader", 30, "Alpha-Diffuse.shader"},
    {"Shader", 31, "Alpha-Bumped.shader"},
    {"Shader", 32, "Alpha-Glossy.shader"},
    {"Shader", 33, "Alpha-BumpSpec.shader"},
    {"Shader", 50, "AlphaTest-VertexLit.shader"},
    {"Shader", 51, "AlphaTest-Diffuse.shader"},
    {"Shader", 52, "AlphaTest-Bumped.shader"},
    {"Shader", 53, "AlphaTest-Glossy.shader"},
    {"Shader", 54, "AlphaTest-BumpSpec.shader"},
    {"Shader", 8, "Normal-Parallax.shader"},
    {"Shader", 9, "Normal-ParallaxSpec.shader"},
    {"Shader", 15, "Illumin-Parallax.shader"},
    {"Shader", 16, "Illumin-ParallaxSpec.shader"},
    {"Shader", 27, "Reflect-Parallax.shader"},
    {"Shader", 28, "Reflect-ParallaxSpec.shader"},
    {"Shader", 35, "Alpha-Parallax.shader"},
    {"Shader", 36, "Alpha-ParallaxSpec.shader"},
    {"Shader", 60, "Shadow-ScreenBlur.shader"},
    {"Shader", 61, "Camera-DepthTexture.shader"},
    {"Shader", 62, "Camera-DepthNormalTexture.shader"},
    {"Shader", 63, "Internal-PrePassLighting.shader"},
    {"Shader", 64, "Internal-PrePassCollectShadows.shader"},
    {"Shader", 65, "Internal-CombineDepthNormals.shader"},
    {"Shader", 66, "Internal-BlitCopy.shader"},
    {"Shader", 67, "Shadow-ScreenBlurRotated.shader"},
    {"Shader", 68, "Internal-Clear.shader"},
    {"Shader", 100, "Decal.shader"},
    {"Shader", 101, "Flare.shader"},
    {"Shader", 102, "Internal-Flare.shader"},
    {"Shader", 103, "skybox cubed.shader"},
    {"Shader", 104, "skybox.shader"},
    {"Shader", 105, "Internal-Halo.shader"},
    {"Shader", 200, "Particle Add.shader"},
    {"Shader", 201, "Particle AddMultiply.shader"},
    {"Shader", 202, "Particle AddSmooth.shader"},
    {"Shader", 203, "Particle Alpha Blend.shader"},
    {"Shader", 205, "Particle Multiply.shader"},
    {"Shader", 206, "Particle MultiplyDouble.shader"},
    {"Shader", 207, "Particle Premultiply Blend.shader"},
    {"Shader", 208, "Particle VertexLit Blended.shader"},
    {"Texture2D", 10001, "Soft.psd"},
    {"Shader", 9000, "Internal-GUITextureClip.shader"},
    {"Shader", 9001, "Internal-GUITextureClipText.shader"},
    {"Shader", 9002, "Internal-GUITexture.shader"},
    {"Shader", 9003, "Internal-GUITextureBlit.shader"},
    {"Material", 10100, "Arial.ttf"},
    {"Shader", 10101, "Font.shader"},
    {"Font", 10102, "Arial.ttf"},
    {"Texture2D", 10103, "Arial.ttf"},
    {"Mesh", 10202, "Cube.fbx"},
    {"Mesh", 10206, "New-Cylinder.fbx"},
    {"Mesh", 10207, "New-Sphere.fbx"},
    {"Mesh", 10208, "New-Capsule.fbx"},
    {"Mesh", 10209, "New-Plane.fbx"},
    {"Mesh", 10200, "Sphere.fbx"},
    {"Mesh", 10203, "Cylinder.fbx"},
    {"Mesh", 10204, "Plane.fbx"},
    {"Mesh", 10205, "Capsule.fbx"},
    {"Texture2D", 10300, "Default-Particle.psd"},
    {"Material", 10301, "Default-Particle.mat"},
    {"Material", 10302, "Default-Diffuse.mat"},
    {"Texture2D", 10401, "EscToExit_back.png"},
    {"Texture2D", 10402, "EscToExit_text.png"},
    {"Texture2D", 10411, "WarningSign.psd"},
    {"MonoBehaviour", 11000, "GameSkin/GameSkin.guiskin"},
    {"Texture2D", 11001, "GameSkin/box.png"},
    {"Texture2D", 11002, "GameSkin/button active.png"},
    {"Texture2D", 11003, "GameSkin/button hover.png"},
    {"Texture2D", 11004, "GameSkin/button on hover.png"},
    {"Texture2D", 11005, "GameSkin/button on.png"},
    {"Texture2D", 11006, "GameSkin/button.png"},
    {"Texture2D", 11007, "GameSkin/horizontal scrollbar thumb.png"},
    {"Texture2D", 11008, "GameSkin/horizontal scrollbar.png"},
    {"Texture2D", 11009, "GameSkin/horizontalslider.png"},
    {"Texture2D", 11010, "GameSkin/slider thumb active.png"},
    {"Texture2D", 11011, "GameSkin/slider thumb.png"},
    {"Texture2D", 11012, "GameSkin/slidert humb hover.png"},
    {"Texture2D", 11013, "GameSkin/toggle active.png"},
    {"Texture2D", 11014, "GameSkin/toggle hover.png"},
    {"Texture2D", 11015, "GameSkin/toggle on hover.png"},
    {"Texture2D", 11016, "GameSkin/toggle on.png"},
    {"Texture2D", 11017, "GameSkin/toggle on active.png"},
    {"Texture2D", 11018, "GameSkin/toggle.png"},
    {"Texture2D", 11019, "GameSkin/vertical scrollbar thumb.png"},
    {"Texture2D", 11020, "GameSkin/vertical scrollbar.png"},
    {"Texture2D", 11021, "GameSkin/verticalslider.png"},
    {"Texture2D", 11022, "GameSkin/window on.png"},
    {"Texture2D", 11023, "GameSkin/window.png"},
    {"Texture2D", 11024, "GameSkin/textfield.png"},
    {"Texture2D", 11025, "GameSkin/textfield on.png"},
    {"Texture2D", 11026, "GameSkin/textfield hover.png"},
    {"MonoScript", 11998, "DeveloperConsole"},
    {"MonoScript", 11999, "UserAuthorizationDialog"},
    {"MonoScript", 12000, "Terrain"},
    {"MonoScript", 12001, "GUISkin"},
};

// Asked for by halos and the GUI before registration has run.
const char* const kAllowedBeforeRegistration[] = {"Internal-Halo.shader", "Internal-GUITexture.shader"};

// The order shared by the sort and the binary search; changing it for only one of them would make
// lookups miss. Names compare byte by byte, so case matters, and the class ID separates equal
// names.
bool ByNameThenClass(const BuiltinResource& a, const BuiltinResource& b)
{
    const int byName = std::strcmp(a.name, b.name);
    return byName != 0 ? byName < 0 : a.classID < b.classID;
}
} // namespace

// ---- Registration ----------------------------------------------------------------------
BuiltinResourceManager::BuiltinResourceManager() : m_AllowAll(false) {}

// Returns to the unregistered state. The list holds IDs, not objects, so objects already loaded
// are not touched here.
void BuiltinResourceManager::Clear()
{
    m_Resources.clear();
    m_Path.clear();
    m_AllowAll = false;
}

// Rebuilds the whole list, so calling it again replaces the earlier entries and their instance
// IDs. A null toInstanceID is accepted, but every entry then gets ID 0 and GetResource can load
// none of them.
void BuiltinResourceManager::RegisterBuiltinResources(PathAndLocalIDToInstanceIDFunction toInstanceID)
{
    // Set before the loop, because each ID request below passes this path.
    m_Path = kBuiltinResourceManagerPath;
    m_AllowAll = true;
    m_Resources.clear();
    m_Resources.reserve(sizeof(kBuiltinResourceTable) / sizeof(kBuiltinResourceTable[0]));
    for (const BuiltinResourceRow& row : kBuiltinResourceTable)
    {
        BuiltinResource resource;
        // Borrows the table's string literal, which lives as long as the program, so no copy is
        // needed.
        resource.name = row.name;
        resource.classID = Object::StringToClassID(row.className);
        resource.resourceID = row.resourceID;
        // 0 stands for no instance; GetResource does not try to load such an entry.
        resource.instanceID = toInstanceID != nullptr ? toInstanceID(m_Path, row.resourceID) : 0;
        m_Resources.push_back(resource);
    }
    // The table is in registration order, while lower_bound in GetResource needs name-then-class
    // order. Sorting puts the three "Arial.ttf" rows side by side, ordered by class ID.
    std::sort(m_Resources.begin(), m_Resources.end(), &ByNameThenClass);
}

// ---- Lookup -----------------------------------------------------------------------------------
Object* BuiltinResourceManager::GetResource(int classID, const std::string& name)
{
    // Until registration sets the flag, only the short list of names gets past this point; others
    // return null without an error message. The class is not considered here.
    if (!m_AllowAll)
    {
        const bool allowed = std::any_of(std::begin(kAllowedBeforeRegistration), std::end(kAllowedBeforeRegistration),
                                         [&](const char* allowedName) { return name == allowedName; });
        if (!allowed)
            return nullptr;
    }

    // A search key needs only the two fields that ByNameThenClass reads. It borrows the characters
    // of name, which outlive the search.
    BuiltinResource key;
    key.name = name.c_str();
    key.classID = classID;
    auto found = std::lower_bound(m_Resources.begin(), m_Resources.end(), key, &ByNameThenClass);
    // lower_bound gives the first entry not less than the key, which may be a different resource
    // or the end, so both parts are checked again. The class must equal the registered one:
    // "Cube.fbx" is found as a Mesh, but not when asked for by a base class. A miss is silent.
    if (found == m_Resources.end() || found->classID != classID || name != found->name)
        return nullptr;

    if (found->instanceID != 0)
    {
        // An object already in memory is reused; the persistent manager is asked to load it only
        // when the ID has no live object.
        Object* object = Object::IDToPointer(found->instanceID);
        if (object == nullptr)
            object = LoadObjectFromPersistentManager(found->instanceID);
        // Checks the object's actual class, since callers may cast the result to the class they
        // asked for. A derived class is accepted here, unlike in the search above.
        if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassIDVirtual(), classID))
            return object;
    }
    // Reached only for a registered resource whose ID is 0, whose load gave nothing or whose
    // object has the wrong class. An unknown name has already returned, so this message points at
    // the resource file or its registration, not at a misspelt name.
    ErrorString("The resource " + name + " could not be loaded from the resource file!");
    return nullptr;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    // Built on the first call, so code running during static initialization can use it whatever
    // the order of source files.
    static BuiltinResourceManager manager;
    return manager;
}

void RegisterBuiltinResources(PathAndLocalIDToInstanceIDFunction toInstanceID)
{
    GetBuiltinResourceManager().RegisterBuiltinResources(toInstanceID);
}

void RegisterBuiltinResources()
{
    // Passing an argument selects the other overload, so this does not call itself. The persistent
    // manager must exist by now: without it every ID becomes 0, and the IDs stay that way until
    // registration is run again.
    RegisterBuiltinResources([](const std::string& path, std::int32_t localID) -> std::int32_t {
        PersistentManager* manager = GetPersistentManagerPtr();
        return manager != nullptr ? manager->PathAndLocalIDToInstanceID(path, localID) : 0;
    });
}
