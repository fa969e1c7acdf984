#include "Classes/ClassRegistration.h"

#include <vector>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Mono/MonoModule.h"

namespace
{
struct AreaEntries
{
    const ClassEntryFunction* entries;
    const int* count;
};

const ClassEntryFunction kGraphicsEntries[] = {&RegisterClass_Transform};
const ClassEntryFunction kPreloadEntries[] = {&RegisterClass_PreloadData};
const int kGraphicsEntryCount = sizeof(kGraphicsEntries) / sizeof(kGraphicsEntries[0]);
const int kPreloadEntryCount = sizeof(kPreloadEntries) / sizeof(kPreloadEntries[0]);

// One row per area; a new area adds its row.
const AreaEntries kAreas[] = {
    {kBaseClassesEntries, &kBaseClassesEntryCount},
    {kGraphicsEntries, &kGraphicsEntryCount},
    {kInputEntries, &kInputEntryCount},
    {kGameCodeEntries, &kGameCodeEntryCount},
    {kMiscEntries, &kMiscEntryCount},
    {kFiltersEntries, &kFiltersEntryCount},
    {kPreloadEntries, &kPreloadEntryCount},
    {kMonoEntries, &kMonoEntryCount},
};

const std::vector<ClassEntryFunction>& AllEntries()
{
    static const std::vector<ClassEntryFunction> entries = [] {
        std::vector<ClassEntryFunction> all;
        for (const AreaEntries& area : kAreas)
            all.insert(all.end(), area.entries, area.entries + *area.count);
        return all;
    }();
    return entries;
}
} // namespace

const ClassEntryFunction* GetPlayerClassEntries()
{
    return AllEntries().data();
}

int GetPlayerClassEntryCount()
{
    return static_cast<int>(AllEntries().size());
}
