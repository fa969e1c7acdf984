/*
 * Counts the cores in the calling thread's affinity mask, with the hardware count as fallback.
 */
#include "Runtime/Threads/ProcessorCount.h"

#include <sched.h>

#include <thread>

int GetProcessorCountForProcess()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0)
    {
        const int count = CPU_COUNT(&cores);
        if (count > 0)
            return count;
    }
    // No affinity to ask for: the machine's count.
    const unsigned machine = std::thread::hardware_concurrency();
    // hardware_concurrency returns 0 when it cannot tell.
    return machine == 0 ? 1 : static_cast<int>(machine);
}
