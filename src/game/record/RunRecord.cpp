/*
 * Turns a run record into bytes and back. The data is a magic word, one header block and then
 * event blocks, each block being a varint length, a payload and the payload's CRC-32. Events store
 * their frame as a step from the event before, counted across blocks, so writer and reader both
 * carry the last frame along and must take blocks in order. The switches in EncodeRunEventsInto
 * and ReadEvents have to list the same fields in the same order. A cut-off last block is
 * tolerated, whereas damage inside the data yields an error and no record.
 */
#include "game/record/RunRecord.h"

#include <array>
#include <fstream>
#include <iterator>

namespace GameClient {

namespace {

constexpr std::string_view kMagic = "GRUN";
constexpr char kHeaderTag = 'H';
constexpr char kEventsTag = 'E';
// Limits that the reader checks before acting on a length or count from the file. kMaxText also
// clips settings on writing, so an overlong one comes back shortened instead of making the header
// unreadable.
constexpr uint64_t kMaxBlock = 1u << 20;
constexpr uint64_t kMaxSettings = 64;
constexpr uint64_t kMaxText = 256;
// A day of frames at 60 Hz: a larger step between events is damage, not a paused run.
constexpr uint64_t kMaxFrameStep = 60ull * 60 * 60 * 24;

uint32_t Crc32(std::string_view bytes) {
    // Built on the first call and shared by later ones: entry i is what byte i does to the
    // checksum after eight bit steps.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes count; from zero they would leave the
    // checksum unchanged.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Writes seven bits per byte, lowest first, with the top bit meaning that more follow: 300 becomes
// AC 02.
void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. A plain cast would cost ten bytes for -1.
void PutSigned(std::string& out, int64_t v) {
    PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

void PutText(std::string& out, std::string_view text) {
    PutVarint(out, text.size());
    out.append(text);
}

// The checksum covers the payload but not the length. `payload` must not point into `out`, which
// may move as it grows.
void AppendBlock(std::string& out, std::string_view payload) {
    PutVarint(out, payload.size());
    out += payload;
    const uint32_t crc = Crc32(payload);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
}

std::string Block(const std::string& payload) {
    std::string out;
    AppendBlock(out, payload);
    return out;
}

// Reads fields from one payload; any read past its end marks it bad.
class Cursor {
  public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    bool Done() const { return at_ >= bytes_.size(); }
    bool Bad() const { return bad_; }
    // Reads at most ten bytes, enough for 64 bits. Running out of bytes, or a tenth byte that
    // still asks for more, marks the cursor bad and gives 0, so callers may read several fields
    // and check Bad() once.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) break;
            const auto b = static_cast<unsigned char>(bytes_[at_++]);
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        bad_ = true;
        return 0;
    }
    int64_t Signed() {
        const uint64_t z = Varint();
        // Undoes PutSigned: 3 gives 1 ^ -1 = -2.
        return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    }
    uint8_t Byte() {
        if (at_ >= bytes_.size()) {
            bad_ = true;
            return 0;
        }
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint64_t Fixed64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
        return v;
    }
    std::string Text() {
        const uint64_t n = Varint();
        // Compares with the bytes left instead of adding n to the position, which a huge n could
        // overflow. The position never passes the end, so the subtraction cannot wrap.
        if (n > kMaxText || n > bytes_.size() - at_) {
            bad_ = true;
            return {};
        }
        std::string text(bytes_.substr(at_, n));
        at_ += n;
        return text;
    }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
    bool bad_ = false;
};

bool ReadHeader(std::string_view payload, RunRecord& record, std::string& error) {
    Cursor in(payload);
    // The comma form sets the error text and returns false in one statement.
    if (in.Byte() != kHeaderTag) return (error = "the first block is not the run's header"), false;
    const uint64_t version = in.Varint();
    if (version != RunRecord::kVersion)
        return (error = "version " + std::to_string(version) + " unknown"), false;
    record.seed = in.Varint();
    record.startedAt = in.Signed();
    const uint64_t count = in.Varint();
    if (count > kMaxSettings) return (error = "too many settings"), false;
    for (uint64_t i = 0; i < count && !in.Bad(); ++i) {
        std::string name = in.Text();
        std::string value = in.Text();
        record.settings.emplace_back(std::move(name), std::move(value));
    }
    // Leftover bytes are refused as well as missing ones: the header must fill its payload
    // exactly.
    if (in.Bad() || !in.Done()) return (error = "the header does not read"), false;
    return true;
}

// `frame` comes in as the last frame of the blocks before and leaves as the last one here: after
// 600, a step of 5 gives 605.
bool ReadEvents(std::string_view payload, RunRecord& record, uint64_t& frame, std::string& error) {
    Cursor in(payload);
    if (in.Byte() != kEventsTag) return (error = "a block is neither header nor events"), false;
    while (!in.Done() && !in.Bad()) {
        RunEvent e;
        const uint8_t kind = in.Byte();
        // Relies on Fire and KeyState being the lowest and highest kinds; a new kind has to fit
        // these bounds and both switches.
        if (kind < static_cast<uint8_t>(RunEventKind::Fire) ||
            kind > static_cast<uint8_t>(RunEventKind::KeyState))
            return (error = "an event of unknown kind " + std::to_string(kind)), false;
        e.kind = static_cast<RunEventKind>(kind);
        const uint64_t step = in.Varint();
        if (step > kMaxFrameStep) return (error = "an event too far after the one before"), false;
        frame += step;
        e.frame = frame;
        switch (e.kind) {
            case RunEventKind::Fire:
            case RunEventKind::State:
            case RunEventKind::KeyState:
            case RunEventKind::TimeScale:
                e.a = in.Signed();
                break;
            case RunEventKind::FireRest:
            case RunEventKind::End:
                e.a = in.Signed();
                e.b = in.Signed();
                break;
            case RunEventKind::Hash:
                e.hash = in.Fixed64();
                e.a = in.Signed();
                break;
            case RunEventKind::Begin:
            case RunEventKind::Revive:
                break;
        }
        // Leaves before the range checks, so a cut event is reported as cut short and not as out
        // of range.
        if (in.Bad()) break;
        // Columns run from 0 to 3, volley counts from 0 to 63 and states from 0 to 5. Checking
        // here keeps bad numbers from reaching the code that replays them.
        const bool columnOk = (e.kind != RunEventKind::Fire && e.kind != RunEventKind::FireRest) ||
                              (e.a >= 0 && e.a < 4 && e.b >= 0 && e.b < 64);
        const bool stateOk =
            (e.kind != RunEventKind::State && e.kind != RunEventKind::KeyState) || (e.a >= 0 && e.a <= 5);
        if (!columnOk || !stateOk)
            return (error = std::string("a ") + RunEventName(e.kind) + " event out of range"), false;
        record.events.push_back(e);
    }
    if (in.Bad()) return (error = "an event is cut short inside its block"), false;
    return true;
}

}  // namespace

const char* RunEventName(RunEventKind kind) {
    switch (kind) {
        case RunEventKind::Fire:
            return "fire";
        case RunEventKind::FireRest:
            return "fire-rest";
        case RunEventKind::Begin:
            return "begin";
        case RunEventKind::State:
            return "state";
        case RunEventKind::Revive:
            return "revive";
        case RunEventKind::TimeScale:
            return "time-scale";
        case RunEventKind::Hash:
            return "hash";
        case RunEventKind::End:
            return "end";
        case RunEventKind::KeyState:
            return "key-state";
    }
    return "?";
}

// The first match wins if a name occurs twice. The pointer leads into `settings` and lasts until
// that list changes.
const std::string* RunRecord::Setting(std::string_view name) const {
    for (const auto& [key, value] : settings)
        if (key == name) return &value;
    return nullptr;
}

const RunEvent* RunRecord::Ending() const {
    // An End event counts only in last place. The result points into `events`, so adding events
    // can invalidate it.
    return !events.empty() && events.back().kind == RunEventKind::End ? &events.back() : nullptr;
}

const RunEvent* RunRecord::LastHash() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->kind == RunEventKind::Hash) return &*it;
    return nullptr;
}

