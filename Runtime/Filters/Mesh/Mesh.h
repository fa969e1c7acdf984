#pragma once
// Mesh: the geometry asset. It owns one vertex layout, one buffer of 16-bit
// indices cut into submeshes, optional skin data (four bone influences per
// vertex) with bind poses, the bounds of the whole mesh and of each
// submesh, and at run time its device vertex buffer and the list of the
// components that use it. Edits report what changed (SetChannelsDirty); the
// next request for the device buffer uploads only that.
//
// Sections: records; Mesh; transfer.

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Filters/Mesh/BoneInfluence.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class VBO;
struct VertexBufferData;
struct IndexBufferData;
class MessageIdentifier;

// ---- Records ----------------------------------------------------------------------------------
enum MeshTopology
{
    kMeshTriangles = 0,
    kMeshTriangleStrip = 1,
    kMeshQuads = 2,
    kMeshLines = 3,
    kMeshLineStrip = 4,
    kMeshPoints = 5,
};

// Whether a stored topology is one of the above (a file may hold any number).
inline bool IsKnownTopology(std::int32_t topology)
{
    return topology >= kMeshTriangles && topology <= kMeshPoints;
}

struct SubMesh
{
    std::uint32_t firstByte = 0; // always even
    std::uint32_t indexCount = 0;
    std::int32_t topology = kMeshTriangles;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    AABB localAABB;

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TRANSFER(firstByte);
        TRANSFER(indexCount);
        TRANSFER(topology);
        TRANSFER(firstVertex);
        TRANSFER(vertexCount);
        TRANSFER(localAABB);
    }
};

// A one-frame renderer drawing a mesh: told when the mesh changes or goes away.
class MeshIntermediateUser
{
public:
    virtual ~MeshIntermediateUser() = default;
    virtual void OnMeshChanged() {}
    // Forgets the mesh.
    virtual void OnMeshDeleted() = 0;
};

