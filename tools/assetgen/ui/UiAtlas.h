// The "UI" atlas family (menus, dialogs, icons).
#pragma once

#include <filesystem>

namespace gen {

// Writes Atlas/UI.png and Atlas/UI.json under `assets`; false (with a message on stderr) on failure.
bool WriteUiAtlas(const std::filesystem::path& assets);

}  // namespace gen
