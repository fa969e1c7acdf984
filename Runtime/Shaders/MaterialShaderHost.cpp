#include "Runtime/Shaders/MaterialShaderHost.h"

namespace
{
NullMaterialShaderHost gNullHost;
MaterialShaderHost* gHost = &gNullHost;
} // namespace

void SetMaterialShaderHost(MaterialShaderHost* host)
{
    gHost = host != nullptr ? host : &gNullHost;
}

MaterialShaderHost& GetMaterialShaderHost()
{
    return *gHost;
}
