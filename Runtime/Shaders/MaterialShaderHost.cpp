/*
 * Keeps one process-wide slot through which materials reach their shader system, answering from
 * the Null host while nothing is installed.
 */
#include "Runtime/Shaders/MaterialShaderHost.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<MaterialShaderHost, NullMaterialShaderHost> gHost;
} // namespace

void SetMaterialShaderHost(MaterialShaderHost* host) { gHost.Set(host); }
MaterialShaderHost& GetMaterialShaderHost() { return gHost.Get(); }
bool IsMaterialShaderHostInstalled() { return gHost.IsInstalled(); }
