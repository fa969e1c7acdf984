#include "Runtime/GfxDevice/opengles/DynamicGLESVBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/ClientArraysGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const int kInitialVertexBytes = 32768;
const int kInitialIndexBytes = 8096;

// Default layout of each channel: byte size, components, GL type.
struct DefaultChannel
{
    unsigned size;
    GLint components;
    GLenum type;
};
const DefaultChannel kDefaultChannels[kShaderChannelCount] = {
    {12, 3, GL_FLOAT}, {12, 3, GL_FLOAT}, {4, 4, GL_UNSIGNED_BYTE}, {8, 2, GL_FLOAT}, {8, 2, GL_FLOAT}, {16, 4, GL_FLOAT},
};

unsigned StrideOfChannels(std::uint32_t mask)
{
    unsigned stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (mask & (1u << channel))
            stride += kDefaultChannels[channel].size;
    return stride;
}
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

bool DynamicGLESVBO::GrowVertexMemory(std::size_t bytes)
{
    if (bytes <= m_VertexCapacity)
        return true;
    void* memory = OVANA_MALLOC_ALIGNED(kMemDynamicGeometry, bytes, 32);
    if (memory == nullptr)
        return false;
    OVANA_FREE(kMemDynamicGeometry, m_VertexMemory);
    m_VertexMemory = static_cast<std::uint8_t*>(memory);
    m_VertexCapacity = bytes;
    return true;
}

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
    m_Locked = true;
    m_Mode = mode;
    m_ChannelMask = channelMask;
    m_Stride = StrideOfChannels(channelMask);
    std::size_t vertexBytes = std::size_t(m_Stride) * (maxVertices != 0 ? maxVertices : 8);
    if (vertexBytes % 8 != 0)
        vertexBytes += 4;
    if (!GrowVertexMemory(vertexBytes))
        return false;
    *outVertices = m_VertexMemory;
    if (maxIndices == 0 || mode == kDrawTriangleStrip || mode == kDrawQuads)
        return true;
    if (!GrowIndexMemory(std::size_t(maxIndices) * sizeof(std::uint16_t)))
        return false;
    *outIndices = m_IndexMemory;
    return true;
}

void DynamicGLESVBO::ReleaseChunk(unsigned actualVertices, unsigned actualIndices)
{
    m_Locked = false;
    m_VertexCount = actualVertices;
    m_IndexCount = actualIndices;
    const bool indexed = m_Mode == kDrawIndexedTriangles || m_Mode == kDrawIndexedTriangleStrip;
    if (actualVertices == 0 || (indexed && actualIndices == 0))
    {
        m_ChannelMask = 0;
        return;
    }
    // More than the chunk had room for was never written there: drawing it would read past the memory.
    if (std::size_t(actualVertices) * m_Stride > m_VertexCapacity ||
        (indexed && std::size_t(actualIndices) * sizeof(std::uint16_t) > m_IndexCapacity))
    {
        ErrorString(Format("Dynamic chunk released with %u vertices and %u indices, more than it holds",
                           actualVertices, actualIndices));
        m_ChannelMask = 0;
        return;
    }
    unsigned offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (m_ChannelMask & (1u << channel))
        {
            m_ChannelPointers[channel] = m_VertexMemory + offset;
            offset += kDefaultChannels[channel].size;
        }
        else
            m_ChannelPointers[channel] = nullptr;
    }
}

namespace
{
ClientChannelArrays ChunkArrays(const std::uint8_t* const* pointers, unsigned stride, std::size_t byteOffset)
{
    ClientChannelArrays arrays;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        arrays.pointers[channel] = pointers[channel] != nullptr ? pointers[channel] + byteOffset : nullptr;
        arrays.strides[channel] = GLsizei(stride);
        arrays.componentCounts[channel] = kDefaultChannels[channel].components;
        arrays.types[channel] = kDefaultChannels[channel].type;
    }
    return arrays;
}
} // namespace

void DynamicGLESVBO::DrawChunk(const ChannelAssigns& channels)
{
    if (m_ChannelMask == 0 || m_Locked)
        return;
    BindArrayBufferGLES(0);
    const std::uint32_t missing = channels.GetSourceMap() & ~m_ChannelMask;
    if (m_Mode == kDrawQuads)
    {
        DrawQuads(channels, missing);
        return;
    }
    if (m_Mode != kDrawTriangleStrip)
    {
        const std::uint16_t largest = *std::max_element(m_IndexMemory, m_IndexMemory + m_IndexCount);
        if (largest >= m_VertexCount)
        {
            ErrorString(Format("Dynamic chunk draw refused: index %u past its %u vertices", unsigned(largest),
                               m_VertexCount));
            return;
        }
    }
    SetupVertexChannelsGLES(channels, ChunkArrays(m_ChannelPointers, m_Stride, 0), missing);
    GfxDevice& device = GetGfxDevice();
    device.BeforeDrawCall(false);
    const std::uint64_t start = GetAbsoluteTime();
    int triangles = 0;
    switch (m_Mode)
    {
    case kDrawIndexedTriangles:
        GLES().DrawElements(GL_TRIANGLES, GLsizei(m_IndexCount), GL_UNSIGNED_SHORT, m_IndexMemory);
        triangles = int(m_IndexCount / 3);
        break;
    case kDrawTriangleStrip:
        GLES().DrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(m_VertexCount));
        triangles = std::max(int(m_VertexCount) - 2, 0);
        break;
    default:
        GLES().DrawElements(GL_TRIANGLE_STRIP, GLsizei(m_IndexCount), GL_UNSIGNED_SHORT, m_IndexMemory);
        triangles = std::max(int(m_IndexCount) - 2, 0);
        break;
    }
    CountDrawGLES(triangles, int(m_VertexCount), start);
}

// The quad list covers 16380 quads; a longer chunk is drawn in pieces, each
// with its arrays moved on to the piece's first vertex.
void DynamicGLESVBO::DrawQuads(const ChannelAssigns& channels, std::uint32_t missing)
{
    if (m_QuadIndices == nullptr)
    {
        m_QuadIndices = static_cast<std::uint16_t*>(
            OVANA_MALLOC(kMemDynamicGeometry, std::size_t(kQuadListQuads) * 6 * sizeof(std::uint16_t)));
        if (m_QuadIndices == nullptr)
            return;
        FillQuadIndicesGLES(m_QuadIndices, kQuadListQuads);
    }
    GfxDevice& device = GetGfxDevice();
    const unsigned quads = m_VertexCount / 4;
    for (unsigned first = 0; first < quads; first += kQuadListQuads)
    {
        const unsigned count = std::min(quads - first, unsigned(kQuadListQuads));
        SetupVertexChannelsGLES(channels, ChunkArrays(m_ChannelPointers, m_Stride, std::size_t(first) * 4 * m_Stride),
                                missing);
        device.BeforeDrawCall(false);
        const std::uint64_t start = GetAbsoluteTime();
        GLES().DrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, m_QuadIndices);
        CountDrawGLES(int(count * 2), int(count * 4), start);
    }
}
