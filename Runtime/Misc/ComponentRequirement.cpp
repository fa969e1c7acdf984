// Sections: the rows; building the tables; queries.
#include "Runtime/Misc/ComponentRequirement.h"

#include <algorithm>
#include <map>

#include "Runtime/BaseClasses/Object.h"

// ---- The rows ------------------------------------------------------------------------
namespace
{
// The left class and every class derived from it require the right class.
struct RequirementRow
{
    const char* className;
    const char* requiredClassName;
};

// Rows add up when a class falls under several. Requirements are not followed further: the
// ConstantForce row adds Rigidbody, but not the Transform that Rigidbody's own row asks for.
const RequirementRow kRequirementRows[] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleAnimator", "Transform"},
    {"EllipsoidParticleEmitter", "Transform"},
    {"WorldParticleCollider", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Light", "Transform"},
    {"Rigidbody", "Transform"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"TextMesh", "Transform"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Halo", "Transform"},
    {"Cloth", "Transform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};

const char* const kAllowMultipleClassNames[] = {
    "HingeJoint",  "FixedJoint", "CharacterJoint", "ConfigurableJoint",
    "AudioSource", "Skybox",     "MonoBehaviour",  "NetworkView",
};

// ---- Building the tables ---------------------------------------------------------------
struct ComponentRequirementTables
{
    // Keyed by each concrete derived class ID, so a query needs no walk up the class hierarchy.
    std::map<int, std::vector<int>> required;
    std::map<int, bool> allowMultiple;
};

void InsertSorted(std::vector<int>& set, int classID)
{
    // Finds the first entry not below classID, which keeps the list sorted and free of duplicates:
    // adding 20 to {4, 54} gives {4, 20, 54}, and adding 54 again changes nothing.
    std::vector<int>::iterator position = std::lower_bound(set.begin(), set.end(), classID);
    if (position == set.end() || *position != classID)
        set.insert(position, classID);
}

void BuildTables(ComponentRequirementTables& tables)
{
    std::vector<int> derived;
    for (const RequirementRow& row : kRequirementRows)
    {
        const int classID = Object::StringToClassID(row.className);
        const int requiredClassID = Object::StringToClassID(row.requiredClassName);
        // A row naming a class that isn't registered is skipped, so programs built without some
        // components still get the other rows.
        if (classID == -1 || requiredClassID == -1)
            continue;
        // The list is reused across rows and must not carry over classes from the previous one.
        derived.clear();
        Object::FindAllDerivedClasses(classID, derived, false);
        for (int derivedClassID : derived)
            InsertSorted(tables.required[derivedClassID], requiredClassID);
    }
    for (const char* name : kAllowMultipleClassNames)
    {
        const int classID = Object::StringToClassID(name);
        // Only this exact class is entered, without its derived classes, unlike the requirement
        // rows above.
        if (classID != -1)
            tables.allowMultiple[classID] = true;
    }
}

const ComponentRequirementTables& GetTables()
{
    // Built once and never refreshed, so the first query must come after class registration; an
    // earlier one would find no class names and leave the tables empty for good.
    static bool built = false;
    static ComponentRequirementTables tables;
    if (!built)
    {
        built = true;
        BuildTables(tables);
    }
    return tables;
}
}

// ---- Queries ------------------------------------------------------------------------------
const std::vector<int>& GetRequiredComponentClasses(int classID)
{
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> kNoRequirements;
    const ComponentRequirementTables& tables = GetTables();
    // find, unlike operator[], adds no empty entry for a class without requirements.
    std::map<int, std::vector<int>>::const_iterator found = tables.required.find(classID);
    return found != tables.required.end() ? found->second : kNoRequirements;
}

bool AllowsMultipleComponents(int classID)
{
    const ComponentRequirementTables& tables = GetTables();
    std::map<int, bool>::const_iterator found = tables.allowMultiple.find(classID);
    // A class missing from the table allows one component only.
    return found != tables.allowMultiple.end() && found->second;
}
