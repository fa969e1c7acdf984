#pragma once
// What the physics subsystem needs of a rigid-body library, as interfaces of
// our own: the kit object (parameters, scenes), scenes (stepping, group
// filters, queries), actors (one body each, with shapes) and shapes. The kit
// is installed by the dynamics module; with none installed (the Null kit)
// physics stays off and no kit object exists.
//
// Sections: kit values; descriptions; shapes; actors; scenes; the kit object;
// the kit and its installer.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// ---- Kit values -------------------------------------------------------------------------
// Body flags, by the values the serialized data and the scripts use.
enum KitBodyFlag : std::uint32_t
{
    kKitBodyDisableGravity = 1,
    kKitBodyFrozenPosX = 2,
    kKitBodyFrozenPosY = 4,
    kKitBodyFrozenPosZ = 8,
    kKitBodyFrozenRotX = 16,
    kKitBodyFrozenRotY = 32,
    kKitBodyFrozenRotZ = 64,
    kKitBodyFrozen = 126,
    kKitBodyKinematic = 128,
    kKitBodyVisualization = 256,
    kKitBodyEnergySleepTest = 2048,
};

// Kit parameters by number.
enum KitParameter : int
{
    kKitSkinWidth = 1,
    kKitDefaultSleepLinVelSquared = 2,
    kKitDefaultSleepAngVelSquared = 3,
    kKitBounceThreshold = 4,
    kKitMaxAngularVelocity = 7,
    kKitContinuousCD = 8,
    kKitContinuousCDEpsilon = 73,
    kKitAsynchronousMeshCreation = 98,
    kKitParameterCount = 128,
};

// Force modes, passed through from scripts.
enum KitForceMode : int
{
    kKitForce = 0,
    kKitImpulse = 1,
    kKitVelocityChange = 2,
    kKitSmoothImpulse = 3,
    kKitSmoothVelocityChange = 4,
    kKitAcceleration = 5,
};

// ---- Descriptions -----------------------------------------------------------------------
struct KitBodyDesc
{
    float mass = 1.0f;
    Vector3f linearVelocity = Vector3f::zero;
    Vector3f angularVelocity = Vector3f::zero;
    float wakeUpCounter = 0.4f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    std::uint32_t flags = kKitBodyVisualization | kKitBodyEnergySleepTest;
    // Negative: the kit's defaults (the sleep parameters).
    float sleepLinearVelocity = -1.0f;
    float sleepAngularVelocity = -1.0f;
    int solverIterationCount = 4;
};

enum KitShapeType : int
{
    kKitShapeBox = 0,
    kKitShapeSphere = 1,
    kKitShapeCapsule = 2,
    kKitShapeConvexMesh = 3,
    kKitShapeTriangleMesh = 4,
};

class KitMesh; // a cooked convex or triangle mesh (PhysicsCookingKit.h)

struct KitShapeDesc
{
    KitShapeType type = kKitShapeBox;
    Vector3f halfExtents = Vector3f(0.5f, 0.5f, 0.5f); // box
    float radius = 0.5f;                              // sphere, capsule
    float height = 1.0f;                              // capsule, between the caps' centres
    Vector3f localPosition = Vector3f::zero;
    Quaternionf localRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    int group = 0; // the game object's layer, 0..31
    bool trigger = false;
    // False: ray queries pass through the shape.
    bool raycastable = true;
    KitMesh* mesh = nullptr; // convex and triangle mesh shapes; kept by the caller
    bool smoothSphereCollisions = false;
    void* userData = nullptr; // the engine's collider
};

// A shape description the kit can build: finite, non-negative dimensions and
// pose, a mesh for the mesh types.
bool IsValidKitShapeDesc(const KitShapeDesc& desc);

struct KitRaycastHit
{
    Vector3f point = Vector3f::zero;
    Vector3f normal = Vector3f::zero;
    float distance = 0.0f;
    std::uint32_t faceID = 0;
    float u = 0.0f;
    float v = 0.0f;
    class KitShape* shape = nullptr;
};

// ---- Shapes -------------------------------------------------------------------------------
class KitShape
{
public:
    virtual ~KitShape() = default;
    virtual void* GetUserData() const = 0;
    virtual int GetGroup() const = 0;
    virtual bool IsTrigger() const = 0;
    // Static: a shape of no actor.
    virtual bool IsStatic() const = 0;
    virtual void GetWorldBounds(Vector3f& min, Vector3f& max) const = 0;
    virtual KitShapeType GetType() const = 0;
    virtual KitMesh* GetMesh() const = 0;
    virtual bool GetSmoothSphereCollisions() const = 0;
    virtual bool IsRaycastable() const = 0;
    // The actor the shape sits on; null for a static shape.
    virtual class KitActor* GetActor() const = 0;
    virtual void SetGroup(int group) = 0;
    // Relative to the actor's pose (shapes on an actor).
    virtual void SetLocalPose(const Vector3f& position, const Quaternionf& rotation) = 0;
    // In the world (static shapes).
    virtual void SetGlobalPose(const Vector3f& position, const Quaternionf& rotation) = 0;
    // The contact-report group (0, 1 or 2) of a static shape; an actor's
    // shapes report with the actor's group.
    virtual void SetReportGroup(int group) = 0;
    virtual int GetReportGroup() const = 0;
    // The hit of the ray (unit direction) within maxDistance, nearest first.
    // Safe from several threads at once on an unchanging scene.
    virtual bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                         KitRaycastHit& hit) const = 0;
};

