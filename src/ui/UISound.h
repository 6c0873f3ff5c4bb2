// One-shot interface sounds on the engine's effects player, reached through the world's eng::Audio
// service (the app registers it). Without the service, or without the sound, nothing plays and the
// caller goes on.
#pragma once

#include <string_view>

#include "engine/scene/World.h"

namespace KaloUI {

// Plays the sound at `path` ("Audio/btndown") once; false when it could not be played.
bool PlayEffect(eng::World& world, std::string_view path);

}  // namespace KaloUI
