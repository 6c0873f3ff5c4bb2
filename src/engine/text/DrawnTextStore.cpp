/*
 * Carries rasterised text blocks from one start to the next through a single binary file.
 * Construction loads the file's records into a map; while recording is on, lookups move blocks out
 * of that map and drawn blocks are collected in a separate list, with byte counts kept of what was
 * drawn and what was missing. Saving ends recording, weighs those counts to decide whether to
 * rewrite the file, then empties everything. The reading and writing halves must agree on field
 * order and byte layout.
 */
#include "engine/text/DrawnTextStore.h"

#include <cstring>

#include "engine/fs/AtomicFile.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

constexpr std::string_view kHeader = "gaprush drawn texts 1\t";
constexpr uint32_t kMaxSide = 8192;

void PutNumber(std::string& out, uint32_t n) {
    // Lowest byte first whatever the machine's own order: 300 (0x12c) becomes 2c 01 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xff);
}

void PutBytes(std::string& out, const void* bytes, size_t size) {
    PutNumber(out, static_cast<uint32_t>(size));
    out.append(static_cast<const char*>(bytes), size);
}

// Reads forward through a record, failing for good at the first thing that does not add up.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::optional<uint32_t> Number() {
        // at_ never passes the end, so this subtraction cannot wrap; adding to at_ instead could
        // overflow on a huge length.
        if (bytes_.size() - at_ < 4) return std::nullopt;
        uint32_t n = 0;
        // The step through uint8_t keeps bytes of 0x80 and above from sign-extending over the
        // higher bits.
        for (int i = 0; i < 4; ++i)
            n |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[at_ + i])) << (8 * i);
        at_ += 4;
        return n;
    }
    std::optional<std::string_view> Bytes(size_t expected) {
        auto size = Number();
        if (!size || *size != expected || bytes_.size() - at_ < *size) return std::nullopt;
        std::string_view out = bytes_.substr(at_, *size);
        at_ += *size;
        return out;
    }
    std::optional<std::string_view> Key() {
        auto size = Number();
        if (!size || *size == 0 || bytes_.size() - at_ < *size) return std::nullopt;
        std::string_view out = bytes_.substr(at_, *size);
        at_ += *size;
        return out;
    }

  private:
    // Not owned: the buffer must outlive the reader and the views it returns.
    std::string_view bytes_;
    size_t at_ = 0;
};

std::optional<std::pair<std::string, StoredTextBlock>> ReadRecord(Reader& in) {
    auto key = in.Key();
    // Declarators are evaluated left to right, which matches the order Write puts these numbers
    // in.
    auto width = in.Number(), height = in.Number(), lines = in.Number(), outline = in.Number();
    if (!key || !width || !height || !lines || !outline) return std::nullopt;
    // Bounding the sides before multiplying keeps the sizes below from overflowing.
    if (*width == 0 || *height == 0 || *width > kMaxSide || *height > kMaxSide || *outline > 64)
        return std::nullopt;
    // The plane lengths follow from the dimensions and must equal the stored ones: 10 x 4 with
    // outline 2 needs 40 fill bytes and 14 x 8 = 112 stroke bytes.
    const size_t fillBytes = static_cast<size_t>(*width) * *height;
    const size_t strokeBytes =
        *outline ? static_cast<size_t>(*width + 2 * *outline) * (*height + 2 * *outline) : 0;
    auto fill = in.Bytes(fillBytes);
    // A missing fill also leaves stroke empty, so one check covers both; without an outline, a
    // stored length of 0 yields an empty view, which passes.
    auto stroke = fill ? in.Bytes(strokeBytes) : std::nullopt;
    if (!stroke) return std::nullopt;
    StoredTextBlock block{static_cast<int>(*width),
                          static_cast<int>(*height),
                          static_cast<int>(*lines),
                          static_cast<int>(*outline),
                          std::vector<uint8_t>(fill->begin(), fill->end()),
                          std::vector<uint8_t>(stroke->begin(), stroke->end())};
    return std::make_pair(std::string(*key), std::move(block));
}

}  // namespace

