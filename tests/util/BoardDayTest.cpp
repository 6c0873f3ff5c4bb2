/*
 * Checks BoardDay as a value: strict parsing from text, the round trip through a share address, a
 * seed that depends on the date alone, and the local date as today.
 */
#include <gtest/gtest.h>

#include "support/TimeFixtures.h"
#include "util/BoardDay.h"

namespace {

using GameClient::BoardDay;

// A bad text records a failure and returns a default day, so the test carries on without reading
// an empty optional.
BoardDay Day(std::string_view text) {
    std::optional<BoardDay> day = BoardDay::Parse(text);
    if (!day) ADD_FAILURE() << "not a day: " << text;
    return day.value_or(BoardDay{});
}

TEST(BoardDay, ParsesOnlyRealDatesAndWritesThemBack) {
    for (const char* good : {"2027-01-05", "2028-02-29", "2000-02-29", "1999-12-31", "9999-12-31"})
        EXPECT_EQ(Day(good).Text(), good);
    // 1900 is no leap year, as a century must divide by 400, which 2000 does. "+027" has the right
    // length but a sign in place of a digit.
    for (const char* bad :
         {"", "2027-02-29", "1900-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "2027-1-05",
          "2027-01-05x", "2027/01/05", "abcd-ef-gh", "0999-01-01", "+027-01-05"})
        EXPECT_FALSE(BoardDay::Parse(bad)) << bad;
    EXPECT_EQ(Day("2027-01-06").days - Day("2027-01-05").days, 1);
    EXPECT_EQ(Day("2027-03-01").days - Day("2027-02-28").days, 1);
}

TEST(BoardDay, TheShareAddressCarriesTheBoardAndAFriendsGameReadsItBack) {
    const BoardDay day = Day("2027-01-05");
    EXPECT_EQ(day.AddressFrom("https://gaprush.example/s"), "https://gaprush.example/s?board=2027-01-05");
    EXPECT_EQ(day.AddressFrom("https://gaprush.example/s?ref=card"),
              "https://gaprush.example/s?ref=card&board=2027-01-05");
    // The fragment is dropped; a query put after "#top" would belong to the fragment and not be
    // read back.
    EXPECT_EQ(day.AddressFrom("https://gaprush.example/s#top"), "https://gaprush.example/s?board=2027-01-05");

    struct Case {
        const char* address;
        std::optional<BoardDay> day;
    };
    // The name must be exactly "board" and stand in the query, and the date must exist; a bare
    // date also counts as an address.
    const Case cases[] = {
        {"2027-01-05", day},
        {"https://gaprush.example/s?board=2027-01-05", day},
        {"https://gaprush.example/s?ref=card&board=2027-01-05#top", day},
        {"https://gaprush.example/s?board=2027-02-30", std::nullopt},
        {"https://gaprush.example/s?boards=2027-01-05", std::nullopt},
        {"https://gaprush.example/s#board=2027-01-05", std::nullopt},
        {"https://gaprush.example/s", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(BoardDay::FromAddress(c.address), c.day) << c.address;
}

TEST(BoardDay, TheSeedComesFromTheDateAloneAndNeighbouringDaysDiffer) {
    EXPECT_EQ(Day("2027-01-05").Seed(), Day("2027-01-05").Seed());
    EXPECT_NE(Day("2027-01-05").Seed(), Day("2027-01-06").Seed());
    EXPECT_NE(Day("2027-01-05").Seed(), Day("2028-01-05").Seed());
    // A fixed value: every build and every player must get this board for this day.
    EXPECT_EQ(Day("1970-01-01").Seed(), 0xE220A8397B1DCDAFull);
}

TEST(BoardDay, TodayIsTheLocalDateAndTurnsAtLocalMidnight) {
    // 2024-03-10 23:59:59 in UTC+8 is 15:59:59 UTC.
    testsupport::ScopedTimeZone zone("CST-8");
    testsupport::ScopedUnixNow now(1710086399);
    EXPECT_EQ(BoardDay::Today().Text(), "2024-03-10");
    // One second later it is 16:00:00 UTC, midnight in UTC+8. The UTC date is still March 10, so
    // only a local date turns here.
    now.Set(1710086400);
    EXPECT_EQ(BoardDay::Today().Text(), "2024-03-11");
}

}  // namespace
