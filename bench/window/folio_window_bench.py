#!/usr/bin/env python3
"""Whole-program benchmark: `folio run` in a real window under a virtual X server (Xvfb, Mesa).

For each build given (e.g. main and a branch, side by side in one sitting) and each of --runs runs it reports
  first_frame_s      time from process start to the first presented frame (its trace line appears)
  peak_rss_mib       peak resident memory over a scripted read-through of the comic's first chapter
  still_cpu_pct      CPU time in % of one core on a still step, over --still-seconds once it has settled
  still_presents_s   frames presented per second over that same stretch
  glide_cpu_ms       CPU milliseconds per presented frame while gliding from step to step at 60 fps
and the median of each. Builds without --max-fps run their glide unpaced (their own rate). --scene opens a
scene directly (the bundled comic starts on its main menu; its first chapter is FirstScene-Test). Each build
reads its own checkout's comic (BUILD/../content) unless --comic names one for all.

  bench/window/folio_window_bench.py build/folio /tmp/perf-base/build/folio --runs 5 --scene FirstScene-Test
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_COMIC = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime


class TraceTail:
    """Follows a JSON Lines trace that the running program appends to."""

    def __init__(self, path):
        self.path, self.pos, self.lines, self.buf = path, 0, [], ""

    def poll(self):
        if not os.path.exists(self.path):
            return []
        with open(self.path) as f:
            f.seek(self.pos)
            chunk = f.read()
            self.pos = f.tell()
        self.buf += chunk
        *done, self.buf = self.buf.split("\n")
        new = []
        for line in done:
            if not line:
                continue
            j = json.loads(line)
            if "frame" in j:
                new.append(j)
        self.lines += new
        return new


def presented(line):
    return line.get("presented", True)  # a build without the field presents every frame


class Folio:
    def __init__(self, exe, comic, display, work, args, script=None):
        self.work = tempfile.mkdtemp(dir=work)
        self.trace = os.path.join(self.work, "trace.jsonl")
        cmd = [exe, "run", comic, "--data-dir", os.path.join(self.work, "data"), "--trace", self.trace] + args
        if script:
            path = os.path.join(self.work, "input.txt")
            with open(path, "w") as f:
                f.write(script)
            cmd += ["--input", path]
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        self.start = time.monotonic()
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.tail = TraceTail(self.trace)

    def wait_for(self, test, timeout=120.0):
        """Polls the trace until a new line passes `test`; returns (line, clock) or raises."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for line in self.tail.poll():
                if test(line):
                    return line, time.monotonic()
            if self.proc.poll() is not None:
                raise RuntimeError(f"folio exited {self.proc.returncode} early")
            time.sleep(0.001)
        raise RuntimeError("timed out waiting for the trace")

    def finish(self, timeout=60.0):
        """Waits for the program to end (asking it to quit if it has not); returns its rusage."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pid, status, usage = os.wait4(self.proc.pid, os.WNOHANG)
            if pid:
                self.proc.returncode = status
                shutil.rmtree(self.work, ignore_errors=True)
                return usage
            time.sleep(0.01)
            if time.monotonic() > end - timeout / 2:
                self.proc.send_signal(signal.SIGTERM)
        self.proc.kill()
        raise RuntimeError("folio did not quit")

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)  # SDL turns it into a quit event
        return self.finish()


def step_script(first, every, steps, quit_after=None):
    lines = []
    for i in range(steps):
        f = first + i * every
        lines += [f"{f} key down right", f"{f + 1} key up right"]
    if quit_after is not None:
        lines.append(f"{first + steps * every + quit_after} quit")
    return "\n".join(lines) + "\n"


def measure(exe, comic, display, work, a):
    capped = "--max-fps" in subprocess.run([exe, "run", "--help"], capture_output=True, text=True).stdout
    scene = ["--scene", a.scene] if a.scene else []
    fps = ["--max-fps", "60"] if capped else []
    out = {}

    # First presented frame.
    p = Folio(exe, comic, display, work, scene)
    _, at = p.wait_for(presented)
    out["first_frame_s"] = at - p.start
    p.stop()

    # Peak memory over a read-through: a step every 45 frames to the chapter's end, then quit.
    p = Folio(exe, comic, display, work, scene + fps, step_script(60, 45, a.steps, quit_after=120))
    usage = p.finish(timeout=300)
    out["peak_rss_mib"] = usage.ru_maxrss / 1024.0

    # A still step: let the chapter open and settle, then watch it for a while.
    p = Folio(exe, comic, display, work, scene)
    p.wait_for(presented)
    time.sleep(a.settle_seconds)
    p.tail.poll()
    c0, t0, n0 = cpu_seconds(p.proc.pid), time.monotonic(), sum(map(presented, p.tail.lines))
    time.sleep(a.still_seconds)
    p.tail.poll()
    c1, t1, n1 = cpu_seconds(p.proc.pid), time.monotonic(), sum(map(presented, p.tail.lines))
    out["still_cpu_pct"] = 100.0 * (c1 - c0) / (t1 - t0)
    out["still_presents_s"] = (n1 - n0) / (t1 - t0)
    p.stop()

    # Gliding: a step every 40 frames keeps the pages moving; measure between two frames well inside.
    p = Folio(exe, comic, display, work, scene + fps, step_script(60, 40, a.steps))
    first, last = 100, 60 + 40 * (a.steps - 1)
    p.wait_for(lambda l: l["frame"] >= first)
    c0, n0 = cpu_seconds(p.proc.pid), sum(map(presented, p.tail.lines))
    p.wait_for(lambda l: l["frame"] >= last, timeout=300)
    c1, n1 = cpu_seconds(p.proc.pid), sum(map(presented, p.tail.lines))
    out["glide_cpu_ms"] = 1000.0 * (c1 - c0) / max(n1 - n0, 1)
    out["glide_fps_capped"] = capped
    p.stop()
    return out


def comic_of(exe, given):
    """The comic a build is measured on: the one given, else its own checkout's, else this checkout's."""
    if given:
        return given
    own = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(exe)), "..", "content"))
    return own if os.path.isfile(os.path.join(own, "comic.yaml")) else DEFAULT_COMIC


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("builds", nargs="+", help="folio executables to compare")
    ap.add_argument("--comic", help="comic folder for every build (default: each build's own)")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--steps", type=int, default=19, help="steps of the read-through and the glide")
    ap.add_argument("--settle-seconds", type=float, default=4.0)
    ap.add_argument("--still-seconds", type=float, default=10.0)
    ap.add_argument("--screen", default="1280x720")
    ap.add_argument("--scene", help="scene to open instead of the comic's first")
    ap.add_argument("--json", help="also write every run's figures here")
    a = ap.parse_args()

    if not shutil.which("Xvfb"):
        sys.exit("folio_window_bench: Xvfb is missing (scripts/install-deps installs it)")
    work = tempfile.mkdtemp(prefix="folio-window-bench-")
    display = f":{90 + os.getpid() % 100}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{a.screen}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    try:
        runs = {b: [] for b in a.builds}
        for r in range(a.runs):
            for b in a.builds:  # interleaved, so drift on the machine hits every build alike
                runs[b].append(measure(os.path.abspath(b), comic_of(b, a.comic), display, work, a))
                print(f"run {r + 1}/{a.runs} {b}: {runs[b][-1]}", file=sys.stderr)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    keys = ["first_frame_s", "peak_rss_mib", "still_cpu_pct", "still_presents_s", "glide_cpu_ms"]
    med = {b: {k: statistics.median(x[k] for x in runs[b]) for k in keys} for b in a.builds}
    print("| median of %d runs | " % a.runs + " | ".join(a.builds) + " |")
    print("|---|" + "---|" * len(a.builds))
    for k in keys:
        print(f"| {k} | " + " | ".join(f"{med[b][k]:.4g}" for b in a.builds) + " |")
    for b in a.builds:
        if not runs[b][0]["glide_fps_capped"]:
            print(f"({b} has no --max-fps: its glide ran at its own rate)")
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"runs": runs, "median": med}, f, indent=1)


if __name__ == "__main__":
    main()
