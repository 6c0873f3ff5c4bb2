// Today's board: one board a day, the same rows for every player, named by its day ("2027-01-05") and
// seeded from that date alone (BoardDay). The module keeps this device's runs of today's board, the ten
// best with their score and the time each ended, so today's best is the first of them; the normal best
// score is never touched. Of an earlier day only one line is kept, its date and best, shown under
// today's list; a new day starts an empty list.
//
// It also holds which board the next run plays: today's when the player chose it from the main menu,
// else the linked board (a friend's address or --daily), else none (a fresh board). The game screen asks
// for it through NextRunSeed.
//
// Saved as "ModTodayBoard": {"Day": "2027-01-05", "Runs": [{"Score": 312, "Time": 1799150000}, ...],
//                            "Previous": {"Day": "2027-01-04", "Best": 280}}.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"
#include "util/BoardDay.h"

namespace GameClient {

struct TodayRun {
    int score = 0;
    int64_t time = 0;  // Unix seconds when the run ended
};

struct EarlierBoard {
    BoardDay day;
    int best = 0;
};

// What entering a run changed.
struct TodayEntry {
    bool entered = false;  // the run was of today's board
    bool newBest = false;  // it beat every earlier run of today
    int best = 0;          // today's best after it
};

class TodayBoardModule : public BaseModule {
  public:
    static constexpr std::string_view kSaveKey = "ModTodayBoard";
    static constexpr size_t kListLength = 10;

    // The board the game was started with (--daily DATE, or a share address's board parameter): the
    // main menu's Play plays it for the whole session.
    static inline std::optional<BoardDay> linkedBoard;

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    std::string ToJsonKey() const override { return std::string(kSaveKey); }
    JObjectPtr ToJsonValue() const override;

    // Today's date; the list moves to the earlier line first when the day changed since it was kept.
    BoardDay Day();
    const std::vector<TodayRun>& Runs();
    int Best();
    const std::optional<EarlierBoard>& Earlier();

    // A run of `day`'s board ended with `score`: kept when the day is today and the score makes the list.
    TodayEntry Enter(BoardDay day, int score, int64_t endedAt);

    // The board of the next run.
    void ChooseTodaysBoard();
    void ChooseUsualBoard();
    std::optional<BoardDay> ChosenBoard() const { return chosen_; }

  private:
    void MoveToToday();

    BoardDay day_;
    std::vector<TodayRun> runs_;
    std::optional<EarlierBoard> earlier_;
    std::optional<BoardDay> chosen_;
};

}  // namespace GameClient
