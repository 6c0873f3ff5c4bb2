// Small-block pool for tokens: parsing a table builds tens of thousands of nodes of a handful of sizes, so
// they come from per-size free lists carved out of 64 KiB chunks instead of the general heap.
// Each thread has its own lists; chunks are never returned, so a block freed on another thread is still
// valid memory (it just joins that thread's list).
#pragma once

#include <cstddef>

namespace KaloPlugin::Data::Json::detail {

void* PoolAllocate(size_t size);
void PoolFree(void* p, size_t size) noexcept;

}  // namespace KaloPlugin::Data::Json::detail
