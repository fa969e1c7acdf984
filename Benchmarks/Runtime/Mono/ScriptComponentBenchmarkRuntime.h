#pragma once
// The managed runtime of the script component benchmarks: the engine image
// and the test assembly loaded once (with the time and delayed-call
// managers in their slots), the console going nowhere.

class MonoManager;

MonoManager& ScriptComponentBenchmarkRuntime();
