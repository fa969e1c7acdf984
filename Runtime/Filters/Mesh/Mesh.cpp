// Sections: class; construction and destruction; queries; skin; vertex
// layout; loading; users.
#include "Runtime/Filters/Mesh/Mesh.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Class --------------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS(Mesh, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(Mesh)

// ---- Construction and destruction ---------------------------------------------------------------
Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_SubMeshes(1) {}

// Teardown order matters: the pending skin job ends first, users hear of the deletion while the
// geometry and device buffer still exist, and only then is the buffer released and the lists
// emptied.
Mesh::~Mesh()
{
    WaitOnRenderThreadUse();
    NotifyObjectUsers(kOnDidModifyMeshDelete);
    for (auto it = m_IntermediateUsers.begin(); it != m_IntermediateUsers.end();)
    {
        // The iterator moves on before the callback runs, so a user may unlink its own node in
        // OnMeshDeleted without breaking the walk.
        ListNode<MeshIntermediateUser>& node = *it++;
        node.GetData()->OnMeshDeleted();
    }
    if (m_VBO != nullptr)
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_IntermediateUsers.clear();
    m_ObjectUsers.clear();
}

// ---- Queries ------------------------------------------------------------------------------------
namespace
{
// Incomplete primitives are rounded away and quads count as two triangles. Seven indices give 2
// triangles, 5 in a triangle strip, 2 from quads (one whole quad), 3 lines or 6 in a line strip.
unsigned PrimitiveCount(const SubMesh& subMesh)
{
    const unsigned n = subMesh.indexCount;
    switch (subMesh.topology)
    {
    case kMeshTriangles: return n / 3;
    // The count is unsigned, so without the guard a strip of one index would wrap to about four
    // billion.
    case kMeshTriangleStrip: return n >= 2 ? n - 2 : 0;
    case kMeshQuads: return (n / 4) * 2;
    case kMeshLines: return n / 2;
    case kMeshLineStrip: return n >= 1 ? n - 1 : 0;
    case kMeshPoints: return n;
    default: return 0;
    }
}
} // namespace

// Triangles, lines and points go into one sum, so a mesh of mixed topologies gives a mixed count.
int Mesh::GetPrimitiveCount() const
{
    unsigned count = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
        count += PrimitiveCount(subMesh);
    return int(count);
}

const std::uint16_t* Mesh::GetSubMeshBuffer16(int subMesh) const
{
    if (m_IndexBuffer.empty() || subMesh < 0 || subMesh >= GetSubMeshCount())
        return nullptr;
    // The offset is in bytes, so it is added before the cast. The pointer reaches into the index
    // buffer and is invalid once that buffer is resized or released.
    return reinterpret_cast<const std::uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[subMesh].firstByte);
}

// The answer changes when a skin is added or dropped, so the vertices match it again only after a
// ResizeVertices.
StreamsLayout Mesh::GetStreamsLayout() const { return m_Skin.empty() ? kStreamsLayoutSingle : kStreamsLayoutSkinned; }

ChannelsLayout Mesh::GetChannelsLayout() const
{
    // Skinning reads and writes stream 0 as floats, so skinned meshes stay in floats.
    if (!m_Skin.empty() || !IsGfxDevice() || !GetGfxDevice().GetCapabilities().hasHalfFloatVertices)
        return ::GetChannelsLayout(kChannelsLayoutFloat);
    // Any other stored value falls through to the float layout.
    if (m_StreamCompression == kChannelsLayoutHalf || m_StreamCompression == kChannelsLayoutByteNormals)
        return ::GetChannelsLayout(m_StreamCompression);
    return ::GetChannelsLayout(kChannelsLayoutFloat);
}

// ---- Skin ---------------------------------------------------------------------------------------
void Mesh::ClearSkinCaches()
{
    m_CachedBonesAABB.clear();
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    // The negative value makes the next range query recompute. The minimum needs no reset because
    // both are rewritten together.
    m_MaxBoneIndex = -1;
}

