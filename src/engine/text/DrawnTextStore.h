// The text blocks a start draws on its way to the first menu frame, kept in the data folder so that the
// next start does not shape, hint and rasterise them again (on a warm start that was most of the text
// work left). A block is stored as its coverage planes, one byte a pixel (the layers are white, so the
// textures are made from them exactly as from a fresh rasterisation). The file is written for one font
// file, one version of the text libraries and one build of the game; a file written for anything else is
// ignored, so a changed font or a new build never draws from another's pixels.
//
// The blocks asked for while the start is recorded (TextSystem::EndStart) are written, then those of
// earlier starts that this one did not draw, and only when a good share of this start's text pixels was
// not in the file (a new language, font or build): a start that found them all, or missed only a random
// tip or a changed number, writes nothing and draws those few again.
//
// File: a first line naming what it was written for, then records of little-endian 32-bit numbers: key
// length, key, width, height, line count, outline, fill length, fill, stroke length, stroke. A record that
// does not add up ends the reading; the records before it are kept.
//
// LIMITATIONS: at most kMaxBytes of planes are written, this start's first; blocks past that are
// rasterised again. Blocks of earlier starts are held in memory until Save.
// DEPENDENCIES: engine/fs (AtomicFile, ReadFile), engine/log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

struct StoredTextBlock {
    int width = 0, height = 0, lineCount = 0, outline = 0;
    std::vector<uint8_t> fill;    // width x height
    std::vector<uint8_t> stroke;  // (width + 2 outline) x (height + 2 outline), empty without an outline
};

class DrawnTextStore {
  public:
    static constexpr size_t kMaxBytes = 4u << 20;
    // The file is rewritten when at least 1 / kRewriteShare of a start's text pixels were not in it.
    static constexpr size_t kRewriteShare = 4;

    // Records nothing and reads nothing.
    DrawnTextStore() = default;
    // Blocks read from `file` when it was written for `writtenFor`; Save writes there.
    DrawnTextStore(std::filesystem::path file, std::string writtenFor);

    // The block stored for `key`, handed over (a key is asked for once: the text system keeps it).
    std::optional<StoredTextBlock> Take(const std::string& key);
    bool Recording() const { return recording_; }
    // While the start is recorded: a block drawn under `key`, found in the file or made afresh.
    void Record(const std::string& key, StoredTextBlock block, bool found);
    // Stops recording; later blocks are neither looked up nor written.
    void EndStart();
    // Writes the recorded blocks (atomically) when enough of them were made afresh; a failure is logged.
    void Save();

    size_t Size() const { return stored_.size(); }

  private:
    void Read();
    void Write() const;

    std::filesystem::path file_;
    std::string writtenFor_;
    bool recording_ = false;
    size_t recordedBytes_ = 0, missedBytes_ = 0;  // planes of this start's blocks, and of those not found
    std::unordered_map<std::string, StoredTextBlock> stored_;
    std::vector<std::pair<std::string, StoredTextBlock>> recorded_;
    std::unordered_set<std::string> recordedKeys_;
};

}  // namespace eng
