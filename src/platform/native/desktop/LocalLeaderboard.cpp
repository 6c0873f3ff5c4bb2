/*
 * Keeps score lists in memory and mirrors them to one JSON file. Report and Entries both run Load
 * first, because Save writes the whole set of boards at once and would replace the file's content
 * with a partial set if nothing had been read yet. The lists are held highest score first, and
 * Report depends on that order to find the place for a new score.
 */
#include "platform/native/desktop/LocalLeaderboard.h"

#include <algorithm>
#include <charconv>

#include "data/json/Json.h"
#include "engine/log/Log.h"
#include "platform/native/desktop/DesktopFiles.h"

namespace GameClient {

using KaloPlugin::Data::Json::JArray;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JTokenPtr;

void LocalLeaderboard::Load() {
    if (loaded_) return;
    // Set before the read, so a missing or malformed file is tried once and not again on each
    // call.
    loaded_ = true;
    JTokenPtr doc = DesktopFiles::Read(file_);
    if (!doc) return;
    auto object = doc->GetObject();
    if (!object) {
        eng::Log::Warning("[DesktopPlugin] leaderboard file is not an object; starting empty");
        return;
    }
    for (const JTokenPtr& board : *object) {
        auto list = board->GetArray();
        if (!list) continue;
        auto& entries = boards_[board->Name()];
        for (const JTokenPtr& item : *list) {
            auto score = item["score"]->GetLong();
            if (!score) continue;
            entries.push_back({*score, item["time"]->OptLong(0)});
        }
        // Sorting comes before the cut, so that resize drops the lowest scores whatever order the
        // file had.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.score > b.score; });
        if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    }
}

bool LocalLeaderboard::Report(std::string_view board, std::string_view scoreText, int64_t now) {
    int64_t score = 0;
    auto [end, error] = std::from_chars(scoreText.data(), scoreText.data() + scoreText.size(), score);
    // from_chars stops at the first character it cannot use: "12a" gives 12 with end at the "a",
    // so end must also reach the end of the text. A number too large for int64_t sets error.
    if (error != std::errc() || end != scoreText.data() + scoreText.size() || scoreText.empty()) {
        eng::Log::Warning("[DesktopPlugin] leaderboard score \"" + std::string(scoreText) +
                          "\" is not a whole number; ignored");
        return false;
    }
    if (score <= 0) return true;  // no run played yet: nothing to rank
    Load();
    auto& entries = boards_[std::string(board)];
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.score == score; }))
        return true;
    // With 90, 70, 50 on the board, 60 goes in before 50. On a full board without a lower score,
    // nothing changes and nothing is written.
    auto at = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.score < score; });
    if (at == entries.end() && entries.size() >= kMaxEntries) return true;
    entries.insert(at, {score, now});
    if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    Save();
    return true;
}

const std::vector<LeaderboardEntry>& LocalLeaderboard::Entries(std::string_view board) {
    Load();
    // Lets an unknown board return a valid reference without adding an empty board to the map.
    static const std::vector<LeaderboardEntry> none;
    auto found = boards_.find(board);
    return found == boards_.end() ? none : found->second;
}

void LocalLeaderboard::Save() const {
    auto doc = JObject::New();
    for (const auto& [name, entries] : boards_) {
        auto list = JArray::New();
        for (const auto& entry : entries) {
            auto item = JObject::New();
            item->Add("score", entry.score);
            item->Add("time", entry.time);
            list->Add(item);
        }
        doc->Add(name, list);
    }
    DesktopFiles::Write(file_, doc);
}

}  // namespace GameClient
