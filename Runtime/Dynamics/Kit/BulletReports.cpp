// What a step reports: the world's touching manifolds, compared with the
// last step's, become trigger reports (a pair of shapes of which one is a
// trigger: enter, stay, leave) and contact reports (a pair of owners: start
// of touch and touch, end of touch), the latter masked by the pair flags of
// the two owners' report groups.
#include "Runtime/Dynamics/Kit/BulletKitObjects.h"

#include <algorithm>

namespace
{
// Bullet keeps points a little apart from the surfaces (its breaking
// threshold); closer than this counts as touching, as the kit's skin does.
const btScalar kTouchDistance = 0.01f;

// The shape of an owner a manifold point names: a compound's child index,
// the one shape of a static owner.
BulletShape* ShapeOf(BulletShapeOwner& owner, int index)
{
    if (owner.ShapeCount() == 0)
        return nullptr;
    if (owner.OwnerIsStatic() || index < 0 || index >= owner.ShapeCount())
        return owner.ShapeAt(0);
    return owner.ShapeAt(index);
}

int ReportGroupOf(BulletShapeOwner& owner)
{
    if (KitActor* actor = owner.OwnerActor())
        return actor->GetGroup();
    return owner.ShapeCount() != 0 ? owner.ShapeAt(0)->GetReportGroup() : 0;
}

struct Touch
{
    BulletShapeOwner* a;
    BulletShapeOwner* b;
    KitContactPair pair;
};

template <class Pair>
bool Contains(const std::vector<Pair>& pairs, const Pair& pair)
{
    return std::find(pairs.begin(), pairs.end(), pair) != pairs.end();
}
} // namespace

void BulletScene::Report(float elapsed)
{
    std::vector<std::pair<BulletShape*, BulletShape*>> triggers;
    std::vector<Touch> touches;
    const int manifoldCount = m_Dispatcher.getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m)
    {
        btPersistentManifold* manifold = m_Dispatcher.getManifoldByIndexInternal(m);
        BulletShapeOwner* ownerA = static_cast<BulletShapeOwner*>(manifold->getBody0()->getUserPointer());
        BulletShapeOwner* ownerB = static_cast<BulletShapeOwner*>(manifold->getBody1()->getUserPointer());
        if (ownerA == nullptr || ownerB == nullptr)
            continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > kTouchDistance)
                continue;
            BulletShape* shapeA = ShapeOf(*ownerA, point.m_index0);
            BulletShape* shapeB = ShapeOf(*ownerB, point.m_index1);
            if (shapeA == nullptr || shapeB == nullptr)
                continue;
            if (shapeA->IsTrigger() || shapeB->IsTrigger())
            {
                const auto pair = shapeA->IsTrigger() ? std::make_pair(shapeA, shapeB) : std::make_pair(shapeB, shapeA);
                if (!Contains(triggers, pair))
                    triggers.push_back(pair);
                continue;
            }
            auto touch = std::find_if(touches.begin(), touches.end(),
                                      [&](const Touch& t) { return t.a == ownerA && t.b == ownerB; });
            if (touch == touches.end())
            {
                touches.push_back(Touch{ownerA, ownerB, KitContactPair()});
                touch = touches.end() - 1;
                touch->pair.actorA = ownerA->OwnerActor();
                touch->pair.actorB = ownerB->OwnerActor();
                touch->pair.shapeA = ownerA->ShapeAt(0);
                touch->pair.shapeB = ownerB->ShapeAt(0);
            }
            const btVector3 normal = point.m_normalWorldOnB;
            if (elapsed > 0.0f)
            {
                touch->pair.normalForce += FromBullet(normal * (point.getAppliedImpulse() / elapsed));
                touch->pair.frictionForce +=
                    FromBullet((point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) /
                               elapsed);
            }
            touch->pair.points.push_back(
                KitContactPoint{shapeA, shapeB, FromBullet(point.getPositionWorldOnB()), FromBullet(normal)});
        }
    }

    // Swapped in before the calls, so that a report handler that releases
    // shapes forgets them from the lists that stay.
    std::vector<std::pair<BulletShape*, BulletShape*>> lastTriggers;
    lastTriggers.swap(m_Triggers);
    m_Triggers = triggers;
    std::vector<std::pair<BulletShapeOwner*, BulletShapeOwner*>> lastContacts;
    lastContacts.swap(m_Contacts);
    for (const Touch& touch : touches)
        m_Contacts.push_back(std::make_pair(touch.a, touch.b));

    if (m_TriggerReport != nullptr)
    {
        for (const auto& pair : triggers)
            m_TriggerReport->onTrigger(*pair.first, *pair.second,
                                       Contains(lastTriggers, pair) ? kKitTriggerOnStay : kKitTriggerOnEnter);
        for (const auto& pair : lastTriggers)
            if (!Contains(triggers, pair))
                m_TriggerReport->onTrigger(*pair.first, *pair.second, kKitTriggerOnLeave);
    }
    if (m_ContactReport == nullptr)
        return;
    for (const Touch& touch : touches)
    {
        const std::uint32_t flags = GetActorGroupPairFlags(ReportGroupOf(*touch.a), ReportGroupOf(*touch.b));
        const bool started = !Contains(lastContacts, std::make_pair(touch.a, touch.b));
        const std::uint32_t events = (kKitNotifyOnTouch | (started ? kKitNotifyOnStartTouch : 0u)) & flags;
        if (events != 0)
            m_ContactReport->onContactNotify(touch.pair, events);
    }
    for (const auto& last : lastContacts)
    {
        if (Contains(m_Contacts, last))
            continue;
        const std::uint32_t flags = GetActorGroupPairFlags(ReportGroupOf(*last.first), ReportGroupOf(*last.second));
        if ((flags & kKitNotifyOnEndTouch) == 0)
            continue;
        KitContactPair pair;
        pair.actorA = last.first->OwnerActor();
        pair.actorB = last.second->OwnerActor();
        pair.shapeA = last.first->ShapeCount() != 0 ? last.first->ShapeAt(0) : nullptr;
        pair.shapeB = last.second->ShapeCount() != 0 ? last.second->ShapeAt(0) : nullptr;
        m_ContactReport->onContactNotify(pair, kKitNotifyOnEndTouch);
    }
}

void BulletScene::ForgetShape(const KitShape* shape)
{
    m_Triggers.erase(std::remove_if(m_Triggers.begin(), m_Triggers.end(),
                                    [&](const std::pair<BulletShape*, BulletShape*>& pair) {
                                        return pair.first == shape || pair.second == shape;
                                    }),
                     m_Triggers.end());
}

void BulletScene::ForgetOwner(const BulletShapeOwner* owner)
{
    for (int i = 0; i < owner->ShapeCount(); ++i)
        ForgetShape(owner->ShapeAt(i));
    m_Contacts.erase(std::remove_if(m_Contacts.begin(), m_Contacts.end(),
                                    [&](const std::pair<BulletShapeOwner*, BulletShapeOwner*>& pair) {
                                        return pair.first == owner || pair.second == owner;
                                    }),
                     m_Contacts.end());
}
