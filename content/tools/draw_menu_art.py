#!/usr/bin/env python3
"""Draws the menus' pictures as SVG into content/art/menu: the main menu's backdrop (the harbour at dusk with Comet
flying over the lighthouse), the button and panel frames, the selection marker and the two icons of the in-comic
menu button. Same palette and ink line as the chapter (draw_art.py). Run: python3 content/tools/draw_menu_art.py"""
import os, sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "art", "menu")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_art  # noqa: E402
from draw_art import save, grad, rgrad, cloud, INK, NAVY, VIOLET, ROSE, GOLD, CREAM, TEAL, RED, LINE  # noqa: E402,F401
draw_art.OUT = OUT  # save() writes where this script is told to

def kite(cx, cy, s, tail=True):
    """Comet: a red diamond kite with a cream cross and a bowed tail."""
    top, right, bottom, left = (cx, cy - 60 * s), (cx + 40 * s, cy - 8 * s), (cx, cy + 70 * s), (cx - 40 * s, cy - 8 * s)
    body = ('<path d="M%g,%g L%g,%g L%g,%g L%g,%g Z" fill="%s" %s/>' % (top + right + bottom + left + (RED, LINE)))
    body += ('<path d="M%g,%g L%g,%g M%g,%g L%g,%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
             % (top + bottom + left + right + (CREAM, 5 * s)))
    if tail:
        bx, by = bottom
        body += ('<path d="M%g,%g C%g,%g %g,%g %g,%g" fill="none" stroke="%s" stroke-width="3"/>'
                 % (bx, by, bx - 30 * s, by + 60 * s, bx + 40 * s, by + 90 * s, bx - 10 * s, by + 150 * s, INK))
        for i, (tx, ty) in enumerate([(-12, 40), (6, 80), (-4, 120)]):
            body += ('<path d="M%g,%g l%g,%g l%g,%g Z" fill="%s" %s/>'
                     % (bx + tx * s, by + ty * s, 14 * s, -8 * s, 0, 16 * s, (GOLD, ROSE, GOLD)[i], LINE))
    return body

def lighthouse(x, base, s):
    """A red-and-cream tower with its lamp lit, standing on `base`."""
    g = '<g transform="translate(%g %g) scale(%g)">' % (x, base, s)
    g += '<path d="M-34,0 L-24,-220 L24,-220 L34,0 Z" fill="%s" %s/>' % (CREAM, LINE)
    g += '<path d="M-32.2,-40 L-30.4,-80 L30.4,-80 L32.2,-40 Z" fill="%s" %s/>' % (RED, LINE)
    g += '<path d="M-28.5,-120 L-26.7,-160 L26.7,-160 L28.5,-120 Z" fill="%s" %s/>' % (RED, LINE)
    g += '<rect x="-36" y="-232" width="72" height="12" fill="%s"/>' % INK
    g += '<rect x="-18" y="-262" width="36" height="30" fill="%s" %s/>' % (GOLD, LINE)
    g += '<path d="M-22,-262 L0,-286 L22,-262 Z" fill="%s" %s/>' % (RED, LINE)
    return g + "</g>"

