/*
 * Finds assets by lower-cased path in a multimap and loads the dependencies recorded for an asset.
 * The dependency records sit in a vector sorted by instance ID, an order SetDependencies and a
 * reading transfer restore after changing it, because FindDependency searches it by halves.
 * PreloadDependencies follows those records from one asset and loads what is not yet in memory.
 */
#include "Runtime/Misc/ResourceManager.h"

#include <algorithm>
#include <unordered_set>

#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_OBJECT_CLASS(ResourceManager, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

namespace
{
std::string ToLowerASCII(std::string text)
{
    for (char& c : text)
        c = ToLower(c);
    return text;
}

bool ByObjectInstanceID(const ResourceManager_Dependency& a, const ResourceManager_Dependency& b)
{
    return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
}
} // namespace

ResourceManager::ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

ResourceManager::~ResourceManager() {}

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const
{
    // A path without entries gives an empty range, with both iterators equal.
    return m_Container.equal_range(ToLowerASCII(path));
}

void ResourceManager::AddResource(const std::string& path, PPtr<Object> object)
{
    m_Container.insert(std::make_pair(ToLowerASCII(path), object));
}

void ResourceManager::SetDependencies(PPtr<Object> object, const std::vector<PPtr<Object>>& dependencies)
{
    ResourceManager_Dependency entry;
    entry.m_Object = object;
    entry.m_Dependencies = dependencies;
    // A second call for the same object adds a record rather than replacing the first. The stable
    // sort keeps the earlier one in front, and that is the one FindDependency returns.
    m_DependentAssets.push_back(entry);
    SortDependentAssets();
}

void ResourceManager::SortDependentAssets()
{
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(), &ByObjectInstanceID);
}

const ResourceManager_Dependency* ResourceManager::FindDependency(std::int32_t instanceID) const
{
    ResourceManager_Dependency key;
    key.m_Object.SetInstanceID(instanceID);
    // The search stops at the first record whose ID is not below the key, so the ID must still be
    // compared: among 10, 20 and 30, looking for 15 stops at 20 and gives null.
    auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), key, &ByObjectInstanceID);
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    // Points into the vector, so it holds only until the records are next changed.
    return &*found;
}

void ResourceManager::PreloadDependencies(std::int32_t instanceID)
{
    // Depth first, in list order, with an explicit stack of (entry, next
    // dependency) frames so that a long chain cannot exhaust the thread's stack.
    struct Frame
    {
        const ResourceManager_Dependency* entry;
        size_t next;
    };
    std::unordered_set<std::int32_t> visited;
    std::vector<Frame> stack;
    auto enter = [&](std::int32_t id) {
        if (visited.count(id) != 0)
            return;
        const ResourceManager_Dependency* entry = FindDependency(id);
        if (entry == nullptr)
            return;
        // Marked on entry, so a cycle ends: with A needing B and B needing A, the second enter(A)
        // pushes nothing.
        visited.insert(id);
        stack.push_back(Frame{entry, 0});
    };
    enter(instanceID);
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.next == frame.entry->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        // The index advances before enter runs, since a push there may reallocate the stack and
        // leave frame dangling.
        const std::int32_t dependency = frame.entry->m_Dependencies[frame.next++].GetInstanceID();
        if (dependency != 0 && Object::IDToPointer(dependency) == nullptr)
            LoadObjectFromPersistentManager(dependency);
        // Entered even when it was already in memory, because its own dependencies may not be.
        enter(dependency);
    }
}

ResourceManager& GetResourceManager()
{
    return *GetResourceManagerPtr();
}

ResourceManager* GetResourceManagerPtr()
{
    return static_cast<ResourceManager*>(GetManagerFromSlot(kResourceManager));
}
