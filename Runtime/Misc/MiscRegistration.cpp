/*
 * Gathers the registration functions of the settings and resource manager classes into one table
 * and exposes it, with its count, as the "Misc" engine module.
 */
#include "Runtime/Misc/MiscRegistration.h"

#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"

const ClassEntryFunction kMiscEntries[] = {
    &RegisterClass_PlayerSettings,
    &RegisterClass_BuildSettings,
    &RegisterClass_QualitySettings,
    &RegisterClass_ResourceManager,
};
const int kMiscEntryCount = sizeof(kMiscEntries) / sizeof(kMiscEntries[0]);
const EngineModule kMiscModule = {"Misc", kMiscEntries, kMiscEntryCount, nullptr, nullptr};
