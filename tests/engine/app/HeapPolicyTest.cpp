#include "engine/app/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Bytes held in blocks mapped on their own (returned to the system as soon as they are freed).
size_t MappedBytes() {
    return mallinfo2().hblkhd;
}

TEST(HeapPolicy, LargeBlocksStayInTheirOwnMappingAfterALargerOneIsFreed) {
    eng::ApplyHeapPolicy();
    // glibc's default policy would raise its threshold to this block's size once it is freed, and the
    // next picture-sized blocks would land in the shared heap.
    void* volatile big = std::malloc(8u << 20);
    std::free(big);
    const size_t before = MappedBytes();
    void* volatile picture = std::malloc(1u << 20);
    EXPECT_GE(MappedBytes(), before + (1u << 20));
    std::free(picture);
    EXPECT_EQ(MappedBytes(), before);
}
#endif

}  // namespace
