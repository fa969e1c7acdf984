#pragma once
// The per-object set-up every render loop runs before it draws a renderer:
// the world matrix, the lightmaps with their keywords, the LOD fade, and
// whether a pass's option requirements hold at the current quality level.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class GfxDevice;
class LightmapSettings;
struct LightmapTextureIDs;
class Material;

// Looks the lightmap and LOD-fade keywords up once (the camera class start-up).
void InitializeRenderLoopKeywords();

void SetupObjectMatrix(const Matrix4x4f& worldMatrix, int transformType);
// Binds the lightmaps of the index and switches the lightmap keywords; true
// when the object is lightmapped. Without settings nothing is lightmapped.
bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                    bool setMatrix);
// The same on the settings' device records and lightmaps mode.
bool SetupLightmapRecords(const LightmapTextureIDs* records, int recordCount, int lightmapsMode, int lightmapIndex,
                          const Vector4f& tilingOffset, bool setMatrix);
// The device's per-object vector becomes (0, 0, fade, inverse scale);
// "ENABLE_LOD_FADE" is on unless the fade is exactly the not-fading 0.999.
const float kNotFadingLODFade = 0.999f;
void SetupLODFade(GfxDevice& device, float lodFade, float inverseScale);

bool IsSoftVegetationEnabled();
// Option bits a pass may require that the current quality level offers.
int GetAvailablePassOptions();
// Whether pass index of the material's shader (its active sub-shader) may be
// used; false for a pass that does not exist.
bool ArePassRequirementsMet(int passIndex, Material& material);
