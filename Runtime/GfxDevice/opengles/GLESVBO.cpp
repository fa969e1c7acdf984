// Sections: uploads; drawing; buffer release.
#include "Runtime/GfxDevice/opengles/GLESVBO.h"

#include <algorithm>

#include "Runtime/GfxDevice/GLESChannels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexIndexRange.h"
#include "Runtime/GfxDevice/opengles/ClientArraysGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The capability flag alone is not enough: the linked table leaves the extension pointers null,
// and calling one would crash.
bool HasVertexArrayObjects()
{
    const GLESFunctions& gl = GLES();
    return GetDeviceCapabilities().hasGLESVertexArrayObject && gl.GenVertexArraysOES != nullptr &&
           gl.BindVertexArrayOES != nullptr && gl.DeleteVertexArraysOES != nullptr;
}

// GL primitive of each topology; quads arrive converted to triangles.
const GLenum kPrimitiveOfTopology[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES,
                                       GL_LINES,     GL_LINE_STRIP,     GL_POINTS};

// Uploads can happen while no device exists; they are then not counted.
void CountUpload(int bytes)
{
    if (!IsGfxDevice())
        return;
    GfxDeviceStats::Counters& counters = GetGfxDevice().GetStats().counters;
    ++counters.vboUploads;
    counters.vboUploadBytes += bytes;
}
} // namespace

// ---- Uploads -------------------------------------------------------------------------------------------
GLESVBO::~GLESVBO() { ReleaseBuffers(); }

bool GLESVBO::WantsGLBuffer() const
{
    // Rewritten often: drawn from the copy, except where the driver wants buffers for everything.
    return !HasStreamWithMode(kStreamModeDynamic) || GetDeviceCapabilities().isAdreno;
}

// Sends the whole copy each time, so m_VertexData must be complete before the call. The name is
// made at the first upload and reused afterwards.
void GLESVBO::UploadVertices()
{
    if (m_VertexBufferName == 0)
        GLES().GenBuffers(1, &m_VertexBufferName);
    BindArrayBufferGLES(m_VertexBufferName);
    GLES().BufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_VertexData, GL_STATIC_DRAW);
    // Leaves no buffer bound, so pointers given next by other code count as memory addresses.
    BindArrayBufferGLES(0);
    CountUpload(m_VertexDataSize);
}

void GLESVBO::UpdateVertexData(const VertexBufferData& buffer)
{
    BufferVertexData(buffer);
    if (WantsGLBuffer())
        UploadVertices();
    else if (m_VertexBufferName != 0)
    {
        GLES().DeleteBuffers(1, &m_VertexBufferName);
        // Must run while the name is still known, before it is zeroed, so that the remembered
        // arrays no longer match it.
        ForgetArrayBufferGLES(m_VertexBufferName);
        m_VertexBufferName = 0;
    }
    // Recorded vertex-array objects hold the old buffer and offsets, and new data may change both.
    ClearVertexArrayCache();
}

void GLESVBO::UpdateIndexData(const IndexBufferData& buffer)
{
    // Keeps the caller's pointer, not a copy, so the index memory must outlive the draws that use
    // it.
    m_Indices = buffer.indices;
    m_IndexCount = buffer.indices != nullptr && buffer.count > 0 ? std::uint32_t(buffer.count) : 0;
    // Found once here so that DrawVBO can usually skip checking the indices of every draw.
    m_LargestIndex = LargestVertexIndex(m_Indices, m_IndexCount);
}

void GLESVBO::Recreate()
{
    // The names are dropped without a delete call, since after a device loss they may belong to
    // other objects. Zeroing comes first so that UploadVertices makes a new buffer.
    m_VertexBufferName = 0;
    m_VertexArrayCache.clear();
    if (m_VertexData != nullptr && WantsGLBuffer())
        UploadVertices();
}

void GLESVBO::UnmapVertexStream(unsigned stream)
{
    // The base class finishes the unmap first; then the whole copy is uploaded, not just this
    // stream.
    BufferedVBO::UnmapVertexStream(stream);
    if (m_VertexBufferName != 0)
        UploadVertices();
}

