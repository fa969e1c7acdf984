#pragma once
// PhysicsManager: the world settings of the physics kit (gravity, layer
// matrix, solver iterations, sleep and bounce thresholds) and the physics
// part of every frame: the pre-step, one kit step per fixed step with the
// pose write-back parents first, the zero-length step while time is frozen,
// interpolation after the fixed steps and the cloth pass. It also answers
// ray queries. The kit's objects live for the whole process (physics start
// at class initialisation, clean-up at engine clean-up).
//
// Sections: process-wide kit objects; ray hits; the manager; transfer.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/CollisionReports.h"
#include "Runtime/Dynamics/PhysicsKit.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Utilities/LinkedList.h"

class Collider;
class Rigidbody;

// ---- Process-wide kit objects ------------------------------------------------------
// Null before start-up, after clean-up, and when the kit did not start.
KitSDK* GetPhysicsKitSDK();
KitScene* GetDynamicsScene();
KitScene* GetInactiveScene();
// Sized at scene creation (1, or min(4 x processors, 32)); every entry null,
// as no cloth exists.
const std::vector<KitScene*>& GetClothScenes();

// ---- Ray hits ---------------------------------------------------------------------
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    std::uint32_t faceID;
    float distance;
    float barycentricU;
    float barycentricV;
    Collider* collider;
};

// One per interpolating rigidbody in the main scene, owned by it.
struct RigidbodyInterpolationInfo
{
    explicit RigidbodyInterpolationInfo(Rigidbody* owner) : node(this), body(owner) {}
    ListNode<RigidbodyInterpolationInfo> node;
    Vector3f position = Vector3f::zero;
    Quaternionf rotation = Quaternionf::identity();
    Rigidbody* body;
    // The pose was set from outside since the last fixed step.
    bool teleported = true;
};

// ---- The manager ------------------------------------------------------------------
class PhysicsManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PhysicsManager, kPhysicsManagerClassID, GlobalGameManager)
public:
    enum : int { kDepthListCount = 64, kLayerCount = 32 };

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    void FinishLoad(int mode) override;
    void CheckConsistency() override;

    // The player loop's and level loader's hooks.
    void PreFixedStep() override { ResetInterpolatedTransforms(); }
    void ClothUpdate() override { UpdateCloth(); }
    void FixedStep() override { FixedUpdate(); }
    void InterpolateStep() override { Interpolate(); }
    void ResetAfterUnload() override { RecreateSceneIfEmpty(); }
    bool RaycastAny(const Ray& ray, float distance, int groupMask) override;
    void ZeroTimeStep() override { SimulateZeroStep(); }

    void ResetInterpolatedTransforms();
    void UpdateCloth();
    void FixedUpdate();
    void Interpolate();
    void RecreateSceneIfEmpty();
    void SimulateZeroStep();

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask);
    bool RaycastTest(const Ray& ray, float maxDistance, std::uint32_t layerMask);

    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    // Existing trigger shapes keep what they were made with.
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }
    void SetTransformMessagesEnabled(bool enabled);
    const std::vector<std::uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    void SetLayerCollisionMatrix(const std::vector<std::uint32_t>& rows) { m_LayerCollisionMatrix = rows; }
    float GetSmoothedClothDeltaTime() const { return m_SmoothedClothDeltaTime; }

    void ApplyLayerCollisionMatrix();
    void ApplyDefaultMaterial();

    // The report callbacks on the main scene, bound to the record lists.
    void SetupReportCallbacks();
    void RemoveReportCallbacks();
    // What the last steps recorded and the dispatch has not sent yet.
    CollisionRecords& GetCollisionRecords() { return m_Records; }

    // depth = the transform's number of ancestors; 63 and more share the last list.
    void AddRigidbodyToDepthList(int depth, ListNode<Rigidbody>& node);
    ListNode<Rigidbody>& GetDepthList(int depth) { return m_DepthLists[depth]; }
    void AddInterpolationInfo(RigidbodyInterpolationInfo& info);

    static void InitializeClass();
    static void CleanupClass();

private:
    // What the five kit-held settings are written as, read from the kit.
    struct KitSettings
    {
        float bounceThreshold, sleepVelocity, sleepAngularVelocity, maxAngularVelocity, minPenetration;
    };
    KitSettings ReadKitSettings() const;
    void ReadKitSetting(int parameter, float value, bool squared, bool negated);
    void ReadSolverIterationCount(int count);

    Vector3f m_Gravity;
    bool m_RaycastsHitTriggers;
    bool m_TransformMessagesEnabled = true;
    PPtr<Object> m_DefaultMaterial;
    ListNode<RigidbodyInterpolationInfo> m_InterpolationList;
    float m_SmoothedClothDeltaTime = 0.0f;
    ListNode<Rigidbody> m_DepthLists[kDepthListCount];
    int m_SolverIterationCount;
    std::vector<std::uint32_t> m_LayerCollisionMatrix;
    std::vector<int> m_ColliderClasses;
    CollisionRecords m_Records;
};

DECLARE_CLASS_ENTRY(PhysicsManager)

PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();

// ---- Transfer ----------------------------------------------------------------------
template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Gravity", m_Gravity);
    transfer.Transfer("m_DefaultMaterial", m_DefaultMaterial);
    // The five kit values live in the kit only: written from it, handed to
    // it as they are read.
    KitSettings kit = ReadKitSettings();
    transfer.Transfer("m_BounceThreshold", kit.bounceThreshold);
    transfer.Transfer("m_SleepVelocity", kit.sleepVelocity);
    transfer.Transfer("m_SleepAngularVelocity", kit.sleepAngularVelocity);
    transfer.Transfer("m_MaxAngularVelocity", kit.maxAngularVelocity);
    transfer.Transfer("m_MinPenetrationForPenalty", kit.minPenetration);
    if (transfer.IsReading())
    {
        ReadKitSetting(kKitBounceThreshold, kit.bounceThreshold, false, true);
        ReadKitSetting(kKitDefaultSleepLinVelSquared, kit.sleepVelocity, true, false);
        ReadKitSetting(kKitDefaultSleepAngVelSquared, kit.sleepAngularVelocity, true, false);
        ReadKitSetting(kKitMaxAngularVelocity, kit.maxAngularVelocity, false, false);
        ReadKitSetting(kKitSkinWidth, kit.minPenetration, false, false);
    }
    int solverIterations = m_SolverIterationCount;
    transfer.Transfer("m_SolverIterationCount", solverIterations);
    if (transfer.IsReading())
        ReadSolverIterationCount(solverIterations);
    transfer.Transfer("m_RaycastsHitTriggers", m_RaycastsHitTriggers);
    transfer.Align();
    transfer.Transfer("m_LayerCollisionMatrix", m_LayerCollisionMatrix);
}
