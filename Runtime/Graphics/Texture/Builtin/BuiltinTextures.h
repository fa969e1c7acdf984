#pragma once
// The built-in textures the renderer makes at start-up instead of loading:
// plain colours, a grey ramp, a flat normal, random rotations, the halo
// falloff, the light attenuation ramp, the stand-ins for a missing texture
// of each dimension and (with volume textures) the LOD dither mask. Most are
// installed in the built-in texture environments ("white", "black", "bump",
// "ovana_Lightmap", ...) with their "<name>_TexelSize"; the stand-ins become
// the default texture IDs; the others are handed out by the getters.
// They live until the process ends. Main thread only.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture2D;

// Builds and installs the set once; a second call does nothing.
void InitializeBuiltinTextures();
bool AreBuiltinTexturesInitialized();

// The black texture's ID: the lightmap set-up binds it for a missing lightmap.
TextureID GetDefaultLightmapTexture();
// Null until the set is built.
Texture2D* GetAttenuationTexture();
Texture2D* GetRenderSettingsBuiltinTexture();
Texture2D* GetGUIDefaultTexture();
