#pragma once
// The managed runtime the game's benchmarks share: started once a process on
// the player's classes, the script library, the game's image and the
// benchmarks' own host image, with the calls they all make into it.

#include <vector>

#include "Runtime/Mono/MonoIncludes.h"

class MonoBehaviour;
class MonoManager;

struct GameBenchmarkRuntimeOptions
{
    // Message handlers and the scripting host: for benchmarks that run
    // behaviours (their messages, coroutines, AddComponent).
    bool behaviours = false;
    // Classes given a script asset, so AddComponent and MakeGameBenchmarkHost find them.
    std::vector<const char*> scriptClasses;
};

// The first call starts the runtime with its options; later calls return it.
MonoManager& GameBenchmarkRuntime(const GameBenchmarkRuntimeOptions& options = {});

// A method of a class of the loaded images; null when either is missing.
MonoMethod* GameBenchmarkMethod(const char* nameSpace, const char* className, const char* name, int arguments);

// A static call's boxed result; null when it throws.
MonoObject* CallGameBenchmarkStatic(MonoMethod* method, void** arguments);

// A behaviour of a class given a script asset, on an active game object of
// its own; null when the class has no asset. Its start-up messages wait for
// the caller's next delayed-call and behaviour passes.
MonoBehaviour* MakeGameBenchmarkHost(const char* className);
