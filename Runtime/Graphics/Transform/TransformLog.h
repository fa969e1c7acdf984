#pragma once
// Transform's files are one source unit: their messages all name it,
// "Runtime/Graphics/Transform", whichever file logs them.

#include "Runtime/Utilities/LogAssert.h"

#define TransformErrorObject(message, instanceID) \
    LogMessageString((message), 0, "Runtime/Graphics/Transform", __LINE__, kLogModeError, (instanceID), 0)