bool GLESVBO::IsVertexBufferLost() const
{
    // A mesh with a dynamic stream may draw from its copy, so having no buffer does not count as a
    // loss for it.
    return m_VertexBufferName == 0 && !HasStreamWithMode(kStreamModeDynamic);
}

// ---- Drawing --------------------------------------------------------------------------------------------
void GLESVBO::DrawVBO(const ChannelAssigns& channels, std::uint32_t firstIndexByte, std::uint32_t indexCount,
                      GfxPrimitiveType topology, std::uint32_t, std::uint32_t vertexCount)
{
    if (m_Indices == nullptr)
        return;
    // Indices are 2 bytes each, so byte 60 is index 30.
    const std::uint32_t firstIndex = firstIndexByte / 2;
    // Subtracting instead of adding keeps huge counts from wrapping. With 36 indices and a start
    // of 30, a count of 6 passes and 7 is refused.
    if (firstIndex > m_IndexCount || indexCount > m_IndexCount - firstIndex)
    {
        ErrorString(Format("Draw of %u indices from index %u reaches past the mesh's %d indices; nothing is drawn",
                           indexCount, firstIndex, int(m_IndexCount)));
        return;
    }
    const std::uint16_t* indices = m_Indices + firstIndex;
    // The whole list within the vertices covers every range of it.
    if (m_LargestIndex >= m_VertexCount && !AreIndicesWithinVertices(indices, indexCount, m_VertexCount))
        return;
    Draw(channels, indices, indexCount, topology, vertexCount);
}

void GLESVBO::DrawCustomIndexed(const ChannelAssigns& channels, const std::uint16_t* indices, std::uint32_t indexCount,
                                GfxPrimitiveType topology, std::uint32_t, std::uint32_t, std::uint32_t drawVertexCount)
{
    // A caller's list has no stored largest index, so it is checked in full on each draw.
    if (indices == nullptr || !AreIndicesWithinVertices(indices, indexCount, m_VertexCount))
        return;
    Draw(channels, indices, indexCount, topology, drawVertexCount);
}

