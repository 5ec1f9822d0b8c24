#pragma once
// How many threads Mesa's software rasteriser (llvmpipe) is given. It splits each frame's pixels in tiles
// among its threads: too few and a large screen misses its frame, too many and their hand-offs cost more
// CPU than they save, most of all on a busy machine. So the count follows the pixels a frame can have.
#include <cstdint>

namespace platform {

// About half a million pixels a thread: two for 1280 x 720, four for 1920 x 1080.
constexpr std::int64_t kRasteriserPixelsPerThread = 512 * 1024;
// Past this the hand-offs win whatever the size.
constexpr unsigned kMaxRasteriserThreads = 8;

// One thread per kRasteriserPixelsPerThread of the largest picture (rounded up), at least one, and no more
// than the cores the process may run on or kMaxRasteriserThreads.
unsigned SoftwareRasteriserThreads(unsigned usableCores, std::int64_t pixels);

// The cores this process may run on: fewer than the machine has when it is confined to some (a
// container's CPU set, taskset).
unsigned UsableCores();

// Sets LP_NUM_THREADS for a picture of at most width x height, unless the user set it (a value this
// process set before is replaced). Must run before the GL driver starts; other drivers ignore it.
void LimitSoftwareRasteriserThreads(int width, int height);

}  // namespace platform
