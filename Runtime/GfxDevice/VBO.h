#pragma once
// The device-independent vertex buffers. `VBO` is one mesh's buffer: up to
// four vertex streams and 16-bit indices, linked into the device's list so
// the device can recreate it when resources reload. `BufferedVBO` keeps a
// processor-side copy of the vertex data, from which the OpenGL ES devices
// fill their GL buffers or draw directly. `DynamicVBO` is the device's one
// buffer for geometry rebuilt every draw, lent out in chunks. Both OpenGL ES
// devices derive their buffers from these.
//
// Sections: inputs and outputs; channel sizes and index helpers; VBO;
// BufferedVBO; DynamicVBO; EmptyVBO.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Utilities/LinkedList.h"

class ChannelAssigns;

// ---- Inputs and outputs -------------------------------------------------------------------
// What a mesh hands its buffer for a vertex upload.
struct VertexBufferData
{
    ChannelInfoArray channels;
    StreamInfoArray streams;
    const std::uint8_t* buffer;
    int bufferSize;
    int vertexCount;
};

// What a mesh hands its buffer for an index upload: 16-bit indices, which
// the caller keeps alive while the buffer may read them.
struct IndexBufferData
{
    const std::uint16_t* indices;
    int count;
};

// What MapVertexStream hands out: where the stream's vertices are and how they are laid out.
struct VertexStreamData
{
    std::uint8_t* buffer = nullptr;
    std::uint32_t channelMask = 0;
    int stride = 0;
    int vertexCount = 0;
};

// Stream modes.
enum VertexStreamMode
{
    kStreamModeNoAccess = 0,
    kStreamModeWritePersist = 1,
    kStreamModeDynamic = 2, // rewritten often (meshes marked dynamic, skinned meshes)
    kStreamModeCount = 3,
};

// ---- Channel sizes and index helpers ----------------------------------------------------
// 12, 12, 4, 8, 8, 16 by channel: the float layout of each channel.
int GetDefaultChannelByteSize(int channel);
// Bytes per component: 4, 2, 4, 1 by format; 0 outside the list.
int GetChannelFormatSize(int format);
// The sum of the default sizes of the channels in the mask.
int GetDefaultVertexStride(std::uint32_t channelMask);
// Each quad (a, b, c, d) becomes (a, b, c) and (a, c, d); as many quads as
// both the count and the destination's byte size allow.
void ConvertQuadsToTriangles(std::uint16_t* destination, int destinationBytes, const std::uint16_t* source,
                             int quadCount);

// ---- VBO ----------------------------------------------------------------------------------------
class VBO
{
public:
    VBO();
    // Unlinks from the device's list.
    virtual ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UpdateVertexData(const VertexBufferData& buffer) = 0;
    virtual void UpdateIndexData(const IndexBufferData& buffer) = 0;
    // indexCount indices from byte firstIndexByte of the index data; quads are drawn as triangles.
    virtual void DrawVBO(const ChannelAssigns& channels, std::uint32_t firstIndexByte, std::uint32_t indexCount,
                         GfxPrimitiveType topology, std::uint32_t firstVertex, std::uint32_t vertexCount) = 0;
    // The caller's indices, with the vertex range they reach.
    virtual void DrawCustomIndexed(const ChannelAssigns& channels, const std::uint16_t* indices,
                                   std::uint32_t indexCount, GfxPrimitiveType topology, std::uint32_t vertexRangeBegin,
                                   std::uint32_t vertexRangeEnd, std::uint32_t drawVertexCount) = 0;
    // Makes the GL objects again after a context loss or a resource reload.
    virtual void Recreate() {}
    // False when the stream has no data to write into.
    virtual bool MapVertexStream(VertexStreamData& outData, unsigned stream) = 0;
    virtual void UnmapVertexStream(unsigned stream) = 0;
    virtual bool IsVertexStreamMapped(unsigned stream) const { return m_StreamMapped[stream] != 0; }
    // The device no longer holds the vertices: the owner must upload again.
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsUsingSourceVertices() const { return false; }
    virtual bool IsUsingSourceIndices() const { return false; }
    virtual void SetVertexStreamMode(unsigned stream, VertexStreamMode mode) { m_StreamModes[stream] = std::uint8_t(mode); }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetRuntimeMemorySize() const = 0;

    // Any present stream (non-zero channel mask) has the mode.
    bool HasStreamWithMode(VertexStreamMode mode) const;
    VertexStreamMode GetVertexStreamMode(unsigned stream) const { return VertexStreamMode(m_StreamModes[stream]); }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }
    const StreamInfoArray& GetStreams() const { return m_Streams; }

    ListNode<VBO>& GetDeviceListNode() { return m_DeviceListNode; }

protected:
    ListNode<VBO> m_DeviceListNode;
    StreamInfoArray m_Streams;
    std::uint8_t m_StreamModes[kMaxVertexStreams];
    std::uint8_t m_StreamMapped[kMaxVertexStreams];
    bool m_IndicesDynamic = false;
};

