// Sections: class and message handlers; temporaries; life cycle; messages;
// operations; skinning (preparation, matrices, the passes); bounds; baking;
// drawing.
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Class and message handlers ---------------------------------------------------------------
namespace
{
// Runs when the class is registered, mapping saved field names to current ones and binding engine
// messages to the member functions that receive them.
void InitializeSkinnedMeshRendererClass()
{
    // Ties the name m_LodMesh to m_Mesh, the name that Transfer uses.
    RegisterFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldRename("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    const int id = SkinnedMeshRenderer::kClassID;
    RegisterMessageCallback(id, kOnBecameVisible,
                            &MessageMethodNoParameter<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnBecameVisible>,
                            kNoMessageParameter);
    RegisterMessageCallback(id, kOnBecameInvisible,
                            &MessageMethodNoParameter<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnBecameInvisible>,
                            kNoMessageParameter);
    // The two mesh messages reach the renderer through m_MeshUsersNode, which UpdateCachedMesh
    // links into the mesh's list of users. Deletion must clear m_CachedMesh because it is a raw
    // pointer that would otherwise dangle. Modification only raises m_MeshChanged, so the upload
    // waits for the next PrepareSkin that may refresh the buffer.
    RegisterMessageCallback(
        id, kOnDidModifyMeshDelete,
        &MessageMethodNoParameter<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnDidModifyMeshDelete>,
        kNoMessageParameter);
    RegisterMessageCallback(id, kOnDidModifyMesh,
                            &MessageMethodNoParameter<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnDidModifyMesh>,
                            kNoMessageParameter);
}

// Holds the renderers due for skinning, linked through the node embedded in each one, so joining
// and leaving allocate nothing. The list owns no renderer. Being a function static, it is built on
// first use, whatever the order of global initialisers.
List<SkinnedMeshRenderer>& GetSkinningList()
{
    static List<SkinnedMeshRenderer> skinning;
    return skinning;
}

// Raw, non-owning pointers that outlive the pass that filled them: they stay until the next pass
// clears them, which is why the destructor takes its renderer out.
dynamic_array<SkinnedMeshRenderer*>& PreparedRenderers()
{
    static dynamic_array<SkinnedMeshRenderer*> prepared(kMemDynamicArray);
    return prepared;
}

const char kBindPoseMismatch[] = "Number of bind poses doesn't match number of bones in skinned mesh.";
const char kShortSkin[] = "Skinned mesh has fewer bone weights than vertices.";
const char kSkinnedStreamLayout[] = "Skinned mesh stream should hold float positions, normals and tangents only.";
const char kBonesPerVertex[] = "Skinned mesh quality gives %d bones per vertex; only 1, 2 and 4 can be skinned.";
// The channels that may share stream 0. PrepareSkin reports any other bit found in that stream's
// mask.
const std::uint32_t kSkinnedChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(SkinnedMeshRenderer, kConcreteClass, &InitializeSkinnedMeshRendererClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

// ---- Temporaries --------------------------------------------------------------------------------
namespace
{
// Below 2000 bytes on the stack, else from the heap under "SkinningTemp";
// the start aligned as asked.
class SkinningTemporary
{
public:
    // The stack array has no alignment of its own, so up to alignment - 1 bytes may be lost at its
    // start. At 64 bytes a matrix and alignment 32, 30 bones need 1920 + 31 = 1951 bytes and stay
    // on the stack, while 31 need 2015 and go to the heap.
    SkinningTemporary(std::size_t bytes, std::size_t alignment)
    {
        const std::size_t withSlack = bytes + alignment - 1;
        std::uint8_t* start = m_Stack;
        if (withSlack >= kStackBytes)
        {
            m_Heap = OVANA_MALLOC_ALIGNED(kMemSkinningTemp, bytes, int(alignment));
            start = static_cast<std::uint8_t*>(m_Heap);
        }
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start);
        // Rounds up to the next aligned address. With alignment 16 and an address ending 4 past a
        // multiple, it adds 12; the outer remainder turns 16 into 0 when the address is already
        // aligned.
        m_Start = start + ((alignment - at % alignment) % alignment);
    }
    ~SkinningTemporary()
    {
        if (m_Heap != nullptr)
            OVANA_FREE(kMemSkinningTemp, m_Heap);
    }
    // A copy would point into the other object's m_Stack, or free the same heap block twice.
    SkinningTemporary(const SkinningTemporary&) = delete;
    SkinningTemporary& operator=(const SkinningTemporary&) = delete;
    template <class T>
    T* As() const
    {
        // Gives raw storage with no constructor run: the caller must write each element before
        // reading it, and no destructor is run on the elements.
        return reinterpret_cast<T*>(m_Start);
    }

private:
    static constexpr std::size_t kStackBytes = 2000;
    std::uint8_t m_Stack[kStackBytes];
    void* m_Heap = nullptr;
    std::uint8_t* m_Start = nullptr;
};

// What skinning can read of stream 0: the position at offset 0 and any normal
// and tangent in float format, inside the stride. Anything else would make the
// kernels or loops read past a vertex.
bool IsSkinnableStreamZero(const VertexData& data)
{
    const StreamInfo& stream = data.GetStream(0);
    const ChannelInfo& position = data.GetChannel(kShaderChannelVertex);
    if (!position.IsValid() || position.stream != 0 || position.offset != 0 ||
        position.format != kChannelFormatFloat || position.dimension < 3 || stream.stride < 12)
        return false;
    const int channels[2] = {kShaderChannelNormal, kShaderChannelTangent};
    // Bytes needed by three floats for a normal and four for a tangent. With a stride of 24, a
    // normal at offset 12 ends at 24 and passes, while a tangent there would end at 28 and is
    // refused.
    const int sizes[2] = {12, 16};
    for (int i = 0; i < 2; ++i)
    {
        const ChannelInfo& channel = data.GetChannel(channels[i]);
        // Normals and tangents are optional, so a missing one does not refuse the mesh; a missing
        // position does.
        if (!channel.IsValid())
            continue;
        if (channel.stream != 0 || channel.format != kChannelFormatFloat || channel.dimension * 4 < sizes[i] ||
            channel.offset + sizes[i] > stream.stride)
            return false;
    }
    return true;
}
} // namespace

// ---- Life cycle ---------------------------------------------------------------------------------
SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_MeshUsersNode(this), m_SkinningNode(this)
{
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// Besides freeing the device buffer it owns, the renderer must leave each place that refers to it
// without owning it: the mesh's user list, the skinning list and the array of prepared renderers.
SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (m_VBO != nullptr)
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_MeshUsersNode.RemoveFromList();
    m_SkinningNode.RemoveFromList();
    // A renderer of the last pass must not be reached through the array.
    dynamic_array<SkinnedMeshRenderer*>& prepared = PreparedRenderers();
    prepared.erase(std::remove(prepared.begin(), prepared.end(), this), prepared.end());
}

// Loading fills m_Mesh without passing through SetMesh, so the cached pointer, the link to the
// mesh and the skinning list membership are brought up to date here.
void SkinnedMeshRenderer::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    UpdateCachedMesh();
    UpdateSkinningList(IsGameObjectActive());
    TransformChanged();
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// Passes false outright instead of asking IsGameObjectActive, so the renderer leaves the skinning
// list whatever the object reports during deactivation.
void SkinnedMeshRenderer::Deactivate(int operation)
{
    Super::Deactivate(operation);
    UpdateSkinningList(false);
}

// A renderer that follows a root bone, or is updated offscreen, can move without its own transform
// changing. It therefore marks itself dirty again on each update, so it keeps being visited
// without a message from the bones.
void SkinnedMeshRenderer::UpdateRenderer()
{
    const bool active = IsGameObjectActive();
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        // Updated, and its bounds recomputed, next frame too, seen or not.
        SetInDirtyList(true);
        TransformChanged();
    }
    UpdateSkinningList(active);
    Super::UpdateRenderer();
}

bool SkinnedMeshRenderer::IsGameObjectActive() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

// ---- Messages -----------------------------------------------------------------------------------
void SkinnedMeshRenderer::OnBecameVisible()
{
    // Set before UpdateSkinningList, which reads it to decide membership.
    m_IsVisible = true;
    // Queued as well as dirty: the cull that sent this copies the refreshed
    // transform information, not the record stored before.
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        TransformChanged();
    UpdateSkinningList(IsGameObjectActive());
    // The skinning pass of this frame may already have run without this renderer, so its buffer
    // could hold an old pose. Render sees the flag and skins on the spot; PrepareSkin clears it,
    // so a pass that comes first saves that work.
    m_SkinBeforeDraw = true;
}

void SkinnedMeshRenderer::OnBecameInvisible()
{
    m_IsVisible = false;
    UpdateSkinningList(IsGameObjectActive());
}

// ---- Operations ---------------------------------------------------------------------------------
void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

// Resolves m_Mesh to the raw pointer that skinning, bounds and drawing use, so these need no
// lookup. A changed mesh needs a fresh upload and new bounds, and the user node moves from the old
// mesh's list to the new one's. An unchanged pointer returns early and keeps the uploaded buffer.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh == m_CachedMesh)
        return;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    BoundsChanged();
    m_TransformDirty = true;
    m_MeshUsersNode.RemoveFromList();
    if (mesh != nullptr)
        ListNode<Object>::InsertBefore(mesh->GetObjectUsers(), m_MeshUsersNode);
}

