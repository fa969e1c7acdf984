/*
 * Resolves animation curve IDs, each a path, class, attribute and perhaps a script, to the place a
 * sampled value is written. For each ID, BindCurves has BindCurve find the transform by path, then
 * the component on it, then the field, transform value or material property. IDs that lead nowhere
 * are taken out of the set and the result together, so both keep the same indices. Curves bound to
 * script fields hold handles that ReleaseBoundCurves must free before their list is dropped or
 * refilled.
 */
#include "Runtime/Animation/AnimationBinder.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferUtility.h"

// Sections: hashing and the ID set; bound curves; resolving one attribute;
// binding a set; the binder.

// ---- Hashing and the ID set -----------------------------------------------------------------------
std::uint32_t ElfHash(const std::string& text)
{
    // The value stays within 28 bits: bits that reach the top four are folded into lower ones and
    // cleared. For "ab", 0x61 becomes 0x610 + 0x62 = 0x672. Bytes are read as unsigned, so text
    // beyond ASCII hashes alike whether or not char is signed.
    std::uint32_t hash = 0;
    for (unsigned char c : text)
    {
        hash = (hash << 4) + c;
        const std::uint32_t high = hash & 0xF0000000u;
        if (high != 0)
            hash ^= high >> 24;
        hash &= ~high;
    }
    return hash;
}

// Results 0 and 1 are raised to 2, which leaves 0 free to mean "not computed" in the clip's curve
// records. Path "a", class 1 and attribute "a" cancel out to 1 and so give 2.
std::uint32_t ComputeCurveHash(const std::string& path, int classID, const std::string& attribute)
{
    const std::uint32_t hash = ElfHash(path) ^ static_cast<std::uint32_t>(classID) ^ ElfHash(attribute);
    return hash < 2 ? 2 : hash;
}

int AnimationCurveIDSet::Insert(const AnimationCurveID& id)
{
    // The next free index is offered with the ID. If the ID is already present, emplace changes
    // nothing, the list does not grow and the earlier index is returned.
    auto inserted = m_Indices.emplace(id, static_cast<int>(m_IDs.size()));
    if (inserted.second)
        m_IDs.push_back(id);
    return inserted.first->second;
}

int AnimationCurveIDSet::Find(const AnimationCurveID& id) const
{
    auto found = m_Indices.find(id);
    return found != m_Indices.end() ? found->second : -1;
}

// Expects one flag for each ID. Those kept retain their order and are renumbered without gaps:
// flags true, false, true turn indices 0 and 2 into 0 and 1.
void AnimationCurveIDSet::Keep(const std::vector<bool>& keep)
{
    std::vector<AnimationCurveID> kept;
    m_Indices.clear();
    for (size_t i = 0; i < m_IDs.size(); ++i)
    {
        if (!keep[i])
            continue;
        // The map takes its copy before the next line moves the ID away; the other way round it
        // would store an emptied key.
        m_Indices.emplace(m_IDs[i], static_cast<int>(kept.size()));
        kept.push_back(std::move(m_IDs[i]));
    }
    m_IDs.swap(kept);
}

void AnimationCurveIDSet::Clear()
{
    m_Indices.clear();
    m_IDs.clear();
}

// ---- Bound curves ---------------------------------------------------------------------------------
void* BoundCurve::ResolveField() const
{
    // Without a handle the stored target is the answer as it stands. For a material curve that is
    // an index into the bound materials, not an address.
    if (instanceHandle == 0)
        return target;
    ScriptingObjectPtr instance = GetScriptingHost().GetHandleTarget(instanceHandle);
    // A rebuilt script instance is another object: the binding no longer
    // describes it, and the next rebinding finds the new one.
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(targetObject);
    // This reads the component, so it must still exist. Null tells the caller that there is
    // nothing to write to.
    if (instance == nullptr || behaviour == nullptr || ToMonoObject(instance) != behaviour->GetInstance())
        return nullptr;
    // Worked out anew at each call from where the instance is now.
    return reinterpret_cast<char*>(instance) + instanceOffset;
}

// Zeroing the handle makes a second call on the same list free nothing. Copies of a curve share
// its handle, so only one copy may be released.
void ReleaseBoundCurves(std::vector<BoundCurve>& curves)
{
    for (BoundCurve& curve : curves)
    {
        if (curve.instanceHandle != 0)
            GetScriptingHost().FreeHandle(curve.instanceHandle);
        curve.instanceHandle = 0;
    }
}

