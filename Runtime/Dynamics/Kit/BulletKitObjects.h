#pragma once
// The Bullet kit's objects, shared by the files of this folder: a scene is a
// discrete dynamics world stepped once per Simulate; an actor a rigid body
// over a compound shape (an empty shape while it has no child); a static
// shape a collision object of its own. Collision objects carry their owner
// as user pointer and the groups of their shapes (one bit each) as user
// index; each Bullet shape carries its own group as user index.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "Runtime/Dynamics/Kit/BulletPairIndex.h"
#include "Runtime/Dynamics/PhysicsKit.h"

class BulletScene;
class BulletSDK;

inline btVector3 ToBullet(const Vector3f& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const Quaternionf& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3f FromBullet(const btVector3& v) { return Vector3f(v.x(), v.y(), v.z()); }
inline Quaternionf FromBullet(const btQuaternion& q) { return Quaternionf(q.x(), q.y(), q.z(), q.w()); }

// What a collision object's user pointer leads to: its shapes.
class BulletShapeOwner
{
public:
    virtual ~BulletShapeOwner() = default;
    virtual int ShapeCount() const = 0;
    virtual class BulletShape* ShapeAt(int index) const = 0;
    virtual bool OwnerIsStatic() const = 0;
    // A shape's group or local pose changed: the object's lists follow.
    virtual void ShapeChanged(class BulletShape& shape) = 0;
    // Null for a static shape's owner.
    virtual KitActor* OwnerActor() = 0;
};

// A cooked mesh: the hull's points (convex) or the welded vertices and
// their triangles. Shapes made from it build their Bullet shape over it.
class KitMesh
{
public:
    bool convex = false;
    std::vector<btScalar> points; // x, y, z per vertex
    std::vector<int> indices;     // three per triangle
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
};

class BulletShape : public KitShape
{
public:
    BulletShape(const KitShapeDesc& desc, btCollisionObject* owner, BulletShapeOwner* handle, bool isStatic);
    ~BulletShape() override;

    void* GetUserData() const override { return m_UserData; }
    int GetGroup() const override { return m_Group; }
    bool IsTrigger() const override { return m_Trigger; }
    bool IsStatic() const override { return m_Static; }
    void GetWorldBounds(Vector3f& min, Vector3f& max) const override;
    KitShapeType GetType() const override { return m_Type; }
    KitMesh* GetMesh() const override { return m_Mesh; }
    bool GetSmoothSphereCollisions() const override { return m_Smooth; }
    bool IsRaycastable() const override { return m_Raycastable; }
    KitActor* GetActor() const override { return m_Handle->OwnerActor(); }
    void SetGroup(int group) override;
    void SetLocalPose(const Vector3f& position, const Quaternionf& rotation) override;
    void SetGlobalPose(const Vector3f& position, const Quaternionf& rotation) override;
    void SetReportGroup(int group) override { m_ReportGroup = group; }
    int GetReportGroup() const override { return m_ReportGroup; }
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                 KitRaycastHit& hit) const override;

    BulletShapeOwner& GetOwnerHandle() const { return *m_Handle; }
    btCollisionShape* GetBulletShape() const { return m_Shape; }
    const btTransform& GetLocalTransform() const { return m_Local; }
    btTransform GetWorldTransform() const { return m_Owner->getWorldTransform() * m_Local; }
    float GetVolume() const;

private:
    btCollisionShape* m_Shape;
    btTransform m_Local;
    btCollisionObject* m_Owner;
    BulletShapeOwner* m_Handle;
    KitShapeType m_Type;
    KitMesh* m_Mesh;
    int m_Group;
    int m_ReportGroup = 0;
    bool m_Trigger;
    bool m_Raycastable;
    bool m_Smooth;
    bool m_Static;
    void* m_UserData;
};

class BulletStaticShape : public BulletShapeOwner
{
public:
    BulletStaticShape(const KitShapeDesc& desc, const Vector3f& position, const Quaternionf& rotation);
    int ShapeCount() const override { return 1; }
    BulletShape* ShapeAt(int) const override { return m_Shape.get(); }
    bool OwnerIsStatic() const override { return true; }
    void ShapeChanged(BulletShape& shape) override;
    KitActor* OwnerActor() override { return nullptr; }
    btCollisionObject& GetObject() { return m_Object; }
    void SetWorld(btCollisionWorld* world) { m_World = world; }

private:
    btCollisionObject m_Object;
    btCollisionWorld* m_World = nullptr;
    std::unique_ptr<BulletShape> m_Shape;
};