void SkinnedMeshRenderer::SetBones(const int* instanceIDs, int count)
{
    // A negative count is treated as zero and leaves the list empty. PrepareSkin later requires
    // the count to equal the mesh's number of bind poses.
    m_Bones.resize_initialized(count > 0 ? std::size_t(count) : 0);
    for (int i = 0; i < count; ++i)
        m_Bones[i] = PPtr<Transform>(instanceIDs[i]);
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    SetInDirtyList(IsGameObjectActive());
    BoundsChanged();
}

// Clearing m_DirtyAABB makes the given box stick: UpdateTransformInfo recomputes m_AABB from the
// bones only while that flag is set.
void SkinnedMeshRenderer::SetLocalAABB(const AABB& box)
{
    m_AABB = box;
    m_DirtyAABB = false;
}

// Refreshes first, since m_AABB itself may still be waiting to be computed. With offscreen updates
// the answer is the box fitted to the current pose, otherwise the stored box that moves with the
// root.
AABB SkinnedMeshRenderer::GetLocalAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_UpdateWhenOffscreen ? m_LocalAABB : m_AABB;
}

// Falls back to the renderer's own transform when no root bone is set or it does not resolve.
// BakeMesh relies on this by emptying m_RootBone for a while.
Transform& SkinnedMeshRenderer::GetActualRootBone()
{
    Transform* root = m_RootBone;
    return root != nullptr ? *root : GetTransform();
}

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    if (m_Quality != 0)
        return m_Quality;
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrent().blendWeights : QualitySetting().blendWeights;
}

