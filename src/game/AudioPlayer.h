// One of the sound manager's players (music, effects, voice): a volume kept in a plain preference and
// the engine player it drives. Playing asks for a clip by its asset path ("Audio/Over"); without a sound
// device, a missing clip or a volume of 0 nothing is heard and nothing fails. The last requested path
// and the number of requests are kept for diagnostics (and tests, which run without a device).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"

namespace GameClient {

class AudioPlayer {
  public:
    explicit AudioPlayer(std::string key, float defaultVolume = 1)
        : saveKey(std::move(key)), defalutVol(defaultVolume) {}

    // Connects the engine player (effects or voice) and applies the stored volume.
    void Bind(eng::Audio* audio, eng::SoundPlayer* player);
    void BindMusic(eng::Audio* audio, eng::MusicPlayer* player);

    void Play(const std::shared_ptr<eng::Sound>& clip, std::string_view path = {});
    void Play(std::string_view clipPath);
    // Music: loops the track at `clipPath`.
    void PlayLoop(std::string_view clipPath);

    float Vol() const { return _vol; }
    // Stores the volume, applies it and writes it to the plain preference `saveKey`.
    void SetVol(float volume);

    const std::string& LastRequested() const { return lastRequested_; }
    int RequestCount() const { return requests_; }

    std::string saveKey;
    float defalutVol;

  private:
    void Apply();

    float _vol = 1;
    eng::Audio* audio_ = nullptr;
    eng::SoundPlayer* source_ = nullptr;
    eng::MusicPlayer* music_ = nullptr;
    std::string lastRequested_;
    int requests_ = 0;
};

}  // namespace GameClient
