// Kit shapes: a Bullet primitive or mesh shape at a local pose on its
// owner's collision object; bounds and ray casts against that one shape;
// the check of shape descriptions.
#include "Runtime/Dynamics/Kit/BulletKitObjects.h"

#include <cmath>

namespace
{
// The caller owns the returned shape. The mesh cases follow desc.mesh without a null test, so a
// description must pass IsValidKitShapeDesc first. A triangle shape keeps pointing at the mesh's
// triangles, so the kit mesh must outlive it.
btCollisionShape* MakeShape(const KitShapeDesc& desc)
{
    KitMesh* mesh = desc.mesh;
    switch (desc.type)
    {
    case kKitShapeConvexMesh:
        // The points are a flat list of coordinates, so 12 entries make 4 points, each three
        // scalars after the last.
        return new btConvexHullShape(mesh->points.data(), int(mesh->points.size() / 3), 3 * sizeof(btScalar));
    case kKitShapeTriangleMesh:
        return new btBvhTriangleMeshShape(mesh->triangles.get(), true);
    case kKitShapeSphere:
        return new btSphereShape(desc.radius);
    case kKitShapeCapsule:
        // Bullet measures a capsule's height between the centres of its end caps: radius 0.5 and
        // height 1 stand 2 units tall.
        return new btCapsuleShape(desc.radius, desc.height);
    case kKitShapeBox:
    default:
        return new btBoxShape(ToBullet(desc.halfExtents));
    }
}

bool IsFiniteQuaternion(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// NaN, infinity and negative values fail; zero passes.
bool IsSoundLength(float value) { return std::isfinite(value) && value >= 0.0f; }
} // namespace

bool IsValidKitShapeDesc(const KitShapeDesc& desc)
{
    if (!IsFinite(desc.localPosition) || !IsFiniteQuaternion(desc.localRotation))
        return false;
    switch (desc.type)
    {
    case kKitShapeBox:
        return IsSoundLength(desc.halfExtents.x) && IsSoundLength(desc.halfExtents.y) &&
               IsSoundLength(desc.halfExtents.z);
    case kKitShapeSphere:
        return IsSoundLength(desc.radius);
    case kKitShapeCapsule:
        return IsSoundLength(desc.radius) && IsSoundLength(desc.height);
    case kKitShapeConvexMesh:
        // Three coordinates are one point, the least accepted. The convex flag must agree with the
        // type, because MakeShape reads the points for one kind and the triangles for the other.
        return desc.mesh != nullptr && desc.mesh->convex && desc.mesh->points.size() >= 3;
    case kKitShapeTriangleMesh:
        return desc.mesh != nullptr && !desc.mesh->convex && desc.mesh->triangles != nullptr;
    }
    // A type outside the listed ones is refused here, while MakeShape would build a box for it.
    return false;
}

BulletShape::BulletShape(const KitShapeDesc& desc, btCollisionObject* owner, BulletShapeOwner* handle, bool isStatic)
    : m_Shape(MakeShape(desc)), m_Local(ToBullet(desc.localRotation), ToBullet(desc.localPosition)), m_Owner(owner),
      m_Handle(handle), m_Type(desc.type), m_Mesh(desc.mesh), m_Group(desc.group & 31), m_Trigger(desc.trigger),
      m_Raycastable(desc.raycastable), m_Smooth(desc.smoothSphereCollisions), m_Static(isStatic),
      m_UserData(desc.userData)
{
    // The child-pair filter of compounds reads the group from the shape.
    m_Shape->setUserIndex(m_Group);
}

BulletShape::~BulletShape()
{
    // Only the Bullet shape goes; the kit mesh stays for its owner to release.
    delete m_Shape;
}

// The mask keeps the group within 0 to 31, so 35 becomes 3. The new group must be stored before
// ShapeChanged, as a static owner rebuilds its filter bits from it.
void BulletShape::SetGroup(int group)
{
    m_Group = group & 31;
    m_Shape->setUserIndex(m_Group);
    m_Handle->ShapeChanged(*this);
}

// Ignored on static shapes, whose local pose was folded into their object at creation;
// SetGlobalPose moves those.
void BulletShape::SetLocalPose(const Vector3f& position, const Quaternionf& rotation)
{
    if (m_Static || !IsFinite(position) || !IsFiniteQuaternion(rotation))
        return;
    m_Local = btTransform(ToBullet(rotation), ToBullet(position));
    m_Handle->ShapeChanged(*this);
}

void BulletShape::SetGlobalPose(const Vector3f& position, const Quaternionf& rotation)
{
    if (!m_Static || !IsFinite(position) || !IsFiniteQuaternion(rotation))
        return;
    m_Owner->setWorldTransform(btTransform(ToBullet(rotation), ToBullet(position)));
    m_Handle->ShapeChanged(*this);
}

void BulletShape::GetWorldBounds(Vector3f& min, Vector3f& max) const
{
    btVector3 low, high;
    m_Shape->getAabb(GetWorldTransform(), low, high);
    min = FromBullet(low);
    max = FromBullet(high);
}

// Measures the box around the shape in its own frame, not the solid: a sphere of radius 1 gives 2
// * 2 * 2 = 8.
float BulletShape::GetVolume() const
{
    btVector3 low, high;
    m_Shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    return size.x() * size.y() * size.z();
}

// The direction must have unit length for hit.distance to come out in world units. On a miss, hit
// is left untouched.
bool BulletShape::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                          KitRaycastHit& hit) const
{
    if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance))
        return false;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * maxDistance);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btTransform fromTransform = btTransform::getIdentity();
    btTransform toTransform = btTransform::getIdentity();
    fromTransform.setOrigin(from);
    toTransform.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, m_Owner, m_Shape, GetWorldTransform(), result);
    if (!result.hasHit())
        return false;
    hit.point = FromBullet(result.m_hitPointWorld);
    btVector3 normal = result.m_hitNormalWorld;
    if (normal.length2() > 0.0f)
        normal.normalize();
    hit.normal = FromBullet(normal);
    // The fraction runs along the tested segment: 0.25 of a 40 unit ray is a distance of 10.
    hit.distance = result.m_closestHitFraction * maxDistance;
    hit.faceID = 0;
    hit.u = hit.v = 0.0f;
    hit.shape = const_cast<BulletShape*>(this);
    return true;
}

