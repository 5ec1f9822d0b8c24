#!/usr/bin/env python3
"""Speed of `folio export`: the bundled comic's chapter 1 at 1280x720, 30 fps, H.264, paced by the reader.

Runs the export on two cores (taskset -c 0,1) and on every core, and reports the wall time against the
chapter's own length (real time = 1.0x; the targets are 1x on 2 cores and 3x on 8), where the time went
(drawing the frames, reading them back from GL, waiting for ffmpeg to take them) and the peak memory of
folio and of ffmpeg (target: under 250 MB together).

    python3 bench/export/export_chapter.py [--folio build/folio] [--comic content] [--scene FirstScene-Test]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def run(folio, comic, scene, cores, out):
    cmd = [folio, "export", comic, "--scene", scene, "--size", "1280x720", "--fps", "30", "--out", out,
           "--timings", "--no-progress"]
    if cores:
        cmd = ["taskset", "-c", cores] + cmd
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    start = time.monotonic()
    done = subprocess.run(cmd, env=env, capture_output=True, text=True)
    wall = time.monotonic() - start
    if done.returncode != 0:
        sys.exit("export failed:\n" + done.stderr)
    m = re.search(r"timings: (\d+) frames \(([\d.]+) s of video\) in ([\d.]+) s of reading, ([\d.]+) s in all: "
                  r"drawing ([\d.]+) s, reading back ([\d.]+) s, waiting for ffmpeg ([\d.]+) s, finishing ([\d.]+) s; "
                  r"folio cpu ([\d.]+) s, peak (\d+) MB; ffmpeg cpu ([\d.]+) s, peak (\d+) MB", done.stderr)
    if not m:
        sys.exit("no timings in:\n" + done.stderr)
    keys = ["frames", "video", "reading", "total", "drawing", "readback", "encoding", "finishing", "folio_cpu",
            "folio_mb", "ffmpeg_cpu", "ffmpeg_mb"]
    t = dict(zip(keys, (float(x) for x in m.groups())))
    t["wall"] = wall
    return t


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--folio", default=os.path.join(ROOT, "build", "folio"))
    ap.add_argument("--comic", default=os.path.join(ROOT, "content"))
    ap.add_argument("--scene", default="FirstScene-Test")
    args = ap.parse_args()
    if not shutil.which("ffmpeg"):
        sys.exit("ffmpeg is not installed (scripts/install-deps installs it)")
    cpus = len(os.sched_getaffinity(0))
    with tempfile.TemporaryDirectory() as tmp:
        for label, cores in (("2 cores", "0,1"), (f"all {cpus} cores", None)):
            t = run(args.folio, args.comic, args.scene, cores, os.path.join(tmp, "chapter.mp4"))
            speed = t["video"] / t["wall"]
            print(f"{label}: {t['video']:.1f} s of video ({t['frames']:.0f} frames) in {t['wall']:.1f} s = "
                  f"{speed:.2f}x real time; drawing {t['drawing']:.1f} s, reading back {t['readback']:.1f} s, "
                  f"waiting for ffmpeg {t['encoding']:.1f} s, muxing {t['finishing']:.1f} s; "
                  f"cpu folio {t['folio_cpu']:.1f} s, ffmpeg {t['ffmpeg_cpu']:.1f} s; "
                  f"peak memory folio {t['folio_mb']:.0f} MB + ffmpeg {t['ffmpeg_mb']:.0f} MB "
                  f"= {t['folio_mb'] + t['ffmpeg_mb']:.0f} MB")


if __name__ == "__main__":
    main()
