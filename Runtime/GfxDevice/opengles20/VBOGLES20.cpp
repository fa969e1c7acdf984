// Sections: shared helpers; attribute set-up; GLES2VBO uploads; GLES2VBO
// drawing; GLES2VBO mapping and life cycle; DynamicGLES2VBO; module functions.
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GLESChannels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexIndexRange.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Shared helpers ---------------------------------------------------------------------------------
namespace
{
// Draws meshes and per-frame geometry through OpenGL ES 2.0 vertex attributes. GLES2VBO keeps
// static data in GL buffers and draws dynamic data from client memory, while DynamicGLES2VBO lends
// out client memory and draws it as one chunk. Both work out the channel pointers and pass them to
// SetupVertexAttribsGLES20, which switches only the attribute arrays that changed. It relies on
// this mask, one bit for each program input, matching the arrays enabled in the bound vertex-array
// object. Code that binds another object must therefore reset or restore the mask.
std::uint32_t gCurrentAttribMask = 0;

// Indexed by GfxPrimitiveType, so the order must follow that enum. OpenGL ES has no quad mode,
// which is why DrawVBO turns quads into triangles before it draws.
const GLenum kTopologyModes[kPrimitiveTypeCount] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES,
                                                    GL_LINES,     GL_LINE_STRIP,     GL_POINTS};

// The attribute location of a program input: 0 position, 1 colour, 2 normal, 3 + k texture coordinate k.
int AttribLocationForInput(int input)
{
    // These numbers must match the locations the programs are linked with. An input below the
    // texture coordinates that has no case of its own gives -1, which the caller treats as having
    // no attribute.
    switch (input)
    {
    case kVertexCompVertex: return 0;
    case kVertexCompColor: return 1;
    case kVertexCompNormal: return 2;
    default: return input >= kVertexCompTexCoord0 ? 3 + (input - kVertexCompTexCoord0) : -1;
    }
}

int MaxVertexAttribs()
{
    const int attribs = GetDeviceCapabilities().maxVertexAttribs;
    // Without a reported limit 16 is assumed, which leaves locations 3 to 15 for thirteen texture
    // coordinates.
    return attribs > 0 ? attribs : 16;
}

bool HasVertexArrayObjects()
{
    const GLES20Functions& gl = GLES20();
    // The capability alone is not enough: the entry points are called through pointers, so all
    // three must have been found.
    return GetDeviceCapabilities().hasVertexArrayObjectGLES20 && gl.BindVertexArrayOES != nullptr &&
           gl.GenVertexArraysOES != nullptr && gl.DeleteVertexArraysOES != nullptr;
}

// The device the buffers draw for; the device made them, so it is installed while they draw.
GfxDevice* DrawingDevice() { return IsGfxDevice() ? &GetRealGfxDevice() : nullptr; }

// Adds one draw to the device's statistics, or does nothing without a device. The caller takes
// startTicks just before the GL call, so the time covers issuing the draw and not the attribute
// set-up.
void CountDraw(int triangles, int vertices, std::uint64_t startTicks)
{
    GfxDevice* device = DrawingDevice();
    if (device == nullptr)
        return;
    GfxDeviceStats& stats = device->GetStats();
    stats.AddDrawCall(triangles, vertices);
    // The clock ticks are taken as nanoseconds and added as seconds, so 2,000,000 ticks add 0.002.
    stats.counters.drawCallTime += float(double(GetAbsoluteTime() - startTicks) * 1e-9);
}

// False when the draw must be skipped (its generated program could not be built).
bool BeforeDraw()
{
    if (GfxDevice* device = DrawingDevice())
        device->BeforeDrawCall(false);
    // Asked only after BeforeDrawCall, so that the answer belongs to this draw and not to the
    // previous one.
    return !IsDrawSkippedGLES20();
}

} // namespace

// ---- Attribute set-up --------------------------------------------------------------------------------
std::uint32_t GetCurrentAttribMaskGLES20() { return gCurrentAttribMask; }

