#!/usr/bin/env python3
"""Reads a 16-bit stereo WAV and answers questions about its sound.

  wav_levels.py FILE frames           the sample frame count and the rate
  wav_levels.py FILE peak START END   the strongest frequency (Hz) between
                                      START and END seconds (mono mix)
  wav_levels.py FILE level HZ START END
                                      the amplitude of the HZ component
                                      between START and END seconds
Pure Python: a radix-2 FFT for the peak, a Goertzel filter for a level.
"""
import cmath
import math
import struct
import sys


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit("not a WAV file: " + path)
    pos = 12
    fmt = None
    samples = None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None or fmt[0] != 1 or fmt[5] != 16:
        raise SystemExit("not 16-bit PCM: " + path)
    channels, rate = fmt[1], fmt[2]
    count = len(samples) // (2 * channels)
    values = struct.unpack("<%dh" % (count * channels), samples[:count * channels * 2])
    mono = [sum(values[i * channels:(i + 1) * channels]) / (32768.0 * channels) for i in range(count)]
    return rate, channels, mono


def fft(values):
    n = len(values)
    levels = n.bit_length() - 1
    a = [complex(values[int(format(i, "0%db" % levels)[::-1], 2)]) for i in range(n)]
    size = 2
    while size <= n:
        step = cmath.exp(-2j * math.pi / size)
        half = size // 2
        twiddles = [step ** k for k in range(half)]
        for start in range(0, n, size):
            for k in range(half):
                t = twiddles[k] * a[start + k + half]
                u = a[start + k]
                a[start + k] = u + t
                a[start + k + half] = u - t
        size *= 2
    return a


def window(mono, rate, start, end):
    return mono[int(round(start * rate)):int(round(end * rate))]


def peak(mono, rate, start, end):
    part = window(mono, rate, start, end)
    n = 1
    while n < 2 * len(part):
        n *= 2
    # A Hann window keeps a strong tone's side lobes from hiding a weaker one.
    count = len(part)
    padded = [part[i] * (0.5 - 0.5 * math.cos(2 * math.pi * i / (count - 1))) for i in range(count)]
    padded += [0.0] * (n - count)
    spectrum = fft(padded)
    low, high = int(20 * n / rate), n // 2
    best = max(range(low, high), key=lambda k: abs(spectrum[k]))
    # Parabolic interpolation between the neighbouring bins.
    a, b, c = (abs(spectrum[best + d]) for d in (-1, 0, 1))
    shift = 0.5 * (a - c) / (a - 2 * b + c) if (a - 2 * b + c) != 0 else 0.0
    return (best + shift) * rate / n


def level(mono, rate, hz, start, end):
    part = window(mono, rate, start, end)
    coeff = 2 * math.cos(2 * math.pi * hz / rate)
    s1 = s2 = 0.0
    for x in part:
        s1, s2 = x + coeff * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - coeff * s1 * s2
    return 2 * math.sqrt(max(power, 0.0)) / len(part)


def main(argv):
    rate, channels, mono = read_wav(argv[1])
    what = argv[2]
    if what == "frames":
        print(len(mono), rate, channels)
    elif what == "peak":
        print("%.2f" % peak(mono, rate, float(argv[3]), float(argv[4])))
    elif what == "level":
        print("%.6f" % level(mono, rate, float(argv[3]), float(argv[4]), float(argv[5])))
    else:
        raise SystemExit("unknown question: " + what)


if __name__ == "__main__":
    main(sys.argv)
