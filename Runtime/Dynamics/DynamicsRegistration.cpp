#include "Runtime/Dynamics/DynamicsRegistration.h"

#include "Runtime/Dynamics/Kit/BulletPhysicsKit.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Raycast.h"
#include "Runtime/Dynamics/Rigidbody.h"

namespace
{
void InstallDynamics() { SetPhysicsKit(&GetBulletPhysicsKit()); }
void UninstallDynamics() { SetPhysicsKit(nullptr); }
} // namespace

const ClassEntryFunction kDynamicsEntries[] = {&RegisterClass_Rigidbody, &RegisterClass_PhysicsManager};
const int kDynamicsEntryCount = sizeof(kDynamicsEntries) / sizeof(kDynamicsEntries[0]);

const EngineModule kDynamicsModule = {"Dynamics", kDynamicsEntries, kDynamicsEntryCount, &InstallDynamics,
                                      &UninstallDynamics};

bool IsPhysicsKitServiceInstalled() { return IsPhysicsKitInstalled(); }
bool IsRaycastInterfaceInstalled() { return GetRaycastInterface() != nullptr; }
