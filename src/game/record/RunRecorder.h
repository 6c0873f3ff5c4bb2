// Writes the record of the run in play to its file in the data folder's runs/ as the run goes. Events are
// kept in memory and appended as one block at each safe point (every kHashEvery frames with the board's
// hash, at a pause or a revive, at the run's end, and when the app goes to the background or quits): a
// few dozen bytes and one buffered write, never an fsync in a frame. A kill loses at most the frames
// since the last safe point, which is where a continued run starts again. The last kKeep records stay.
//
// Frames are the game screen's: the first frame after the run was set up is 1. An event belongs to the
// frame in which it happened; what the board's own step changes (a row reaching the shooter, a revive's
// settling) is not an event, it is what the replay steps again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/record/RunRecord.h"

namespace GameClient {

class RunRecorder {
  public:
    static constexpr uint64_t kHashEvery = 120;
    static constexpr size_t kKeep = 5;

    // The run being recorded now, if any (the input handlers note their shots through it).
    static RunRecorder* Active() { return active_; }
    // Notes an event on the active recorder, if there is one.
    static void NoteActive(RunEventKind kind, int64_t a = 0, int64_t b = 0);
    // A safe point now (the app goes to the background or quits).
    static void FlushActive();

    // A new record in `folder` (made when missing), with `header`'s seed and settings; the oldest records
    // beyond kKeep go. A folder that cannot be written is logged once and the run plays unrecorded.
    RunRecorder(const std::filesystem::path& folder, const RunRecord& header, GameState state,
                float timeScale);
    // Goes on with a continued run's file: `record` (the file's events up to its last safe point) is
    // written again in its place, and new events follow from `nextFrame`.
    RunRecorder(const std::filesystem::path& file, const RunRecord& record, uint64_t nextFrame,
                GameState state, float timeScale);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void Note(RunEventKind kind, int64_t a = 0, int64_t b = 0);
    // Before the board's step: a state or clock change made from outside the board since the last frame.
    void BeginFrame(GameState state, float timeScale);
    // After the board's step: the hash every kHashEvery frames; then the next frame begins.
    void EndFrame(uint64_t hash, int score, GameState state, float timeScale);
    // The run is over (or left): the last block, the file closed. A run that never began is deleted.
    void End(RunEnd how, int score);
    void Flush();

    bool Ended() const { return ended_; }
    bool Begun() const { return begun_; }
    uint64_t Frame() const { return frame_; }
    const std::filesystem::path& File() const { return file_; }
    // Time spent writing at safe points, for the benchmark and the log (seconds).
    double WriteSeconds() const { return writeSeconds_; }

  private:
    void Open(const char* mode);
    void Write(const std::string& bytes);

    static inline RunRecorder* active_ = nullptr;
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    std::vector<RunEvent> pending_;
    std::string block_, scratch_;  // a safe point's bytes, kept for the next one
    uint64_t frame_ = 1;
    uint64_t lastWrittenFrame_ = 0;
    GameState lastState_ = GameState::Start;
    float lastTimeScale_ = 1;
    bool begun_ = false;
    bool ended_ = false;
    double writeSeconds_ = 0;
};

// Writes `record` whole as `file` (a temporary file renamed over it).
bool WriteRunRecordFile(const std::filesystem::path& file, const RunRecord& record);
// The records in `folder`, newest first.
std::vector<std::filesystem::path> ListRunRecords(const std::filesystem::path& folder);
// The data folder's runs/.
std::filesystem::path RunRecordFolder();

}  // namespace GameClient
