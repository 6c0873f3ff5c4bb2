// How the process's heap gives memory back. Pictures come and go in blocks of hundreds of kilobytes to
// megabytes (scaled copies, text blocks, atlas pages); glibc's allocator by default raises the size it
// maps blocks for on their own each time such a block is freed, so the next ones land in the shared heap,
// where a freed block in the middle stays resident: over an hour of play the resident set creeps up and
// peaks well above what the game holds. A fixed threshold keeps every large block in its own mapping,
// returned to the system the moment it is freed.
//
// LIMITATIONS: glibc only (other C libraries keep their own policy); a large block costs a mapping and
// its first-touch page faults each time it is made, which only cache misses pay.
#pragma once

namespace eng {

// Call once, early (before the first pictures are loaded). Idempotent.
void ApplyHeapPolicy();

}  // namespace eng
