/*
 * Composes two looping tunes in code and writes them as WAV files. Each loop function turns a
 * tempo into seconds per beat, then walks eight bars, layering bass, chords, arpeggio, melody and
 * drums from small note tables into one wrapping buffer. Echo and low-pass run once all notes are
 * mixed, and WriteMusic sets the peak last, because mixing and effects change the level.
 */
#include "audio/Music.h"

#include <array>
#include <cmath>

#include "audio/Synth.h"

namespace gen {
namespace {

using Note = SoundBuffer::Note;
using Chord = std::array<int, 3>;  // MIDI notes, root first

// The pitch falls from 150 to 45 Hz within 0.09 s, about 1.7 octaves, and that fast drop is what
// makes a sine sound like a drum.
void Kick(SoundBuffer& b, double at, Noise& n) {
    b.Add({.start = at,
           .length = 0.09,
           .startHz = 150,
           .endHz = 45,
           .wave = Wave::Sine,
           // Under the other parts, not over them: at full strength the kick set the loop's peak and
           // left the bass and the lead far below the shots they play under.
           .gain = 0.3f,
           .attack = 0.001,
           .decay = 0.09,
           .sustain = 0.1,
           .release = 0.04},
          n);
}

// The decay is as long as the note and ends at zero sustain, leaving just a tick. The generator is
// shared by reference, so each hat continues the noise sequence, and adding one alters the samples
// of those after it.
void Hat(SoundBuffer& b, double at, float gain, Noise& n) {
    b.Add({.start = at,
           .length = 0.02,
           .startHz = 1,
           .wave = Wave::Noise,
           .gain = gain,
           .attack = 0.0005,
           .decay = 0.02,
           .sustain = 0,
           .release = 0.01},
          n);
}

// Calm: I - vi - IV - V twice in C, a triangle bass, a soft sine pad, a pulse arpeggio and a sparse melody.
SoundBuffer MenuLoop() {
    const double beat = 60.0 / 96;
    const int bars = 8;
    // 32 beats of 0.625 s make 20 s. The last pad runs right up to the end, so its echo has to
    // wrap round to the start.
    SoundBuffer b(bars * 4 * beat, true);
    Noise n(11);
    const Chord chords[4] = {{{48, 52, 55}}, {{45, 48, 52}}, {{41, 45, 48}}, {{43, 47, 50}}};
    // One row per bar and one column per beat, so the row count must match bars. 0 is a rest.
    const int melody[8][4] = {{76, 0, 74, 72},  {72, 0, 69, 0},  {69, 72, 74, 0},  {74, 0, 71, 0},
                              {76, 79, 76, 74}, {72, 0, 74, 76}, {77, 76, 74, 72}, {71, 0, 67, 0}};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[bar % 4];
        const double t0 = bar * 4 * beat;
        // The bass plays the root an octave down, with the fifth on the third beat: 36, 36, 43, 36
        // over the C chord. It relies on the root being first in each chord.
        for (int q = 0; q < 4; ++q)
            b.Add({.start = t0 + q * beat,
                   .length = beat * 0.8,
                   .startHz = NoteHz(c[0] - 12 + (q == 2 ? 7 : 0)),
                   .wave = Wave::Triangle,
                   .gain = 0.32f,
                   .attack = 0.01,
                   .decay = 0.2,
                   .sustain = 0.5,
                   .release = 0.1},
                  n);
        for (int tone : c)
            b.Add({.start = t0,
                   .length = 4 * beat,
                   .startHz = NoteHz(tone + 12),
                   .wave = Wave::Sine,
                   .gain = 0.07f,
                   .attack = 0.4,
                   .decay = 0.5,
                   .sustain = 0.8,
                   .release = 0.5},
                  n);
        // Eight steps over three chord tones do not divide evenly, so the bar ends on the second
        // tone and the next bar starts again from its root: 72, 76, 79, 72, 76, 79, 72, 76 for C.
        for (int e = 0; e < 8; ++e)
            b.Add({.start = t0 + e * beat / 2,
                   .length = beat * 0.3,
                   .startHz = NoteHz(c[e % 3] + 24),
                   .wave = Wave::Pulse25,
                   .gain = 0.06f,
                   .attack = 0.003,
                   .decay = 0.1,
                   .sustain = 0.3,
                   .release = 0.08},
                  n);
        for (int q = 0; q < 4; ++q)
            if (melody[bar][q])
                b.Add({.start = t0 + q * beat,
                       .length = beat * 0.85,
                       .startHz = NoteHz(melody[bar][q]),
                       .wave = Wave::Triangle,
                       .gain = 0.22f,
                       .attack = 0.01,
                       .decay = 0.15,
                       .sustain = 0.6,
                       .release = 0.15,
                       .vibrato = 0.15},
                      n);
        for (int q = 0; q < 4; ++q) Hat(b, t0 + q * beat + beat / 2, 0.05f, n);
    }
    // Three quarters of a beat puts the repeats between the eighth notes. Echoing before the
    // low-pass softens the repeats too.
    b.Echo(beat * 0.75, 0.3f, 0.25f);
    b.LowPass(7000);
    return b;
}

// Brisk: Am - F - C - G, driving eighth-note bass, kick and hats, a sixteenth-note lead arpeggio and a hook.
SoundBuffer GameLoop() {
    const double beat = 60.0 / 140;
    const int bars = 8;
    SoundBuffer b(bars * 4 * beat, true);
    Noise n(23);
    const Chord chords[4] = {{{45, 48, 52}}, {{41, 45, 48}}, {{48, 52, 55}}, {{43, 47, 50}}};
    const int hook[8] = {81, 79, 76, 79, 84, 83, 79, 76};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[bar % 4];
        const double t0 = bar * 4 * beat;
        // Odd steps jump up an octave, so the first bar alternates 33 and 45.
        for (int e = 0; e < 8; ++e)
            b.Add({.start = t0 + e * beat / 2,
                   .length = beat * 0.4,
                   .startHz = NoteHz(c[0] - 12 + (e % 2 ? 12 : 0)),
                   .wave = Wave::Square,
                   .gain = 0.16f,
                   .attack = 0.003,
                   .decay = 0.1,
                   .sustain = 0.5,
                   .release = 0.04},
                  n);
        for (int s = 0; s < 16; ++s) {
            // A six-step figure: three chord tones, then the same three an octave higher. For Am
            // that is 69, 72, 76, 81, 84, 88. Sixteen steps hold two full runs and the first four
            // notes of a third.
            const int tone = c[s % 3] + 24 + (s % 6 >= 3 ? 12 : 0);
            b.Add({.start = t0 + s * beat / 4,
                   .length = beat * 0.18,
                   .startHz = NoteHz(tone),
                   .wave = Wave::Pulse25,
                   .gain = 0.05f,
                   .attack = 0.002,
                   .decay = 0.06,
                   .sustain = 0.3,
                   .release = 0.03},
                  n);
        }
        for (int q = 0; q < 4; ++q) {
            // Kicks fall on the first and third beats; the louder hat marks the off-beats and the
            // quieter one the beats.
            if (q % 2 == 0) Kick(b, t0 + q * beat, n);
            Hat(b, t0 + q * beat + beat / 2, 0.1f, n);
            Hat(b, t0 + q * beat, 0.04f, n);
        }
        // The hook plays in the second half of the loop, so the first half breathes.
        if (bar >= 4)
            for (int q = 0; q < 4; ++q)
                b.Add({.start = t0 + q * beat,
                       .length = beat * 0.7,
                       .startHz = NoteHz(hook[(bar % 2) * 4 + q]),
                       .wave = Wave::Triangle,
                       .gain = 0.2f,
                       .attack = 0.005,
                       .decay = 0.1,
                       .sustain = 0.6,
                       .release = 0.08,
                       .vibrato = 0.12},
                      n);
    }
    b.Echo(beat * 0.5, 0.25f, 0.2f);
    b.LowPass(8000);
    return b;
}

}  // namespace

bool WriteMusic(const std::filesystem::path& assets) {
    bool ok = true;
    SoundBuffer menu = MenuLoop();
    // The menu's loop is dense and would cover the button clicks at the game loop's peak.
    menu.Normalize(0.5f);
    // WriteWav stands before ok in the expression so that a failed file does not stop the next
    // from being written; the result is true only if both succeed.
    ok = menu.WriteWav(assets / "Audio" / "MusicMenu.wav") && ok;
    SoundBuffer game = GameLoop();
    // The peaks in Effects.cpp were chosen against this 0.7, so changing it shifts the balance
    // with the shots. FadeEnds is left out because a fade would make the loop point audible.
    game.Normalize(0.7f);
    ok = game.WriteWav(assets / "Audio" / "MusicGame.wav") && ok;
    return ok;
}

}  // namespace gen
