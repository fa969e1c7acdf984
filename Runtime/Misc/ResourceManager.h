#pragma once
// ResourceManager: the global manager listing the assets scripts may load by
// path ("Resources" assets): for each lower-cased path the objects stored
// under it, and for each such object the assets it depends on.
//
// Sections: dependency record; the manager; transfer.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/MapStoredArray.h"

// ---- Dependency record ----------------------------------------------------------------------
struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("m_Object", m_Object);
        transfer.Transfer("m_Dependencies", m_Dependencies);
    }
};

// ---- The manager ---------------------------------------------------------------------------------
class ResourceManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ResourceManager, kResourceManagerClassID, GlobalGameManager)
public:
    // Path (lower case) -> object; one path may hold several objects.
    typedef std::multimap<std::string, PPtr<Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode);
    ~ResourceManager() override;

    // Resources are loaded by path on request; the unused-asset scan must not
    // keep them all alive through this list.
    bool ShouldSkipReferenceScan() const override { return true; }
    DECLARE_OBJECT_SERIALIZE()

    // The entries of path, matched after lower-casing it (ASCII).
    Range GetPathRange(const std::string& path) const;
    // Makes every asset the resource depends on, directly or indirectly, live.
    void PreloadDependencies(std::int32_t instanceID);

    const Container& GetContainer() const { return m_Container; }
    const std::vector<ResourceManager_Dependency>& GetDependentAssets() const { return m_DependentAssets; }
    // Test and build-tool entry: the path is lower-cased on the way in.
    void AddResource(const std::string& path, PPtr<Object> object);
    // Kept sorted by the resource's instance ID.
    void SetDependencies(PPtr<Object> object, const std::vector<PPtr<Object>>& dependencies);

private:
    void SortDependentAssets();
    const ResourceManager_Dependency* FindDependency(std::int32_t instanceID) const;

    std::vector<ResourceManager_Dependency> m_DependentAssets;
    Container m_Container;
};

ResourceManager& GetResourceManager();
ResourceManager* GetResourceManagerPtr();

DECLARE_CLASS_ENTRY(ResourceManager)

// ---- Transfer -------------------------------------------------------------------------------------
template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The stored form is a list of pairs; a copy serves every transfer kind, so a
    // reference remap sees the container's references but never rewrites them.
    MapStoredArray<std::string, PPtr<Object>> pairs;
    if (!transfer.IsReading())
        pairs.assign(m_Container.begin(), m_Container.end());
    transfer.Transfer("m_Container", pairs);
    if (transfer.IsReading())
    {
        m_Container.clear();
        for (const auto& entry : pairs)
            m_Container.insert(m_Container.end(), entry);
    }
    transfer.Transfer("m_DependentAssets", m_DependentAssets);
    if (transfer.IsReading())
        SortDependentAssets();
}
