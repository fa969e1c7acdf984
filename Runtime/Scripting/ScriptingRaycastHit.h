#pragma once
// The raycast-hit record as scripts see it (OvanaEngine.RaycastHit), filled in
// place by the physics bindings. The collider wrapper reference is last and
// pointer-sized, so on a 64-bit runtime it sits at byte 40 of 48.

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingTypes.h"

struct ScriptingRaycastHit
{
    Vector3f point;
    Vector3f normal;
    std::int32_t faceID;
    float distance;
    Vector2f uv;
    MonoObject* collider;
};
static_assert(offsetof(ScriptingRaycastHit, collider) == 40, "the collider reference follows the 40 bytes of data");
static_assert(sizeof(ScriptingRaycastHit) == 48, "the script record is 48 bytes on a 64-bit runtime");
