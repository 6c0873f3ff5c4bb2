// The prefs.json loader on arbitrary bytes: it must never crash, and whatever it accepts must write out
// and read back as the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = eng::Preferences::Parse(text);
    if (!parsed.entries) {
        if (parsed.error.empty()) std::abort();
        return 0;
    }
    const std::string written = eng::Preferences::Serialize(*parsed.entries);
    auto again = eng::Preferences::Parse(written);
    if (!again.entries || !again.skipped.empty() || *again.entries != *parsed.entries) std::abort();
    return 0;
}
