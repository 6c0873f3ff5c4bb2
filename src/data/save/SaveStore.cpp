/*
 * Reads and writes the save document through eng::FileGenerations, which gets IsDocument as its
 * test of a good text. Reading ends in "{}" when no generation loads, so callers always have a
 * text to parse. The full reset empties the data folder and the preferences together.
 */
#include "data/save/SaveStore.h"

#include "data/json/Json.h"
#include "data/save/CacheFile.h"
#include "engine/fs/FileGenerations.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

namespace KaloPlugin::Data {
namespace {

const std::string kLogPrefix = "[Save Data] ";

}  // namespace

eng::FileGenerations SaveStore::Generations() {
    // Built anew on each call, so the path follows CacheFile::Root() when the data folder moves.
    return eng::FileGenerations(CacheFile::Root() + std::string(kFileName), kLogPrefix,
                                [](std::string_view text) -> std::optional<std::string> {
                                    // No value means the text is good; otherwise the returned
                                    // phrase says what is wrong with it.
                                    if (IsDocument(text)) return std::nullopt;
                                    return "is not a JSON object";
                                });
}

// The same reading the start-up applies to the document, so "good" here means "loads" there.
bool SaveStore::IsDocument(std::string_view text) {
    try {
        return static_cast<bool>(Json::JObject::Parse(text));
    } catch (const Json::JsonException&) {
        return false;
    }
}

std::string SaveStore::ReadSaveText() {
    auto generations = Generations();
    // Asked before Load, which may set a damaged file aside; only a player who had a save gets the
    // warning.
    const bool firstStart = !generations.AnyGenerationThere();
    if (auto text = generations.Load()) return std::move(*text);
    if (!firstStart) eng::Log::Warning(kLogPrefix + "no readable save; starting from an empty one");
    return "{}";
}

bool SaveStore::WriteSaveText(std::string_view text) {
    if (auto written = Generations().Save(text); !written) {
        eng::Log::Error(kLogPrefix + "saving failed: " + written.error);
        return false;
    }
    return true;
}

void ResetAllPlayerData() {
    CacheFile::Clear();
    eng::Log::ReopenFile();  // log.txt lived in the folder just emptied
    auto& prefs = eng::Preferences::Main();
    prefs.DeleteAll();
    // Writes the deletion out now instead of leaving the moment to the engine.
    prefs.Flush();
}

}  // namespace KaloPlugin::Data
