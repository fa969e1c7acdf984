#pragma once
// The cameras' skybox: the render settings' skybox material, when it can be
// drawn. The camera module installs it as the skybox material function.

class SkyboxMaterial;

// Null without render settings or a skybox material, and for a material
// whose shader or textures are missing or whose shader this device cannot
// draw: the camera then clears to its background colour. Such a material is
// reported once, until the render settings name another.
SkyboxMaterial* GetRenderSettingsSkybox();
