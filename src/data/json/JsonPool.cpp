#include "data/json/JsonPool.h"

#include <new>

namespace KaloPlugin::Data::Json::detail {
namespace {

constexpr size_t kGranule = 8;
constexpr size_t kClasses = 24;  // blocks up to 192 bytes come from the pool
constexpr size_t kChunkSize = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses + 1] = {};
    char* cursor = nullptr;
    char* limit = nullptr;
};

thread_local Pool pool;

size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule; }

void* Carve(size_t bytes) {
    if (static_cast<size_t>(pool.limit - pool.cursor) < bytes) {
        // The tail of the old chunk is abandoned; it is smaller than one block of this class.
        pool.cursor = static_cast<char*>(::operator new(kChunkSize));
        pool.limit = pool.cursor + kChunkSize;
    }
    void* p = pool.cursor;
    pool.cursor += bytes;
    return p;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUsePool = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUsePool = false;
#else
constexpr bool kUsePool = true;
#endif
#else
constexpr bool kUsePool = true;
#endif

}  // namespace

// Under AddressSanitizer every token goes to the general heap, so use-after-free stays detectable.
void* PoolAllocate(size_t size) {
    if constexpr (!kUsePool) return ::operator new(size);
    const size_t cls = ClassOf(size);
    if (cls > kClasses) return ::operator new(size);
    if (FreeBlock* block = pool.free[cls]) {
        pool.free[cls] = block->next;
        return block;
    }
    return Carve(cls * kGranule);
}

void PoolFree(void* p, size_t size) noexcept {
    if (!p) return;
    if constexpr (!kUsePool) {
        ::operator delete(p, size);
        return;
    }
    const size_t cls = ClassOf(size);
    if (cls > kClasses) {
        ::operator delete(p, size);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = pool.free[cls];
    pool.free[cls] = block;
}

}  // namespace KaloPlugin::Data::Json::detail
