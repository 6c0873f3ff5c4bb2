// The desktop plug-in's small JSON files in the data folder (device id, leaderboard, notification
// schedule): read leniently, written atomically. A file that does not parse is kept beside as
// "<file>.corrupt-<stamp>" with a log line, and reads as absent, so nothing the player had is deleted.
#pragma once

#include <filesystem>

#include "data/json/Json.h"

namespace GameClient::DesktopFiles {

// The file's JSON value, or a null handle when it is missing or unreadable.
KaloPlugin::Data::Json::JTokenPtr Read(const std::filesystem::path& file);
// Replaces the file with the indented text of `value` (unless it holds that already); false (logged) when
// it could not be written.
bool Write(const std::filesystem::path& file, const KaloPlugin::Data::Json::JTokenPtr& value);

}  // namespace GameClient::DesktopFiles
