/*
 * Counts calls to the global operator new it replaces; nothing resets the total, so callers
 * subtract a reading taken before the measured code.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
size_t allocationCount = 0;
}  // namespace

size_t benchsupport::AllocationCount() {
    return allocationCount;
}

void* operator new(size_t size) {
    ++allocationCount;
    // malloc(0) may return null, which would throw here as if memory had run out, so zero asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    // Forwarding counts an array once, in the scalar form.
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
// The replacements pair malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
// A new(std::nothrow) expression calls this when the constructor throws.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
