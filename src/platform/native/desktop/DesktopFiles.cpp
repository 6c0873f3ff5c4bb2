/*
 * Stores small JSON values as text files, folding a missing, unreadable or unparsable file into
 * one null result so that callers have a single case to handle.
 */
#include "platform/native/desktop/DesktopFiles.h"

#include "engine/fs/AtomicFile.h"
#include "engine/fs/ReadFile.h"
#include "engine/log/Log.h"

namespace GameClient::DesktopFiles {

using KaloPlugin::Data::Json::JToken;
using KaloPlugin::Data::Json::JTokenPtr;

JTokenPtr Read(const std::filesystem::path& file) {
    eng::ReadOutcome read = eng::ReadWholeFile(file);
    // Absence is an ordinary state, such as a first run, so it returns without the log line a
    // failed read gets.
    if (read.status == eng::ReadStatus::Missing) return nullptr;
    if (read.status == eng::ReadStatus::Failed) {
        eng::Log::Error("[DesktopPlugin] cannot read " + file.string() + ": " + read.error);
        return nullptr;
    }
    if (JTokenPtr value = JToken::OptParse(read.bytes, nullptr)) return value;
    std::string error;
    // Moving the file aside frees its name, so the next Write does not replace the only copy of
    // the unparsable text.
    auto aside = eng::AtomicFile::SetAside(file, "corrupt", &error);
    eng::Log::Error("[DesktopPlugin] " + file.string() + " is not JSON; kept as " +
                    (aside ? aside->string() : "(not moved: " + error + ")"));
    return nullptr;
}

bool Write(const std::filesystem::path& file, const JTokenPtr& value) {
    // The newline is added before the comparison, so the bytes compared are the bytes that would
    // be written.
    const std::string text = value->ToFormatString() + "\n";
    // The game clears its notification schedule at every start: a file that already says so is left
    // alone rather than synced to the disk again.
    if (eng::ReadOutcome held = eng::ReadWholeFile(file);
        held.status == eng::ReadStatus::Ok && held.bytes == text)
        return true;
    eng::FileResult result = eng::AtomicFile::Write(file, text);
    if (!result) eng::Log::Error("[DesktopPlugin] cannot write " + file.string() + ": " + result.error);
    return result.ok;
}

}  // namespace GameClient::DesktopFiles