// The two caches are built on first request and judged stale by size alone. Code that changes
// weights or indices but keeps the count must call ClearSkinCaches, or the old influences are
// returned.
const void* Mesh::GetSkinInfluence(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    // A cache is never handed out shorter than the skin.
    if (bonesPerVertex == 4)
        return m_Skin.data();
    if (bonesPerVertex == 2)
    {
        if (m_CachedSkin2.size() != m_Skin.size())
        {
            m_CachedSkin2.resize(m_Skin.size());
            for (std::size_t v = 0; v < m_Skin.size(); ++v)
            {
                const BoneInfluence& in = m_Skin[v];
                // The two kept weights are rescaled to add up to one: 0.5 and 0.3 sum to 0.8 and
                // become 0.625 and 0.375. A zero sum yields zero weights instead of a division by
                // zero.
                const float sum = in.weight[0] + in.weight[1];
                const float scale = sum > 0.0f ? 1.0f / sum : 0.0f;
                m_CachedSkin2[v] = BoneInfluence2{{in.weight[0] * scale, in.weight[1] * scale},
                                                  {in.boneIndex[0], in.boneIndex[1]}};
            }
        }
        return m_CachedSkin2.data();
    }
    if (bonesPerVertex == 1)
    {
        if (m_CachedSkin1.size() != m_Skin.size())
        {
            m_CachedSkin1.resize(m_Skin.size());
            // The first slot is taken as it stands, without comparing weights, so the result is
            // the dominant bone only if the skin stores its influences strongest first.
            for (std::size_t v = 0; v < m_Skin.size(); ++v)
                m_CachedSkin1[v] = m_Skin[v].boneIndex[0];
        }
        return m_CachedSkin1.data();
    }
    return nullptr;
}

int Mesh::GetMaxBoneIndex()
{
    CacheBoneIndexRange();
    return m_MaxBoneIndex;
}

int Mesh::GetMinBoneIndex()
{
    CacheBoneIndexRange();
    return m_MinBoneIndex;
}

// Both extremes start at 0, so indices 2 to 5 give a range of 0 to 5, and the minimum drops below
// 0 only for a negative index. The maximum is therefore never negative, which lets -1 mark an
// empty cache.
void Mesh::CacheBoneIndexRange()
{
    if (m_MaxBoneIndex >= 0)
        return;
    // Every index is read by skinning whatever its weight, so all four count.
    int largest = 0, smallest = 0;
    for (const BoneInfluence& influence : m_Skin)
        for (int index : influence.boneIndex)
        {
            largest = std::max(largest, index);
            smallest = std::min(smallest, index);
        }
    m_MaxBoneIndex = largest;
    m_MinBoneIndex = smallest;
}

// ---- Vertex layout ------------------------------------------------------------------------------
std::uint32_t Mesh::ResizeVertices(std::uint32_t count, std::uint32_t channelMask)
{
    return ResizeVertices(count, channelMask, GetStreamsLayout(), GetChannelsLayout());
}

// Relays the vertices only if the count, mask or either layout differs. The returned mask names
// the channels that are new, which a caller can hand to InitChannelsToDefault.
std::uint32_t Mesh::ResizeVertices(std::uint32_t count, std::uint32_t channelMask, const StreamsLayout& streams,
                                   const ChannelsLayout& channels)
{
    const std::uint32_t previous = m_VertexData.GetChannelMask();
    if (count == m_VertexData.GetVertexCount() && channelMask == previous &&
        m_VertexData.ConformsToStreamsLayout(streams) && m_VertexData.ConformsToChannelsLayout(channels))
        return 0;
    // A pending skin job may still be using the vertex or skin memory that is about to be
    // replaced.
    WaitOnRenderThreadUse();
    m_VertexData.Resize(count, channelMask, streams, channels);
    if (!m_Skin.empty())
    {
        m_Skin.resize(count);
        // A cache must never be shorter than the skin.
        ClearSkinCaches();
    }
    // With an old mask of 0011 and a new one of 1011 the result is 1000; removed channels are not
    // reported.
    return m_VertexData.GetChannelMask() & ~previous;
}

