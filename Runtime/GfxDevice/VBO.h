#pragma once
// The vertex-buffer interfaces as the device itself uses them: every buffer
// made by GfxDevice::CreateVBO is linked into the device's list (so the
// device can recreate them when resources reload), and a skinning job writes
// its output into a buffer's mapped vertex stream. The devices' buffers
// derive from these and add the upload and draw operations.

#include <cstdint>

#include "Runtime/Utilities/LinkedList.h"

class ChannelAssigns;

// What MapVertexStream hands out: where the stream's vertices are and how they are laid out.
struct VertexStreamData
{
    std::uint8_t* buffer = nullptr;
    std::uint32_t channelMask = 0;
    int stride = 0;
    int vertexCount = 0;
};

class VBO
{
public:
    VBO() : m_DeviceListNode(this) {}
    virtual ~VBO() = default;
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    // Makes the GL objects again after a context loss or a resource reload.
    virtual void Recreate() = 0;
    // False when the stream has no data to write into.
    virtual bool MapVertexStream(VertexStreamData& outData, unsigned stream) = 0;
    virtual void UnmapVertexStream(unsigned stream) = 0;
    virtual bool IsVertexStreamMapped(unsigned stream) const = 0;

    ListNode<VBO>& GetDeviceListNode() { return m_DeviceListNode; }

private:
    ListNode<VBO> m_DeviceListNode;
};

// A buffer that holds no vertices: nothing to map or recreate (the null
// device's, and the ES 2.0 device's until its vertex buffers exist).
class EmptyVBO : public VBO
{
public:
    void Recreate() override {}
    bool MapVertexStream(VertexStreamData&, unsigned) override { return false; }
    void UnmapVertexStream(unsigned) override {}
    bool IsVertexStreamMapped(unsigned) const override { return false; }
};

// The device's one buffer for geometry rebuilt every draw, handed out in chunks.
class DynamicVBO
{
public:
    // Render modes of a chunk.
    enum RenderMode
    {
        kDrawIndexedTriangles = 0,
        kDrawTriangleStrip = 1,
        kDrawQuads = 2,
        kDrawIndexedTriangleStrip = 3,
    };

    virtual ~DynamicVBO() = default;
    // False when no chunk of that size can be given; the pointers are then untouched.
    virtual bool GetChunk(std::uint32_t channelMask, unsigned maxVertices, unsigned maxIndices, RenderMode mode,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(unsigned actualVertices, unsigned actualIndices) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    virtual void Recreate() = 0;
};
