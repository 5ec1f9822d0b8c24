#!/usr/bin/env python3
"""What the window tests share: a virtual X server, a windowed run of folio on it waited on until its page
rests, the X server's own pixels, and a PNG reader for the headless screenshot they are held against."""
import contextlib
import ctypes
import ctypes.util
import json
import os
import subprocess
import sys
import time
import zlib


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


def grab_root(display, width, height):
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
    img = x.XGetImage(d, x.XDefaultRootWindow(d), 0, 0, width, height, 0xFFFFFFFF, 2).contents  # ZPixmap
    if img.bits_per_pixel != 32:
        sys.exit(f"the X server's pixels are {img.bits_per_pixel}-bit, not 32")
    raw, rows = ctypes.string_at(img.data, img.bytes_per_line * height), []
    for y in range(height):
        bgrx = raw[y * img.bytes_per_line:y * img.bytes_per_line + width * 4]
        rgba = bytearray(width * 4)
        rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4] = bgrx[2::4], bgrx[1::4], bgrx[0::4], b"\xff" * width
        rows.append(bytes(rgba))
    return rows


@contextlib.contextmanager
def virtual_screen(width, height):
    """An X server of its own with one screen of width x height; yields its display name."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
                             "-nolisten", "tcp"], pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_fd)
    try:
        yield ":" + os.read(read_fd, 64).decode().split()[0]
    finally:
        xvfb.terminate()
        xvfb.wait(30)


def screen_once_at_rest(folio, args, work, display, width, height, first_frame=1, what="the windowed page"):
    """Runs `folio run ARGS` in a window on `display` and returns the screen's RGBA rows once the page rests:
    no frame for a second (a page at rest runs none), after at least `first_frame` frames."""
    trace = os.path.join(work, "trace.jsonl")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", DISPLAY=display, SDL_VIDEODRIVER="x11")
    reader = subprocess.Popen([folio, "run"] + args + ["--trace", trace], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        end, last, frame = time.monotonic() + 60, time.monotonic(), 0
        while time.monotonic() < end:
            time.sleep(0.1)
            if reader.poll() is not None:
                sys.exit(f"the windowed run exited {reader.returncode} early")
            lines = [json.loads(l) for l in open(trace) if l.strip()] if os.path.exists(trace) else []
            frames = [l["frame"] for l in lines if "frame" in l]
            if frames and frames[-1] != frame:
                frame, last = frames[-1], time.monotonic()
            elif frame >= first_frame and time.monotonic() - last > 1.0:
                return grab_root(display, width, height)
        sys.exit(f"{what} never came to rest")
    finally:
        reader.terminate()
        reader.wait(30)


def headless_screenshot(folio, args, work, frame=400):
    """RGBA rows of a headless run's screen after `frame`, with its width and height."""
    shot = os.path.join(work, "headless.png")
    subprocess.run([folio, "run"] + args + ["--headless", "--data-dir", os.path.join(work, "headless"), "--frames",
                                            str(frame), "--screenshot", f"{frame}:{shot}"],
                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"), check=True, stdout=subprocess.DEVNULL)
    return read_png(shot)
