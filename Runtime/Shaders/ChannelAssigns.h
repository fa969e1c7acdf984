#pragma once
// Which mesh channel feeds which program input: a pass's vertex layout.
// Channels: 0 vertex, 1 normal, 2 colour, 3 uv1, 4 uv2, 5 tangent. Inputs:
// 1 vertex, 2 colour, 3 normal, 5 to 12 texture coordinates 0 to 7, 13 to 28
// generic attributes.

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannels.h"

enum VertexComponent
{
    kVertexCompNone = 0,
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompTexCoord = 4, // the unused input
    kVertexCompTexCoord0 = 5, // 5 to 12: texture coordinates 0 to 7
    kVertexCompAttr0 = 13,    // 13 to 28: generic attributes 0 to 15
    kVertexCompCount = 29
};

namespace Prismoda
{
struct ParserChannelAssigns;
}

class ChannelAssigns
{
public:
    ChannelAssigns();

    // The input reads the channel (its low byte; mask bits for channels 0
    // to 31 only). The layout stays directly wired only while every input
    // reads its channel's own one: vertex, normal, colour, texture
    // coordinates 0 and 1, tangent on texture coordinate 2.
    void Bind(ShaderChannel channel, VertexComponent input);
    // The input reads nothing (the channel's mask bit stays).
    void Unbind(VertexComponent input);
    void RecalculateDirectlyWired();
    // The run-time form of a table made while parsing.
    void FromParser(const Prismoda::ParserChannelAssigns& table);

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

// The channel of a program input's name: Prismoda::ShaderChannelFromName.
