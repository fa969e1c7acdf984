#pragma once
// The ES 1.x device's per-frame buffer: geometry written on the processor
// into one interleaved block and drawn from that memory through client
// arrays; it never makes GL buffers. The memory only grows.

#include <cstdint>

#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Shaders/ChannelAssigns.h"

class DynamicGLESVBO : public DynamicVBO
{
public:
    // Quads drawn through one piece of the quad list: 65520 vertices.
    static const int kQuadListQuads = 16380;

    DynamicGLESVBO();
    ~DynamicGLESVBO() override;

    bool GetChunk(std::uint32_t channelMask, unsigned maxVertices, unsigned maxIndices, RenderMode mode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(unsigned actualVertices, unsigned actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    // Nothing to make again: the chunks live in processor memory.
    void Recreate() override {}

    std::size_t GetVertexCapacity() const { return m_VertexCapacity; }
    std::size_t GetIndexCapacity() const { return m_IndexCapacity; }

private:
    bool GrowVertexMemory(std::size_t bytes);
    bool GrowIndexMemory(std::size_t bytes);
    void DrawQuads(const ChannelAssigns& channels, std::uint32_t missing);

    // Where each channel starts in the interleaved vertex, null when absent.
    const std::uint8_t* m_ChannelPointers[kShaderChannelCount] = {};
    std::uint16_t* m_QuadIndices = nullptr;
    std::uint8_t* m_VertexMemory = nullptr;
    std::size_t m_VertexCapacity = 0;
    std::uint16_t* m_IndexMemory = nullptr;
    std::size_t m_IndexCapacity = 0;
};
