// Sections: channel sizes and index helpers; VBO; BufferedVBO; DynamicVBO.
#include "Runtime/GfxDevice/VBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

// ---- Channel sizes and index helpers ----------------------------------------------------
namespace
{
// Indexed by ShaderChannel, so the order must follow that enum; all six channels together make a
// 60-byte vertex.
const int kDefaultChannelByteSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
// Indexed by VertexChannelFormat. A colour counts as one 4-byte component, so size times dimension
// still gives 4 bytes for it.
const int kChannelFormatSizes[] = {4, 2, 4, 1};

// Adding 15 and clearing the low four bits rounds up: 20 becomes 32, and 32 stays 32.
std::uint32_t RoundUp16(std::uint32_t value) { return (value + 15u) & ~15u; }
} // namespace

int GetDefaultChannelByteSize(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount ? kDefaultChannelByteSizes[channel] : 0;
}

int GetChannelFormatSize(int format)
{
    return format >= 0 && format < int(sizeof(kChannelFormatSizes) / sizeof(int)) ? kChannelFormatSizes[format] : 0;
}

int GetDefaultVertexStride(std::uint32_t channelMask)
{
    // A mask of 0x0D (position, colour, uv) gives 12 + 4 + 8 = 24 bytes.
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += kDefaultChannelByteSizes[channel];
    return stride;
}

void ConvertQuadsToTriangles(std::uint16_t* destination, int destinationBytes, const std::uint16_t* source,
                             int quadCount)
{
    // A quad yields six 16-bit indices, 12 bytes. A 30-byte destination therefore takes two quads,
    // and its last 6 bytes stay unwritten.
    const int quads = std::min(destinationBytes / 12, quadCount);
    // The destination advances six indices while the source advances four, so converting in place
    // would overwrite quads not yet read.
    for (int quad = 0; quad < quads; ++quad, source += 4, destination += 6)
    {
        destination[0] = source[0];
        destination[1] = source[1];
        destination[2] = source[2];
        destination[3] = source[0];
        destination[4] = source[2];
        destination[5] = source[3];
    }
}

// ---- VBO ----------------------------------------------------------------------------------------
VBO::VBO() : m_DeviceListNode(this)
{
    std::memset(&m_Streams, 0, sizeof(m_Streams));
    // Zero is kStreamModeNoAccess, so BufferedVBO refuses to map a stream until
    // SetVertexStreamMode has given it another mode.
    std::memset(m_StreamModes, 0, sizeof(m_StreamModes));
    std::memset(m_StreamMapped, 0, sizeof(m_StreamMapped));
}

VBO::~VBO() { m_DeviceListNode.RemoveFromList(); }

bool VBO::HasStreamWithMode(VertexStreamMode mode) const
{
    // A mode can be set on a stream that carries no channels; the mask test keeps such a stream
    // from counting.
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        if (m_Streams[stream].channelMask != 0 && m_StreamModes[stream] == mode)
            return true;
    return false;
}

// ---- BufferedVBO -----------------------------------------------------------------------------
BufferedVBO::BufferedVBO()
{
    std::memset(&m_Channels, 0, sizeof(m_Channels));
    std::memset(&m_BufferedStreams, 0, sizeof(m_BufferedStreams));
}

BufferedVBO::~BufferedVBO() { UnbufferVertexData(); }

void BufferedVBO::BufferVertexData(const VertexBufferData& buffer)
{
    const bool allModes[kStreamModeCount] = {true, true, true};
    BufferVertexStreams(buffer, allModes);
}

void BufferedVBO::RedescribeBufferedChannels(const VertexBufferData& buffer)
{
    // Channels are only added here: one that is absent from the new description, or does not fit,
    // keeps its earlier record.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = buffer.channels[channel];
        if (!info.IsValid() || info.stream >= kMaxVertexStreams)
            continue;
        StreamInfo& buffered = m_BufferedStreams[info.stream];
        // The channel's end must fall within the stride: two floats at offset 24 end at byte 32,
        // which fits a stride of 32 but not one of 28.
        const int bytes = GetChannelFormatSize(info.format) * info.dimension;
        // Only a channel lying inside a vertex of a stream the copy holds, laid out alike.
        if (buffered.channelMask == 0 || buffered.stride != buffer.streams[info.stream].stride ||
            info.offset + bytes > buffered.stride)
            continue;
        // The offset is relative to the vertex, not to the buffer, so it holds in the copy even
        // though the copy places its streams elsewhere.
        m_Channels[channel] = info;
        buffered.channelMask |= 1u << channel;
        m_Streams[info.stream].channelMask |= 1u << channel;
    }
}

