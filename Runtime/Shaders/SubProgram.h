#pragma once
// One compiled program of a pass: the device's GPU program, its parameter
// list per fog mode (none, linear, exponential, exponential squared) and the
// channels its vertex inputs read. The sub-program owns its GPU program; the
// program keeps a pointer to the sub-program it was made for.

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ChannelAssigns.h"

namespace Prismoda
{
class SubProgram
{
public:
    SubProgram() = default;
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Takes ownership.
    void SetGpuProgram(GpuProgram* program) { m_Program = program; }
    GpuProgram* GetGpuProgram() const { return m_Program; }
    GpuProgramParameters& GetParams(int fogMode) { return m_Params[fogMode]; }
    ChannelAssigns& GetChannels() { return m_Channels; }

private:
    GpuProgram* m_Program = nullptr;
    GpuProgramParameters m_Params[kFogModeCount];
    ChannelAssigns m_Channels;
};
} // namespace Prismoda
