#!/usr/bin/env python3
"""A windowed run shows what a headless run draws: folio opens a comic in a window on a virtual X server,
and once the page rests the X server's own pixels are compared with a headless screenshot of it.

  window_picture.py FOLIO COMIC WORK
"""
import ctypes
import ctypes.util
import json
import os
import shutil
import subprocess
import sys
import time
import zlib

W, H = 1280, 720
TOLERANCE = 2  # per channel, as the image tests allow


def read_png(path):
    """RGBA rows, top first, of an 8-bit RGBA or RGB PNG without interlacing."""
    data = open(path, "rb").read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            if body[8] != 8 or body[9] not in (2, 6) or body[12] != 0:
                sys.exit(f"{path}: not an 8-bit RGB(A) PNG without interlacing")
            channels = 4 if body[9] == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 4 else bytes(
            v for x in range(width) for v in (line[x * 3], line[x * 3 + 1], line[x * 3 + 2], 255)))
        prev = line
    return width, height, rows


def grab_root(display):
    """RGBA rows, top first, of the X server's root window."""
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
    img = x.XGetImage(d, x.XDefaultRootWindow(d), 0, 0, W, H, 0xFFFFFFFF, 2).contents  # ZPixmap
    if img.bits_per_pixel != 32:
        sys.exit(f"the X server's pixels are {img.bits_per_pixel}-bit, not 32")
    raw, rows = ctypes.string_at(img.data, img.bytes_per_line * H), []
    for y in range(H):
        bgrx = raw[y * img.bytes_per_line:y * img.bytes_per_line + W * 4]
        rgba = bytearray(W * 4)
        rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4] = bgrx[2::4], bgrx[1::4], bgrx[0::4], b"\xff" * W
        rows.append(bytes(rgba))
    return rows


def main():
    folio, comic, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")

    shot = os.path.join(work, "headless.png")
    subprocess.run([folio, "run", comic, "--headless", "--data-dir", os.path.join(work, "headless"), "--frames",
                    "400", "--screenshot", f"400:{shot}"], env=env, check=True, stdout=subprocess.DEVNULL)

    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{W}x{H}x24", "-nolisten", "tcp"],
                            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = ":" + os.read(read_fd, 64).decode().split()[0]
    trace = os.path.join(work, "trace.jsonl")
    reader = subprocess.Popen([folio, "run", comic, "--data-dir", os.path.join(work, "window"), "--trace", trace],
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
            elif frame > 0 and time.monotonic() - last > 1.0:
                break
        else:
            sys.exit("the windowed page never came to rest")
        window = grab_root(display)
    finally:
        reader.terminate()
        reader.wait(30)
        xvfb.terminate()
        xvfb.wait(30)

    w, h, headless = read_png(shot)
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
