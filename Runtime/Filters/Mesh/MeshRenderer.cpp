// MeshRenderer. Sections: class and message handlers; life cycle; the mesh;
// the scaled copy; bounds; drawing one submesh. Batching is in MeshBatching.cpp.
#include "Runtime/Filters/Mesh/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/VertexBuffers/VBO.h"

// ---- Class and message handlers ----------------------------------------------------------------
namespace
{
// Scale matrices closer than this in every element keep the scaled copy.
const float kScaleCopyTolerance = 1e-5f;

// Passed to the class macro below as a callback. Each registration ties one message to a member
// through a wrapper made at compile time. OnTransformChanged alone takes a parameter, the int
// change mask, so its wrapper and its parameter kind differ from the other three.
void InitializeMeshRendererClass()
{
    RegisterMessageCallback(MeshRenderer::kClassID, kOnTransformChanged,
                            &MessageMethod<MeshRenderer, int, &MeshRenderer::OnTransformChanged>,
                            kIntMessageParameter);
    RegisterMessageCallback(MeshRenderer::kClassID, kOnDidModifyMeshBounds,
                            &MessageMethodNoParameter<MeshRenderer, &MeshRenderer::OnDidModifyMeshBounds>,
                            kNoMessageParameter);
    RegisterMessageCallback(MeshRenderer::kClassID, kOnDidModifyMeshDelete,
                            &MessageMethodNoParameter<MeshRenderer, &MeshRenderer::OnDidModifyMeshDelete>,
                            kNoMessageParameter);
    RegisterMessageCallback(MeshRenderer::kClassID, kOnDidModifyMesh,
                            &MessageMethodNoParameter<MeshRenderer, &MeshRenderer::OnDidModifyMesh>,
                            kNoMessageParameter);
}

// The test is written as "not less than", so a NaN in either matrix counts as different and leads
// to a rebuild. A difference of 0.000005 in an element passes, one of 0.00002 does not.
bool ScaleMatricesClose(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < kScaleCopyTolerance))
            return false;
    return true;
}
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(MeshRenderer, kConcreteClass, &InitializeMeshRendererClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)

// ---- Life cycle ---------------------------------------------------------------------------------
MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_MeshUsersNode(this), m_CachedMesh(nullptr), m_ScaledMesh(nullptr),
      m_ScaleDirty(true), m_MeshDirty(false)
{
}

MeshRenderer::~MeshRenderer()
{
    // Does nothing if Deactivate has already freed the copy, because FreeScaledMesh leaves the
    // pointer null.
    FreeScaledMesh();
    // The node is a member of this object, so it must leave the mesh's user list before the memory
    // goes, or the list would link to a dead renderer.
    m_MeshUsersNode.RemoveFromList();
}

void MeshRenderer::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Transfer does not carry m_Mesh, so this resolves whatever SetSharedMesh has stored by now.
    // With no mesh set, both pointers are null and the call returns early.
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(int operation)
{
    Super::Deactivate(operation);
    FreeScaledMesh();
}

// ---- The mesh -----------------------------------------------------------------------------------
void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.GetInstanceID() != 0 ? m_Mesh.Resolve() : nullptr;
    // With the same mesh, the subset indices, the scaled copy and the place in the user list all
    // stay as they are.
    if (mesh == m_CachedMesh)
        return;
    // A renderer that was part of a static batch stops using the batch's submeshes.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    // Both flags are needed: m_ScaleDirty gets GetRenderMesh past its early return, and
    // m_MeshDirty stops it from reusing a copy of the old mesh whose scale happens to match.
    m_ScaleDirty = true;
    m_MeshDirty = true;
    m_CachedMesh = mesh;
    TransformChanged();
    // One node serves for whichever mesh is current, so it leaves the old mesh's list before it
    // joins the new one.
    m_MeshUsersNode.RemoveFromList();
    if (mesh != nullptr)
        ListNode<Object>::InsertBefore(mesh->GetObjectUsers(), m_MeshUsersNode);
}

int MeshRenderer::GetStaticBatchIndex() const
{
    if (m_CachedMesh == nullptr || !IsPartOfStaticBatch())
        return 0;
    // Renderers that draw submeshes of the same combined mesh get the same number here.
    return m_CachedMesh->GetInstanceID();
}

void MeshRenderer::OnTransformChanged(int changeMask)
{
    // Moving or rotating leaves the baked scale valid, so only a scale change makes GetRenderMesh
    // look at the copy again.
    if ((changeMask & kScaleChanged) != 0)
        m_ScaleDirty = true;
    TransformChanged();
}

void MeshRenderer::OnDidModifyMeshBounds() { TransformChanged(); }

void MeshRenderer::OnDidModifyMeshDelete()
{
    // The mesh's list goes with the mesh; the node leaves it now.
    m_MeshUsersNode.RemoveFromList();
    // GetRenderMesh tests this pointer first, so a scaled copy that still exists is not drawn once
    // the source mesh is gone.
    m_CachedMesh = nullptr;
}

void MeshRenderer::OnDidModifyMesh()
{
    m_MeshDirty = true;
    // The scale itself has not changed, but without this flag GetRenderMesh would return the old
    // copy before it looked at m_MeshDirty.
    m_ScaleDirty = true;
    TransformChanged();
}

// ---- The scaled copy ------------------------------------------------------------------------------
Mesh* MeshRenderer::GetScaledMesh() const { return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : nullptr; }

void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMesh == nullptr)
        return;
    // The mesh is an engine object of its own and goes first, while the record still holds the
    // pointer to it.
    DestroyEngineObject(m_ScaledMesh->mesh);
    delete m_ScaledMesh;
    m_ScaledMesh = nullptr;
}

