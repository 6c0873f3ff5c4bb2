/*
 * Hands out small blocks rounded up to size classes, from per-thread state that takes no locks.
 * While an arena scope is open, blocks are carved in sequence from arena chunks that count their
 * live blocks; otherwise a freed block of the same class is reused before a general chunk is
 * carved. Sizes above the largest class go to the global heap, so a free must pass the size that
 * was allocated.
 */
#include "data/json/JsonPool.h"

#include <new>
#include <type_traits>

namespace KaloPlugin::Data::Json::detail {

constinit thread_local ArenaCursor arenaCursor;

namespace {

constexpr size_t kClasses = kPoolLargest / kPoolGranule;
constexpr size_t kSpareArenaChunks = 64;  // empty arena chunks kept for the next parse (2 MiB)
constexpr size_t kHeaderSize = 16;
static_assert(sizeof(PoolChunkHeader) <= kHeaderSize);

// Overlays the first bytes of a freed block, so the free lists need no storage of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses + 1] = {};
    PoolChunkHeader* generalChunk = nullptr;
    char* generalCursor = nullptr;
    char* generalLimit = nullptr;
    PoolChunkHeader* spare[kSpareArenaChunks] = {};
    size_t spareCount = 0;
};
// Constant-initialised, so reaching this thread's pool needs no initialisation check.
static_assert(std::is_trivially_destructible_v<Pool>);
constinit thread_local Pool pool;

constexpr bool kUsePool = kPoolEnabled;

// Rounds up: one granule gives class 1, one byte more gives class 2.
size_t ClassOf(size_t size) {
    return (size + kPoolGranule - 1) / kPoolGranule;
}

PoolChunkHeader* NewChunk(bool arena) {
    // Aligned to its own size, so rounding any block's address down to that size yields its chunk
    // header.
    void* memory = ::operator new(kPoolChunkSize, std::align_val_t(kPoolChunkSize));
    return new (memory) PoolChunkHeader{0, arena};
}

char* FirstBlock(PoolChunkHeader* chunk) {
    return reinterpret_cast<char*>(chunk) + kHeaderSize;
}
char* ChunkEnd(PoolChunkHeader* chunk) {
    return reinterpret_cast<char*>(chunk) + kPoolChunkSize;
}

// A full arena chunk is left behind (its tail is smaller than the block that did not fit); it returns to
// the spares when its last block is freed.
void* CarveArena(size_t bytes) {
    ArenaCursor& a = arenaCursor;
    // The cursors start out null, so the first request finds zero bytes left and fetches a chunk
    // here.
    if (static_cast<size_t>(a.limit - a.cursor) < bytes) {
        PoolChunkHeader* next = pool.spareCount > 0 ? pool.spare[--pool.spareCount] : NewChunk(true);
        PoolChunkHeader* old = a.chunk;
        a.chunk = next;
        a.cursor = FirstBlock(next);
        a.limit = ChunkEnd(next);
        // Must follow the switch to the new chunk: while still current, the old one would only be
        // rewound, not kept as a spare.
        if (old && old->live == 0) ReleaseArenaChunk(old);
    }
    void* p = a.cursor;
    a.cursor += bytes;
    ++a.chunk->live;
    return p;
}

void* CarveGeneral(size_t bytes) {
    if (static_cast<size_t>(pool.generalLimit - pool.generalCursor) < bytes) {
        pool.generalChunk = NewChunk(false);
        pool.generalCursor = FirstBlock(pool.generalChunk);
        pool.generalLimit = ChunkEnd(pool.generalChunk);
    }
    void* p = pool.generalCursor;
    pool.generalCursor += bytes;
    return p;
}

}  // namespace

void* PoolAllocateSlow(size_t size) {
    const size_t cls = ClassOf(size);
    if (!kUsePool || cls > kClasses) return ::operator new(size);
    if (arenaCursor.scopes > 0) return CarveArena(cls * kPoolGranule);
    if (FreeBlock* block = pool.free[cls]) {
        pool.free[cls] = block->next;
        return block;
    }
    return CarveGeneral(cls * kPoolGranule);
}

void PoolFreeSlow(void* p, size_t size) noexcept {
    if (!p) return;
    const size_t cls = ClassOf(size);
    if (!kUsePool || cls > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<FreeBlock*>(p);
    // Last in, first out: the next request of this class outside an arena scope gets this block.
    block->next = pool.free[cls];
    pool.free[cls] = block;
}

void ReleaseArenaChunk(PoolChunkHeader* chunk) noexcept {
    ArenaCursor& a = arenaCursor;
    if (chunk == a.chunk) {
        a.cursor = FirstBlock(chunk);  // empty again: carve it from the start
    } else if (pool.spareCount < kSpareArenaChunks) {
        pool.spare[pool.spareCount++] = chunk;
    } else {
        ::operator delete(chunk, std::align_val_t(kPoolChunkSize));
    }
}

}  // namespace KaloPlugin::Data::Json::detail
