#pragma once
// The services this area's module installs: the textures' (TextureServices.h),
// the renderers' shared transform (RendererServices.h) and the lightmaps of an
// additive load (LightmapServices.h). One object per service, each answering
// only for its own.

#include "Runtime/GfxDevice/LightmapServices.h"
#include "Runtime/GfxDevice/RendererServices.h"
#include "Runtime/GfxDevice/TextureServices.h"

TextureServices& GetFiltersTextureServices();
RendererServices& GetFiltersRendererServices();
LightmapServices& GetFiltersLightmapServices();
