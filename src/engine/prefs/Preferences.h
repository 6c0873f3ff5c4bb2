// The engine's persistent key-value preferences: ints, floats and strings by key, held in memory and
// written whole to "<data>/prefs.json" by Flush(). The frame loop calls FlushIfDirty() at the end of any
// frame that changed something, and at quit; every write replaces the file atomically.
//
// File layout: one JSON object, each member a key whose value is {"int": n}, {"float": x} or
// {"string": "…"}. The file is kept in two generations with digests beside them (eng::FileGenerations:
// "prefs.json.bak", "prefs.json.sum"): a file that is missing, unreadable, does not parse or was changed on
// the disk is set aside as "prefs.json.corrupt-<stamp>" and the store loads the backup, else starts
// empty. Single entries of the wrong shape are skipped with a log line. Reads are typed: a key stored as
// one type reads as the default through another type's getter.
//
// A write that fails (full or failing disk) keeps the changes pending; the frame loop's FlushIfDirty
// tries again after waits that double up to a minute, and the outage is logged once and its end once.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/fs/FileGenerations.h"

namespace eng {

class Preferences {
  public:
    using Value = std::variant<int, float, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    // Loads `file` at once; a missing file is an empty store.
    explicit Preferences(std::filesystem::path file);

    // The process store, "<data folder>/prefs.json", opened on first use.
    static Preferences& Main();
    // Points the process store at another file (after the command line chose the data folder; tests).
    // The store it replaces is flushed first if it has unsaved changes.
    static Preferences& OpenMain(std::filesystem::path file);

    void SetInt(std::string_view key, int value);
    // Non-finite floats are refused with a log line: JSON has no text for them.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // The string stored under key, or nothing when absent or not a string.
    std::optional<std::string> FindString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    const Entries& All() const { return entries_; }

    bool IsDirty() const { return dirty_; }
    // Writes the whole store now. False (logged) when the file cannot be written; the changes stay
    // pending, so a later flush retries them.
    bool Flush();
    // Flush when something changed, unless a failed write asked to wait (real time) before the next try.
    bool FlushIfDirty();
    const std::filesystem::path& File() const { return file_; }

    // The pure halves of loading and saving, for tests and fuzzing.
    struct Parsed {
        std::optional<Entries> entries;    // nothing when the text is not a JSON object
        std::string error;                 // why, when entries is empty
        std::vector<std::string> skipped;  // one line per entry of the wrong shape
    };
    static Parsed Parse(std::string_view text);
    // The generations of a preference file, judged as the store judges them.
    static FileGenerations Generations(std::filesystem::path file);
    static std::string Serialize(const Entries& entries);

  private:
    void Load();
    void Put(std::string_view key, Value value);
    void NoteFailedWrite(const std::string& error);

    std::filesystem::path file_;
    FileGenerations generations_;
    Entries entries_;
    bool dirty_ = false;
    int failedWrites_ = 0;    // in a row, since the last successful write
    double retryWait_ = 0;    // seconds of real time between tries
    double nextAttempt_ = 0;  // real time of the next try by FlushIfDirty
};

}  // namespace eng
