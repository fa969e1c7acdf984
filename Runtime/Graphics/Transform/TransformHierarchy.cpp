// Sections: parent and children; re-parenting; path lookups.
#include <cstring>

#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Graphics/Transform/TransformLog.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Parent and children ------------------------------------------------------------------
Transform::iterator Transform::FindChild(const Transform* child)
{
    // Resolved pointers are compared, not stored references, and an unlisted child gives end(), so
    // callers must test for that before erasing. The iterator goes stale once the list is changed.
    for (iterator it = m_Children.begin(); it != m_Children.end(); ++it)
    {
        if (it->Get() == child)
            return it;
    }
    return m_Children.end();
}

// Edits only the parent's list. m_Father still names the old parent afterwards, so the caller must
// set it, as SetParent does straight after.
void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    // Checking the back first spares the linear search when children are removed last to first.
    // Other removals use erase, which keeps the remaining siblings in order.
    if (!siblings.empty() && siblings.back().Get() == this)
    {
        siblings.pop_back();
        return;
    }
    iterator it = parent->FindChild(this);
    if (it != siblings.end())
        siblings.erase(it);
}

// A transform without a parent is its own root. The walk ends only on a chain free of loops, which
// CutAncestorLoop sets up after loading.
Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return *root;
}

int Transform::CountParents() const
{
    int count = 0;
    for (Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        ++count;
    return count;
}

bool Transform::IsOwnAncestor() const
{
    // Two walkers, one twice as fast, meet only on a loop; then the loop is
    // walked once to see whether it passes through here (a loop further up
    // that does not is some other transform's to cut).
    const Transform* slow = GetParent();
    const Transform* fast = slow;
    // The fast walker takes two steps, so both must be checked before moving. Reaching null means
    // the chain ends at a root and holds no loop.
    while (fast != nullptr && fast->GetParent() != nullptr)
    {
        slow = slow->GetParent();
        fast = fast->GetParent()->GetParent();
        if (slow == fast)
        {
            const Transform* onLoop = slow;
            do
            {
                if (onLoop == this)
                    return true;
                onLoop = onLoop->GetParent();
            } while (onLoop != slow);
            return false;
        }
    }
    return false;
}

// Walks up from transform, so the cost is its depth and not the size of the ancestor's subtree.
// SetParent relies on the "same" case to refuse a transform as its own parent.
bool IsChildOrSameTransform(const Transform& transform, const Transform& possibleAncestor)
{
    for (const Transform* current = &transform; current != nullptr; current = current->GetParent())
    {
        if (current == &possibleAncestor)
            return true;
    }
    return false;
}

// Descends even below transforms that hold no cache: ComputeDeepLocalToWorldMatrix caches one
// level and leaves the ancestors it passes uncached, so a valid cache can sit under an invalid
// one. Stopping early would leave it stale.
void Transform::InvalidateCachedMatrices()
{
    m_HasCachedMatrix = 0;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        // A child list that disagrees with the child's parent (damaged data,
        // not yet repaired) is not followed.
        Transform* child = m_Children[i].Get();
        if (child != nullptr && child->GetParent() == this)
            child->InvalidateCachedMatrices();
    }
}