// ---- Resolving one attribute ----------------------------------------------------------------------
namespace
{
struct TransformAttribute
{
    const char* name;
    int kind;
};
const TransformAttribute kTransformAttributes[] = {
    {"m_LocalPosition", kBindPosition},
    {"m_LocalScale", kBindScale},
    {"m_LocalRotation", kBindRotation},
};

// The component a material suffix's first letter selects (kind 7).
struct ColorComponent
{
    char letters[2];
    int component;
};
const ColorComponent kColorComponents[] = {{{'x', 'r'}, 0}, {{'y', 'g'}, 1}, {{'z', 'b'}, 2}, {{'w', 'a'}, 3}};

// "[index]." in front of a material attribute; false when it is malformed.
bool SplitMaterialIndex(const std::string& attribute, int& index, std::string& rest)
{
    // Text without a bracket passes whole, with index 0. "[2]._Color.r" gives index 2 and
    // "_Color.r".
    index = 0;
    rest = attribute;
    if (attribute.empty() || attribute[0] != '[')
        return true;
    const size_t close = attribute.find(']');
    // Refuses a missing bracket, an empty "[]" and a bracket not followed by a dot.
    if (close == std::string::npos || close == 1 || close + 1 >= attribute.size() || attribute[close + 1] != '.')
        return false;
    for (size_t i = 1; i < close; ++i)
        if (attribute[i] < '0' || attribute[i] > '9')
            return false;
    // Allows nine digits at most, so the number fits an int: the largest is 999999999.
    if (close > 10)
        return false;
    index = std::atoi(attribute.c_str() + 1);
    rest = attribute.substr(close + 2);
    return true;
}

// May leave out half filled when it returns false; CalculateTargetPtr resets it.
bool ParseMaterialAttribute(const std::string& attribute, BoundCurve& out)
{
    std::string rest;
    if (!SplitMaterialIndex(attribute, out.materialIndex, rest) || rest.empty())
        return false;
    const size_t dot = rest.find('.');
    // A name without a dot is a plain float property.
    if (dot == std::string::npos)
    {
        out.property = FastPropertyName(rest.c_str());
        out.kind = kBindMaterialFloat;
        out.component = 0;
        return true;
    }
    const std::string property = rest.substr(0, dot);
    const std::string suffix = rest.substr(dot + 1);
    if (property.empty() || suffix.empty())
        return false;
    // Only the first and last letters of the suffix count. "_MainTex.scale.x" gives component 0
    // and "_MainTex.offset.y" gives 3, since scale takes 0 and 1 and offset 2 and 3 of one
    // four-part value. A lone "r" is the red component, while a longer suffix starting with "r" is
    // the texture rotation.
    const char first = suffix[0];
    const bool ends = suffix.back() == 'x';
    if (first == 'r' && suffix.size() > 1)
        out.kind = kBindMaterialTextureRotation, out.component = 0;
    else if (first == 's')
        out.kind = kBindMaterialScaleOffset, out.component = ends ? 0 : 1;
    else if (first == 'o')
        out.kind = kBindMaterialScaleOffset, out.component = ends ? 2 : 3;
    else
    {
        // Unbound serves as the "no letter matched" mark for the loop below.
        out.kind = kBindUnbound;
        for (const ColorComponent& entry : kColorComponents)
            if (first == entry.letters[0] || first == entry.letters[1])
                out.kind = kBindMaterialColor, out.component = entry.component;
        if (out.kind == kBindUnbound)
            return false;
    }
    out.property = FastPropertyName(property.c_str());
    return true;
}

// The field kind of a type-tree node; unbound for any other type.
int FieldKind(const TypeTree& node)
{
    if (node.m_Type == "float")
        return kBindFloat;
    if (node.m_Type == "bool")
        return kBindBool;
    // A UInt8 node counts as a bool only with flag bit 0x100 set; without it the field is not
    // bound.
    if (node.m_Type == "UInt8" && (node.m_MetaFlag & 0x100) != 0)
        return kBindBool;
    return kBindUnbound;
}
} // namespace

