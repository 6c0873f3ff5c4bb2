#include "engine/scene/Handle.h"

#include <memory>
#include <vector>

namespace eng {
namespace detail {
namespace {
// Blocks are carved from chunks that live for the whole process; freed blocks go back on this list. The
// pool is never destroyed: a handle held by another static (the input's mapping, say) may be released
// at exit after this file's statics would have gone.
struct BlockPool {
    TrackBlock* freeList = nullptr;
    std::vector<std::unique_ptr<TrackBlock[]>> chunks;
};
BlockPool& Pool() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}
constexpr size_t kChunk = 256;
}  // namespace

TrackBlock* AcquireTrackBlock() {
    BlockPool& pool = Pool();
    if (!pool.freeList) {
        pool.chunks.push_back(std::make_unique<TrackBlock[]>(kChunk));
        TrackBlock* chunk = pool.chunks.back().get();
        for (size_t i = 0; i < kChunk; ++i) {
            chunk[i].nextFree = pool.freeList;
            pool.freeList = &chunk[i];
        }
    }
    TrackBlock* block = pool.freeList;
    pool.freeList = block->nextFree;
    *block = TrackBlock{};
    return block;
}

void ReleaseTrackBlock(TrackBlock* block) {
    block->target = nullptr;
    block->nextFree = Pool().freeList;
    Pool().freeList = block;
}
}  // namespace detail

detail::TrackBlock* Tracked::Block() const {
    if (!block_) {
        block_ = detail::AcquireTrackBlock();
        block_->target = const_cast<Tracked*>(this);
    }
    return block_;
}

Tracked::~Tracked() {
    if (!block_) return;
    block_->target = nullptr;
    if (block_->weakCount == 0) detail::ReleaseTrackBlock(block_);
}

}  // namespace eng