BulletStaticShape::BulletStaticShape(const KitShapeDesc& desc, const Vector3f& position, const Quaternionf& rotation)
{
    // The object sits at the shape's own world pose, so the shape's local
    // pose folds into it.
    const btTransform local(ToBullet(desc.localRotation), ToBullet(desc.localPosition));
    // The local pose applies first, then the world pose: unrotated, position (10, 0, 0) with local
    // (0, 2, 0) lands at (10, 2, 0).
    m_Object.setWorldTransform(btTransform(ToBullet(rotation), ToBullet(position)) * local);
    KitShapeDesc atOrigin = desc;
    atOrigin.localPosition = Vector3f::zero;
    atOrigin.localRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_Shape.reset(new BulletShape(atOrigin, &m_Object, this, true));
    m_Object.setCollisionShape(m_Shape->GetBulletShape());
    m_Object.setUserPointer(static_cast<BulletShapeOwner*>(this));
    // The object holds a set of group bits for the broadphase filter, while the shape holds the
    // plain index: group 3 is stored here as 8.
    m_Object.setUserIndex(int(1u << (desc.group & 31)));
    if (desc.trigger)
        m_Object.setCollisionFlags(m_Object.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

void BulletStaticShape::ShapeChanged(BulletShape& shape)
{
    m_Object.setUserIndex(int(1u << shape.GetGroup()));
    // The world recomputes a static object's bounds only when told.
    if (m_World != nullptr && m_Object.getBroadphaseHandle() != nullptr)
        m_World->updateSingleAabb(&m_Object);
}
