// The engine's persistent key-value preferences: ints, floats and strings by key, held in memory and
// written whole to "<data>/prefs.json" by Flush(). The frame loop calls FlushIfDirty() at the end of any
// frame that changed something, and at quit; every write replaces the file atomically.
//
// File layout: one JSON object, each member a key whose value is {"int": n}, {"float": x} or
// {"string": "…"}. A file that does not parse is moved aside as "prefs.json.corrupt-<stamp>" and the
// store starts empty; single entries of the wrong shape are skipped with a log line. Reads are typed:
// a key stored as one type reads as the default through another type's getter.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
    bool FlushIfDirty() { return !dirty_ || Flush(); }
    const std::filesystem::path& File() const { return file_; }

    // The pure halves of loading and saving, for tests and fuzzing.
    struct Parsed {
        std::optional<Entries> entries;     // nothing when the text is not a JSON object
        std::string error;                  // why, when entries is empty
        std::vector<std::string> skipped;   // one line per entry of the wrong shape
    };
    static Parsed Parse(std::string_view text);
    static std::string Serialize(const Entries& entries);

private:
    void Load();
    void Put(std::string_view key, Value value);

    std::filesystem::path file_;
    Entries entries_;
    bool dirty_ = false;
    // Set when an existing file could neither be read nor moved aside: it is never overwritten then.
    bool keepExistingFile_ = false;
};

}  // namespace eng
