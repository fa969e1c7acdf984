#pragma once
// The managed runtime of the script-binding benchmarks: the engine image and
// the test assembly loaded once, the console going nowhere.

#include <functional>

#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Scripting/ScriptingTypes.h"

// Calls the benchmarks bind for themselves, registered before the runtime starts.
void AddBenchmarkInternalCalls(const InternalCallEntry* entries, int count);

// A class of the test assembly (namespace OvanaTests); starts the runtime on first use.
MonoClass* GetBenchmarkClass(const char* name);

// One entry into the static method name(int count) of the class.
std::function<void()> ManagedLoop(const char* className, const char* methodName, int count);
