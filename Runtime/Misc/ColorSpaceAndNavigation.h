#pragma once
// Process-wide values through which the core asks about rendering and
// navigation without depending on them. Main thread only, unlocked.

#include <cstdint>

// ---- Active colour space ----------------------------------------------------------
enum ColorSpace : std::int32_t
{
    kUninitializedColorSpace = -1, // not decided yet; readers treat it as not linear
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

std::int32_t GetActiveColorSpace();
void SetActiveColorSpace(std::int32_t colorSpace);

// ---- Navigation hooks ------------------------------------------------------------------
// What the player loop needs of the navigation manager.
class INavMeshManager
{
public:
    virtual ~INavMeshManager() = default;
    virtual void Update() = 0;
};

// Consulted by navigation agents for height correction; nothing provides one.
class NavMeshHeightQuery;

INavMeshManager* GetNavMeshManager();
// Set when navigation starts, cleared (null) when it shuts down.
void SetNavMeshManager(INavMeshManager* manager);
NavMeshHeightQuery* GetNavMeshHeightQuery();
