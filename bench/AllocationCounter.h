// Every heap allocation of the benchmark binary is counted (one replacement of the global operator new
// for the whole binary, in AllocationCounter.cpp). A benchmark reads the count before and after the work
// it measures and reports the difference.
#pragma once

#include <cstddef>

namespace benchsupport {

// Allocations since the process started.
size_t AllocationCount();

}  // namespace benchsupport
