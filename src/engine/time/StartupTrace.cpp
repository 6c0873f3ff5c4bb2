/*
 * Each enabled mark samples wall and CPU time first and only then reads the memory figures from
 * procfs, so a line's own times leave out that reading, while the next line's include it.
 */
#include "engine/time/StartupTrace.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace eng::StartupTrace {
namespace {

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    // statm counts pages: 8192 resident pages of 4096 bytes make 32 MB. An unreadable file gives
    // 0.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The process's own high-water mark of resident memory (VmHWM: since exec, so not its parent's).
double PeakResidentMegabytes() {
    double kib = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1) break;
        std::fclose(f);
    }
    return kib / 1024;
}

}  // namespace

bool Enabled() {
    // The environment is read on the first call only; later changes to it go unseen.
    static const bool enabled = std::getenv("GAPRUSH_STARTUP_TRACE") != nullptr;
    return enabled;
}

void Mark(std::string_view what) {
    if (!Enabled()) return;
    using Clock = std::chrono::steady_clock;
    // Set by the first enabled mark, whose own line therefore shows a wall time near 0.
    static const Clock::time_point first = Clock::now();
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double cpuMs = static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6;
    std::fprintf(stderr, "startup %8.2f ms  cpu %8.2f ms  rss %6.1f MB  peak %6.1f MB  %.*s\n", wall, cpuMs,
                 ResidentMegabytes(), PeakResidentMegabytes(), static_cast<int>(what.size()), what.data());
}

}  // namespace eng::StartupTrace