std::string EncodeRunHeader(const RunRecord& record) {
    std::string payload(1, kHeaderTag);
    PutVarint(payload, RunRecord::kVersion);
    PutVarint(payload, record.seed);
    PutSigned(payload, record.startedAt);
    PutVarint(payload, record.settings.size());
    for (const auto& [name, value] : record.settings) {
        PutText(payload, name.substr(0, kMaxText));
        PutText(payload, value.substr(0, kMaxText));
    }
    return std::string(kMagic) + Block(payload);
}

// Both strings are emptied but passed in by the caller, so their storage can be reused from one
// call to the next; they must be two different strings. No events leave `out` empty, without a
// block, and `lastFrame` as it was.
void EncodeRunEventsInto(std::string& out, std::string& scratch, std::span<const RunEvent> events,
                         uint64_t& lastFrame) {
    out.clear();
    if (events.empty()) return;
    std::string& payload = scratch;
    payload.assign(1, kEventsTag);
    for (const RunEvent& e : events) {
        payload.push_back(static_cast<char>(e.kind));
        // Frames must not go backwards: the difference is unsigned, so a smaller frame would wrap
        // to a huge step that ReadEvents refuses.
        PutVarint(payload, e.frame - lastFrame);
        lastFrame = e.frame;
        switch (e.kind) {
            case RunEventKind::Fire:
            case RunEventKind::State:
            case RunEventKind::KeyState:
            case RunEventKind::TimeScale:
                PutSigned(payload, e.a);
                break;
            case RunEventKind::FireRest:
            case RunEventKind::End:
                PutSigned(payload, e.a);
                PutSigned(payload, e.b);
                break;
            case RunEventKind::Hash:
                // A hash uses all its bits, so eight fixed bytes are shorter than the nine or ten
                // a varint would usually need.
                for (int i = 0; i < 8; ++i) payload.push_back(static_cast<char>((e.hash >> (8 * i)) & 0xFF));
                PutSigned(payload, e.a);
                break;
            case RunEventKind::Begin:
            case RunEventKind::Revive:
                break;
        }
    }
    AppendBlock(out, payload);
}

