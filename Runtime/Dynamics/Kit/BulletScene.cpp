// Kit scenes: a Bullet discrete dynamics world with our layer filter, its
// actors and static shapes, and the scene queries, which walk the shapes
// themselves so that each shape's own group decides.
#include "Runtime/Dynamics/Kit/BulletKitObjects.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

BulletScene::BulletScene(const BulletSDK& sdk, const KitSceneDesc& desc)
    : m_SDK(sdk), m_Dispatcher(&m_Configuration), m_Filter(*this)
{
    m_World.reset(new btDiscreteDynamicsWorld(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration));
    m_World->getPairCache()->setOverlapFilterCallback(&m_Filter);
    m_World->setGravity(ToBullet(desc.gravity));
    std::fill(std::begin(m_CollisionRows), std::end(m_CollisionRows), 0xFFFFFFFFu);
}

BulletScene::~BulletScene()
{
    m_Triggers.clear();
    m_LastTriggers.clear();
    m_Contacts.clear();
    m_LastContacts.clear();
    m_TouchCount = 0;
    m_Actors.clear();
    for (auto& shape : m_StaticShapes)
        m_World->removeCollisionObject(&shape->GetObject());
    m_StaticShapes.clear();
    m_World.reset();
}

KitActor* BulletScene::CreateActor(const KitBodyDesc& body, const Vector3f& position, const Quaternionf& rotation,
                                   void* userData)
{
    m_Actors.emplace_back(new BulletActor(*this, body, position, rotation, userData));
    return m_Actors.back().get();
}

void BulletScene::ReleaseActor(KitActor* actor)
{
    for (auto it = m_Actors.begin(); it != m_Actors.end(); ++it)
        if (it->get() == actor)
        {
            m_Actors.erase(it);
            return;
        }
}

KitShape* BulletScene::CreateStaticShape(const KitShapeDesc& desc, const Vector3f& position,
                                         const Quaternionf& rotation)
{
    m_StaticShapes.emplace_back(new BulletStaticShape(desc, position, rotation));
    m_StaticShapes.back()->SetWorld(m_World.get());
    m_World->addCollisionObject(&m_StaticShapes.back()->GetObject(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    return m_StaticShapes.back()->ShapeAt(0);
}

void BulletScene::ReleaseStaticShape(KitShape* shape)
{
    for (auto it = m_StaticShapes.begin(); it != m_StaticShapes.end(); ++it)
        if ((*it)->ShapeAt(0) == shape)
        {
            ForgetOwner(it->get());
            m_World->removeCollisionObject(&(*it)->GetObject());
            m_StaticShapes.erase(it);
            return;
        }
}

// The world hands its gravity only to awake bodies; every body that uses
// gravity takes it here, asleep or not.
void BulletScene::SetGravity(const Vector3f& gravity)
{
    m_World->setGravity(ToBullet(gravity));
    for (auto& actor : m_Actors)
        if (!actor->ReadBodyFlag(kKitBodyDisableGravity) && !actor->ReadBodyFlag(kKitBodyKinematic))
            actor->GetBody().setGravity(ToBullet(gravity));
}

Vector3f BulletScene::GetGravity() const { return FromBullet(m_World->getGravity()); }

// Bullet asks about each child of a compound through process-wide hooks;
// they answer for the scene being stepped (steps run on the main thread).
namespace
{
const BulletScene* gSteppingScene = nullptr;

bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    return gSteppingScene == nullptr || gSteppingScene->GroupsCollide(shape0->getUserIndex(), shape1->getUserIndex());
}
} // namespace

void BulletScene::Simulate(float elapsed)
{
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    gSteppingScene = this;
    if (elapsed > 0.0f)
        // No sub-steps: one step of exactly the elapsed time.
    {
        m_World->stepSimulation(elapsed, 0);
        Report(elapsed);
    }
    else
    {
        // A zero-length step: bounds and pairs catch up, nothing moves.
        m_World->updateAabbs();
        m_World->computeOverlappingPairs();
    }
    gSteppingScene = nullptr;
}

// ---- Group filters ----
void BulletScene::SetGroupCollisionFlag(int group1, int group2, bool collide)
{
    const int a = group1 & 31;
    const int b = group2 & 31;
    if (collide)
    {
        m_CollisionRows[a] |= 1u << b;
        m_CollisionRows[b] |= 1u << a;
    }
    else
    {
        m_CollisionRows[a] &= ~(1u << b);
        m_CollisionRows[b] &= ~(1u << a);
    }
}

bool BulletScene::GetGroupCollisionFlag(int group1, int group2) const { return GroupsCollide(group1, group2); }

bool BulletScene::GroupsCollide(int group1, int group2) const
{
    return ((m_CollisionRows[group1 & 31] >> (group2 & 31)) & 1u) != 0;
}

void BulletScene::SetActorGroupPairFlags(int group1, int group2, std::uint32_t flags)
{
    m_PairFlags[group1 & 31][group2 & 31] = flags;
    m_PairFlags[group2 & 31][group1 & 31] = flags;
}

std::uint32_t BulletScene::GetActorGroupPairFlags(int group1, int group2) const
{
    return m_PairFlags[group1 & 31][group2 & 31];
}

// Two objects meet when some group of one collides with some group of the
// other; which of their shapes meet is decided child by child below.
bool BulletScene::GroupSetsCollide(std::uint32_t groups1, std::uint32_t groups2) const
{
    for (int i = 0; i < 32; ++i)
        if (((groups1 >> i) & 1u) != 0 && (m_CollisionRows[i] & groups2) != 0)
            return true;
    return false;
}

bool BulletScene::GroupFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
        return false;
    const btCollisionObject* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const btCollisionObject* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return m_Scene.GroupSetsCollide(std::uint32_t(a->getUserIndex()), std::uint32_t(b->getUserIndex()));
}


