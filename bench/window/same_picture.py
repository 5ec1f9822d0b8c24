#!/usr/bin/env python3
"""Checks that two builds of folio show the same thing: headless runs of the bundled comic and the test
fixtures at three screen sizes, stepping through every step, with screenshots of each settled step and of
frames in the middle of each glide. Screenshots must match within the image tolerance and the traces must
match line for line once the `presented` field (which only one build may write) is left out.

  bench/window/same_picture.py /tmp/perf-base/build/folio build/folio
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
# comic folder, steps to walk, screen sizes
CASES = [
    ("content", 20, ["1280x720", "1920x1080", "1024x768"]),
    ("tests/fixtures/panels", 4, ["1280x720", "1024x768"]),
    ("tests/fixtures/artwork", 4, ["1280x720"]),
    ("tests/fixtures/steps", 12, ["1280x720"]),
]
EVERY = 90            # frames between steps
MID_GLIDE = (2, 10, 30)  # frames after a step's key press


def build_imgdiff(work):
    exe = os.path.join(work, "imgdiff")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "sdl2", "SDL2_image"], capture_output=True,
                           text=True, check=True).stdout.split()
    subprocess.run(["c++", "-O2", "-std=c++17", os.path.join(HERE, "imgdiff.cpp"), "-o", exe] + flags, check=True)
    return exe


def run(exe, comic, steps, screen, out):
    os.makedirs(out, exist_ok=True)
    script, shots = [], []
    for i in range(steps):
        f = 60 + i * EVERY
        script += [f"{f} key down right", f"{f + 1} key up right"]
        shots.append(f - 1)
        shots += [f + d for d in MID_GLIDE]
    frames = 60 + steps * EVERY
    shots.append(frames)
    with open(os.path.join(out, "input.txt"), "w") as f:
        f.write("\n".join(script) + "\n")
    cmd = [exe, "run", comic, "--headless", "--dt", "0.0166667", "--frames", str(frames), "--screen", screen,
           "--data-dir", os.path.join(out, "data"), "--trace", os.path.join(out, "trace.jsonl"),
           "--input", os.path.join(out, "input.txt"), "--watch", "FolioCore.interpolatedStep"]
    for n in shots:
        cmd += ["--screenshot", f"{n}:{os.path.join(out, f'{n}.png')}"]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    r = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError(f"{exe} {comic} {screen} exited {r.returncode}: {r.stderr[-2000:]}")
    return shots


def trace_lines(path):
    out = []
    with open(path) as f:
        for line in f:
            j = json.loads(line)
            j.pop("presented", None)
            out.append(j)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("base")
    ap.add_argument("new")
    ap.add_argument("--tolerance", type=int, default=6, help="largest channel difference that still matches")
    ap.add_argument("--keep", help="keep the screenshots in this folder")
    a = ap.parse_args()
    work = a.keep or tempfile.mkdtemp(prefix="folio-same-picture-")
    os.makedirs(work, exist_ok=True)
    imgdiff = build_imgdiff(work)
    failures = compared = 0
    for comic, steps, screens in CASES:
        for screen in screens:
            tag = f"{comic.replace('/', '_')}-{screen}"
            shots = run(a.base, os.path.join(ROOT, comic), steps, screen, os.path.join(work, tag, "base"))
            run(a.new, os.path.join(ROOT, comic), steps, screen, os.path.join(work, tag, "new"))
            tb = trace_lines(os.path.join(work, tag, "base", "trace.jsonl"))
            tn = trace_lines(os.path.join(work, tag, "new", "trace.jsonl"))
            if tb != tn:
                first = next((i for i, (x, y) in enumerate(zip(tb, tn)) if x != y), min(len(tb), len(tn)))
                print(f"FAIL {tag}: traces differ from line {first + 1}")
                failures += 1
            for n in shots:
                pa, pb = (os.path.join(work, tag, side, f"{n}.png") for side in ("base", "new"))
                compared += 1
                r = subprocess.run([imgdiff, pa, pb, str(a.tolerance)], capture_output=True, text=True)
                if r.returncode != 0:
                    print(f"FAIL {tag} frame {n}: {r.stdout.strip()}")
                    failures += 1
            print(f"{tag}: {len(tb)} trace lines, {len(shots)} screenshots compared", file=sys.stderr)
    if not a.keep:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{compared} screenshots and {sum(len(c[2]) for c in CASES)} traces compared, {failures} differences")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