// ---- Mesh ------------------------------------------------------------------------------------
class Mesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, kMeshClassID, NamedObject)
public:
    template <class T>
    using GeometryVector = std::vector<T, STLAllocator<T, kMemGeometry>>;
    using IndexBuffer = std::vector<std::uint8_t, STLAllocator<std::uint8_t, kMemVertexData>>;
    using SubMeshes = GeometryVector<SubMesh>;
    using BoneInfluences = GeometryVector<BoneInfluence>;
    using BindPoses = GeometryVector<Matrix4x4f>;

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    // After a read: checks the submeshes and the skin, lays the vertices out
    // for this device, uploads them and, for a mesh that is not readable,
    // frees what the device buffer holds.
    void FinishLoad(int mode) override;
    // Cooks the kit meshes "m_MeshUsageFlags" asks for (loading thread).
    void FinishLoadThreaded() override { m_CollisionMesh.CookThreaded(*this, m_MeshUsageFlags); }
    bool ShouldSkipReferenceScan() const override { return true; }
    int GetRuntimeMemorySize() const override { return 0; }

    // -- Queries --
    int GetSubMeshCount() const { return int(m_SubMeshes.size()); }
    int GetPrimitiveCount() const;
    std::uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    std::uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    bool GetIsReadable() const { return m_IsReadable; }
    // Null when the index buffer is empty.
    const std::uint16_t* GetSubMeshBuffer16(int subMesh) const;
    StreamsLayout GetStreamsLayout() const;
    ChannelsLayout GetChannelsLayout() const;
    // 4: the skin records; 2 and 1: the caches built from them. Null without
    // skin or for another count.
    const void* GetSkinInfluence(int bonesPerVertex);
    // The largest and the smallest bone index of the skin (0 without a skin).
    int GetMaxBoneIndex();
    int GetMinBoneIndex();

    // -- The data, for the editing, skinning and batching code --
    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    IndexBuffer& GetIndexBuffer() { return m_IndexBuffer; }
    const IndexBuffer& GetIndexBuffer() const { return m_IndexBuffer; }
    SubMeshes& GetSubMeshes() { return m_SubMeshes; }
    const SubMeshes& GetSubMeshes() const { return m_SubMeshes; }
    BoneInfluences& GetSkin() { return m_Skin; }
    const BoneInfluences& GetSkin() const { return m_Skin; }
    BindPoses& GetBindPoses() { return m_BindPose; }
    const BindPoses& GetBindPoses() const { return m_BindPose; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void SetLocalAABB(const AABB& bounds) { m_LocalAABB = bounds; }
    GeometryVector<MinMaxAABB>& GetBonesBoundsCache() { return m_CachedBonesAABB; }

    // -- Stored flags --
    int GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(int value) { m_StreamCompression = std::uint8_t(value); }
    int GetMeshCompression() const { return m_MeshCompression; }
    // The level a write stores the mesh compressed at (0: plain).
    void SetMeshCompression(int level) { m_MeshCompression = std::uint8_t(level); }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }

    // -- Vertex layout --
    // Lays the vertices out for count vertices and mask with the given (or
    // the mesh's own) layouts; nothing when all already match. The result is
    // the mask of channels that were added.
    std::uint32_t ResizeVertices(std::uint32_t count, std::uint32_t channelMask);
    std::uint32_t ResizeVertices(std::uint32_t count, std::uint32_t channelMask, const StreamsLayout& streams,
                                 const ChannelsLayout& channels);
    // The default values of the channels of mask for count vertices from first.
    void InitChannelsToDefault(std::uint32_t first, std::uint32_t count, std::uint32_t channelMask);

    // -- Editing (MeshEditing.cpp): each change is reported to SetChannelsDirty --
    // The per-channel setters: null or count 0 removes the channel; another
    // count than the vertex count is refused with a message. Nothing happens
    // to a mesh with stream compression.
    void SetVertices(const Vector3f* positions, std::size_t count);
    void SetNormals(const Vector3f* normals, std::size_t count);
    void SetTangents(const Vector4f* tangents, std::size_t count);
    // uvIndex 0: uv, 1: uv2.
    void SetUv(int uvIndex, const Vector2f* uv, std::size_t count);
    void SetColors(const ColorRGBAf* colors, std::size_t count);
    void SetColors32(const ColorRGBA8* colors, std::size_t count);
    bool SetBoneWeights(const BoneInfluence* influences, std::size_t count);
    void SetBindposes(const Matrix4x4f* poses, std::size_t count);
    void SetBounds(const AABB& bounds);
    // Replaces submesh subMesh's indices (a 16-bit or 32-bit source); false with a message.
    bool SetIndices(const std::uint32_t* indices, std::uint32_t count, std::uint32_t subMesh, int topology);
    bool SetIndices(const std::uint16_t* indices, std::uint32_t count, std::uint32_t subMesh, int topology);
    void SetSubMeshCount(std::uint32_t count);
    void Clear(bool keepVertexLayout);
    void RecalculateBounds();
    void RecalculateNormals();
    // This mesh becomes source through matrix (positions, normals and tangents).
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // -- Reading (MeshQueries.cpp); the outputs hold one element per vertex --
    void GetIndices(dynamic_array<std::uint32_t>& out, std::uint32_t subMesh) const;
    // The submesh as a triangle list (strips destripified, quads split).
    void GetTriangles(dynamic_array<std::uint32_t>& out, std::uint32_t subMesh) const;
    void GetAllTriangles(dynamic_array<std::uint32_t>& out) const;
    // The raw indices of a strip submesh; empty for other topologies.
    void GetStrips(dynamic_array<std::uint32_t>& out, std::uint32_t subMesh) const;
    void GetVertices(Vector3f* out) const;
    void GetUv(int uvIndex, Vector2f* out) const;
    void GetColors(ColorRGBAf* out) const;
    void GetColors32(ColorRGBA8* out) const;
    // Per bind pose, the box of the skinned vertices in that bone's space.
    const GeometryVector<MinMaxAABB>& GetCachedBonesBounds();

    // -- Change tracking and the device buffer --
    void SetChannelsDirty(std::uint32_t channels, bool indices);
    // The device buffer with at least the channels (0: the position); null without indices.
    VBO* GetSharedVBO(std::uint32_t channels);
    void CreateSharedVBO(std::uint32_t channels);
    // Adds white colours when asked for colour and the vertex bytes are still here.
    void EnsureColorChannel(std::uint32_t channels);
    void FillVertexBufferData(VertexBufferData& data, std::uint32_t channels);
    void FillIndexBufferData(IndexBufferData& data) const;
    // Uploads into a buffer the caller owns; false without indices.
    bool UploadToVBO(std::uint32_t channels, VBO& vbo);
    void MarkDynamic() { m_MarkDynamic = true; }
    VBO* GetVBO() const { return m_VBO; }
    std::uint32_t GetChannelsInVBO() const { return m_ChannelsInVBO; }
    bool AreVerticesDirty() const { return m_VerticesDirty; }
    bool AreIndicesDirty() const { return m_IndicesDirty; }

    // -- Collision data for the physics kit --
    // The cached kit mesh, cooked on first use; kept (and dirty) after edits.
    KitMesh* GetSharedNxMesh() { return m_CollisionMesh.GetSharedNxMesh(*this); }
    KitMesh* GetSharedNxConvexMesh() { return m_CollisionMesh.GetSharedNxConvexMesh(*this); }
    CollisionMeshData& GetCollisionMeshData() { return m_CollisionMesh; }

    // -- Users --
    ListNode<Object>& GetObjectUsers() { return m_ObjectUsers.head(); }
    List<MeshIntermediateUser>& GetIntermediateUsers() { return m_IntermediateUsers; }
    void NotifyObjectUsers(const MessageIdentifier& message);
    void NotifyIntermediateRenderersChanged();
    // The pending skin job's fence: every change to vertices, indices or skin waits on it first.
    void SetCurrentCPUFence(std::uint32_t fence);
    void WaitOnRenderThreadUse();

    DECLARE_OBJECT_SERIALIZE()