def backdrop():
    W, H = 1280, 720
    defs = grad("sky", [(0, VIOLET, 1), (0.45, ROSE, 1), (0.8, GOLD, 1), (1, CREAM, 1)], box=(W, 470))
    defs += grad("sea", [(0, NAVY, 1), (1, INK, 1)], y1=470 / H, y2=1, box=(W, H))
    defs += rgrad("sunglow", [(0, CREAM, 0.9), (0.35, GOLD, 0.6), (1, GOLD, 0)], 330, 470, 260)
    body = '<rect width="%d" height="470" fill="url(#sky)"/>' % W
    body += '<circle cx="330" cy="470" r="260" fill="url(#sunglow)"/>'
    body += '<circle cx="330" cy="470" r="110" fill="%s" opacity="0.95"/>' % GOLD
    body += cloud(180, 170, 1.1, CREAM, 0.55) + cloud(560, 110, 0.8, CREAM, 0.45) + cloud(1080, 210, 1.3, ROSE, 0.5)
    body += '<rect y="470" width="%d" height="%d" fill="url(#sea)"/>' % (W, H - 470)
    for i, (x, y, w) in enumerate([(250, 492, 160), (300, 520, 90), (200, 548, 60), (390, 506, 70), (600, 560, 120),
                                   (820, 600, 90), (120, 640, 140)]):
        body += '<rect x="%g" y="%g" width="%g" height="5" rx="2.5" fill="%s" opacity="%g"/>' % (
            x, y, w, GOLD if i < 4 else CREAM, 0.7 if i < 4 else 0.25)
    # The headland on the right with the lighthouse, and the hill Wren flies from on the left.
    body += ('<path d="M760,470 C840,400 930,380 1010,372 C1100,364 1190,380 1280,360 L1280,720 L860,720 '
             'C850,600 820,520 760,470 Z" fill="%s" %s/>' % (TEAL, LINE))
    body += ('<path d="M800,480 C880,430 960,420 1040,416 C1120,412 1200,420 1280,404" fill="none" stroke="%s" '
             'stroke-width="6" opacity="0.35"/>' % CREAM)
    body += lighthouse(1120, 380, 0.95)
    body += ('<path d="M1120,130 L1280,60 L1280,200 Z" fill="%s" opacity="0.25"/>' % CREAM)
    body += '<path d="M0,650 C160,600 320,610 470,720 L0,720 Z" fill="%s" %s/>' % (INK, LINE)
    # Comet high over the sea, its line running down to the hill.
    body += '<path d="M900,200 C760,330 520,520 300,640" fill="none" stroke="%s" stroke-width="2.5" opacity="0.8"/>' % INK
    body += '<g transform="rotate(-14 900 170)">%s</g>' % kite(900, 170, 0.9)
    for gx, gy in [(640, 250), (690, 230), (600, 290)]:
        body += ('<path d="M%g,%g q9,-9 18,0 q9,-9 18,0" fill="none" stroke="%s" stroke-width="3" '
                 'stroke-linecap="round"/>' % (gx, gy, INK))
    # A soft ink wash on the left keeps the menu's column readable.
    defs += grad("wash", [(0, INK, 0.55), (0.45, INK, 0.25), (1, INK, 0)], x1=0, x2=1, y2=0, box=(720, 1))
    body += '<rect width="720" height="%d" fill="url(#wash)"/>' % H
    save("menu_backdrop.svg", W, H, body, defs)

def frames():
    # A button frame: cream card with the ink line, drawn as a nine-slice source (corners 24 px).
    save("menu_button.svg", 96, 96,
         '<rect x="4" y="4" width="88" height="88" rx="22" fill="%s" %s/>' % (CREAM, LINE))
    # The highlight behind the selected button: a gold band with a small kite at its left end.
    save("menu_selection.svg", 96, 96,
         '<rect x="3" y="3" width="90" height="90" rx="24" fill="none" stroke="%s" stroke-width="6"/>' % GOLD)
    save("menu_kite.svg", 64, 96, kite(32, 40, 0.45, tail=False))
    # Panels of the pause menu and the dialogs: cream paper on a violet-ink edge.
    save("menu_panel.svg", 128, 128,
         '<rect x="4" y="4" width="120" height="120" rx="28" fill="%s" stroke="%s" stroke-width="6"/>'
         '<rect x="14" y="14" width="100" height="100" rx="20" fill="none" stroke="%s" stroke-width="2" opacity="0.5"/>'
         % (CREAM, INK, ROSE))
    # The dim layer over the comic while the pause menu is open.
    save("menu_dim.svg", 8, 8, '<rect width="8" height="8" fill="%s" opacity="0.55"/>' % INK)
    # The on-screen menu button: three lines while reading, a cross while the menu is open.
    disc = '<circle cx="40" cy="40" r="34" fill="%s" %s/>' % (CREAM, LINE)
    bars = "".join('<rect x="22" y="%d" width="36" height="6" rx="3" fill="%s"/>' % (y, INK) for y in (25, 37, 49))
    save("icon_menu.svg", 80, 80, disc + bars)
    cross = ('<path d="M26,26 L54,54 M54,26 L26,54" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % RED)
    save("icon_menu_open.svg", 80, 80, disc + cross)

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    backdrop()
    frames()
    print("wrote", OUT)