std::string EncodeRunEvents(std::span<const RunEvent> events, uint64_t& lastFrame) {
    std::string out, scratch;
    EncodeRunEventsInto(out, scratch, events, lastFrame);
    return out;
}

// Walks the blocks from the front and checks each checksum before parsing. `record` is handed over
// at the very end, so any error leaves the result without one.
RunRecordRead ReadRunRecord(std::string_view bytes) {
    RunRecordRead result;
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        result.error = "not a run record (no GRUN at its start)";
        return result;
    }
    RunRecord record;
    uint64_t frame = 0;
    bool first = true;
    size_t at = kMagic.size();
    while (at < bytes.size()) {
        Cursor lengthReader(bytes.substr(at));
        const uint64_t length = lengthReader.Varint();
        // Counts the bytes of the length itself, which the cursor does not report. A length of 300
        // takes 2, so the payload starts at `at` + 2 and the next block at `at` + 306.
        size_t lengthBytes = 0;
        for (size_t i = at; i < bytes.size() && i < at + 10; ++i) {
            ++lengthBytes;
            if (!(static_cast<unsigned char>(bytes[i]) & 0x80)) break;
        }
        if (lengthReader.Bad() || at + lengthBytes + length + 4 > bytes.size()) {
            // A complete but impossible length is damage, even though it also runs past the end
            // like a torn block.
            if (length > kMaxBlock && !lengthReader.Bad()) {
                result.error = "a block longer than any the game writes";
                return result;
            }
            result.tornTail = true;  // the process ended while this block was being written
            break;
        }
        // Also catches a length so large that the sum above wrapped round and seemed to fit.
        if (length > kMaxBlock) {
            result.error = "a block longer than any the game writes";
            return result;
        }
        const std::string_view payload = bytes.substr(at + lengthBytes, length);
        const std::string_view crcBytes = bytes.substr(at + lengthBytes + length, 4);
        uint32_t crc = 0;
        for (int i = 0; i < 4; ++i)
            crc |= static_cast<uint32_t>(static_cast<unsigned char>(crcBytes[i])) << (8 * i);
        if (crc != Crc32(payload)) {
            result.error = "a block's checksum does not match (damaged at byte " + std::to_string(at) + ")";
            return result;
        }
        const bool ok = first ? ReadHeader(payload, record, result.error)
                              : ReadEvents(payload, record, frame, result.error);
        if (!ok) return result;
        first = false;
        at += lengthBytes + length + 4;
    }
    // Reached when nothing follows the magic word or the header block itself was torn; without
    // seed and settings there is no run to give back.
    if (first) {
        result.error = "the record has no header";
        return result;
    }
    result.record = std::move(record);
    return result;
}

RunRecordRead ReadRunRecordFile(const std::string& path) {
    // Binary mode keeps the platform from translating line endings, which would alter the bytes
    // and break the checksums.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RunRecordRead result;
        result.error = "cannot be opened";
        return result;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadRunRecord(bytes);
}

}  // namespace GameClient
