/*
 * Holds typed settings in a map and stores them as a JSON object with entries such as
 * "volume":{"float":0.5}. The constructor loads the text through FileGenerations, which is given
 * Parse as its test of a usable text. Setters change only the map and raise dirty_; the disk is
 * written when Flush serialises the whole map. FlushIfDirty is the gentle way there: it skips
 * clean state and waits after a failure, while Flush tries at once. An entry keeps the type it was
 * last set with, and a getter of another type returns its default.
 */
#include "engine/prefs/Preferences.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/fs/FileGenerations.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

constexpr std::string_view kLogPrefix = "[Prefs] ";

// The static is created on first use, so it does not depend on the order in which globals are
// initialised. It holds null until Main or OpenMain fills it.
std::unique_ptr<Preferences>& MainSlot() {
    static std::unique_ptr<Preferences> main;
    return main;
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

// One member's value: exactly one of the three typed forms.
std::optional<Preferences::Value> ReadEntry(const rapidjson::Value& value, std::string& why) {
    if (!value.IsObject() || value.MemberCount() != 1) {
        why = "is not an object with one member \"int\", \"float\" or \"string\"";
        return std::nullopt;
    }
    const auto& member = *value.MemberBegin();
    std::string_view type(member.name.GetString(), member.name.GetStringLength());
    const rapidjson::Value& v = member.value;
    if (type == "int") {
        if (v.IsInt()) return v.GetInt();
        why = "has an \"int\" that is not a 32-bit integer";
    } else if (type == "float") {
        // Takes integers too, because FloatText writes 1.0f as "1". The int form is strict the
        // other way and refuses 1.0.
        if (v.IsNumber()) {
            double d = v.GetDouble();
            // The range is tested before the cast, since converting a double beyond float's range,
            // such as 1e39, is undefined.
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                return static_cast<float>(d);
        }
        why = "has a \"float\" that is not a float number";
    } else if (type == "string") {
        if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
        why = "has a \"string\" that is not a string";
    } else {
        why = "has an unknown type \"" + std::string(type) + "\"";
    }
    return std::nullopt;
}

// Without a precision, to_chars gives the shortest digits that identify the float: 0.1f becomes
// "0.1", not the longer digits of its value as a double. The buffer has room for any such text, so
// ec is not tested.
std::string FloatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace

// generations_ is made from file_, so file_ must stay declared before it in the class.
Preferences::Preferences(fs::path file) : file_(std::move(file)), generations_(Generations(file_)) {
    Load();
}

Preferences& Preferences::Main() {
    auto& slot = MainSlot();
    if (!slot) slot = std::make_unique<Preferences>(Paths::DataDir() / "prefs.json");
    return *slot;
}

// Destroys the previous instance, so references obtained from Main or OpenMain before this call
// must not be used afterwards. The old changes are flushed before the new instance loads, so
// reopening the same file can pick them up.
Preferences& Preferences::OpenMain(fs::path file) {
    auto& slot = MainSlot();
    if (slot && slot->IsDirty()) slot->Flush();  // its last chance: no waiting out an earlier failure
    slot = std::make_unique<Preferences>(std::move(file));
    return *slot;
}

// Separates two kinds of trouble. Text that is not a JSON object leaves entries unset and fills
// error; a single bad entry is only listed in skipped while the others are kept. An empty object
// is a success with an empty map, so callers must test whether entries is set, not whether it
// holds anything.
Preferences::Parsed Preferences::Parse(std::string_view text) {
    Parsed parsed;
    rapidjson::Document doc;
    // The iterative parser does not recurse, so deeply nested text cannot exhaust the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        parsed.error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at offset " +
                       std::to_string(doc.GetErrorOffset());
        return parsed;
    }
    if (!doc.IsObject()) {
        parsed.error = "the document is not a JSON object";
        return parsed;
    }
    Entries entries;
    // Indexed rather than range-for: RapidJSON's iterator comparison is ambiguous under C++20 in clang.
    for (rapidjson::SizeType i = 0; i < doc.MemberCount(); ++i) {
        const auto& member = doc.MemberBegin()[i];
        std::string key(member.name.GetString(), member.name.GetStringLength());
        std::string why;
        if (auto value = ReadEntry(member.value, why)) {
            // When a key appears twice, the later valid entry wins.
            entries.insert_or_assign(std::move(key), std::move(*value));
        } else {
            parsed.skipped.push_back("entry " + Quoted(key) + " " + why);
        }
    }
    parsed.entries = std::move(entries);
    return parsed;
}

