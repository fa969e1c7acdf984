#pragma once
// AnimationBinder: turns what a clip names (a path below the animated object,
// a class, an attribute, a script) into a place to write: a Transform's local
// rotation, position or scale, a float or bool field of a component or of a
// script's managed instance, or a property of one of a renderer's materials.
// One binder serves the process; it keeps the type tree of each engine class.
//
// Sections: curve IDs and their set; bound curves and materials; the binder.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"

class Material;
class MonoScript;
class Object;
class Renderer;
class Transform;

// ---- Curve IDs and their set ------------------------------------------------------------------
// The ELF (PJW) hash of the bytes.
std::uint32_t ElfHash(const std::string& text);
// ELF(path) ^ classID ^ ELF(attribute), raised to 2 below 2 (0 and 1 mean
// "not computed" to the clip's cache).
std::uint32_t ComputeCurveHash(const std::string& path, int classID, const std::string& attribute);

struct AnimationCurveID
{
    std::string path;
    int classID = 0;
    std::string attribute;
    MonoScript* script = nullptr;
    std::uint32_t hash = 0;

    bool operator==(const AnimationCurveID& other) const
    {
        return hash == other.hash && classID == other.classID && path == other.path && attribute == other.attribute &&
               script == other.script;
    }
};

// The IDs of one binding pass, each with its bound-curve index (the order of
// first insertion, kept without holes when IDs are removed).
class AnimationCurveIDSet
{
public:
    AnimationCurveIDSet() { m_Indices.reserve(1024); }
    // The ID's index, a new one when the ID is new.
    int Insert(const AnimationCurveID& id);
    // -1 when absent.
    int Find(const AnimationCurveID& id) const;
    int size() const { return static_cast<int>(m_IDs.size()); }
    const AnimationCurveID& At(int index) const { return m_IDs[static_cast<size_t>(index)]; }
    // Keeps the IDs whose flag is set, in order, and renumbers them.
    void Keep(const std::vector<bool>& keep);
    void Clear();

private:
    struct Hasher
    {
        size_t operator()(const AnimationCurveID& id) const { return id.hash; }
    };
    std::unordered_map<AnimationCurveID, int, Hasher> m_Indices;
    std::vector<AnimationCurveID> m_IDs;
};

// ---- Bound curves and materials ----------------------------------------------------------------
enum BoundCurveKind : int
{
    kBindUnbound = 0,
    kBindFloat = 1,
    kBindRotation = 2,
    kBindPosition = 3,
    kBindScale = 4,
    kBindBool = 5,
    kBindMaterialFloat = 6,
    kBindMaterialColor = 7,
    kBindMaterialTextureRotation = 8,
    kBindMaterialScaleOffset = 9,
};

inline bool IsTransformKind(int kind) { return kind >= kBindRotation && kind <= kBindScale; }
inline bool IsMaterialKind(int kind) { return kind >= kBindMaterialFloat; }

struct BoundCurve
{
    // A field in a native object; for kinds 2-4 the Transform; for material
    // kinds the index of the pair in the bound-material list.
    void* target = nullptr;
    int kind = kBindUnbound;
    std::uint32_t activeStateMask = 0;
    // The component or Transform owning the value; the Renderer for materials.
    Object* targetObject = nullptr;
    // Material kinds: the property and the component (0-3); the material
    // index until the pair is listed.
    FastPropertyName property;
    int component = 0;
    int materialIndex = 0;
    // A script field: the collector moves managed instances, so the field is
    // kept as an offset into the instance behind this handle (0: none).
    std::uint32_t instanceHandle = 0;
    std::int32_t instanceOffset = 0;

    // Where to write now; null when a script's instance is gone or replaced.
    void* ResolveField() const;
};

struct BoundMaterial
{
    int materialIndex = 0;
    Renderer* renderer = nullptr;
};

// Frees the script handles of the bound curves.
void ReleaseBoundCurves(std::vector<BoundCurve>& curves);

// ---- The binder -----------------------------------------------------------------------------------
class AnimationBinder
{
public:
    // Fills target, kind and the material or script details; false when the
    // attribute does not resolve on the object.
    bool CalculateTargetPtr(int classID, Object& targetObject, const std::string& attribute, BoundCurve& out);
    // Binds every ID below root; IDs that do not bind leave the set, which is
    // renumbered so that the bound-curve list has no holes.
    void BindCurves(AnimationCurveIDSet& ids, Transform& root, std::vector<BoundCurve>& boundCurves,
                    std::vector<BoundMaterial>& boundMaterials, std::vector<Transform*>& boundTransforms,
                    int& changedMask);
    // One curve (for the state-machine animator); a script handle it makes is the caller's.
    bool BindCurve(const AnimationCurveID& id, Transform& root, BoundCurve& out);
    // The renderer's material at the recorded index; null past its count.
    static Material* GetBoundMaterial(const BoundMaterial& boundMaterial);

private:
    // The component of the ID's class on the target's game object.
    static Object* FindTargetComponent(Transform& target, const AnimationCurveID& id);
    bool BindField(int classID, Object& targetObject, const std::string& attribute, BoundCurve& out);
    std::map<int, TypeTree> m_TypeTrees;
};

AnimationBinder& GetAnimationBinder();
