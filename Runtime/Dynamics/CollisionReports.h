#pragma once
// What a fixed step's touches become: the kit's report callbacks only
// record trigger overlaps, contacts and broken joints; after the step, once
// every transform holds its new pose, the records are sent as messages
// ("OnTriggerEnter", "OnCollisionStay", "OnJointBreak", ...) to the game
// objects involved.
//
// Sections: records; the kit's callbacks; the dispatch.

#include <cstdint>
#include <vector>

#include "Runtime/Dynamics/PhysicsKit.h"

class Collider;
class Rigidbody;

// ---- Records --------------------------------------------------------------------------------
struct TriggerRecord
{
    std::uint32_t status; // 1 enter, 2 leave, 4 stay
    Collider* triggerCollider;
    Collider* otherCollider;
};

struct ContactPointRecord
{
    Collider* thisCollider;
    Collider* otherCollider;
    Vector3f point;
    Vector3f normal;
};

// What a collision message carries (kCollisionMessageParameter).
struct ContactRecord
{
    std::uint32_t events = 0; // 2 start of touch, 4 end of touch, 8 touch
    // 0 while side A is told, 1 while side B is.
    std::uint8_t swapped = 0;
    Rigidbody* rigidbodyA = nullptr;
    Rigidbody* rigidbodyB = nullptr;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    Vector3f normalForce = Vector3f::zero;
    Vector3f frictionForce = Vector3f::zero;
    // A's linear velocity less B's (0 for a body that is not dynamic).
    Vector3f relativeVelocity = Vector3f::zero;
    std::vector<ContactPointRecord> contacts;
};

struct BrokenJointRecord
{
    float breakingImpulse;
    std::int32_t jointInstanceID; // 0 when the kit joint had no engine object
};

struct CollisionRecords
{
    std::vector<TriggerRecord> triggers;
    // The first contactCount are the pending records; the ones after keep
    // their point lists' storage for the next steps.
    std::vector<ContactRecord> contacts;
    std::size_t contactCount = 0;
    std::vector<BrokenJointRecord> brokenJoints;

    // A fresh record at the end of the pending ones.
    ContactRecord& AppendContact();
};

// ---- The kit's callbacks ------------------------------------------------------------------------
class TriggerMessage : public KitTriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& records) : m_Records(&records) {}
    void onTrigger(KitShape& triggerShape, KitShape& otherShape, std::uint32_t status) override;

private:
    std::vector<TriggerRecord>* m_Records;
};

class ContactMessage : public KitContactReport
{
public:
    explicit ContactMessage(CollisionRecords& records) : m_Records(&records) {}
    void onContactNotify(const KitContactPair& pair, std::uint32_t events) override;

private:
    CollisionRecords* m_Records;
};

class BrokenJointMessage : public KitUserNotify
{
public:
    explicit BrokenJointMessage(std::vector<BrokenJointRecord>& records) : m_Records(&records) {}
    bool onJointBreak(float breakingImpulse, void* joint) override;

private:
    std::vector<BrokenJointRecord>* m_Records;
};

// ---- The dispatch -------------------------------------------------------------------------------
// Sends every record as its messages, in the kit's order, triggers first,
// and empties the lists; immediate destruction is held off meanwhile.
void DispatchCollisionRecords(CollisionRecords& records);
