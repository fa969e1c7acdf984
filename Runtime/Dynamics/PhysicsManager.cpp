// Sections: process-wide kit objects; start-up and clean-up; the manager's
// settings; the frame's steps; queries.
#include "Runtime/Dynamics/PhysicsManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/ClothSupport.h"
#include "Runtime/Dynamics/PhysicsKitGlue.h"
#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_CLASS_FULL(PhysicsManager, kConcreteClass, &PhysicsManager::InitializeClass, nullptr,
                            &PhysicsManager::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

// ---- Process-wide kit objects ---------------------------------------------------------------
namespace
{
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);
const int kDefaultSolverIterations = 6;
const float kLargestDistance = 3.4028235e38f;

KitSDK* gSDK = nullptr;
KitScene* gScene = nullptr;
KitScene* gInactiveScene = nullptr;
std::vector<KitScene*> gClothScenes;

// Contact-pair flags per contact-report group: nothing; start and end of
// touch; start, end and touch.
const std::uint32_t kReportGroupPairFlags[3] = {0, 6, 14};

// Runs at start-up and again from RecreateSceneIfEmpty. The inactive scene outlives such a
// rebuild, hence its null test, while the main scene is made anew and its old pointer must already
// have been released.
void CreateScenes()
{
    KitSceneDesc desc;
    if (gInactiveScene == nullptr)
        gInactiveScene = gSDK->CreateScene(desc);
    gScene = gSDK->CreateScene(desc);
    // Variable steps: each simulate advances by the time it is given.
    gScene->SetGravity(kDefaultGravity);
    const int processors = GetProcessorCountForProcess();
    // One slot on a single processor, otherwise four per processor up to 32: 4 processors give 16,
    // 8 or more give 32. The slots start null.
    gClothScenes.assign(processors < 2 ? 1 : std::min(4 * processors, 32), nullptr);
    // A pair reports what either group asks for: groups 0 and 1 give 0 | 6 = 6, groups 1 and 2
    // give 6 | 14 = 14, and two actors of group 0 report nothing.
    for (int g1 = 0; g1 < 3; ++g1)
        for (int g2 = 0; g2 < 3; ++g2)
            gScene->SetActorGroupPairFlags(g1, g2, kReportGroupPairFlags[g1] | kReportGroupPairFlags[g2]);
    gScene->SetGroupCollisionFlag(3, 3, false);
}

void ReleaseClothScenes()
{
    // Taken by reference so that the slot itself is nulled; the vector keeps its size and a second
    // call releases nothing twice.
    for (KitScene*& scene : gClothScenes)
    {
        if (scene != nullptr)
            gSDK->ReleaseScene(scene);
        scene = nullptr;
    }
}

// Bodies let go of actors the kit is about to release with their scene.
void ForgetActorsOf(const KitScene* scene)
{
    ListNode<Rigidbody>& head = GetRigidbodiesWithActors();
    for (ListNode<Rigidbody>* node = head.GetNext(); node != &head;)
    {
        // Read before ForgetActor, which may take the body off the list being walked.
        ListNode<Rigidbody>* next = node->GetNext();
        Rigidbody& body = *node->GetData();
        // A null scene stands for both scenes, as used at final clean-up.
        if (scene == nullptr || (body.IsInMainScene() ? gScene : gInactiveScene) == scene)
            body.ForgetActor();
        node = next;
    }
}

// A body whose game object is gone (a damaged file) has no transform to write.
Transform* TransformOf(const Rigidbody& body)
{
    GameObject* gameObject = body.GetGameObjectPtr();
    return gameObject != nullptr ? FindComponent<Transform>(*gameObject) : nullptr;
}

