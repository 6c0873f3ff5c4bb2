/*
 * Plays one-shot sounds and one looping track through SDL_mixer, which is reached through Mix()
 * once Open has bound the library and opened a device. Audio owns the device and the caches; the
 * players read its open_ flag by reference, so without a device their calls skip the mixer. In
 * deferred mode LoadSound and LoadMusic trigger the open, and what they return goes to PlayOneShot
 * or PlayLoop. When following the clock, the main thread keeps SDL's device lock from HoldMixer to
 * ReleaseMixer and lends it to the mixing thread inside AdvanceTo, where CountMixed reports
 * progress.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/dl/Mixer.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

// Open splits these into 0 to 11 and 12 to 15; the channel ranges given to effects_ and voice_ in
// the header must agree with that split.
constexpr int kChannels = 16;

// Only reached once a device is open, so the mixer is bound.
const Mixer& Mix() {
    std::string unused;
    return *LoadMixer(unused);
}

// While the device opens, ALSA's own error printer is silenced: on a machine without a sound card it
// writes a dozen lines to standard error, and our one log line already says what happened. SDL loads
// ALSA itself; we only borrow the already loaded library, and restore its printer afterwards.
class QuietAlsa {
  public:
    QuietAlsa() {
        // RTLD_NOLOAD finds only a library already in the process, so this object must be made
        // after SDL_InitSubSystem. If ALSA is not loaded the handle is null and both constructor
        // and destructor do nothing.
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

// Maps 0..1 to the mixer's 0..128, rounded: 0.5 gives 64, and above 1 gives 128. The test is
// written !(volume > 0) so that NaN also counts as silent.
int MixerVolume(float volume, bool muted) {
    if (muted || !(volume > 0)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}

// std::clamp would hand NaN back unchanged, so it is turned into 0 first.
float ClampVolume(float v) {
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

// SDL_mixer does not say which device it opened; it is the one open playback device.
SDL_AudioDeviceID OpenPlaybackDevice() {
    // SDL numbers devices from 1 and reports an id that is not open as stopped, which leaves 0
    // free to mean none found.
    for (SDL_AudioDeviceID id = 1; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

// How long AdvanceTo waits for the mixing thread before it gives up following the clock.
constexpr auto kMixerStall = std::chrono::seconds(5);

}  // namespace

Sound::~Sound() {
    if (chunk_) Mix().FreeChunk(chunk_);
}

Music::~Music() {
    if (music_) Mix().FreeMusic(music_);
}

bool SoundPlayer::PlayOneShot(const Sound* sound, float volumeScale) {
    if (!deviceOpen_ || !sound || !sound->Native()) return false;
    int channel = Mix().GroupAvailable(tag_);
    // Negative means that the whole group is busy; the channel that started first is then halted
    // and reused.
    if (channel < 0) {
        channel = Mix().GroupOldest(tag_);
        if (channel < 0) return false;
        Mix().HaltChannel(channel);
    }
    // A channel keeps its last volume, so it is set for each sound, before the start. With the
    // player at 0.5 and a scale of 0.5, the channel gets 0.25 x 128 = 32.
    Mix().Volume(channel, MixerVolume(volume_ * ClampVolume(volumeScale), muted_));
    return Mix().PlayChannel(channel, sound->Native(), 0) >= 0;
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
    for (int ch = first_; ch <= last_; ++ch) Mix().Volume(ch, MixerVolume(volume_, muted_));
}

int SoundPlayer::PlayingCount() const {
    if (!deviceOpen_) return 0;
    int count = 0;
    for (int ch = first_; ch <= last_; ++ch) count += Mix().Playing(ch) ? 1 : 0;
    return count;
}

void SoundPlayer::StopAll() {
    if (deviceOpen_) Mix().HaltGroup(tag_);
}

bool MusicPlayer::PlayLoop(std::shared_ptr<Music> music) {
    if (!deviceOpen_ || !music || !music->Native()) return false;
    if (music == current_ && Mix().PlayingMusic()) return true;
    ApplyVolume();
    if (Mix().PlayMusic(music->Native(), -1) != 0) {
        Log::Warning(std::string("audio: cannot play music: ") + SDL_GetError());
        return false;
    }
    // Replaced only after the mixer has taken the new track, so the old one is not released while
    // it may still be playing.
    current_ = std::move(music);
    return true;
}

void MusicPlayer::Stop() {
    if (deviceOpen_) Mix().HaltMusic();
    current_.reset();
}

bool MusicPlayer::IsPlaying() const {
    return deviceOpen_ && current_ && Mix().PlayingMusic();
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
    if (deviceOpen_) Mix().VolumeMusic(MixerVolume(volume_, muted_));
}

// A false openDevice sets tried_ from the start, which turns each later Open into a no-op.
// Following the clock overrides deferred, since the recording's time starts with the device.
Audio::Audio(int bufferFrames, bool openDevice, bool deferred, bool followClock)
    : bufferFrames_(std::clamp(bufferFrames, 64, 8192)), tried_(!openDevice), followClock_(followClock) {
    if (!deferred || followClock) {
        Open();
    } else if (openDevice) {
        // LoadMixer's statics are initialised once: a first sound asked for meanwhile waits for this.
        mixerLoader_ = std::thread([] {
            std::string why;
            LoadMixer(why);
        });
    }
}

void Audio::Open() {
    if (tried_) return;
    // Set before any step that can fail, so a failed open is neither retried nor logged again.
    tried_ = true;
    std::string why;
    if (!LoadMixer(why)) {
        Log::Warning("audio: no sound mixer (" + why + "); playing silently");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        return;
    }
    // Kept apart from open_: if OpenAudio fails below, the destructor must still shut the
    // subsystem down, but has no device to close.
    subsystem_ = true;
    Mix().Init(MIX_INIT_OGG);
    int opened = -1;
    {
        QuietAlsa quiet;
        opened = Mix().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, bufferFrames_);
    }
    if (opened != 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        return;
    }
    open_ = true;
    Mix().AllocateChannels(kChannels);
    Mix().GroupChannels(0, 11, 1);
    Mix().GroupChannels(12, 15, 2);
    // Volumes and mutes set before the device opened take effect now.
    music_.ApplyVolume();
    effects_.ApplyVolume();
    voice_.ApplyVolume();
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("audio: ") + (driver ? driver : "unknown") + " driver" +
              (followClock_ ? ", following the game clock" : ""));
    if (followClock_) HoldMixer();
}

void Audio::HoldMixer() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    deviceId_ = OpenPlaybackDevice();
    if (!deviceId_ || !Mix().QuerySpec(&frequency, &format, &channels)) {
        Log::Warning("audio: cannot follow the game clock (no open device found)");
        followClock_ = false;
        return;
    }
    rate_ = frequency;
    // Bytes for one sample on all channels: stereo at 16 bits gives 2 x 2 = 4. The minimum of 1
    // keeps CountMixed from dividing by zero.
    frameBytes_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    // From here the mixing thread is blocked. SDL lets the owning thread take this lock again, so
    // the main thread's own mixer calls still work.
    SDL_LockAudioDevice(deviceId_);
    holding_ = true;
    Mix().SetPostMix(&Audio::CountMixed, this);
}

void Audio::ReleaseMixer() {
    if (!holding_) return;
    // The hook is removed while the lock is still held, so no callback can be running at that
    // moment.
    Mix().SetPostMix(nullptr, nullptr);
    holding_ = false;
    followClock_ = false;
    SDL_UnlockAudioDevice(deviceId_);
}

// Runs on the mixing thread with the device lock held, then takes mixedMutex_. A 4096-byte buffer
// at 4 bytes a frame adds 1024.
void Audio::CountMixed(void* self, uint8_t*, int bytes) {
    auto* audio = static_cast<Audio*>(self);
    {
        std::lock_guard lock(audio->mixedMutex_);
        audio->mixed_ += bytes / audio->frameBytes_;
    }
    audio->mixedChanged_.notify_all();
}

void Audio::AdvanceTo(double seconds) {
    if (!followClock_ || !holding_) return;
    // Counted in sample frames: at 44100 Hz, 1/60 s is 735. With 1024-frame buffers the calls for
    // 1/60, 2/60 and 3/60 s each let one buffer through, and the fourth (2940) returns at once
    // because 3072 are already mixed.
    const auto target = static_cast<int64_t>(seconds * rate_);
    std::unique_lock lock(mixedMutex_);
    while (mixed_ < target) {
        // The mixing thread waits for the mixer lock; let it take one buffer, then hold it again.
        const int64_t before = mixed_;
        SDL_UnlockAudioDevice(deviceId_);
        const bool moved = mixedChanged_.wait_for(lock, kMixerStall, [&] { return mixed_ != before; });
        // CountMixed takes the device lock first and mixedMutex_ second. Waiting for the device
        // lock with mixedMutex_ held would deadlock, so it is dropped and retaken after.
        lock.unlock();
        SDL_LockAudioDevice(deviceId_);
        lock.lock();
        if (!moved) {
            lock.unlock();
            Log::Warning("audio: the sound device stopped mixing; no longer following the game clock");
            ReleaseMixer();
            return;
        }
    }
}

Audio::~Audio() {
    // Destroying a joinable std::thread ends the process, so the loader is waited for even if no
    // sound was ever asked for.
    if (mixerLoader_.joinable()) mixerLoader_.join();
    music_.Stop();
    sounds_.clear();
    tracks_.clear();
    // The mixing thread must be able to finish its buffer before the device closes.
    if (open_) ReleaseMixer();
    if (open_) Mix().CloseAudio();
    // True only if the mixer library was bound, so calling Mix() is valid here even when no device
    // opened.
    if (subsystem_) {
        Mix().Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// The path as given wins, then .ogg, then .wav: with both Over.ogg and Over.wav present,
// "Audio/Over" finds the first.
std::optional<std::string> Audio::Resolve(std::string_view assetPath) {
    std::string path(assetPath);
    if (auto found = Paths::FindAsset(path)) return found->string();
    for (const char* ext : {".ogg", ".wav"}) {
        if (auto found = Paths::FindAsset(path + ext)) return found->string();
    }
    return std::nullopt;
}

std::shared_ptr<Sound> Audio::LoadSound(std::string_view assetPath) {
    Open();
    if (!open_) return nullptr;
    // The key is the path as asked for, not the file found, so "Audio/Over" and "Audio/Over.ogg"
    // are cached separately. The cache's own reference keeps a sound loaded until Audio is
    // destroyed.
    if (auto it = sounds_.find(assetPath); it != sounds_.end()) return it->second;
    if (failedSounds_.contains(assetPath)) return nullptr;
    auto file = Resolve(assetPath);
    Mix_Chunk* chunk = file ? Mix().LoadWAV(file->c_str()) : nullptr;
    if (!chunk) {
        Log::Warning("audio: cannot load sound \"" + std::string(assetPath) + "\"" +
                     (file ? std::string(": ") + SDL_GetError() : std::string(" (not found)")));
        failedSounds_.emplace(assetPath);
        return nullptr;
    }
    auto sound = std::make_shared<Sound>(chunk);
    sounds_[std::string(assetPath)] = sound;
    return sound;
}

std::shared_ptr<Music> Audio::LoadMusic(std::string_view assetPath) {
    Open();
    if (!open_) return nullptr;
    if (auto it = tracks_.find(assetPath); it != tracks_.end()) return it->second;
    // Failures are kept apart from those of sounds, so a path that failed in LoadSound is still
    // tried here.
    if (failedMusic_.contains(assetPath)) return nullptr;
    auto file = Resolve(assetPath);
    Mix_Music* music = file ? Mix().LoadMUS(file->c_str()) : nullptr;
    if (!music) {
        Log::Warning("audio: cannot load music \"" + std::string(assetPath) + "\"" +
                     (file ? std::string(": ") + SDL_GetError() : std::string(" (not found)")));
        failedMusic_.emplace(assetPath);
        return nullptr;
    }
    auto track = std::make_shared<Music>(music);
    tracks_[std::string(assetPath)] = track;
    return track;
}

}  // namespace eng
