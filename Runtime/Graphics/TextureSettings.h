#pragma once
// Sampler settings: the per-texture record GLTextureSettings (as stored in
// texture files) and the process-wide anisotropy limits the quality settings
// drive. The texture classes hand the resulting values to the device's
// SetTextureParams.

// (Its transfer belongs with the texture classes, which are not built yet.)

struct GLTextureSettings
{
    int m_FilterMode = 1; // 0 point, 1 bilinear, 2 trilinear
    int m_Aniso = 1;      // 0 counts as 1
    float m_MipBias = 0.0f;
    int m_WrapMode = 0; // 0 repeat, 1 clamp

    // Out-of-range filter and wrap values from a file are clamped silently.
    void CheckConsistency();
    // The anisotropy sent to the device: 1 for point filtering or "m_Aniso"
    // 0, else "m_Aniso" held within the limits in force.
    int GetAppliedAniso() const;
};

namespace TextureSettings
{
// Stores the limits in force; a minimum below 1 logs "gUserMinAniso < 1" and
// a maximum above 16 "gUserMaxAniso > 16", and both are kept as given.
void SetAnisoLimits(int minimum, int maximum);
void GetAnisoLimits(int& minimum, int& maximum);

// Anisotropic filtering mode: 0 disabled, 1 per texture, 2 forced on.
int GetAnisoMode();
// Stores the mode and sets the limits to (1, 1), (1, 16) or (9, 16). False
// when the mode is already in force (unless forced): the textures need not
// apply their settings again.
bool SetAnisoMode(int mode, bool force = false);
} // namespace TextureSettings
