#!/usr/bin/env python3
"""Full screen without a window manager: folio opens a comic in a window on a bare virtual X server (no
window manager honours a request for full screen there), F11 takes it to full screen, and once the page
rests the X server's whole screen must show the whole picture, scaled to it, not a crop of it.

  window_full_screen.py FOLIO COMIC WORK
"""
import ctypes
import ctypes.util
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_picture import read_png  # noqa: E402

SCREEN_W, SCREEN_H = 1920, 1080   # the X server's screen
PICTURE_W, PICTURE_H = 1280, 720  # the render size
CELL = 40                         # compared in cells of 40 x 40 screen pixels (the picture's 26.7 x 26.7)
TOLERANCE = 12                    # per channel, for a cell's mean: scaling blurs edges, a crop moves everything


def grab_root(display):
    """RGB rows, top first, of the whole root window."""
    os.environ["DISPLAY"] = display
    x = ctypes.CDLL(ctypes.util.find_library("X11"))

    class XImage(ctypes.Structure):
        _fields_ = [(name, ctypes.c_int) for name in ("width", "height", "xoffset", "format")] + \
                   [("data", ctypes.POINTER(ctypes.c_ubyte))] + \
                   [(name, ctypes.c_int) for name in ("byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad",
                                                      "depth", "bytes_per_line", "bits_per_pixel")]

    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype, x.XDefaultRootWindow.argtypes = ctypes.c_ulong, [ctypes.c_void_p]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit(f"cannot open display {display}")
    img = x.XGetImage(d, x.XDefaultRootWindow(d), 0, 0, SCREEN_W, SCREEN_H, 0xFFFFFFFF, 2).contents  # ZPixmap
    if img.bits_per_pixel != 32:
        sys.exit(f"the X server's pixels are {img.bits_per_pixel}-bit, not 32")
    raw = ctypes.string_at(img.data, img.bytes_per_line * SCREEN_H)
    rows = []
    for y in range(SCREEN_H):
        bgrx = raw[y * img.bytes_per_line:y * img.bytes_per_line + SCREEN_W * 4]
        rows.append([(bgrx[i + 2], bgrx[i + 1], bgrx[i]) for i in range(0, SCREEN_W * 4, 4)])
    return rows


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
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")

    shot = os.path.join(work, "headless.png")
    subprocess.run([folio, "run", comic, "--headless", "--data-dir", os.path.join(work, "headless"), "--screen",
                    f"{PICTURE_W}x{PICTURE_H}", "--frames", "400", "--screenshot", f"400:{shot}"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    script = os.path.join(work, "f11.txt")
    with open(script, "w") as f:
        f.write("5 key down f11\n6 key up f11\n")

    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
                             "-nolisten", "tcp"], pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = ":" + os.read(read_fd, 64).decode().split()[0]
    trace = os.path.join(work, "trace.jsonl")
    reader = subprocess.Popen([folio, "run", comic, "--screen", f"{PICTURE_W}x{PICTURE_H}", "--data-dir",
                               os.path.join(work, "window"), "--trace", trace, "--input", script],
                              env=dict(env, DISPLAY=display, SDL_VIDEODRIVER="x11"), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        # The page rests once no frame has run for a second (a page at rest runs none).
        end, last, frame = time.monotonic() + 60, time.monotonic(), 0
        while time.monotonic() < end:
            time.sleep(0.1)
            if reader.poll() is not None:
                sys.exit(f"the windowed run exited {reader.returncode} early")
            lines = [json.loads(l) for l in open(trace) if l.strip()] if os.path.exists(trace) else []
            frames = [l["frame"] for l in lines if "frame" in l]
            if frames and frames[-1] != frame:
                frame, last = frames[-1], time.monotonic()
            elif frame >= 6 and time.monotonic() - last > 1.0:
                break
        else:
            sys.exit("the page never came to rest in full screen")
        screen = grab_root(display)
    finally:
        reader.terminate()
        reader.wait(30)
        xvfb.terminate()
        xvfb.wait(30)

    w, h, rows = read_png(shot)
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
