/*
 * Asks the system for a font that covers a language and, in the cached variant, remembers the
 * answer in a tab-separated text file. The cached lookup reads that file, compares the remembered
 * font's size and modification time with the font file on disk, and returns it on an exact match.
 * Otherwise it runs the platform's own lookup, replaces the language's entry and writes the whole
 * file again. Failures along the way surface as an empty optional or an empty list.
 */
#include "engine/text/FontLocator.h"

#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/fs/AtomicFile.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"

namespace eng {

#ifdef __ANDROID__
// Android has no fontconfig; its CJK fonts sit in /system/fonts under names that changed over the
// releases. The Noto collection holds Japanese, Korean, simplified and traditional Chinese, in that order.
std::optional<FontFile> FindFontForLanguage(std::string_view lang) {
    // Faces count from 0, so simplified Chinese is 2 and traditional is 3. The tags are compared
    // exactly, and every other tag gets face 2.
    const int notoFace = lang == "zh-tw" || lang == "zh-hk" ? 3 : 2;
    const FontFile candidates[] = {
        {"/system/fonts/NotoSansCJK-Regular.ttc", notoFace, "Noto Sans CJK"},
        {"/system/fonts/NotoSansSC-Regular.otf", 0, "Noto Sans SC"},
        {"/system/fonts/DroidSansFallback.ttf", 0, "Droid Sans Fallback"},
    };
    // The order of the list is the preference: the first file present wins. The error_code
    // overload makes a missing path a plain false instead of an exception.
    for (const FontFile& font : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(font.path, ec)) return font;
    }
    return std::nullopt;
}
#else
std::optional<FontFile> FindFontForLanguage(std::string_view lang) {
    if (!FcInit()) return std::nullopt;
    // fontconfig keeps its configuration until FcFini; releasing it at exit keeps leak checkers quiet.
    static const bool releaseAtExit = [] { return std::atexit([] { FcFini(); }) == 0; }();
    (void)releaseAtExit;
    // fontconfig needs a terminated string, which a string_view does not promise; the copy must
    // outlive every use of fcLang.
    std::string tag(lang);
    const auto* fcLang = reinterpret_cast<const FcChar8*>(tag.c_str());
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, fcLang);
    // FcFontMatch expects both substitutions to have run on the pattern: first the configured
    // rules, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;

    std::optional<FontFile> found;
    // langs, file and family point into match and are not freed here; their contents must be
    // copied out before match is destroyed.
    FcLangSet* langs = nullptr;
    FcChar8* file = nullptr;
    // Only FcLangEqual counts, so a font covering the same language for another territory is
    // refused.
    if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs &&
        FcLangSetHasLang(langs, fcLang) == FcLangEqual &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FontFile font;
        font.path = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) font.index = index;
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
            font.family = reinterpret_cast<const char*>(family);
        }
        found = std::move(font);
    }
    FcPatternDestroy(match);
    return found;
}
#endif

namespace {

// One remembered answer: "<lang>\t<bytes>\t<mtime>\t<index>\t<family>\t<path>", the path last so it may
// hold any character but a line break.
struct Remembered {
    std::string lang;
    uint64_t bytes = 0;
    int64_t mtime = 0;
    FontFile font;
};

// Both values or nothing, so a missing font file can never equal a remembered stamp. The time is a
// raw tick count of the file clock, fit for equality checks only.
std::optional<std::pair<uint64_t, int64_t>> FileStamp(const std::filesystem::path& file) {
    std::error_code ec;
    uint64_t bytes = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return std::make_pair(bytes, static_cast<int64_t>(time.time_since_epoch().count()));
}

std::vector<Remembered> ReadCache(const std::filesystem::path& cacheFile) {
    std::vector<Remembered> entries;
    ReadOutcome read = ReadWholeFile(cacheFile);
    if (read.status != ReadStatus::Ok) return entries;
    std::istringstream lines(read.bytes);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        size_t start = 0;
        // Splits at the first five tabs only. For "zh-cn\t5\t7\t0\tNoto\t/a/b.ttc" start ends at
        // 17, and the rest of the line, tabs included, is the path.
        while (fields.size() < 5) {
            size_t tab = line.find('\t', start);
            if (tab == std::string::npos) break;
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        if (fields.size() < 5 || start >= line.size()) continue;
        Remembered entry;
        entry.lang = fields[0];
        entry.font.family = fields[4];
        entry.font.path = line.substr(start);
        try {
            size_t used = 0;
            entry.bytes = std::stoull(fields[1], &used);
            // The number must fill its field: "12x" parses as 12 with used 2 against a length of
            // 3, so the line is dropped.
            if (used != fields[1].size()) continue;
            entry.mtime = std::stoll(fields[2], &used);
            if (used != fields[2].size()) continue;
            entry.font.index = std::stoi(fields[3], &used);
            if (used != fields[3].size() || entry.font.index < 0) continue;
        } catch (const std::exception&) {
            continue;  // a damaged line is only a lookup more
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void WriteCache(const std::filesystem::path& cacheFile, const std::vector<Remembered>& entries) {
    std::string text;
    for (const auto& e : entries) {
        std::string path = e.font.path.string();
        // An entry that would break the line format is left out, and its language is simply looked
        // up again next time.
        if (path.find('\n') != std::string::npos ||
            e.font.family.find_first_of("\t\n") != std::string::npos ||
            e.lang.find_first_of("\t\n") != std::string::npos)
            continue;
        text += e.lang + "\t" + std::to_string(e.bytes) + "\t" + std::to_string(e.mtime) + "\t" +
                std::to_string(e.font.index) + "\t" + e.font.family + "\t" + path + "\n";
    }
    if (auto written = AtomicFile::Write(cacheFile, text); !written)
        Log::Warning("text: cannot remember the font in " + cacheFile.string() + ": " + written.error);
}

}  // namespace

std::optional<FontFile> FindFontForLanguageCached(std::string_view lang,
                                                  const std::filesystem::path& cacheFile) {
    if (cacheFile.empty()) return FindFontForLanguage(lang);
    std::vector<Remembered> entries = ReadCache(cacheFile);
    for (const auto& e : entries) {
        if (e.lang != lang) continue;
        auto stamp = FileStamp(e.font.path);
        if (stamp && stamp->first == e.bytes && stamp->second == e.mtime) return e.font;
    }
    std::optional<FontFile> found = FindFontForLanguage(lang);
    // Dropping the old entries first keeps one line per language. If no font is found, the file
    // itself stays untouched.
    std::erase_if(entries, [&](const Remembered& e) { return e.lang == lang; });
    if (found) {
        if (auto stamp = FileStamp(found->path)) {
            entries.push_back({std::string(lang), stamp->first, stamp->second, *found});
            WriteCache(cacheFile, entries);
        }
    }
    return found;
}

}  // namespace eng