bool IsFinitePose(const Vector3f& position, const Quaternionf& rotation)
{
    return IsFinite(position) && std::isfinite(rotation.x) && std::isfinite(rotation.y) && std::isfinite(rotation.z) &&
           std::isfinite(rotation.w);
}
// The scene does not own its reports; SetupReportCallbacks made them with new, so they are deleted
// here. Each slot is cleared before its object goes, so the scene is not left pointing at freed
// memory.
void ReleaseReportCallbacks(KitScene* scene)
{
    if (scene == nullptr)
        return;
    KitTriggerReport* trigger = scene->GetUserTriggerReport();
    scene->SetUserTriggerReport(nullptr);
    delete trigger;
    KitContactReport* contact = scene->GetUserContactReport();
    scene->SetUserContactReport(nullptr);
    delete contact;
    KitUserNotify* notify = scene->GetUserNotify();
    scene->SetUserNotify(nullptr);
    delete notify;
}
} // namespace

KitSDK* GetPhysicsKitSDK() { return gSDK; }
KitScene* GetDynamicsScene() { return gScene; }
KitScene* GetInactiveScene() { return gInactiveScene; }
const std::vector<KitScene*>& GetClothScenes() { return gClothScenes; }

// ---- Start-up and clean-up --------------------------------------------------------------------
void PhysicsManager::InitializeClass()
{
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // Done before the kit checks, so the interface exists even without physics; with no main scene
    // its batches simply return 0 hits.
    InitializeRaycastInterface();
    // The player without a kit runs without physics, quietly.
    if (gSDK != nullptr || !IsPhysicsKitInstalled())
        return;
    PhysicsKit& kit = GetPhysicsKit();
    gSDK = kit.CreateSDK(GetPhysicsKitAllocator(), GetPhysicsErrorStream());
    // gSDK stays null after this, and the other methods take that as physics being off.
    if (gSDK == nullptr)
    {
        LogStringMode("Couldn't load physics", kLogModeOutOfMemory);
        return;
    }
    // Unlike a missing SDK, failed cooking is only logged; the scenes are still created.
    if (!kit.InitCooking(GetPhysicsErrorStream()))
        LogStringMode("Couldn't load physics ", kLogModeOutOfMemory);
    gSDK->SetParameter(kKitAsynchronousMeshCreation, 0.0f);
    CreateScenes();
    CreateControllerManager();
}

// Tears down from users to providers: the controller manager, the bodies' actor pointers, the
// report objects, the scenes, then the SDK that made them. Bodies must forget their actors before
// the scenes go, or they would keep pointers to released ones. Nulling the globals last lets a
// second call return early.
void PhysicsManager::CleanupClass()
{
    CleanupRaycastInterface();
    if (gSDK == nullptr)
        return;
    DestroyControllerManager();
    ForgetActorsOf(nullptr);
    ReleaseReportCallbacks(gScene);
    gSDK->ReleaseScene(gScene);
    gSDK->ReleaseScene(gInactiveScene);
    ReleaseClothScenes();
    gClothScenes.clear();
    GetPhysicsKit().ReleaseSDK(gSDK);
    gSDK = nullptr;
    gScene = nullptr;
    gInactiveScene = nullptr;
}

// ---- The manager's settings ---------------------------------------------------------------------
PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Gravity(kDefaultGravity), m_RaycastsHitTriggers(true),
      m_SolverIterationCount(kDefaultSolverIterations), m_LayerCollisionMatrix(kLayerCount, 0xFFFFFFFFu)
{
    // The lists are circular with the head as sentinel, so an empty list is a head linked to
    // itself. This precedes the kit test because the destructor and the walks use the heads with
    // or without a kit.
    ListNode<RigidbodyInterpolationInfo>::InitializeHead(m_InterpolationList);
    for (ListNode<Rigidbody>& head : m_DepthLists)
        ListNode<Rigidbody>::InitializeHead(head);
    if (gSDK == nullptr)
        return;
    gSDK->SetParameter(kKitSkinWidth, 0.01f);
    gSDK->SetParameter(kKitContinuousCD, 1.0f);
    gSDK->SetParameter(kKitContinuousCDEpsilon, 0.01f);
    ApplyDefaultMaterial();
    // Remembered for SetTransformMessagesEnabled, which switches the transform callback for these
    // classes.
    FindAllDerivedClasses(kColliderClassID, m_ColliderClasses, false);
    SetupReportCallbacks();
}

