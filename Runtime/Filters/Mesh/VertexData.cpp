// Sections: layouts; layout rule; VertexData; stored layouts; conversion.
#include "Runtime/Filters/Mesh/VertexData.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Layouts ----------------------------------------------------------------------------------
const StreamsLayout kStreamsLayoutSingle = {{kShaderChannelsAll, 0, 0, 0}};
// Bits 0, 1 and 5 go to stream 0 and bits 2 to 4 to stream 1. The masks must not share a bit:
// LayOut would place a shared channel in both streams and keep only the later record.
const StreamsLayout kStreamsLayoutSkinned = {{0x23, 0x1C, 0, 0}};

namespace
{
// Rows follow the kChannelsLayout values, columns the channel bits. Half and byte normals carry
// four components, which keeps them at 8 and 4 bytes; widening back to the float row drops the
// fourth. Positions stay three floats in each row.
const ChannelsLayout kChannelsLayouts[kChannelsLayoutCount] = {
    {{{kChannelFormatFloat, 3}, {kChannelFormatFloat, 3}, {kChannelFormatColor, 1}, {kChannelFormatFloat, 2},
      {kChannelFormatFloat, 2}, {kChannelFormatFloat, 4}}},
    {{{kChannelFormatFloat, 3}, {kChannelFormatFloat16, 4}, {kChannelFormatColor, 1}, {kChannelFormatFloat16, 2},
      {kChannelFormatFloat16, 2}, {kChannelFormatFloat16, 4}}},
    {{{kChannelFormatFloat, 3}, {kChannelFormatByte, 4}, {kChannelFormatColor, 1}, {kChannelFormatFloat16, 2},
      {kChannelFormatFloat16, 2}, {kChannelFormatByte, 4}}},
};

// Added to each allocation but not counted in m_DataSize, so GetDataSize covers vertex bytes only.
const std::size_t kBufferSlack = 16;
// A multiple of 16, so a stream offset rounded to 16 is also a 16-byte aligned address.
const std::size_t kBufferAlignment = 32;
// A stored channel that no layout could have written.
const int kMaxChannelDimension = 4;

// 0 stays 0, 120 becomes 128 and 128 stays 128.
std::uint64_t RoundUp16(std::uint64_t value) { return (value + 15u) & ~std::uint64_t(15u); }

// ---- Layout rule ----------------------------------------------------------------------------
// Fills the records for mask over count vertices and returns the end of the
// last used stream (64 bits, so a caller can refuse sizes past 32).
std::uint64_t LayOut(std::uint32_t mask, std::uint32_t count, const StreamsLayout& streams,
                     const ChannelsLayout& layout, ChannelInfoArray& outChannels, StreamInfoArray& outStreams,
                     std::uint32_t& outCurrentChannels)
{
    // A zero dimension is what marks a channel as absent, so entries not placed below must be
    // cleared. Resize also compares these arrays bytewise, which needs unused entries to be equal.
    std::memset(&outChannels, 0, sizeof(outChannels));
    std::memset(&outStreams, 0, sizeof(outStreams));
    outCurrentChannels = 0;
    std::uint64_t size = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        // A wanted channel that the stream masks do not list is dropped without a message;
        // outCurrentChannels reports what was really placed.
        const std::uint32_t streamMask = streams.channelMasks[s] & mask & kShaderChannelsAll;
        StreamInfo& stream = outStreams[s];
        stream.channelMask = streamMask;
        // An unused stream keeps zero offset and stride and adds no padding to the size.
        if (streamMask == 0)
            continue;
        outCurrentChannels |= streamMask;
        unsigned stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((streamMask & (1u << c)) == 0)
                continue;
            const ChannelsLayout::Channel& format = layout.channels[c];
            // The offset is relative to the start of a vertex within its stream, not to the
            // buffer.
            outChannels[c] = ChannelInfo{std::uint8_t(s), std::uint8_t(stride), format.format, format.dimension};
            stride += unsigned(GetChannelFormatSize(format.format)) * format.dimension;
        }
        // The stride must fit in a byte. Six channels of four 4-byte components take 96 bytes, so
        // the dimension limit in ApplyStoredLayout keeps it in range.
        stream.stride = std::uint8_t(stride);
        // With the skinned streams, float formats, all channels and 3 vertices, stream 0 has
        // stride 40 and ends at 120. Stream 1 then starts at 128 with stride 20, and the returned
        // size is 188, with no rounding at the end.
        const std::uint64_t offset = RoundUp16(size);
        stream.offset = std::uint32_t(offset);
        size = offset + std::uint64_t(stride) * count;
    }
    return size;
}
} // namespace

const ChannelsLayout& GetChannelsLayout(int layout)
{
    // An index outside the table falls back to the float layout instead of reading past it.
    return kChannelsLayouts[layout >= 0 && layout < kChannelsLayoutCount ? layout : kChannelsLayoutFloat];
}

