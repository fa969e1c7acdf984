#pragma once
// Rigidbody: makes its game object a simulated body. It owns one kit actor,
// in the main scene while its game object is active and in the inactive
// scene while it is not, so the body's state survives deactivation. The
// physics manager writes the actor's pose back into the transform after
// each fixed step; transform changes from outside are pushed into the actor.
//
// Sections: the animator's move record; the component; transfer.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsKit.h"
#include "Runtime/Utilities/LinkedList.h"

struct RigidbodyInterpolationInfo;

// ---- The animator's move record ("OnAnimatorMoveBuiltin") ------------------------
struct AnimatorMoveRecord
{
    Vector3f positionDelta;
    Quaternionf rotation;
    float gravityWeight;
    bool applied;
};

// ---- The component ------------------------------------------------------------------
class Rigidbody : public Component
{
    DECLARE_OBJECT_CLASS(Rigidbody, kRigidbodyClassID, Component)
public:
    enum Interpolation : std::uint8_t { kNoInterpolation = 0, kInterpolate = 1, kExtrapolate = 2 };
    enum : int { kMinimumMass = 0 };

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    DECLARE_OBJECT_SERIALIZE()

    void FinishLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SupportedMessagesDidChange(std::uint32_t mask) override;
    void Deactivate(int kind) override;

    // ---- The actor ----
    KitActor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }
    void Create(bool active);
    void ReleaseActor(bool reattach);
    // The kit objects were released under the body (physics clean-up).
    void ForgetActor();
    void SyncActorFromTransform();
    void UpdateDepthNode();
    void UpdateInterpolationEntry();
    void UpdateMassFromShapes();

    // ---- Reading the actor ----
    Vector3f GetVelocity() const;
    Vector3f GetAngularVelocity() const;
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    float GetMass() const;
    bool IsSleeping() const;

    // ---- Settings ----
    void SetMass(float mass);
    void SetUseGravity(bool use);
    void SetIsKinematic(bool kinematic);
    void SetCollisionDetectionMode(int mode);
    void SetRotation(const Quaternionf& rotation);
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    void SetConstraints(int constraints);
    void SetInterpolation(std::uint8_t mode);

    float GetStoredMass() const { return m_Mass; }
    float GetDrag() const { return m_Drag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    bool GetUseGravity() const { return m_UseGravity; }
    bool GetIsKinematic() const { return m_IsKinematic; }
    int GetConstraints() const { return m_Constraints; }
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    std::uint8_t GetInterpolation() const { return m_Interpolate; }
    bool GetKinematicMoved() const { return m_KinematicMoved; }
    RigidbodyInterpolationInfo* GetInterpolationInfo() const { return m_InterpolationInfo; }

    // ---- Forces ----
    void AddForce(const Vector3f& force, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);

    // ---- Messages ----
    void TransformChanged(int mask);
    void ApplyRootMotion(AnimatorMoveRecord& record);

    static void InitializeClass();

private:
    bool IsGameObjectActive() const;
    void KeepStoredValuesSound();

    ListNode<Rigidbody> m_DepthNode;
    ListNode<Rigidbody> m_ActorNode; // in the list of bodies that hold an actor
    KitActor* m_Actor = nullptr;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_InMainScene = false;
    bool m_UseGravity;
    bool m_IsKinematic;
    std::int32_t m_Constraints;
    std::int32_t m_CollisionDetection;
    std::int32_t m_AppliedCollisionDetection = 0;
    std::uint8_t m_Interpolate;
    bool m_KinematicMoved = false;
    RigidbodyInterpolationInfo* m_InterpolationInfo = nullptr;
};

DECLARE_CLASS_ENTRY(Rigidbody)

// Every body that holds an actor, so that physics clean-up can let go of them.
ListNode<Rigidbody>& GetRigidbodiesWithActors();

// ---- Transfer ----------------------------------------------------------------------
template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer("m_Mass", m_Mass);
    transfer.Transfer("m_Drag", m_Drag);
    transfer.Transfer("m_AngularDrag", m_AngularDrag);
    transfer.Transfer("m_UseGravity", m_UseGravity);
    transfer.Transfer("m_IsKinematic", m_IsKinematic);
    transfer.Transfer("m_Interpolate", m_Interpolate);
    transfer.Align();
    transfer.Transfer("m_Constraints", m_Constraints);
    transfer.Transfer("m_CollisionDetection", m_CollisionDetection);
}
