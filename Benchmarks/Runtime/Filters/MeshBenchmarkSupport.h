#pragma once
// The mesh benchmarks' one start-up of the object model and their meshes.

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"

inline Mesh& NewMesh()
{
    static bool started = false;
    if (!started)
    {
        const ClassEntryFunction entries[] = {&RegisterClass_Mesh};
        RegisterAllClasses(entries, 1);
        InitializeObjectModel();
        CallClassInitializeFunctions();
        BuildMessageHandlerTable();
        started = true;
    }
    Object* object = CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    return *static_cast<Mesh*>(object);
}
