#pragma once
// Which mesh channel feeds which program input: a pass's vertex layout.
// Channels: 0 vertex, 1 normal, 2 colour, 3 uv1, 4 uv2, 5 tangent. Inputs:
// 1 vertex, 2 colour, 3 normal, 5 to 12 texture coordinates 0 to 7.

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannels.h"

enum VertexComponent
{
    kVertexCompNone = 0,
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompTexCoord = 4, // the unused input
    kVertexCompTexCoord0 = 5,
    kVertexCompCount = 13
};

class ChannelAssigns
{
public:
    ChannelAssigns();

    // The input reads the channel; the layout stays directly wired only for
    // each channel's own input.
    void AssignChannel(ShaderChannel channel, VertexComponent input);
    // The channel an input reads, kShaderChannelNone when none.
    ShaderChannel GetSourceForTarget(VertexComponent input) const;

    std::uint32_t GetTargetMap() const { return m_TargetMap; }
    std::uint32_t GetSourceMap() const { return m_SourceMap; }
    bool IsDirectlyWired() const { return m_DirectlyWired; }

private:
    std::uint32_t m_TargetMap = 0;
    std::uint32_t m_SourceMap = 0;
    std::uint8_t m_Channels[kVertexCompCount];
    bool m_DirectlyWired = true;
};

// The channel a program names an input by ("Vertex", "TexCoord1", ... in any
// case); kShaderChannelNone for other names.
ShaderChannel GetShaderChannelFromName(const char* name);
