#pragma once
// What the script field fuzzer and its seed maker share: the runtime started
// on the demo's "Managed" images, one script component per demo class, and
// the script-field part of a record read or written through the transfers.

#include <cstddef>
#include <cstdint>
#include <vector>

class MonoBehaviour;

// The demo classes an input's first byte picks from (modulo the count).
extern const char* const kFuzzedScriptClasses[];
extern const int kFuzzedScriptClassCount;

// Once per process; aborts when the runtime or the images cannot be started.
void StartScriptFieldsRuntime();
// The component of the class, with a fresh managed instance.
MonoBehaviour& FreshScriptComponent(int classIndex);
std::vector<uint8_t> WriteScriptFields(MonoBehaviour& behaviour);
void ReadScriptFields(MonoBehaviour& behaviour, const uint8_t* data, size_t size);
// The longest array (or list) the instance's own fields hold.
size_t LongestScriptArray(MonoBehaviour& behaviour);
