#pragma once
// The shader system's process-wide property state: the global property
// sheet, the six default texture environments (one per texture dimension,
// each binding the default texture of its dimension), the device's texture
// environments of the 14 built-in texture names, and the six default
// texture IDs, 0 until the built-in textures are made.

#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Properties/FastPropertyName.h"

namespace Prismoda
{
// The shader system's global state: on the first call only, the global
// maximum LOD back at its highest, the global sheet and the default texture
// environments. Later calls do nothing until CleanupPrismoda.
void InitializePrismoda();
// Releases the sheet and the environments, empties the property-name and
// tag tables and the keyword map; names interned before are invalid after.
void CleanupPrismoda();

// Makes the global sheet (later calls do nothing); the environments are
// made on first use either way.
void InitializeShaderPropertyGlobals();
// Releases the global sheet and destroys every environment made here.
void CleanupShaderPropertyGlobals();

// The default environment of a dimension (0..5); any other value: "any".
TexEnv& GetDefaultTexEnv(int dimension);
// The built-in environment at a table position (0..13).
TexEnv& GetBuiltinTexEnv(int position);
// The built-in environment a name stands for: only names tagged for the
// texture table find one; every other name finds none.
TexEnv* FindBuiltinTexEnv(FastPropertyName name);

// The texture bound for a dimension (0..5) with nothing assigned; 0 for any
// other value.
TextureID GetDefaultTextureID(int dimension);
void SetDefaultTextureID(int dimension, TextureID texture);
} // namespace Prismoda
