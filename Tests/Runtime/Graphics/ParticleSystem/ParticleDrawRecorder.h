/*
 * Stands in for a real device so that a test can look at the geometry a renderer submits. GetChunk
 * hands out memory, the caller fills it, ReleaseChunk fixes the vertex count, and DrawChunk copies
 * that many vertices into drawn, so the calls must come in this order. One block of memory serves
 * each chunk in turn, so a pointer from GetChunk must not be used after the next one.
 */
#pragma once
// A null device whose dynamic buffer hands out chunks of exactly the size
// asked for and keeps every drawn chunk (its quads, the view matrix at the
// draw), for the particle renderer's tests.

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ParticleSystem/ParticleQuadGeometry.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"

struct DrawnChunk
{
    std::vector<ParticleQuadVertex> vertices;
    unsigned channelMask;
    DynamicVBO::RenderMode mode;
    Matrix4x4f view;
};

class RecordingParticleChunks : public DynamicVBO
{
public:
    explicit RecordingParticleChunks(GfxDevice& device) : m_Device(device) {}

    bool GetChunk(std::uint32_t mask, unsigned maxVertices, unsigned, RenderMode mode, void** outVertices,
                  void**) override
    {
        // Counted before the refusal, so asked includes the requests that were turned down.
        ++asked;
        if (refuse)
            return false;
        BeginChunk(mask, mode);
        // The fill overwrites the previous chunk, so vertices the caller leaves unwritten cannot
        // pass for its data.
        m_Memory.assign(size_t(maxVertices) * size_t(m_LastChunkStride), 0xCD);
        *outVertices = m_Memory.data();
        return true;
    }
    void ReleaseChunk(unsigned vertices, unsigned indices) override
    {
        std::uint32_t offsets[kShaderChannelCount];
        EndChunk(vertices, indices, offsets);
    }
    void DrawChunk(const ChannelAssigns&) override
    {
        DrawnChunk chunk;
        chunk.vertices.resize(m_LastChunkVertices);
        if (m_LastChunkVertices != 0)
            std::memcpy(chunk.vertices.data(), m_Memory.data(), m_LastChunkVertices * sizeof(ParticleQuadVertex));
        chunk.channelMask = m_LastChunkChannelMask;
        chunk.mode = m_LastRenderMode;
        chunk.view = m_Device.GetViewMatrix();
        drawn.push_back(chunk);
    }

    std::vector<DrawnChunk> drawn;
    int asked = 0;
    bool refuse = false;

private:
    GfxDevice& m_Device;
    std::vector<std::uint8_t> m_Memory;
};

class ParticleDrawDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return chunks; }
    RecordingParticleChunks chunks{*this};
};
