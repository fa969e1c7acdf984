// MeshRenderer: class, life cycle, transfers.
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- MeshRenderer -------------------------------------------------------------------------------
IMPLEMENT_OBJECT_CLASS(MeshRenderer, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}

MeshRenderer::~MeshRenderer() {}

// Draws nothing, because mesh renderers are drawn through RenderMultiple. Its walk calls Render
// only on renderers of other classes.
void MeshRenderer::Render(int, const ChannelAssigns&) {}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Setting the same mesh again leaves the bounds alone.
    if (mesh == m_Mesh)
        return;
    // Assigned before BoundsChanged, so that whatever reacts to the change already finds the new
    // mesh.
    m_Mesh = mesh;
    BoundsChanged();
}
