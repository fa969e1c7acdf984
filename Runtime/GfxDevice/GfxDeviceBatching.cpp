// The device's static and dynamic batching, shared by both OpenGL ES
// devices: one process-wide batch state, used between a Begin and its End.
//
// Sections: state; static batching; dynamic batching.
#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Filters/Mesh/TransformVertices.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- State ------------------------------------------------------------------------------------
namespace
{
// Bounds both the merged list's storage and the check in StaticBatchMesh, so the two cannot drift
// apart. For a plain triangle list it means 49152 / 3 = 16384 triangles per batch.
const unsigned kStaticBatchIndexCapacity = 49152;

// Indices stay as the meshes supply them, because all pieces of a static batch point into one
// shared vertex buffer. The state therefore needs only counters and the vertex range they touch,
// not a write cursor for vertices.
struct StaticBatchState
{
    const ChannelAssigns* channels = nullptr;
    unsigned indexCount = 0;
    // Sum of the meshes' vertex counts, not the width of the range below: pieces at 0..99 and
    // 200..249 give 150 here, with firstVertex 0 and vertexEnd 250.
    unsigned vertexCount = 0;
    unsigned meshCount = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    // Starts at the largest unsigned value so that the first std::min takes the first mesh's own
    // start.
    unsigned firstVertex = 0xFFFFFFFFu;
    unsigned vertexEnd = 0;
    double startTime = 0.0;
    bool insideBatch = false;
};

// Invariant: vertexCount never exceeds maxVertices, and indexCount never exceeds maxIndices. The
// room checks in DynamicBatchMesh subtract them and rely on this to avoid unsigned wrap.
struct DynamicBatchState
{
    const ChannelAssigns* channels = nullptr;
    std::uint32_t channelMask = 0;
    unsigned maxVertices = 0;
    unsigned maxIndices = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    // Bytes vertexWrite moves per vertex; it is derived from the channel mask at Begin and must
    // agree with the layout TransformVerticesStrided writes.
    int stride = 0;
    unsigned vertexCount = 0;
    unsigned indexCount = 0;
    unsigned meshCount = 0;
    double startTime = 0.0;
    // Gates the rest of the batch: while false, DynamicBatchMesh and EndDynamicBatching return at
    // once, so nothing is drawn or counted.
    bool gotChunk = false;
    // Both cursors point just past the last accepted mesh's data, into memory handed out by the
    // dynamic buffer's GetChunk.
    std::uint8_t* vertexWrite = nullptr;
    std::uint16_t* indexWrite = nullptr;
};

StaticBatchState gStaticBatch;
DynamicBatchState gDynamicBatch;
// The merged index list, kept for the process (the pages are touched on first use).
alignas(32) std::uint16_t gStaticBatchIndices[kStaticBatchIndexCapacity];

// The indices a strip piece adds beside its own: two to join it to the
// previous piece, one to keep an odd piece's successor on the same winding.
unsigned StripExtraIndices(bool joined, unsigned indexCount) { return (joined ? 2u : 0u) + (indexCount & 1u); }

// The offset is in bytes, so it is added before casting back to 16-bit indices: byte 12 is index
// 6, not index 12.
const std::uint16_t* IndicesAtByte(const std::uint16_t* indices, unsigned firstIndexByte)
{
    return reinterpret_cast<const std::uint16_t*>(reinterpret_cast<const std::uint8_t*>(indices) + firstIndexByte);
}

// Copies count indices, each plus delta modulo 2^16, eight per vector step.
void CopyRebasedIndices(std::uint16_t* destination, const std::uint16_t* source, unsigned count, int delta)
{
    // Reducing a negative delta to 16 bits still works because the sum wraps. With 24 vertices
    // written and a mesh starting at vertex 100, delta is -76, stored as 65460; source index 103
    // gives 65563, which wraps to 27, the fourth vertex after the 24.
    const std::uint16_t add = std::uint16_t(delta);
    const __m128i addVector = _mm_set1_epi16(std::int16_t(add));
    unsigned i = 0;
    for (; i + 8 <= count; i += 8)
    {
        // Unaligned loads and stores are required: the source starts at a caller-chosen byte
        // offset and the destination wherever the previous piece ended. The vector add wraps like
        // the scalar one, so the tail loop below yields matching values.
        const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_add_epi16(indices, addVector));
    }
    for (; i < count; ++i)
        destination[i] = std::uint16_t(source[i] + add);
}

// Adds the whole span from Begin to End, including whatever the caller does between the mesh
// calls.
void AddBatchTime(GfxDeviceStats& stats, double startTime)
{
    stats.counters.batchTime += float(GetTimeSinceStartup() - startTime);
}
} // namespace

// ---- Static batching -------------------------------------------------------------------------------
void GfxDevice::BeginStaticBatching(const ChannelAssigns& channels, GfxPrimitiveType topology)
{
    StaticBatchState& batch = gStaticBatch;
    batch.startTime = GetTimeSinceStartup();
    batch.channels = &channels;
    batch.indexCount = batch.vertexCount = batch.meshCount = 0;
    batch.topology = topology;
    batch.firstVertex = 0xFFFFFFFFu;
    batch.vertexEnd = 0;
    batch.insideBatch = true;
}

