#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/fs/Paths.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

constexpr int kChannels = 16;

// While the device opens, ALSA's own error printer is silenced: on a machine without a sound card it
// writes a dozen lines to standard error, and our one log line already says what happened. SDL loads
// ALSA itself; we only borrow the already loaded library, and restore its printer afterwards.
class QuietAlsa {
  public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (library_)
            setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&Ignore);
    }
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);
        if (library_) dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Ignore(const char*, int, const char*, int, const char*, ...) {}
    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

int MixerVolume(float volume, bool muted) {
    if (muted || !(volume > 0)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}

float ClampVolume(float v) {
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

}  // namespace

Sound::~Sound() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

Music::~Music() {
    if (music_) Mix_FreeMusic(music_);
}

bool SoundPlayer::PlayOneShot(const Sound* sound, float volumeScale) {
    if (!deviceOpen_ || !sound || !sound->Native()) return false;
    int channel = Mix_GroupAvailable(tag_);
    if (channel < 0) {
        channel = Mix_GroupOldest(tag_);
        if (channel < 0) return false;
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, MixerVolume(volume_ * ClampVolume(volumeScale), muted_));
    return Mix_PlayChannel(channel, sound->Native(), 0) >= 0;
}

void SoundPlayer::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    ApplyVolume();
}

void SoundPlayer::SetMute(bool mute) {
    muted_ = mute;
    ApplyVolume();
}

void SoundPlayer::ApplyVolume() {
    if (!deviceOpen_) return;
    for (int ch = first_; ch <= last_; ++ch) Mix_Volume(ch, MixerVolume(volume_, muted_));
}

int SoundPlayer::PlayingCount() const {
    if (!deviceOpen_) return 0;
    int count = 0;
    for (int ch = first_; ch <= last_; ++ch) count += Mix_Playing(ch) ? 1 : 0;
    return count;
}

void SoundPlayer::StopAll() {
    if (deviceOpen_) Mix_HaltGroup(tag_);
}

bool MusicPlayer::PlayLoop(std::shared_ptr<Music> music) {
    if (!deviceOpen_ || !music || !music->Native()) return false;
    if (music == current_ && Mix_PlayingMusic()) return true;
    ApplyVolume();
    if (Mix_PlayMusic(music->Native(), -1) != 0) {
        Log::Warning(std::string("audio: cannot play music: ") + Mix_GetError());
        return false;
    }
    current_ = std::move(music);
    return true;
}

void MusicPlayer::Stop() {
    if (deviceOpen_) Mix_HaltMusic();
    current_.reset();
}

bool MusicPlayer::IsPlaying() const {
    return deviceOpen_ && current_ && Mix_PlayingMusic();
}

void MusicPlayer::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    ApplyVolume();
}

void MusicPlayer::SetMute(bool mute) {
    muted_ = mute;
    ApplyVolume();
}

void MusicPlayer::ApplyVolume() {
    if (deviceOpen_) Mix_VolumeMusic(MixerVolume(volume_, muted_));
}

Audio::Audio(int bufferFrames, bool openDevice) {
    if (!openDevice) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    int opened = -1;
    {
        QuietAlsa quiet;
        opened = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, std::clamp(bufferFrames, 64, 8192));
    }
    if (opened != 0) {
        Log::Warning(std::string("audio: no sound device (") + Mix_GetError() + "); playing silently");
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_GroupChannels(0, 11, 1);
    Mix_GroupChannels(12, 15, 2);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("audio: ") + (driver ? driver : "unknown") + " driver");
}

Audio::~Audio() {
    music_.Stop();
    sounds_.clear();
    tracks_.clear();
    if (open_) Mix_CloseAudio();
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::optional<std::string> Audio::Resolve(std::string_view assetPath) {
    std::string path(assetPath);
    if (auto found = Paths::FindAsset(path)) return found->string();
    for (const char* ext : {".ogg", ".wav"}) {
        if (auto found = Paths::FindAsset(path + ext)) return found->string();
    }
    return std::nullopt;
}

std::shared_ptr<Sound> Audio::LoadSound(std::string_view assetPath) {
    if (!open_) return nullptr;
    if (auto it = sounds_.find(assetPath); it != sounds_.end()) return it->second;
    if (failedSounds_.contains(assetPath)) return nullptr;
    auto file = Resolve(assetPath);
    Mix_Chunk* chunk = file ? Mix_LoadWAV(file->c_str()) : nullptr;
    if (!chunk) {
        Log::Warning("audio: cannot load sound \"" + std::string(assetPath) + "\"" +
                     (file ? std::string(": ") + Mix_GetError() : std::string(" (not found)")));
        failedSounds_.emplace(assetPath);
        return nullptr;
    }
    auto sound = std::make_shared<Sound>(chunk);
    sounds_[std::string(assetPath)] = sound;
    return sound;
}

std::shared_ptr<Music> Audio::LoadMusic(std::string_view assetPath) {
    if (!open_) return nullptr;
    if (auto it = tracks_.find(assetPath); it != tracks_.end()) return it->second;
    if (failedMusic_.contains(assetPath)) return nullptr;
    auto file = Resolve(assetPath);
    Mix_Music* music = file ? Mix_LoadMUS(file->c_str()) : nullptr;
    if (!music) {
        Log::Warning("audio: cannot load music \"" + std::string(assetPath) + "\"" +
                     (file ? std::string(": ") + Mix_GetError() : std::string(" (not found)")));
        failedMusic_.emplace(assetPath);
        return nullptr;
    }
    auto track = std::make_shared<Music>(music);
    tracks_[std::string(assetPath)] = track;
    return track;
}

}  // namespace eng
