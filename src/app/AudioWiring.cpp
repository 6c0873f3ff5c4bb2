// The game's sound: the play session's sound manager plays on the one engine audio device the frame loop
// owns. The switches reach the same device through the world's audio service (WireScreens): the menu
// applies the stored music and effects switches each time it is shown (the first time at start-up), the
// settings board the moment they change.
#include "app/AppWiring.h"
#include "engine/audio/Audio.h"
#include "game/AudioManager.h"

namespace GameApp {

void WireAudio(eng::Audio& audio) {
    GameClient::AudioManager::SetDevice(&audio);
}

}  // namespace GameApp