// The one place that changes membership: visible, enabled and active must all hold. Returning when
// nothing changes prevents a second insertion and keeps the renderer's place in the list.
void SkinnedMeshRenderer::UpdateSkinningList(bool gameObjectActive)
{
    const bool member = m_IsVisible && GetEnabled() && gameObjectActive;
    if (member == m_SkinningNode.IsInList())
        return;
    if (member)
        GetSkinningList().push_back(m_SkinningNode);
    else
        m_SkinningNode.RemoveFromList();
}

// ---- Skinning: preparation ----------------------------------------------------------------------
bool SkinnedMeshRenderer::PrepareSkin(SkinMeshInfo& info, std::uint32_t requestedChannels, int options)
{
    m_SkinBeforeDraw = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSkin().empty())
        return false;
    const int boneCount = int(m_Bones.size());
    // A negative index would read before the pose as surely as a large one after it.
    if (boneCount != int(mesh->GetBindPoses().size()) || mesh->GetMaxBoneIndex() >= boneCount ||
        mesh->GetMinBoneIndex() < 0)
    {
        ErrorStringObject(kBindPoseMismatch, GetInstanceID());
        return false;
    }
    // A skin shorter than the vertices would be read past its end.
    if (mesh->GetSkin().size() < mesh->GetVertexCount())
    {
        ErrorStringObject(kShortSkin, GetInstanceID());
        return false;
    }
    if (!IsSkinnableStreamZero(mesh->GetVertexData()))
    {
        ErrorStringObject(kSkinnedStreamLayout, GetInstanceID());
        return false;
    }

    // Any other count has no influences and no kernel: the stream would keep
    // whatever it held, drawn or baked as if skinned.
    const int bonesPerVertex = GetBonesPerVertex();
    if (bonesPerVertex != 1 && bonesPerVertex != 2 && bonesPerVertex != 4)
    {
        ErrorStringObject(Format(kBonesPerVertex, bonesPerVertex), GetInstanceID());
        return false;
    }

    Transform& root = GetActualRootBone();
    Matrix4x4f base;
    if ((options & kSkinPrepareClothBase) != 0)
        base.SetTranslate(-root.GetPosition());
    else
        base = root.GetWorldToLocalMatrixNoScale();

    info.Allocate(boneCount);
    info.boneCount = boneCount;
    info.bonesPerVertex = bonesPerVertex;
    info.vertexCount = int(mesh->GetVertexCount());
    info.compactSkin = mesh->GetSkinInfluence(info.bonesPerVertex);
    if (!CalculateSkinMatrices(base, info.cachedPose, boneCount))
    {
        info.Release();
        return false;
    }

    // The buffer: stream 0 rewritten every frame, the rest uploaded on change.
    bool refresh = false;
    // A buffer whose stream 0 is not dynamic cannot take the per-frame writes, so it is dropped.
    // Clearing the no-buffer option lets the next step make a replacement even for a caller that
    // asked for none.
    if (m_VBO != nullptr && m_VBO->GetVertexStreamMode(0) != kStreamModeDynamic)
    {
        GetGfxDevice().DeleteVBO(m_VBO);
        m_VBO = nullptr;
        options &= ~kSkinPrepareNoBuffer;
    }
    if (m_VBO == nullptr && (options & kSkinPrepareNoBuffer) == 0)
    {
        m_VBO = GetGfxDevice().CreateVBO();
        m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        m_VBO->SetIndicesDynamic(false);
        refresh = true;
    }
    else if (m_VBO != nullptr && (options & kSkinPrepareNoBuffer) == 0)
        refresh = true;

    // Comes before the channel mask, data pointer and stride are read, so that they describe the
    // mesh as it stands after this call.
    mesh->EnsureColorChannel(requestedChannels);
    m_ChannelsInBuffer = mesh->GetAvailableChannels();
    const VertexData& data = mesh->GetVertexData();
    const StreamInfo& stream = data.GetStream(0);
    info.inVertices = data.GetDataPtr() + stream.offset;
    info.inStride = info.outStride = stream.stride;
    if ((stream.channelMask & ~kSkinnedChannels) != 0)
        ErrorString(Format("Skinned mesh stream should contain only positions, normals and tangents. channelMask was %x",
                           stream.channelMask)
                        .c_str());

    // Without a refresh, as in baking, m_MeshChanged stays set, so the upload is still made by a
    // later call that uses the buffer.
    if (refresh && m_VBO != nullptr && (m_MeshChanged || m_VBO->IsVertexBufferLost()))
    {
        mesh->UploadToVBO(m_ChannelsInBuffer, *m_VBO);
        m_MeshChanged = false;
    }

    const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
    // A dimension of zero marks an absent channel; its offset is then copied but carries no
    // meaning.
    info.skinNormals = normal.dimension != 0;
    info.normalOffset = normal.offset;
    info.skinTangents = tangent.dimension != 0;
    info.tangentOffset = tangent.offset;
    info.copyDataOffset = info.copyDataSize = 0;

    // Only this option sets the output pointer. BakeMesh fills it in itself afterwards, and the
    // main pass hands the device a buffer instead. The storage is left uninitialised because
    // skinning writes it.
    if ((options & kSkinPrepareIntoSkinnedVertices) != 0)
    {
        m_SkinnedVertices.resize_uninitialized(std::size_t(info.vertexCount) * std::size_t(info.outStride));
        info.outVertices = m_SkinnedVertices.data();
    }
    return true;
}

