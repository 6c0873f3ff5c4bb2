#include "game/AudioManager.h"

#include "engine/random/Random.h"

namespace GameClient {

void AudioManager::OnAwake() {
    MusicPlayer.BindMusic(device_, device_ ? &device_->MusicTrack() : nullptr);
    SfxPlayer.Bind(device_, device_ ? &device_->Effects() : nullptr);
    VoicePlayer.Bind(device_, device_ ? &device_->Voice() : nullptr);
}

void AudioManager::PlayRandomMusic() {
    if (MusicList.empty()) return;
    // One loop leaves nothing to choose: no draw, so the music never shifts a seeded game's randomness.
    const size_t pick = MusicList.size() == 1
                            ? 0
                            : static_cast<size_t>(eng::Random::Range(0, static_cast<int>(MusicList.size())));
    MusicPlayer.PlayLoop(MusicList[pick]);
}

void AudioManager::VideoPlayStart() {
    // Read before the volume is set to 0, which would otherwise make this false every time.
    musicIsOn = MusicPlayer.Vol() > 0;
    MusicPlayer.SetVol(0);
}

void AudioManager::VideoPlayCancel() {
    if (musicIsOn) MusicPlayer.SetVol(1);
}

}  // namespace GameClient
