#include "platform/system/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void TuneHeapForSoftwareGl() {
#if defined(__GLIBC__)
    // The software GL driver keeps textures and images in malloc'd memory. With glibc's sliding threshold,
    // images freed once push later large blocks into the main heap, where freed space between live blocks
    // stays resident; a fixed threshold keeps every large block in its own mapping, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // It also allocates and frees a few hundred kilobytes each frame; with the default trim threshold the
    // heap top went back to the kernel and was faulted in again about nine times a frame. A megabyte
    // kept at the top ends that; memory freed after a scene change is still returned (ReturnFreedMemory).
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform
