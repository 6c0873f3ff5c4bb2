// Unix time for the update check and time texts for the log and the redeem dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GameClient {

class TimeUtil {
  public:
    static constexpr std::string_view kDefaultFormat = "yyyy-MM-dd HH:mm:ss";

    // Current Unix time in seconds (eng::Clock::UnixNow, which tests pin).
    static int64_t Timestamp();

    // The Unix time as a UTC date-time written with a custom date format; no format (or an empty one)
    // means kDefaultFormat. FormatTime(0) is "1970-01-01 00:00:00".
    // Specifiers, by run length: y (year % 100), yy (two digits), yyy.. (whole year, padded to the run);
    // M, d, H, h (12-hour), m, s (one or two digits); MMM / MMMM and ddd / dddd give the English month and
    // day names; t / tt give A / AM or P / PM. Text in '...' or "..." and a character after \ are literal,
    // and so is every other character.
    static std::string FormatTime(int64_t timestamp, std::optional<std::string_view> format = std::nullopt);
};

}  // namespace GameClient