std::string Preferences::Serialize(const Entries& entries) {
    // One entry per line, so the file stays readable and diffs stay small.
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : entries) {
        // A small writer for each entry takes care of escaping keys and strings, while the line
        // layout stays in this function.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        writer.StartObject();
        if (const int* i = std::get_if<int>(&value)) {
            writer.Key("int");
            writer.Int(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            writer.Key("float");
            std::string text = FloatText(*f);
            // RawValue puts the digits in unquoted and unchanged; going through a double would
            // bring back the longer form.
            writer.RawValue(text.data(), text.size(), rapidjson::kNumberType);
        } else {
            const auto& s = std::get<std::string>(value);
            writer.Key("string");
            writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        }
        writer.EndObject();
        writer.EndObject();
        // Strip the wrapping braces of the one-member object written above.
        std::string_view member(buffer.GetString() + 1, buffer.GetSize() - 2);
        out += first ? "\n  " : ",\n  ";
        out += member;
        first = false;
    }
    // An empty map gives "{}" on one line; otherwise the closing brace stands on its own line.
    out += first ? "}\n" : "\n}\n";
    return out;
}

// In the check, nullopt accepts the text and a string is the reason for refusing it. A text with
// skipped entries still passes, as Parse returns entries for it.
FileGenerations Preferences::Generations(fs::path file) {
    auto check = [](std::string_view text) -> std::optional<std::string> {
        Parsed parsed = Parse(text);
        if (parsed.entries) return std::nullopt;
        return "does not parse (" + parsed.error + ")";
    };
    return FileGenerations(std::move(file), std::string(kLogPrefix), check);
}

// Does not touch dirty_, so loading alone asks for no write. Skipped entries are not held in the
// map, so the next save writes the file without them.
void Preferences::Load() {
    auto text = generations_.Load();
    if (!text) return;
    Parsed parsed = Parse(*text);
    for (const auto& line : parsed.skipped) Log::Warning(std::string(kLogPrefix) + "skipped " + line);
    if (parsed.entries) entries_ = std::move(*parsed.entries);
}

// Setting an equal value leaves dirty_ alone, so repeating it every frame causes no writes. The
// comparison covers the type as well: replacing int 1 with float 1 is a change.
void Preferences::Put(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // JSON has no form for infinity or NaN, and a NaN never equals itself, so Put would see a
    // change on every call.
    if (!std::isfinite(value)) {
        Log::Warning(std::string(kLogPrefix) + "refused a non-finite float for " + Quoted(key));
        return;
    }
    Put(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

// Lets the caller tell a missing or differently typed entry from a stored empty string.
std::optional<std::string> Preferences::FindString(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    const std::string* value = std::get_if<std::string>(&it->second);
    if (!value) return std::nullopt;
    return *value;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = FindString(key);
    return value ? std::move(*value) : std::string(defaultValue);
}

// Ignores the type: a key held as a float is present here, though GetInt returns its default for
// it.
bool Preferences::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    entries_.clear();
    // Dirty even when nothing was held: the file on disk must end up empty as well.
    dirty_ = true;
}

// True means nothing is left to save; false means the changes are still only in memory, either
// because the write failed or because the wait after a failure is not over.
bool Preferences::FlushIfDirty() {
    if (!dirty_) return true;
    if (failedWrites_ > 0 && Clock::Main().RealTime() < nextAttempt_) return false;
    return Flush();
}

// Writes whether or not anything changed. dirty_ is cleared only after a successful save, so
// changes that could not be written stay pending.
bool Preferences::Flush() {
    auto written = generations_.Save(Serialize(entries_));
    if (!written) {
        NoteFailedWrite(written.error);
        return false;
    }
    if (failedWrites_ > 0) {
        Log::Info(std::string(kLogPrefix) + "preferences saved again after " + std::to_string(failedWrites_) +
                  " failed attempts");
    }
    failedWrites_ = 0;
    dirty_ = false;
    return true;
}

// A disk that is full or failing stays so for a while: the changes stay pending and are tried again
// after a wait that doubles up to a minute, and the outage is logged once, not at every frame.
void Preferences::NoteFailedWrite(const std::string& error) {
    constexpr double kFirstWait = 1.0, kLongestWait = 60.0;
    // The count is zero only at the start of an outage, as Flush resets it on success; a later
    // outage is therefore logged again and starts from the short wait.
    if (failedWrites_ == 0) {
        Log::Error(std::string(kLogPrefix) + "cannot save preferences: " + error +
                   "; the changes are kept and tried again with longer waits");
        retryWait_ = kFirstWait;
    } else {
        // The waits run 1, 2, 4, 8, 16, 32 and then 60 seconds, where 64 is cut to the limit.
        retryWait_ = std::min(retryWait_ * 2, kLongestWait);
    }
    ++failedWrites_;
    // The clock is read after the failed attempt, so a slow write does not use up the wait.
    nextAttempt_ = Clock::Main().RealTime() + retryWait_;
}

}  // namespace eng
