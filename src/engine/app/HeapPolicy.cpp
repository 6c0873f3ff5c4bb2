#include "engine/app/HeapPolicy.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void ApplyHeapPolicy() {
#if defined(__GLIBC__)
    // Blocks from 256 KB up (a 256x256 picture) are mapped on their own; setting the threshold also
    // stops glibc from moving it (and the trim threshold) as blocks are freed.
    constexpr int kOwnMappingFrom = 256 << 10;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    mallopt(M_TRIM_THRESHOLD, 2 * kOwnMappingFrom);
#endif
}

}  // namespace eng
