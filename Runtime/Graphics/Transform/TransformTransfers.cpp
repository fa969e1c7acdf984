// The four transfer kinds of Transform, from its one Transfer routine.
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Meta flag of the local pose fields.
const uint32_t kPoseFieldMetaFlags = 2048;
const uint32_t kChildrenMetaFlags = 0x10041;
const uint32_t kFatherMetaFlags = 0x10001;
}

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_LocalRotation", m_LocalRotation, kPoseFieldMetaFlags);
    transfer.Transfer("m_LocalPosition", m_LocalPosition, kPoseFieldMetaFlags);
    transfer.Transfer("m_LocalScale", m_LocalScale, kPoseFieldMetaFlags);
    if (transfer.IsReading())
        RecalculateScaleKind();

    // Skipped under the same copy flag as the component links: a copied object
    // must not take over links that the hierarchy on the other side does not
    // list.
    if ((transfer.GetFlags() & kPerformObjectCopy) != 0)
        return;
    if (transfer.IsReading())
    {
        // The read list is sized exactly to its length.
        TransformComList().swap(m_Children);
    }
    transfer.Transfer("m_Children", m_Children, kChildrenMetaFlags);
    transfer.Transfer("m_Father", m_Father, kFatherMetaFlags);
}

IMPLEMENT_OBJECT_SERIALIZE(Transform)
