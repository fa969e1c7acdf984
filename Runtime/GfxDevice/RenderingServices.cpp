/*
 * Forwards installing, lookup and the installed query to one file-local slot, the only state the
 * three functions share.
 */
#include "Runtime/GfxDevice/RenderingServices.h"

#include "Runtime/GfxDevice/NullRenderingServices.h"
#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<RenderingServices, NullRenderingServices> gServices;
}

void SetRenderingServices(RenderingServices* services) { gServices.Set(services); }
RenderingServices& GetRenderingServices() { return gServices.Get(); }
bool IsRenderingServicesInstalled() { return gServices.IsInstalled(); }