private:
    void ClearSkinCaches();
    void CacheBoneIndexRange();
    template <class Index>
    bool SetIndicesImpl(const Index* indices, std::uint32_t count, std::uint32_t subMesh, int topology);
    // The bounds of the vertices the submesh's indices use.
    void RecalculateSubMeshBounds(SubMesh& subMesh) const;
    // Copies count elements into the channel (adding it), or removes it for none.
    template <class Element, class Convert>
    void SetChannel(int channel, const char* word, const Element* data, std::size_t count, Convert convert);
    // Empties submeshes that reach outside the indices or vertices and drops a skin of the wrong size.
    void CheckLoadedData();

    VertexData m_VertexData;
    std::uint8_t m_MeshCompression = 0;
    // The last read's compressed form did not hold together (it loaded empty).
    bool m_CompressedReadCorrupt = false;
    std::uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    std::int32_t m_MeshUsageFlags = 0;
    IndexBuffer m_IndexBuffer;
    SubMeshes m_SubMeshes;
    BindPoses m_BindPose;
    GeometryVector<MinMaxAABB> m_CachedBonesAABB;
    BoneInfluences m_Skin;
    GeometryVector<BoneInfluence2> m_CachedSkin2;
    GeometryVector<std::int32_t> m_CachedSkin1;
    int m_MaxBoneIndex = -1; // -1: not computed since the skin changed
    int m_MinBoneIndex = 0;
    AABB m_LocalAABB;
    List<Object> m_ObjectUsers;
    List<MeshIntermediateUser> m_IntermediateUsers;
    std::uint32_t m_CurrentCPUFence = 0;
    bool m_WaitOnCPUFence = false;
    VBO* m_VBO = nullptr;
    std::uint32_t m_ChannelsInVBO = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_MarkDynamic = false;
    CollisionMeshData m_CollisionMesh;
};

DECLARE_CLASS_ENTRY(Mesh)

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    TRANSFER(m_SubMeshes);
    TRANSFER(m_MeshCompression);
    TRANSFER(m_StreamCompression);
    TRANSFER(m_IsReadable);
    TRANSFER(m_KeepVertices);
    TRANSFER(m_KeepIndices);
    transfer.Align();

    // A compressed mesh keeps these empty; reading one drops what is stored here.
    const bool plain = m_MeshCompression == 0;
    IndexBuffer scratchIndices;
    BoneInfluences scratchSkin;
    VertexData scratchVertices;
    transfer.Transfer("m_IndexBuffer", plain ? m_IndexBuffer : scratchIndices);
    transfer.Align();
    transfer.Transfer("m_Skin", plain ? m_Skin : scratchSkin);
    TRANSFER(m_BindPose);
    transfer.Transfer("m_VertexData", plain ? m_VertexData : scratchVertices);
    transfer.Align();

    CompressedMesh compressed;
    if constexpr (TransferFunction::IsWriting())
        if (!plain)
            compressed.Compress(*this, m_MeshCompression);
    transfer.Transfer("m_CompressedMesh", compressed);
    if constexpr (TransferFunction::IsReading())
        m_CompressedReadCorrupt = !plain && !compressed.Decompress(*this);
    TRANSFER(m_LocalAABB);
    TRANSFER(m_MeshUsageFlags);
}