PhysicsManager::~PhysicsManager()
{
    // The scene outlives the manager, but its report objects were built on this manager's
    // m_Records, so they must go first.
    RemoveReportCallbacks();
    ListNode<RigidbodyInterpolationInfo>::Clear(m_InterpolationList);
    for (ListNode<Rigidbody>& head : m_DepthLists)
        ListNode<Rigidbody>::Clear(head);
}

// Without a kit the settings keep their present values, as only the base class is reset.
void PhysicsManager::Reset()
{
    Super::Reset();
    if (gSDK == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = kDefaultSolverIterations;
    gSDK->SetParameter(kKitSkinWidth, 0.01f);
}

// Nothing unsound reaches the kit: a damaged gravity takes the default.
void PhysicsManager::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsFinite(m_Gravity))
        m_Gravity = kDefaultGravity;
    // Holds the count within 1 to 100: 0 becomes 1 and 250 becomes 100.
    m_SolverIterationCount = std::min(100, std::max(1, m_SolverIterationCount));
}

// Pushes the stored settings into the live scene, both after loading and when RecreateSceneIfEmpty
// has built a fresh one.
void PhysicsManager::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    if (gSDK == nullptr)
        return;
    // Tested again here because RecreateSceneIfEmpty calls this method without going through
    // CheckConsistency.
    if (!IsFinite(m_Gravity))
        m_Gravity = kDefaultGravity;
    gScene->SetGravity(m_Gravity);
    ApplyLayerCollisionMatrix();
    if (GetManagerFromSlot(kPhysicsManager) != nullptr)
        ApplyDefaultMaterial();
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    // A bad value from a caller leaves the present gravity in force, whereas bad loaded data falls
    // back to the default.
    if (!IsFinite(gravity))
        return;
    m_Gravity = gravity;
    if (gScene != nullptr)
        gScene->SetGravity(gravity);
}

PhysicsManager::KitSettings PhysicsManager::ReadKitSettings() const
{
    // Without a kit the kit's usual values are written.
    if (gSDK == nullptr)
        return KitSettings{2.0f, 0.15f, 0.14f, 7.0f, 1.0f};
    // Undoes the forms in which the kit holds these values: a bounce threshold of -2 is reported
    // as 2, and a squared sleep velocity of 0.0225 as 0.15. The clamp to zero keeps the square
    // root off negative input.
    return KitSettings{-gSDK->GetParameter(kKitBounceThreshold),
                       std::sqrt(std::max(0.0f, gSDK->GetParameter(kKitDefaultSleepLinVelSquared))),
                       std::sqrt(std::max(0.0f, gSDK->GetParameter(kKitDefaultSleepAngVelSquared))),
                       gSDK->GetParameter(kKitMaxAngularVelocity), gSDK->GetParameter(kKitSkinWidth)};
}

void PhysicsManager::ReadKitSetting(int parameter, float value, bool squared, bool negated)
{
    if (gSDK == nullptr || !std::isfinite(value))
        return;
    // The reverse of ReadKitSettings: 0.15 squared is stored as 0.0225, and 2 negated as -2. If
    // both flags are set, squaring wins.
    gSDK->SetParameter(parameter, squared ? value * value : (negated ? -value : value));
}

void PhysicsManager::ReadSolverIterationCount(int count)
{
    // Without a kit the loaded count is dropped and the member keeps its value.
    if (gSDK != nullptr)
        m_SolverIterationCount = std::min(100, std::max(1, count));
}

void PhysicsManager::ApplyLayerCollisionMatrix()
{
    if (gScene == nullptr)
        return;
    // A stored matrix of fewer rows lets the missing layers collide with
    // everything, rather than reading past its end.
    for (int i = 0; i < kLayerCount; ++i)
    {
        const std::uint32_t row = i < static_cast<int>(m_LayerCollisionMatrix.size()) ? m_LayerCollisionMatrix[i]
                                                                                       : 0xFFFFFFFFu;
        // Starts at i, so each pair is set once, from the lower layer's row: layers 2 and 5 follow
        // bit 5 of row 2, and bit 2 of row 5 has no effect.
        for (int j = i; j < kLayerCount; ++j)
            gScene->SetGroupCollisionFlag(i, j, ((row >> j) & 1u) != 0);
    }
}