// Works in three passes: collect the inputs that have data, switch the arrays that differ from the
// last set-up, then point each wanted array at its channel. The pointers are captured together
// with the buffer bound to GL_ARRAY_BUFFER, so the caller must bind that buffer first, or 0 when
// the pointers are client addresses.
void SetupVertexAttribsGLES20(const ChannelAssigns& channels, const VertexChannelPointersGLES20& pointers,
                              std::uint32_t missingChannels)
{
    const GLES20Functions& gl = GLES20();
    const int maxAttribs = MaxVertexAttribs();
    // A channel whose type is unknown is left unbound, as if missing.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (pointers.types[channel] == 0)
            missingChannels |= 1u << channel;

    std::uint32_t required = 0;
    const std::uint32_t targets = channels.GetTargetMap();
    for (int input = kVertexCompVertex; input < kVertexCompCount; ++input)
    {
        if (!(targets & (1u << input)))
            continue;
        const ShaderChannel source = channels.GetSourceForTarget(VertexComponent(input));
        const int location = AttribLocationForInput(input);
        // An input skipped here gets no array unless texture-coordinate generation supplies one.
        // With its array disabled, GL feeds the shader the attribute's constant current value and
        // reads no memory.
        if (source == kShaderChannelNone || (missingChannels & (1u << source)) || location < 0 || location >= maxAttribs)
            continue;
        required |= 1u << input;
    }

    // Texture-coordinate generation feeds positions or normals into the units' coordinate attributes.
    std::uint32_t positionUnits = 0, normalUnits = 0;
    GfxDevice* device = DrawingDevice();
    if (device != nullptr)
    {
        const int units = std::min(GetDeviceCapabilities().maxTexUnits, kMaxTextureUnitsGLES20);
        const bool hasPosition = !(missingChannels & (1u << kShaderChannelVertex));
        const bool hasNormal = !(missingChannels & (1u << kShaderChannelNormal));
        const bool positionTexGen = hasPosition && device->IsPositionRequiredForTexGen();
        const bool normalTexGen = hasNormal && device->IsNormalRequiredForTexGen();
        // Unit k uses location 3 + k, so the loop ends at whichever runs out first, the texture
        // units or the attributes.
        for (int unit = 0; unit < units && 3 + unit < maxAttribs; ++unit)
        {
            // Position is asked first and excludes the normal, so a unit is in at most one of the
            // two masks and gets a single source.
            if (positionTexGen && device->IsPositionRequiredForTexGenUnit(unit))
                positionUnits |= 1u << unit;
            else if (normalTexGen && device->IsNormalRequiredForTexGenUnit(unit))
                normalUnits |= 1u << unit;
        }
    }
    // Moves the bit of unit k to the input bit of texture coordinate k, so generated and ordinary
    // inputs can be compared in one mask.
    const std::uint32_t texGenInputs = (positionUnits | normalUnits) << kVertexCompTexCoord0;
    const std::uint32_t wanted = required | texGenInputs;

    // Only the differing bits cause GL calls. With 0011 enabled and 0101 wanted, the difference is
    // 0110: one array is switched off, one on, and the lowest stays as it is.
    const std::uint32_t changed = wanted ^ gCurrentAttribMask;
    for (int input = kVertexCompVertex; input < kVertexCompCount; ++input)
    {
        if (!(changed & (1u << input)))
            continue;
        const GLuint location = GLuint(AttribLocationForInput(input));
        if (wanted & (1u << input))
            gl.EnableVertexAttribArray(location);
        else if (int(location) < maxAttribs)
            gl.DisableVertexAttribArray(location);
    }

    for (int input = kVertexCompVertex; input < kVertexCompCount; ++input)
    {
        // A unit with generated coordinates is left out here, since the loop below points the same
        // location at positions or normals instead.
        if (!(required & (1u << input)) || (texGenInputs & (1u << input)))
            continue;
        const int channel = channels.GetSourceForTarget(VertexComponent(input));
        const GLenum type = GLenum(pointers.types[channel]);
        // Normalized integers arrive in the shader as fractions: a colour byte of 255 reads as
        // 1.0, and so does a signed normal byte of 127. Positions keep their integer values even
        // when they are stored as bytes.
        const bool normalized =
            channel == kShaderChannelColor || (channel != kShaderChannelVertex && type == GL_BYTE);
        gl.VertexAttribPointer(GLuint(AttribLocationForInput(input)), pointers.components[channel], type,
                               normalized ? GL_TRUE : GL_FALSE, pointers.strides[channel], pointers.pointers[channel]);
    }
    for (int unit = 0; unit < kMaxTextureUnitsGLES20; ++unit)
    {
        const int channel = (positionUnits & (1u << unit))  ? kShaderChannelVertex
                            : (normalUnits & (1u << unit)) ? kShaderChannelNormal
                                                           : -1;
        if (channel < 0)
            continue;
        gl.VertexAttribPointer(GLuint(3 + unit), pointers.components[channel], GLenum(pointers.types[channel]),
                               GL_FALSE, pointers.strides[channel], pointers.pointers[channel]);
    }
    // Recorded last, when the arrays really are in this state. The next call computes its
    // differences from it.
    gCurrentAttribMask = wanted;
}

// Switches the arrays off without consulting the mask, so it also works when the mask no longer
// reflects the GL state.
void DisableVertexAttribsGLES20()
{
    const GLES20Functions& gl = GLES20();
    // Enabled arrays belong to the bound vertex-array object. Without binding 0 first, the calls
    // below would change a cached object instead of the default state.
    if (HasVertexArrayObjects())
        gl.BindVertexArrayOES(0);
    gl.DisableVertexAttribArray(0);
    gl.DisableVertexAttribArray(2);
    gl.DisableVertexAttribArray(1);
    const int units = std::min(GetDeviceCapabilities().maxTexUnits, kMaxTextureUnitsGLES20);
    const int maxAttribs = MaxVertexAttribs();
    for (int unit = 0; unit < units && 3 + unit < maxAttribs; ++unit)
        gl.DisableVertexAttribArray(GLuint(3 + unit));
    gCurrentAttribMask = 0;
}