// Appends one mesh's indices unchanged. Every refusal returns before the state is touched, so a
// rejected mesh leaves the earlier ones drawable.
void GfxDevice::StaticBatchMesh(unsigned firstVertex, unsigned vertexCount, const std::uint16_t* indices,
                                unsigned firstIndexByte, unsigned indexCount)
{
    StaticBatchState& batch = gStaticBatch;
    const bool strip = batch.topology == kPrimitiveTriangleStripDeprecated;
    // A join needs indices on both sides. Testing indexCount as well as meshCount matters because
    // a mesh without indices is still counted, yet leaves nothing to repeat.
    const bool joined = strip && batch.meshCount > 0 && batch.indexCount > 0 && indexCount > 0;
    const unsigned needed = indexCount + (strip ? StripExtraIndices(joined, indexCount) : 0u);
    if (indexCount > 0 && indices == nullptr)
        return;
    // Compares with the room left; indexCount never passes the capacity, so the subtraction cannot
    // wrap.
    if (needed > kStaticBatchIndexCapacity - batch.indexCount)
    {
        ErrorString(Format("Static batch cannot hold %u more indices (%u of %u used); the mesh is not drawn",
                           needed, batch.indexCount, kStaticBatchIndexCapacity));
        return;
    }
    batch.vertexCount += vertexCount;
    batch.firstVertex = std::min(batch.firstVertex, firstVertex);
    batch.vertexEnd = std::max(batch.vertexEnd, firstVertex + vertexCount);

    const std::uint16_t* source = IndicesAtByte(indices, firstIndexByte);
    std::uint16_t* out = gStaticBatchIndices + batch.indexCount;
    // Repeating the last old index and the first new one creates zero-area triangles that bridge
    // the pieces. Strips 0,1,2 and 5,6,7 merge to 0,1,2,2,2,5,5,6,7,7: 4 indices for the first, 6
    // for the second, as StripExtraIndices predicts.
    if (joined)
    {
        const std::uint16_t last = out[-1];
        out[0] = last;
        out[1] = source[0];
        out += 2;
    }
    // Skipped for an empty mesh, whose index pointer may be null.
    if (indexCount > 0)
        std::memcpy(out, source, indexCount * sizeof(std::uint16_t));
    out += indexCount;
    // Strip winding alternates with each position, so every piece must begin at an even one.
    // Padding odd pieces keeps the total even, and the two join indices preserve that.
    if (strip && (indexCount & 1u))
    {
        out[0] = out[-1];
        ++out;
    }
    batch.indexCount = unsigned(out - gStaticBatchIndices);
    ++batch.meshCount;
}

// Sets the one matrix shared by all pieces, then issues a single draw. An empty batch skips the
// draw but still adds its time.
void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType)
{
    StaticBatchState& batch = gStaticBatch;
    SetWorldMatrixAndType(matrix, transformType);
    if (batch.meshCount > 0 && batch.channels != nullptr)
        vbo.DrawCustomIndexed(*batch.channels, gStaticBatchIndices, batch.indexCount, batch.topology,
                              batch.firstVertex, batch.vertexEnd, batch.vertexCount);
    // For strips the count passed on includes join and padding indices.
    AddBatchingStats(CountTrianglesInPrimitive(batch.topology, int(batch.indexCount)), int(batch.vertexCount),
                     int(batch.meshCount));
    AddBatchTime(m_Stats, batch.startTime);
    batch.insideBatch = false;
    batch.channels = nullptr;
}

// ---- Dynamic batching -------------------------------------------------------------------------------
void GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, std::uint32_t channelMask, unsigned maxVertices,
                                     unsigned maxIndices, GfxPrimitiveType topology)
{
    DynamicBatchState& batch = gDynamicBatch;
    batch.startTime = GetTimeSinceStartup();
    batch.channels = &channels;
    batch.channelMask = channelMask;
    batch.maxVertices = maxVertices == 0 ? 8 : maxVertices; // what an empty request is given room for
    batch.maxIndices = maxIndices;
    batch.topology = topology;
    batch.vertexCount = batch.indexCount = batch.meshCount = 0;
    batch.stride = GetDefaultVertexStride(channelMask);
    const DynamicVBO::RenderMode mode = topology == kPrimitiveTriangleStripDeprecated
                                            ? DynamicVBO::kDrawIndexedTriangleStrip
                                            : DynamicVBO::kDrawIndexedTriangles;
    void* vertices = nullptr;
    void* indices = nullptr;
    batch.gotChunk = GetDynamicVBO().GetChunk(channelMask, maxVertices, maxIndices, mode, &vertices, &indices);
    batch.vertexWrite = static_cast<std::uint8_t*>(vertices);
    batch.indexWrite = static_cast<std::uint16_t*>(indices);
    if (batch.gotChunk && (batch.vertexWrite == nullptr || (maxIndices > 0 && batch.indexWrite == nullptr)))
        batch.gotChunk = false;
}

