#pragma once
// The vertices of one mesh: up to six channels placed in up to four
// interleaved streams of one owned buffer. The mesh chooses the layout (a
// streams layout saying which channels each stream may carry, and a channels
// layout giving each channel's format and component count); the layout rule
// places channels in ascending order inside a stream and starts every stream
// on a 16-byte boundary, with 16 bytes of slack after the last one.
//
// Sections: layouts; VertexData; strided access; conversion; transfer.

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeTraits.h"

// ---- Layouts ----------------------------------------------------------------------------------
// Per stream, the channels it may carry.
struct StreamsLayout
{
    std::uint32_t channelMasks[kMaxVertexStreams];
};

// Per channel, its component format and count.
struct ChannelsLayout
{
    struct Channel
    {
        std::uint8_t format;
        std::uint8_t dimension;
    };
    Channel channels[kShaderChannelCount];
};

// Meshes without skin data: every channel in stream 0.
extern const StreamsLayout kStreamsLayoutSingle;
// Meshes with skin data: what skinning rewrites (vertex, normal, tangent)
// in stream 0, the rest in stream 1.
extern const StreamsLayout kStreamsLayoutSkinned;

// By the mesh's stream compression byte: 0 floats, 1 halves, 2 byte normals.
enum
{
    kChannelsLayoutFloat = 0,
    kChannelsLayoutHalf = 1,
    kChannelsLayoutByteNormals = 2,
    kChannelsLayoutCount = 3,
};
const ChannelsLayout& GetChannelsLayout(int layout);

// ---- VertexData ----------------------------------------------------------------------------------
class VertexData
{
public:
    VertexData();
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Lays the channels of mask out for vertexCount vertices; the buffer is not touched.
    void UpdateStreams(std::uint32_t channelMask, std::uint32_t vertexCount, const StreamsLayout& streams,
                       const ChannelsLayout& channels);
    // Lays the data out anew, keeping the existing vertices (in place when the
    // records do not change); new vertices and channels are left for the caller.
    void Resize(std::uint32_t vertexCount, std::uint32_t channelMask, const StreamsLayout& streams,
                const ChannelsLayout& channels);
    // Frees the buffer; records, counts and sizes stay.
    void Deallocate();
    void Swap(VertexData& other);
    // No channels, no vertices, no buffer.
    void Clear();

    StreamsLayout GetStreamsLayout() const;
    ChannelsLayout GetChannelsLayout() const;
    bool ConformsToStreamsLayout(const StreamsLayout& layout) const;
    bool ConformsToChannelsLayout(const ChannelsLayout& layout) const;

    bool HasChannel(int channel) const { return m_Channels[channel].dimension != 0; }
    const ChannelInfoArray& GetChannels() const { return m_Channels; }
    const StreamInfoArray& GetStreams() const { return m_Streams; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    std::uint32_t GetChannelMask() const { return m_CurrentChannels; }
    std::uint32_t GetVertexCount() const { return m_VertexCount; }
    std::uint32_t GetDataSize() const { return m_DataSize; }
    std::uint8_t* GetDataPtr() { return m_Data; }
    const std::uint8_t* GetDataPtr() const { return m_Data; }
    // Where the channel's first value lies, or null when absent or without a buffer.
    std::uint8_t* GetChannelDataPtr(int channel) const;
    int GetChannelStride(int channel) const { return m_Streams[m_Channels[channel].stream].stride; }

    // Whether the last read found stored vertex data that cannot be laid out
    // (the vertex data was then dropped); the mesh reports it.
    bool WasReadCorrupt() const { return m_ReadCorrupt; }

    static const char* GetTypeString() { return "VertexData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The read's layout step: takes the stored records, lays them out by the
    // rule and allocates for storedBytes. False (and no vertices, an empty
    // buffer) when a format, dimension or size is out of range or the stored
    // bytes fall short of what the layout needs.
    bool ApplyStoredLayout(std::uint32_t currentChannels, std::uint32_t vertexCount, const ChannelInfo* channels,
                           std::size_t channelCount, const StreamInfo* streams, std::size_t streamCount,
                           std::uint32_t storedBytes);

private:
    void Allocate(std::uint32_t dataSize);

    ChannelInfoArray m_Channels;
    StreamInfoArray m_Streams;
    std::uint8_t* m_Data = nullptr; // 32-byte aligned, data size + 16 bytes
    std::uint32_t m_CurrentChannels = 0;
    std::uint32_t m_VertexCount = 0;
    std::uint32_t m_DataSize = 0;
    bool m_ReadCorrupt = false;
};

// ---- Strided access ------------------------------------------------------------------------------
// A pointer and a stride over one channel; null for an absent channel.
// The element type is the float-layout type; the format is not checked.
template <class T>
struct StrideIterator
{
    std::uint8_t* pointer = nullptr;
    int stride = 0;

    T& operator*() const { return *reinterpret_cast<T*>(pointer); }
    T* operator->() const { return reinterpret_cast<T*>(pointer); }
    StrideIterator& operator++()
    {
        pointer += stride;
        return *this;
    }
    T& operator[](std::uint32_t index) const { return *reinterpret_cast<T*>(pointer + std::size_t(stride) * index); }
    bool operator!=(const StrideIterator& other) const { return pointer != other.pointer; }
    bool operator==(const StrideIterator& other) const { return pointer == other.pointer; }
};

template <class T>
StrideIterator<T> MakeStrideIterator(const VertexData& data, int channel)
{
    return StrideIterator<T>{data.GetChannelDataPtr(channel), data.GetChannelStride(channel)};
}
template <class T>
StrideIterator<T> MakeEndIterator(const VertexData& data, int channel)
{
    StrideIterator<T> it = MakeStrideIterator<T>(data, channel);
    if (it.pointer != nullptr)
        it.pointer += std::size_t(it.stride) * data.GetVertexCount();
    return it;
}

// ---- Conversion ----------------------------------------------------------------------------------
// The exact binary16 to binary32 conversion (signed zeros, subnormals, infinities, NaNs kept).
float HalfToFloat(std::uint16_t half);
// A stored signed byte as the signed normalized value the device reads: max(b / 127, -1).
float SignedByteToFloat(std::int8_t value);
// Copies the channels of mask for vertexCount vertices from one layout to the
// other; widens half and byte channels to floats, and logs "Unsupported
// conversion of vertex formats" (skipping only that channel) for other pairs.
void CopyChannels(std::uint32_t vertexCount, std::uint32_t channelMask, const VertexData& source,
                  VertexData& destination);

#include "Runtime/Filters/Mesh/VertexDataTransfer.h"