// ---- Skinning: matrices -------------------------------------------------------------------------
bool SkinnedMeshRenderer::GetBoneMatrices(Matrix4x4f* destination, int boneCount)
{
    int resolved = 0;
    for (int i = 0; i < boneCount; ++i)
    {
        Transform* bone = i < int(m_Bones.size()) ? static_cast<Transform*>(m_Bones[i]) : nullptr;
        if (bone != nullptr)
        {
            destination[i] = bone->GetLocalToWorldMatrix();
            ++resolved;
        }
        else
            destination[i].SetIdentity();
    }
    return boneCount > 0 && resolved > 0;
}

bool SkinnedMeshRenderer::GetBoneMatricesWithBase(const Matrix4x4f& base, Matrix4x4f* destination, int boneCount)
{
    if (!GetBoneMatrices(destination, boneCount))
        return false;
    for (int i = 0; i < boneCount; ++i)
    {
        // Copied first because destination is both input and output of the multiplication.
        const Matrix4x4f bone = destination[i];
        MultiplyMatrices4x4(&base, &bone, &destination[i]);
    }
    return true;
}

// Each result chains three steps: the bind pose takes a mesh vertex into the bone's space, the
// bone matrix takes it to the world, and base takes it to the root's space. The bone matrices live
// in a temporary, on the stack for small skeletons.
bool SkinnedMeshRenderer::CalculateSkinMatrices(const Matrix4x4f& base, Matrix4x4f* destination, int boneCount)
{
    if (m_CachedMesh == nullptr || boneCount <= 0 || int(m_CachedMesh->GetBindPoses().size()) < boneCount)
        return false;
    SkinningTemporary temporary(std::size_t(boneCount) * 64, 32);
    Matrix4x4f* bones = temporary.As<Matrix4x4f>();
    if (!GetBoneMatrices(bones, boneCount))
        return false;
    MultiplyMatrixArrayWithBase4x4(base, bones, m_CachedMesh->GetBindPoses().data(), destination, boneCount);
    return true;
}

