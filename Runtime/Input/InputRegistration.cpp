/*
 * Lists the class entry functions of the time and input managers, with their count.
 */
#include "Runtime/Input/InputRegistration.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"

const ClassEntryFunction kInputEntries[] = {
    &RegisterClass_TimeManager,
    &RegisterClass_InputManager,
};
const int kInputEntryCount = sizeof(kInputEntries) / sizeof(kInputEntries[0]);
