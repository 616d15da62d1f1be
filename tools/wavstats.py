#!/usr/bin/env python3
"""Levels of a 16-bit stereo WAV (a --record-audio recording): peak and RMS in dBFS, samples at
full scale and their longest run, seconds that clip, leading silence, and where the energy sits.

    tools/wavstats.py F.wav [G.wav ...]
"""
import math
import struct
import sys
import wave


def stats(path):
    with wave.open(path, "rb") as w:
        rate, channels = w.getframerate(), w.getnchannels()
        data = w.readframes(w.getnframes())
    s = struct.unpack("<%dh" % (len(data) // 2), data)
    n = len(s)
    if n == 0:
        return {"file": path, "seconds": 0}
    peak = max(abs(x) for x in s)
    rms = math.sqrt(sum(x * x for x in s) / n)
    clipped, run, longest, clip_seconds = 0, 0, 0, set()
    for i, x in enumerate(s):
        if x >= 32767 or x <= -32767:
            clipped += 1
            run += 1
            longest = max(longest, run)
            clip_seconds.add(i // (rate * channels))
        else:
            run = 0
    lead = next((i for i, x in enumerate(s) if abs(x) > 32), n) / (rate * channels)
    # Energy per band from a crude split: a one-pole low-pass at 250 Hz and the rest.
    k = 1 - math.exp(-2 * math.pi * 250 / rate)
    lp, low = 0.0, 0.0
    for x in s[::channels]:
        lp += (x - lp) * k
        low += lp * lp
    total = sum(x * x for x in s[::channels]) or 1
    db = lambda v: 20 * math.log10(v / 32768) if v > 0 else float("-inf")
    return {
        "file": path,
        "seconds": round(n / (rate * channels), 2),
        "peak_dbfs": round(db(peak), 2),
        "rms_dbfs": round(db(rms), 2),
        "full_scale_samples": clipped,
        "longest_run": longest,
        "clipping_seconds": len(clip_seconds),
        "leading_silence_s": round(lead, 3),
        "low_share": round(low / total, 2),
    }


if __name__ == "__main__":
    for p in sys.argv[1:]:
        print(stats(p))
