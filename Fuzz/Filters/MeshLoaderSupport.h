#pragma once
// What the mesh loader fuzzer and its seed maker share: the object model with
// the mesh class, started once.

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"

inline void StartMeshObjectModel()
{
    const ClassEntryFunction entries[] = {&RegisterClass_Mesh};
    RegisterAllClasses(entries, 1);
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

inline Mesh& NewMesh()
{
    Object* object = CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    return *static_cast<Mesh*>(object);
}
