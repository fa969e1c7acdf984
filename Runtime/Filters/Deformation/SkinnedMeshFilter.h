#pragma once
// SkinnedMeshRenderer: draws a skinned mesh deformed by a list of bone
// transforms. It owns a device buffer whose stream 0 receives the skinned
// positions, normals and tangents and whose other stream holds the mesh's
// unskinned channels. Once per frame UpdateAllSkinnedMeshes prepares one skin
// job record per renderer seen by a camera and hands them to the device as
// one job group; a renderer that became visible after that pass skins alone
// at its first draw. It also computes its bounds from its bones and bakes its
// pose into a mesh. No cloth component exists: the cloth pass finds nothing.
//
// Sections: the class (life cycle; messages; operations; skinning; bounds;
// drawing; fields); transfer.

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Utilities/dynamic_array.h"

class VBO;
class SkinnedCloth;

// PrepareSkin options.
enum SkinPrepareOptions
{
    kSkinPrepareNoBuffer = 1,          // baking: make no buffer, refresh none
    kSkinPrepareIntoSkinnedVertices = 2, // write the renderer's own processor-side vertices
    kSkinPrepareClothBase = 4,         // base is minus the root's world position
};

class SkinnedMeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, kSkinnedMeshRendererClassID, Renderer)
public:
    using BoneArray = dynamic_array<PPtr<Transform>>;

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    // ---- Life cycle ----
    void FinishLoad(int mode) override;
    void Reset() override;
    void Deactivate(int operation) override;
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;

    // ---- Messages ----
    void OnBecameVisible();
    void OnBecameInvisible();
    void OnDidModifyMesh() { m_MeshChanged = true; }
    void OnDidModifyMeshDelete() { m_CachedMesh = nullptr; }

    // ---- Operations ----
    Mesh* GetMesh() const { return m_Mesh; }
    void SetMesh(Mesh* mesh);
    void UpdateCachedMesh();
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    const BoneArray& GetBones() const { return m_Bones; }
    void SetBones(const int* instanceIDs, int count);
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    void SetLocalAABB(const AABB& box);
    AABB GetLocalAABB();
    bool IsLocalAABBDirty() const { return m_DirtyAABB; }
    Transform& GetActualRootBone();
    // m_Quality, or the current quality level's "blendWeights" for 0.
    int GetBonesPerVertex() const;
    VBO* GetDeviceBuffer() const { return m_VBO; }
    bool IsVisible() const { return m_IsVisible; }
    bool IsInSkinningList() const { return m_SkinningNode.IsInList(); }
    void BakeMesh(Mesh& target);

    // ---- Skinning ----
    bool PrepareSkin(SkinMeshInfo& info, std::uint32_t requestedChannels, int options);
    bool CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* destination, int boneCount);
    bool GetBoneMatrices(Matrix4x4f* destination, int boneCount);
    bool GetBoneMatricesWithBase(const Matrix4x4f& base, Matrix4x4f* destination, int boneCount);
    bool SkinToVBO(std::uint32_t requestedChannels);
    // The main pass (true) from the player loop, or the cloth pass (false).
    static void UpdateAllSkinnedMeshes(bool mainPass);
    // The renderers prepared by the last pass, oldest member first.
    static const dynamic_array<SkinnedMeshRenderer*>& GetPreparedRenderers();
    void UpdateSkinningList(bool gameObjectActive);

    // ---- Bounds ----
    bool CalculateBoneBasedBounds(const Matrix4x4f* boneMatrices, MinMaxAABB& out);
    bool CalculateRootLocalSpaceBounds(MinMaxAABB& out);

    // ---- Drawing ----
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    DECLARE_OBJECT_SERIALIZE()

private:
    bool IsGameObjectActive() const;

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    BoneArray m_Bones{kMemDynamicArray};
    PPtr<Transform> m_RootBone;
    AABB m_AABB;
    std::int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_IsVisible = false;
    VBO* m_VBO = nullptr;
    dynamic_array<std::uint8_t> m_SkinnedVertices{kMemDynamicArray};
    std::uint32_t m_ChannelsInBuffer = 0;
    bool m_MeshChanged = false;
    bool m_SkinBeforeDraw = false;
    SkinnedCloth* m_Cloth = nullptr; // no cloth component exists: always null
    ListNode<Object> m_MeshUsersNode;
    ListNode<SkinnedMeshRenderer> m_SkinningNode;
};

DECLARE_CLASS_ENTRY(SkinnedMeshRenderer)

// The player loop's skinning step: the main pass.
void UpdateAllSkinnedMeshesMainPass();

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Quality);
    TRANSFER(m_UpdateWhenOffscreen);
    transfer.Align();
    TRANSFER(m_Mesh);
    TRANSFER(m_Bones);
    TRANSFER(m_RootBone);
    TRANSFER(m_AABB);
    TRANSFER(m_DirtyAABB);
}