// ---- Actors -------------------------------------------------------------------------------
class KitActor
{
public:
    virtual ~KitActor() = default;
    virtual void* GetUserData() const = 0;

    virtual Vector3f GetGlobalPosition() const = 0;
    virtual Quaternionf GetGlobalRotation() const = 0;
    virtual void SetGlobalPosition(const Vector3f& position) = 0;
    virtual void SetGlobalRotation(const Quaternionf& rotation) = 0;
    // Kinematic targets: where the next step moves the body.
    virtual void MoveGlobalPosition(const Vector3f& position) = 0;
    virtual void MoveGlobalRotation(const Quaternionf& rotation) = 0;

    virtual Vector3f GetLinearVelocity() const = 0;
    virtual void SetLinearVelocity(const Vector3f& velocity) = 0;
    virtual Vector3f GetAngularVelocity() const = 0;
    virtual void SetAngularVelocity(const Vector3f& velocity) = 0;
    virtual void SetLinearDamping(float damping) = 0;
    virtual void SetAngularDamping(float damping) = 0;
    virtual float GetLinearDamping() const = 0;
    virtual float GetAngularDamping() const = 0;

    virtual float GetMass() const = 0;
    virtual void SetMass(float mass) = 0;
    virtual void SetMassSpaceInertia(const Vector3f& inertia) = 0;
    virtual Vector3f GetMassSpaceInertia() const = 0;
    virtual void SetCMassOffsetLocalPosition(const Vector3f& offset) = 0;
    // The mass spread over the non-trigger shapes (their volumes).
    virtual void UpdateMassFromShapes(float totalMass) = 0;
    virtual Vector3f GetCMassGlobalPosition() const = 0;

    virtual void RaiseBodyFlag(std::uint32_t flags) = 0;
    virtual void ClearBodyFlag(std::uint32_t flags) = 0;
    virtual bool ReadBodyFlag(std::uint32_t flag) const = 0;

    virtual bool IsSleeping() const = 0;
    virtual void WakeUp(float wakeCounter) = 0;
    virtual void PutToSleep() = 0;

    virtual void AddForce(const Vector3f& force, int mode) = 0;
    virtual void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode) = 0;

    virtual int GetShapeCount() const = 0;
    virtual KitShape* GetShape(int index) const = 0;
    virtual KitShape* CreateShape(const KitShapeDesc& desc) = 0;
    virtual void ReleaseShape(KitShape* shape) = 0;

    // The contact-report group (0, 1 or 2).
    virtual void SetGroup(int group) = 0;
    virtual int GetGroup() const = 0;
    virtual void SetSolverIterationCount(int count) = 0;

    // Velocities, damping, flags, mass and sleep settings, for an actor made
    // again elsewhere.
    virtual void SaveBodyToDesc(KitBodyDesc& desc) const = 0;
};

// ---- Reports ------------------------------------------------------------------------------
enum KitTriggerStatus : std::uint32_t
{
    kKitTriggerOnEnter = 1,
    kKitTriggerOnLeave = 2,
    kKitTriggerOnStay = 4,
};

enum KitContactEvent : std::uint32_t
{
    kKitNotifyOnStartTouch = 2,
    kKitNotifyOnEndTouch = 4,
    kKitNotifyOnTouch = 8,
};

struct KitContactPoint
{
    KitShape* shapeA; // null when the shape went during the step
    KitShape* shapeB;
    Vector3f point;
    Vector3f normal;
};

// Two touching owners: an actor each, or null for a static shape, with the
// first shape of each.
struct KitContactPair
{
    KitActor* actorA = nullptr;
    KitActor* actorB = nullptr;
    KitShape* shapeA = nullptr;
    KitShape* shapeB = nullptr;
    Vector3f normalForce = Vector3f::zero;
    Vector3f frictionForce = Vector3f::zero;
    std::vector<KitContactPoint> points;
};

// What a step reports, called on the stepping thread during Simulate.
class KitTriggerReport
{
public:
    virtual ~KitTriggerReport() = default;
    virtual void onTrigger(KitShape& triggerShape, KitShape& otherShape, std::uint32_t status) = 0;
};

class KitContactReport
{
public:
    virtual ~KitContactReport() = default;
    // events: the pair's reported events, masked by the groups' pair flags.
    virtual void onContactNotify(const KitContactPair& pair, std::uint32_t events) = 0;
};

class KitUserNotify
{
public:
    virtual ~KitUserNotify() = default;
    // True: the kit releases the joint. No joints exist in this kit.
    virtual bool onJointBreak(float breakingImpulse, void* joint) = 0;
};

