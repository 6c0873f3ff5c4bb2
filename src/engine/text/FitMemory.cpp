#include "engine/text/FitMemory.h"

#include <charconv>
#include <vector>

#include "engine/fs/AtomicFile.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

constexpr std::string_view kHeader = "gaprush text fits 1\t";

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out(hex.size() / 2, '\0');
    for (size_t i = 0; i < out.size(); ++i) {
        const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out[i] = static_cast<char>(high * 16 + low);
    }
    return out;
}

}  // namespace

FitMemory::FitMemory(std::filesystem::path file, std::string writtenFor)
    : file_(std::move(file)), writtenFor_(std::move(writtenFor)) {
    Read();
}

void FitMemory::Read() {
    // Without a name for the font there is nothing to tell one font's answers from another's.
    if (file_.empty() || writtenFor_.empty()) return;
    ReadOutcome read = ReadWholeFile(file_);
    if (read.status == ReadStatus::Failed)
        Log::Warning("text: cannot read " + file_.string() + ": " + read.error);
    if (read.status != ReadStatus::Ok) return;
    std::string_view text = read.bytes;
    const size_t firstEnd = text.find('\n');
    if (firstEnd == std::string_view::npos || text.substr(0, firstEnd) != std::string(kHeader) + writtenFor_)
        return;  // written for another font or another version: measured again
    size_t at = firstEnd + 1;
    while (at < text.size() && fits_.size() < kMaxFits) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        int size = 0;
        const auto [stop, error] = std::from_chars(line.data(), line.data() + tab, size);
        auto key = FromHex(line.substr(tab + 1));
        if (error != std::errc() || stop != line.data() + tab || size <= 0 || !key) continue;
        fits_[std::move(*key)] = {size, false};
    }
}

std::optional<int> FitMemory::Find(const std::string& key) {
    ++asked_;
    auto it = fits_.find(key);
    if (it == fits_.end()) return std::nullopt;
    it->second.asked = true;
    return it->second.size;
}

void FitMemory::Remember(const std::string& key, int size) {
    // Texts with changing numbers would grow the memory all session: past the bound only the fits it
    // holds are updated (a text's own last fit is kept by its UIText).
    if (fits_.size() >= kMaxHeld && !fits_.contains(key)) return;
    Fit& fit = fits_[key];
    if (fit.size != size) ++learned_;
    fit = {size, true};
}

void FitMemory::Save() {
    // A start that sized much afresh (a new language or font) rewrites the file; one that only met a
    // random tip or a changed number sizes those again next time rather than writing at every quit.
    if (learned_ == 0 || learned_ * kRewriteShare < asked_ || file_.empty() || writtenFor_.empty()) return;
    std::vector<const std::pair<const std::string, Fit>*> order;
    order.reserve(fits_.size());
    for (const auto& entry : fits_)
        if (entry.second.asked) order.push_back(&entry);
    for (const auto& entry : fits_)
        if (!entry.second.asked) order.push_back(&entry);
    if (order.size() > kMaxFits) order.resize(kMaxFits);
    std::string text = std::string(kHeader) + writtenFor_ + "\n";
    for (const auto* entry : order)
        text += std::to_string(entry->second.size) + "\t" + Hex(entry->first) + "\n";
    if (auto written = AtomicFile::Write(file_, text); !written) {
        Log::Warning("text: cannot remember the fitted sizes in " + file_.string() + ": " + written.error);
        return;
    }
    learned_ = asked_ = 0;
}

void FitMemory::Clear() {
    fits_.clear();
    learned_ = asked_ = 0;
}

}  // namespace eng
