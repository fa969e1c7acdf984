/*
 * Keeps one kit sphere in step with a stored radius and centre. A change of radius or scale goes
 * through Create, which drops the old shape and builds a new one, while a change of centre or
 * transform only re-poses the shape that exists. The setters store their value even when there is
 * no shape, so the next Create picks it up. GetScaledRadius gives the size for the shape, the
 * bounds and the CCD skeleton alike.
 */
#include "Runtime/Dynamics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Dynamics/ColliderFit.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(SphereCollider, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)

namespace
{
const float kSmallestRadius = 1e-5f;
// An octahedron: the two poles and the four points of the equator.
const std::uint32_t kSphereTriangles[8][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1},
                                              {5, 2, 1}, {5, 3, 2}, {5, 4, 3}, {5, 1, 4}};
} // namespace

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Center(Vector3f::zero)
{
}

SphereCollider::~SphereCollider() {}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f::zero;
}

void SphereCollider::ResetWithContext()
{
    Super::ResetWithContext();
    if (GetGameObjectPtr() == nullptr)
        return;
    AABB bounds;
    if (CalculateColliderFitBounds(GetGameObject(), bounds))
    {
        // The largest half-extent becomes the radius: extents of 1, 2 and 0.5 give 2.
        SetRadius(std::max(bounds.m_Extent.x, std::max(bounds.m_Extent.y, bounds.m_Extent.z)));
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetCenter(Vector3f::zero);
    }
}

void SphereCollider::FinishLoad(int mode)
{
    // Loading has already written the fields, so storing them again is only a way to bring a live
    // shape up to date.
    if (m_Shape != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::FinishLoad(mode);
}

float SphereCollider::GetScaledRadius() const
{
    Transform* transform = GetTransform();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::one;
    // A sphere can't be stretched, so the largest axis wins and its sign is dropped: radius 0.5 at
    // scale (1, -3, 2) gives 1.5. A zero scale ends at the smallest radius.
    const float largest = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    const float radius = std::fabs(m_Radius * largest);
    // A NaN radius stays NaN, for the kit's check to refuse.
    return radius < kSmallestRadius ? kSmallestRadius : radius;
}

void SphereCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeSphere;
    // A negative stored radius is damage: the kit refuses it.
    desc.radius = m_Radius < 0.0f ? m_Radius : GetScaledRadius();
    CreateShapeAndActor(desc, true, ignoreRigidbody);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        Create(nullptr);
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape != nullptr)
    {
        // The mass update comes after the rebuild, so that it finds the new shape.
        Create(nullptr);
        UpdateAttachedMass();
    }
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // The centre affects the pose and not the size, so the shape is kept and moved.
    if (m_Shape != nullptr)
        TransformChanged(int(0x80000003u));
}

bool SphereCollider::ComputeLocalPose(const Transform& colliderTransform, const Transform& rigidbodyTransform,
                                      Vector3f& position, Quaternionf& rotation)
{
    return ComputeRelativePose(colliderTransform, rigidbodyTransform, m_Center, position, rotation);
}

void SphereCollider::TransformChanged(int mask)
{
    TransformChangedBase(mask);
    RePose(mask, true);
}

void SphereCollider::UpdateStaticPose() { SetStaticPoseAt(m_Center); }

AABB SphereCollider::GetBounds()
{
    Transform* transform = GetTransform();
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetBounds();
    // The box is a cube around the world-space centre; rotation does not alter its size.
    const float r = GetScaledRadius();
    return AABB(transform->TransformPoint(m_Center), Vector3f(r, r, r));
}

bool SphereCollider::CreateCCDSkeleton(float shrink, CCDSkeleton& skeleton)
{
    const float r = GetScaledRadius() * shrink;
    // The order matters: kSphereTriangles indexes these points, with 0 and 5 as the poles and 1 to
    // 4 around the equator.
    skeleton.vertices = {Vector3f(0, -r, 0), Vector3f(-r, 0, 0), Vector3f(0, 0, -r),
                         Vector3f(r, 0, 0),  Vector3f(0, 0, r),  Vector3f(0, r, 0)};
    // The caller's skeleton may hold old indices; after the loop it has exactly 24, three for each
    // face.
    skeleton.triangles.clear();
    for (const auto& triangle : kSphereTriangles)
        skeleton.triangles.insert(skeleton.triangles.end(), triangle, triangle + 3);
    return true;
}
