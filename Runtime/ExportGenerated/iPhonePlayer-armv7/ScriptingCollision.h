#pragma once
// A collision report (ContactRecord) as scripts see it: a managed Collision
// of the common script classes, described from the receiving side.

#include "Runtime/Mono/ScriptCollisionConverter.h"

struct ContactRecord;

// Null when the script library has no Collision or ContactPoint class.
MonoObject* ConvertCollisionToScripting(const ContactRecord& record);

class PhysicsCollisionConverter : public ScriptCollisionConverter
{
public:
    MonoObject* ConvertCollision(const void* report) override;
};