Mesh* MeshRenderer::GetRenderMesh()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // A batched renderer returns here with m_ScaleDirty still set, so the scale is examined on the
    // first call after it leaves the batch.
    if (!m_ScaleDirty || IsPartOfStaticBatch())
        return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : m_CachedMesh;

    // Later calls take the early return above until a message or a new mesh sets the flag again.
    m_ScaleDirty = false;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? ::GetTransform(*gameObject) : nullptr;
    Matrix4x4f world, scale;
    float uniformScale = 1.0f;
    // Without a game object or transform the type is 0, which leads to the cached mesh at the end.
    const int type = transform != nullptr ? transform->CalculateTransformMatrixSplitScale(world, scale, uniformScale) : 0;
    if ((type & kNonUniformScaleTransform) != 0 && m_CachedMesh->GetVertexData().GetDataPtr() != nullptr)
    {
        // The comparison is with the scale baked into the copy, not the last one seen, so small
        // changes add up. If an element grows by 0.000004 at a time, two steps (0.000008) keep the
        // copy and the third (0.000012) rebuilds it.
        if (m_ScaledMesh != nullptr && !m_MeshDirty && ScaleMatricesClose(m_ScaledMesh->scale, scale))
            return m_ScaledMesh->mesh;
        if (m_ScaledMesh == nullptr)
        {
            Mesh* copy = static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemGeometry, kCreateAndRegister));
            if (copy == nullptr)
                return m_CachedMesh;
            copy->Reset();
            copy->FinishLoad(4);
            copy->SetHideFlags(kScaledMeshHideFlags);
            m_ScaledMesh = new ScaledMeshCopy{scale, copy};
        }
        m_MeshDirty = false;
        m_ScaledMesh->scale = scale;
        // The source is the unscaled cached mesh each time, so successive scales do not multiply
        // together. An existing copy is refilled in place, not created again.
        m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
        return m_ScaledMesh->mesh;
    }
    FreeScaledMesh();
    // The flag can be cleared with no copy left, since a copy made later is filled from the cached
    // mesh anyway.
    m_MeshDirty = false;
    return m_CachedMesh;
}

// ---- Bounds ---------------------------------------------------------------------------------------
// The bounds come from the cached mesh, never the scaled copy: the transform
// info applies the scale itself.
void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
        return;
    }
    if (!IsPartOfStaticBatch())
    {
        m_LocalAABB = m_CachedMesh->GetLocalAABB();
        return;
    }
    const int materialCount = GetMaterialCount();
    if (materialCount == 1)
    {
        // A single submesh's box is taken as it is, without going through corners and back.
        const SubMesh* subMesh = GetClampedSubMesh(*m_CachedMesh, GetSubsetIndex(0));
        m_LocalAABB = subMesh != nullptr ? subMesh->localAABB : AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
        return;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    // The corners start inside out, so the first submesh replaces both, whatever its position.
    Vector3f minimum(infinity, infinity, infinity);
    Vector3f maximum(-infinity, -infinity, -infinity);
    bool any = false;
    for (int material = 0; material < materialCount; ++material)
    {
        // Stored subset indices are clamped as the draw clamps them.
        const SubMesh* subMesh = GetClampedSubMesh(*m_CachedMesh, GetSubsetIndex(material));
        if (subMesh == nullptr)
            continue;
        const Vector3f low = subMesh->localAABB.GetMin(), high = subMesh->localAABB.GetMax();
        minimum = Vector3f(std::min(minimum.x, low.x), std::min(minimum.y, low.y), std::min(minimum.z, low.z));
        maximum = Vector3f(std::max(maximum.x, high.x), std::max(maximum.y, high.y), std::max(maximum.z, high.z));
        any = true;
    }
    // No material (or no submesh) gives an empty box, not infinite corners.
    if (!any)
    {
        m_LocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
        return;
    }
    // Corners become centre and half size: x from -1 to 3 gives centre 1 and extent 2.
    m_LocalAABB = AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
}

// ---- Drawing one submesh ----------------------------------------------------------------------------
void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    // May build, refill or free the scaled copy in the middle of drawing.
    Mesh* mesh = GetRenderMesh();
    if (mesh == nullptr)
        return;
    DrawMesh(channels, *mesh, subsetIndex);
}

const SubMesh* GetClampedSubMesh(const Mesh& mesh, int subsetIndex)
{
    const Mesh::SubMeshes& subMeshes = mesh.GetSubMeshes();
    // Must come before the subtraction below: with size 0, the unsigned size() - 1 would wrap to a
    // huge number and the clamp would let any index through.
    if (subMeshes.empty())
        return nullptr;
    const std::size_t last = subMeshes.size() - 1;
    // Unsigned: a negative index also selects the last submesh.
    const std::size_t index = std::min<std::size_t>(static_cast<std::uint32_t>(subsetIndex), last);
    return &subMeshes[index];
}

void DrawMesh(const ChannelAssigns& channels, Mesh& mesh, int subsetIndex)
{
    // Nothing is drawn when the mesh gives no buffer for these channels.
    if (VBO* vbo = mesh.GetSharedVBO(channels.GetSourceMap()))
        DrawMeshRaw(*vbo, mesh, channels, subsetIndex);
}

void DrawMeshRaw(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subsetIndex)
{
    const SubMesh* subMesh = GetClampedSubMesh(mesh, subsetIndex);
    // A topology from a damaged file is no primitive type at all: the
    // sub-mesh draws nothing (converting the value would already be wrong).
    if (subMesh == nullptr || !IsKnownTopology(subMesh->topology))
        return;
    // The index range starts at a byte offset but is measured as a count of indices. The vertex
    // range is passed along with it.
    vbo.DrawVBO(channels, subMesh->firstByte, subMesh->indexCount, GfxPrimitiveType(subMesh->topology),
                subMesh->firstVertex, subMesh->vertexCount);
}
