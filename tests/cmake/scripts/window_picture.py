#!/usr/bin/env python3
"""A windowed run shows what a headless run draws: folio opens a comic in a window on a virtual X server,
and once the page rests the X server's own pixels are compared with a headless screenshot of it.

  window_picture.py FOLIO COMIC WORK
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwindow import headless_screenshot, screen_once_at_rest, virtual_screen  # noqa: E402

W, H = 1280, 720
TOLERANCE = 2  # per channel, as the image tests allow


def main():
    folio, comic, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    w, h, headless = headless_screenshot(folio, [comic], work)
    with virtual_screen(W, H) as display:
        window = screen_once_at_rest(folio, [comic, "--data-dir", os.path.join(work, "window")], work, display, W, H)

    if (w, h) != (W, H):
        sys.exit(f"the headless screenshot is {w} x {h}, not {W} x {H}")
    worst, off = 0, 0
    for a, b in zip(window, headless):
        d = max(abs(p - q) for p, q in zip(a, b))
        worst = max(worst, d)
        off += sum(1 for i in range(0, W * 4, 4) if max(abs(a[i + c] - b[i + c]) for c in range(3)) > TOLERANCE)
    if off:
        sys.exit(f"the window shows {off} pixels unlike the headless picture (largest difference {worst})")
    print(f"the window shows the headless picture (largest difference {worst})")


if __name__ == "__main__":
    main()
