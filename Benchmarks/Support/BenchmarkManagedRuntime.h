// Starts the managed runtime once per benchmark process on the test data's
// "Managed" folder, with the engine classes and the internal calls a
// benchmark needs: one set-up that every script benchmark shares.
#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Mono/MonoRuntime.h"

class MonoManager;

struct BenchmarkManagedRuntimeOptions
{
    // Engine classes registered before the object model starts.
    std::vector<ClassEntryFunction> classes;
    // Images loaded by the mono manager, in its assembly order.
    std::vector<std::string> assemblies = {"OvanaEngine.dll", "OvanaEditor.dll", "OvanaTests.dll"};
    // Internal calls of the benchmark's own, added before the runtime starts.
    std::vector<InternalCallEntry> internalCalls;
    bool callClassInitializers = false;
    bool buildMessageHandlers = false;
    bool directCalls = true;
    bool installScriptingHost = false;
};

// Call once (from a function-local static); the mono manager sits in its slot.
MonoManager* StartBenchmarkManagedRuntime(const BenchmarkManagedRuntimeOptions& options);

// The entries of one registration table, for the options' class list.
inline std::vector<ClassEntryFunction> ClassEntries(const ClassEntryFunction* entries, int count)
{
    return std::vector<ClassEntryFunction>(entries, entries + count);
}
