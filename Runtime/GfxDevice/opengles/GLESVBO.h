#pragma once
// One mesh's vertex buffer on the ES 1.x device: the vertices in a GL array
// buffer (drawn from the processor-side copy instead when a stream is
// dynamic, except on Adreno renderers), the indices in processor memory,
// and, where the extension exists, one vertex-array object per channel set.

#include <map>

#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Utilities/dynamic_array.h"

class GLESVBO : public BufferedVBO
{
public:
    GLESVBO() = default;
    ~GLESVBO() override;

    void UpdateVertexData(const VertexBufferData& buffer) override;
    // The indices stay the caller's: they are read at each draw.
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const ChannelAssigns& channels, std::uint32_t firstIndexByte, std::uint32_t indexCount,
                 GfxPrimitiveType topology, std::uint32_t firstVertex, std::uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const std::uint16_t* indices, std::uint32_t indexCount,
                           GfxPrimitiveType topology, std::uint32_t vertexRangeBegin, std::uint32_t vertexRangeEnd,
                           std::uint32_t drawVertexCount) override;
    // After a new context: the old names died with the old one.
    void Recreate() override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override;
    bool IsUsingSourceVertices() const override { return false; }
    bool IsUsingSourceIndices() const override { return true; }
    // Deletes the GL buffer and the vertex-array objects.
    virtual void ReleaseBuffers();

    GLuint GetVertexBufferName() const { return m_VertexBufferName; }
    size_t GetVertexArrayCount() const { return m_VertexArrayCache.size(); }

private:
    bool WantsGLBuffer() const;
    void UploadVertices();
    void ClearVertexArrayCache();
    void Draw(const ChannelAssigns& channels, const std::uint16_t* indices, std::uint32_t indexCount,
              GfxPrimitiveType topology, std::uint32_t vertexCount);

    const std::uint16_t* m_Indices = nullptr;
    std::uint32_t m_IndexCount = 0;
    // The largest of m_Indices: a draw checks its own range only when this one is past the vertices.
    int m_LargestIndex = -1;
    GLuint m_VertexBufferName = 0;
    // Source-channel mask of a channel assignment -> its vertex-array object.
    std::map<std::uint32_t, GLuint> m_VertexArrayCache;
    dynamic_array<std::uint16_t> m_QuadTriangles{kMemVertexData};
};
