// MeshFilter: class, hand-over to the mesh renderer, transfers.
#include "Runtime/Filters/Mesh/MeshFilter.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Class --------------------------------------------------------------------------------------
namespace
{
void InitializeMeshFilterClass()
{
    // Both renames are needed for older data, one for the field's name and one for its type.
    RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterTypeRename("PPtr<LodMesh>", "PPtr<Mesh>");
    RegisterMessageCallback(MeshFilter::kClassID, kOnDidAddComponent,
                            &MessageMethodNoParameter<MeshFilter, &MeshFilter::AssignMeshToRenderer>,
                            Component::kClassID);
}

// Only a renderer of exactly the mesh renderer's class takes the filter's mesh.
MeshRenderer* FindMeshRenderer(const GameObject& gameObject)
{
    // The cast relies on the lookup matching the exact class. The result can be null, which both
    // callers check.
    return static_cast<MeshRenderer*>(FindComponentOfExactClass(gameObject, MeshRenderer::kClassID));
}
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(MeshFilter, kConcreteClass, &InitializeMeshFilterClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

// ---- Life cycle ---------------------------------------------------------------------------------
MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

MeshFilter::~MeshFilter() {}

void MeshFilter::FinishLoad(int mode)
{
    // The base class finishes first; by then m_Mesh holds its loaded value and can be handed over.
    Component::FinishLoad(mode);
    AssignMeshToRenderer();
}

// ---- Hand-over ----------------------------------------------------------------------------------
void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    // The mesh is kept even with no game object or renderer yet, so AssignMeshToRenderer can
    // deliver it later. Unlike that method, this one calls the renderer even if it already holds
    // the same mesh.
    m_Mesh = mesh;
    if (GameObject* gameObject = GetGameObjectPtr())
        if (MeshRenderer* renderer = FindMeshRenderer(*gameObject))
            renderer->SetSharedMesh(m_Mesh);
}

void MeshFilter::AssignMeshToRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    // A filter not attached to a game object has nobody to hand the mesh to.
    if (gameObject == nullptr)
        return;
    MeshRenderer* renderer = FindMeshRenderer(*gameObject);
    // This runs for every component added, so most calls may find nothing to change; the
    // comparison makes repeats harmless.
    if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
}