// Finds the field through the type tree of the object. A field of the native object gets a fixed
// address in target; one inside a script instance gets a handle and an offset, which ResolveField
// turns into an address.
bool AnimationBinder::BindField(int classID, Object& targetObject, const std::string& attribute, BoundCurve& out)
{
    if (classID == kMonoBehaviourClassID)
    {
        MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(&targetObject);
        MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        // Generated now and not kept: every script has fields of its own.
        TypeTree tree;
        BuildTypeTreeForObject(targetObject, tree);
        const TypeTree* node = TypeTree::FindByPath(tree, attribute);
        if (node == nullptr || (out.kind = FieldKind(*node)) == kBindUnbound)
            return false;
        // An offset of zero or more counts from the start of the native component, so no handle is
        // needed.
        if (node->m_ByteOffset >= 0)
        {
            out.target = reinterpret_cast<char*>(&targetObject) + node->m_ByteOffset;
            return true;
        }
        // Only a field inside the instance is bound: its offset then holds
        // wherever the collector moves the instance.
        char* field = static_cast<char*>(node->m_DirectPtr);
        char* start = reinterpret_cast<char*>(instance);
        const size_t width = out.kind == kBindFloat ? sizeof(float) : 1;
        // The whole value must lie within the instance: with a size of 40, a float at offset 36
        // ends at 40 and is accepted, one at 38 is not. The null test comes first, so the size is
        // never asked of a missing instance.
        if (instance == nullptr || field == nullptr || field < start ||
            field + width > start + mono_object_get_size(instance))
            return false;
        out.instanceHandle = GetScriptingHost().NewPinnedHandle(ToScriptingObject(instance));
        // Zero is how a bound curve says it has no handle, so it cannot be stored as a valid one.
        if (out.instanceHandle == 0)
            return false;
        out.instanceOffset = static_cast<std::int32_t>(field - start);
        out.target = nullptr;
        return true;
    }
    // One tree serves all objects of a class: it is built from the first object met, and its
    // offsets are then added to the address of whichever object is being bound.
    auto cached = m_TypeTrees.find(classID);
    if (cached == m_TypeTrees.end())
    {
        cached = m_TypeTrees.emplace(classID, TypeTree()).first;
        BuildTypeTreeForObject(targetObject, cached->second);
    }
    const TypeTree* node = TypeTree::FindByPath(cached->second, attribute);
    // Only fields at a known offset can be bound here, because a direct pointer in the cached tree
    // would belong to the object it was built from.
    if (node == nullptr || node->m_ByteOffset < 0 || (out.kind = FieldKind(*node)) == kBindUnbound)
        return false;
    out.target = reinterpret_cast<char*>(&targetObject) + node->m_ByteOffset;
    return true;
}

bool AnimationBinder::CalculateTargetPtr(int classID, Object& targetObject, const std::string& attribute,
                                         BoundCurve& out)
{
    // Starts from an unbound curve and returns to one on failure, so leftovers of a failed attempt
    // never reach the caller.
    out = BoundCurve();
    if (classID == kMaterialClassID)
    {
        if (!ParseMaterialAttribute(attribute, out))
        {
            out = BoundCurve();
            return false;
        }
        // The target stays unset; BindCurves fills in the material's index once it is listed.
        return true;
    }
    if (classID == kTransformClassID)
    {
        // These three names bind to the transform itself, and the kind says which value to write.
        // Other attributes of a Transform go on to BindField.
        for (const TransformAttribute& entry : kTransformAttributes)
            if (attribute == entry.name)
            {
                out.kind = entry.kind;
                out.target = &targetObject;
                return true;
            }
    }
    if (!BindField(classID, targetObject, attribute, out))
    {
        // No handle is lost by this reset, since BindField creates one as its last step that can
        // fail.
        out = BoundCurve();
        return false;
    }
    return true;
}

// ---- Binding a set --------------------------------------------------------------------------------
Object* AnimationBinder::FindTargetComponent(Transform& target, const AnimationCurveID& id)
{
    if (id.classID == kTransformClassID)
        return &target;
    GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    // Material curves bind to the renderer; the material is looked up later by GetBoundMaterial.
    if (id.classID == kMaterialClassID)
        return FindComponentOfClass(*gameObject, kRendererClassID);
    if (id.classID == kMonoBehaviourClassID)
    {
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            if (gameObject->GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
                continue;
            MonoBehaviour* behaviour = DynamicCast<MonoBehaviour>(gameObject->GetComponentPtrAtIndex(i));
            // Script components share one class ID, so the script decides. An ID whose script did
            // not resolve matches nothing, not even a component that has lost its own script. The
            // first match wins if the object carries the script twice.
            if (behaviour != nullptr && id.script != nullptr && behaviour->GetScript().Resolve() == id.script)
                return behaviour;
        }
        return nullptr;
    }
    return FindComponentOfClass(*gameObject, id.classID);
}

