// The player's two sound switches put into effect on the engine's music and effects players: music
// plays while IsMute is true (the stored name is inverted), effects play while both IsMute and Sound_On
// are true, so turning all sound off also silences the effects whatever the effects switch says.
#pragma once

#include "engine/scene/World.h"

namespace GameClient {

// From the stored settings; nothing happens without the world's audio service.
void ApplySoundSettings(eng::World& world);
// Music and effects silenced (or not) now, from explicit values.
void SetAudioMuted(eng::World& world, bool musicMuted, bool effectsMuted);

}  // namespace GameClient