// ---- GLES2VBO uploads --------------------------------------------------------------------------------
GLES2VBO::GLES2VBO() = default;

GLES2VBO::~GLES2VBO() { ReleaseBuffers(); }

// A vertex-array object keeps the buffer names, offsets and strides it was set up with, so the
// cached ones must go whenever the vertex buffer or its layout changes. The next draw builds them
// again.
void GLES2VBO::ClearVertexArrays()
{
    const bool deleteNames = HasVertexArrayObjects();
    for (VertexArrayCache& cache : m_VertexArrays)
    {
        if (deleteNames && !cache.empty())
        {
            // Unbinds first, so that none of the objects deleted below is the current one.
            GLES20().BindVertexArrayOES(0);
            for (const auto& entry : cache)
                GLES20().DeleteVertexArraysOES(1, &entry.second);
        }
        cache.clear();
    }
}

void GLES2VBO::UpdateVertexData(const VertexBufferData& buffer)
{
    // Taken before BufferVertexData renews the copy and its size, since the comparison decides
    // whether the GL storage can be reused.
    const int previousSize = m_VertexDataSize;
    BufferVertexData(buffer);
    bool sizeChanged = m_VertexDataSize != previousSize;
    const GLES20Functions& gl = GLES20();
    if (IsDynamicData())
    {
        // Rewritten often: drawn from the copy, never through a GL buffer.
        if (m_VertexBuffer != 0)
            gl.DeleteBuffers(1, &m_VertexBuffer);
        m_VertexBuffer = 0;
        ClearVertexArrays();
        return;
    }
    if (m_VertexBuffer == 0)
    {
        gl.GenBuffers(1, &m_VertexBuffer);
        // A new name has no storage yet, so it needs BufferData even if the byte count is the same
        // as before.
        sizeChanged = true;
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    if (sizeChanged)
        gl.BufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_VertexData, GL_STATIC_DRAW);
    else
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, m_VertexDataSize, m_VertexData);
    if (GfxDevice* device = DrawingDevice())
    {
        ++device->GetStats().counters.vboUploads;
        device->GetStats().counters.vboUploadBytes += m_VertexDataSize;
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Needed even when the buffer name stays the same, because the new data may place its channels
    // at other offsets or strides.
    ClearVertexArrays();
}

