// The calendar day that names a day's board: "2027-01-05". A board's day is all a player needs to play
// the same rows as another: its seed comes from the date alone, with no server and no account. Today is
// the device's local date (the player's day, as the daily sign-in counts it), so a board changes at the
// player's own midnight and two friends in one time zone share it all day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GameClient {

struct BoardDay {
    int64_t days = 0;  // days since 1970-01-01

    // "YYYY-MM-DD" with a real month and day (years 1000-9999); nothing for anything else.
    static std::optional<BoardDay> Parse(std::string_view text);
    // The day named by a share address's "board" parameter ("...?board=2027-01-05"), or by a bare date.
    static std::optional<BoardDay> FromAddress(std::string_view address);
    // The local date of the wall clock (eng::Clock::UnixNow, which tests pin).
    static BoardDay Today();

    std::string Text() const;
    // The board's seed: the day mixed so that neighbouring days give unrelated boards.
    uint64_t Seed() const;
    // The share address with this day's board in it (the parameter a friend's game reads).
    std::string AddressFrom(std::string_view shareUrl) const;

    friend bool operator==(const BoardDay&, const BoardDay&) = default;
    friend auto operator<=>(const BoardDay&, const BoardDay&) = default;
};

}  // namespace GameClient
