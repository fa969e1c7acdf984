// The random family (OvanaEngine.Random, all static): draws from the
// process's generator.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Math/Rand.h"

namespace
{
float Random_get_value()
{
    return RandomValue(GetScriptingRand());
}

float Random_Range(float min, float max)
{
    return RandomRange(GetScriptingRand(), min, max);
}

int Random_RandomRangeInt(int min, int max)
{
    return RandomRangeInt(GetScriptingRand(), min, max);
}

// Returned by value: the runtime's call follows the platform's convention
// for a three-float structure.
Vector3f Random_get_onUnitSphere()
{
    return RandomOnUnitSphere(GetScriptingRand());
}

const InternalCallEntry kRandomCalls[] = {
    {"OvanaEngine.Random::get_value", InternalCall(&Random_get_value)},
    {"OvanaEngine.Random::Range", InternalCall(&Random_Range)},
    {"OvanaEngine.Random::RandomRangeInt", InternalCall(&Random_RandomRangeInt)},
    {"OvanaEngine.Random::get_onUnitSphere", InternalCall(&Random_get_onUnitSphere)},
};
}

const InternalCallFamily kRandomInternalCalls = MakeInternalCallFamily("OvanaEngine.Random", kRandomCalls);
