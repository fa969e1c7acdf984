#!/usr/bin/env python3
"""Questions about a captured game sound (a 16-bit WAV of the player's).

  game_audio.py FILE onsets THRESHOLD GAP
      the sample frames where the sound rises above THRESHOLD after at
      least GAP seconds below it (the first one counts), one a line
  game_audio.py FILE level HZ START END
      the amplitude of the HZ component between START and END seconds
  game_audio.py FILE bursts HZ THRESHOLD GAP
      the starts (seconds) of the bursts of HZ: 10 ms windows whose HZ level
      rises above THRESHOLD after at least GAP seconds below it
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Classes"))
from wav_levels import level, read_wav  # noqa: E402


def onsets(mono, rate, threshold, gap):
    found, quiet = [], int(gap * rate)
    last_loud = -quiet - 1
    for i, x in enumerate(mono):
        if abs(x) > threshold:
            if i - last_loud > quiet:
                found.append(i)
            last_loud = i
    return found


def bursts(mono, rate, hz, threshold, gap):
    size = rate // 100
    found, last_loud = [], None
    for start in range(0, len(mono) - size, size):
        t = start / rate
        if level(mono, rate, hz, t, t + size / rate) > threshold:
            if last_loud is None or t - last_loud > gap:
                found.append(t)
            last_loud = t
    return found


def main(argv):
    rate, channels, mono = read_wav(argv[1])
    what = argv[2]
    if what == "onsets":
        for i in onsets(mono, rate, float(argv[3]), float(argv[4])):
            print(i)
    elif what == "level":
        print("%.6f" % level(mono, rate, float(argv[3]), float(argv[4]), float(argv[5])))
    elif what == "bursts":
        for t in bursts(mono, rate, float(argv[3]), float(argv[4]), float(argv[5])):
            print("%.3f" % t)
    else:
        raise SystemExit("unknown question: " + what)


if __name__ == "__main__":
    main(sys.argv)
