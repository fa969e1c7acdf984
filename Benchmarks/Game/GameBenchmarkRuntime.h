#pragma once
// The managed runtime the game's benchmarks share: started once a process on
// the player's classes, the script library, the game's image and the
// benchmarks' own host image, with the calls they all make into it.

#include <cstdint>
#include <string>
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

// The static text the host class's method of that name answers; empty when
// it is missing, throws or answers null.
std::string GameBenchmarkStaticText(const char* hostClass, const char* name);

// The tags of the interface manager and of its elements registered under
// the names the hosts' shared BenchmarkInterface answers; false when either
// is missing.
bool RegisterGameBenchmarkInterfaceTags();

// MakeGameBenchmarkHost's host once its method make (no argument) has
// answered true; null when the host or its objects were not made.
MonoBehaviour* MakeGameBenchmarkHostWith(const char* className, const char* make);

// ---- Behaviours on a clock of the benchmark's own ------------------------------------------------
// A time manager and a delayed-call manager in their slots, on a clock that
// moves only by AdvanceGameBenchmarkClock (the first call installs them;
// later calls do nothing).
void StartGameBenchmarkFrames();

// The clock on by that many seconds and the time manager updated.
void AdvanceGameBenchmarkClock(double seconds);

// A frame of 0.02 s: the clock, then the delayed calls of a running frame.
void RunGameBenchmarkFrame();

// The start-up of behaviours made since the last pass: the delayed calls of
// the start-up frame, then the behaviours' update pass.
void RunGameBenchmarkStartup();

// The host's method of that class and name, given the count (no argument for
// a count below 0); null when it is missing or throws (the exception
// logged), and for a method that returns nothing. ran tells which.
MonoObject* CallGameBenchmarkHost(MonoBehaviour& host, const char* className, const char* name, int count,
                                  bool* ran = nullptr);

// The method of that name on the host's own class, given the argument (none
// when null); false when it is missing or throws. Its boxed result, when asked.
bool CallGameBenchmarkMethod(MonoBehaviour& host, const char* name, int* argument, MonoObject** result = nullptr);

// What the host's "LastAllocated" answers (managed bytes of its last timed
// loop); -1 when it is missing or throws.
int64_t GameBenchmarkLastAllocated(MonoBehaviour& host);

// ---- A behaviour's GUI frame against an empty one ----------------------------------------------
namespace benchmark
{
class State;
}

// One GUI frame of the host's pass method, as the GUI manager runs a
// behaviour's OnGUI: a layout and a repaint event, each inside the GUI
// state's bracket; false when the method is missing or throws (logged).
bool RunGameBenchmarkGUIFrame(MonoBehaviour& host, const char* pass);

// Times the host's GUI frame of pass against its frame of emptyPass, in the
// same run ("ours_ns", the ratio, and "ms_per_frame" the same in
// milliseconds), with "gc_bytes_per_pass" what the host's LastAllocated
// answers after a warm pass; skips with an error when a pass throws.
void CompareGameBenchmarkGUIFrames(benchmark::State& state, MonoBehaviour& host, const char* pass,
                                   const char* emptyPass);

// ---- A GUI host on the interface's start-up -------------------------------------------------------
struct GameBenchmarkGUIHostOptions
{
    // The game's classes the host adds at run time, given script assets
    // beside the host's own.
    std::vector<const char*> scriptClasses;
    // The interface's tags (RegisterGameBenchmarkInterfaceTags).
    bool interfaceTags = true;
    // The engine's skin script, for a skin made by script code.
    bool skinScript = false;
};

// The start-up every GUI benchmark shares, called once a process (the
// caller keeps its host): the runtime with behaviours (unless a caller
// started it already, with its own options), the benchmark's clock, the
// IMGUI module and a GUI manager reaching script GUI messages, the
// interface's tags when asked; then the host of that class with its method
// make answering true, and the start-up of what it made run. Null when a
// step fails.
MonoBehaviour* StartGameBenchmarkGUIHost(const char* hostClass, const char* make,
                                         const GameBenchmarkGUIHostOptions& options);

// ---- A GUI host's modes against each other ------------------------------------------------------
// The host (its class hostClass) is put in mode 1 for its own frame and mode
// 2 for the reference frame, each a repaint through the GUI manager, timed
// in the same run ("ours_ns", the ratio, and "ms_per_frame" the same in
// milliseconds), with "gc_bytes_per_pass" what its LastAllocated answers
// after a warm mode-1 pass; mode 0 afterwards. Skips with notMade when the
// host is null or does not take mode 1.
void CompareGameBenchmarkGUIModes(benchmark::State& state, MonoBehaviour* host, const char* hostClass,
                                  const char* notMade);

// ---- Static loops of a host class against each other -------------------------------------------

// Times the host class's static loop ours against its loop reference, both
// taking the call count, in the same run (the ratio and ns a call as the
// shared comparison reports them), with the bytes each allocated (what the
// class's static "LastAllocated" answers after each) under the two counter
// names; skips with an error when a method is missing or a loop throws.
void CompareGameBenchmarkLoops(benchmark::State& state, const char* hostClass, int count, const char* ours,
                               const char* reference, const char* oursBytes, const char* referenceBytes);
