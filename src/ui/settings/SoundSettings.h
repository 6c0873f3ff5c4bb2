// The player's two sound switches put into effect on the engine's music and effects players: the music
// switch (stored as IsMute, whose name is inverted: true means the music plays) silences the music only,
// the effects switch (Sound_On) every effect, the game's and the buttons' alike. Each works alone.
#pragma once

#include "engine/scene/World.h"

namespace GameClient {

// From the stored settings; nothing happens without the world's audio service.
void ApplySoundSettings(eng::World& world);
// Music and effects silenced (or not) now, from explicit values.
void SetAudioMuted(eng::World& world, bool musicMuted, bool effectsMuted);

}  // namespace GameClient
