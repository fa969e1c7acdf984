/*
 * Gathers the physics families into one module record and, between its install and uninstall
 * calls, keeps a single static converter registered for script collisions.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/PhysicsBindings.h"

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ScriptingCollision.h"

namespace
{
// Class by class, in the order the runtime is told of them.
const InternalCallFamily* const kFamilies[] = {
    &kBoxColliderInternalCalls,
    &kColliderInternalCalls,
    &kRigidbodyInternalCalls,
    &kPhysicsInternalCalls,
};

PhysicsCollisionConverter gConverter;

void InstallPhysicsBindings() { SetScriptCollisionConverter(&gConverter); }
// Clears the slot so that no pointer to gConverter remains in use after uninstall.
void UninstallPhysicsBindings() { SetScriptCollisionConverter(nullptr); }
} // namespace

const EngineModule kPhysicsBindingsModule = {"PhysicsBindings", nullptr, 0, &InstallPhysicsBindings,
                                             &UninstallPhysicsBindings, kFamilies,
                                             sizeof(kFamilies) / sizeof(kFamilies[0])};
