/*
 * Keeps one day's runs, sorted, and rolls them over when the date changes. Init restores the saved
 * day and then lets MoveToToday turn an outdated list into the single earlier line. The list
 * readers and Enter make the same roll first, so no timer is needed at midnight. ToJsonValue
 * writes the state as it stands, without rolling. The chosen board is separate from the list and
 * is not saved.
 */
#include "progress/today/TodayBoardModule.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "progress/common/StoredValues.h"

namespace GameClient {
namespace {

constexpr std::string_view kLog = "[TodayBoard]";

// A missing "Day" gives nothing silently, an unreadable one is also reported. The section serves
// only for that report, so the same function reads both the section's own object and "Previous".
std::optional<BoardDay> ReadDay(const JObjectPtr& object, const SaveSection& section) {
    const JTokenPtr token = object ? (*object)["Day"] : nullptr;
    if (!token || token->IsNone()) return std::nullopt;
    std::optional<BoardDay> day = BoardDay::Parse(token->OptString());
    if (!day) section.Dropped("\"Day\" is not a date (YYYY-MM-DD)");
    return day;
}

std::vector<TodayRun> ReadRuns(const SaveSection& section) {
    std::vector<TodayRun> runs;
    const JTokenPtr token = (*section.Object())["Runs"];
    if (!token || token->IsNone()) return runs;
    const auto list = token->GetArray();
    if (!list) {
        section.Dropped("\"Runs\" is not a list");
        return runs;
    }
    for (const JTokenPtr& item : *list) {
        const JObjectPtr run = item ? item->GetObject() : nullptr;
        const std::optional<int64_t> score = run ? ReadWholeNumber((*run)["Score"]) : std::nullopt;
        const std::optional<int64_t> time = run ? ReadWholeNumber((*run)["Time"]) : std::nullopt;
        // The range is checked before the cast to int below: 3000000000 fits int64_t but not int,
        // so that run is dropped instead of changing its value. Only the bad entry is lost, the
        // rest of the list is still read.
        if (!score || !time || *score < 0 || *score > INT32_MAX) {
            section.Dropped("a run without a whole score and time");
            continue;
        }
        runs.push_back({static_cast<int>(*score), *time});
    }
    return runs;
}

void SortAndCut(std::vector<TodayRun>& runs) {
    // Best first; of equal scores the earlier run keeps its place.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const TodayRun& a, const TodayRun& b) { return a.score > b.score; });
    // A new run is appended last, so on a full list one that only equals the tenth score sorts
    // eleventh and is cut here.
    if (runs.size() > TodayBoardModule::kListLength) runs.resize(TodayBoardModule::kListLength);
}

}  // namespace

void TodayBoardModule::Init(JsonLiteDB&, const JObjectPtr& save, std::function<void()> done) {
    day_ = BoardDay::Today();
    chosen_ = linkedBoard;
    SaveSection section(save, kSaveKey, kLog);
    if (section.Exists()) {
        const std::optional<BoardDay> saved = ReadDay(section.Object(), section);
        // Runs without a readable day belong to no known board, so they are not read and day_
        // keeps today's date.
        if (saved) {
            day_ = *saved;
            runs_ = ReadRuns(section);
            // Best, Enter and MoveToToday take the front run as the best, so the order found in
            // the save is not relied on.
            SortAndCut(runs_);
        }
        if (const JObjectPtr previous = section.Child("Previous")) {
            const std::optional<BoardDay> day = ReadDay(previous, section);
            const std::optional<int64_t> best = ReadWholeNumber((*previous)["Best"]);
            if (day && best && *best >= 0 && *best <= INT32_MAX)
                earlier_ = EarlierBoard{*day, static_cast<int>(*best)};
            else
                section.Dropped("\"Previous\" without a date and a whole best");
        }
    }
    // Has to follow the reading of "Previous": if the saved day is over and had runs, its best
    // replaces that older line. Rolled earlier, the older line would overwrite the newer one.
    MoveToToday();
    if (linkedBoard)
        eng::Log::Info(std::string(kLog) + " this session plays the board of " + linkedBoard->Text());
    if (done) done();
}

JObjectPtr TodayBoardModule::ToJsonValue() const {
    auto value = KaloPlugin::Data::Json::JObject::New();
    value->Add("Day", day_.Text());
    auto runs = KaloPlugin::Data::Json::JArray::New();
    for (const TodayRun& run : runs_) {
        auto item = KaloPlugin::Data::Json::JObject::New();
        item->Add("Score", run.score);
        item->Add("Time", static_cast<long long>(run.time));
        runs->Add(item);
    }
    value->Add("Runs", runs);
    if (earlier_) {
        auto previous = KaloPlugin::Data::Json::JObject::New();
        previous->Add("Day", earlier_->day.Text());
        previous->Add("Best", earlier_->best);
        value->Add("Previous", previous);
    }
    return value;
}

void TodayBoardModule::MoveToToday() {
    const BoardDay today = BoardDay::Today();
    if (day_ == today) return;
    // Must come before the list is cleared and day_ changes, since it takes its values from both.
    // Runs of 312 and 280 leave the old date with 312. A day without runs leaves the existing
    // earlier line in place.
    if (!runs_.empty()) earlier_ = EarlierBoard{day_, runs_.front().score};
    runs_.clear();
    day_ = today;
}

BoardDay TodayBoardModule::Day() {
    MoveToToday();
    return day_;
}

// Returns the live list, not a copy: a later Enter or a change of day alters what the caller
// holds.
const std::vector<TodayRun>& TodayBoardModule::Runs() {
    MoveToToday();
    return runs_;
}

int TodayBoardModule::Best() {
    MoveToToday();
    return runs_.empty() ? 0 : runs_.front().score;
}

const std::optional<EarlierBoard>& TodayBoardModule::Earlier() {
    MoveToToday();
    return earlier_;
}

TodayEntry TodayBoardModule::Enter(BoardDay day, int score, int64_t endedAt) {
    MoveToToday();
    TodayEntry entry;
    // A run whose board is no longer today's, such as one that crossed midnight, is neither listed
    // nor added to the earlier line; the entry just reports today's best.
    if (day != day_) {
        entry.best = Best();
        return entry;
    }
    score = std::max(score, 0);
    entry.entered = true;
    // Judged before the run joins the list. With 312 on top another 312 is no new best, while the
    // first run of the day is one even at 0.
    entry.newBest = runs_.empty() || score > runs_.front().score;
    runs_.push_back({score, endedAt});
    // May drop the run just added; entered stays true all the same, as it speaks of the board and
    // not of a place in the list.
    SortAndCut(runs_);
    entry.best = runs_.front().score;
    return entry;
}

void TodayBoardModule::ChooseTodaysBoard() {
    // Stores the date as of now: after midnight chosen_ still names the old day until a board is
    // chosen again.
    chosen_ = Day();
}

void TodayBoardModule::ChooseUsualBoard() {
    chosen_ = linkedBoard;
}

}  // namespace GameClient
