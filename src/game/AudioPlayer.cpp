/*
 * Keeps a volume, loaded on binding and stored on each change, and passes sound requests to the
 * bound engine player. Requests are recorded before any check, so silent ones count too.
 */
#include "game/AudioPlayer.h"

#include "engine/prefs/Preferences.h"

namespace GameClient {

void AudioPlayer::Bind(eng::Audio* audio, eng::SoundPlayer* player) {
    audio_ = audio;
    source_ = player;
    _vol = eng::Preferences::Main().GetFloat(saveKey, defalutVol);
    Apply();
}

void AudioPlayer::BindMusic(eng::Audio* audio, eng::MusicPlayer* player) {
    audio_ = audio;
    music_ = player;
    _vol = eng::Preferences::Main().GetFloat(saveKey, defalutVol);
    Apply();
}

void AudioPlayer::Apply() {
    // Each kind of binding fills only its own pointer, so both are tested.
    if (source_) source_->SetVolume(_vol);
    if (music_) music_->SetVolume(_vol);
}

void AudioPlayer::SetVol(float volume) {
    _vol = volume;
    Apply();
    eng::Preferences::Main().SetFloat(saveKey, volume);
}

void AudioPlayer::Play(const std::shared_ptr<eng::Sound>& clip, std::string_view path) {
    lastRequested_.assign(path);
    ++requests_;
    if (!clip || _vol <= 0 || !source_) return;
    source_->PlayOneShot(clip.get());
}

void AudioPlayer::Play(std::string_view clipPath) {
    Play(audio_ ? audio_->LoadSound(clipPath) : nullptr, clipPath);
}

void AudioPlayer::PlayLoop(std::string_view clipPath) {
    lastRequested_.assign(clipPath);
    ++requests_;
    // At volume 0 the track is not even loaded, so raising the volume later does not start it.
    if (!audio_ || !music_ || _vol <= 0) return;
    if (auto track = audio_->LoadMusic(clipPath)) music_->PlayLoop(std::move(track));
}

}  // namespace GameClient
