// Best-fit font sizes remembered from one start to the next. Finding the largest size at which a text
// fits its box measures it at several sizes, and every size measured loads and hints its glyphs afresh:
// on the way to the first menu frame that is most of the text work. The answers are kept in a file of
// the data folder, written for one font file (its path, face, length and modification time) and one
// version of the text libraries; a file written for anything else is ignored, so a changed font is
// measured again and never sized from another font's answers.
//
// File: a first line naming what it was written for, then one line per fit: the size, a tab, and the
// key in hexadecimal (texts hold tabs and line breaks). Lines that do not read are skipped.
//
// LIMITATIONS: at most kMaxFits fits are written, those asked for in this session first (texts with
// changing numbers would otherwise pile up); the file is written only when a good share of the fits
// asked for were learned, so a few new texts among many known ones are sized again at the next start.
// DEPENDENCIES: engine/fs (AtomicFile, ReadFile), engine/log.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class FitMemory {
  public:
    static constexpr size_t kMaxFits = 2048;          // written to the file
    static constexpr size_t kMaxHeld = 4 * kMaxFits;  // held in memory
    // The file is rewritten when at least 1 / kRewriteShare of the fits asked for were learned afresh.
    static constexpr size_t kRewriteShare = 4;

    // Fits kept for this process only.
    FitMemory() = default;
    // Fits read from `file` when it was written for `writtenFor` (see FontIdentity); Save writes there.
    FitMemory(std::filesystem::path file, std::string writtenFor);

    std::optional<int> Find(const std::string& key);
    void Remember(const std::string& key, int size);
    // Writes the file (atomically) when enough fits were learned since it was read; a failure is logged.
    void Save();
    // Forgets every fit, as if nothing had been read.
    void Clear();

    size_t Size() const { return fits_.size(); }

  private:
    struct Fit {
        int size = 0;
        bool asked = false;  // in this session
    };
    void Read();

    std::filesystem::path file_;
    std::string writtenFor_;
    std::unordered_map<std::string, Fit> fits_;
    size_t asked_ = 0, learned_ = 0;  // since the file was read or written
};

}  // namespace eng
