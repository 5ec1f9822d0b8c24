#!/usr/bin/python3
"""Synthesises every sound of Kite Weather into content/audio/ as small mono OGG Vorbis files: the sea, the
night and dawn beds and the wind (seamless loops), the gulls, the line snapping, the lamp coming on, the oars,
the ship's creak, a gust, and the main menu's theme. Nothing is recorded; everything is noise, filters and
sine tones from a fixed seed, so every run makes the same sounds (the Vorbis files differ only in their stream
serial numbers).

Needs python3-numpy and python3-soundfile (Debian packages; libsndfile writes the Vorbis files):
    /usr/bin/python3 content/tools/make_sounds.py content/audio   (the system Python, where apt puts them)"""
import os, sys
import numpy as np
import soundfile as sf

RATE = 22050
OUT = sys.argv[1] if len(sys.argv) > 1 else "content/audio"
rng = np.random.default_rng(20)

def t(seconds):
    return np.arange(int(seconds * RATE)) / RATE

def lowpass(x, cutoff):
    """One-pole low-pass; `cutoff` in Hz, a number or an array as long as x."""
    c = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    a = 1.0 - np.exp(-2.0 * np.pi * c / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y

def bandpass(x, lo, hi):
    return lowpass(x, hi) - lowpass(x, lo)

def envelope(n, attack, release):
    e = np.ones(n)
    a, r = int(attack * RATE), int(release * RATE)
    if a:
        e[:a] = np.linspace(0, 1, a)
    if r:
        e[-r:] *= np.linspace(1, 0, r) ** 2
    return e

def loop(x, fade=1.0, noise=False):
    """Makes x loop without a click: its last `fade` seconds are cross-faded into its start, so the clip's
    last sample runs on into its first. Tones that repeat exactly over the clip's length cross-fade
    linearly; noise (`noise`), whose two ends are unrelated, with equal power, so the level does not dip
    by 3 dB at every turn."""
    k = int(fade * RATE)
    head, tail = x[:k], x[-k:]
    w = np.linspace(0, 1, k)
    if noise:
        a, b = np.sin(0.5 * np.pi * w), np.cos(0.5 * np.pi * w)
    else:
        a, b = w, 1 - w
    out = x[:-k].copy()
    out[:k] = head * a + tail * b
    return out

def normal(x, peak=0.8):
    return x * (peak / (np.max(np.abs(x)) + 1e-9))

def save(name, x, quality=0.1):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".ogg")
    sf.write(path, np.clip(x, -1, 1).astype(np.float32), RATE, format="OGG", subtype="VORBIS")
    print("wrote", path, os.path.getsize(path), "bytes")

# ---------------------------------------------------------------- beds
def sea(seconds=9.0, swell=0.16):
    """Surf: brown-ish noise whose brightness and level rise and fall with slow waves."""
    n = t(seconds + 1)
    noise = rng.standard_normal(len(n))
    waves = 0.5 + 0.5 * np.sin(2 * np.pi * swell * n) * np.sin(2 * np.pi * swell * 0.37 * n + 1.0)
    body = lowpass(noise, 300 + 900 * waves)
    hiss = bandpass(noise, 1500, 4000) * waves ** 3 * 0.35
    return loop(normal((body * (0.4 + 0.6 * waves) + hiss)), 1.0, noise=True)

def wind(seconds=9.0, base=500, spread=700):
    n = t(seconds + 1)
    noise = rng.standard_normal(len(n))
    gust = 0.5 + 0.5 * np.sin(2 * np.pi * 0.11 * n) * np.sin(2 * np.pi * 0.29 * n + 2.0)
    howl = bandpass(noise, base + spread * gust * 0.6, base + spread * gust + 200)
    return loop(normal(howl * (0.3 + 0.7 * gust)), 1.0, noise=True)

def night(seconds=10.0):
    """Quiet water and a low, slow drone under it."""
    n = t(seconds + 1)
    drone = sum(np.sin(2 * np.pi * f * n) * a for f, a in ((110, 0.3), (164.8, 0.18), (220.5, 0.08)))
    drone *= 0.6 + 0.4 * np.sin(2 * np.pi * 0.1 * n)
    water = lowpass(rng.standard_normal(len(n)), 250) * 0.8
    return loop(normal(water + drone * 0.25, 0.6), 1.0)

def dawn(seconds=10.0):
    """Morning: soft sea with a warm major chord swelling in and out."""
    n = t(seconds + 1)
    chord = sum(np.sin(2 * np.pi * f * n) * a for f, a in ((261.6, 0.25), (329.6, 0.2), (392.0, 0.2), (523.3, 0.08)))
    chord *= 0.5 + 0.5 * np.sin(2 * np.pi * 0.1 * n - 1.5)
    water = lowpass(rng.standard_normal(len(n)), 400) * 0.5
    return loop(normal(water + chord * 0.3, 0.6), 1.0)

