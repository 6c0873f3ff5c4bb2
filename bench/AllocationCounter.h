// The heap-allocation counter of the benchmark binary. SceneBench.cpp replaces the global operator new
// for the whole binary and counts into these while `g_counting` is set; other benchmarks include this
// header to count their own steady-state frames with the same replacement.
#pragma once

namespace benchalloc {

inline bool g_counting = false;
inline long long g_allocations = 0;

}  // namespace benchalloc
