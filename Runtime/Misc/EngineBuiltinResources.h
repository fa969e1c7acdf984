#pragma once
// The built-in resource table's registration, apart from the engine start-up:
// the resource manager and the persistent manager each declare the built-in
// resources path, in different spellings, so no file includes both.

#include <cstdint>
#include <string>

using EngineResourceInstanceIDFunction = int32_t (*)(const std::string& path, int32_t localID);
void RegisterEngineBuiltinResources(EngineResourceInstanceIDFunction toInstanceID);
