/*
 * Looks at the newest run record and, when that run began, has a safe point and never ended, lets
 * the caller replay it or close it as a game over. Find fills in the file, the record and the
 * score that Continue and Decline work from, so neither of them reads the file again. Continue
 * only queues a replay; Decline rewrites the file and raises today's count.
 */
#include "game/screen/UnfinishedRun.h"

#include <set>

#include "engine/log/Log.h"
#include "game/record/RunRecorder.h"
#include "game/record/RunReplayer.h"
#include "game/screen/SessionRules.h"

namespace GameClient {

namespace {

bool Begun(const RunRecord& record) {
    for (const RunEvent& e : record.events)
        if (e.kind == RunEventKind::Begin) return true;
    return false;
}

}  // namespace

std::optional<UnfinishedRun> UnfinishedRun::Find() {
    const std::vector<std::filesystem::path> records = ListRunRecords(RunRecordFolder());
    if (records.empty()) return std::nullopt;
    // Only the front entry is looked at: when it is refused or already ended, an older unfinished
    // run is not offered in its place.
    const std::filesystem::path& newest = records.front();
    RunRecordRead read = ReadRunRecordFile(newest.string());
    if (!read.record) {
        static std::set<std::filesystem::path> told;
        // insert reports true only for a path not yet in the set, so repeated calls of Find warn
        // once per file while the process lives.
        if (told.insert(newest).second)
            eng::Log::Warning("run record " + newest.filename().string() + " is refused: " + read.error +
                              "; there is no run to continue");
        return std::nullopt;
    }
    const RunRecord& record = *read.record;
    const RunEvent* safePoint = record.LastHash();
    if (record.Ending() || !Begun(record) || !safePoint) return std::nullopt;
    return UnfinishedRun{newest, std::move(*read.record), static_cast<int>(safePoint->a)};
}

void UnfinishedRun::Continue() const {
    eng::Log::Info("[Record] continuing the run of " + file.filename().string() + " (score " +
                   std::to_string(score) + ")");
    RunReplayer::Queue(record, RunReplayer::Mode::Resume, file);
}

void UnfinishedRun::Decline() const {
    // Written whole again: a last block cut short by the kill must not swallow the end.
    RunRecord ended = record;
    // The end takes the last event's frame, so that it is not dated before what it closes.
    const uint64_t frame = ended.events.empty() ? 0 : ended.events.back().frame;
    ended.events.push_back({frame, RunEventKind::End, score, static_cast<int64_t>(RunEnd::Over), 0});
    if (!WriteRunRecordFile(file, ended))
        eng::Log::Warning("run record " + file.string() + " cannot be ended");
    const int runs = CountRunToday();
    eng::Log::Info("[Record] the unfinished run ends: score " + std::to_string(score) + ", runs today " +
                   std::to_string(runs));
}

}  // namespace GameClient
