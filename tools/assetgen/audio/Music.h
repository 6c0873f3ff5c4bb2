// Two seamless chiptune loops: "Audio/MusicMenu" (calm, 96 bpm, 16 s) for the menu and "Audio/MusicGame"
// (brisk, 140 bpm, about 13.7 s) for play. Notes that ring past the end of a loop sound at its start, so
// the loop point cannot be heard.
#pragma once

#include <filesystem>

namespace gen {

bool WriteMusic(const std::filesystem::path& assets);

}  // namespace gen
