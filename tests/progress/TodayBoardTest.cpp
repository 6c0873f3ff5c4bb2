#include <gtest/gtest.h>

#include "progress/common/CommonDefine.h"
#include "support/ProgressWorld.h"

namespace {

using namespace GameClient;
using testsupport::kDay;
using testsupport::kNoonMarch10;
using testsupport::ProgressWorld;

const BoardDay kMarch10 = *BoardDay::Parse("2024-03-10");
// 2024-03-11 00:00:00 in UTC+8.
constexpr int64_t kMidnightMarch11 = kNoonMarch10 + 12 * 3600;

// Warnings of this module (a save with only its member makes the others warn too).
std::vector<std::string> TodayProblems(ProgressWorld& world) {
    std::vector<std::string> mine;
    for (const std::string& line : world.Problems())
        if (line.find("[TodayBoard]") != std::string::npos) mine.push_back(line);
    return mine;
}

std::vector<int> Scores(TodayBoardModule& today) {
    std::vector<int> scores;
    for (const TodayRun& run : today.Runs()) scores.push_back(run.score);
    return scores;
}

TEST(TodayBoard, KeepsTheTenBestRunsOfTodayBestFirstAndSurvivesARestart) {
    ProgressWorld world;
    world.Start();
    TodayBoardModule& today = world.Today();
    EXPECT_EQ(today.Day(), kMarch10);
    EXPECT_EQ(today.Best(), 0);

    const TodayEntry first = today.Enter(kMarch10, 120, kNoonMarch10);
    EXPECT_TRUE(first.entered);
    EXPECT_TRUE(first.newBest);
    EXPECT_EQ(first.best, 120);
    const TodayEntry lower = today.Enter(kMarch10, 80, kNoonMarch10 + 60);
    EXPECT_TRUE(lower.entered);
    EXPECT_FALSE(lower.newBest);
    EXPECT_EQ(lower.best, 120);
    EXPECT_FALSE(today.Enter(kMarch10, 120, kNoonMarch10 + 120).newBest) << "a tie is no new best";
    for (int score : {10, 300, 40, 50, 60, 70, 90, 5, 100}) today.Enter(kMarch10, score, kNoonMarch10 + 200);
    EXPECT_EQ(Scores(today), (std::vector<int>{300, 120, 120, 100, 90, 80, 70, 60, 50, 40}));
    EXPECT_EQ(today.Runs()[1].time, kNoonMarch10) << "of equal scores the earlier run stays first";

    world.Restart();
    EXPECT_EQ(Scores(world.Today()), (std::vector<int>{300, 120, 120, 100, 90, 80, 70, 60, 50, 40}));
    EXPECT_EQ(world.Today().Best(), 300);
    EXPECT_EQ(world.Today().Runs()[1].time, kNoonMarch10);
    EXPECT_EQ(CommonDefine::MaxScore(), 0) << "today's runs never touch the usual best";
    EXPECT_TRUE(TodayProblems(world).empty());
}

TEST(TodayBoard, ANewDayStartsAnEmptyListAndKeepsTheLastDayAsOneLine) {
    ProgressWorld world;
    world.Start();
    world.Today().Enter(kMarch10, 75, kNoonMarch10);
    world.Today().Enter(kMarch10, 210, kNoonMarch10);
    world.SetNow(kMidnightMarch11 - 1);
    EXPECT_EQ(world.Today().Best(), 210);

    world.SetNow(kMidnightMarch11);
    TodayBoardModule& today = world.Today();
    EXPECT_EQ(today.Day().Text(), "2024-03-11");
    EXPECT_TRUE(today.Runs().empty());
    ASSERT_TRUE(today.Earlier());
    EXPECT_EQ(today.Earlier()->day, kMarch10);
    EXPECT_EQ(today.Earlier()->best, 210);

    // A run of yesterday's board that ends after midnight is played but not listed.
    const TodayEntry late = today.Enter(kMarch10, 500, kMidnightMarch11 + 5);
    EXPECT_FALSE(late.entered);
    EXPECT_TRUE(today.Runs().empty());

    // Saved on one day, started on a later one: the list moves to the line at start.
    world.Today().Enter(today.Day(), 33, kMidnightMarch11 + 10);
    world.SetNow(kMidnightMarch11 + 3 * kDay);
    world.Restart();
    EXPECT_TRUE(world.Today().Runs().empty());
    ASSERT_TRUE(world.Today().Earlier());
    EXPECT_EQ(world.Today().Earlier()->day.Text(), "2024-03-11");
    EXPECT_EQ(world.Today().Earlier()->best, 33);

    // A day without runs leaves the line as it was.
    world.SetNow(kMidnightMarch11 + 4 * kDay);
    EXPECT_EQ(world.Today().Earlier()->day.Text(), "2024-03-11");
}

TEST(TodayBoard, AnUnreadableSavedMemberIsLoggedAndWhatReadsIsKept) {
    struct Case {
        const char* what;
        const char* member;
        std::vector<int> scores;
        bool earlier;
    };
    const std::vector<Case> cases = {
        {"not an object", "5", {}, false},
        {"a day that is no date", R"({"Day":"10/03/2024","Runs":[{"Score":9,"Time":1}]})", {}, false},
        {"runs that are no list", R"({"Day":"2024-03-10","Runs":"many"})", {}, false},
        {"one bad run among good ones",
         R"({"Day":"2024-03-10","Runs":[{"Score":9,"Time":1},{"Score":"x","Time":2},{"Score":-4,"Time":3},7,)"
         R"({"Score":12,"Time":4}]})",
         {12, 9},
         false},
        {"more than ten runs, unsorted",
         R"({"Day":"2024-03-10","Runs":[{"Score":1,"Time":1},{"Score":2,"Time":1},{"Score":3,"Time":1},)"
         R"({"Score":4,"Time":1},{"Score":5,"Time":1},{"Score":6,"Time":1},{"Score":7,"Time":1},)"
         R"({"Score":8,"Time":1},{"Score":9,"Time":1},{"Score":10,"Time":1},{"Score":11,"Time":1}]})",
         {11, 10, 9, 8, 7, 6, 5, 4, 3, 2},
         false},
        {"an earlier line without a best",
         R"({"Day":"2024-03-10","Previous":{"Day":"2024-03-09"}})",
         {},
         false},
        {"a good earlier line",
         R"({"Day":"2024-03-10","Previous":{"Day":"2024-03-09","Best":44}})",
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressWorld world;
        world.Start(std::string(R"({"ModTodayBoard":)") + c.member + "}");
        EXPECT_EQ(Scores(world.Today()), c.scores);
        EXPECT_EQ(world.Today().Earlier().has_value(), c.earlier);
        const bool clean =
            std::string(c.what).starts_with("a good") || std::string(c.what).starts_with("more");
        EXPECT_EQ(TodayProblems(world).empty(), clean);
        world.Today().Enter(kMarch10, 20, kNoonMarch10);
        EXPECT_EQ(world.Today().Best(), std::max(20, c.scores.empty() ? 0 : c.scores.front()));
    }
}

TEST(TodayBoard, TheNextRunPlaysTodaysBoardOnlyWhenChosenOrLinked) {
    ProgressWorld world;
    world.Start();
    TodayBoardModule& today = world.Today();
    EXPECT_FALSE(today.ChosenBoard());
    today.ChooseTodaysBoard();
    EXPECT_EQ(today.ChosenBoard(), kMarch10);
    today.ChooseUsualBoard();
    EXPECT_FALSE(today.ChosenBoard());

    const BoardDay friends = *BoardDay::Parse("2024-03-02");
    TodayBoardModule::linkedBoard = friends;
    world.Restart();
    EXPECT_EQ(world.Today().ChosenBoard(), friends) << "a linked board is chosen from the start";
    world.Today().ChooseTodaysBoard();
    EXPECT_EQ(world.Today().ChosenBoard(), kMarch10);
    world.Today().ChooseUsualBoard();
    EXPECT_EQ(world.Today().ChosenBoard(), friends) << "the main menu's Play plays the linked board";
    TodayBoardModule::linkedBoard.reset();
}

}  // namespace
