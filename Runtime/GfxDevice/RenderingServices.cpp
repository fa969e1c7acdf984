#include "Runtime/GfxDevice/RenderingServices.h"

#include "Runtime/GfxDevice/NullRenderingServices.h"

namespace
{
NullRenderingServices gNullServices;
RenderingServices* gServices = nullptr;
} // namespace

void SetRenderingServices(RenderingServices* services) { gServices = services; }
RenderingServices& GetRenderingServices() { return gServices != nullptr ? *gServices : gNullServices; }
bool IsRenderingServicesInstalled() { return gServices != nullptr; }
