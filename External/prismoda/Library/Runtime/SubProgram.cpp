/*
 * Builds a variant's parameter sets before asking the device for its GPU program, so the device
 * receives a sub-program whose fog-mode pointers already resolve.
 */
#include "External/prismoda/Library/Runtime/SubProgram.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace Prismoda
{
SubProgram::SubProgram() { MakeParameterSets(false); }

SubProgram::SubProgram(const std::string& text, ShaderErrors& errors)
{
    MakeParameterSets(false);
    if (IsGfxDevice())
        m_Program = GetGfxDevice().CreateGpuProgram(this, text, errors);
}

void SubProgram::MakeParameterSets(bool perFogMode)
{
    // Assigning can move the vector's storage, so the per-fog pointers are taken afterwards.
    m_ParameterSets.assign(perFogMode ? kFogModeCount : 1, GpuProgramParameters());
    for (int fogMode = 0; fogMode < kFogModeCount; ++fogMode)
        m_ParamsPerFog[fogMode] = &m_ParameterSets[perFogMode ? fogMode : 0];
}
} // namespace Prismoda
