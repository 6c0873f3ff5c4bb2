#!/usr/bin/env python3
"""Reads a recording of the game's sound (SDL's disk driver: 16-bit stereo at 44.1 kHz, raw) frame by
frame (1/60 s) and checks what a player would hear at given frames. Each argument is one check:

  music:A:B        the frames A..B-1 carry sound throughout (a loop playing): median level over a floor
  silent:A:B       the frames A..B-1 are silent
  sound:F          a sound starts near frame F (a rise well above what played before it)
  quiet:F          no sound starts near frame F
  louder:A:B:C:D   the frames A..B-1 are at least half as loud again as C..D-1 (medians)
  same:OTHER:A:B   the frames A..B-1 sound as in recording OTHER (the same music, no sound added or
                   left out); one mixer buffer of shift is allowed
  events:LOG:TEXT  a sound starts near the frame of every line of LOG that contains TEXT and ends in
                   "(frame N)" (the autoplay player's notes); at least one such line
  noevents:LOG:TEXT  no sound starts near any of those frames; at least one such line

Prints each check and exits 1 on the first that fails."""
import array
import math
import re
import statistics
import sys

RATE, FPS = 44100, 60
PER_FRAME = RATE // FPS
MUSIC_FLOOR = 300     # a quiet loop is well over this; silence is 0
SILENT_CEILING = 20
RISE_MIN = 3000       # a sound starting adds at least this much level (the effects play at 5000 and more)
RISE_RATIO = 1.5      # and at least this times what played before it


def read(path):
    data = open(path, "rb").read()
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def levels(path):
    samples = read(path)
    out = []
    for f in range(len(samples) // (2 * PER_FRAME)):
        chunk = samples[f * 2 * PER_FRAME : (f + 1) * 2 * PER_FRAME]
        out.append(math.sqrt(sum(x * x for x in chunk) / len(chunk)))
    return out


def rise(rms, frame):
    """(level near the frame, level before it): the loudest of the frame the game logs and the next few
    (a tap is handled on the frame after the one it was made on), against the quietest of the few frames
    just before (what played under the new sound)."""
    near = rms[max(0, frame - 1) : frame + 4]
    before = rms[max(0, frame - 5) : max(1, frame - 1)]
    return (max(near) if near else 0), (min(before) if before else 0)


def starts(rms, frame):
    peak, before = rise(rms, frame)
    return peak >= before + RISE_MIN and peak >= RISE_RATIO * before


def logged_frames(log, text):
    frames = []
    for line in open(log, encoding="utf-8", errors="replace"):
        m = re.search(r"\(frame (\d+)\)\s*$", line)
        if text in line and m:
            frames.append(int(m.group(1)))
    return frames


def same(path, other, a, b):
    """The quietest difference between the two recordings over frames a..b-1, shifting the other by up
    to one 512-frame buffer either way (where each run's device happened to be when the music began)."""
    mine, theirs = read(path), read(other)
    lo, hi = 2 * a * PER_FRAME, 2 * b * PER_FRAME
    best = None
    for shift in (0, -1024, 1024):  # 512 stereo frames
        if lo + shift < 0 or hi + shift > len(theirs) or hi > len(mine):
            continue
        diff = sum((mine[i] - theirs[i + shift]) ** 2 for i in range(lo, hi, 8)) / ((hi - lo) / 8)
        best = diff if best is None else min(best, diff)
        if best == 0:
            break
    return math.sqrt(best) if best is not None else None


def check(rms, spec, path):
    kind, _, rest = spec.partition(":")
    if kind in ("music", "silent"):
        a, b = (int(x) for x in rest.split(":"))
        span = rms[a:b]
        if len(span) < b - a:
            return False, f"the recording ends at frame {len(rms)}"
        if kind == "music":
            level = statistics.median(span)
            return level >= MUSIC_FLOOR and min(span) > 0, f"median level {level:.0f}, lowest {min(span):.0f}"
        return max(span) <= SILENT_CEILING, f"loudest {max(span):.0f}"
    if kind in ("sound", "quiet"):
        frame = int(rest)
        peak, before = rise(rms, frame)
        heard = starts(rms, frame)
        return heard == (kind == "sound"), f"level {peak:.0f} after {before:.0f}"
    if kind == "louder":
        a, b, c, d = (int(x) for x in rest.split(":"))
        loud, reference = statistics.median(rms[a:b]), statistics.median(rms[c:d])
        return loud >= 1.5 * reference, f"median level {loud:.0f} against {reference:.0f}"
    if kind == "same":
        other, a, b = rest.rsplit(":", 2)
        difference = same(path, other, int(a), int(b))
        if difference is None:
            return False, "a recording ends too early"
        return difference <= SILENT_CEILING, f"differs by {difference:.0f}"
    if kind in ("events", "noevents"):
        log, _, text = rest.partition(":")
        frames = [f for f in logged_frames(log, text) if f + 4 < len(rms)]
        wrong = [f for f in frames if starts(rms, f) != (kind == "events")]
        what = "silent" if kind == "events" else "heard"
        return bool(frames) and not wrong, f"{len(frames)} logged, {what} at {wrong[:10]}"
    return False, "unknown check"


def main():
    rms = levels(sys.argv[1])
    for spec in sys.argv[2:]:
        ok, detail = check(rms, spec, sys.argv[1])
        print(("ok   " if ok else "FAIL ") + spec + ": " + detail)
        if not ok:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