# ---------------------------------------------------------------- effects
def gull_cry(dur, f0):
    n = t(dur)
    pitch = f0 * (1 + 0.35 * np.sin(np.pi * n / dur)) * (1 - 0.25 * n / dur)
    phase = 2 * np.pi * np.cumsum(pitch) / RATE
    tone = np.sin(phase) + 0.5 * np.sin(2 * phase) + 0.25 * np.sin(3 * phase)
    rough = 1 + 0.3 * rng.standard_normal(len(n))
    return tone * rough * envelope(len(n), 0.02, dur * 0.5)

def gulls():
    out = np.zeros(int(2.2 * RATE))
    for start, dur, f0 in ((0.0, 0.35, 1300), (0.45, 0.28, 1500), (0.8, 0.4, 1200), (1.5, 0.3, 1650)):
        c = gull_cry(dur, f0)
        i = int(start * RATE)
        out[i:i + len(c)] += c
    return normal(out, 0.7)

def snap():
    """The line parting: a sharp crack, a twang falling away."""
    n = t(0.9)
    crack = rng.standard_normal(len(n)) * np.exp(-n * 60)
    twang = np.sin(2 * np.pi * (900 * np.exp(-n * 3)) * n) * np.exp(-n * 5)
    return normal(crack + 0.5 * twang, 0.9)

def lamp_on():
    """The lamp coming on: a click and a rising electric hum."""
    n = t(2.0)
    click = rng.standard_normal(len(n)) * np.exp(-n * 120)
    hum = (np.sin(2 * np.pi * 100 * n) + 0.5 * np.sin(2 * np.pi * 200 * n) + 0.2 * np.sin(2 * np.pi * 300 * n))
    hum *= np.minimum(1, n / 0.6) * envelope(len(n), 0, 0.8)
    return normal(click + 0.35 * hum, 0.7)

def oars():
    out = np.zeros(int(2.4 * RATE))
    for start in (0.1, 1.3):
        n = t(0.7)
        splash = bandpass(rng.standard_normal(len(n)), 400, 2500) * envelope(len(n), 0.05, 0.5)
        i = int(start * RATE)
        out[i:i + len(n)] += splash
    return normal(out, 0.7)

def creak():
    """Wood under strain: a slow, rough, bending tone."""
    n = t(1.2)
    f = 140 + 60 * np.sin(np.pi * n / 1.2)
    phase = 2 * np.pi * np.cumsum(f) / RATE
    pulses = (np.sin(phase) > 0.6).astype(float) * (1 + 0.5 * rng.standard_normal(len(n)))
    return normal(lowpass(pulses, 1200) * envelope(len(n), 0.1, 0.4), 0.7)

def wind_gust():
    n = t(2.5)
    noise = rng.standard_normal(len(n))
    shape = np.sin(np.pi * n / 2.5) ** 2
    return normal(bandpass(noise, 300 + 800 * shape, 900 + 1600 * shape) * shape, 0.8)

def menu_theme():
    """A short, looping tune for the main menu: a sea-shanty lilt in D minor over a drone and soft surf."""
    beat = 0.42
    melody = [62, 65, 69, 67, 65, 64, 62, None, 62, 65, 69, 72, 70, 69, 67, None,
              69, 67, 65, 64, 65, 67, 69, None, 67, 65, 64, 62, 64, 61, 62, None]
    total = len(melody) * beat
    out = np.zeros(int((total + 1.0) * RATE))
    for i, m in enumerate(melody):
        if m is None:
            continue
        f = 440 * 2 ** ((m - 69) / 12)
        n = t(beat * 1.6)
        note = (np.sin(2 * np.pi * f * n) + 0.3 * np.sin(4 * np.pi * f * n)) * np.exp(-n * 3.0)
        j = int(i * beat * RATE)
        out[j:j + len(note)] += note * 0.5
    n = t(total + 1.0)
    drone = (np.sin(2 * np.pi * 73.4 * n) + 0.5 * np.sin(2 * np.pi * 110 * n)) * 0.18
    surf = lowpass(rng.standard_normal(len(n)), 350) * 0.5 * (0.6 + 0.4 * np.sin(2 * np.pi * n / total))
    return loop(normal(out + drone + surf, 0.7), 1.0)

if __name__ == "__main__":
    save("sea_loop", sea())
    save("wind_loop", wind())
    save("night_loop", night())
    save("dawn_loop", dawn())
    save("gulls", gulls())
    save("snap", snap())
    save("lamp_on", lamp_on())
    save("oars", oars())
    save("creak", creak())
    save("wind_gust", wind_gust())
    save("menu_theme", menu_theme())