// ---- Scenes --------------------------------------------------------------------------------
class KitScene
{
public:
    virtual ~KitScene() = default;

    virtual KitActor* CreateActor(const KitBodyDesc& body, const Vector3f& position, const Quaternionf& rotation,
                                  void* userData) = 0;
    virtual void ReleaseActor(KitActor* actor) = 0;
    // A shape of no actor (a collider without a rigidbody).
    virtual KitShape* CreateStaticShape(const KitShapeDesc& desc, const Vector3f& position,
                                        const Quaternionf& rotation) = 0;
    virtual void ReleaseStaticShape(KitShape* shape) = 0;

    virtual void SetGravity(const Vector3f& gravity) = 0;
    virtual Vector3f GetGravity() const = 0;
    // One step of exactly elapsed seconds (0: bounds and pairs only, no motion).
    virtual void Simulate(float elapsed) = 0;
    virtual void FlushCaches() = 0;

    virtual void SetGroupCollisionFlag(int group1, int group2, bool collide) = 0;
    virtual bool GetGroupCollisionFlag(int group1, int group2) const = 0;
    virtual void SetActorGroupPairFlags(int group1, int group2, std::uint32_t flags) = 0;
    virtual std::uint32_t GetActorGroupPairFlags(int group1, int group2) const = 0;

    // The scene keeps no ownership; null: nothing is reported.
    virtual void SetUserTriggerReport(KitTriggerReport* report) = 0;
    virtual KitTriggerReport* GetUserTriggerReport() const = 0;
    virtual void SetUserContactReport(KitContactReport* report) = 0;
    virtual KitContactReport* GetUserContactReport() const = 0;
    virtual void SetUserNotify(KitUserNotify* notify) = 0;
    virtual KitUserNotify* GetUserNotify() const = 0;

    virtual int GetActorCount() const = 0;
    virtual int GetStaticShapeCount() const = 0;
    virtual int GetJointCount() const = 0;

    // Scene queries: the closest (or any) shape of a group in groupMask along
    // the ray (unit direction) within maxDistance.
    virtual bool RaycastClosestShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                     std::uint32_t groupMask, KitRaycastHit& hit) const = 0;
    virtual bool RaycastAnyShape(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                 std::uint32_t groupMask) const = 0;
    // The shapes of a group in groupMask whose world bounds meet the box, at
    // most maxCount written; returns how many were.
    virtual int OverlapAABBShapes(const Vector3f& min, const Vector3f& max, bool staticOnly, int maxCount,
                                  KitShape** shapes, std::uint32_t groupMask) const = 0;
};

struct KitSceneDesc
{
    Vector3f gravity = Vector3f::zero;
    float maxTimestep = 1.0f / 60.0f;
    int maxIterations = 8;
    bool variableTimestep = false;
};

// ---- The kit object ----------------------------------------------------------------------------
class KitSDK
{
public:
    virtual ~KitSDK() = default;
    virtual void SetParameter(int parameter, float value) = 0;
    virtual float GetParameter(int parameter) const = 0;
    virtual KitScene* CreateScene(const KitSceneDesc& desc) = 0;
    virtual void ReleaseScene(KitScene* scene) = 0;
};

// What the kit is handed: the engine's allocator and output stream.
class KitAllocator
{
public:
    virtual ~KitAllocator() = default;
    virtual void* mallocDEBUG(std::size_t size, const char* fileName, int line) = 0;
    virtual void* mallocDEBUG(std::size_t size, const char* fileName, int line, const char* className,
                              int memoryType) = 0;
    virtual void* malloc(std::size_t size) = 0;
    virtual void* malloc(std::size_t size, int memoryType) = 0;
    virtual void* realloc(void* memory, std::size_t size) = 0;
    virtual void free(void* memory) = 0;
    virtual void check() = 0;
};

class KitOutputStream
{
public:
    virtual ~KitOutputStream() = default;
    virtual void reportError(int code, const char* message, const char* file, int line) = 0;
    // 0: the kit goes on.
    virtual int reportAssertViolation(const char* message, const char* file, int line) = 0;
    virtual void print(const char* message) = 0;
};

// ---- The kit and its installer ------------------------------------------------------------------
class PhysicsKit
{
public:
    virtual ~PhysicsKit() = default;
    // Null when the kit cannot start.
    virtual KitSDK* CreateSDK(KitAllocator& allocator, KitOutputStream& output) = 0;
    virtual void ReleaseSDK(KitSDK* sdk) = 0;
    virtual bool InitCooking(KitOutputStream& output) = 0;
};

// The player without physics: no kit object is ever made.
class NullPhysicsKit : public PhysicsKit
{
public:
    KitSDK* CreateSDK(KitAllocator&, KitOutputStream&) override { return nullptr; }
    void ReleaseSDK(KitSDK*) override {}
    bool InitCooking(KitOutputStream&) override { return false; }
};

// The caller keeps ownership; null puts the NullPhysicsKit back.
void SetPhysicsKit(PhysicsKit* kit);
PhysicsKit& GetPhysicsKit();
bool IsPhysicsKitInstalled();
