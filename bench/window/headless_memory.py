#!/usr/bin/env python3
"""Peak resident memory of headless runs of the bundled comic, for one or two builds side by side
(medians of N runs, MiB):

  menu      the main menu alone, 300 frames at 60 fps
  chapter1  chapter 1 from its first step to its last, one step every 12 frames at 0.1 s a frame
  whole     the whole read-through: menu, new game, intro, both chapters, the titles, credits and home
            (the same keys as tests/blackbox/WholeComicTest.cpp)

  bench/window/headless_memory.py build/folio [/tmp/mem-base/build/folio] [--runs 3] [--screen 1280x720]
"""
import argparse
import os
import statistics
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
STEPS = 20
STEP_FRAMES = 12
NEW_GAME, CHAPTER1, YES, CHAPTER2, HOME, END = 30, 440, 680, 740, 1110, 1180


def press(key, at):
    return f"{at} key down {key}\n{at + 1} key up {key}\n"


def whole_script():
    s = press("enter", NEW_GAME)
    s += "".join(press("right", CHAPTER1 + i * STEP_FRAMES) for i in range(STEPS - 2))
    s += press("left", YES) + press("enter", YES + 6)
    s += "".join(press("right", CHAPTER2 + i * STEP_FRAMES) for i in range(STEPS - 1))
    return s + press("enter", HOME)


def chapter_script():
    return "".join(press("right", 30 + i * STEP_FRAMES) for i in range(STEPS - 1))


# name: (extra arguments, input script or None, frames, frame time)
CASES = {
    "menu": ([], None, 300, 1 / 60),
    "chapter1": (["--scene", "FirstScene-Test"], chapter_script(), 30 + STEPS * STEP_FRAMES + 30, 0.1),
    "whole": ([], whole_script(), END, 0.1),
}


def peak_mib(exe, case, screen, work):
    extra, script, frames, dt = CASES[case]
    args = [exe, "run", os.path.join(ROOT, "content"), "--headless", "--screen", screen, "--dt", str(dt),
            "--frames", str(frames), "--data-dir", tempfile.mkdtemp(dir=work)] + extra
    if script:
        path = os.path.join(work, case + ".input")
        with open(path, "w") as f:
            f.write(script)
        args += ["--input", path]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(p.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{exe} failed on {case}")
    return usage.ru_maxrss / 1024.0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("builds", nargs="+", help="folio executables")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--screen", default="1280x720")
    ap.add_argument("--case", action="append", choices=sorted(CASES), help="only these cases")
    a = ap.parse_args()
    cases = a.case or list(CASES)
    with tempfile.TemporaryDirectory() as work:
        print("case".ljust(10) + "".join(b[-40:].rjust(42) for b in a.builds))
        for case in cases:
            row = case.ljust(10)
            for exe in a.builds:
                runs = [peak_mib(exe, case, a.screen, work) for _ in range(a.runs)]
                row += f"{statistics.median(runs):.1f} MiB".rjust(42)
            print(row, flush=True)


if __name__ == "__main__":
    main()
