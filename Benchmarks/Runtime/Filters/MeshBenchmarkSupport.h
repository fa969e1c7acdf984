#pragma once
// The mesh benchmarks' one start-up of the object model (meshes, mesh
// renderers and the build settings they read) and their meshes.

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/BuildSettings.h"

inline Mesh& NewMesh()
{
    static bool started = false;
    if (!started)
    {
        const ClassEntryFunction entries[] = {&RegisterClass_Mesh, &RegisterClass_MeshRenderer,
                                              &RegisterClass_BuildSettings};
        RegisterAllClasses(entries, 3);
        InitializeObjectModel();
        CallClassInitializeFunctions();
        BuildMessageHandlerTable();
        started = true;
    }
    Object* object = CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    return *static_cast<Mesh*>(object);
}
