#include "data/save/SaveStore.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data/json/Json.h"
#include "data/save/CacheFile.h"
#include "engine/fs/AtomicFile.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

namespace fs = std::filesystem;

namespace KaloPlugin::Data {
namespace {

const std::string kLogPrefix = "[Save Data] ";

// Moves a save file that is not a document out of the way, so the next write cannot destroy it.
void KeepAsCorrupt(std::string_view name, std::string_view why) {
    auto path = CacheFile::PathOf(name);
    if (!path) return;
    std::string error;
    if (auto aside = eng::AtomicFile::SetAside(*path, "corrupt", &error)) {
        eng::Log::Error(kLogPrefix + std::string(name) + " " + std::string(why) + "; kept as " +
                        aside->filename().string());
    } else {
        eng::Log::Error(kLogPrefix + std::string(name) + " " + std::string(why) +
                        " and cannot be kept aside: " + error);
    }
}

// The current document becomes the backup. A hard link shares the bytes (the new document is written to
// a new file and renamed over the name, so the linked one never changes); where links are not
// supported the content is copied.
bool KeepAsBackup(const std::string& currentText) {
    auto current = CacheFile::PathOf(SaveStore::kFileName);
    auto backup = CacheFile::PathOf(SaveStore::kBackupName);
    if (!current || !backup) return false;
    const fs::path staging = backup->parent_path() / ("." + backup->filename().string() + ".tmp.link");
    ::unlink(staging.c_str());
    if (::link(current->c_str(), staging.c_str()) == 0) {
        const bool renamed = ::rename(staging.c_str(), backup->c_str()) == 0;
        // rename() leaves both names when they already were links to one file (a writer killed earlier).
        ::unlink(staging.c_str());
        if (renamed) return true;
    }
    return CacheFile::Save(SaveStore::kBackupName, currentText);
}

}  // namespace

// The same reading the start-up applies to the document, so "good" here means "loads" there.
bool SaveStore::IsDocument(std::string_view text) {
    try {
        return static_cast<bool>(Json::JObject::Parse(text));
    } catch (const Json::JsonException&) {
        return false;
    }
}

std::string SaveStore::ReadSaveText() {
    std::optional<std::string> text;
    if (!CacheFile::Read(kFileName, text)) {
        if (!CacheFile::IsFileExist(kFileName)) return "{}";
        eng::Log::Error(kLogPrefix + std::string(kFileName) + " cannot be read; trying the backup");
    } else if (IsDocument(*text)) {
        return std::move(*text);
    } else {
        KeepAsCorrupt(kFileName, "is not a JSON object");
    }
    std::optional<std::string> backup;
    if (CacheFile::Read(kBackupName, backup) && IsDocument(*backup)) {
        eng::Log::Warning(kLogPrefix + "using the previous save from " + std::string(kBackupName));
        return std::move(*backup);
    }
    eng::Log::Warning(kLogPrefix + "no readable save; starting from an empty one");
    return "{}";
}

bool SaveStore::WriteSaveText(std::string_view text) {
    std::optional<std::string> current;
    if (CacheFile::Read(kFileName, current)) {
        // Nothing changed since the last save (a quit right after one): no write, and the backup keeps
        // the generation before it.
        if (*current == text) return true;
        if (IsDocument(*current)) {
            if (!KeepAsBackup(*current))
                eng::Log::Warning(kLogPrefix + "cannot keep the previous save as backup");
        } else {
            KeepAsCorrupt(kFileName, "is not a JSON object");
        }
    }
    if (!CacheFile::Save(kFileName, text)) {
        eng::Log::Error(kLogPrefix + "saving failed");
        return false;
    }
    return true;
}

void ResetAllPlayerData() {
    CacheFile::Clear();
    eng::Log::ReopenFile();  // log.txt lived in the folder just emptied
    auto& prefs = eng::Preferences::Main();
    prefs.DeleteAll();
    prefs.Flush();
}

}  // namespace KaloPlugin::Data
