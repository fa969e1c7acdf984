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

// A dynamic body; not a static shape, nor a body moved only by its targets.
bool MovesByItself(BulletShapeOwner& owner)
{
    KitActor* actor = owner.OwnerActor();
    return actor != nullptr && !actor->ReadBodyFlag(kKitBodyKinematic);
}

} // namespace

void BulletScene::Report(float elapsed)
{
    m_LastTriggers.swap(m_Triggers);
    m_Triggers.clear();
    m_LastContacts.swap(m_Contacts);
    m_Contacts.clear();
    m_TouchCount = 0;
    const int manifoldCount = m_Dispatcher.getNumManifolds();
    // A manifold is one pair of shapes: no step has more pairs than manifolds.
    m_TriggerIndex.Reset(std::size_t(manifoldCount));
    m_ContactIndex.Reset(std::size_t(manifoldCount));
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
                const auto next = std::uint32_t(m_Triggers.size());
                if (m_TriggerIndex.Insert(pair.first, pair.second, next) == next)
                    m_Triggers.push_back(pair);
                continue;
            }
            // Static and kinematic shapes pair only for a kinematic body's triggers.
            if (!MovesByItself(*ownerA) && !MovesByItself(*ownerB))
                continue;
            const auto next = std::uint32_t(m_Contacts.size());
            const std::size_t at = m_ContactIndex.Insert(ownerA, ownerB, next);
            if (at == next)
            {
                m_Contacts.push_back(std::make_pair(ownerA, ownerB));
                if (m_TouchCount == m_Touches.size())
                    m_Touches.emplace_back();
                BulletTouch& touch = m_Touches[m_TouchCount++];
                touch.a = ownerA;
                touch.b = ownerB;
                touch.pair.actorA = ownerA->OwnerActor();
                touch.pair.actorB = ownerB->OwnerActor();
                touch.pair.shapeA = ownerA->ShapeAt(0);
                touch.pair.shapeB = ownerB->ShapeAt(0);
                touch.pair.normalForce = touch.pair.frictionForce = Vector3f::zero;
                touch.pair.points.clear();
            }
            KitContactPair& pair = m_Touches[at].pair;
            const btVector3 normal = point.m_normalWorldOnB;
            if (elapsed > 0.0f)
            {
                pair.normalForce += FromBullet(normal * (point.getAppliedImpulse() / elapsed));
                pair.frictionForce += FromBullet((point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                                  point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) /
                                                 elapsed);
            }
            pair.points.push_back(
                KitContactPoint{shapeA, shapeB, FromBullet(point.getPositionWorldOnB()), FromBullet(normal)});
        }
    }

    // The last step's pairs, to tell new touches from lasting ones and to
    // find the ones that ended.
    m_LastTriggerIndex.Reset(m_LastTriggers.size());
    for (std::size_t i = 0; i < m_LastTriggers.size(); ++i)
        m_LastTriggerIndex.Insert(m_LastTriggers[i].first, m_LastTriggers[i].second, std::uint32_t(i));
    m_LastContactIndex.Reset(m_LastContacts.size());
    for (std::size_t i = 0; i < m_LastContacts.size(); ++i)
        m_LastContactIndex.Insert(m_LastContacts[i].first, m_LastContacts[i].second, std::uint32_t(i));

    if (m_TriggerReport != nullptr)
    {
        for (const auto& pair : m_Triggers)
            m_TriggerReport->onTrigger(*pair.first, *pair.second,
                                       m_LastTriggerIndex.Find(pair.first, pair.second) != BulletPairIndex::kAbsent
                                           ? kKitTriggerOnStay
                                           : kKitTriggerOnEnter);
        for (const auto& pair : m_LastTriggers)
            if (m_TriggerIndex.Find(pair.first, pair.second) == BulletPairIndex::kAbsent)
                m_TriggerReport->onTrigger(*pair.first, *pair.second, kKitTriggerOnLeave);
    }
    if (m_ContactReport == nullptr)
        return;
    for (std::size_t i = 0; i < m_TouchCount; ++i)
    {
        const BulletTouch& touch = m_Touches[i];
        const std::uint32_t flags = GetActorGroupPairFlags(ReportGroupOf(*touch.a), ReportGroupOf(*touch.b));
        const bool started = m_LastContactIndex.Find(touch.a, touch.b) == BulletPairIndex::kAbsent;
        const std::uint32_t events = (kKitNotifyOnTouch | (started ? kKitNotifyOnStartTouch : 0u)) & flags;
        if (events != 0)
            m_ContactReport->onContactNotify(touch.pair, events);
    }
    for (const auto& last : m_LastContacts)
    {
        if (m_ContactIndex.Find(last.first, last.second) != BulletPairIndex::kAbsent)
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
    auto names = [&](const std::pair<BulletShape*, BulletShape*>& pair) {
        return pair.first == shape || pair.second == shape;
    };
    m_Triggers.erase(std::remove_if(m_Triggers.begin(), m_Triggers.end(), names), m_Triggers.end());
    m_LastTriggers.erase(std::remove_if(m_LastTriggers.begin(), m_LastTriggers.end(), names), m_LastTriggers.end());
}

void BulletScene::ForgetOwner(const BulletShapeOwner* owner)
{
    for (int i = 0; i < owner->ShapeCount(); ++i)
        ForgetShape(owner->ShapeAt(i));
    auto names = [&](const std::pair<BulletShapeOwner*, BulletShapeOwner*>& pair) {
        return pair.first == owner || pair.second == owner;
    };
    m_Contacts.erase(std::remove_if(m_Contacts.begin(), m_Contacts.end(), names), m_Contacts.end());
    m_LastContacts.erase(std::remove_if(m_LastContacts.begin(), m_LastContacts.end(), names), m_LastContacts.end());
    // A touch of this step's list is not reported again after a release.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_TouchCount; ++i)
        if (m_Touches[i].a != owner && m_Touches[i].b != owner)
            std::swap(m_Touches[kept++], m_Touches[i]);
    m_TouchCount = kept;
}
