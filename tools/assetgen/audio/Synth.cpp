/*
 * Generates tones and noise, mixes them into a sample buffer, processes the result and saves it as
 * a WAV file. Add and AddShape both place samples through Mix, the one place where an index is
 * wrapped or dropped. Echo, LowPass, Normalize and FadeEnds then change the whole buffer in place,
 * so they affect only what was added before them. WriteWav comes last and clips samples outside
 * -1..1, so callers should level the buffer first.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace gen {

// Twelve semitones double the frequency: 81 gives 880 Hz and 57 gives 220. Fractional notes work
// too.
double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A xorshift step. The seed must not be 0, because zero shifts to zero and the output would stay
// at -1. The low 24 bits fit a float exactly and map to -1 up to just below 1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / 8388608.f - 1.f;
}

float Oscillator(Wave wave, double phase, Noise& noise) {
    // Taking off the floor, not truncating, keeps p in 0..1 for negative phases as well.
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2 * M_PI * p));
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Square:
            return p < 0.5 ? 0.7f : -0.7f;
        case Wave::Pulse25:
            return p < 0.25 ? 0.7f : -0.7f;
        case Wave::Saw:
            return static_cast<float>(0.8 * (2 * p - 1));
        case Wave::Noise:
            return noise.Next();
    }
    return 0;
}

SoundBuffer::SoundBuffer(double seconds, bool wrap)
    : samples_(static_cast<size_t>(std::lround(seconds * kSampleRate))), wrap_(wrap) {}

void SoundBuffer::Mix(long index, float value) {
    const long n = static_cast<long>(samples_.size());
    if (n == 0) return;
    // In C++ the remainder of a negative index is negative, so n is added and the remainder taken
    // again: with n = 100, index -1 becomes 99. The empty check above also prevents a division by
    // zero.
    if (wrap_) index = ((index % n) + n) % n;
    if (index < 0 || index >= n) return;
    samples_[static_cast<size_t>(index)] += value;
}

void SoundBuffer::Add(const Note& note, Noise& noise) {
    const long first = std::lround(note.start * kSampleRate);
    const long count = std::lround((note.length + note.release) * kSampleRate);
    // Rate of the exponential glide. From 1046 to 523 Hz in 0.1 s it is about -6.93, giving 740 Hz
    // at 0.05 s. With a glide, startHz must be positive and length must not be 0.
    const double glide = note.endHz > 0 ? std::log(note.endHz / note.startHz) / note.length : 0;
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env;
        if (t < note.attack)
            env = t / note.attack;
        else if (t < note.attack + note.decay)
            env = 1 - (1 - note.sustain) * (t - note.attack) / note.decay;
        else
            env = note.sustain;
        // The release scales whatever level the envelope has reached, so a note shorter than its
        // attack and decay still fades without a jump. The lower bound avoids dividing by a zero
        // release.
        if (t > note.length) env *= std::max(0.0, 1 - (t - note.length) / std::max(1e-4, note.release));
        // Capping t at the length holds the end pitch through the release.
        double hz = note.startHz * std::exp(glide * std::min(t, note.length));
        if (note.vibrato > 0) hz *= std::pow(2.0, note.vibrato * std::sin(2 * M_PI * 5.5 * t) / 12);
        // Phase is summed step by step because hz changes; computing it as hz * t would make the
        // wave jump during glides and vibrato.
        phase += hz / kSampleRate;
        Mix(first + i, static_cast<float>(env) * note.gain * Oscillator(note.wave, phase, noise));
    }
}

void SoundBuffer::AddShape(double start, double length, const std::function<float(double)>& f) {
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround(length * kSampleRate);
    for (long i = 0; i < count; ++i) Mix(first + i, f(static_cast<double>(i) / kSampleRate));
}

void SoundBuffer::Echo(double delay, float feedback, float mix) {
    const size_t d = static_cast<size_t>(std::lround(delay * kSampleRate));
    const size_t n = samples_.size();
    if (d == 0 || d >= n) return;
    // Echoes are collected separately so that samples_ stays dry until the final mix; adding them
    // in place would feed them back a second time.
    std::vector<float> wet(n, 0.f);
    // Two passes round a loop settle the feedback so the echo of the end sounds at the start.
    const int passes = wrap_ ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            // n stands for "nothing earlier" in a one-shot. In a loop the read wraps: with n = 100
            // and d = 30, sample 10 reads sample 80.
            size_t from = i >= d ? i - d : (wrap_ ? i + n - d : n);
            float prior = from < n ? samples_[from] + wet[from] * feedback : 0;
            wet[i] = prior;
        }
    for (size_t i = 0; i < n; ++i) samples_[i] += wet[i] * mix;
}

void SoundBuffer::LowPass(double hz) {
    // The share of the gap to the input that each output step closes, about 0.27 for 2200 Hz.
    // Lower cut-offs give smaller steps and a duller sound.
    const float k = static_cast<float>(1 - std::exp(-2 * M_PI * hz / kSampleRate));
    float y = 0;
    // This pass changes no samples; it only brings y to the state it has at the loop's end, so the
    // real pass starts without a jump.
    if (wrap_)
        for (float s : samples_) y += k * (s - y);
    for (float& s : samples_) {
        y += k * (s - y);
        s = y;
    }
}

void SoundBuffer::Normalize(float peak) {
    float most = 0;
    for (float s : samples_) most = std::max(most, std::abs(s));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (most <= 0) return;
    for (float& s : samples_) s *= peak / most;
}

void SoundBuffer::FadeEnds(double seconds) {
    // Limited to half the buffer so the two ramps never overlap. The default 0.004 s is 176
    // samples.
    const size_t n = std::min(samples_.size() / 2, static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= g;
        samples_[samples_.size() - 1 - i] *= g;
    }
}

bool SoundBuffer::WriteWav(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Bytes are written lowest first by shifting, so the file is little-endian on any host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 255));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 255));
        out.put(static_cast<char>(v >> 8));
    };
    const uint32_t bytes = static_cast<uint32_t>(samples_.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 is 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples_) {
        // Clamping must precede the cast to 16 bits, or a loud sample would wrap to the opposite
        // sign.
        long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // Stream errors stick, so this one test also covers a failed open.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}

}  // namespace gen