// No material class exists, so material 0 keeps the kit's friction 0.6 and
// no restitution, which the kit's contacts use.
void PhysicsManager::ApplyDefaultMaterial() {}

void PhysicsManager::SetupReportCallbacks()
{
    if (gScene == nullptr)
        return;
    // Frees earlier reports first, so calling this twice on one scene does not leak them.
    RemoveReportCallbacks();
    gScene->SetUserTriggerReport(new TriggerMessage(m_Records.triggers));
    gScene->SetUserContactReport(new ContactMessage(m_Records));
    gScene->SetUserNotify(new BrokenJointMessage(m_Records.brokenJoints));
}

void PhysicsManager::RemoveReportCallbacks() { ReleaseReportCallbacks(gScene); }

// Turned off while poses from the kit are written to transforms, so the collider classes are not
// notified of moves that the simulation itself made. Code that disables the messages must enable
// them again before it returns.
void PhysicsManager::SetTransformMessagesEnabled(bool enabled)
{
    MessageHandler& handler = GetMessageHandler();
    for (int classID : m_ColliderClasses)
        handler.SetMessageCallbackEnabled(classID, kOnTransformChanged.messageID, enabled);
    m_TransformMessagesEnabled = enabled;
}

void PhysicsManager::AddRigidbodyToDepthList(int depth, ListNode<Rigidbody>& node)
{
    // The last list also takes what lies deeper, so reaching it already logs the error. Bodies
    // that share it are visited in insertion order, not by depth.
    if (depth >= kDepthListCount - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthListCount - 1;
    }
    // Inserting before the sentinel appends at the tail; a negative depth goes to the first list.
    ListNode<Rigidbody>::InsertBefore(m_DepthLists[std::max(0, depth)], node);
}

void PhysicsManager::AddInterpolationInfo(RigidbodyInterpolationInfo& info)
{
    ListNode<RigidbodyInterpolationInfo>::InsertBefore(m_InterpolationList, info.node);
}

// ---- The frame's steps --------------------------------------------------------------------------
void PhysicsManager::ResetInterpolatedTransforms()
{
    for (ListNode<RigidbodyInterpolationInfo>* node = m_InterpolationList.GetNext(); node != &m_InterpolationList;
         node = node->GetNext())
    {
        Rigidbody& body = *node->GetData()->body;
        KitActor* actor = body.GetActor();
        if (actor == nullptr || actor->IsSleeping())
            continue;
        if (Transform* transform = TransformOf(body))
            transform->SetPositionAndRotationNoNotify(actor->GetGlobalPosition(), actor->GetGlobalRotation());
    }
}

void PhysicsManager::FixedUpdate()
{
    if (gSDK == nullptr)
        return;
    for (ListNode<RigidbodyInterpolationInfo>* node = m_InterpolationList.GetNext(); node != &m_InterpolationList;
         node = node->GetNext())
    {
        RigidbodyInterpolationInfo& info = *node->GetData();
        // A teleport holds back interpolation only until the next step, which starts here.
        info.teleported = false;
        if (info.body->GetInterpolation() == Rigidbody::kInterpolate && info.body->GetActor() != nullptr)
        {
            // The pose before the step, taken ahead of Simulate; Interpolate later blends from it
            // to the pose the step produces.
            info.position = info.body->GetActor()->GetGlobalPosition();
            info.rotation = info.body->GetActor()->GetGlobalRotation();
        }
    }
    gInactiveScene->FlushCaches();
    // The reports fire inside this call and gather in m_Records. They are dispatched at the end of
    // the method, when the step is over and the transforms have their new poses.
    gScene->Simulate(GetTimeManager().GetFixedDeltaTime());

    SetTransformMessagesEnabled(false);
    // Parents first, so a child's world pose is written under its parent's new one.
    for (ListNode<Rigidbody>& head : m_DepthLists)
        for (ListNode<Rigidbody>* node = head.GetNext(); node != &head; node = node->GetNext())
        {
            Rigidbody& body = *node->GetData();
            KitActor* actor = body.GetActor();
            // The game object is tested here because GetGameObject below returns a reference and
            // so needs one to exist.
            if (actor == nullptr || actor->IsSleeping() || body.GetKinematicMoved() || body.GetGameObjectPtr() == nullptr)
                continue;
            GameObject& gameObject = body.GetGameObject();
            const Vector3f position = actor->GetGlobalPosition();
            const Quaternionf rotation = actor->GetGlobalRotation();
            Transform* transform = TransformOf(body);
            // A non-finite pose from the kit is discarded and the transform stays where it was.
            if (transform != nullptr && IsFinitePose(position, rotation))
                transform->SetPositionAndRotation(position, rotation);
            if ((gameObject.GetSupportedMessages() & 32) != 0)
            {
                Vector3f velocity = actor->GetLinearVelocity();
                MessageData data;
                data.type = kVelocityChangeMessageParameter;
                // Passes the address of a local, so a receiver must copy the velocity rather than
                // keep the pointer.
                data.data = reinterpret_cast<intptr_t>(&velocity);
                SendComponentMessage(gameObject, kOnDidVelocityChange, data);
            }
        }
    SetTransformMessagesEnabled(true);
    DispatchCollisionRecords(m_Records);
}

