#pragma once
// The built-in resource manager: names the objects of the built-in resources
// file ("library/ovana default resources") by resource name and class, so
// rendering, GUI, text and primitives can fetch the engine's default shaders,
// fonts, meshes, textures, materials and GUI skin.

#include <cstdint>
#include <string>
#include <vector>

class Object;

struct BuiltinResource
{
    const char* name;
    std::int32_t classID;
    // The object's path ID in the built-in resources file.
    std::int32_t resourceID;
    // Its file-bound instance ID, given at registration before it is ever loaded.
    std::int32_t instanceID;
};

// The persistent manager's (path, local ID) -> instance ID mapping.
using PathAndLocalIDToInstanceIDFunction = std::int32_t (*)(const std::string& path, std::int32_t localID);

class BuiltinResourceManager
{
public:
    BuiltinResourceManager();

    // Fills the table from the fixed list; classes are looked up by name.
    void RegisterBuiltinResources(PathAndLocalIDToInstanceIDFunction toInstanceID);
    // The live or loaded object with exactly this name and class ID, or null.
    Object* GetResource(int classID, const std::string& name);

    const std::string& GetPath() const { return m_Path; }
    const std::vector<BuiltinResource>& GetResources() const { return m_Resources; }
    // Back to the state before registration (tests).
    void Clear();

private:
    std::vector<BuiltinResource> m_Resources;
    std::string m_Path;
    bool m_AllowAll;
};

// "Library/ovana default resources": the persistent manager matches path names
// without regard to case, so this names the same file as its own lower-case path.
extern const char* const kBuiltinResourceManagerPath;

BuiltinResourceManager& GetBuiltinResourceManager();
// Called once by graphics start-up, after the persistent manager exists: the
// instance IDs come from its (path, path ID) mapping.
void RegisterBuiltinResources();
void RegisterBuiltinResources(PathAndLocalIDToInstanceIDFunction toInstanceID);
