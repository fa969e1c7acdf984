#pragma once
// What the processor running this program offers beyond the build's own
// instruction set, asked once: kernels built for more choose by it at run
// time, so the program still runs on processors without it.

// Whether this processor runs AVX instructions (false on builds that have no
// AVX kernels to choose).
bool ProcessorRunsAvx();
// Whether it runs AVX-512 Foundation instructions (and the system keeps
// their registers).
bool ProcessorRunsAvx512();
