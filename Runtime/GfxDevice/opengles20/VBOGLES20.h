#pragma once
// The vertex buffers of the OpenGL ES 2.0 device. `GLES2VBO` is one mesh's
// buffer: static vertices and indices in GL buffers, with a vertex-array
// object per channel set when the extension exists; dynamic vertices and
// indices drawn from the processor-side copy with client pointers.
// `DynamicGLES2VBO` is the device's chunk buffer, always in client memory.
// Mesh channels reach the program's fixed attribute locations (0 position,
// 1 colour, 2 normal, 3 + k texture coordinate k) through
// SetupVertexAttribsGLES20, which issues only the enables that change.
//
// Sections: attribute set-up; GLES2VBO; DynamicGLES2VBO; module functions.

#include <map>

#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"

// ---- Attribute set-up --------------------------------------------------------------------------
// Per mesh channel: where its first value is (an offset into the bound array
// buffer, or an address), its stride, component count and GL type.
struct VertexChannelPointersGLES20
{
    const std::uint8_t* pointers[kShaderChannelCount];
    int strides[kShaderChannelCount];
    int components[kShaderChannelCount];
    unsigned types[kShaderChannelCount];
};

// Enables the attributes the channels feed (leaving out those whose channel
// is in missingChannels), disables those no longer fed, points each at its
// channel, and feeds positions or normals into the texture-coordinate
// attributes of units that generate coordinates from them.
void SetupVertexAttribsGLES20(const ChannelAssigns& channels, const VertexChannelPointersGLES20& pointers,
                              std::uint32_t missingChannels);
// Unbinds any vertex-array object, then disables every attribute.
void DisableVertexAttribsGLES20();
// The enabled attributes, by program-input bit (2 position, 4 colour, 8 normal, 32 << k texture coordinate k).
std::uint32_t GetCurrentAttribMaskGLES20();

// ---- GLES2VBO -----------------------------------------------------------------------------------
class GLES2VBO : public BufferedVBO
{
public:
    using VertexArrayCache = std::map<std::uint32_t, GLuint>;

    GLES2VBO();
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const ChannelAssigns& channels, std::uint32_t firstIndexByte, std::uint32_t indexCount,
                 GfxPrimitiveType topology, std::uint32_t firstVertex, std::uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const std::uint16_t* indices, std::uint32_t indexCount,
                           GfxPrimitiveType topology, std::uint32_t vertexRangeBegin, std::uint32_t vertexRangeEnd,
                           std::uint32_t drawVertexCount) override;
    void Recreate() override;
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override;
    bool IsUsingSourceVertices() const override { return m_VertexBuffer == 0; }
    bool IsUsingSourceIndices() const override { return m_IndexBuffer == 0; }
    int GetRuntimeMemorySize() const override;

    // Deletes every vertex-array object and both GL buffers, and unbinds both targets.
    void ReleaseBuffers();

    GLuint GetVertexBufferName() const { return m_VertexBuffer; }
    GLuint GetIndexBufferName() const { return m_IndexBuffer; }
    const VertexArrayCache& GetIndexedVertexArrays() const { return m_VertexArrays[0]; }
    const VertexArrayCache& GetClientIndexVertexArrays() const { return m_VertexArrays[1]; }

private:
    bool IsDynamicData() const { return HasStreamWithMode(kStreamModeDynamic); }
    void ClearVertexArrays();
    void UploadIndexBuffer();
    void DrawInternal(GLuint indexBuffer, const ChannelAssigns& channels, const std::uint16_t* indices,
                      std::uint32_t indexCount, GfxPrimitiveType topology, std::uint32_t vertexCount,
                      VertexArrayCache& cache);

    GLuint m_VertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
    int m_IndexBufferSize = 0; // bytes of the last upload into the GL index buffer
    const std::uint16_t* m_ClientIndices = nullptr;
    int m_IndexCount = 0;
    // The caller's indices: kept for quad conversion, re-creation and range checks.
    const std::uint16_t* m_SourceIndices = nullptr;
    // Static indices live in the GL buffer, so their owner may free its own
    // (a mesh that is not readable does): quads, re-creation and range checks read this copy.
    dynamic_array<std::uint16_t> m_IndexCopy{kMemVertexData};
    // The largest kept index, so client draws can refuse indices past the
    // vertices. Found on the first draw from the copy after an index upload:
    // static vertices drawn through the GL buffer never need it.
    int LargestSourceIndex();
    static const int kLargestIndexUnknown = -2;
    int m_MaxSourceIndex = -1;
    // [0] draws with the GL index buffer, [1] draws with client indices.
    VertexArrayCache m_VertexArrays[2];
};

// ---- DynamicGLES2VBO -----------------------------------------------------------------------------
class DynamicGLES2VBO : public DynamicVBO
{
public:
    // Quads one draw can reach through the shared index list (65520 vertices).
    static const int kQuadListQuads = 16380;

    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    bool GetChunk(std::uint32_t channelMask, unsigned maxVertices, unsigned maxIndices, RenderMode mode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(unsigned actualVertices, unsigned actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    // The context was rebuilt: the quad list's GL name is forgotten and made again on the next quad draw.
    void Recreate() override { m_QuadIndexBuffer = 0; }

    // Client memory of at least size bytes for vertices (GL_ARRAY_BUFFER) or
    // indices (GL_ELEMENT_ARRAY_BUFFER); null for another target.
    void* GetDynamicBufferMemory(GLenum target, size_t size);
    // Vertex bytes a chunk asks for: stride x vertices (8 when 0), rounded up to a multiple of 1024.
    static size_t GetChunkVertexBytes(int stride, unsigned maxVertices);
    size_t GetVertexCapacity() const { return m_VertexCapacity; }
    size_t GetIndexCapacity() const { return m_IndexCapacity; }
    GLuint GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

private:
    // Replaces the block by one of exactly size bytes when it is smaller; false when that fails.
    static bool GrowClientMemory(void*& memory, size_t& capacity, size_t size);
    void EnsureQuadIndexBuffer();

    void* m_VertexMemory = nullptr;
    size_t m_VertexCapacity = 0;
    void* m_IndexMemory = nullptr;
    size_t m_IndexCapacity = 0;
    std::uint32_t m_ChannelOffsets[kShaderChannelCount] = {};
    GLuint m_QuadIndexBuffer = 0;
    std::uint16_t* m_QuadIndices = nullptr;
};

// ---- Module functions ------------------------------------------------------------------------------
// Through the device's dynamic buffer (made on first use).
void* GetDynamicBufferMemoryGLES20(GLenum target, size_t size);
// Client memory has no GL buffer: always 0.
GLuint CommitDynamicBufferGLES20(size_t size);