// ---- Queries ----
float BulletScene::ClipToWorld(const Vector3f& origin, float maxDistance) const
{
    if (m_World->getNumCollisionObjects() == 0)
        return 0.0f;
    // The broadphase's root box holds every object's box.
    btVector3 low, high;
    m_Broadphase.getBroadphaseAabb(low, high);
    // Every point of the world's box lies within the distance of its
    // farthest corner, so the clipped ray misses no shape.
    const btVector3 o = ToBullet(origin);
    const btVector3 far((std::fabs(low.x() - o.x()) > std::fabs(high.x() - o.x())) ? low.x() : high.x(),
                        (std::fabs(low.y() - o.y()) > std::fabs(high.y() - o.y())) ? low.y() : high.y(),
                        (std::fabs(low.z() - o.z()) > std::fabs(high.z() - o.z())) ? low.z() : high.z());
    const float reach = (far - o).length() + 1.0f;
    return std::isfinite(reach) ? std::min(maxDistance, reach) : 0.0f;
}

namespace
{
// Visits the objects whose broadphase boxes the ray crosses and casts
// against each of their shapes on its own, so that each shape's group (and
// its ray flag) decides, keeping the nearest hit.
class ShapeRayCallback : public btBroadphaseRayCallback
{
public:
    ShapeRayCallback(const Vector3f& origin, const Vector3f& direction, float distance, std::uint32_t groupMask,
                     bool stopAtFirst, KitRaycastHit& hit)
        : m_Origin(origin), m_Direction(direction), m_Distance(distance), m_GroupMask(groupMask),
          m_StopAtFirst(stopAtFirst), m_Hit(hit)
    {
        const btVector3 unit = ToBullet(direction);
        for (int i = 0; i < 3; ++i)
        {
            m_rayDirectionInverse[i] = unit[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
        }
        m_lambda_max = distance;
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        if (m_Found && m_StopAtFirst)
            return false;
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const BulletShapeOwner* owner = static_cast<const BulletShapeOwner*>(object->getUserPointer());
        for (int s = 0; owner != nullptr && s < owner->ShapeCount(); ++s)
        {
            const BulletShape* shape = owner->ShapeAt(s);
            if (((m_GroupMask >> shape->GetGroup()) & 1u) == 0 || !shape->IsRaycastable())
                continue;
            KitRaycastHit candidate;
            if (!shape->Raycast(m_Origin, m_Direction, m_Distance, candidate))
                continue;
            if (!m_Found || candidate.distance < m_Hit.distance)
                m_Hit = candidate;
            m_Found = true;
            if (m_StopAtFirst)
                return false;
        }
        return true;
    }

    bool Found() const { return m_Found; }

private:
    Vector3f m_Origin;
    Vector3f m_Direction;
    float m_Distance;
    std::uint32_t m_GroupMask;
    bool m_StopAtFirst;
    bool m_Found = false;
    KitRaycastHit& m_Hit;
};
} // namespace

bool BulletScene::CastRay(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                          std::uint32_t groupMask, bool stopAtFirst, KitRaycastHit& hit) const
{
    if (groupMask == 0 || !IsFinite(origin) || !IsFinite(direction) || !(maxDistance > 0.0f))
        return false;
    const float distance = ClipToWorld(origin, maxDistance);
    if (!(distance > 0.0f))
        return false;
    ShapeRayCallback callback(origin, direction, distance, groupMask, stopAtFirst, hit);
    // The broadphase keeps a stack of its own for ray walks; queries run on
    // the main thread only.
    const_cast<btDbvtBroadphase&>(m_Broadphase)
        .rayTest(ToBullet(origin), ToBullet(origin + direction * distance), callback);
    return callback.Found();
}

bool BulletScene::RaycastClosestShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                      std::uint32_t groupMask, KitRaycastHit& hit) const
{
    return CastRay(origin, direction, maxDistance, groupMask, false, hit);
}

bool BulletScene::RaycastAnyShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                  std::uint32_t groupMask) const
{
    KitRaycastHit hit;
    return CastRay(origin, direction, maxDistance, groupMask, true, hit);
}

int BulletScene::OverlapAABBShapes(const Vector3f& min, const Vector3f& max, bool staticOnly, int maxCount,
                                   KitShape** shapes, std::uint32_t groupMask) const
{
    int count = 0;
    const btCollisionObjectArray& objects = m_World->getCollisionObjectArray();
    for (int i = 0; i < objects.size() && count < maxCount; ++i)
    {
        const BulletShapeOwner* owner = static_cast<const BulletShapeOwner*>(objects[i]->getUserPointer());
        if (owner == nullptr || (staticOnly && !owner->OwnerIsStatic()))
            continue;
        for (int s = 0; s < owner->ShapeCount() && count < maxCount; ++s)
        {
            BulletShape* shape = owner->ShapeAt(s);
            if (((groupMask >> shape->GetGroup()) & 1u) == 0)
                continue;
            Vector3f low, high;
            shape->GetWorldBounds(low, high);
            if (low.x <= max.x && high.x >= min.x && low.y <= max.y && high.y >= min.y && low.z <= max.z &&
                high.z >= min.z)
                shapes[count++] = shape;
        }
    }
    return count;
}
