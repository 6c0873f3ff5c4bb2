#include "audio/Effects.h"

#include <cmath>
#include <string>

#include "audio/Synth.h"

namespace gen {
namespace {

using Note = SoundBuffer::Note;

// A decaying partial (bells, marimbas, plucks).
float Partial(double t, double hz, double decay, float gain) {
    // The level falls to 1/e of its start after `decay` seconds: gain 0.7 with decay 0.06 is down
    // to about 0.26 at 0.06 s and 0.02 at 0.22 s.
    return gain * static_cast<float>(std::exp(-t / decay) * std::sin(2 * M_PI * hz * t));
}

// Drops one octave in 0.1 s, passing about 740 Hz halfway because the glide is exponential. Length
// plus release is 0.14 s, so the note dies out inside the 0.16 s buffer.
SoundBuffer ShotClassic() {
    SoundBuffer b(0.16);
    Noise n;
    b.Add({.start = 0,
           .length = 0.1,
           .startHz = 1046,
           .endHz = 523,
           .wave = Wave::Square,
           .gain = 0.5f,
           .attack = 0.002,
           .decay = 0.09,
           .sustain = 0.1,
           .release = 0.04},
          n);
    return b;
}

// Two rising layers. The triangle starts and ends at exactly twice the sine's pitch over the same
// length, so it stays an octave above throughout; change both pairs together to keep that.
SoundBuffer ShotCandy() {
    SoundBuffer b(0.14);
    Noise n;
    b.Add({.length = 0.08,
           .startHz = 420,
           .endHz = 1400,
           .wave = Wave::Sine,
           .gain = 0.8f,
           .attack = 0.002,
           .decay = 0.07,
           .sustain = 0.3,
           .release = 0.04},
          n);
    b.Add({.length = 0.08,
           .startHz = 840,
           .endHz = 2800,
           .wave = Wave::Triangle,
           .gain = 0.2f,
           .attack = 0.002,
           .decay = 0.05,
           .sustain = 0.1,
           .release = 0.03},
          n);
    return b;
}

SoundBuffer ShotDeepSea() {
    SoundBuffer b(0.26);
    Noise n;
    b.Add({.length = 0.18,
           .startHz = 320,
           .endHz = 150,
           .wave = Wave::Sine,
           .gain = 0.9f,
           .attack = 0.004,
           .decay = 0.15,
           .sustain = 0.3,
           .release = 0.06,
           .vibrato = 0.6},
          n);
    // Repeats come at 0.07, 0.14 and 0.21 s with levels 0.4, 0.12 and 0.036 of the dry sound.
    // Whatever would ring past 0.26 s is cut off, since this buffer does not wrap.
    b.Echo(0.07, 0.3f, 0.4f);
    b.LowPass(2200);
    return b;
}

SoundBuffer ShotForest() {
    SoundBuffer b(0.22);
    Noise n;
    // A small marimba: fundamental and its fourth partial, plus a woody tap.
    b.AddShape(0, 0.22,
               [](double t) { return Partial(t, 587, 0.06, 0.7f) + Partial(t, 587 * 3.93, 0.015, 0.25f); });
    // Noise has no pitch, so startHz is only a positive placeholder, and leaving endHz at 0 skips
    // the glide calculation.
    b.Add({.length = 0.01,
           .startHz = 1,
           .wave = Wave::Noise,
           .gain = 0.3f,
           .attack = 0.0005,
           .decay = 0.01,
           .sustain = 0,
           .release = 0.005},
          n);
    return b;
}

// The two layers are slightly detuned, 15 Hz apart at the start and 2 Hz at the end, so they drift
// against each other and sound thicker than one wave.
SoundBuffer ShotNeon() {
    SoundBuffer b(0.18);
    Noise n;
    b.Add({.length = 0.13,
           .startHz = 1900,
           .endHz = 260,
           .wave = Wave::Saw,
           .gain = 0.45f,
           .attack = 0.002,
           .decay = 0.12,
           .sustain = 0.2,
           .release = 0.04},
          n);
    b.Add({.length = 0.13,
           .startHz = 1915,
           .endHz = 262,
           .wave = Wave::Pulse25,
           .gain = 0.25f,
           .attack = 0.002,
           .decay = 0.12,
           .sustain = 0.2,
           .release = 0.04},
          n);
    b.LowPass(6000);
    return b;
}

SoundBuffer ShotLava() {
    SoundBuffer b(0.26);
    Noise n;
    b.Add({.length = 0.16,
           .startHz = 180,
           .endHz = 60,
           .wave = Wave::Sine,
           .gain = 1.0f,
           .attack = 0.002,
           .decay = 0.15,
           .sustain = 0.2,
           .release = 0.08},
          n);
    b.Add({.length = 0.1,
           .startHz = 1,
           .wave = Wave::Noise,
           .gain = 0.4f,
           .attack = 0.001,
           .decay = 0.09,
           .sustain = 0.05,
           .release = 0.05},
          n);
    // Filter before the drive: tanh creates new high harmonics, and a low-pass placed after it
    // would take them away again. The drive lifts quiet samples by about 2.2 and squeezes loud
    // ones below 1.
    b.LowPass(1800);
    // A little drive gives it the crackle of rock.
    for (size_t i = 0; i < b.Size(); ++i) b.At(i) = std::tanh(2.2f * b.At(i));
    return b;
}

SoundBuffer ShotSakura() {
    SoundBuffer b(0.4);
    // A soft FM bell.
    b.AddShape(0, 0.4, [](double t) {
        // The modulation dies faster (0.05 s) than the loudness (0.12 s), so the strike is bright
        // and the tail is close to a plain sine. At 0.05 s the depth has fallen from 1.6 to about
        // 0.59.
        double env = std::exp(-t / 0.12);
        double mod = 1.6 * std::exp(-t / 0.05) * std::sin(2 * M_PI * 1318 * 3.5 * t);
        return static_cast<float>(0.6 * env * std::sin(2 * M_PI * 1318 * t + mod));
    });
    return b;
}

SoundBuffer ShotGalaxy() {
    SoundBuffer b(0.34);
    Noise n;
    // MIDI notes, about 784, 1047 and 1568 Hz. They start 0.035 s apart but last 0.11 s each, so
    // they overlap into one upward sweep.
    const double notes[3] = {79, 84, 91};
    for (int i = 0; i < 3; ++i)
        b.Add({.start = 0.035 * i,
               .length = 0.06,
               .startHz = NoteHz(notes[i]),
               .wave = Wave::Triangle,
               .gain = 0.5f,
               .attack = 0.002,
               .decay = 0.05,
               .sustain = 0.3,
               .release = 0.05},
              n);
    b.Echo(0.09, 0.35f, 0.5f);
    return b;
}

SoundBuffer Over() {
    SoundBuffer b(1.6);
    Noise n;
    const double notes[4] = {67, 64, 60, 55};
    // The first three notes last 0.24 s at 0.2 s spacing, so each overlaps the next a little. The
    // last would end at 1.7 s; Mix drops what lies past 1.6 s, where the release is down to a
    // fifth, and the fade in Write smooths the cut.
    for (int i = 0; i < 4; ++i)
        b.Add({.start = 0.2 * i,
               .length = i == 3 ? 0.6 : 0.16,
               .startHz = NoteHz(notes[i]),
               .wave = Wave::Triangle,
               .gain = 0.6f,
               .attack = 0.005,
               .decay = 0.1,
               .sustain = 0.6,
               .release = i == 3 ? 0.5 : 0.08,
               .vibrato = i == 3 ? 0.25 : 0},
              n);
    // Enters together with the last melody note (55) and sits exactly an octave below it.
    b.Add({.start = 0.6,
           .length = 0.6,
           .startHz = NoteHz(43),
           .wave = Wave::Sine,
           .gain = 0.5f,
           .attack = 0.01,
           .decay = 0.3,
           .sustain = 0.5,
           .release = 0.5},
          n);
    b.Echo(0.18, 0.25f, 0.3f);
    return b;
}

// Sustain is 0 in both layers, so they have nearly decayed by the time their release starts, which
// keeps the click dry and short.
SoundBuffer ButtonDown() {
    SoundBuffer b(0.07);
    Noise n;
    b.Add({.length = 0.03,
           .startHz = 1500,
           .endHz = 900,
           .wave = Wave::Sine,
           .gain = 0.8f,
           .attack = 0.001,
           .decay = 0.03,
           .sustain = 0,
           .release = 0.02},
          n);
    b.Add({.length = 0.005,
           .startHz = 1,
           .wave = Wave::Noise,
           .gain = 0.15f,
           .attack = 0.0005,
           .decay = 0.005,
           .sustain = 0,
           .release = 0.003},
          n);
    return b;
}

SoundBuffer Wrong() {
    SoundBuffer b(0.34);
    Noise n;
    // The two pitches are about a semitone apart, which gives the harsh clash. Both slide down by
    // the same factor, so the interval holds to the end.
    for (double hz : {146.8, 155.6})
        b.Add({.length = 0.24,
               .startHz = hz,
               .endHz = hz * 0.85,
               .wave = Wave::Square,
               .gain = 0.35f,
               .attack = 0.004,
               .decay = 0.1,
               .sustain = 0.6,
               .release = 0.06},
              n);
    b.LowPass(1400);
    return b;
}

// A row cleared: two bright marimba notes a fifth apart, the second a moment later, so it reads as a
// small reward over the shot that caused it and never as another shot.
SoundBuffer Clear() {
    SoundBuffer b(0.36);
    auto marimba = [](double hz) {
        return [hz](double t) { return Partial(t, hz, 0.09, 0.7f) + Partial(t, hz * 4, 0.02, 0.15f); };
    };
    b.AddShape(0, 0.3, marimba(NoteHz(84)));
    b.AddShape(0.07, 0.29, marimba(NoteHz(91)));
    return b;
}

// A new best score: a quick rising major arpeggio on a bright bell, the top note held and shimmering, so
// it reads as a prize and stays apart from the falling notes of the run's end that came just before.
SoundBuffer NewBest() {
    SoundBuffer b(1.0);
    Noise n;
    const double notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double hz = NoteHz(notes[i]);
        const double ring = i == 3 ? 0.3 : 0.08;  // seconds for the note to fall to a third
        b.AddShape(0.08 * i, ring * 3, [hz, ring](double t) {
            return Partial(t, hz, ring, 0.6f) + Partial(t, hz * 2, ring / 2, 0.2f);
        });
    }
    b.Add({.start = 0.24,
           .length = 0.55,
           .startHz = NoteHz(96),
           .wave = Wave::Triangle,
           .gain = 0.15f,
           .attack = 0.02,
           .decay = 0.2,
           .sustain = 0.4,
           .release = 0.2,
           .vibrato = 0.3},
          n);
    b.Echo(0.12, 0.3f, 0.4f);
    return b;
}

// Peaks chosen by ear against the music (whose loops peak at 0.7 and mostly play far below it): shots
// come several times a second and sit just above the music, the clear and the end of a run stand out,
// and a shot over the music does not clip.
constexpr float kShotPeak = 0.4f, kClearPeak = 0.55f, kOverPeak = 0.45f, kButtonPeak = 0.6f, kMissPeak = 0.4f,
                kNewBestPeak = 0.55f;

bool Write(SoundBuffer sound, const std::filesystem::path& file, float peak) {
    sound.Normalize(peak);
    sound.FadeEnds();
    return sound.WriteWav(file);
}

}  // namespace

bool WriteEffects(const std::filesystem::path& assets) {
    const std::filesystem::path audio = assets / "Audio";
    SoundBuffer (*shots[kSkinCount])() = {ShotClassic, ShotCandy, ShotDeepSea, ShotForest,
                                          ShotNeon,    ShotLava,  ShotSakura,  ShotGalaxy};
    bool ok = true;
    for (int i = 0; i < kSkinCount; ++i)
        ok = Write(shots[i](), audio / "Skin" / std::to_string(i) / "Shoot.wav", kShotPeak) && ok;
    ok = Write(ShotClassic(), audio / "Shoot.wav", kShotPeak) && ok;
    ok = Write(Over(), audio / "Over.wav", kOverPeak) && ok;
    ok = Write(ButtonDown(), audio / "btndown.wav", kButtonPeak) && ok;
    ok = Write(Wrong(), audio / "Wrong.wav", kMissPeak) && ok;
    ok = Write(Clear(), audio / "Clear.wav", kClearPeak) && ok;
    ok = Write(NewBest(), audio / "NewBest.wav", kNewBestPeak) && ok;
    return ok;
}

}  // namespace gen
