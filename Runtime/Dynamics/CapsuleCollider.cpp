/*
 * Builds a kit capsule from a radius, a total height, a direction and a centre, and keeps it in
 * step with the transform. The kit's capsule stands on its y axis, so each pose given to it is
 * multiplied by DirectionRotation. Dimensions pass through GetScaledRadius and GetScaledHeight,
 * which apply the world scale and take the caps off the height. A new radius, height or scale
 * rebuilds the shape through Create; a new centre only re-poses it.
 */
#include "Runtime/Dynamics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Dynamics/ColliderFit.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(CapsuleCollider, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

namespace
{
// Floor for the scaled radius and height, so a zero scale still gives positive dimensions.
const float kSmallest = 1e-5f;
// Two square pyramids on a square band: the caps' tips and two rings of four.
const std::uint32_t kCapsuleTriangles[16][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 5, 6}, {1, 6, 2},
                                                {2, 6, 7}, {2, 7, 3}, {3, 7, 8}, {3, 8, 4}, {4, 8, 5}, {4, 5, 1},
                                                {9, 6, 5}, {9, 7, 6}, {9, 8, 7}, {9, 5, 8}};

// The larger of the two scales wins, signs dropped: scale (2, 1, -3) gives 3. Without a transform
// the result is 1.
float Sideways(const Transform* transform)
{
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::one;
    return std::max(std::fabs(s.x), std::fabs(s.z));
}
} // namespace

// The last component is the real part. Direction 0 is a quarter turn about z, which lays y along
// x, and 2 a quarter turn about x, which lays y along z. Any other value gives a half turn about
// x; the capsule is the same either way up, so it stays on y.
Quaternionf CapsuleCollider::DirectionRotation(int direction)
{
    switch (direction)
    {
    case 0:
        return Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    case 2:
        return Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f);
    default:
        return Quaternionf(1.0f, 0.0f, 0.0f, -4.371139e-8f);
    }
}

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Height(1.0f), m_Direction(1), m_Center(Vector3f::zero)
{
}

CapsuleCollider::~CapsuleCollider() {}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f::zero;
}

void CapsuleCollider::ResetWithContext()
{
    Super::ResetWithContext();
    if (GetGameObjectPtr() == nullptr)
        return;
    AABB bounds;
    if (CalculateColliderFitBounds(GetGameObject(), bounds))
    {
        // Extents (1, 2, 0.5) give radius 1 and height 4. When the y extent is below the radius,
        // GetScaledHeight falls to its floor and the capsule is nearly a sphere.
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(bounds.m_Extent.y * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f::zero);
    }
}

void CapsuleCollider::FinishLoad(int mode)
{
    if (m_Shape != nullptr)
    {
        // If the kit refuses the loaded radius, m_Shape is null from here on and the later setters
        // only store. Super::FinishLoad then tries once more through EnsureShape when the collider
        // is active.
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        // Re-poses with the loaded direction as well, and the flag makes RePose update an attached
        // body's mass.
        TransformChanged(int(kForceRefresh));
    }
    Super::FinishLoad(mode);
}

float CapsuleCollider::GetScaledRadius() const
{
    const float radius = Sideways(GetTransform()) * m_Radius;
    return radius < kSmallest ? kSmallest : radius;
}

float CapsuleCollider::GetScaledHeight() const
{
    Transform* transform = GetTransform();
    const float sy = transform != nullptr ? transform->GetWorldScaleLossy().y : 1.0f;
    float length = std::fabs(m_Height * sy);
    length = length < kSmallest ? kSmallest : length;
    // The stored height includes both caps, the kit's does not. Height 2 at y scale 3 with radius
    // 0.5 and side scale 1 gives 6 - 1 = 5; the defaults give 1 - 1 = 0, which is raised to the
    // floor.
    const float height = length - 2.0f * Sideways(transform) * m_Radius;
    return height < kSmallest ? kSmallest : height;
}

void CapsuleCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeCapsule;
    // Negative stored dimensions are damage: the kit refuses them.
    desc.radius = m_Radius < 0.0f ? m_Radius : GetScaledRadius();
    // The scaled getters would hide a negative value: the radius would rise to the floor and fabs
    // would drop the height's sign.
    desc.height = m_Height < 0.0f ? m_Height : GetScaledHeight();
    CreateShapeAndActor(desc, true, ignoreRigidbody);
}

void CapsuleCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        Create(nullptr);
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Shape != nullptr)
    {
        Create(nullptr);
        UpdateAttachedMass();
    }
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    if (m_Shape != nullptr)
    {
        Create(nullptr);
        UpdateAttachedMass();
    }
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    // As the mask lacks bits 8 and 32, this neither rebuilds the shape nor looks for another body.
    if (m_Shape != nullptr)
        TransformChanged(int(0x80000003u));
}

bool CapsuleCollider::ComputeLocalPose(const Transform& colliderTransform, const Transform& rigidbodyTransform,
                                       Vector3f& position, Quaternionf& rotation)
{
    if (!ComputeRelativePose(colliderTransform, rigidbodyTransform, m_Center, position, rotation))
        return false;
    // Multiplied on the right, so the direction turn acts first, in the capsule's own frame, and
    // the collider's rotation after it.
    rotation = rotation * DirectionRotation(m_Direction);
    return true;
}

void CapsuleCollider::TransformChanged(int mask)
{
    TransformChangedBase(mask);
    RePose(mask, true);
}

void CapsuleCollider::UpdateStaticPose()
{
    Transform* transform = GetTransform();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    // SetStaticPoseAt would pass the transform's rotation alone and lose the direction turn.
    SetStaticPose(transform->TransformPoint(m_Center), transform->GetRotation() * DirectionRotation(m_Direction));
}

AABB CapsuleCollider::GetBounds()
{
    Transform* transform = GetTransform();
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetBounds();
    const Quaternionf rotation = transform->GetRotation() * DirectionRotation(m_Direction);
    const Vector3f centre = transform->TransformPoint(m_Center);
    const float r = GetScaledRadius();
    // Bounds are those of the segment between the caps' centres, grown by the radius on every
    // axis. Radius 0.5 with 1 between the centres, lying along x, gives extents (1, 0.5, 0.5). The
    // turn may point half along a negative axis, so the corners are sorted per component.
    const Vector3f half = RotateVectorByQuat(rotation, Vector3f(0.0f, GetScaledHeight() * 0.5f, 0.0f));
    const Vector3f top = centre + half, bottom = centre - half;
    const Vector3f low(std::min(top.x, bottom.x), std::min(top.y, bottom.y), std::min(top.z, bottom.z));
    const Vector3f high(std::max(top.x, bottom.x), std::max(top.y, bottom.y), std::max(top.z, bottom.z));
    return AABB((low + high) * 0.5f, (high - low) * 0.5f + Vector3f(r, r, r));
}

bool CapsuleCollider::CreateCCDSkeleton(float shrink, CCDSkeleton& skeleton)
{
    const float r = GetScaledRadius() * shrink;
    const float h = GetScaledHeight() * shrink;
    // Order matters to kCapsuleTriangles: 0 is the lower tip, 1 to 4 the lower ring, 5 to 8 the
    // upper ring, 9 the upper tip. h scales the whole distance between the caps' centres, so a
    // shrink of 0.5 puts the rings level with those centres. The direction turn is not applied
    // here.
    skeleton.vertices = {Vector3f(0, -(r + h), 0), Vector3f(-r, -h, 0), Vector3f(0, -h, -r), Vector3f(r, -h, 0),
                         Vector3f(0, -h, r),       Vector3f(-r, h, 0),  Vector3f(0, h, -r),  Vector3f(r, h, 0),
                         Vector3f(0, h, r),        Vector3f(0, r + h, 0)};
    skeleton.triangles.clear();
    for (const auto& triangle : kCapsuleTriangles)
        skeleton.triangles.insert(skeleton.triangles.end(), triangle, triangle + 3);
    return true;
}