// ---- VertexData ----------------------------------------------------------------------------------
VertexData::VertexData()
{
    // Zero dimensions make HasChannel false and GetChannelDataPtr null until a layout is applied.
    std::memset(&m_Channels, 0, sizeof(m_Channels));
    std::memset(&m_Streams, 0, sizeof(m_Streams));
}

VertexData::~VertexData() { Deallocate(); }

void VertexData::UpdateStreams(std::uint32_t channelMask, std::uint32_t vertexCount, const StreamsLayout& streams,
                               const ChannelsLayout& channels)
{
    // From here the records may no longer describe the bytes in m_Data, so a caller that wants to
    // keep the vertices must save the old records first, as Resize does.
    m_VertexCount = vertexCount;
    m_DataSize = std::uint32_t(LayOut(channelMask, vertexCount, streams, channels, m_Channels, m_Streams,
                                      m_CurrentChannels));
}

void VertexData::Allocate(std::uint32_t dataSize)
{
    // Overwrites m_Data without freeing it: the caller must already have released the old buffer
    // or hold its pointer.
    m_Data = static_cast<std::uint8_t*>(
        OVANA_MALLOC_ALIGNED(kMemVertexData, std::size_t(dataSize) + kBufferSlack, kBufferAlignment));
}

void VertexData::Resize(std::uint32_t vertexCount, std::uint32_t channelMask, const StreamsLayout& streams,
                        const ChannelsLayout& channels)
{
    // UpdateStreams overwrites these members, and the old values are needed both for the
    // comparison and for reading the old buffer.
    const ChannelInfoArray oldChannels = m_Channels;
    const StreamInfoArray oldStreams = m_Streams;
    const std::uint32_t oldChannelMask = m_CurrentChannels;
    const std::uint32_t oldVertexCount = m_VertexCount;
    std::uint8_t* oldData = m_Data;

    UpdateStreams(channelMask, vertexCount, streams, channels);

    // Equal records mean that each existing vertex keeps its byte position, since the vertex count
    // is not part of them. With a single stream a new count alone passes this test. With two, the
    // second stream usually moves: at stride 40, going from 3 to 4 vertices shifts it from 128 to
    // 160.
    const bool sameRecords = std::memcmp(&oldChannels, &m_Channels, sizeof(m_Channels)) == 0 &&
                             std::memcmp(&oldStreams, &m_Streams, sizeof(m_Streams)) == 0;
    if (oldData != nullptr && sameRecords)
    {
        // Reallocation carries the old bytes over, so no channel copy is needed; slack and
        // alignment must match those of Allocate.
        m_Data = static_cast<std::uint8_t*>(ReallocWithLabel(oldData, std::size_t(m_DataSize) + kBufferSlack,
                                                             int(kBufferAlignment), kMemVertexData, 0,
                                                             OVANA_SOURCE_FILE, __LINE__));
        return;
    }
    Allocate(m_DataSize);
    if (oldData == nullptr)
        return;
    // The old layout, borrowed to read from.
    VertexData old;
    // This object takes over the old buffer, and its destructor frees it on return, after the
    // copy. m_Data already points to the new buffer by now, so the two objects never own the same
    // one.
    old.m_Channels = oldChannels;
    old.m_Streams = oldStreams;
    old.m_CurrentChannels = oldChannelMask;
    old.m_VertexCount = oldVertexCount;
    old.m_Data = oldData;
    // Limited to vertices and channels present on both sides, so shrinking drops the tail, and
    // added vertices or channels keep unset bytes.
    CopyChannels(std::min(oldVertexCount, vertexCount), oldChannelMask & m_CurrentChannels, old, *this);
}

void VertexData::Deallocate()
{
    if (m_Data != nullptr)
        OVANA_FREE(kMemVertexData, m_Data);
    // The null keeps a later Deallocate or the destructor from freeing twice, and makes
    // GetChannelDataPtr return null although the records remain.
    m_Data = nullptr;
}

void VertexData::Swap(VertexData& other)
{
    // Buffer, records and counts must change hands together, because the records are only
    // meaningful for their own buffer. No vertex is copied.
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_ReadCorrupt, other.m_ReadCorrupt);
}

void VertexData::Clear()
{
    // The temporary receives the old state and frees the buffer when it goes out of scope; the
    // corrupt-read flag is reset as well.
    VertexData empty;
    Swap(empty);
}

