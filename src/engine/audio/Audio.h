// Sound: the music player (one looping track), the effects player and the voice player (one-shot
// sounds on their own groups of mixer channels), each with a volume 0..1 and a mute switch, over SDL_mixer.
// Sounds are loaded by asset path ("Audio/Over" finds Audio/Over.ogg or Audio/Over.wav) and cached.
//
// LIMITATIONS: WAV and OGG only; no positional sound, pitch or fades; 12 effect and 4 voice channels (a
// new sound on a full group replaces that group's oldest). Without a sound device the game plays
// silently: the open failure is logged once and every later call is a quiet no-op. Headless runs use
// SDL's dummy driver, which mixes normally into nothing, and open it with the first sound loaded.
// A recording (headless with another driver, such as SDL's "disk") follows the game clock instead: the
// frame loop holds the mixer until the game has reached the time of the next buffer, so a sound started
// on frame f is heard f × dt into the recording, however fast or slow the frames run.
// DEPENDENCIES: SDL2 audio, SDL2_mixer (opened with the device, see engine/dl), engine/fs/Paths.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class Sound {
  public:
    explicit Sound(Mix_Chunk* chunk) : chunk_(chunk) {}
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    Mix_Chunk* Native() const { return chunk_; }

  private:
    Mix_Chunk* chunk_;
};

class Music {
  public:
    explicit Music(Mix_Music* music) : music_(music) {}
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    Mix_Music* Native() const { return music_; }

  private:
    Mix_Music* music_;
};

// Volume and mute for one group of mixer channels.
class SoundPlayer {
  public:
    SoundPlayer(int tag, int firstChannel, int lastChannel, const bool& deviceOpen)
        : tag_(tag), first_(firstChannel), last_(lastChannel), deviceOpen_(deviceOpen) {}
    // Plays once at the player's volume times `volumeScale`; false when it cannot (no device, no sound).
    bool PlayOneShot(const Sound* sound, float volumeScale = 1);
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetMute(bool mute);
    bool Muted() const { return muted_; }
    int PlayingCount() const;
    void StopAll();

  private:
    friend class Audio;
    void ApplyVolume();
    int tag_, first_, last_;
    const bool& deviceOpen_;
    float volume_ = 1;
    bool muted_ = false;
};

class MusicPlayer {
  public:
    explicit MusicPlayer(const bool& deviceOpen) : deviceOpen_(deviceOpen) {}
    // Loops `music` until Stop or another track; playing the current track again keeps it going.
    bool PlayLoop(std::shared_ptr<Music> music);
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetMute(bool mute);
    bool Muted() const { return muted_; }

  private:
    friend class Audio;
    void ApplyVolume();
    const bool& deviceOpen_;
    std::shared_ptr<Music> current_;
    float volume_ = 1;
    bool muted_ = false;
};

class Audio {
  public:
    // Opens the sound device (whatever SDL_AUDIODRIVER names; headless, the frame loop sets "dummy" unless
    // the caller named another).
    // `bufferFrames` trades latency for wake-ups; the dummy driver also waits up to two buffers on close.
    // With `openDevice` false nothing is opened and every call is a quiet no-op (sound turned off).
    // `deferred` opens the device with the first LoadSound or LoadMusic instead (a run that never makes a
    // sound never opens, nor closes, a device; one that does opens it after the first frame is drawn);
    // until then DeviceOpen() is false and volumes and mutes are only remembered. Meanwhile a helper
    // thread loads SDL_mixer and the codec libraries it pulls in (about a fifth of a start's work), so
    // that loading overlaps the window's first frame instead of delaying it; it runs no game code.
    // `followClock` opens the device at once and lets it mix only as far as AdvanceTo allows (recording).
    explicit Audio(int bufferFrames = 1024, bool openDevice = true, bool deferred = false,
                   bool followClock = false);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    bool DeviceOpen() const { return open_; }
    // nullptr when the file is missing or unreadable (logged once per path) or there is no device.
    std::shared_ptr<Sound> LoadSound(std::string_view assetPath);
    std::shared_ptr<Music> LoadMusic(std::string_view assetPath);

    MusicPlayer& MusicTrack() { return music_; }
    SoundPlayer& Effects() { return effects_; }
    SoundPlayer& Voice() { return voice_; }

    // Following the game clock: lets the device mix up to `seconds` after it opened, waiting until it
    // has. Otherwise nothing.
    void AdvanceTo(double seconds);

  private:
    void HoldMixer();
    void ReleaseMixer();
    static void CountMixed(void* self, uint8_t* stream, int bytes);

    // Opens the device once; later calls do nothing.
    void Open();
    std::optional<std::string> Resolve(std::string_view assetPath);

    std::thread mixerLoader_;  // the deferred mode's early loading of SDL_mixer
    int bufferFrames_;
    bool tried_ = false;
    bool open_ = false;
    bool subsystem_ = false;
    MusicPlayer music_{open_};
    SoundPlayer effects_{1, 0, 11, open_};
    SoundPlayer voice_{2, 12, 15, open_};
    std::map<std::string, std::shared_ptr<Sound>, std::less<>> sounds_;
    std::map<std::string, std::shared_ptr<Music>, std::less<>> tracks_;
    std::set<std::string, std::less<>> failedSounds_, failedMusic_;  // logged once, not retried

    // Following the clock: the main thread holds the device's mixer lock except while it waits in
    // AdvanceTo; the mixing thread counts what it mixed and wakes the waiter.
    bool followClock_ = false;
    uint32_t deviceId_ = 0;
    bool holding_ = false;
    int rate_ = 44100;
    int frameBytes_ = 4;
    std::mutex mixedMutex_;
    std::condition_variable mixedChanged_;
    int64_t mixed_ = 0;
};

}  // namespace eng
