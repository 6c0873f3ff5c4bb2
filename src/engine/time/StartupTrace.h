// Wall-clock stamps of the way to the first frame, for finding where start-up time goes. Off unless the
// environment variable GAPRUSH_STARTUP_TRACE is set; then every Mark prints one line to standard error:
//   startup   12.41 ms  cpu   18.02 ms  rss  31.4 MB  peak  33.0 MB  atlas UI loaded
// (wall time since the first mark, which main() makes on entry; CPU time of the process since exec,
// dynamic loading included; resident memory, and its peak since exec: the process's own, where a
// parent's getrusage figure would include what the parent held when it forked). Marks cost one branch when
// tracing is off.
//
// LIMITATIONS: Linux only (/proc/self/statm, /proc/self/status); the wall clock starts at main(), not at
// exec.
#pragma once

#include <string_view>

namespace eng::StartupTrace {

bool Enabled();
void Mark(std::string_view what);

}  // namespace eng::StartupTrace