// ---- Skinning: the passes -----------------------------------------------------------------------
const dynamic_array<SkinnedMeshRenderer*>& SkinnedMeshRenderer::GetPreparedRenderers()
{
    return PreparedRenderers();
}

// Works in two stages: first each eligible renderer is prepared into a record, then all records go
// to the device as one group. Splitting them lets BeginSkinning receive the exact number of jobs,
// known only once the failures are out.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(bool mainPass)
{
    const int options = mainPass ? 0 : (kSkinPrepareIntoSkinnedVertices | kSkinPrepareClothBase);
    dynamic_array<SkinnedMeshRenderer*>& prepared = PreparedRenderers();
    // Emptied, its storage kept: a frame that skins what the last one did
    // makes no heap call.
    prepared.clear();

    // The list is circular and its head holds no renderer, so a walk ends when it comes back to
    // the head. Counting first sizes the record storage for the case where each renderer is kept.
    ListNode<SkinnedMeshRenderer>& head = GetSkinningList().head();
    int count = 0;
    for (ListNode<SkinnedMeshRenderer>* node = head.GetNext(); node != &head; node = node->GetNext())
        ++count;
    if (count == 0)
        return;
    prepared.reserve(8);
    SkinningTemporary storage(std::size_t(count) * sizeof(SkinMeshInfo), 16);
    SkinMeshInfo* records = storage.As<SkinMeshInfo>();

    int kept = 0;
    for (ListNode<SkinnedMeshRenderer>* node = head.GetNext(); node != &head; node = node->GetNext())
    {
        SkinnedMeshRenderer& renderer = *node->GetData();
        // A renderer with a cloth belongs to the cloth pass, every other one to the main pass.
        if ((renderer.m_Cloth != nullptr) == mainPass)
            continue;
        // The storage is raw, so the record is constructed in place. A failed renderer leaves kept
        // unchanged and its slot is built over again: if the second of three fails, the third
        // takes records[1] and prepared[1], so both arrays keep the same index.
        SkinMeshInfo* record = new (&records[kept]) SkinMeshInfo();
        if (renderer.PrepareSkin(*record, renderer.m_ChannelsInBuffer, options))
        {
            ++kept;
            prepared.push_back(&renderer);
        }
    }
    if (kept == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    // Taken before the jobs and inserted after them. Each mesh remembers the number, so code about
    // to change its vertices can wait until the jobs reading them are past that fence.
    const std::uint32_t fence = device.GetNextCPUFence();
    device.BeginSkinning(kept);
    for (int i = 0; i < kept; ++i)
    {
        SkinnedMeshRenderer& renderer = *prepared[i];
        renderer.m_CachedMesh->SetCurrentCPUFence(fence);
        // The cloth pass gives no buffer, as its records already point at the renderer's own
        // m_SkinnedVertices.
        device.SkinOnGPU(records[i], mainPass ? renderer.m_VBO : nullptr);
    }
    device.EndSkinning();
    device.InsertCPUFence();
}

void UpdateAllSkinnedMeshesMainPass()
{
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(true);
}

// Skins one renderer outside the frame's pass. Begin, end and fence run even when preparation
// fails, so the device sees a matched pair and the fence number taken is always inserted.
bool SkinnedMeshRenderer::SkinToVBO(std::uint32_t requestedChannels)
{
    GfxDevice& device = GetGfxDevice();
    const std::uint32_t fence = device.GetNextCPUFence();
    device.BeginSkinning(1);
    SkinMeshInfo record;
    const bool prepared = PrepareSkin(record, requestedChannels, 0);
    if (prepared)
    {
        m_CachedMesh->SetCurrentCPUFence(fence);
        device.SkinOnGPU(record, m_VBO);
    }
    device.EndSkinning();
    device.InsertCPUFence();
    return prepared;
}

// ---- Bounds -------------------------------------------------------------------------------------
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform& root = GetActualRootBone();
    Vector3f position;
    Quaternionf rotation;
    const int rootType = root.GetPositionAndRotationWithTransformType(position, rotation);
    // The scale is already in the skinned vertices: only the mirror survives.
    m_TransformType = rootType & kOddNegativeScaleTransform;
    m_WorldMatrix.SetTR(position, rotation);
    // Blended normals come out unnormalised: the device renormalises them.
    if (GetBonesPerVertex() != 1)
        m_TransformType |= kNonUniformScaleTransform;
    m_InverseUniformScale = 1.0f;

    const int boneCount = int(m_Bones.size());
    if (m_UpdateWhenOffscreen)
    {
        SkinningTemporary temporary(std::size_t(boneCount) * 64, 16);
        Matrix4x4f* bones = temporary.As<Matrix4x4f>();
        MinMaxAABB corners;
        if (GetBoneMatrices(bones, boneCount) && CalculateBoneBasedBounds(bones, corners))
        {
            m_WorldAABB = AABB((corners.m_Min + corners.m_Max) * 0.5f, (corners.m_Max - corners.m_Min) * 0.5f);
            // Takes the world box back through the draw matrix. The result encloses a box that
            // already encloses the pose, so a rotated root can make it larger than needed.
            InverseTransformAABB(m_WorldAABB, position, rotation, m_LocalAABB);
            return;
        }
    }
    // Computed once and then kept. On failure the flag stays set, so a later update tries again,
    // for instance once the bones resolve; until then the box is empty at the origin.
    if (m_DirtyAABB)
    {
        MinMaxAABB corners;
        if (CalculateRootLocalSpaceBounds(corners))
        {
            m_AABB = AABB((corners.m_Min + corners.m_Max) * 0.5f, (corners.m_Max - corners.m_Min) * 0.5f);
            m_DirtyAABB = false;
        }
        else
            m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }
    // Type zero means no scale to account for, so m_AABB already lies in the space of the draw
    // matrix and needs only position and rotation to reach the world.
    if (rootType == 0)
    {
        m_LocalAABB = m_AABB;
        TransformAABBPosRot(m_AABB, position, rotation, m_WorldAABB);
    }
    else
    {
        Matrix4x4f rootMatrix;
        root.GetCachedLocalToWorldMatrix(rootMatrix);
        TransformAABB(m_AABB, rootMatrix, m_WorldAABB);
        // Undoing position and rotation leaves just the root's scale. For a root at x = 5 with
        // scale 2 and an m_AABB extent of 1, the world box has centre 5 and extent 2, and the
        // local box centre 0 and extent 2.
        Matrix4x4f inverse, toLocal;
        inverse.SetTRInverse(position, rotation);
        MultiplyMatrices4x4(&inverse, &rootMatrix, &toLocal);
        TransformAABB(m_AABB, toLocal, m_LocalAABB);
    }
}

