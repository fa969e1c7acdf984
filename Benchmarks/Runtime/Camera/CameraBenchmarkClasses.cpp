/*
 * Gathers the class entry functions into one list, registers them and brings up the object model,
 * once per process. Registration comes first, then the object model and the classes' own
 * initialize functions, and then the message table, so the table is built with the full set of
 * classes in place. The camera module is installed last.
 */
#include "Benchmarks/Runtime/Camera/CameraBenchmarkClasses.h"

#include <vector>

#include "Benchmarks/Runtime/Camera/UnitBoxRenderer.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/CameraRegistration.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/Graphics/Transform/Transform.h"

void StartCameraBenchmarkClasses(std::initializer_list<ClassEntryFunction> extra)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The player's main thread has its temporary memory; culling takes its index lists there.
    GetMemoryManager().ThreadInitialize(MemoryManager::kMainThreadTempSize);
    std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
    entries.push_back(&RegisterClass_Transform);
    // Read on the first call only: a later call returns above, and the classes it passes are not
    // registered.
    entries.insert(entries.end(), extra.begin(), extra.end());
    entries.insert(entries.end(), kFiltersEntries, kFiltersEntries + kFiltersEntryCount);
    entries.insert(entries.end(), kCameraEntries, kCameraEntries + kCameraEntryCount);
    entries.push_back(&RegisterClass_BenchUnitBoxRenderer);
    RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
    kCameraModule.install();
}
