#pragma once
// The vertex channels and the records that say where a mesh's vertices lie:
// per channel its stream, byte offset in that stream's vertex, component
// format and component count; per stream the channels it carries, where it
// starts and its stride. Meshes lay their vertex data out in these records;
// the vertex buffers and the device's batching read them.

#include <cstdint>

// The channel number is also its bit in every channel mask.
enum ShaderChannel
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal,
    kShaderChannelColor,
    kShaderChannelTexCoord0,
    kShaderChannelTexCoord1,
    kShaderChannelTangent,
    kShaderChannelCount
};

enum : std::uint32_t
{
    kShaderChannelsAll = 0x3F,
};

const int kMaxVertexStreams = 4;

// Component formats; the colour format is four bytes counted as one component.
enum VertexChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
};

// A channel that is absent has dimension 0 (and every field 0).
struct ChannelInfo
{
    std::uint8_t stream;
    std::uint8_t offset;
    std::uint8_t format;
    std::uint8_t dimension;

    bool IsValid() const { return dimension != 0; }
};

// A stream with a zero channel mask carries nothing and is all zero.
struct StreamInfo
{
    std::uint32_t channelMask;
    std::uint32_t offset;
    std::uint16_t frequency;
    std::uint8_t stride;
    std::uint8_t dividerOp;
};

struct ChannelInfoArray
{
    ChannelInfo channels[kShaderChannelCount];
    ChannelInfo& operator[](int channel) { return channels[channel]; }
    const ChannelInfo& operator[](int channel) const { return channels[channel]; }
};

struct StreamInfoArray
{
    StreamInfo streams[kMaxVertexStreams];
    StreamInfo& operator[](int stream) { return streams[stream]; }
    const StreamInfo& operator[](int stream) const { return streams[stream]; }
};
