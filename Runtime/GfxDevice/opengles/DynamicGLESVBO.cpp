/*
 * Lends out processor memory for one chunk of geometry at a time and draws it from there. GetChunk
 * grows the memory and hands it out, ReleaseChunk works out where each channel starts once the
 * real counts are known, and DrawChunk passes those pointers to the client arrays; the calls must
 * come in that order. Each new chunk reuses the same memory, so a chunk has to be drawn before the
 * next is written. Quads have no indices of their own and share one list made at the first quad
 * draw.
 */
#include "Runtime/GfxDevice/opengles/DynamicGLESVBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GLESChannels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexIndexRange.h"
#include "Runtime/GfxDevice/opengles/ClientArraysGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Starting sizes in bytes; 8096 bytes hold 4048 16-bit indices.
const int kInitialVertexBytes = 32768;
const int kInitialIndexBytes = 8096;
} // namespace

DynamicGLESVBO::DynamicGLESVBO()
{
    GrowVertexMemory(kInitialVertexBytes);
    GrowIndexMemory(kInitialIndexBytes);
}

DynamicGLESVBO::~DynamicGLESVBO()
{
    OVANA_FREE(kMemDynamicGeometry, m_VertexMemory);
    OVANA_FREE(kMemDynamicGeometry, m_IndexMemory);
    OVANA_FREE(kMemDynamicGeometry, m_QuadIndices);
}

// The old contents are not copied, so this may only run before a chunk is written. Pointers from
// earlier chunks dangle after a growth.
bool DynamicGLESVBO::GrowVertexMemory(std::size_t bytes)
{
    if (bytes <= m_VertexCapacity)
        return true;
    // The new block is made before the old one is freed, so a failed allocation leaves the old
    // memory and capacity in place.
    void* memory = OVANA_MALLOC_ALIGNED(kMemDynamicGeometry, bytes, 32);
    if (memory == nullptr)
        return false;
    OVANA_FREE(kMemDynamicGeometry, m_VertexMemory);
    m_VertexMemory = static_cast<std::uint8_t*>(memory);
    m_VertexCapacity = bytes;
    return true;
}

// Works like GrowVertexMemory: a request that fits changes nothing, and growth loses the old
// indices.
bool DynamicGLESVBO::GrowIndexMemory(std::size_t bytes)
{
    if (bytes <= m_IndexCapacity)
        return true;
    void* memory = OVANA_MALLOC(kMemDynamicGeometry, bytes);
    if (memory == nullptr)
        return false;
    OVANA_FREE(kMemDynamicGeometry, m_IndexMemory);
    m_IndexMemory = static_cast<std::uint16_t*>(memory);
    m_IndexCapacity = bytes;
    return true;
}

bool DynamicGLESVBO::GetChunk(std::uint32_t channelMask, unsigned maxVertices, unsigned maxIndices, RenderMode mode,
                              void** outVertices, void** outIndices)
{
    BeginChunk(channelMask, mode);
    // A request for 0 vertices gets room for 8. The product is taken in size_t so that a large
    // count does not wrap.
    std::size_t vertexBytes = std::size_t(m_LastChunkStride) * (maxVertices != 0 ? maxVertices : 8);
    // Turns an odd multiple of 4 into a multiple of 8: stride 12 with 3 vertices is 36 bytes and
    // becomes 40.
    if (vertexBytes % 8 != 0)
        vertexBytes += 4;
    if (!GrowVertexMemory(vertexBytes))
        return false;
    *outVertices = m_VertexMemory;
    // These cases use no caller indices, so outIndices is left unwritten and the caller must not
    // read it.
    if (maxIndices == 0 || mode == kDrawTriangleStrip || mode == kDrawQuads)
        return true;
    if (!GrowIndexMemory(std::size_t(maxIndices) * sizeof(std::uint16_t)))
        return false;
    *outIndices = m_IndexMemory;
    return true;
}

void DynamicGLESVBO::ReleaseChunk(unsigned actualVertices, unsigned actualIndices)
{
    std::uint32_t offsets[kShaderChannelCount];
    // The offsets are filled by EndChunk, so they may be used only after it succeeds.
    if (!EndChunk(actualVertices, actualIndices, offsets))
        return;
    // More than the chunk had room for was never written there: drawing it would read past the memory.
    if (std::size_t(actualVertices) * std::size_t(m_LastChunkStride) > m_VertexCapacity ||
        (IsIndexedMode(m_LastRenderMode) && std::size_t(actualIndices) * sizeof(std::uint16_t) > m_IndexCapacity))
    {
        ErrorString(Format("Dynamic chunk released with %u vertices and %u indices, more than it holds",
                           actualVertices, actualIndices));
        // An empty mask makes DrawChunk return early. With the first 32768 bytes and a stride of
        // 24, 1365 vertices (32760 bytes) pass and 1366 (32784) end here.
        m_LastChunkChannelMask = 0;
        return;
    }
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        m_ChannelPointers[channel] =
            (m_LastChunkChannelMask & (1u << channel)) ? m_VertexMemory + offsets[channel] : nullptr;
}