// ---- BufferedVBO -----------------------------------------------------------------------------
class BufferedVBO : public VBO
{
public:
    BufferedVBO();
    ~BufferedVBO() override;

    // Fails for a stream that is not dynamic or without a copy; else the copy's stream.
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    int GetRuntimeMemorySize() const override { return m_AllocatedSize; }

    // The channel's first value in the copy and its stream's stride; null and
    // 0 for an absent channel.
    std::uint8_t* GetChannelPointer(int channel, int& outStride) const;
    void GetChannelPointers(std::uint8_t* outPointers[kShaderChannelCount], int outStrides[kShaderChannelCount]) const;
    // Offset of each channel from the start of the copy and its stride, present or not.
    void GetChannelOffsets(std::uint32_t outOffsets[kShaderChannelCount], int outStrides[kShaderChannelCount]) const;

    const ChannelInfoArray& GetChannels() const { return m_Channels; }
    const StreamInfoArray& GetBufferedStreams() const { return m_BufferedStreams; }
    const std::uint8_t* GetVertexData() const { return m_VertexData; }
    std::uint8_t* GetVertexData() { return m_VertexData; }
    int GetVertexDataSize() const { return m_VertexDataSize; }
    int GetVertexCount() const { return m_VertexCount; }

protected:
    // Every stream into the copy.
    void BufferVertexData(const VertexBufferData& buffer);
    // The streams whose mode is selected (one flag per mode) into the copy;
    // each starts at a multiple of 16 bytes. A description without bytes
    // keeps the copy and adds only the channels that lie in it.
    void BufferVertexStreams(const VertexBufferData& buffer, const bool selectedModes[kStreamModeCount]);
    // Frees the copy (a device whose GL buffer holds the vertices).
    void UnbufferVertexData();
    void RedescribeBufferedChannels(const VertexBufferData& buffer);

    ChannelInfoArray m_Channels;
    StreamInfoArray m_BufferedStreams;
    std::uint8_t* m_VertexData = nullptr; // 32-byte aligned
    int m_VertexDataSize = 0;
    int m_VertexCount = 0;
    int m_AllocatedSize = 0;
};

// ---- DynamicVBO ------------------------------------------------------------------------------
class DynamicVBO
{
public:
    // Render modes of a chunk.
    enum RenderMode
    {
        kDrawIndexedTriangles = 0,
        kDrawTriangleStrip = 1, // from the vertices alone
        kDrawQuads = 2,         // from the vertices alone, through the device's quad index list
        kDrawIndexedTriangleStrip = 3,
    };

    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Room for maxVertices vertices (8 when 0) and, unless maxIndices is 0 or
    // the mode takes no indices, maxIndices indices; false when no chunk of
    // that size can be given (the pointers are then untouched).
    virtual bool GetChunk(std::uint32_t channelMask, unsigned maxVertices, unsigned maxIndices, RenderMode mode,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(unsigned actualVertices, unsigned actualIndices) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    virtual void Recreate() {}

    bool IsChunkLent() const { return m_LendedChunk; }
    std::uint32_t GetChunkChannelMask() const { return m_LastChunkChannelMask; }
    int GetChunkStride() const { return m_LastChunkStride; }
    unsigned GetChunkVertexCount() const { return m_LastChunkVertices; }
    unsigned GetChunkIndexCount() const { return m_LastChunkIndices; }
    RenderMode GetChunkRenderMode() const { return m_LastRenderMode; }

    // Whether a render mode draws from indices the chunk carries.
    static bool IsIndexedMode(RenderMode mode) { return mode == kDrawIndexedTriangles || mode == kDrawIndexedTriangleStrip; }

protected:
    // The lent flag, mask, stride (default channel sizes) and mode of a new chunk.
    void BeginChunk(std::uint32_t channelMask, RenderMode mode);
    // Clears the lent flag and records the counts. With something to draw,
    // fills each channel's offset in the interleaved vertex (channels in
    // order, each after the previous one's default size; 0 for channels not
    // in the mask) and returns true; otherwise empties the mask.
    bool EndChunk(unsigned vertices, unsigned indices, std::uint32_t outChannelOffsets[kShaderChannelCount]);

    std::uint32_t m_LastChunkChannelMask = 0;
    int m_LastChunkStride = 0;
    unsigned m_LastChunkVertices = 0;
    unsigned m_LastChunkIndices = 0;
    RenderMode m_LastRenderMode = kDrawIndexedTriangles;
    bool m_LendedChunk = false;
};

// ---- EmptyVBO ----------------------------------------------------------------------------------
// A buffer that holds and draws nothing: the null device's.
class EmptyVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ChannelAssigns&, std::uint32_t, std::uint32_t, GfxPrimitiveType, std::uint32_t,
                 std::uint32_t) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const std::uint16_t*, std::uint32_t, GfxPrimitiveType,
                           std::uint32_t, std::uint32_t, std::uint32_t) override {}
    bool MapVertexStream(VertexStreamData&, unsigned) override { return false; }
    void UnmapVertexStream(unsigned) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }
};
