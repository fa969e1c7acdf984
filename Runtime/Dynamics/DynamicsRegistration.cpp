/*
 * Plugs the physics classes and their Bullet-backed services into the engine through one module
 * record. The record carries the class entry table and two functions: one hands the kit, the
 * cooking kit and the primitive collider helper to their global setters, the other sets all three
 * back to null in reverse order. The two queries at the end report whether the services are in
 * place.
 */
#include "Runtime/Dynamics/DynamicsRegistration.h"

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/Kit/BulletCooking.h"
#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/CreatePrimitive.h"

namespace
{
// The primitives' capsule (and cylinder) colliders take their mesh's height.
class DynamicsPrimitiveColliders : public PrimitiveColliders
{
public:
    void SetCapsuleColliderHeight(Component& capsuleCollider, float height) override
    {
        // A component that is not a capsule collider is left alone.
        if (CapsuleCollider* capsule = dynamic_cast<CapsuleCollider*>(&capsuleCollider))
            capsule->SetHeight(height);
    }
};

// Only its address is handed out, so it needs static lifetime.
DynamicsPrimitiveColliders gPrimitiveColliders;

void InstallDynamics()
{
    SetPhysicsKit(&GetBulletPhysicsKit());
    SetPhysicsSDK(&GetBulletCookingKit());
    SetPrimitiveColliders(&gPrimitiveColliders);
}

void UninstallDynamics()
{
    SetPrimitiveColliders(nullptr);
    SetPhysicsSDK(nullptr);
    SetPhysicsKit(nullptr);
}
} // namespace

const ClassEntryFunction kDynamicsEntries[] = {&RegisterClass_Rigidbody,      &RegisterClass_PhysicsManager,
                                               &RegisterClass_Collider,       &RegisterClass_BoxCollider,
                                               &RegisterClass_SphereCollider, &RegisterClass_CapsuleCollider,
                                               &RegisterClass_MeshCollider};
// The division gives 7 here and follows the table by itself, but it must stay where the array's
// full size is known; the header declares it without one.
const int kDynamicsEntryCount = sizeof(kDynamicsEntries) / sizeof(kDynamicsEntries[0]);

const EngineModule kDynamicsModule = {"Dynamics", kDynamicsEntries, kDynamicsEntryCount, &InstallDynamics,
                                      &UninstallDynamics};

bool IsPhysicsKitServiceInstalled() { return IsPhysicsKitInstalled(); }
bool IsRaycastInterfaceInstalled() { return GetRaycastInterface() != nullptr; }
