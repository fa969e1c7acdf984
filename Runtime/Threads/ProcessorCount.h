#pragma once
// The cores this process may run on: its CPU affinity, which a launcher
// (taskset, a container's cpuset) can make smaller than the machine. Work
// split over more threads than that only takes turns on the same cores.

// At least 1.
int GetProcessorCountForProcess();
