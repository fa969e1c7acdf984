#include "Runtime/Filters/FiltersRegistration.h"

#include "Runtime/Filters/Material.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"

const ClassEntryFunction kFiltersEntries[] = {
    &RegisterClass_Material, &RegisterClass_Renderer, &RegisterClass_MeshFilter,
    &RegisterClass_Mesh,     &RegisterClass_MeshRenderer,
};
const int kFiltersEntryCount = sizeof(kFiltersEntries) / sizeof(kFiltersEntries[0]);
