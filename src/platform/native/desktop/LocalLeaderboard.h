// The desktop's own leaderboard: the best scores reported on this machine, per board id, kept in
// "<data>/leaderboard.json" as {"<board>": [{"score": n, "time": unix seconds}, ...]}, best first,
// at most kMaxEntries distinct scores per board.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace GameClient {

struct LeaderboardEntry {
    int64_t score = 0;
    int64_t time = 0;  // Unix seconds of the report that first gave this score
    bool operator==(const LeaderboardEntry&) const = default;
};

class LocalLeaderboard {
  public:
    static constexpr size_t kMaxEntries = 10;

    explicit LocalLeaderboard(std::filesystem::path file) : file_(std::move(file)) {}

    // Reads the file (once; later calls do nothing). Entries of a wrong shape are skipped.
    void Load();
    // Adds `score` unless the board already holds it or it is not above 0 (a player without a run reports
    // a best of 0); writes the file when the board changed.
    // Returns false for text that is not a whole decimal number (logged, nothing stored).
    bool Report(std::string_view board, std::string_view scoreText, int64_t now);
    const std::vector<LeaderboardEntry>& Entries(std::string_view board);

  private:
    void Save() const;

    std::filesystem::path file_;
    bool loaded_ = false;
    std::map<std::string, std::vector<LeaderboardEntry>, std::less<>> boards_;
};

}  // namespace GameClient
