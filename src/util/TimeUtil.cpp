/*
 * Turns a Unix time into text by walking a date pattern once from left to right. FormatTime splits
 * the timestamp into calendar fields before the walk, copies quoted, escaped and plain characters
 * as they are, and hands each run of one repeated letter to Specifier, which picks the field and
 * its width. Month and day names come from fixed English tables, so the language of the device has
 * no effect. Nothing is kept between calls.
 */
#include "util/TimeUtil.h"

#include <array>

#include "engine/time/Clock.h"
#include "util/LocalDateTime.h"

namespace GameClient {
namespace {
constexpr std::array<const char*, 12> kMonthNames{"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};

// The width counts digits only, because the minus sign is added after the padding: Padded(7, 2) is
// "07" and Padded(-5, 2) is "-05". A longer number is never cut.
std::string Padded(int64_t value, size_t width) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

struct Fields {
    LocalDateTime time;
    int weekday = 0;  // 0 = Sunday
};

Fields UtcFields(int64_t timestamp) {
    Fields f{LocalDateTime::FromNaiveSeconds(timestamp), 0};
    const int64_t days = DaysFromCivil(f.time.year, f.time.month, f.time.day);
    // The remainder is negative for days before 1970, so 7 is added before the shift by 4. Day 0
    // gives 11 % 7 = 4, Thursday, and day -1 gives 10 % 7 = 3, Wednesday.
    f.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    return f;
}

// The cut needs names of at least three letters, which both tables keep ("May" is the shortest).
std::string Name(const char* full, size_t run) {
    return run >= 4 ? full : std::string(full, 3);
}

// Writes one run of a repeated specifier letter.
std::string Specifier(char letter, size_t run, const Fields& f) {
    const LocalDateTime& t = f.time;
    const size_t width = run >= 2 ? 2 : 1;
    switch (letter) {
        case 'y':
            // The double remainder keeps the result in 0..99 even for a negative year. 2005 gives
            // "5" for y and "05" for yy.
            if (run <= 2) return Padded(((t.year % 100) + 100) % 100, width);
            return Padded(t.year, run);
        case 'M':
            if (run >= 3) return Name(kMonthNames[static_cast<size_t>(t.month - 1)], run);
            return Padded(t.month, width);
        case 'd':
            if (run >= 3) return Name(kDayNames[static_cast<size_t>(f.weekday)], run);
            return Padded(t.day, width);
        case 'H':
            return Padded(t.hour, width);
        case 'h':
            // Hours 0 and 12 both read 12, and 13 reads 1.
            return Padded(t.hour % 12 == 0 ? 12 : t.hour % 12, width);
        case 'm':
            return Padded(t.minute, width);
        case 's':
            return Padded(t.second, width);
        case 't': {
            const char* mark = t.hour < 12 ? "AM" : "PM";
            return run >= 2 ? mark : std::string(mark, 1);
        }
        default:
            return std::string(run, letter);
    }
}

bool IsSpecifier(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't';
}
}  // namespace

int64_t TimeUtil::Timestamp() {
    return eng::Clock::UnixNow();
}

std::string TimeUtil::FormatTime(int64_t timestamp, std::optional<std::string_view> format) {
    const std::string_view pattern = format && !format->empty() ? *format : kDefaultFormat;
    const Fields fields = UtcFields(timestamp);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const size_t close = pattern.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern. The other kind of quote and a
            // backslash are plain text inside.
            const size_t end = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\') {
            // A backslash at the very end writes nothing.
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
        } else if (IsSpecifier(c)) {
            size_t run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c) ++run;
            out += Specifier(c, run, fields);
            i += run;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace GameClient