StreamsLayout VertexData::GetStreamsLayout() const
{
    // These are the channels present, not those a stream may carry. Passing the result to Resize
    // along with a new channel would leave that channel out, since LayOut masks with it.
    StreamsLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

ChannelsLayout VertexData::GetChannelsLayout() const
{
    // Absent channels come back with dimension 0, so this layout gives no room to a channel that
    // is added later.
    ChannelsLayout layout;
    for (int c = 0; c < kShaderChannelCount; ++c)
        layout.channels[c] = ChannelsLayout::Channel{m_Channels[c].format, m_Channels[c].dimension};
    return layout;
}

bool VertexData::ConformsToStreamsLayout(const StreamsLayout& layout) const
{
    // A stream may hold fewer channels than allowed but no others. Against the skinned mask 0x23,
    // a stream with 0x03 conforms, while 0x07 leaves 0x04 over and does not.
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if ((m_Streams[s].channelMask & ~layout.channelMasks[s]) != 0)
            return false;
    return true;
}

bool VertexData::ConformsToChannelsLayout(const ChannelsLayout& layout) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        // Absent channels are skipped, as their zeroed records would otherwise count as a
        // mismatch.
        const ChannelInfo& channel = m_Channels[c];
        if (channel.dimension != 0 &&
            (channel.format != layout.channels[c].format || channel.dimension != layout.channels[c].dimension))
            return false;
    }
    return true;
}

std::uint8_t* VertexData::GetChannelDataPtr(int channel) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (info.dimension == 0 || m_Data == nullptr)
        return nullptr;
    // With the skinned float layout and 3 vertices, channel 3 starts at 128 + 4 = 132 and repeats
    // every 20 bytes.
    return m_Data + m_Streams[info.stream].offset + info.offset;
}

// ---- Stored layouts ------------------------------------------------------------------------------
bool VertexData::ApplyStoredLayout(std::uint32_t currentChannels, std::uint32_t vertexCount,
                                   const ChannelInfo* channels, std::size_t channelCount, const StreamInfo* streams,
                                   std::size_t streamCount, std::uint32_t storedBytes)
{
    if (channelCount == std::size_t(kShaderChannelCount))
        std::memcpy(&m_Channels, channels, sizeof(m_Channels));
    // Without a full set of stream records the masks become zero, which leads to the fallback on
    // currentChannels below.
    if (streamCount == std::size_t(kMaxVertexStreams))
        std::memcpy(&m_Streams, streams, sizeof(m_Streams));
    else
        std::memset(&m_Streams, 0, sizeof(m_Streams));

    // Both layouts are copies, because LayOut clears the member records before filling them. Only
    // masks, formats and dimensions survive from the stored records; offsets and strides are
    // computed again.
    StreamsLayout streamsLayout = GetStreamsLayout();
    std::uint32_t mask = 0;
    for (std::uint32_t streamMask : streamsLayout.channelMasks)
        mask |= streamMask;
    ChannelsLayout channelsLayout = GetChannelsLayout();
    bool sound = true;
    if (mask != 0)
    {
        // The stored formats are used as they are, so they must be ones the rule knows.
        // A stored channel without components has no bytes, whatever the vertex count.
        for (int c = 0; c < kShaderChannelCount; ++c)
            if ((mask & (1u << c)) != 0 && (channelsLayout.channels[c].format > kChannelFormatByte ||
                                            channelsLayout.channels[c].dimension > kMaxChannelDimension ||
                                            channelsLayout.channels[c].dimension == 0))
                sound = false;
    }
    else
    {
        // No stream names a channel, so the data is taken as one stream of float formats holding
        // currentChannels.
        mask = currentChannels;
        streamsLayout = kStreamsLayoutSingle;
        channelsLayout = kChannelsLayouts[kChannelsLayoutFloat];
    }
    // Vertices without a channel (bits past the six name none) are backed by
    // no bytes at all, yet a count would let later steps (the mesh's white
    // colours) size themselves by it.
    if ((mask & kShaderChannelsAll) == 0 && vertexCount != 0)
        sound = false;
    std::uint64_t needed = 0;
    if (sound)
    {
        // Can run before the size checks, since it works in 64 bits and touches no buffer; the
        // records are cleared again if a check fails.
        needed = LayOut(mask, vertexCount, streamsLayout, channelsLayout, m_Channels, m_Streams, m_CurrentChannels);
        m_VertexCount = vertexCount;
        // The mesh may widen every channel to floats (and add colours): that size must fit too.
        const std::uint64_t widened = std::uint64_t(vertexCount) * std::uint64_t(GetDefaultVertexStride(kShaderChannelsAll)) +
                                      16u * kMaxVertexStreams + kBufferSlack;
        // Surplus stored bytes are accepted, such as 192 where 188 are needed; a shortfall is not,
        // because channel pointers would then reach past the stored data.
        sound = needed <= std::uint64_t(std::numeric_limits<std::uint32_t>::max()) - kBufferSlack &&
                widened <= std::uint64_t(std::numeric_limits<std::uint32_t>::max()) && storedBytes >= needed;
    }
    // Must come before either Allocate below, which would otherwise lose the old pointer.
    Deallocate();
    m_ReadCorrupt = !sound;
    if (!sound)
    {
        std::memset(&m_Channels, 0, sizeof(m_Channels));
        std::memset(&m_Streams, 0, sizeof(m_Streams));
        m_CurrentChannels = 0;
        m_VertexCount = 0;
        m_DataSize = 0;
        // Still requests the 16 slack bytes, so the empty state has a buffer of its own.
        Allocate(0);
        return false;
    }
    // The stored count wins over the computed one.
    m_DataSize = storedBytes;
    // Only reserves the memory; the vertex bytes are left for the caller to fill.
    Allocate(m_DataSize);
    return true;
}

