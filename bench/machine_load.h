#pragma once
// Every figure depends on what else the machine runs: each benchmark says it first.
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <unistd.h>

namespace pelmora::bench {

inline void printMachineLoad()
{
    double load[3] = {0, 0, 0};
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int own = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 0;
    if (getloadavg(load, 3) == 3)
        std::printf("load average: %.2f %.2f %.2f (1, 5, 15 min) on %ld cores, %d of them for this process\n",
                    load[0], load[1], load[2], sysconf(_SC_NPROCESSORS_ONLN), own);
}

} // namespace pelmora::bench