// Validates first, then writes indices, then vertices, and moves the cursors last, so a refused
// mesh leaves no partial data in the chunk.
void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, unsigned firstVertex,
                                 unsigned vertexCount, const std::uint16_t* indices, unsigned firstIndexByte,
                                 unsigned indexCount)
{
    DynamicBatchState& batch = gDynamicBatch;
    if (!batch.gotChunk)
        return;
    const bool strip = batch.topology == kPrimitiveTriangleStripDeprecated;
    const bool joined = strip && batch.vertexCount > 0 && batch.indexCount > 0 && indexCount > 0;
    const unsigned neededIndices = indexCount + (strip ? StripExtraIndices(joined, indexCount) : 0u);
    if (vertexCount > batch.maxVertices - batch.vertexCount || neededIndices > batch.maxIndices - batch.indexCount)
    {
        ErrorString(Format("Dynamic batch cannot hold %u more vertices and %u more indices; the mesh is not drawn",
                           vertexCount, neededIndices));
        return;
    }
    // The first test keeps the subtraction in the second from wrapping. With 100 vertices, a start
    // of 90 and a count of 20, only 10 remain and the mesh is refused.
    if (firstVertex > unsigned(std::max(vertices.vertexCount, 0)) ||
        vertexCount > unsigned(vertices.vertexCount) - firstVertex || vertices.buffer == nullptr ||
        (indexCount > 0 && indices == nullptr))
    {
        ErrorString(Format("Dynamic batch refuses a mesh range of %u vertices from %u past its %d vertices",
                           vertexCount, firstVertex, vertices.vertexCount));
        return;
    }

    // Indices, rebased onto the vertices already written.
    const int delta = int(batch.vertexCount) - int(firstVertex);
    const std::uint16_t* source = IndicesAtByte(indices, firstIndexByte);
    std::uint16_t* out = batch.indexWrite;
    // The repeated old index already refers to chunk vertices and is copied as it is; the new
    // piece's first index still needs the delta.
    if (joined)
    {
        *out++ = batch.indexWrite[-1];
        *out++ = std::uint16_t(source[0] + std::uint16_t(delta));
    }
    CopyRebasedIndices(out, source, indexCount, delta);
    out += indexCount;
    if (strip && (indexCount & 1u))
    {
        out[0] = out[-1];
        ++out;
    }
    const unsigned writtenIndices = unsigned(out - batch.indexWrite);

    // Vertices, transformed into world space.
    StridedChannel channels[kShaderChannelCount];
    bool multiStream = false;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = vertices.channels[channel];
        // A channel the batch did not ask for, or the mesh lacks, keeps its default-constructed
        // entry.
        if (!(batch.channelMask & (1u << channel)) || !info.IsValid())
            continue;
        // The address combines the stream's start, the channel's place within a vertex, and
        // firstVertex whole strides, so the transform begins at the range's first vertex.
        const StreamInfo& stream = vertices.streams[info.stream];
        channels[channel].pointer =
            vertices.buffer + stream.offset + info.offset + size_t(stream.stride) * size_t(firstVertex);
        channels[channel].stride = stream.stride;
        multiStream = multiStream || info.stream != 0;
    }
    TransformVerticesStrided(channels[kShaderChannelVertex], channels[kShaderChannelNormal],
                             channels[kShaderChannelColor], channels[kShaderChannelTexCoord0],
                             channels[kShaderChannelTexCoord1], channels[kShaderChannelTangent], batch.vertexWrite,
                             matrix, vertexCount, multiStream);

    // Must follow the index copy, which derives its delta and join from the old cursor and counts.
    batch.indexWrite += writtenIndices;
    batch.vertexWrite += size_t(vertexCount) * size_t(batch.stride);
    batch.indexCount += writtenIndices;
    batch.vertexCount += vertexCount;
    ++batch.meshCount;
}

void GfxDevice::EndDynamicBatching(int transformType)
{
    DynamicBatchState& batch = gDynamicBatch;
    if (!batch.gotChunk)
        return;
    batch.gotChunk = false;
    DynamicVBO& chunk = GetDynamicVBO();
    // Reports the amounts really written, which may be below the maxima requested at Begin, before
    // the chunk is drawn.
    chunk.ReleaseChunk(batch.vertexCount, batch.indexCount);
    // Each mesh's own matrix was applied while its vertices were copied, so none of them is passed
    // here; the draw covers all meshes at once.
    SetWorldMatrixAndType(Matrix4x4f(), transformType);
    if (batch.channels != nullptr)
        chunk.DrawChunk(*batch.channels);
    AddBatchingStats(CountTrianglesInPrimitive(batch.topology, int(batch.indexCount)), int(batch.vertexCount),
                     int(batch.meshCount));
    AddBatchTime(m_Stats, batch.startTime);
    batch.channels = nullptr;
}
