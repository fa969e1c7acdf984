/*
 * Holds one process-wide flag, false initially and again after each registration.
 */
#include "Classes/RegisterMonoModules.h"

namespace
{
bool gUseGyroscope = false;
}

bool IsGyroscopeUsed()
{
    return gUseGyroscope;
}

void RegisterMonoModules()
{
    gUseGyroscope = false;
}
