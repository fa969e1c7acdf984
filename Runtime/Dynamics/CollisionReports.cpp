// Sections: the kit's callbacks; the dispatch.
#include "Runtime/Dynamics/CollisionReports.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Rigidbody.h"

// ---- The kit's callbacks ------------------------------------------------------------------------
namespace
{
// The user data comes back from void*, so it must have been stored as exactly a Collider pointer;
// RigidbodyOf relies on the same for actors. A null shape or null user data gives null, which the
// dispatch accepts.
Collider* ColliderOf(const KitShape* shape)
{
    return shape != nullptr ? static_cast<Collider*>(shape->GetUserData()) : nullptr;
}

Rigidbody* RigidbodyOf(const KitActor* actor)
{
    return actor != nullptr ? static_cast<Rigidbody*>(actor->GetUserData()) : nullptr;
}

// A kinematic body moves by its targets, not by a velocity of its own.
Vector3f DynamicVelocityOf(const KitActor* actor)
{
    if (actor == nullptr || actor->ReadBodyFlag(kKitBodyKinematic))
        return Vector3f::zero;
    return actor->GetLinearVelocity();
}
} // namespace

void TriggerMessage::onTrigger(KitShape& triggerShape, KitShape& otherShape, std::uint32_t status)
{
    m_Records->push_back(TriggerRecord{status, ColliderOf(&triggerShape), ColliderOf(&otherShape)});
}

ContactRecord& CollisionRecords::AppendContact()
{
    // Slots past contactCount are reused before the vector grows: with 5 slots and a count of 2,
    // slot 2 is handed out and the count becomes 3. Growth can move the records, so the returned
    // reference holds only until the next call.
    if (contactCount == contacts.size())
        contacts.emplace_back();
    ContactRecord& record = contacts[contactCount++];
    std::vector<ContactPointRecord> points;
    points.swap(record.contacts);
    // Assigning a fresh record would also replace its point list and lose the allocation, so the
    // list is swapped out first and put back emptied.
    record = ContactRecord();
    points.clear();
    record.contacts.swap(points);
    return record;
}

void ContactMessage::onContactNotify(const KitContactPair& pair, std::uint32_t events)
{
    ContactRecord& record = m_Records->AppendContact();
    record.events = events;
    record.rigidbodyA = RigidbodyOf(pair.actorA);
    record.rigidbodyB = RigidbodyOf(pair.actorB);
    record.colliderA = ColliderOf(pair.shapeA);
    record.colliderB = ColliderOf(pair.shapeB);
    record.normalForce = pair.normalForce;
    record.frictionForce = pair.frictionForce;
    // A missing or kinematic actor counts as standing still: a dynamic A at (3, 0, 0) against a
    // kinematic B gives (3, 0, 0).
    record.relativeVelocity = DynamicVelocityOf(pair.actorA) - DynamicVelocityOf(pair.actorB);
    // Colliders are looked up for each point, not copied from the pair, so points of one pair can
    // name different shapes of a body.
    for (const KitContactPoint& point : pair.points)
        record.contacts.push_back(
            ContactPointRecord{ColliderOf(point.shapeA), ColliderOf(point.shapeB), point.point, point.normal});
}

// No joint class exists, so no joint carries an engine object.
bool BrokenJointMessage::onJointBreak(float breakingImpulse, void*)
{
    // The instance ID 0 makes DispatchBrokenJoint drop this record without a message.
    m_Records->push_back(BrokenJointRecord{breakingImpulse, 0});
    return true;
}