void PhysicsManager::Interpolate()
{
    if (gSDK == nullptr)
        return;
    MessageHandler& handler = GetMessageHandler();
    SetTransformMessagesEnabled(false);
    // The rigidbody class is silenced as well, which FixedUpdate does not do: these poses are for
    // display and should not come back to the body as if someone had moved it.
    handler.SetMessageCallbackEnabled(Rigidbody::kClassID, kOnTransformChanged.messageID, false);

    TimeManager& time = GetTimeManager();
    const float fixedDelta = time.GetFixedDeltaTime();
    const float dt = float(time.GetCurTime() - time.GetFixedTime().m_CurFrameTime);
    // How far the frame lies past the last fixed step, as a fraction: 0.005 s into a step of 0.02
    // s gives 0.25, and 0.03 s is held at 1. A zero step length gives 1, the actor's current pose.
    const float t = fixedDelta > 0.0f ? std::min(1.0f, std::max(0.0f, dt / fixedDelta)) : 1.0f;
    for (ListNode<RigidbodyInterpolationInfo>* node = m_InterpolationList.GetNext(); node != &m_InterpolationList;
         node = node->GetNext())
    {
        RigidbodyInterpolationInfo& info = *node->GetData();
        KitActor* actor = info.body->GetActor();
        // After a teleport the saved pose belongs to the old place, and blending from it would
        // sweep the object across the gap.
        if (info.teleported || actor == nullptr || actor->IsSleeping())
            continue;
        Vector3f position;
        Quaternionf rotation;
        if (info.body->GetInterpolation() == Rigidbody::kInterpolate)
        {
            // Shows motion between the last two known poses, so the picture trails the simulation
            // by up to a step: from 1 to 3 at t = 0.25 gives 0.75 + 0.75 = 1.5.
            position = info.position * (1.0f - t) + actor->GetGlobalPosition() * t;
            rotation = QuaternionSlerp(info.rotation, actor->GetGlobalRotation(), t);
        }
        else if (info.body->GetInterpolation() == Rigidbody::kExtrapolate)
        {
            // Predicts ahead from the current pose with the unclamped dt: at 2 units a second,
            // 0.005 s adds 0.01. A collision in that time is not foreseen.
            position = actor->GetGlobalPosition() + actor->GetLinearVelocity() * dt;
            rotation = actor->GetGlobalRotation();
            const Vector3f w = actor->GetAngularVelocity();
            const float speed = Magnitude(w);
            // Below this speed the turn is negligible, and the division by speed would be
            // ill-conditioned.
            if (speed > 1e-5f)
            {
                const float half = speed * dt * 0.5f;
                // Dividing by speed makes the axis a unit vector and the sine scales it into the
                // quaternion's vector part. With speed 2 and dt 0.1 the half angle is 0.1, a turn
                // of 0.2 radians.
                const Vector3f axis = w * (std::sin(half) / speed);
                Quaternionf q(axis.x, axis.y, axis.z, std::cos(half));
                const float length = Magnitude(q);
                q = length < 1e-5f ? Quaternionf::identity() : q / length;
                // The turn multiplies from the left because the angular velocity is taken in world
                // axes.
                rotation = q * rotation;
            }
        }
        else
            continue;
        if (Transform* transform = TransformOf(*info.body))
            if (IsFinitePose(position, rotation))
                transform->SetPositionAndRotation(position, rotation);
    }

    SetTransformMessagesEnabled(true);
    handler.SetMessageCallbackEnabled(Rigidbody::kClassID, kOnTransformChanged.messageID, true);
}

