#include "Runtime/Input/InputRegistration.h"

#include "Runtime/Input/TimeManager.h"

const ClassEntryFunction kInputEntries[] = {
    &RegisterClass_TimeManager,
};
const int kInputEntryCount = sizeof(kInputEntries) / sizeof(kInputEntries[0]);
const EngineModule kInputModule = {"Input", kInputEntries, kInputEntryCount, nullptr, nullptr};
