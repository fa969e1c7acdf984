/*
 * Lists the class registration functions of this area and wraps them in its module record; a class
 * missing from the table is not registered through this module.
 */
#include "Runtime/GameCode/GameCodeRegistration.h"

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"

const ClassEntryFunction kGameCodeEntries[] = {
    &RegisterClass_Behaviour,
    &RegisterClass_DelayedCallManager,
};
const int kGameCodeEntryCount = sizeof(kGameCodeEntries) / sizeof(kGameCodeEntries[0]);
const EngineModule kGameCodeModule = {"GameCode", kGameCodeEntries, kGameCodeEntryCount, nullptr, nullptr};
