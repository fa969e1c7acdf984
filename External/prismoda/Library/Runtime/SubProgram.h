#pragma once
// One variant of a program, compiled for one set of shader keywords: the
// device's GPU program, its parameter bindings (one set shared by the four
// fog modes, or a set per fog mode for OpenGL ES 2.0 programs) and the
// channels its vertex inputs read. The sub-program owns its GPU program;
// the GPU program keeps a pointer to the sub-program it was made for.

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace Prismoda
{
class ShaderErrors;

class SubProgram
{
public:
    // One shared parameter set and no GPU program.
    SubProgram();
    // Then the device makes the GPU program from the text, reporting an
    // unusable text to the error list (none when it makes none).
    SubProgram(const std::string& text, ShaderErrors& errors);
    // Here, not in the shader library: every device frees sub-programs,
    // the null device too, and none of them depends on that library.
    ~SubProgram()
    {
        GpuProgram* program = m_Program;
        m_Program = nullptr;
        delete program;
    }
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // One default set for all fog modes, or four (entry f for fog mode f).
    void MakeParameterSets(bool perFogMode);

    // Takes ownership.
    void SetGpuProgram(GpuProgram* program) { m_Program = program; }
    GpuProgram* GetGpuProgram() const { return m_Program; }
    // fogMode 0 off, 1 linear, 2 exp, 3 exp2.
    GpuProgramParameters& GetParams(int fogMode) { return *m_ParamsPerFog[fogMode]; }
    const GpuProgramParameters& GetParams(int fogMode) const { return *m_ParamsPerFog[fogMode]; }
    int GetParameterSetCount() const { return int(m_ParameterSets.size()); }
    ChannelAssigns& GetChannels() { return m_Channels; }
    const ChannelAssigns& GetChannels() const { return m_Channels; }

private:
    std::vector<GpuProgramParameters> m_ParameterSets;
    GpuProgramParameters* m_ParamsPerFog[kFogModeCount];
    ChannelAssigns m_Channels;
    GpuProgram* m_Program = nullptr;
};
} // namespace Prismoda