class BulletActor : public KitActor, public BulletShapeOwner
{
public:
    BulletActor(BulletScene& scene, const KitBodyDesc& desc, const Vector3f& position, const Quaternionf& rotation,
                void* userData);
    ~BulletActor() override;

    int ShapeCount() const override { return static_cast<int>(m_Shapes.size()); }
    BulletShape* ShapeAt(int index) const override { return m_Shapes[index].get(); }
    bool OwnerIsStatic() const override { return false; }
    void ShapeChanged(BulletShape& shape) override;
    KitActor* OwnerActor() override { return this; }

    void* GetUserData() const override { return m_UserData; }
    Vector3f GetGlobalPosition() const override;
    Quaternionf GetGlobalRotation() const override;
    void SetGlobalPosition(const Vector3f& position) override;
    void SetGlobalRotation(const Quaternionf& rotation) override;
    void MoveGlobalPosition(const Vector3f& position) override;
    void MoveGlobalRotation(const Quaternionf& rotation) override;
    Vector3f GetLinearVelocity() const override;
    void SetLinearVelocity(const Vector3f& velocity) override;
    Vector3f GetAngularVelocity() const override;
    void SetAngularVelocity(const Vector3f& velocity) override;
    void SetLinearDamping(float damping) override;
    void SetAngularDamping(float damping) override;
    float GetLinearDamping() const override { return m_LinearDamping; }
    float GetAngularDamping() const override { return m_AngularDamping; }
    float GetMass() const override { return m_Mass; }
    void SetMass(float mass) override;
    void SetMassSpaceInertia(const Vector3f& inertia) override;
    Vector3f GetMassSpaceInertia() const override { return m_Inertia; }
    void SetCMassOffsetLocalPosition(const Vector3f& offset) override;
    void UpdateMassFromShapes(float totalMass) override;
    Vector3f GetCMassGlobalPosition() const override;
    void RaiseBodyFlag(std::uint32_t flags) override;
    void ClearBodyFlag(std::uint32_t flags) override;
    bool ReadBodyFlag(std::uint32_t flag) const override { return (m_Flags & flag) != 0; }
    bool IsSleeping() const override;
    void WakeUp(float wakeCounter) override;
    void PutToSleep() override;
    void AddForce(const Vector3f& force, int mode) override;
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode) override;
    int GetShapeCount() const override { return ShapeCount(); }
    KitShape* GetShape(int index) const override { return m_Shapes[index].get(); }
    KitShape* CreateShape(const KitShapeDesc& desc) override;
    void ReleaseShape(KitShape* shape) override;
    void SetGroup(int group) override { m_ReportGroup = group; }
    int GetGroup() const override { return m_ReportGroup; }
    void SetSolverIterationCount(int count) override { m_SolverIterations = count; }
    void SaveBodyToDesc(KitBodyDesc& desc) const override;

    btRigidBody& GetBody() { return *m_Body; }

private:
    // Applies flags, mass and shape to the body; the body leaves the world
    // and comes back so that the world's lists and pairs follow.
    void Rebuild();
    void ApplyFlags();

    BulletScene& m_Scene;
    btEmptyShape m_EmptyShape;
    btCompoundShape m_Compound;
    std::unique_ptr<btRigidBody> m_Body;
    std::vector<std::unique_ptr<BulletShape>> m_Shapes;
    void* m_UserData;
    std::uint32_t m_Flags;
    float m_Mass;
    Vector3f m_Inertia = Vector3f::one;
    float m_LinearDamping;
    float m_AngularDamping;
    float m_SleepLinear;
    float m_SleepAngular;
    int m_ReportGroup = 0;
    int m_SolverIterations;
};

// Two owners touching during a step, with what the report hands over.
struct BulletTouch
{
    BulletShapeOwner* a = nullptr;
    BulletShapeOwner* b = nullptr;
    KitContactPair pair;
};

class BulletScene : public KitScene
{
public:
    BulletScene(const BulletSDK& sdk, const KitSceneDesc& desc);
    ~BulletScene() override;