// Nothing is dispatched here, so whatever this step records waits in m_Records for FixedUpdate.
void PhysicsManager::SimulateZeroStep()
{
    if (gScene != nullptr)
        gScene->Simulate(0.0f);
}

void PhysicsManager::UpdateCloth()
{
    const float delta = GetTimeManager().GetDeltaTime();
    // Each frame's result is the next frame's input, so the smoothing carries on across calls.
    m_SmoothedClothDeltaTime = SmoothClothDeltaTime(m_SmoothedClothDeltaTime, delta);
    RunClothPass(gClothScenes, gSDK);
}

// Replaces the main scene only when it holds no actors, static shapes or joints, since their
// owners would otherwise keep pointers into a released scene. The cloth scenes and report objects
// go before it. CreateScenes then restores just the defaults, so the reports are set up again and
// FinishLoad reapplies the stored gravity and layer matrix.
void PhysicsManager::RecreateSceneIfEmpty()
{
    if (gSDK == nullptr || gScene->GetActorCount() != 0 || gScene->GetStaticShapeCount() != 0 ||
        gScene->GetJointCount() != 0)
        return;
    ReleaseClothScenes();
    RemoveReportCallbacks();
    gSDK->ReleaseScene(gScene);
    gScene = nullptr;
    CreateScenes();
    SetupReportCallbacks();
    FinishLoad(0);
}

// ---- Queries ---------------------------------------------------------------------------------------
bool PhysicsManager::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask)
{
    if (gScene == nullptr)
        return false;
    KitRaycastHit kitHit;
    // An infinite distance becomes the largest finite float, so the kit is not handed an infinity.
    const float distance = std::isinf(maxDistance) ? kLargestDistance : maxDistance;
    if (!gScene->RaycastClosestShape(ray.origin, ray.direction, distance, layerMask, kitHit))
        return false;
    // Filled only after a hit; on a miss the caller's record is left untouched.
    hit.point = kitHit.point;
    hit.normal = kitHit.normal;
    hit.faceID = kitHit.faceID;
    hit.distance = kitHit.distance;
    hit.barycentricU = kitHit.u;
    hit.barycentricV = kitHit.v;
    // The cast relies on shapes having been created with their Collider as user data.
    hit.collider = kitHit.shape != nullptr ? static_cast<Collider*>(kitHit.shape->GetUserData()) : nullptr;
    return true;
}

bool PhysicsManager::RaycastTest(const Ray& ray, float maxDistance, std::uint32_t layerMask)
{
    if (gScene == nullptr)
        return false;
    const float distance = std::isinf(maxDistance) ? kLargestDistance : maxDistance;
    return gScene->RaycastAnyShape(ray.origin, ray.direction, distance, layerMask);
}

bool PhysicsManager::RaycastAny(const Ray& ray, float distance, int groupMask)
{
    // The cast keeps the bits, so a mask of -1 becomes 0xFFFFFFFF and selects all 32 layers.
    return RaycastTest(ray, distance, static_cast<std::uint32_t>(groupMask));
}

// Needs the manager to be in its slot already; where it may be absent, use the pointer form and
// test it.
PhysicsManager& GetPhysicsManager() { return *GetPhysicsManagerPtr(); }

PhysicsManager* GetPhysicsManagerPtr() { return static_cast<PhysicsManager*>(GetManagerFromSlot(kPhysicsManager)); }
