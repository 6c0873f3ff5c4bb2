/*
 * Collects a run's events in memory and appends them to its record file in encoded blocks. A
 * constructor opens the file and makes the recorder the active one. In each frame BeginFrame comes
 * before the board's step and EndFrame after it, and events noted between them carry the same
 * frame number. Flush is the way events reach an open file. Once opening or writing fails, out_ is
 * null and later flushes only drop what was pending.
 */
#include "game/record/RunRecorder.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>

#include "engine/fs/Paths.h"
#include "engine/log/Log.h"

namespace GameClient {

namespace {

// Adding a half before the cast cuts the fraction rounds a scale of zero or more to the nearest
// thousandth: 0.2996 gives 299.6, then 300.1, then 300. The replay divides by 1000 to get the
// scale back.
int64_t TimeScaleThousandths(float scale) {
    return static_cast<int64_t>(scale * 1000 + 0.5f);
}

// Named by the start in milliseconds, zero-padded, so the names sort as the runs began (two runs of a
// headless session can begin within the same second), and never before the newest one there.
std::filesystem::path NewRecordName(const std::filesystem::path& folder, const RunRecord& header) {
    static int64_t lastStamp = 0;
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // A second run in the same millisecond, or after the clock was set back, takes the last stamp
    // plus one: with 5000 used and the clock at 4990, the name gets 5001.
    lastStamp = std::max(now, lastStamp + 1);
    char name[64];
    std::snprintf(name, sizeof name, "run-%013" PRId64 "-%016" PRIx64 ".rec", lastStamp, header.seed);
    return folder / name;
}

// The list comes newest first, so the entries from index `keep` on are the oldest: of seven
// records with keep at 5, indexes 5 and 6 go. One that cannot be removed is passed over.
void KeepNewest(const std::filesystem::path& folder, size_t keep) {
    const std::vector<std::filesystem::path> records = ListRunRecords(folder);
    for (size_t i = keep; i < records.size(); ++i) {
        std::error_code ec;
        std::filesystem::remove(records[i], ec);
    }
}

}  // namespace

std::filesystem::path RunRecordFolder() {
    return eng::Paths::DataDir() / "runs";
}

std::vector<std::filesystem::path> ListRunRecords(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> records;
    std::error_code ec;
    // A folder that is missing or cannot be opened sets ec, and the list comes back empty rather
    // than throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        // The extension test also leaves out a half-written "run-….rec.tmp" from
        // WriteRunRecordFile, whose extension is .tmp.
        if (path.extension() == ".rec" && path.filename().string().rfind("run-", 0) == 0 &&
            it->is_regular_file(ec))
            records.push_back(path);
    }
    // The names begin with the start time, zero-padded: the newest sorts last.
    std::sort(records.begin(), records.end(), std::greater<>());
    return records;
}

bool WriteRunRecordFile(const std::filesystem::path& file, const RunRecord& record) {
    // Written whole beside the old file and renamed over it: the old one stays until the new one is there.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    uint64_t last = 0;
    const std::string bytes = EncodeRunHeader(record) + EncodeRunEvents(record.events, last);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so a failure here must stop the rename
    // just as a short write does.
    const bool closed = std::fclose(out) == 0;
    std::error_code ec;
    if (written && closed) std::filesystem::rename(temporary, file, ec);
    if (written && closed && !ec) return true;
    std::filesystem::remove(temporary, ec);
    return false;
}

void RunRecorder::NoteActive(RunEventKind kind, int64_t a, int64_t b) {
    if (active_) active_->Note(kind, a, b);
}

void RunRecorder::FlushActive() {
    if (active_) active_->Flush();
}

RunRecorder::RunRecorder(const std::filesystem::path& folder, const RunRecord& header, GameState state,
                         float timeScale)
    : lastState_(state), lastTimeScale_(timeScale) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    file_ = NewRecordName(folder, header);
    Open("wb");
    Write(EncodeRunHeader(header));
    // The header leaves the buffer at once, so a run killed before its first safe point still has
    // its header in the file.
    if (out_) std::fflush(out_);
    active_ = this;
}