// Sends m_SourceIndices to the GL index buffer, making the buffer if there is none.
// UpdateIndexData uses it for new static indices and Recreate for a new context. The element-array
// binding is part of the bound vertex-array object, so none of the cached ones may be bound here;
// DrawInternal leaves 0 bound for that reason.
void GLES2VBO::UploadIndexBuffer()
{
    const GLES20Functions& gl = GLES20();
    if (m_IndexBuffer == 0)
        gl.GenBuffers(1, &m_IndexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    // Indices are 16 bits wide, so 300 of them take 600 bytes. Without a source the buffer is made
    // empty.
    const int bytes = m_SourceIndices != nullptr ? m_IndexCount * 2 : 0;
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_SourceIndices, GL_STATIC_DRAW);
    if (GfxDevice* device = DrawingDevice())
    {
        ++device->GetStats().counters.ibUploads;
        device->GetStats().counters.ibUploadBytes += bytes;
    }
    // Recreate reads this size to decide whether there is an index buffer to make again.
    m_IndexBufferSize = bytes;
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Static indices are copied and uploaded. Dynamic ones are neither: the object keeps the caller's
// pointer and reads through it at each draw, so that memory must stay valid until the next update.
void GLES2VBO::UpdateIndexData(const IndexBufferData& buffer)
{
    m_SourceIndices = buffer.indices;
    m_IndexCount = buffer.indices != nullptr ? std::max(buffer.count, 0) : 0;
    // The largest index is not searched for here but on the first draw that needs it. With no
    // indices it is -1, which lies below any vertex count.
    m_MaxSourceIndex = buffer.indices != nullptr ? kLargestIndexUnknown : -1;
    if (m_IndicesDynamic)
    {
        if (m_IndexBuffer != 0)
            GLES20().DeleteBuffers(1, &m_IndexBuffer);
        m_IndexBuffer = 0;
        // Nothing of these indices lives in GL, so a re-creation makes no index buffer for them.
        m_IndexBufferSize = 0;
        m_ClientIndices = buffer.indices;
        return;
    }
    if (buffer.indices != nullptr)
    {
        m_IndexCopy.assign(buffer.indices, buffer.indices + m_IndexCount);
        // The source now points into the object's own copy, so the caller may free its array once
        // this returns, and Recreate can still upload from it.
        m_SourceIndices = m_IndexCopy.data();
    }
    UploadIndexBuffer();
    m_ClientIndices = nullptr;
}

// ---- GLES2VBO drawing ----------------------------------------------------------------------------------
int GLES2VBO::LargestSourceIndex()
{
    // Scans all indices once and keeps the answer until UpdateIndexData resets it, so repeated
    // draws do not pay for the scan.
    if (m_MaxSourceIndex == kLargestIndexUnknown)
        m_MaxSourceIndex = LargestVertexIndex(m_SourceIndices, std::uint32_t(m_IndexCount));
    return m_MaxSourceIndex;
}

void GLES2VBO::DrawVBO(const ChannelAssigns& channels, std::uint32_t firstIndexByte, std::uint32_t indexCount,
                       GfxPrimitiveType topology, std::uint32_t, std::uint32_t vertexCount)
{
    if (indexCount == 0 || unsigned(topology) >= unsigned(kPrimitiveTypeCount))
        return;
    // The start is given in bytes and an index has two, so byte 12 is index 6. The 64-bit type
    // keeps the sum with indexCount below from wrapping.
    const std::uint64_t firstIndex = firstIndexByte / 2;
    if (m_SourceIndices == nullptr || firstIndex + indexCount > std::uint64_t(m_IndexCount))
    {
        ErrorString(Format("Draw of %u indices from index %u reaches past the mesh's %d indices; nothing is drawn",
                           indexCount, unsigned(firstIndex), m_IndexCount));
        return;
    }
    const std::uint16_t* source = m_SourceIndices + firstIndex;
    const bool clientVertices = m_VertexBuffer == 0;
    // Without a GL buffer the vertices are read straight from client memory, so an index past the
    // last vertex would read beyond the copy. If the largest index of the whole mesh is in range,
    // this draw needs no scan: 99 is fine for 100 vertices. Otherwise only the indices of this
    // draw are checked, so a good part of the mesh can still be drawn.
    if (clientVertices && LargestSourceIndex() >= m_VertexCount && !AreIndicesWithinVertices(source, indexCount, m_VertexCount))
        return;

    if (topology == kPrimitiveQuads)
    {
        // Four indices make a quad and leftovers are ignored. Ten indices give 2 quads, which
        // become 12 triangle indices in 24 bytes.
        const std::uint32_t quads = indexCount / 4;
        if (quads == 0)
            return;
        const int bytes = int(quads * 12);
        std::uint16_t* triangles = static_cast<std::uint16_t*>(OVANA_MALLOC_ALIGNED(kMemVertexDataTemp, size_t(bytes), 16));
        ConvertQuadsToTriangles(triangles, bytes, source, int(quads));
        DrawInternal(0, channels, triangles, quads * 6, kPrimitiveTriangles, vertexCount, m_VertexArrays[1]);
        // DrawElements has finished reading client indices when it returns, so the temporary array
        // can be freed right away.
        OVANA_FREE(kMemVertexDataTemp, triangles);
        return;
    }
    // With an index buffer bound, GL takes this argument as a byte offset into the buffer, so the
    // offset is passed in the shape of a pointer. Without one it is a real address.
    const std::uint16_t* indices =
        m_IndexBuffer != 0 ? reinterpret_cast<const std::uint16_t*>(std::uintptr_t(firstIndexByte)) : source;
    // Draws from the GL index buffer and draws from client indices keep separate vertex-array
    // caches, because the element-array binding is part of each object's state.
    DrawInternal(m_IndexBuffer, channels, indices, indexCount, topology, vertexCount,
                 m_VertexArrays[m_IndexBuffer != 0 ? 0 : 1]);
}

void GLES2VBO::DrawCustomIndexed(const ChannelAssigns& channels, const std::uint16_t* indices, std::uint32_t indexCount,
                                 GfxPrimitiveType topology, std::uint32_t, std::uint32_t, std::uint32_t drawVertexCount)
{
    if (indices == nullptr || indexCount == 0 || unsigned(topology) >= unsigned(kPrimitiveTypeCount))
        return;
    // These indices come from the caller, so the remembered maximum of the mesh says nothing about
    // them and all are checked. The check is limited to vertices in client memory, as in DrawVBO.
    if (m_VertexBuffer == 0 && !AreIndicesWithinVertices(indices, indexCount, m_VertexCount))
        return;
    DrawInternal(0, channels, indices, indexCount, topology, drawVertexCount, m_VertexArrays[1]);
}

// The common end of all GLES2VBO draws. It picks or builds the vertex-array object, binds the
// buffers, sets up attributes where no cached object holds them, draws, and puts the default
// object back. A non-zero indexBuffer makes indices an offset into it. The vertexCount is used
// only for the statistics.
void GLES2VBO::DrawInternal(GLuint indexBuffer, const ChannelAssigns& channels, const std::uint16_t* indices,
                            std::uint32_t indexCount, GfxPrimitiveType topology, std::uint32_t vertexCount,
                            VertexArrayCache& cache)
{
    const GLES20Functions& gl = GLES20();
    std::uint32_t present = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        present |= m_Streams[stream].channelMask;
    // Channels the shader setup asks for but no stream contains. The attribute set-up leaves their
    // arrays off.
    const std::uint32_t missing = channels.GetSourceMap() & ~present;

    GfxDevice* device = DrawingDevice();
    const bool texGen = device != nullptr && (device->IsPositionRequiredForTexGen() || device->IsNormalRequiredForTexGen());
    const bool vertexArrays = HasVertexArrayObjects();
    // The cache is keyed by the source channels alone, so an object is usable only when those
    // determine the whole set-up. Generated coordinates depend on device state and indirect wiring
    // on the targets, neither of which is in the key. Vertices in client memory are excluded too,
    // as vertex-array objects need real buffers.
    const bool useVertexArray = vertexArrays && m_VertexBuffer != 0 && !texGen && channels.IsDirectlyWired();
    bool setupNeeded = true;
    bool boundVertexArray = false;
    // Describes the default object. It is put back after the draw, when that object is bound
    // again.
    std::uint32_t savedAttribMask = gCurrentAttribMask;
    if (useVertexArray)
    {
        const std::uint32_t key = channels.GetSourceMap();
        auto found = cache.find(key);
        if (found != cache.end())
        {
            gl.BindVertexArrayOES(found->second);
            // The cached object already holds the enabled arrays and their pointers, so binding it
            // replaces the whole attribute set-up.
            setupNeeded = false;
        }
        else
        {
            gl.BindVertexArrayOES(0);
            GLuint name = 0;
            gl.GenVertexArraysOES(1, &name);
            cache.emplace(key, name);
            gCurrentAttribMask = 0; // a new vertex-array object has every attribute disabled
            gl.BindVertexArrayOES(name);
        }
        boundVertexArray = true;
    }
    else if (vertexArrays)
        gl.BindVertexArrayOES(0);

    // Vertex colour counts only if the colour input is fed by the colour channel itself and the
    // mesh really has that channel. The flag is set before BeforeDraw, where the device prepares
    // the draw.
    const bool colorFromChannel = channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor &&
                                  !(missing & (1u << kShaderChannelColor)) && m_Channels[kShaderChannelColor].IsValid();
    SetHasVertexColorGLES20(colorFromChannel);
    // Must follow the choice of vertex-array object, because binding another object brings back
    // that object's own index buffer.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    if (setupNeeded)
    {
        // VertexAttribPointer stores the buffer bound at the moment of the call, so this comes
        // before the set-up.
        gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
        // Offsets into the GL buffer, or addresses in the copy without one.
        const std::uintptr_t base = m_VertexBuffer != 0 ? 0 : reinterpret_cast<std::uintptr_t>(m_VertexData);
        VertexChannelPointersGLES20 pointers;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const ChannelInfo& info = m_Channels[channel];
            const StreamInfo& stream = m_BufferedStreams[info.stream];
            pointers.pointers[channel] = reinterpret_cast<const std::uint8_t*>(base + stream.offset + info.offset);
            pointers.strides[channel] = stream.stride;
            pointers.components[channel] = GetGLESChannelComponents(info);
            // Type 0 makes the attribute set-up treat a channel as missing. A channel without
            // valid info gets the float type here, so it is the missing mask that must keep it
            // out.
            pointers.types[channel] = info.IsValid() ? GetGLESChannelType(info) : kGLESTypeFloat;
        }
        SetupVertexAttribsGLES20(channels, pointers, missing);
    }
    if (BeforeDraw())
    {
        const std::uint64_t start = GetAbsoluteTime();
        gl.DrawElements(kTopologyModes[topology], GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
        CountDraw(CountTrianglesInPrimitive(topology, int(indexCount)), int(vertexCount), start);
    }
    // Runs also when the draw was skipped. Otherwise later set-ups would write into the cached
    // object, and the mask would describe the wrong one.
    if (boundVertexArray)
    {
        gl.BindVertexArrayOES(0);
        gCurrentAttribMask = savedAttribMask;
    }
}

// ---- GLES2VBO mapping and life cycle --------------------------------------------------------------------
bool GLES2VBO::MapVertexStream(VertexStreamData& outData, unsigned stream)
{
    if (stream >= unsigned(kMaxVertexStreams))
        return false;
    const GLES20Functions& gl = GLES20();
    // Mapping gives direct access to the GL buffer where the device offers it. In other cases the
    // base class maps the client copy, and UnmapVertexStream sends that copy to GL.
    if (m_VertexBuffer != 0 && GetDeviceCapabilities().hasMapBuffer && gl.MapBufferOES != nullptr)
    {
        gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
        std::uint8_t* mapped = static_cast<std::uint8_t*>(gl.MapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        if (mapped == nullptr)
            return false;
        const StreamInfo& info = m_BufferedStreams[stream];
        // The whole buffer is mapped, and the stream is found by its offset in it.
        outData.buffer = mapped + info.offset;
        outData.channelMask = info.channelMask;
        outData.stride = info.stride;
        outData.vertexCount = m_VertexCount;
        // The GL buffer now holds what is written; the copy would go stale.
        UnbufferVertexData();
        // Set here because this path does not go through the base class's mapping, while unmapping
        // does go through its UnmapVertexStream.
        m_StreamMapped[stream] = 1;
        return true;
    }
    return BufferedVBO::MapVertexStream(outData, stream);
}

void GLES2VBO::UnmapVertexStream(unsigned stream)
{
    BufferedVBO::UnmapVertexStream(stream);
    // With no GL buffer the writes went into the copy that draws read from, so nothing has to be
    // sent.
    if (m_VertexBuffer == 0)
        return;
    const GLES20Functions& gl = GLES20();
    gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    if (GetDeviceCapabilities().hasMapBuffer && gl.UnmapBufferOES != nullptr)
        gl.UnmapBufferOES(GL_ARRAY_BUFFER);
    else
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, m_VertexDataSize, m_VertexData);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Dynamic data has no GL buffer by design, so a missing name means a loss only for static data.
bool GLES2VBO::IsVertexBufferLost() const { return m_VertexBuffer == 0 && !IsDynamicData(); }

// Vertex bytes plus two bytes per index, each counted once even if both a client copy and a GL
// buffer exist. For 3200 vertex bytes and 600 indices the result is 4400.
int GLES2VBO::GetRuntimeMemorySize() const { return m_VertexDataSize + m_IndexCount * 2; }

// Deletes the vertex-array objects before the buffers they refer to, then clears the names so that
// a second call deletes nothing. It calls GL, and the destructor uses it, so the GL functions must
// still be usable when the object is destroyed.
void GLES2VBO::ReleaseBuffers()
{
    const GLES20Functions& gl = GLES20();
    ClearVertexArrays();
    if (m_VertexBuffer != 0)
        gl.DeleteBuffers(1, &m_VertexBuffer);
    if (m_IndexBuffer != 0)
        gl.DeleteBuffers(1, &m_IndexBuffer);
    m_VertexBuffer = 0;
    m_IndexBuffer = 0;
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES2VBO::Recreate()
{
    // The old names died with the context: new ones, nothing deleted.
    const GLES20Functions& gl = GLES20();
    m_VertexBuffer = 0;
    m_IndexBuffer = 0;
    // Dynamic data is drawn from client memory, so it gets no buffer here either.
    if (m_VertexDataSize >= 1 && !IsDynamicData())
    {
        gl.GenBuffers(1, &m_VertexBuffer);
        gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, m_VertexDataSize, m_VertexData, GL_STATIC_DRAW);
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        if (GfxDevice* device = DrawingDevice())
        {
            ++device->GetStats().counters.vboUploads;
            device->GetStats().counters.vboUploadBytes += m_VertexDataSize;
        }
    }
    if (m_IndexBufferSize >= 1)
        UploadIndexBuffer();
    // Only the entries are dropped. Deleting their names could hit objects that the new context
    // has since given the same numbers.
    for (VertexArrayCache& cache : m_VertexArrays)
        cache.clear();
}

// ---- DynamicGLES2VBO -----------------------------------------------------------------------------------
namespace
{
const size_t kInitialChunkVertexBytes = 8096;
const size_t kInitialChunkIndexBytes = 4096;

// Rounds up to a multiple of 1024: 1 becomes 1024, 1024 stays, 1025 becomes 2048 and 0 stays 0.
// Chunks of slightly different sizes thus share one allocation.
size_t RoundUp1024(size_t bytes) { return (bytes + 1023) & ~size_t(1023); }
} // namespace

// Allocates starting memory for both kinds of data. If that fails the pointer stays null with
// capacity 0, and the next request tries again.
DynamicGLES2VBO::DynamicGLES2VBO()
{
    GrowClientMemory(m_VertexMemory, m_VertexCapacity, kInitialChunkVertexBytes);
    GrowClientMemory(m_IndexMemory, m_IndexCapacity, kInitialChunkIndexBytes);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    if (m_VertexMemory != nullptr)
        OVANA_FREE(kMemDynamicGeometry, m_VertexMemory);
    if (m_IndexMemory != nullptr)
        OVANA_FREE(kMemDynamicGeometry, m_IndexMemory);
    if (m_QuadIndexBuffer != 0)
        GLES20().DeleteBuffers(1, &m_QuadIndexBuffer);
    if (m_QuadIndices != nullptr)
        OVANA_FREE(kMemDynamicGeometry, m_QuadIndices);
}

// Makes room for at least size bytes and reports whether it could. The old contents are not kept,
// because each chunk is written anew. Pointers handed out earlier become invalid when the memory
// grows.
bool DynamicGLES2VBO::GrowClientMemory(void*& memory, size_t& capacity, size_t size)
{
    if (size <= capacity && memory != nullptr)
        return true;
    if (memory != nullptr)
        OVANA_FREE(kMemDynamicGeometry, memory);
    memory = MallocWithLabel(size, 32, kMemDynamicGeometry, kAllocateOptionReturnNullIfOutOfMemory, OVANA_SOURCE_FILE,
                             __LINE__);
    // After a failed allocation the capacity must be 0, or a later request would take the null
    // memory for a large enough block.
    capacity = memory != nullptr ? size : 0;
    return memory != nullptr;
}

// Hands out the same memory that GetChunk lends, one block for vertices and one for indices. A
// request here therefore overwrites or moves a chunk that has not been drawn yet. Any other target
// gives null.
void* DynamicGLES2VBO::GetDynamicBufferMemory(GLenum target, size_t size)
{
    if (target == GL_ARRAY_BUFFER)
        return GrowClientMemory(m_VertexMemory, m_VertexCapacity, size) ? m_VertexMemory : nullptr;
    if (target == GL_ELEMENT_ARRAY_BUFFER)
        return GrowClientMemory(m_IndexMemory, m_IndexCapacity, size) ? m_IndexMemory : nullptr;
    return nullptr;
}

size_t DynamicGLES2VBO::GetChunkVertexBytes(int stride, unsigned maxVertices)
{
    // A request for 0 vertices still gets room for 8. With a stride of 24, 100 vertices need 2400
    // bytes, which are rounded up to 3072.
    return RoundUp1024(size_t(stride) * size_t(maxVertices == 0 ? 8 : maxVertices));
}

bool DynamicGLES2VBO::GetChunk(std::uint32_t channelMask, unsigned maxVertices, unsigned maxIndices, RenderMode mode,
                               void** outVertices, void** outIndices)
{
    // Comes first because the vertex size below is computed from m_LastChunkStride, which belongs
    // to the channels of this chunk.
    BeginChunk(channelMask, mode);
    if (!GrowClientMemory(m_VertexMemory, m_VertexCapacity, GetChunkVertexBytes(m_LastChunkStride, maxVertices)))
    {
        // The chunk was never handed out, so it must not count as lent. The caller gets false and
        // has nothing to release.
        m_LendedChunk = false;
        return false;
    }
    if (outVertices != nullptr)
        *outVertices = m_VertexMemory;
    // Modes without indices end here and leave outIndices untouched, so the caller must not read
    // it for them.
    if (maxIndices == 0 || !IsIndexedMode(mode))
        return true;
    if (!GrowClientMemory(m_IndexMemory, m_IndexCapacity, RoundUp1024(size_t(maxIndices) * 2)))
    {
        m_LendedChunk = false;
        return false;
    }
    if (outIndices != nullptr)
        *outIndices = m_IndexMemory;
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(unsigned actualVertices, unsigned actualIndices)
{
    // The actual counts may be smaller than those asked for. The channel offsets filled here are
    // what DrawChunk adds to the start of each vertex.
    EndChunk(actualVertices, actualIndices, m_ChannelOffsets);
}

// Makes the index list shared by all quad chunks, once in client memory and once in GL. The two
// are tested separately, so a missing GL buffer is filled again from the existing list. A quad
// takes six 16-bit indices, or 12 bytes, so 16380 quads need 196560 bytes.
void DynamicGLES2VBO::EnsureQuadIndexBuffer()
{
    if (m_QuadIndices == nullptr)
    {
        m_QuadIndices = static_cast<std::uint16_t*>(OVANA_MALLOC(kMemDynamicGeometry, kQuadListQuads * 12));
        FillQuadIndices(m_QuadIndices, kQuadListQuads);
    }
    if (m_QuadIndexBuffer != 0)
        return;
    const GLES20Functions& gl = GLES20();
    gl.GenBuffers(1, &m_QuadIndexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadListQuads * 12, m_QuadIndices, GL_STATIC_DRAW);
}

void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels)
{
    // No channels means there is no chunk to draw.
    if (m_LastChunkChannelMask == 0)
        return;
    const RenderMode mode = m_LastRenderMode;
    const unsigned vertices = m_LastChunkVertices;
    const unsigned indices = m_LastChunkIndices;
    const std::uint16_t* clientIndices = static_cast<const std::uint16_t*>(m_IndexMemory);
    // Counts released past the room handed out would draw from beyond the chunk's memory.
    if (size_t(vertices) * size_t(m_LastChunkStride) > m_VertexCapacity ||
        (IsIndexedMode(mode) && size_t(indices) * 2 > m_IndexCapacity))
    {
        ErrorString(Format("Chunk of %u vertices and %u indices is larger than its memory; nothing is drawn", vertices,
                           indices));
        return;
    }
    // The vertices are in client memory, so an index at or past the released vertex count would
    // read beyond them. One such index cancels the whole draw.
    if (IsIndexedMode(mode) && !AreIndicesWithinVertices(clientIndices, indices, int(vertices)))
        return;
    const GLES20Functions& gl = GLES20();
    // The pointers set below are client addresses, which only the default vertex-array object can
    // hold.
    if (HasVertexArrayObjects())
        gl.BindVertexArrayOES(0);
    GLuint indexBuffer = 0;
    if (mode == kDrawQuads)
    {
        EnsureQuadIndexBuffer();
        indexBuffer = m_QuadIndexBuffer;
    }
    // With buffer 0 bound, GL takes the attribute pointers as addresses and not as offsets into a
    // buffer. The index buffer on the next line is likewise 0 except for quads, so clientIndices
    // is read as an address.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    SetHasVertexColorGLES20((m_LastChunkChannelMask & (1u << kShaderChannelColor)) != 0);
    // Done before the attribute set-up, so a skipped draw changes no arrays and the device state
    // is ready when texture-coordinate generation is queried.
    if (!BeforeDraw())
        return;

    VertexChannelPointersGLES20 pointers;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        pointers.strides[channel] = m_LastChunkStride;
        pointers.components[channel] = GetDefaultChannelComponents(channel);
        pointers.types[channel] = GetDefaultChannelGLType(channel);
    }
    const std::uint32_t missing = channels.GetSourceMap() & ~m_LastChunkChannelMask;
    const std::uint8_t* memory = static_cast<const std::uint8_t*>(m_VertexMemory);

    // Quads past the shared list's 16380 are drawn in pieces, each from its own first vertex.
    const unsigned pieceVertices = mode == kDrawQuads ? unsigned(kQuadListQuads) * 4 : vertices;
    // Other modes take a single pass, and no vertices means no pass at all. For 20000 quads there
    // are 80000 vertices, drawn as 65520 and then 14480. The shared indices start at 0 in each
    // pass and reach at most 65519, which fits in 16 bits, so the pointers move forward instead.
    for (unsigned first = 0; first < vertices; first += pieceVertices)
    {
        const unsigned count = std::min(pieceVertices, vertices - first);
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            pointers.pointers[channel] = memory + size_t(first) * size_t(m_LastChunkStride) + m_ChannelOffsets[channel];
        SetupVertexAttribsGLES20(channels, pointers, missing);
        const std::uint64_t start = GetAbsoluteTime();
        int triangles = 0;
        switch (mode)
        {
        case kDrawIndexedTriangles:
            gl.DrawElements(GL_TRIANGLES, GLsizei(indices), GL_UNSIGNED_SHORT, clientIndices);
            triangles = int(indices / 3);
            break;
        case kDrawTriangleStrip:
            gl.DrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(count));
            // Every vertex of a strip after the first two adds a triangle, so 10 vertices count as
            // 8.
            triangles = int(count) - 2;
            break;
        case kDrawQuads:
            // Only whole quads are drawn: 10 vertices give 2 quads and 12 indices. The null
            // pointer is offset 0 in the shared index buffer.
            gl.DrawElements(GL_TRIANGLES, GLsizei(6 * (count / 4)), GL_UNSIGNED_SHORT, nullptr);
            triangles = int(count / 2);
            break;
        case kDrawIndexedTriangleStrip:
            gl.DrawElements(GL_TRIANGLE_STRIP, GLsizei(indices), GL_UNSIGNED_SHORT, clientIndices);
            triangles = int(indices) - 2;
            break;
        }
        CountDraw(triangles, int(count), start);
    }
}

// ---- Module functions -------------------------------------------------------------------------------------
void* GetDynamicBufferMemoryGLES20(GLenum target, size_t size)
{
    // The renderer is checked before the cast below, because only this device's dynamic buffer is
    // a DynamicGLES2VBO. On another renderer, or without a device, the caller gets null.
    if (!IsGfxDevice() || GetRealGfxDevice().GetRenderer() != kGfxRendererOpenGLES20)
        return nullptr;
    DynamicVBO& dynamic = GetRealGfxDevice().GetDynamicVBO();
    return static_cast<DynamicGLES2VBO&>(dynamic).GetDynamicBufferMemory(target, size);
}

// Returns 0, GL's name for no buffer: the memory from GetDynamicBufferMemoryGLES20 is client
// memory, so it is drawn by address and there is nothing to upload.
GLuint CommitDynamicBufferGLES20(size_t) { return 0; }
