/*
 * Both queries keep their answer in a function-local static, so the processor is asked on the
 * first call alone; builds outside the listed x86 conditions answer false.
 */
#include "Runtime/Math/ProcessorFeatures.h"

bool ProcessorRunsAvx()
{
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    static const bool runs = __builtin_cpu_supports("avx");
    return runs;
#else
    return false;
#endif
}

bool ProcessorRunsAvx512()
{
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    static const bool runs = __builtin_cpu_supports("avx512f");
    return runs;
#else
    return false;
#endif
}