void BufferedVBO::BufferVertexStreams(const VertexBufferData& buffer, const bool selectedModes[kStreamModeCount])
{
    // No bytes: the copy is all there is, so it stays as it is and only learns
    // of channels that already lie in it (a uv2 that reads the uv data).
    if (buffer.buffer == nullptr && m_VertexData != nullptr)
    {
        RedescribeBufferedChannels(buffer);
        return;
    }
    // These two keep the mesh's own description, including streams that are not selected;
    // m_BufferedStreams describes only what the copy holds.
    m_Channels = buffer.channels;
    m_Streams = buffer.streams;
    std::uint32_t offset = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        StreamInfo& buffered = m_BufferedStreams[stream];
        const StreamInfo& source = buffer.streams[stream];
        const int mode = m_StreamModes[stream];
        const bool selected = mode >= 0 && mode < kStreamModeCount && selectedModes[mode];
        if (selected && source.channelMask != 0)
        {
            buffered = source;
            // The layout inside the stream is kept, but its start is the copy's own. With 3
            // vertices of stride 20, the first stream takes 60 bytes and the next starts at 64.
            buffered.offset = offset;
            offset = RoundUp16(offset + std::uint32_t(source.stride) * std::uint32_t(buffer.vertexCount));
        }
        else
            std::memset(&buffered, 0, sizeof(buffered));
    }
    // The 16 spare bytes also keep the allocation from being empty when no stream is selected.
    const int required = int(offset) + 16;
    // A copy of the same size is reused. A freed one has size 0, which differs from the required
    // size, so it is allocated again.
    if (required != m_AllocatedSize)
    {
        // This resets m_AllocatedSize, so the new size has to be stored after it. The old contents
        // are dropped, not carried over.
        UnbufferVertexData();
        m_VertexData = static_cast<std::uint8_t*>(OVANA_MALLOC_ALIGNED(kMemVertexData, size_t(required), 32));
        m_AllocatedSize = required;
    }
    m_VertexDataSize = int(offset);
    m_VertexCount = buffer.vertexCount;
    // Without source bytes this point is reached only when there was no copy before: the storage
    // is laid out but left unfilled.
    if (buffer.buffer == nullptr)
        return;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& buffered = m_BufferedStreams[stream];
        if (buffered.channelMask == 0)
            continue;
        const size_t bytes = size_t(buffered.stride) * size_t(buffer.vertexCount);
        // A source stream past the caller's bytes is not read.
        const size_t sourceOffset = buffer.streams[stream].offset;
        // The sign is tested first because a negative size cast to size_t would become huge and
        // let the copy through.
        if (buffer.bufferSize >= 0 && sourceOffset + bytes <= size_t(buffer.bufferSize))
            std::memcpy(m_VertexData + buffered.offset, buffer.buffer + sourceOffset, bytes);
    }
}

void BufferedVBO::UnbufferVertexData()
{
    if (m_VertexData != nullptr)
        OVANA_FREE(kMemVertexData, m_VertexData);
    // Clearing the pointer makes a second call harmless, and it is what mapping and
    // GetChannelPointer test. The counts and stream records stay as they were.
    m_VertexData = nullptr;
    m_AllocatedSize = 0;
}

bool BufferedVBO::MapVertexStream(VertexStreamData& outData, unsigned stream)
{
    // Only kStreamModeNoAccess is refused by mode; a write-persist stream maps just as a dynamic
    // one does.
    if (stream >= unsigned(kMaxVertexStreams) || m_StreamModes[stream] == kStreamModeNoAccess ||
        m_VertexData == nullptr)
        return false;
    const StreamInfo& info = m_BufferedStreams[stream];
    // This points into the copy itself, so it stays valid only until the copy is freed or an
    // upload of another size replaces it.
    outData.buffer = m_VertexData + info.offset;
    outData.channelMask = info.channelMask;
    outData.stride = info.stride;
    outData.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = 1;
    return true;
}

void BufferedVBO::UnmapVertexStream(unsigned stream)
{
    if (stream < unsigned(kMaxVertexStreams))
        m_StreamMapped[stream] = 0;
}

std::uint8_t* BufferedVBO::GetChannelPointer(int channel, int& outStride) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (!info.IsValid() || m_VertexData == nullptr)
    {
        outStride = 0;
        return nullptr;
    }
    const StreamInfo& stream = m_BufferedStreams[info.stream];
    outStride = stream.stride;
    // Both offsets add up: a channel at byte 12 of a stream starting at 64 begins at byte 76 of
    // the copy.
    return m_VertexData + stream.offset + info.offset;
}

void BufferedVBO::GetChannelPointers(std::uint8_t* outPointers[kShaderChannelCount],
                                     int outStrides[kShaderChannelCount]) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        outPointers[channel] = GetChannelPointer(channel, outStrides[channel]);
}

void BufferedVBO::GetChannelOffsets(std::uint32_t outOffsets[kShaderChannelCount],
                                    int outStrides[kShaderChannelCount]) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // An absent channel's all-zero record names stream 0, so it reports that stream's start
        // and stride. Callers need the channel's validity or mask to tell it apart.
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& stream = m_BufferedStreams[info.stream];
        outOffsets[channel] = stream.offset + info.offset;
        outStrides[channel] = stream.stride;
    }
}

// ---- DynamicVBO ------------------------------------------------------------------------------
void DynamicVBO::BeginChunk(std::uint32_t channelMask, RenderMode mode)
{
    m_LendedChunk = true;
    // EndChunk works from this mask and mode, so BeginChunk must come first for each chunk.
    m_LastChunkChannelMask = channelMask;
    m_LastChunkStride = GetDefaultVertexStride(channelMask);
    m_LastRenderMode = mode;
}

bool DynamicVBO::EndChunk(unsigned vertices, unsigned indices, std::uint32_t outChannelOffsets[kShaderChannelCount])
{
    m_LendedChunk = false;
    m_LastChunkVertices = vertices;
    m_LastChunkIndices = indices;
    // Modes that draw from the vertices alone may end with no indices; the indexed modes need both
    // counts.
    if (vertices == 0 || (IsIndexedMode(m_LastRenderMode) && indices == 0))
    {
        // The empty mask marks that there is nothing to draw. The caller's offsets are left
        // untouched on this path.
        m_LastChunkChannelMask = 0;
        return false;
    }
    std::uint32_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (m_LastChunkChannelMask & (1u << channel))
        {
            // For mask 0x0D the offsets are position 0, colour 12 and uv 16, ending at 24, the
            // stride BeginChunk computed.
            outChannelOffsets[channel] = offset;
            offset += std::uint32_t(kDefaultChannelByteSizes[channel]);
        }
        else
            outChannelOffsets[channel] = 0;
    }
    return true;
}