// ---- The dispatch -------------------------------------------------------------------------------
namespace
{
void SendTo(Component* target, const MessageIdentifier& message, MessageData& data)
{
    if (target != nullptr && target->GetGameObjectPtr() != nullptr)
        SendComponentMessage(target->GetGameObject(), message, data);
}

MessageData ColliderParameter(Collider* collider)
{
    MessageData data;
    data.type = kColliderClassID;
    // The cast to Object* comes before the integer, so a receiver has to turn the value back into
    // an Object* first.
    data.data = reinterpret_cast<intptr_t>(static_cast<Object*>(collider));
    return data;
}

const MessageIdentifier& TriggerMessageFor(std::uint32_t status)
{
    // The status is compared whole, not bit by bit; whatever is neither enter nor leave is sent as
    // stay.
    if (status == kKitTriggerOnEnter)
        return kOnTriggerEnter;
    if (status == kKitTriggerOnLeave)
        return kOnTriggerExit;
    return kOnTriggerStay;
}

void DispatchTrigger(const TriggerRecord& record)
{
    const MessageIdentifier& message = TriggerMessageFor(record.status);
    Collider* trigger = record.triggerCollider;
    Collider* other = record.otherCollider;
    MessageData withOther = ColliderParameter(other);
    MessageData withTrigger = ColliderParameter(trigger);
    SendTo(trigger, message, withOther);
    // The body is looked up now, not taken from the record, and stands in for its collider as the
    // receiver.
    Rigidbody* otherBody = other != nullptr ? other->GetRigidbody() : nullptr;
    SendTo(otherBody != nullptr ? static_cast<Component*>(otherBody) : other, message, withTrigger);
    // A body found here implies that other is not null. The collider is told as well only if it is
    // a trigger on another object than its body, so no object hears it twice.
    if (otherBody != nullptr && otherBody->GetGameObjectPtr() != other->GetGameObjectPtr() && other->GetIsTrigger())
        SendTo(other, message, withTrigger);
    Rigidbody* triggerBody = trigger != nullptr ? trigger->GetRigidbody() : nullptr;
    // With the trigger on a child of body A and a solid collider under body B, the child, B and
    // then A are told.
    if (triggerBody != nullptr && triggerBody->GetGameObjectPtr() != trigger->GetGameObjectPtr())
        SendTo(triggerBody, message, withOther);
}

void DispatchContact(ContactRecord& record)
{
    struct Event
    {
        std::uint32_t bit;
        const MessageIdentifier* message;
    };
    // A record can carry several bits, sent in this table's order: events of 10 (2 + 8) tell both
    // sides of the enter, then both of the stay.
    const Event events[] = {{kKitNotifyOnStartTouch, &kOnCollisionEnter},
                            {kKitNotifyOnEndTouch, &kOnCollisionExit},
                            {kKitNotifyOnTouch, &kOnCollisionStay}};
    Component* sideA = record.rigidbodyA != nullptr ? static_cast<Component*>(record.rigidbodyA) : record.colliderA;
    Component* sideB = record.rigidbodyB != nullptr ? static_cast<Component*>(record.rigidbodyB) : record.colliderB;
    for (const Event& event : events)
    {
        if ((record.events & event.bit) == 0)
            continue;
        MessageData data;
        data.type = kCollisionMessageParameter;
        // The message points at the record itself, so changing swapped between the two sends is
        // enough to tell each receiver which side it is.
        data.data = reinterpret_cast<intptr_t>(&record);
        record.swapped = 0;
        SendTo(sideA, *event.message, data);
        record.swapped = 1;
        SendTo(sideB, *event.message, data);
    }
}

void DispatchBrokenJoint(const BrokenJointRecord& record)
{
    if (record.jointInstanceID == 0)
        return;
    Component* joint = dynamic_cast<Component*>(Object::IDToPointer(record.jointInstanceID));
    if (joint == nullptr || joint->GetGameObjectPtr() == nullptr || !joint->GetGameObject().IsActive())
        return;
    MessageData data(record.breakingImpulse);
    SendComponentMessage(joint->GetGameObject(), kOnJointBreak, data);
}
} // namespace

void DispatchCollisionRecords(CollisionRecords& records)
{
    const bool wasDisabled = GetDisableImmediateDestruction();
    // The records hold plain pointers to colliders and bodies; an object destroyed at once by a
    // message handler would leave later records dangling. The former setting is put back at the
    // end.
    SetDisableImmediateDestruction(true);
    for (const TriggerRecord& record : records.triggers)
        DispatchTrigger(record);
    records.triggers.clear();
    for (std::size_t i = 0; i < records.contactCount; ++i)
        DispatchContact(records.contacts[i]);
    // Only the count is reset, since clearing the vector would free the point lists that
    // AppendContact reuses.
    records.contactCount = 0;
    for (const BrokenJointRecord& record : records.brokenJoints)
        DispatchBrokenJoint(record);
    records.brokenJoints.clear();
    SetDisableImmediateDestruction(wasDisabled);
}
