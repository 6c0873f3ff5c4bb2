/*
 * Converts a board's day between a day number, "YYYY-MM-DD" text, a link parameter and a random
 * seed. Parsing is strict, so text that is not a real calendar day gives no value instead of a
 * nearby day. AddressFrom writes the parameter that FromAddress reads, both using the form made by
 * Text.
 */
#include "util/BoardDay.h"

#include <cstdio>

#include "util/LocalDateTime.h"

namespace GameClient {
namespace {

constexpr std::string_view kBoardParameter = "board=";

// Accepts digits only, so signs and spaces fail: "07" gives 7 and "+7" gives nothing. There is no
// overflow check; the callers pass at most four characters.
std::optional<int> Digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Subtracts the first of this month from the first of the next, which takes care of leap years:
// February 2024 gives 29. December steps to January of the following year.
int DaysInMonth(int64_t year, int month) {
    return static_cast<int>(DaysFromCivil(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) -
                            DaysFromCivil(year, month, 1));
}

}  // namespace

std::optional<BoardDay> BoardDay::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::optional<int> year = Digits(text.substr(0, 4));
    const std::optional<int> month = Digits(text.substr(5, 2));
    const std::optional<int> day = Digits(text.substr(8, 2));
    // The month is checked before DaysInMonth uses it. Years below 1000, such as "0999", are
    // refused.
    if (!year || !month || !day || *year < 1000 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > DaysInMonth(*year, *month)) return std::nullopt;
    return BoardDay{DaysFromCivil(*year, *month, *day)};
}

std::optional<BoardDay> BoardDay::FromAddress(std::string_view address) {
    if (std::optional<BoardDay> bare = Parse(address)) return bare;
    const size_t query = address.find('?');
    if (query == std::string_view::npos) return std::nullopt;
    std::string_view rest = address.substr(query + 1);
    while (!rest.empty()) {
        const size_t end = rest.find_first_of("&#");
        const std::string_view pair = rest.substr(0, end);
        // The first board parameter decides: if its value is malformed the result is empty, and
        // later ones are not tried. In "p?a=1&board=2024-02-29#top", "a=1" is skipped and the
        // second pair is parsed up to the "#".
        if (pair.starts_with(kBoardParameter)) return Parse(pair.substr(kBoardParameter.size()));
        if (end == std::string_view::npos || rest[end] == '#') break;
        rest = rest.substr(end + 1);
    }
    return std::nullopt;
}

BoardDay BoardDay::Today() {
    const LocalDateTime now = LocalDateTime::Now();
    return BoardDay{DaysFromCivil(now.year, now.month, now.day)};
}

std::string BoardDay::Text() const {
    int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(year), month, day);
    return text;
}

uint64_t BoardDay::Seed() const {
    // SplitMix64's finaliser: every bit of the day reaches every bit of the seed.
    uint64_t z = static_cast<uint64_t>(days) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string BoardDay::AddressFrom(std::string_view shareUrl) const {
    // The fragment is cut off because a parameter placed after "#" would not belong to the query.
    // "p?x=1#top" becomes "p?x=1&board=" plus the day, and "p" gets "?" instead of "&".
    std::string address(shareUrl.substr(0, shareUrl.find('#')));
    address += address.find('?') == std::string::npos ? '?' : '&';
    address += kBoardParameter;
    address += Text();
    return address;
}

}  // namespace GameClient
