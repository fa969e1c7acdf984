using System.Runtime.CompilerServices;

// The tests on plain mono replace the clock, random and gizmo seams; the
// player's probes and the benchmarks read them too.
[assembly: InternalsVisibleTo("GameTests")]
[assembly: InternalsVisibleTo("GameProbes")]
[assembly: InternalsVisibleTo("GameBenchmarks")]