// Merges the mesh's per-bone boxes, each moved by its bone's matrix, so the cost grows with bones
// and not vertices. The space of the result is that of the matrices passed in: world from
// UpdateTransformInfo, the root's from CalculateRootLocalSpaceBounds.
bool SkinnedMeshRenderer::CalculateBoneBasedBounds(const Matrix4x4f* boneMatrices, MinMaxAABB& out)
{
    if (m_CachedMesh == nullptr)
        return false;
    const int boneCount = int(m_Bones.size());
    const Mesh::GeometryVector<MinMaxAABB>& boxes = m_CachedMesh->GetCachedBonesBounds();
    if (int(boxes.size()) != boneCount || m_CachedMesh->GetMaxBoneIndex() >= boneCount)
        return false;
    const float inf = std::numeric_limits<float>::infinity();
    // Starts inverted, so the first box encapsulated replaces both corners.
    out = MinMaxAABB(Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf));
    for (int i = 0; i < boneCount; ++i)
    {
        const MinMaxAABB& box = boxes[i];
        // No vertex uses the bone.
        if (box.m_Min == Vector3f(inf, inf, inf) || box.m_Max == Vector3f(-inf, -inf, -inf))
            continue;
        AABB transformed;
        TransformAABB(AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f), boneMatrices[i],
                      transformed);
        // Two opposite corners suffice for an axis-aligned box. A box from -1 to 1 on x under a
        // bone moved to x = 10 becomes centre 10, extent 1, and adds 9 and 11.
        out.Encapsulate(transformed.m_Center - transformed.m_Extent);
        out.Encapsulate(transformed.m_Center + transformed.m_Extent);
    }
    return true;
}

