// Small-block memory for tokens. Tokens built one by one come from per-size free lists; the tokens of a
// parsed document are laid out one after another in "arena" chunks (what a parse touches next is then
// next in memory), and such a chunk is reused as a whole once its last token has died.
// Every block of at most 256 bytes lives in a 32 KiB chunk aligned to its size, whose header says which
// kind it is. Each thread has its own lists and chunks; a token must die on the thread that made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace KaloPlugin::Data::Json::detail {

constexpr size_t kPoolGranule = 8;
constexpr size_t kPoolLargest = 256;  // larger blocks go to the general heap
constexpr size_t kPoolChunkSize = 32 * 1024;

struct PoolChunkHeader {
    uint32_t live;  // arena chunks: blocks handed out and not yet freed
    bool arena;
};

// Under AddressSanitizer every block goes to the general heap, so use-after-free stays detectable.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolEnabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPoolEnabled = false;
#else
inline constexpr bool kPoolEnabled = true;
#endif
#else
inline constexpr bool kPoolEnabled = true;
#endif

// The arena carving point of this thread; read inline so that a parse allocates without a call.
struct ArenaCursor {
    char* cursor = nullptr;
    char* limit = nullptr;
    PoolChunkHeader* chunk = nullptr;
    int scopes = 0;
};
extern constinit thread_local ArenaCursor arenaCursor;

void* PoolAllocateSlow(size_t size);
void PoolFreeSlow(void* p, size_t size) noexcept;
void ReleaseArenaChunk(PoolChunkHeader* chunk) noexcept;

inline void* PoolAllocate(size_t size) {
    if constexpr (!kPoolEnabled) return ::operator new(size);
    ArenaCursor& a = arenaCursor;
    const size_t bytes = (size + kPoolGranule - 1) & ~(kPoolGranule - 1);
    if (a.scopes > 0 && bytes <= kPoolLargest && static_cast<size_t>(a.limit - a.cursor) >= bytes) {
        void* p = a.cursor;
        a.cursor += bytes;
        ++a.chunk->live;
        return p;
    }
    return PoolAllocateSlow(size);
}

inline void PoolFree(void* p, size_t size) noexcept {
    if (kPoolEnabled && p && size <= kPoolLargest) {
        auto* chunk = reinterpret_cast<PoolChunkHeader*>(reinterpret_cast<uintptr_t>(p) &
                                                         ~(uintptr_t{kPoolChunkSize} - 1));
        if (chunk->arena) {
            if (--chunk->live == 0) ReleaseArenaChunk(chunk);
            return;
        }
    }
    PoolFreeSlow(p, size);
}

// While one lives, this thread's pool allocations are carved sequentially from arena chunks.
class ArenaScope {
  public:
    ArenaScope() noexcept { ++arenaCursor.scopes; }
    ~ArenaScope() { --arenaCursor.scopes; }
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;
};

// Standard allocator over the pool, for the child lists of collections.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace KaloPlugin::Data::Json::detail
