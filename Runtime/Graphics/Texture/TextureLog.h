#pragma once
// The texture classes' messages name their source unit, whichever file of
// this folder logs them: "Runtime/Graphics/Texture" for the base and
// "Runtime/Graphics/Texture2D" for the 2D texture, its upload and loaders.

#include "Runtime/Utilities/LogAssert.h"

#define TextureErrorObject(message, instanceID) \
    LogMessageString((message), 0, "Runtime/Graphics/Texture", __LINE__, kLogModeError, (instanceID), 0)
#define Texture2DErrorObject(message, instanceID) \
    LogMessageString((message), 0, "Runtime/Graphics/Texture2D", __LINE__, kLogModeError, (instanceID), 0)
