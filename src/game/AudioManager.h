// The scene's sound manager: the music, effects and voice players that play uses, over the engine's
// audio. Without an engine audio object (tests, sound switched off) every player still takes requests
// and stays silent.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/Singleton.h"
#include "engine/audio/Audio.h"
#include "game/AudioPlayer.h"

namespace GameClient {

class AudioManager : public Singleton<AudioManager> {
  public:
    // The engine audio the players drive (the frame loop's); nullptr leaves them silent.
    static void SetDevice(eng::Audio* audio) { device_ = audio; }

    AudioPlayer MusicPlayer{"MusicVol"};
    AudioPlayer SfxPlayer{"SfxVol"};
    AudioPlayer VoicePlayer{"VoiceVol"};
    std::vector<std::string> MusicList;
    bool musicIsOn = false;

    std::shared_ptr<eng::Sound> Load(std::string_view path) const {
        return device_ ? device_->LoadSound(path) : nullptr;
    }
    void PlayRandomMusic();
    // A video advert starts: remember whether music was on and silence it; it ends: bring it back.
    void VideoPlayStart();
    void VideoPlayCancel();

  protected:
    void OnAwake() override;

  private:
    static inline eng::Audio* device_ = nullptr;
};

}  // namespace GameClient