bool AnimationBinder::BindCurve(const AnimationCurveID& id, Transform& root, BoundCurve& out)
{
    out = BoundCurve();
    // An empty path means the root itself.
    Transform* target = id.path.empty() ? &root : Transform::FindRelativeTransformWithPath(root, id.path.c_str());
    if (target == nullptr)
        return false;
    Object* component = FindTargetComponent(*target, id);
    if (component == nullptr || !CalculateTargetPtr(id.classID, *component, id.attribute, out))
        return false;
    // Set last, because CalculateTargetPtr resets the whole curve.
    out.targetObject = component;
    return true;
}

namespace
{
int ChangedBit(const std::string& attribute)
{
    for (const TransformAttribute& entry : kTransformAttributes)
        if (attribute.compare(0, std::strlen(entry.name), entry.name) == 0)
            return entry.kind == kBindPosition ? kPositionChanged
                                               : (entry.kind == kBindRotation ? kRotationChanged : kScaleChanged);
    return 0;
}

void CollectMarked(Transform& transform, const std::unordered_set<Transform*>& marked, std::vector<Transform*>& out)
{
    // A parent is added before its children, so the list follows the hierarchy and not the order
    // of the curves. Only transforms at or below the starting one are reached.
    if (marked.count(&transform) != 0)
        out.push_back(&transform);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChildPtr(i))
            CollectMarked(*child, marked, out);
}
} // namespace

void AnimationBinder::BindCurves(AnimationCurveIDSet& ids, Transform& root, std::vector<BoundCurve>& boundCurves,
                                 std::vector<BoundMaterial>& boundMaterials, std::vector<Transform*>& boundTransforms,
                                 int& changedMask)
{
    // The assign below overwrites the old curves, and with them the only record of their handles.
    ReleaseBoundCurves(boundCurves);
    boundCurves.assign(static_cast<size_t>(ids.size()), BoundCurve());
    boundMaterials.clear();
    boundTransforms.clear();
    changedMask = 0;
    std::unordered_set<Transform*> marked;
    // One flag for each ID, in set order; the flags later shrink both the curves and the set.
    std::vector<bool> keep(static_cast<size_t>(ids.size()), false);
    bool removed = false;
    for (int i = 0; i < ids.size(); ++i)
    {
        const AnimationCurveID& id = ids.At(i);
        BoundCurve& curve = boundCurves[static_cast<size_t>(i)];
        if (!BindCurve(id, root, curve))
        {
            removed = true;
            continue;
        }
        keep[static_cast<size_t>(i)] = true;
        if (IsTransformKind(curve.kind))
        {
            marked.insert(static_cast<Transform*>(curve.targetObject));
            changedMask |= ChangedBit(id.attribute);
        }
        else if (IsMaterialKind(curve.kind))
        {
            Renderer* renderer = static_cast<Renderer*>(curve.targetObject);
            size_t listed = 0;
            // Each pair of renderer and material index is listed once. Two curves on material 0
            // and one on material 1 of the same renderer get 0, 0 and 1.
            while (listed < boundMaterials.size() && !(boundMaterials[listed].materialIndex == curve.materialIndex &&
                                                       boundMaterials[listed].renderer == renderer))
                ++listed;
            if (listed == boundMaterials.size())
                boundMaterials.push_back(BoundMaterial{curve.materialIndex, renderer});
            // The position in boundMaterials is stored in the pointer field; it must not be
            // dereferenced.
            curve.target = reinterpret_cast<void*>(listed);
        }
    }
    if (removed)
    {
        size_t write = 0;
        // Moves the bound curves down over the gaps. The tail cut off by the resize needs no
        // release: it holds failed entries without a handle, or entries already copied further
        // down.
        for (size_t i = 0; i < boundCurves.size(); ++i)
            if (keep[i])
                boundCurves[write++] = boundCurves[i];
        boundCurves.resize(write);
        // Uses the same flags as the loop above, so index i still names the same curve in both.
        ids.Keep(keep);
    }
    CollectMarked(root, marked, boundTransforms);
}

// ---- The binder ------------------------------------------------------------------------------------
Material* AnimationBinder::GetBoundMaterial(const BoundMaterial& boundMaterial)
{
    Renderer* renderer = boundMaterial.renderer;
    // Checked at each use, because binding accepts an index without comparing it with the
    // renderer's material count. With two materials, only 0 and 1 pass.
    if (renderer == nullptr || boundMaterial.materialIndex < 0 ||
        boundMaterial.materialIndex >= renderer->GetMaterialCount())
        return nullptr;
    return renderer->GetMaterial(boundMaterial.materialIndex);
}

AnimationBinder& GetAnimationBinder()
{
    // Created on first use and shared by its callers, so type trees cached for one component serve
    // the others.
    static AnimationBinder binder;
    return binder;
}
