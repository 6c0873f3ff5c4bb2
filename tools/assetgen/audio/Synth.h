// The generator's small synthesiser: a mono float buffer at 44.1 kHz, a handful of oscillators and
// envelopes, notes mixed in with wrap-around (so a loop's ringing tail lands on its start and the loop is
// seamless), and 16-bit PCM WAV output. Deterministic: noise comes from a fixed-seed generator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace gen {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Pulse25, Saw, Noise };

// Frequency of a MIDI note (69 = A4 = 440 Hz).
double NoteHz(double midi);

// Deterministic white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(uint32_t seed = 0x9E3779B9u) : state_(seed) {}
    float Next();

  private:
    uint32_t state_;
};

// One sample of `wave` at `phase` cycles (the fractional part is used).
float Oscillator(Wave wave, double phase, Noise& noise);

class SoundBuffer {
  public:
    explicit SoundBuffer(double seconds, bool wrap = false);
    size_t Size() const { return samples_.size(); }
    float& At(size_t i) { return samples_[i]; }

    // A note: `wave` from `startHz` gliding exponentially to `endHz`, an attack/decay/sustain/release
    // envelope, `vibrato` in semitones at 5.5 Hz, mixed at `gain`. Past the end it wraps (loops) or stops.
    struct Note {
        double start = 0, length = 0.2;
        double startHz = 440, endHz = 0;  // 0: no glide
        Wave wave = Wave::Sine;
        float gain = 0.5f;
        double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.05;
        double vibrato = 0;
    };
    void Add(const Note& note, Noise& noise);
    // Adds any shaped sound: f(t seconds since start) for `length` seconds from `start`.
    void AddShape(double start, double length, const std::function<float(double)>& f);
    // A feedback echo (delay in seconds, feedback 0..1), wrapping when the buffer loops.
    void Echo(double delay, float feedback, float mix);
    // A one-pole low-pass at `hz` (applied twice round a loop so its start matches its end).
    void LowPass(double hz);
    // Scales so the loudest sample reaches `peak`.
    void Normalize(float peak = 0.8f);
    // Short fades at both ends (one-shot sounds only: loops must not fade).
    void FadeEnds(double seconds = 0.004);

    bool WriteWav(const std::filesystem::path& file) const;

  private:
    void Mix(long index, float value);
    std::vector<float> samples_;
    bool wrap_;
};

}  // namespace gen
