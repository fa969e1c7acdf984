#pragma once
// The stored form of a vertex layout: the channel mask, the vertex count,
// always 6 channel records and 4 stream records, then the buffer's bytes as
// typeless data. Reading lays the data out again by the layout rule (the
// stored offsets and strides are not trusted) and refuses a layout whose
// stored bytes cannot hold its vertices. Included by VertexData.h.

#include <vector>

#include "Runtime/Filters/Mesh/VertexData.h"

template <>
struct StructTransfer<ChannelInfo>
{
    static std::string GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction>
    static void Transfer(ChannelInfo& data, TransferFunction& transfer)
    {
        transfer.Transfer("stream", data.stream);
        transfer.Transfer("offset", data.offset);
        transfer.Transfer("format", data.format);
        transfer.Transfer("dimension", data.dimension);
    }
};

// The stored order differs from the record's.
template <>
struct StructTransfer<StreamInfo>
{
    static std::string GetTypeString() { return "StreamInfo"; }
    template <class TransferFunction>
    static void Transfer(StreamInfo& data, TransferFunction& transfer)
    {
        transfer.Transfer("channelMask", data.channelMask);
        transfer.Transfer("offset", data.offset);
        transfer.Transfer("stride", data.stride);
        transfer.Transfer("dividerOp", data.dividerOp);
        transfer.Transfer("frequency", data.frequency);
    }
};

// What a read found before the layout is computed from it.
struct StoredVertexLayout
{
    std::uint32_t currentChannels = 0;
    std::uint32_t vertexCount = 0;
    std::vector<ChannelInfo> channels;
    std::vector<StreamInfo> streams;
};

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    StoredVertexLayout stored;
    if constexpr (!TransferFunction::IsReading())
    {
        stored.currentChannels = m_CurrentChannels;
        stored.vertexCount = m_VertexCount;
        stored.channels.assign(m_Channels.channels, m_Channels.channels + kShaderChannelCount);
        stored.streams.assign(m_Streams.streams, m_Streams.streams + kMaxVertexStreams);
    }
    transfer.Transfer("m_CurrentChannels", stored.currentChannels);
    transfer.Transfer("m_VertexCount", stored.vertexCount);
    transfer.Transfer("m_Channels", stored.channels);
    transfer.Transfer("m_Streams", stored.streams);

    std::int32_t byteCount = std::int32_t(m_DataSize);
    transfer.TransferTypeless("m_DataSize", byteCount);
    if constexpr (TransferFunction::IsReading())
    {
        const bool sound = ApplyStoredLayout(stored.currentChannels, stored.vertexCount, stored.channels.data(),
                                             stored.channels.size(), stored.streams.data(), stored.streams.size(),
                                             std::uint32_t(byteCount));
        transfer.TransferTypelessData(byteCount, sound ? m_Data : nullptr);
    }
    else
        transfer.TransferTypelessData(byteCount, m_Data);
}