void GLESVBO::Draw(const ChannelAssigns& channels, const std::uint16_t* indices, std::uint32_t indexCount,
                   GfxPrimitiveType topology, std::uint32_t vertexCount)
{
    // The topology indexes kPrimitiveOfTopology below; the unsigned casts turn negative values
    // away as well.
    if (unsigned(topology) > unsigned(kPrimitivePoints))
        return;
    // Counted before the conversion, which changes the index count from 4 to 6 per quad while the
    // topology stays quads.
    const int triangles = CountTrianglesInPrimitive(topology, int(indexCount));
    if (topology == kPrimitiveQuads)
    {
        // 10 indices make 2 quads and the last 2 are dropped. The output is 12 indices, or 24
        // bytes, which is the quads * 12 passed below.
        const int quads = int(indexCount / 4);
        m_QuadTriangles.resize_uninitialized(size_t(quads) * 6);
        ConvertQuadsToTriangles(m_QuadTriangles.data(), quads * 12, indices, quads);
        indices = m_QuadTriangles.data();
        indexCount = std::uint32_t(quads) * 6;
    }

    std::uint32_t present = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        present |= m_BufferedStreams[stream].channelMask;
    // The channels the pass reads that no stream holds; their arrays must not point anywhere.
    std::uint32_t missing = channels.GetSourceMap() & ~present;

    GfxDevice& device = GetGfxDevice();
    // A vertex-array object records the whole channel set-up; texture
    // generation feeds positions or normals per draw, so it is never recorded.
    bool useVertexArray = HasVertexArrayObjects() && m_VertexBufferName != 0 &&
                          !device.IsPositionRequiredForTexGen() && !device.IsNormalRequiredForTexGen() &&
                          channels.IsDirectlyWired();
    ClientArrayState savedArrays;
    bool recordArrays = true;
    if (useVertexArray)
    {
        // The source map is the whole key, so passes that read the same channels share one object.
        auto found = m_VertexArrayCache.find(channels.GetSourceMap());
        if (found != m_VertexArrayCache.end())
        {
            // The object brings its own arrays, so no set-up is needed. The record of the default
            // arrays is saved to be put back after the draw.
            savedArrays = SaveClientArraysGLES();
            GLES().BindVertexArrayOES(found->second);
            recordArrays = false;
        }
        else
        {
            GLuint vertexArray = 0;
            GLES().BindVertexArrayOES(0);
            GLES().GenVertexArraysOES(1, &vertexArray);
            // A GL that made no array leaves the name 0, the shared default
            // state: caching that would skip the set-up of later draws
            // against whatever arrays the last one left there.
            useVertexArray = vertexArray != 0;
            if (useVertexArray)
            {
                savedArrays = SaveClientArraysGLES();
                m_VertexArrayCache[channels.GetSourceMap()] = vertexArray;
                // A new object has every array disabled. Without forgetting, calls that match the
                // old record would be skipped and never reach the object. The save has to come
                // before this.
                ForgetClientArraysGLES();
                GLES().BindVertexArrayOES(vertexArray);
            }
        }
    }
    if (recordArrays)
    {
        // Comes before the pointers are given. A name of 0 selects client memory, which agrees
        // with the addresses chosen below.
        BindArrayBufferGLES(m_VertexBufferName);
        ClientChannelArrays arrays;
        std::uint32_t offsets[kShaderChannelCount];
        int strides[kShaderChannelCount];
        GetChannelOffsets(offsets, strides);
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const ChannelInfo& info = m_Channels[channel];
            if (!info.IsValid())
                continue;
            arrays.types[channel] = GLenum(GetGLESChannelType(info));
            // A channel of no valid type is left out, as if missing.
            if (arrays.types[channel] == 0)
                missing |= 1u << channel;
            arrays.componentCounts[channel] = GetGLESChannelComponents(info);
            arrays.strides[channel] = strides[channel];
            // Offsets into the GL buffer, or addresses in the copy.
            arrays.pointers[channel] = m_VertexBufferName != 0 ? reinterpret_cast<const void*>(std::uintptr_t(offsets[channel]))
                                                               : m_VertexData + offsets[channel];
        }
        SetupVertexChannelsGLES(channels, arrays, missing);
    }

    device.BeforeDrawCall(false);
    const std::uint64_t start = GetAbsoluteTime();
    // The indices are an address in processor memory even when the vertices are in a GL buffer, so
    // no element array buffer may be bound here.
    GLES().DrawElements(kPrimitiveOfTopology[topology], GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
    CountDrawGLES(triangles, int(vertexCount), start);
    if (useVertexArray)
    {
        // Goes back to the default arrays before their record is restored, so later draws compare
        // against what GL really holds and cannot alter the object.
        GLES().BindVertexArrayOES(0);
        RestoreClientArraysGLES(savedArrays);
    }
}

// ---- Buffer release ----------------------------------------------------------------------------------------
void GLESVBO::ClearVertexArrayCache()
{
    // Without the entry points nothing can be deleted in GL, so only the names are dropped.
    if (!HasVertexArrayObjects())
    {
        m_VertexArrayCache.clear();
        return;
    }
    if (m_VertexArrayCache.empty())
        return;
    // Unbinds first, so that no object is current while it is deleted.
    GLES().BindVertexArrayOES(0);
    for (const auto& entry : m_VertexArrayCache)
        GLES().DeleteVertexArraysOES(1, &entry.second);
    m_VertexArrayCache.clear();
}

// Can be called again: the name is then 0 and the cache empty, so nothing is deleted twice.
void GLESVBO::ReleaseBuffers()
{
    if (m_VertexBufferName != 0)
    {
        GLES().DeleteBuffers(1, &m_VertexBufferName);
        ForgetArrayBufferGLES(m_VertexBufferName);
        m_VertexBufferName = 0;
    }
    ClearVertexArrayCache();
}
