#pragma once
// Channel bindings while a shader is parsed: which source channel of the
// mesh feeds which program input. Source channels: 0 VERTEX, 1 NORMAL,
// 2 COLOR, 3 TEXCOORD, 4 TEXCOORD1, 5 TANGENT. Program inputs: 1 vertex,
// 2 color, 3 normal, 4 texcoord, 5 to 12 texcoord0 to texcoord7, 13 to 28
// attr0 to attr15.

#include <cstdint>

namespace Prismoda
{
class ShaderErrors;

const int kParserChannelSlots = 29;

// The source channel of a name ("Vertex", "TexCoord1", ... in any case), or -1.
int ShaderChannelFromName(const char* name);

// True when the pair is one a program can read; otherwise reports
// "Invalid channel binding (%d to %d)" at line 0.
bool CheckChannelBinding(int source, int target, ShaderErrors& errors);

struct ParserChannelAssigns
{
    std::int32_t slots[kParserChannelSlots];
    std::uint32_t targetMask = 0;
    std::uint32_t sourceMask = 0;

    ParserChannelAssigns();
    // With check set, an invalid pair is reported and binds nothing. A
    // target outside the table binds nothing.
    void Bind(int source, int target, bool check, ShaderErrors& errors);
    // Copies every bound slot of the other table.
    void Merge(const ParserChannelAssigns& other);
};
} // namespace Prismoda