// Starting with begun_ true means that hashes are due from the first frame, that another Begin
// deletes no old records, and that End keeps the file.
RunRecorder::RunRecorder(const std::filesystem::path& file, const RunRecord& record, uint64_t nextFrame,
                         GameState state, float timeScale)
    : file_(file), frame_(nextFrame), lastState_(state), lastTimeScale_(timeScale), begun_(true) {
    if (!WriteRunRecordFile(file, record))
        eng::Log::Warning("run record: " + file.string() + " cannot be written again");
    // The next block is encoded from the last frame already in the file, so this must match the
    // rewritten events.
    lastWrittenFrame_ = record.events.empty() ? 0 : record.events.back().frame;
    Open("ab");
    active_ = this;
}

RunRecorder::~RunRecorder() {
    Flush();
    if (out_) std::fclose(out_);
    // A newer recorder may have become the active one meanwhile; only this one's own entry is
    // cleared.
    if (active_ == this) active_ = nullptr;
}

void RunRecorder::Open(const char* mode) {
    out_ = std::fopen(file_.c_str(), mode);
    if (!out_)
        eng::Log::Warning("run record: " + file_.string() + " cannot be opened; this run is not recorded");
}

void RunRecorder::Write(const std::string& bytes) {
    if (!out_ || bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
        eng::Log::Warning("run record: writing " + file_.string() +
                          " failed; the rest of this run is not recorded");
        // Nothing may follow a partly written block: left last in the file, it is a torn tail,
        // which the reader drops.
        std::fclose(out_);
        out_ = nullptr;
    }
}

void RunRecorder::Note(RunEventKind kind, int64_t a, int64_t b) {
    if (ended_) return;
    // The oldest records make room once this run is one: a run set up and left untouched replaces none.
    if (kind == RunEventKind::Begin && !begun_) KeepNewest(file_.parent_path(), kKeep);
    if (kind == RunEventKind::Begin) begun_ = true;
    pending_.push_back({frame_, kind, a, b, 0});
}

void RunRecorder::BeginFrame(GameState state, float timeScale) {
    if (ended_) return;
    // The comparison is with the values EndFrame stored after the last step, so a state the board
    // reached by itself is not noted as a change from outside.
    if (timeScale != lastTimeScale_) Note(RunEventKind::TimeScale, TimeScaleThousandths(timeScale));
    if (state != lastState_) {
        Note(RunEventKind::State, static_cast<int64_t>(state));
        // A pause is where a phone may end the app: the run so far goes to the file.
        Flush();
    }
    lastState_ = state;
    lastTimeScale_ = timeScale;
}

void RunRecorder::EndFrame(uint64_t hash, int score, GameState state, float timeScale) {
    if (ended_) return;
    // With kHashEvery at 120, hashes fall on frames 120, 240 and so on, once the run has begun.
    // The hash goes in behind the frame's other events and is flushed with them.
    if (begun_ && frame_ % kHashEvery == 0) {
        pending_.push_back({frame_, RunEventKind::Hash, score, 0, hash});
        Flush();
    }
    lastState_ = state;
    lastTimeScale_ = timeScale;
    ++frame_;
}

void RunRecorder::End(RunEnd how, int score) {
    if (ended_) return;
    pending_.push_back({frame_, RunEventKind::End, score, static_cast<int64_t>(how), 0});
    Flush();
    ended_ = true;
    if (out_) std::fclose(out_);
    out_ = nullptr;
    // The file is closed by now, which matters where an open file cannot be deleted.
    if (!begun_) {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
    if (active_ == this) active_ = nullptr;
}

void RunRecorder::Flush() {
    if (pending_.empty() || !out_) {
        // Without a file the events are dropped, or they would pile up for the whole unrecorded
        // run.
        pending_.clear();
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    EncodeRunEventsInto(block_, scratch_, pending_, lastWrittenFrame_);
    Write(block_);
    if (out_) std::fflush(out_);
    pending_.clear();
    writeSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace GameClient
