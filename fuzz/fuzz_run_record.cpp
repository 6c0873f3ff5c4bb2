// The run record reader on arbitrary bytes: it never crashes, and what it reads writes back to bytes
// that read the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/record/RunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = GameClient::ReadRunRecord(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.record) return 0;
    uint64_t last = 0;
    const std::string again =
        GameClient::EncodeRunHeader(*read.record) + GameClient::EncodeRunEvents(read.record->events, last);
    const auto reread = GameClient::ReadRunRecord(again);
    if (!reread.record || reread.record->events != read.record->events ||
        reread.record->seed != read.record->seed)
        std::abort();
    return 0;
}