// ---- Conversion ----------------------------------------------------------------------------------
float HalfToFloat(std::uint16_t half)
{
    const std::uint32_t sign = std::uint32_t(half & 0x8000u) << 16;
    // The exponent bias changes from 15 to 127, hence the 112 added for normal numbers: 0x3C00 has
    // exponent 15, which becomes 127 and gives 1.0. Exponent 31 maps to 255 with the mantissa
    // kept, so infinities and NaNs stay what they are.
    std::uint32_t exponent = (half >> 10) & 0x1Fu;
    std::uint32_t mantissa = half & 0x3FFu;
    std::uint32_t bits;
    if (exponent == 0x1Fu)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112u) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // Subnormal: normalise the mantissa into a binary32 normal number.
        exponent = 113u;
        // Ends because the mantissa is not zero here. For 0x0001 it shifts ten times, the exponent
        // drops from 113 to 103, and the result is 2 to the power of -24.
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// 127 gives 1.0 and -127 gives -1.0; -128 would give about -1.008, so it is clamped.
float SignedByteToFloat(std::int8_t value) { return std::max(float(value) / 127.0f, -1.0f); }

namespace
{
template <class Read>
void WidenToFloats(std::uint32_t count, const std::uint8_t* source, int sourceStride, int sourceDimension,
                   int sourceComponentSize, std::uint8_t* destination, int destinationStride, int destinationDimension,
                   Read read)
{
    // Surplus source components are dropped and missing ones become 0: four half components
    // written to a three-float normal lose the last.
    const int converted = std::min(sourceDimension, destinationDimension);
    for (std::uint32_t v = 0; v < count; ++v, source += sourceStride, destination += destinationStride)
        for (int i = 0; i < destinationDimension; ++i)
        {
            const float value = i < converted ? read(source + i * sourceComponentSize) : 0.0f;
            std::memcpy(destination + i * int(sizeof(float)), &value, sizeof(float));
        }
}
} // namespace

void CopyChannels(std::uint32_t vertexCount, std::uint32_t channelMask, const VertexData& source,
                  VertexData& destination)
{
    // The two objects must have separate buffers, and vertexCount must not exceed the count of
    // either.
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = source.GetChannel(c);
        const ChannelInfo& to = destination.GetChannel(c);
        const std::uint8_t* sourcePointer = source.GetChannelDataPtr(c);
        std::uint8_t* destinationPointer = destination.GetChannelDataPtr(c);
        if (sourcePointer == nullptr || destinationPointer == nullptr)
            continue;
        const int sourceStride = source.GetChannelStride(c);
        const int destinationStride = destination.GetChannelStride(c);
        if (from.format == to.format)
        {
            // Sized by the source's dimension. Between the three built-in layouts, a channel with
            // the same format also has the same dimension, so the bytes fit the destination.
            const std::size_t bytes = std::size_t(GetChannelFormatSize(from.format)) * from.dimension;
            for (std::uint32_t v = 0; v < vertexCount; ++v)
                std::memcpy(destinationPointer + std::size_t(destinationStride) * v,
                            sourcePointer + std::size_t(sourceStride) * v, bytes);
        }
        else if (from.format == kChannelFormatFloat16 && to.format == kChannelFormatFloat)
            WidenToFloats(vertexCount, sourcePointer, sourceStride, from.dimension, 2, destinationPointer,
                          destinationStride, to.dimension, [](const std::uint8_t* p) {
                              // Copied out bytewise, so the source address needs no 2-byte
                              // alignment.
                              std::uint16_t half;
                              std::memcpy(&half, p, sizeof(half));
                              return HalfToFloat(half);
                          });
        else if (from.format == kChannelFormatByte && to.format == kChannelFormatFloat)
            WidenToFloats(vertexCount, sourcePointer, sourceStride, from.dimension, 1, destinationPointer,
                          destinationStride, to.dimension,
                          [](const std::uint8_t* p) { return SignedByteToFloat(std::int8_t(*p)); });
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}