// ---- Re-parenting ------------------------------------------------------------------------------
namespace
{
bool IsBeingDestroyed(const Transform* transform)
{
    // A null transform, or one without a game object, counts as not being destroyed, so
    // SetParent(nullptr) gets past this check.
    const GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsActivating(const Transform* transform)
{
    const GameObject* gameObject = transform ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}
}

// Every refusal comes before the first change, so a false return leaves both child lists and
// m_Father untouched. Passing the current parent again is accepted and moves this transform to the
// end of the sibling list.
bool Transform::SetParent(Transform* newParent, int flags)
{
    if (IsBeingDestroyed(this) || IsBeingDestroyed(newParent))
        return false;
    Transform* oldParent = GetParent();
    if (IsActivating(oldParent) || IsActivating(newParent))
    {
        TransformErrorObject("Cannot change GameObject hierarchy while activating or deactivating the parent.",
                             GetInstanceID());
        return false;
    }
    // A parent below this transform would close a cycle.
    if (newParent != nullptr && IsChildOrSameTransform(*newParent, *this))
        return false;

    // The world pose has to be read while the old parent is still linked; after the relink the
    // same queries would walk the new chain.
    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    const Matrix3f worldRotationAndScale = GetWorldRotationAndScale();

    // The child lists and m_Father must change together. Walks down skip a child whose parent
    // disagrees with the list, so a half-made link would cut this subtree off from invalidation
    // and change messages.
    if (oldParent != nullptr)
        RemoveFromParent();
    if (newParent != nullptr)
        newParent->m_Children.push_back(DeferredObjectPtr<Transform>(this));
    m_Father.SetObject(newParent);

    if ((flags & kWorldPositionStays) != 0)
    {
        // The local fields are rewritten against the new parent to restore the saved world pose.
        // The parent bit is then sent separately, and it is what makes SendTransformChanged call
        // RefreshActivation.
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        SetLocalScaleFromWorldMatrix(worldRotationAndScale);
        SendTransformChanged(kParentChanged);
    }
    else
    {
        // The local values are kept, so the world pose may jump with the new parent; hence the
        // mask reports position, rotation and scale as well.
        SendTransformChanged(kAllLocalAndParentChanged);
    }
    // SendTransformChanged clears the caches as it descends, but it also calls message handlers,
    // which may query matrices and fill them again. This pass leaves the subtree uncached on
    // return.
    InvalidateCachedMatrices();
    return true;
}

// ---- Path lookups --------------------------------------------------------------------------------
namespace
{
// Paths that loop or nest absurdly deep stop here instead of exhausting the stack.
const int kMaxPathNesting = 2000;
// Shared by the whole recursion, including the detour through FindActiveGameObjectWithPath, so a
// lookup that alternates between the two functions is still counted.
int gPathNesting = 0;

struct PathNestingScope
{
    PathNestingScope() { ++gPathNesting; }
    ~PathNestingScope() { --gPathNesting; }
};

bool NameEquals(const char* name, const char* component, size_t length)
{
    // The component is a slice of the path without its own terminator, so the length decides
    // first: for "Arm/Hand" the length is 3, and a child named "Armor" is rejected before any
    // bytes are compared.
    return std::strlen(name) == length && std::memcmp(name, component, length) == 0;
}

Transform* FindInActiveList(List<GameObject>& list, const char* path, bool rooted)
{
    for (List<GameObject>::iterator it = list.begin(); it != list.end(); ++it)
    {
        GameObject* gameObject = it->GetData();
        const char* name = gameObject->GetName();
        const size_t nameLength = std::strlen(name);
        // The name is matched against the start of the whole path rather than up to the first
        // slash, so an object whose own name contains a slash can match. With the name "Body" and
        // the path "Body/Arm", rest becomes "Arm".
        if (std::strncmp(path, name, nameLength) != 0)
            continue;
        const char* rest = path + nameLength;
        if (*rest == '/')
            ++rest;
        Transform* transform = GetTransform(*gameObject);
        // A path with a leading slash may start only at a transform that has no parent.
        if (transform == nullptr || (rooted && transform->GetParent() != nullptr))
            continue;
        if (*rest == '\0')
        {
            if (gameObject->IsActive())
                return transform;
            continue;
        }
        // The relative search ignores whether objects are active, so its result is checked here.
        // Failing that, the loop goes on to the next object in the list.
        Transform* found = Transform::FindRelativeTransformWithPath(*transform, rest);
        GameObject* foundObject = found ? found->GetGameObjectPtr() : nullptr;
        if (foundObject != nullptr && foundObject->IsActive())
            return found;
    }
    return nullptr;
}
}

Transform* Transform::FindRelativeTransformWithPath(Transform& start, const char* path)
{
    PathNestingScope scope;
    if (gPathNesting > kMaxPathNesting)
        return nullptr;

    // A leading slash drops start and searches from the roots. The recursion can get here too: in
    // "a//b" the rest after "a" is "/b".
    if (path[0] == '/')
        return FindActiveGameObjectWithPath(path);

    // Only a whole ".." component means the parent; "..x" is looked up as an ordinary child name.
    // Going above a root gives null.
    if (path[0] == '.' && path[1] == '.' && (path[2] == '\0' || path[2] == '/'))
    {
        Transform* parent = start.GetParent();
        if (path[2] == '\0' || parent == nullptr)
            return parent;
        return FindRelativeTransformWithPath(*parent, path + 3);
    }

    const char* end = std::strchr(path, '/');
    const size_t length = end ? static_cast<size_t>(end - path) : std::strlen(path);
    for (int i = 0; i < start.GetChildrenCount(); ++i)
    {
        Transform* child = start.GetChildPtr(i);
        if (child == nullptr || !NameEquals(child->GetName(), path, length))
            continue;
        if (end == nullptr)
            return child;
        // Siblings of the same name are all tried.
        if (Transform* found = FindRelativeTransformWithPath(*child, end + 1))
            return found;
    }
    return nullptr;
}

Transform* FindActiveGameObjectWithPath(const char* path)
{
    const bool rooted = path[0] == '/';
    if (rooted)
        ++path;
    if (*path == '\0')
        return nullptr;
    // Tagged objects are searched first, so a tagged match wins over an untagged one for the same
    // path.
    if (Transform* found = FindInActiveList(GetActiveTaggedGameObjects(), path, rooted))
        return found;
    return FindInActiveList(GetActiveUntaggedGameObjects(), path, rooted);
}
