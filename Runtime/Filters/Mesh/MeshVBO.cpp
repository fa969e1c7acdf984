// The mesh's change tracking and its device buffer: edits only record what
// changed; the next request for the buffer uploads the changed vertices or
// indices, and channels once uploaded stay in the buffer.
//
// Sections: change tracking; descriptions; the device buffer.
#include "Runtime/Filters/Mesh/Mesh.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"

namespace
{
const std::uint32_t kColorBit = 1u << kShaderChannelColor;
const std::uint32_t kVertexBit = 1u << kShaderChannelVertex;
} // namespace

// ---- Change tracking --------------------------------------------------------------------------
void Mesh::SetChannelsDirty(std::uint32_t channels, bool indices)
{
    // Vertex data and indices keep separate flags, so an index-only edit later uploads no vertices
    // unless the request also names a channel the buffer doesn't hold.
    if (channels != 0)
        m_VerticesDirty = true;
    if (indices)
        m_IndicesDirty = true;
    // Bone bounds and collision data depend on positions and triangles alone: a colour-only edit
    // leaves both caches standing.
    if ((channels & kVertexBit) != 0 || indices)
    {
        m_CachedBonesAABB.clear();
        m_CollisionMesh.SetDirty();
    }
    NotifyObjectUsers(kOnDidModifyMesh);
}

// ---- Descriptions -----------------------------------------------------------------------------
void Mesh::EnsureColorChannel(std::uint32_t channels)
{
    if ((channels & kColorBit) == 0 || m_VertexData.GetDataPtr() == nullptr ||
        m_VertexData.HasChannel(kShaderChannelColor))
        return;
    // The count is read first because the resize keeps it and widens only the mask. The new
    // colours then get their default for every vertex, 0 up to count.
    const std::uint32_t count = m_VertexData.GetVertexCount();
    ResizeVertices(count, m_VertexData.GetChannelMask() | kColorBit);
    InitChannelsToDefault(0, count, kColorBit);
}

void Mesh::FillVertexBufferData(VertexBufferData& data, std::uint32_t channels)
{
    // Must run before the copies below: adding the colour channel resizes the vertex data, which
    // would leave an earlier copy of the layout or data pointer stale.
    EnsureColorChannel(channels);
    data.channels = m_VertexData.GetChannels();
    data.streams = m_VertexData.GetStreams();
    // A missing uv2 reads the uv data; a missing uv is never filled.
    for (int channel = kShaderChannelTexCoord0; channel <= kShaderChannelTexCoord1; ++channel)
    {
        const int before = channel - 1;
        if (channel == kShaderChannelTexCoord0 || data.channels[channel].dimension != 0 ||
            (channels & (1u << channel)) == 0 || data.channels[before].dimension == 0)
            continue;
        // The second channel gets the first one's stream and offset, so both read the same bytes.
        // Only this description changes; the mesh's own channels stay as they were.
        data.channels[channel] = data.channels[before];
        data.streams[data.channels[channel].stream].channelMask |= 1u << channel;
    }
    data.buffer = m_VertexData.GetDataPtr();
    data.bufferSize = int(m_VertexData.GetDataSize());
    data.vertexCount = int(m_VertexData.GetVertexCount());
}

void Mesh::FillIndexBufferData(IndexBufferData& data) const
{
    // The pointer borrows the mesh's index storage. Indices are 16 bits wide, so 12 bytes count as
    // 6.
    data.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const std::uint16_t*>(m_IndexBuffer.data());
    data.count = int(m_IndexBuffer.size() / 2);
}

bool Mesh::UploadToVBO(std::uint32_t channels, VBO& vbo)
{
    // Works on the caller's buffer and leaves the dirty flags and m_ChannelsInVBO alone, so the
    // shared buffer still gets its own upload.
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData vertices;
    FillVertexBufferData(vertices, channels);
    IndexBufferData indices;
    FillIndexBufferData(indices);
    vbo.UpdateVertexData(vertices);
    vbo.UpdateIndexData(indices);
    return true;
}

// ---- The device buffer ------------------------------------------------------------------------
void Mesh::CreateSharedVBO(std::uint32_t channels)
{
    if (m_IndexBuffer.empty())
    {
        if (m_VBO != nullptr)
            GetGfxDevice().DeleteVBO(m_VBO);
        m_VBO = nullptr;
        // With the mask at 0, the next request for any channel counts it as absent and uploads the
        // vertices again.
        m_ChannelsInVBO = 0;
        return;
    }
    if (m_VBO == nullptr)
    {
        // Without a device (tools, tests of the data alone) nothing is uploaded.
        if (!IsGfxDevice())
            return;
        m_VBO = GetGfxDevice().CreateVBO();
    }
    // Channels accumulate: with mask 0b0011 held and 0b0100 asked for, one is absent, so the
    // vertices are uploaded for 0b0111.
    const std::uint32_t wanted = m_ChannelsInVBO | channels;
    if (m_VerticesDirty || (channels & ~m_ChannelsInVBO) != 0)
    {
        if (m_MarkDynamic)
            m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        VertexBufferData vertices;
        FillVertexBufferData(vertices, wanted);
        m_VBO->UpdateVertexData(vertices);
    }
    if (m_IndicesDirty)
    {
        if (m_MarkDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData indices;
        FillIndexBufferData(indices);
        m_VBO->UpdateIndexData(indices);
    }
    // Reached only once there is a device buffer; the early return without a device keeps the
    // flags, so the pending changes go up later.
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    m_ChannelsInVBO = wanted;
}

VBO* Mesh::GetSharedVBO(std::uint32_t channels)
{
    if (channels == 0)
        channels = kVertexBit;
    const std::uint32_t wanted = m_ChannelsInVBO | channels;
    if (m_IsReadable || m_KeepVertices || m_VBO == nullptr)
    {
        // A lost dynamic vertex buffer no longer holds its contents, so it is treated like an edit
        // and filled again.
        if (m_MarkDynamic && m_VBO != nullptr && m_VBO->IsVertexBufferLost())
            m_VerticesDirty = true;
        if (wanted == m_ChannelsInVBO && !m_VerticesDirty && !m_IndicesDirty)
            return m_VBO;
        // Can leave m_VBO null, when the mesh has no indices or there is no device, so callers
        // must expect a null result.
        CreateSharedVBO(channels);
        return m_VBO;
    }
    // The vertex bytes may be gone: the buffer re-describes what it holds.
    if (wanted != m_ChannelsInVBO)
    {
        VertexBufferData vertices;
        FillVertexBufferData(vertices, wanted);
        // A null buffer passes on the new layout without offering vertex bytes to upload.
        vertices.buffer = nullptr;
        m_VBO->UpdateVertexData(vertices);
        m_ChannelsInVBO = wanted;
    }
    return m_VBO;
}
