#!/usr/bin/env python3
"""Drawings stored as pictures that are painted pixel by pixel instead of rasterised from their SVG: soft light
that an SVG can only build from stacked translucent shapes, whose 8-bit steps all fall at the same places and
show as bands once the small stored picture is stretched over a large screen. Each is painted in floating
point at its stored size, with the same shape and colours as its SVG in art/src, and rounded once.

build_scene.py calls PAINTED[name](width, height, path) in place of svg2png."""
import struct
import zlib

GOLD, CREAM = (0xF4, 0xB9, 0x42), (0xF6, 0xE7, 0xCB)
# The beam's feathering, shared with its outline drawing (draw_art.n_beam): nested wedges, each this opaque,
# the innermost reaching this share of the outer spread; the light at the lamp.
BEAM_WEDGES, BEAM_INNER, BEAM_EACH, BEAM_PEAK = 12, 0.3, 0.18, 0.75


def write_png(path, width, height, rgba_rows):
    """An 8-bit RGBA PNG from rows (top first) of floats in 0..1, four a pixel."""
    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)
        raw.extend(max(0, min(255, round(v * 255))) for v in row)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def beam(width, height, path):
    """The lighthouse's beam (draw_art.n_beam): a 1600 x 240 drawing, the lamp at its centre, a cone each way
    that widens from 8 to 240 and fades from cream at the lamp to gold at its ends. Its sides are feathered as
    twelve nested wedges of 18 % each would be, the innermost reaching 30 % of the outer spread, but
    continuously: a point's wedges are counted as a real number, so neither the sides nor the length steps."""
    w, h, lamp_x, lamp_y = 1600.0, 240.0, 800.0, 120.0
    wedges, inner, each, peak = BEAM_WEDGES, BEAM_INNER, BEAM_EACH, BEAM_PEAK
    sub = 4  # samples a side within each pixel
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(sub):
                for sx in range(sub):
                    x = (px + (sx + 0.5) / sub) * w / width
                    y = (py + (sy + 0.5) / sub) * h / height
                    s = abs(x - lamp_x) / lamp_x  # 0 at the lamp, 1 at either end
                    d = abs(y - lamp_y)
                    # the spread this point needs of a wedge (1: the outermost reaches it), as in n_beam
                    spread = (d - 4 + 4 * s) / (120 * s) if s > 1e-6 else (0.0 if d <= 4 else 2.0)
                    covering = wedges * min(max((1 - spread) / (1 - inner), 0.0), 1.0)
                    alpha = 1 - (1 - each * peak * (1 - s)) ** covering
                    col = [c0 + (c1 - c0) * s for c0, c1 in zip(CREAM, GOLD)]
                    r, g, b, a = r + col[0] * alpha, g + col[1] * alpha, b + col[2] * alpha, a + alpha
            n = sub * sub
            if a > 0:
                row += [r / a / 255, g / a / 255, b / a / 255, a / n]
            else:
                row += [CREAM[0] / 255, CREAM[1] / 255, CREAM[2] / 255, 0.0]
        rows.append(row)
    write_png(path, width, height, rows)


PAINTED = {"n_beam": beam}
