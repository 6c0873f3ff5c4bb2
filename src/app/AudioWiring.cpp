// The game's sound: the play session's sound manager and the main menu's switches reach the one engine
// audio device the frame loop owns. The menu applies the stored music and effects switches each time it
// is shown (the first time at start-up); the settings board applies them through the world's audio
// service the moment they change.
#include "app/AppWiring.h"
#include "engine/audio/Audio.h"
#include "game/AudioManager.h"
#include "ui/menu/MainBoard.h"

namespace GameApp {

void WireAudio(eng::Audio& audio) {
    GameClient::AudioManager::SetDevice(&audio);
    GameClient::MainBoard::applyAudioMute = [&audio](bool musicMuted, bool effectsMuted) {
        audio.MusicTrack().SetMute(musicMuted);
        audio.Effects().SetMute(effectsMuted);
    };
}

}  // namespace GameApp