DrawnTextStore::DrawnTextStore(std::filesystem::path file, std::string writtenFor)
    : file_(std::move(file)), writtenFor_(std::move(writtenFor)) {
    // Without a name for what they were drawn with, blocks could not be told from another font's.
    recording_ = !file_.empty() && !writtenFor_.empty();
    if (recording_) Read();
}

void DrawnTextStore::Read() {
    ReadOutcome read = ReadWholeFile(file_);
    if (read.status == ReadStatus::Failed)
        Log::Warning("text: cannot read " + file_.string() + ": " + read.error);
    if (read.status != ReadStatus::Ok) return;
    std::string_view bytes = read.bytes;
    const std::string header = std::string(kHeader) + writtenFor_ + "\n";
    // The newline is part of the comparison, so a name that merely begins with writtenFor_ does
    // not match. A file shorter than the header fails here too, which keeps the next substr in
    // range.
    if (bytes.substr(0, header.size()) != header) return;  // another font, library or build: drawn again
    Reader in(bytes.substr(header.size()));
    while (!in.AtEnd()) {
        auto record = ReadRecord(in);
        if (!record) {
            Log::Warning("text: " + file_.string() + " is damaged after " + std::to_string(stored_.size()) +
                         " drawn texts; the rest are drawn again");
            return;
        }
        // If a key occurs twice, the later record wins.
        stored_.insert_or_assign(std::move(record->first), std::move(record->second));
    }
}

std::optional<StoredTextBlock> DrawnTextStore::Take(const std::string& key) {
    if (!recording_) return std::nullopt;
    auto it = stored_.find(key);
    if (it == stored_.end()) return std::nullopt;
    // Moved out and erased, so Write does not meet this block in stored_ as well once it has been
    // recorded.
    StoredTextBlock block = std::move(it->second);
    stored_.erase(it);
    return block;
}

void DrawnTextStore::Record(const std::string& key, StoredTextBlock block, bool found) {
    // Only the first block under a key counts; repeats would skew the byte totals.
    if (!recording_ || !recordedKeys_.insert(key).second) return;
    const size_t planes = block.fill.size() + block.stroke.size();
    recordedBytes_ += planes;
    if (!found) missedBytes_ += planes;
    recorded_.emplace_back(key, std::move(block));
}

void DrawnTextStore::EndStart() {
    recording_ = false;
}

void DrawnTextStore::Save() {
    EndStart();
    // A start that drew a new language, font or build rewrites the file; one that only met a tip or a
    // number it had not drawn before draws those again next time rather than writing at every quit.
    if (missedBytes_ > 0 && missedBytes_ * kRewriteShare >= recordedBytes_ && !file_.empty()) Write();
    stored_.clear();
    recorded_.clear();
    recordedKeys_.clear();
    recordedBytes_ = missedBytes_ = 0;
}

void DrawnTextStore::Write() const {
    std::string out = std::string(kHeader) + writtenFor_ + "\n";
    size_t planes = 0;
    auto put = [&](const std::string& key, const StoredTextBlock& block) {
        planes += block.fill.size() + block.stroke.size();
        // Checked before anything is appended, so the file never ends in half a record. Only
        // planes count towards the limit, not keys or numbers.
        if (planes > kMaxBytes) return false;
        PutBytes(out, key.data(), key.size());
        for (int n : {block.width, block.height, block.lineCount, block.outline})
            PutNumber(out, static_cast<uint32_t>(n));
        PutBytes(out, block.fill.data(), block.fill.size());
        PutBytes(out, block.stroke.data(), block.stroke.size());
        return true;
    };
    // This start's blocks first, then those of earlier starts it did not draw, while they fit.
    bool room = true;
    // Once one block does not fit, room stays false and later ones are skipped, even smaller ones.
    for (const auto& [key, block] : recorded_) room = room && put(key, block);
    for (const auto& [key, block] : stored_) room = room && put(key, block);
    if (auto written = AtomicFile::Write(file_, out); !written)
        Log::Warning("text: cannot keep the drawn texts in " + file_.string() + ": " + written.error);
}

}  // namespace eng
