/*
 * Clamps a texture's sampler settings and works out the anisotropy it is applied with.
 * SetAnisoMode turns the mode into a pair of process-wide limits. GetAppliedAniso reads them on
 * each call, so textures must apply their settings again after a change.
 */
#include "Runtime/Graphics/TextureSettings.h"

#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kForcedMinimumAniso = 9;
const int kMaximumAniso = 16;

int gAnisoMode = 1;
int gUserMinAniso = 1;
int gUserMaxAniso = 16;

int ClampToRange(int value, int low, int high) { return value < low ? low : value > high ? high : value; }
} // namespace

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = ClampToRange(m_FilterMode, 0, 2);
    m_WrapMode = ClampToRange(m_WrapMode, 0, 1);
}

int GLTextureSettings::GetAppliedAniso() const
{
    // These two cases bypass the limits, so they give 1 even when the mode forces a minimum of 9.
    if (m_Aniso == 0 || m_FilterMode == 0)
        return 1;
    if (m_Aniso < gUserMinAniso)
        return gUserMinAniso;
    return m_Aniso > gUserMaxAniso ? gUserMaxAniso : m_Aniso;
}

namespace TextureSettings
{
void SetAnisoLimits(int minimum, int maximum)
{
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > kMaximumAniso)
        ErrorString("gUserMaxAniso > 16");
}

void GetAnisoLimits(int& minimum, int& maximum)
{
    minimum = gUserMinAniso;
    maximum = gUserMaxAniso;
}

int GetAnisoMode() { return gAnisoMode; }

bool SetAnisoMode(int mode, bool force)
{
    // Limits set directly through SetAnisoLimits do not change the mode, so asking for the current
    // mode keeps them unless force is set.
    if (mode == gAnisoMode && !force)
        return false;
    gAnisoMode = mode;
    if (mode == 0)
        SetAnisoLimits(1, 1);
    else if (mode == 2)
        SetAnisoLimits(kForcedMinimumAniso, kMaximumAniso);
    else
        SetAnisoLimits(1, kMaximumAniso);
    return true;
}
} // namespace TextureSettings
