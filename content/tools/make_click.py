#!/usr/bin/env python3
"""Writes content/audio/ui_click.wav, the menus' click: a short wooden tick (two damped partials, 45 ms)."""
import math, os, struct, sys, wave

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "audio", "ui_click.wav")
RATE, LENGTH = 44100, 0.045

def sample(t):
    env = math.exp(-t * 110.0)
    attack = min(1.0, t * 4000.0)
    return attack * env * (0.6 * math.sin(2 * math.pi * 1850 * t) + 0.4 * math.sin(2 * math.pi * 3100 * t))

with wave.open(OUT, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    frames = b"".join(struct.pack("<h", int(32767 * 0.7 * sample(i / RATE))) for i in range(int(RATE * LENGTH)))
    w.writeframes(frames)
print("wrote", OUT)
