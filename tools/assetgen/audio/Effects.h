// Sound effects: one shot per skin ("Audio/Skin/<n>/Shoot", each with its own timbre), the fallback
// shot "Audio/Shoot", the run's end "Audio/Over", the button press "Audio/btndown", the miss
// "Audio/Wrong", the cleared row "Audio/Clear" and the new best score "Audio/NewBest". 16-bit mono
// 44.1 kHz WAV.
#pragma once

#include <filesystem>

namespace gen {

constexpr int kSkinCount = 8;

bool WriteEffects(const std::filesystem::path& assets);

}  // namespace gen
