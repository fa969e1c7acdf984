#include "Runtime/Shaders/ChannelAssigns.h"

#include <cstring>

ChannelAssigns::ChannelAssigns() { std::memset(m_Channels, 0xFF, sizeof(m_Channels)); }

void ChannelAssigns::AssignChannel(ShaderChannel channel, VertexComponent input)
{
    if (channel < 0 || channel >= kShaderChannelCount || input < 0 || input >= kVertexCompCount)
        return;
    m_TargetMap |= 1u << input;
    m_SourceMap |= 1u << channel;
    m_Channels[input] = std::uint8_t(channel);
    static const VertexComponent kOwnInput[kShaderChannelCount] = {
        kVertexCompVertex, kVertexCompNormal, kVertexCompColor, kVertexCompTexCoord0,
        VertexComponent(kVertexCompTexCoord0 + 1), VertexComponent(kVertexCompTexCoord0 + 2)};
    if (kOwnInput[channel] != input)
        m_DirectlyWired = false;
}

ShaderChannel ChannelAssigns::GetSourceForTarget(VertexComponent input) const
{
    if (input < 0 || input >= kVertexCompCount || m_Channels[input] == 0xFF)
        return kShaderChannelNone;
    return ShaderChannel(m_Channels[input]);
}
