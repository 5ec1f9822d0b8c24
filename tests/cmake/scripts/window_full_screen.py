#!/usr/bin/env python3
"""Full screen without a window manager: folio opens a comic in a window on a bare virtual X server (no
window manager honours a request for full screen there), F11 takes it to full screen, and once the page
rests the X server's whole screen must show the whole picture, scaled to it, not a crop of it.

  window_full_screen.py FOLIO COMIC WORK
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xwindow import headless_screenshot, screen_once_at_rest, virtual_screen  # noqa: E402

SCREEN_W, SCREEN_H = 1920, 1080   # the X server's screen
PICTURE_W, PICTURE_H = 1280, 720  # the render size
CELL = 40                         # compared in cells of 40 x 40 screen pixels (the picture's 26.7 x 26.7)
TOLERANCE = 12                    # per channel, for a cell's mean: scaling blurs edges, a crop moves everything


def cell_means(sample, cells_x, cells_y):
    """Mean colour of each cell; sample(x0, y0, x1, y1) gives the pixels of a box in fractions of the picture."""
    out = []
    for cy in range(cells_y):
        for cx in range(cells_x):
            px = sample(cx / cells_x, cy / cells_y, (cx + 1) / cells_x, (cy + 1) / cells_y)
            out.append(tuple(sum(p[c] for p in px) / len(px) for c in range(3)))
    return out


def main():
    folio, comic, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    size = f"{PICTURE_W}x{PICTURE_H}"
    w, h, rows = headless_screenshot(folio, [comic, "--screen", size], work)
    script = os.path.join(work, "f11.txt")
    with open(script, "w") as f:
        f.write("5 key down f11\n6 key up f11\n")
    with virtual_screen(SCREEN_W, SCREEN_H) as display:
        screen_rows = screen_once_at_rest(
            folio, [comic, "--screen", size, "--data-dir", os.path.join(work, "window"), "--input", script], work,
            display, SCREEN_W, SCREEN_H, first_frame=6, what="the page in full screen")
    screen = [[tuple(r[i:i + 3]) for i in range(0, SCREEN_W * 4, 4)] for r in screen_rows]

    if (w, h) != (PICTURE_W, PICTURE_H):
        sys.exit(f"the headless screenshot is {w} x {h}, not {PICTURE_W} x {PICTURE_H}")
    picture = [[tuple(r[i:i + 3]) for i in range(0, w * 4, 4)] for r in rows]

    def box(rows_, width, height):
        def sample(x0, y0, x1, y1):
            xs = range(int(x0 * width), max(int(x1 * width), int(x0 * width) + 1))
            return [rows_[y][x] for y in range(int(y0 * height), max(int(y1 * height), int(y0 * height) + 1)) for x in xs]
        return sample

    cx, cy = SCREEN_W // CELL, SCREEN_H // CELL
    shown = cell_means(box(screen, SCREEN_W, SCREEN_H), cx, cy)
    drawn = cell_means(box(picture, PICTURE_W, PICTURE_H), cx, cy)
    off = [(i % cx, i // cx, max(abs(a[c] - b[c]) for c in range(3))) for i, (a, b) in enumerate(zip(shown, drawn))]
    bad = [o for o in off if o[2] > TOLERANCE]
    if bad:
        worst = max(bad, key=lambda o: o[2])
        sys.exit(f"the full screen does not show the whole picture: {len(bad)} of {len(off)} cells differ "
                 f"(worst at cell {worst[0]},{worst[1]}: {worst[2]:.0f})")
    print(f"the full screen shows the whole picture (largest cell difference {max(o[2] for o in off):.1f})")


if __name__ == "__main__":
    main()