    KitActor* CreateActor(const KitBodyDesc& body, const Vector3f& position, const Quaternionf& rotation,
                          void* userData) override;
    void ReleaseActor(KitActor* actor) override;
    KitShape* CreateStaticShape(const KitShapeDesc& desc, const Vector3f& position,
                                const Quaternionf& rotation) override;
    void ReleaseStaticShape(KitShape* shape) override;
    void SetGravity(const Vector3f& gravity) override;
    Vector3f GetGravity() const override;
    void Simulate(float elapsed) override;
    void FlushCaches() override {}
    void SetGroupCollisionFlag(int group1, int group2, bool collide) override;
    bool GetGroupCollisionFlag(int group1, int group2) const override;
    void SetActorGroupPairFlags(int group1, int group2, std::uint32_t flags) override;
    std::uint32_t GetActorGroupPairFlags(int group1, int group2) const override;
    int GetActorCount() const override { return static_cast<int>(m_Actors.size()); }
    int GetStaticShapeCount() const override { return static_cast<int>(m_StaticShapes.size()); }
    int GetJointCount() const override { return 0; }
    void SetUserTriggerReport(KitTriggerReport* report) override { m_TriggerReport = report; }
    KitTriggerReport* GetUserTriggerReport() const override { return m_TriggerReport; }
    void SetUserContactReport(KitContactReport* report) override { m_ContactReport = report; }
    KitContactReport* GetUserContactReport() const override { return m_ContactReport; }
    void SetUserNotify(KitUserNotify* notify) override { m_UserNotify = notify; }
    KitUserNotify* GetUserNotify() const override { return m_UserNotify; }
    // A shape or owner about to go: the touches it was part of are forgotten.
    void ForgetShape(const KitShape* shape);
    void ForgetOwner(const BulletShapeOwner* owner);
    bool RaycastClosestShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                             std::uint32_t groupMask, KitRaycastHit& hit) const override;
    bool RaycastAnyShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                         std::uint32_t groupMask) const override;
    int OverlapAABBShapes(const Vector3f& min, const Vector3f& max, bool staticOnly, int maxCount,
                          KitShape** shapes, std::uint32_t groupMask) const override;

    btDiscreteDynamicsWorld& GetWorld() { return *m_World; }
    const BulletSDK& GetSDK() const { return m_SDK; }
    bool GroupsCollide(int group1, int group2) const;
    bool GroupSetsCollide(std::uint32_t groups1, std::uint32_t groups2) const;

private:
    // The ray clipped to the world's bounds: an endless ray's far point
    // would overflow the kit's segment.
    float ClipToWorld(const Vector3f& origin, float maxDistance) const;
    // After a step: the touches of this step against the last one's, as
    // trigger and contact reports.
    void Report(float elapsed);
    bool CastRay(const Vector3f& origin, const Vector3f& direction, float maxDistance, std::uint32_t groupMask,
                 bool stopAtFirst, KitRaycastHit& hit) const;

    class GroupFilter : public btOverlapFilterCallback
    {
    public:
        explicit GroupFilter(const BulletScene& scene) : m_Scene(scene) {}
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    private:
        const BulletScene& m_Scene;
    };

    const BulletSDK& m_SDK;
    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    GroupFilter m_Filter;
    std::uint32_t m_CollisionRows[32];
    std::uint32_t m_PairFlags[32][32] = {};
    std::vector<std::unique_ptr<BulletActor>> m_Actors;
    std::vector<std::unique_ptr<BulletStaticShape>> m_StaticShapes;
    KitTriggerReport* m_TriggerReport = nullptr;
    KitContactReport* m_ContactReport = nullptr;
    KitUserNotify* m_UserNotify = nullptr;
    // The touches of this step and the last: trigger shape and other shape;
    // the two owners of a contact (in the order the step found them). Kept
    // between steps, so that a step of unchanged touches allocates nothing.
    std::vector<std::pair<BulletShape*, BulletShape*>> m_Triggers;
    std::vector<std::pair<BulletShape*, BulletShape*>> m_LastTriggers;
    std::vector<std::pair<BulletShapeOwner*, BulletShapeOwner*>> m_Contacts;
    std::vector<std::pair<BulletShapeOwner*, BulletShapeOwner*>> m_LastContacts;
    std::vector<BulletTouch> m_Touches;
    std::size_t m_TouchCount = 0;
    // The pairs of this step and the last, by their place in the lists above.
    BulletPairIndex m_TriggerIndex;
    BulletPairIndex m_LastTriggerIndex;
    BulletPairIndex m_ContactIndex;
    BulletPairIndex m_LastContactIndex;
};

class BulletSDK : public KitSDK
{
public:
    BulletSDK();
    void SetParameter(int parameter, float value) override;
    float GetParameter(int parameter) const override;
    KitScene* CreateScene(const KitSceneDesc& desc) override;
    void ReleaseScene(KitScene* scene) override;

private:
    float m_Parameters[kKitParameterCount];
    std::vector<std::unique_ptr<BulletScene>> m_Scenes;
};
