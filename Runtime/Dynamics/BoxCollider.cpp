/*
 * Turns a stored centre and size into a kit box and keeps the two in step. A new size or world
 * scale goes through Create, which releases the old shape and builds another with
 * CreateShapeAndActor, while a new centre only moves the existing one. The inherited m_Shape tells
 * whether a kit shape exists; without one the setters just store their value, and the next Create
 * reads it.
 */
#include "Runtime/Dynamics/BoxCollider.h"

#include <cmath>

#include "Runtime/Dynamics/ColliderFit.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(BoxCollider, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)

namespace
{
// The hull's corners and faces (two triangles a face, outward).
const int kBoxTriangles[12][3] = {{0, 1, 3}, {0, 3, 2}, {3, 7, 6}, {3, 6, 2}, {1, 5, 7}, {1, 7, 3},
                                  {4, 6, 7}, {4, 7, 5}, {1, 0, 4}, {5, 1, 4}, {4, 0, 2}, {4, 2, 6}};
} // namespace

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(Vector3f::zero), m_Size(Vector3f::one)
{
}

BoxCollider::~BoxCollider() {}

void BoxCollider::Reset()
{
    Super::Reset();
    // Written directly rather than through the setters, so these two lines rebuild no shape.
    m_Center = Vector3f::zero;
    m_Size = Vector3f::one;
}

void BoxCollider::ResetWithContext()
{
    Super::ResetWithContext();
    if (GetGameObjectPtr() == nullptr)
        return;
    AABB bounds;
    if (CalculateColliderFitBounds(GetGameObject(), bounds))
    {
        // m_Extent is a half size, hence the doubling: extents (1, 2, 0.5) give the size (2, 4,
        // 1).
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetSize(Vector3f::one);
        SetCenter(Vector3f::zero);
    }
}

void BoxCollider::FinishLoad(int mode)
{
    if (m_Shape != nullptr)
    {
        // The loaded fields are passed back through their own setters, so a shape built from the
        // earlier values is rebuilt and re-posed.
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::FinishLoad(mode);
}

Vector3f BoxCollider::GetScaledHalfExtents() const
{
    Transform* transform = GetTransform();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::one;
    // A mirrored axis still gives a positive extent: size (1, 2, 1) under scale (-2, 1, 3) gives
    // (1, 1, 1.5).
    return Vector3f(std::fabs(m_Size.x * scale.x), std::fabs(m_Size.y * scale.y), std::fabs(m_Size.z * scale.z)) *
           0.5f;
}

void BoxCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeBox;
    // A negative stored size is damage, not a mirror: the kit refuses it.
    const bool negative = m_Size.x < 0.0f || m_Size.y < 0.0f || m_Size.z < 0.0f;
    // GetScaledHalfExtents would drop the sign, so a negative size skips it and reaches the
    // descriptor check as it is.
    desc.halfExtents = negative ? m_Size * 0.5f : GetScaledHalfExtents();
    CreateShapeAndActor(desc, true, ignoreRigidbody);
}

// The kit's shapes keep their dimensions: a new size is a new shape.
void BoxCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        Create(nullptr);
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // The mask has neither bit 8 nor bit 32, so the shape is moved without a rebuild or a new
    // search for a body.
    if (m_Shape != nullptr)
        TransformChanged(int(0x80000003u));
}

void BoxCollider::SetSize(const Vector3f& size)
{
    m_Size = size;
    if (m_Shape != nullptr)
    {
        Create(nullptr);
        UpdateAttachedMass();
    }
}

bool BoxCollider::ComputeLocalPose(const Transform& colliderTransform, const Transform& rigidbodyTransform,
                                   Vector3f& position, Quaternionf& rotation)
{
    return ComputeRelativePose(colliderTransform, rigidbodyTransform, m_Center, position, rotation);
}

void BoxCollider::TransformChanged(int mask)
{
    // This may rebuild the shape under another body, so it runs before RePose, which reads the
    // body from the shape.
    TransformChangedBase(mask);
    RePose(mask, true);
}

void BoxCollider::UpdateStaticPose() { SetStaticPoseAt(m_Center); }

bool BoxCollider::CreateCCDSkeleton(float shrink, CCDSkeleton& skeleton)
{
    const Vector3f a = GetScaledHalfExtents() * shrink;
    skeleton.vertices.clear();
    // The bits of i choose the signs, and kBoxTriangles relies on this order: corner 5 (bits 4 and
    // 1) is (-a.x, -a.y, a.z).
    for (int i = 0; i < 8; ++i)
        skeleton.vertices.push_back(
            Vector3f((i & 4) ? -a.x : a.x, (i & 2) ? a.y : -a.y, (i & 1) ? a.z : -a.z));
    skeleton.triangles.clear();
    for (const auto& triangle : kBoxTriangles)
        skeleton.triangles.insert(skeleton.triangles.end(), {std::uint32_t(triangle[0]), std::uint32_t(triangle[1]),
                                                             std::uint32_t(triangle[2])});
    return true;
}
