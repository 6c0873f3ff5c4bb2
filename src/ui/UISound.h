// Interface sounds through the world's eng::Audio service (the app registers it): one-shot sounds on the
// effects player (so the effects switch silences them with the game's) and the menu's music loop on the
// music player. Without the service, or without the sound, nothing plays and the caller goes on.
#pragma once

#include <string_view>

#include "engine/scene/World.h"

namespace KaloUI {

// Plays the sound at `path` ("Audio/btndown") once; false when it could not be played.
bool PlayEffect(eng::World& world, std::string_view path);
// Loops the music at `path` ("Audio/MusicMenu"); a loop already playing keeps going. False when it could
// not be played.
bool PlayMusic(eng::World& world, std::string_view path);

}  // namespace KaloUI
