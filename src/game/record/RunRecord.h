// A run as data: its seed, the settings that shape its board, and what happened to it at which frame
// (shots, the slide's rest, pauses, revives, the clock stopped for an advert), with a hash of the board
// every few seconds and how it ended. Replaying the events on a board set up from the same seed and
// settings gives the same board and score; the hashes show that it did.
//
// The file ("GRUN" then blocks, each its own length, payload and CRC-32) is appended to as the run goes,
// a block at each safe point; ReadRunRecord takes every whole block and refuses anything damaged. The
// byte layout is in the README ("The run record").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace GameClient {

enum class RunEventKind : uint8_t {
    Fire = 1,       // a = column
    FireRest = 2,   // a = column, b = blocks
    Begin = 3,      // the first input starts the board
    State = 4,      // a = the board's state, set from outside the board (pause, continue, ...)
    Revive = 5,     // the revive dialog brought the run back
    TimeScale = 6,  // a = the clock's time scale in thousandths
    Hash = 7,       // hash = the board's hash, a = score (at the end of the frame)
    End = 8,        // a = score, b = how (RunEnd)
    KeyState = 9,   // a = the board's state after a key in play (the pause key)
};

// How a run ended.
enum class RunEnd : uint8_t { Over = 0, Left = 1 };

struct RunEvent {
    uint64_t frame = 0;  // frames of the game screen since the run began
    RunEventKind kind = RunEventKind::Fire;
    int64_t a = 0;
    int64_t b = 0;
    uint64_t hash = 0;

    bool operator==(const RunEvent&) const = default;
};

struct RunRecord {
    static constexpr uint32_t kVersion = 1;
    uint64_t seed = 0;
    int64_t startedAt = 0;  // Unix seconds
    // name=value of every setting that shapes play, in a fixed order (RunSettings).
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<RunEvent> events;

    const std::string* Setting(std::string_view name) const;
    // The run's end, if it has one.
    const RunEvent* Ending() const;
    // The last hash event (the last safe point), if any.
    const RunEvent* LastHash() const;
};

// Encoding, in blocks: the header block, then any number of event blocks.
std::string EncodeRunHeader(const RunRecord& record);
std::string EncodeRunEvents(std::span<const RunEvent> events, uint64_t& lastFrame);
// The same into `out`, with `scratch` for the payload: buffers kept by the caller, so a run's safe points
// allocate nothing once they have their size.
void EncodeRunEventsInto(std::string& out, std::string& scratch, std::span<const RunEvent> events,
                         uint64_t& lastFrame);

struct RunRecordRead {
    std::optional<RunRecord> record;
    std::string error;      // why it was refused; empty when read
    bool tornTail = false;  // the last block was cut short (the run's process ended while writing)
};

// Reads a whole file's bytes defensively: bad magic, version, block CRC, field or event is refused;
// a last block cut short is dropped (tornTail) and the rest kept.
RunRecordRead ReadRunRecord(std::string_view bytes);
RunRecordRead ReadRunRecordFile(const std::string& path);

const char* RunEventName(RunEventKind kind);

}  // namespace GameClient
