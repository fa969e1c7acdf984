/*
 * Keeps the active colour space and the navigation manager as plain process-wide values; the
 * manager is stored but not owned, and the height query is always null.
 */
#include "Runtime/Misc/ColorSpaceAndNavigation.h"

namespace
{
std::int32_t g_ActiveColorSpace = kUninitializedColorSpace;
INavMeshManager* g_NavMeshManager = nullptr;
} // namespace

std::int32_t GetActiveColorSpace() { return g_ActiveColorSpace; }
void SetActiveColorSpace(std::int32_t colorSpace) { g_ActiveColorSpace = colorSpace; }

INavMeshManager* GetNavMeshManager() { return g_NavMeshManager; }
void SetNavMeshManager(INavMeshManager* manager) { g_NavMeshManager = manager; }
NavMeshHeightQuery* GetNavMeshHeightQuery() { return nullptr; }