void Mesh::InitChannelsToDefault(std::uint32_t first, std::uint32_t count, std::uint32_t channelMask)
{
    // The range is cut at the last vertex: first 90 and count 20 in a mesh of 100 fill vertices 90
    // to 99.
    const std::uint32_t end = std::min(first + count, m_VertexData.GetVertexCount());
    auto fill = [&](int channel, auto value) {
        if ((channelMask & (1u << channel)) == 0 || !m_VertexData.HasChannel(channel))
            return;
        // The type of the value selects the element type written, so each default below must be
        // given in its channel's own type.
        auto it = MakeStrideIterator<decltype(value)>(m_VertexData, channel);
        if (it.pointer == nullptr)
            return;
        for (std::uint32_t v = first; v < end; ++v)
            it[v] = value;
    };
    fill(kShaderChannelVertex, Vector3f(0.0f, 0.0f, 0.0f));
    fill(kShaderChannelNormal, Vector3f(0.0f, 0.0f, 0.0f));
    fill(kShaderChannelColor, ColorRGBA8(255, 255, 255, 255));
    fill(kShaderChannelTexCoord0, Vector2f(0.0f, 0.0f));
    fill(kShaderChannelTangent, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    if ((channelMask & (1u << kShaderChannelTexCoord1)) == 0 || !m_VertexData.HasChannel(kShaderChannelTexCoord1))
        return;
    // The second uv set defaults to a copy of the first, or to zeros if there is none. This comes
    // after the first set was filled, so when both are requested the copy picks up the fresh
    // zeros.
    if (!m_VertexData.HasChannel(kShaderChannelTexCoord0))
    {
        fill(kShaderChannelTexCoord1, Vector2f(0.0f, 0.0f));
        return;
    }
    auto uv = MakeStrideIterator<Vector2f>(m_VertexData, kShaderChannelTexCoord0);
    auto uv2 = MakeStrideIterator<Vector2f>(m_VertexData, kShaderChannelTexCoord1);
    for (std::uint32_t v = first; v < end; ++v)
        uv2[v] = uv[v];
}

// ---- Loading ------------------------------------------------------------------------------------
void Mesh::CheckLoadedData()
{
    if (m_VertexData.WasReadCorrupt())
        ErrorStringObject(Format("Mesh '%s' has corrupted vertex data", GetName()), GetInstanceID());
    // A damaged compressed form left the geometry empty; the submeshes
    // reaching into it are emptied below under this one message.
    const bool undecoded = m_CompressedReadCorrupt;
    if (undecoded)
        ErrorStringObject(Format("Mesh '%s' has a corrupted compressed form (level %d); it loads without "
                                 "vertices, indices or skin",
                                 GetName(), int(m_MeshCompression)),
                          GetInstanceID());
    const std::uint32_t vertexCount = m_VertexData.GetVertexCount();
    const std::uint64_t indexBytes = m_IndexBuffer.size();
    for (std::size_t s = 0; s < m_SubMeshes.size(); ++s)
    {
        SubMesh& subMesh = m_SubMeshes[s];
        // The offset must be even because the data is read as 16-bit indices. The end is computed
        // in 64 bits so that huge stored values cannot wrap: offset 12 with 6 indices needs 24
        // bytes.
        bool sound = (subMesh.firstByte & 1u) == 0 &&
                     std::uint64_t(subMesh.firstByte) + 2ull * subMesh.indexCount <= indexBytes;
        if (sound)
        {
            const std::uint8_t* bytes = m_IndexBuffer.data() + subMesh.firstByte;
            for (std::uint32_t i = 0; i < subMesh.indexCount && sound; ++i)
            {
                std::uint16_t index;
                std::memcpy(&index, bytes + 2 * i, sizeof(index));
                // The loop stops at the first index outside the vertices. With no vertices every
                // index fails, while a submesh without indices still passes.
                sound = index < vertexCount;
            }
        }
        if (sound)
            continue;
        if (!undecoded)
            ErrorStringObject(Format("Mesh '%s' submesh %d reaches outside its indices or vertices; it is emptied",
                                     GetName(), int(s)),
                              GetInstanceID());
        // The emptied submesh keeps its place in the list and a bounded offset: in a 24-byte
        // buffer an offset of 31 first becomes 30, then 24.
        const std::uint32_t firstByte = std::uint32_t(std::min<std::uint64_t>(subMesh.firstByte & ~1u, indexBytes));
        subMesh = SubMesh();
        subMesh.firstByte = firstByte;
    }
    // A skin needs one record per vertex. The caches need no clearing here, as FinishLoad has just
    // done it.
    if (!m_Skin.empty() && m_Skin.size() != vertexCount)
    {
        ErrorStringObject(Format("Mesh '%s' has %d bone weights for %u vertices; the skin is dropped", GetName(),
                                 int(m_Skin.size()), vertexCount),
                          GetInstanceID());
        m_Skin.clear();
    }
}

// The checks must precede the relayout: ResizeVertices would resize a skin of the wrong length and
// hide the mismatch, and the layouts it picks depend on whether a skin remains.
void Mesh::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    ClearSkinCaches();
    CheckLoadedData();
    m_CollisionMesh.FinishLoad(mode);
    // The stored layout may use formats this device cannot read: widen them.
    ResizeVertices(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask());

    const bool skinned = !m_Skin.empty();
    std::uint32_t channels = m_VertexData.GetChannelMask();
    // The vertex bytes may be freed below, after which white colours can no longer be added, so
    // the channel is requested for the upload now.
    if (!m_IsReadable && !skinned && !m_KeepVertices)
        channels |= 1u << kShaderChannelColor;
    // Skinned meshes are not uploaded here and keep their vertices and indices in memory, since
    // skinning reads them.
    if (skinned)
        return;
    CreateSharedVBO(channels);
    // Without a device buffer the arrays are the only copy left, so they stay.
    if (m_IsReadable || m_VBO == nullptr)
        return;
    // A device buffer that draws straight from the mesh's own memory would lose its data if this
    // were freed.
    if (!m_KeepVertices && !m_VBO->IsUsingSourceVertices())
        m_VertexData.Deallocate();
    // Swapping with a temporary gives the memory back, where clear would keep the capacity.
    // GetSubMeshBuffer16 returns null from here on, although the submeshes keep their counts.
    if (!m_KeepIndices && !m_VBO->IsUsingSourceIndices())
        IndexBuffer().swap(m_IndexBuffer);
}

// ---- Users --------------------------------------------------------------------------------------
void Mesh::NotifyObjectUsers(const MessageIdentifier& message)
{
    MessageData data;
    ForEachListData(m_ObjectUsers.head(), [&](Object* user) { SendMessageToObject(*user, message, data); });
}

void Mesh::NotifyIntermediateRenderersChanged()
{
    ForEachListData(m_IntermediateUsers.head(), [](MeshIntermediateUser* user) { user->OnMeshChanged(); });
}

// A second call replaces the first fence, so the wait covers just the latest one.
void Mesh::SetCurrentCPUFence(std::uint32_t fence)
{
    m_CurrentCPUFence = fence;
    m_WaitOnCPUFence = true;
}

void Mesh::WaitOnRenderThreadUse()
{
    if (!m_WaitOnCPUFence)
        return;
    if (IsGfxDevice())
        GetGfxDevice().WaitOnCPUFence(m_CurrentCPUFence);
    // Clearing the flag makes further calls return at once until a new fence is set. Without a
    // device the fence is simply dropped.
    m_WaitOnCPUFence = false;
}