// Uses the root's full inverse, scale included, unlike PrepareSkin. UpdateTransformInfo later
// applies the full root matrix to m_AABB, which brings the scale back exactly once.
bool SkinnedMeshRenderer::CalculateRootLocalSpaceBounds(MinMaxAABB& out)
{
    const int boneCount = int(m_Bones.size());
    SkinningTemporary temporary(std::size_t(boneCount) * 64, 16);
    Matrix4x4f* bones = temporary.As<Matrix4x4f>();
    return GetBoneMatricesWithBase(GetActualRootBone().GetWorldToLocalMatrix(), bones, boneCount) &&
           CalculateBoneBasedBounds(bones, out);
}

// ---- Baking -------------------------------------------------------------------------------------
void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* source = m_CachedMesh;
    if (source == nullptr)
        return;
    // Emptying the target's skin would free the influences being read.
    if (&target == source)
    {
        ErrorStringObject("BakeMesh needs a mesh other than the renderer's own.", GetInstanceID());
        return;
    }
    const PPtr<Transform> rootBone = m_RootBone;
    // With no root bone, PrepareSkin uses the renderer's own transform, so the baked vertices are
    // relative to that object. The saved value must be put back on each way out from here on.
    m_RootBone = PPtr<Transform>();
    SkinMeshInfo record;
    if (!PrepareSkin(record, source->GetAvailableChannels(), kSkinPrepareNoBuffer))
    {
        m_RootBone = rootBone;
        return;
    }
    // The render thread may still be reading the target, so the wait comes before its vertices are
    // resized.
    target.WaitOnRenderThreadUse();
    target.SetBoneWeights(nullptr, 0);
    target.ResizeVertices(source->GetVertexCount(), m_ChannelsInBuffer, source->GetStreamsLayout(),
                          source->GetChannelsLayout());
    VertexData& out = target.GetVertexData();
    // Read after ResizeVertices, which may move the data. The target takes the source's stream
    // layout, so the stride stored in the record fits the output too.
    record.outVertices = out.GetDataPtr() + out.GetStream(0).offset;
    if (out.GetDataPtr() != nullptr)
        SkinMesh(record);
    record.Release();

    // Stream 0 was just written by skinning, so copying it would bring back the bind pose. If the
    // buffer channels are positions, normals and one UV set, and stream 0 holds the first two,
    // only the UV set is copied.
    const std::uint32_t unskinned = m_ChannelsInBuffer & ~source->GetVertexData().GetStream(0).channelMask;
    CopyChannels(source->GetVertexCount(), unskinned, source->GetVertexData(), out);
    target.GetIndexBuffer() = source->GetIndexBuffer();
    target.GetSubMeshes() = source->GetSubMeshes();
    target.SetChannelsDirty(target.GetAvailableChannels(), true);

    const int boneCount = int(m_Bones.size());
    SkinningTemporary temporary(std::size_t(boneCount) * 64, 16);
    Matrix4x4f* bones = temporary.As<Matrix4x4f>();
    MinMaxAABB corners;
    // The same scale-free base as the baked vertices, so box and vertices share a space. If no
    // bounds can be computed, the target's are not set here.
    if (GetBoneMatricesWithBase(GetTransform().GetWorldToLocalMatrixNoScale(), bones, boneCount) &&
        CalculateBoneBasedBounds(bones, corners))
        target.SetBounds(AABB((corners.m_Min + corners.m_Max) * 0.5f, (corners.m_Max - corners.m_Min) * 0.5f));
    m_RootBone = rootBone;
}

// ---- Drawing ------------------------------------------------------------------------------------
void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetSkin().empty())
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning information.", GetInstanceID());
        return;
    }
    // After a successful main pass none of these normally holds and the buffer is drawn as it is.
    // Otherwise the renderer skins now, with the channels this draw asks for, and skips the draw
    // if that fails.
    if (m_SkinBeforeDraw || m_MeshChanged || m_VBO == nullptr || m_VBO->IsVertexBufferLost())
    {
        const std::uint32_t cloth = m_Cloth != nullptr ? (1u << kShaderChannelNormal) : 0u;
        if (!SkinToVBO(channels.GetSourceMap() | cloth))
            return;
    }
    if (m_VBO == nullptr)
        return;
    // Like every mesh draw, an index past the last submesh draws the last one.
    DrawMeshRaw(*m_VBO, *mesh, channels, subsetIndex);
}
