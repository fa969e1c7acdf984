/*
 * Holds a pass's vertex layout as one byte per program input, 0xFF meaning that the input reads
 * nothing, beside bit masks of the inputs and channels in use. Bind and Unbind edit one input,
 * while FromParser replaces the whole table. The directly wired flag is derived from the bytes, so
 * code that writes them must update it too.
 */
#include "Runtime/Shaders/ChannelAssigns.h"

#include <cstring>

#include "External/prismoda/Library/ParserChannelAssigns.h"

namespace
{
bool IsOwnInput(int channel, int input)
{
    // Indexed by channel: channel 2, colour, owns input 2, and channel 5, tangent, owns input 5 +
    // 2 = 7.
    static const int kOwnInput[kShaderChannelCount] = {kVertexCompVertex,       kVertexCompNormal,
                                                       kVertexCompColor,        kVertexCompTexCoord0,
                                                       kVertexCompTexCoord0 + 1, kVertexCompTexCoord0 + 2};
    return channel >= 0 && channel < kShaderChannelCount && kOwnInput[channel] == input;
}
} // namespace

ChannelAssigns::ChannelAssigns() { std::memset(m_Channels, 0xFF, sizeof(m_Channels)); }

void ChannelAssigns::Bind(ShaderChannel channel, VertexComponent input)
{
    if (input < 0 || input >= kVertexCompCount)
        return;
    m_Channels[input] = std::uint8_t(channel);
    m_TargetMap |= 1u << input;
    if (channel >= 0 && channel < 32)
        m_SourceMap |= 1u << channel;
    if (m_DirectlyWired && !IsOwnInput(channel, input))
        m_DirectlyWired = false;
}

void ChannelAssigns::Unbind(VertexComponent input)
{
    if (input < 0 || input >= kVertexCompCount)
        return;
    m_TargetMap &= ~(1u << input);
    m_Channels[input] = 0xFF;
    // The input just freed may have been the only one off its own channel, so the flag can turn
    // true again, which takes a scan of the whole table.
    RecalculateDirectlyWired();
}

void ChannelAssigns::RecalculateDirectlyWired()
{
    m_DirectlyWired = true;
    for (int input = 0; input < kVertexCompCount; ++input)
        if (m_Channels[input] != 0xFF && !IsOwnInput(m_Channels[input], input))
        {
            m_DirectlyWired = false;
            return;
        }
}

void ChannelAssigns::FromParser(const Prismoda::ParserChannelAssigns& table)
{
    for (int input = 0; input < kVertexCompCount; ++input)
        m_Channels[input] = std::uint8_t(table.slots[input]);
    m_TargetMap = table.targetMask;
    m_SourceMap = table.sourceMask;
    RecalculateDirectlyWired();
}

ShaderChannel ChannelAssigns::GetSourceForTarget(VertexComponent input) const
{
    // Without the 0xFF test an unbound input would come out as channel 255.
    if (input < 0 || input >= kVertexCompCount || m_Channels[input] == 0xFF)
        return kShaderChannelNone;
    return ShaderChannel(m_Channels[input]);
}
