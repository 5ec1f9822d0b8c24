/*
 * Picks a thread count from the picture's size and the cores the process may use, and passes it to
 * the rasteriser through the environment.
 */
#include "platform/render/RasteriserThreads.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {

unsigned SoftwareRasteriserThreads(unsigned usableCores, std::int64_t pixels) {
    // Rounds up: 3840 x 2160 asks for 16 threads, which the cap brings down to 8, or to 4 on four
    // cores.
    const std::int64_t wanted = (std::max<std::int64_t>(pixels, 1) + kRasteriserPixelsPerThread - 1) /
                                kRasteriserPixelsPerThread;
    // Zero cores count as one, which keeps the range below valid.
    const unsigned cap = std::clamp(usableCores, 1u, kMaxRasteriserThreads);
    return static_cast<unsigned>(std::clamp<std::int64_t>(wanted, 1, cap));
}

unsigned UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    // The standard library may answer 0 when it cannot tell.
    return std::max(1u, std::thread::hardware_concurrency());
}

void LimitSoftwareRasteriserThreads(int width, int height) {
    // A value in the environment other than the one this process put there is the user's.
    static std::string ours;
    if (const char* set = std::getenv("LP_NUM_THREADS"); set && set != ours) return;
    const std::int64_t pixels = static_cast<std::int64_t>(std::max(width, 1)) * std::max(height, 1);
    ours = std::to_string(SoftwareRasteriserThreads(UsableCores(), pixels));
    setenv("LP_NUM_THREADS", ours.c_str(), 1);
}

}  // namespace platform