namespace
{
ClientChannelArrays ChunkArrays(const std::uint8_t* const* pointers, int stride, std::size_t byteOffset)
{
    ClientChannelArrays arrays;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // An absent channel stays null rather than becoming a small bogus address once the offset
        // is added.
        arrays.pointers[channel] = pointers[channel] != nullptr ? pointers[channel] + byteOffset : nullptr;
        arrays.strides[channel] = GLsizei(stride);
        arrays.componentCounts[channel] = GetDefaultChannelComponents(channel);
        arrays.types[channel] = GLenum(GetDefaultChannelGLType(channel));
    }
    return arrays;
}
} // namespace

void DynamicGLESVBO::DrawChunk(const ChannelAssigns& channels)
{
    // Nothing is drawn for an empty or refused chunk, nor while one is still lent out.
    if (m_LastChunkChannelMask == 0 || m_LendedChunk)
        return;
    // The pointers are memory addresses; with a buffer still bound GL would take them as offsets
    // into it.
    BindArrayBufferGLES(0);
    const std::uint32_t missing = channels.GetSourceMap() & ~m_LastChunkChannelMask;
    if (m_LastRenderMode == kDrawQuads)
    {
        DrawQuads(channels, missing);
        return;
    }
    // An index past the written vertices would make GL read beyond the chunk, so such a chunk is
    // dropped whole.
    if (IsIndexedMode(m_LastRenderMode) &&
        !AreIndicesWithinVertices(m_IndexMemory, m_LastChunkIndices, int(m_LastChunkVertices)))
        return;
    SetupVertexChannelsGLES(channels, ChunkArrays(m_ChannelPointers, m_LastChunkStride, 0), missing);
    GfxDevice& device = GetGfxDevice();
    device.BeforeDrawCall(false);
    const std::uint64_t start = GetAbsoluteTime();
    int triangles = 0;
    switch (m_LastRenderMode)
    {
    case kDrawIndexedTriangles:
        GLES().DrawElements(GL_TRIANGLES, GLsizei(m_LastChunkIndices), GL_UNSIGNED_SHORT, m_IndexMemory);
        triangles = int(m_LastChunkIndices / 3);
        break;
    case kDrawTriangleStrip:
        GLES().DrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(m_LastChunkVertices));
        // A strip of n vertices makes n - 2 triangles, so 5 give 3; the max keeps 0 or 1 vertices
        // from counting as negative.
        triangles = std::max(int(m_LastChunkVertices) - 2, 0);
        break;
    default:
        GLES().DrawElements(GL_TRIANGLE_STRIP, GLsizei(m_LastChunkIndices), GL_UNSIGNED_SHORT, m_IndexMemory);
        triangles = std::max(int(m_LastChunkIndices) - 2, 0);
        break;
    }
    CountDrawGLES(triangles, int(m_LastChunkVertices), start);
}

// The quad list covers 16380 quads; a longer chunk is drawn in pieces, each
// with its arrays moved on to the piece's first vertex.
void DynamicGLESVBO::DrawQuads(const ChannelAssigns& channels, std::uint32_t missing)
{
    // Made once and kept until destruction. If the allocation fails nothing is drawn, and the next
    // quad draw tries again.
    if (m_QuadIndices == nullptr)
    {
        m_QuadIndices = static_cast<std::uint16_t*>(
            OVANA_MALLOC(kMemDynamicGeometry, std::size_t(kQuadListQuads) * 6 * sizeof(std::uint16_t)));
        if (m_QuadIndices == nullptr)
            return;
        FillQuadIndices(m_QuadIndices, kQuadListQuads);
    }
    GfxDevice& device = GetGfxDevice();
    // Vertices left over after the last full quad are ignored: 10 vertices make 2 quads.
    const unsigned quads = m_LastChunkVertices / 4;
    // 16-bit indices cannot go past 65535, hence the pieces. For 20000 quads the first piece draws
    // 16380 and the second 3620, with its arrays moved on by 65520 vertices, so the same list
    // starts again from index 0.
    for (unsigned first = 0; first < quads; first += kQuadListQuads)
    {
        const unsigned count = std::min(quads - first, unsigned(kQuadListQuads));
        const std::size_t byteOffset = std::size_t(first) * 4 * std::size_t(m_LastChunkStride);
        SetupVertexChannelsGLES(channels, ChunkArrays(m_ChannelPointers, m_LastChunkStride, byteOffset), missing);
        device.BeforeDrawCall(false);
        const std::uint64_t start = GetAbsoluteTime();
        GLES().DrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, m_QuadIndices);
        CountDrawGLES(int(count * 2), int(count * 4), start);
    }
}
