#pragma once
// The default runtime shader is built under the device installed when it is
// first needed and keeps that device's render states. A fixture whose device
// goes drops it, and the default shader object on it, while the device is
// still there, so the next test builds its own under its own device.
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Shaders/Asset/Shader.h"

inline void DropDefaultShaderWithItsDevice()
{
    std::vector<Object*> shaders;
    Object::FindObjectsOfType(kShaderClassID, &shaders);
    // The default shader object is the one shader made with hide flags 13.
    for (Object* shader : shaders)
        if (shader->GetHideFlags() == 13)
            DestroyEngineObject(shader);
    CleanupDefaultShader();
}
