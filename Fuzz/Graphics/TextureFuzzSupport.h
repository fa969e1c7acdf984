#pragma once
// What the texture fuzzers and their seed maker share: the object model with
// the texture classes, started once, and a texture made the way a reader
// makes one.

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

inline void StartTextureObjectModel()
{
    const ClassEntryFunction entries[] = {&RegisterClass_Texture2D};
    RegisterAllClasses(entries, 1);
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

inline Texture2D& NewTexture()
{
    Object* object = CreateObjectFromClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    return *static_cast<Texture2D*>(object);
}
