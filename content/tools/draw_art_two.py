#!/usr/bin/env python3
"""Draws chapter 2's pictures as SVG into content/art/src, with the palette, the outline and the puppets of
draw_art.py. Run: python3 content/tools/draw_art_two.py content/art/src, then content/tools/build_scene.py."""
import math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_art import (save, grad, rgrad, cloud, streak, limb, wren, INK, NAVY, VIOLET, ROSE, GOLD, CREAM, TEAL,  # noqa: E402
                      RED, LINE)

def lantern(x, y, s=1.0, glow=True):
    out = []
    if glow:
        out.append('<circle cx="%g" cy="%g" r="%g" fill="%s" opacity="0.22"/>' % (x, y, 60 * s, GOLD))
    out.append('<path d="M%g,%g L%g,%g" stroke="%s" stroke-width="3"/>' % (x, y - 40 * s, x, y - 20 * s, INK))
    out.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (
        x - 14 * s, y - 20 * s, 28 * s, 36 * s, 6 * s, GOLD, LINE))
    out.append('<path d="M%g,%g L%g,%g" stroke="%s" stroke-width="3"/>' % (x - 9 * s, y - 12 * s, x + 9 * s, y - 12 * s, INK))
    return "".join(out)

def kite(x, y, rot, s, patched=False):
    b = ['<g transform="translate(%g %g) rotate(%g) scale(%g)">' % (x, y, rot, s)]
    b.append('<path d="M0,-150 L110,-20 L0,150 L-110,-20 Z" fill="%s" %s/>' % (RED, LINE))
    b.append('<path d="M0,-150 L0,150 M-110,-20 L110,-20" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % INK)
    b.append('<path d="M0,-150 L110,-20 L0,-20 Z" fill="%s" opacity="0.25"/>' % CREAM)
    if patched:   # Wren's scarf tied over the tear
        b.append('<path d="M24,40 C44,22 76,30 82,52 C70,76 40,84 22,66 Z" fill="%s" %s/>' % (ROSE, LINE))
        b.append('<path d="M30,46 L72,62 M34,64 L70,44" stroke="%s" stroke-width="3" opacity="0.6"/>' % INK)
    else:
        b.append('<path d="M40,60 L64,30 L52,78 Z" fill="%s"/>' % NAVY)
    b.append('<path d="M0,150 C40,200 -40,240 0,290 C30,330 -20,360 6,400" fill="none" stroke="%s" stroke-width="4"/>' % INK)
    for ty in (210, 280, 350):
        b.append('<path d="M2,%g l-20,-11 l0,22 Z M2,%g l20,-11 l0,22 Z" fill="%s" %s/>' % (ty, ty, CREAM, LINE))
    b.append('</g>')
    return "\n".join(b)

def c_hull():
    """The ship's side seen from the water: dark planks, a rope ladder, lanterns, the rail high above."""
    w, h = 900, 1400
    b = ['<path d="M60,0 L900,0 L900,1400 L0,1400 C40,1000 50,500 60,0 Z" fill="%s"/>' % NAVY]
    for y in range(60, 1400, 90):
        b.append('<path d="M%g,%g L900,%g" stroke="%s" stroke-width="5" opacity="0.55"/>' % (60 - y * 0.04, y, y - 14, INK))
    b.append('<rect x="40" y="20" width="860" height="34" fill="%s" %s/>' % (INK, LINE))   # the rail
    for x in range(90, 900, 120):
        b.append('<rect x="%d" y="0" width="14" height="40" fill="%s"/>' % (x, INK))
    for x in (400, 470):   # rope ladder
        b.append('<path d="M%d,40 C%d,500 %d,900 %d,1400" fill="none" stroke="%s" stroke-width="7"/>' % (x, x - 6, x + 6, x, CREAM))
    for y in range(110, 1400, 80):
        b.append('<path d="M400,%d L470,%d" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % (y, y + 4, GOLD))
    for x, y in ((220, 200), (700, 260), (640, 760)):
        b.append('<circle cx="%d" cy="%d" r="34" fill="%s" %s/>' % (x, y, INK, LINE))   # portholes
        b.append('<circle cx="%d" cy="%d" r="22" fill="%s" opacity="0.85"/>' % (x, y, GOLD))
    b.append(lantern(300, 120, 1.6))
    b.append(lantern(610, 110, 1.6))
    save("c_hull.svg", w, h, "\n".join(b))

def c_deck():
    """The deck at night: planks, the mast, a line of hanging lanterns and lost things, the rail."""
    w, h = 2000, 900
    defs = grad("sky", [(0, INK, 1), (0.6, NAVY, 1), (1, VIOLET, 1)], box=(2000, 900))
    r = random.Random(61)
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (w, h)]
    for i in range(120):
        b.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="%.2f"/>' % (
            r.random() * w, r.random() * 420, 0.6 + r.random() * 1.4, CREAM, 0.3 + r.random() * 0.6))
    b.append('<path d="M940,900 L960,0 L1010,0 L1020,900 Z" fill="%s" %s/>' % (INK, LINE))   # mast
    b.append('<path d="M620,110 L1380,110" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % INK)   # yard
    b.append('<path d="M0,60 C400,260 700,300 980,260 C1260,300 1600,260 2000,60" fill="none" stroke="%s" stroke-width="4"/>' % INK)
    b.append('<path d="M0,560 L2000,560 L2000,900 L0,900 Z" fill="%s"/>' % "#5A3A4E")   # deck planks
    for x in range(-400, 2400, 110):
        b.append('<path d="M%d,560 L%d,900" stroke="%s" stroke-width="4" opacity="0.45"/>' % (1000 + (x - 1000) * 0.45, x, INK))
    b.append('<path d="M0,520 L2000,520" stroke="%s" stroke-width="26"/>' % INK)   # rail
    for x in range(30, 2000, 90):
        b.append('<rect x="%d" y="520" width="12" height="44" fill="%s"/>' % (x, INK))
    for x in (300, 700, 1300, 1720):
        b.append(lantern(x, 240 if x in (700, 1300) else 170, 1.3))
    save("c_deck.svg", w, h, "\n".join(b), defs)

def c_lines():
    """Overhead: lines full of what the wind took: kites, a hat, a scarf, letters, a sock."""
    w, h = 1400, 700
    r = random.Random(67)
    b = ['<rect width="%d" height="%d" fill="%s"/>' % (w, h, NAVY)]
    for i in range(70):
        b.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="0.6"/>' % (r.random() * w, r.random() * h, 0.8 + r.random(), CREAM))
    for k, (y0, y1) in enumerate(((120, 200), (330, 300), (520, 560))):
        b.append('<path d="M0,%d Q700,%d 1400,%d" fill="none" stroke="%s" stroke-width="5"/>' % (y0, (y0 + y1) / 2 + 70, y1, INK))
        for j in range(6):
            x = 110 + j * 220 + k * 40
            t = x / 1400.0
            y = (1 - t) ** 2 * y0 + 2 * t * (1 - t) * ((y0 + y1) / 2 + 70) + t * t * y1
            kind = (j + k) % 5
            b.append('<path d="M%g,%g l0,22" stroke="%s" stroke-width="3"/>' % (x, y, INK))
            if kind == 0:   # a small kite
                b.append('<path d="M%g,%g l34,40 l-34,52 l-34,-52 Z" fill="%s" %s/>' % (x, y + 10, [GOLD, TEAL, ROSE][j % 3], LINE))
            elif kind == 1:   # a hat
                b.append('<path d="M%g,%g l-48,0 q10,-10 18,-10 l4,-34 l52,0 l4,34 q8,0 18,10 Z" fill="%s" %s/>' % (x + 24, y + 66, VIOLET, LINE))
            elif kind == 2:   # a letter
                b.append('<rect x="%g" y="%g" width="62" height="42" fill="%s" %s/>' % (x - 31, y + 20, CREAM, LINE))
                b.append('<path d="M%g,%g l31,22 l31,-22" fill="none" stroke="%s" stroke-width="3"/>' % (x - 31, y + 20, INK))
            elif kind == 3:   # a sock
                b.append('<path d="M%g,%g l22,0 l0,50 q0,18 -22,18 l-20,0 q-10,-14 6,-18 l14,0 Z" fill="%s" %s/>' % (x - 10, y + 20, RED, LINE))
            else:   # a balloon
                b.append('<ellipse cx="%g" cy="%g" rx="26" ry="32" fill="%s" %s/>' % (x, y + 56, TEAL, LINE))
    save("c_lines.svg", w, h, "\n".join(b))

def tamsin(pose):
    """Tamsin, keeper of the lost-things ship: a tall old woman in a long navy coat, white hair in a knot,
    a lantern pole. Faces left. 340 x 520."""
    b = []
    b.append('<path d="M120,500 L140,200 C150,160 200,150 230,160 C262,172 270,210 272,250 L290,500 Z" fill="%s" %s/>' % (NAVY, LINE))
    b.append('<path d="M150,500 L160,330 L260,330 L270,500 Z" fill="%s" opacity="0.5"/>' % INK)
    for y in (250, 300, 350):
        b.append('<circle cx="206" cy="%d" r="6" fill="%s"/>' % (y, GOLD))
    b.append('<ellipse cx="160" cy="508" rx="30" ry="12" fill="%s" %s/>' % (INK, LINE))
    b.append('<ellipse cx="256" cy="508" rx="30" ry="12" fill="%s" %s/>' % (INK, LINE))
    if pose == "hold":   # arms forward, holding the kite out (the kite is its own layer)
        b.append(limb([(160, 200), (110, 260), (60, 250)], 24, NAVY))
        b.append('<circle cx="56" cy="250" r="13" fill="%s" %s/>' % (CREAM, LINE))
    else:   # one hand on the lantern pole
        # the lantern's glow stays inside the drawing, so it has no edge on screen
        b.append('<path d="M84,40 L84,510" stroke="%s" stroke-width="8" stroke-linecap="round"/>' % INK)
        b.append(lantern(84, 80, 1.2))
        b.append(limb([(160, 200), (124, 250), (90, 230)], 24, NAVY))
        b.append('<circle cx="86" cy="230" r="13" fill="%s" %s/>' % (CREAM, LINE))
    # head: long face, white knot of hair, a kind squint
    b.append('<ellipse cx="196" cy="116" rx="44" ry="52" fill="%s" %s/>' % ("#E9C9A6", LINE))
    b.append('<path d="M150,110 C146,56 196,40 232,70 C250,88 246,112 240,118 C230,90 200,80 176,92 C166,100 160,108 150,110 Z" fill="%s" %s/>' % (CREAM, LINE))
    b.append('<circle cx="236" cy="58" r="20" fill="%s" %s/>' % (CREAM, LINE))
    b.append('<path d="M160,112 q8,-6 16,0" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % INK)
    b.append('<path d="M164,144 q10,6 20,0" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % INK)
    b.append('<path d="M152,120 l-12,14 l12,4" fill="none" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % INK)
    b.append('<path d="M156,170 C190,190 232,184 252,166 L246,196 C220,210 180,210 152,196 Z" fill="%s" %s/>' % (TEAL, LINE))   # scarf
    save("tamsin_%s.svg" % pose, 340, 520, "\n".join(b))

def c_hands():
    """Close: Tamsin's hands hold Comet out to Wren; the tear shows."""
    w, h = 1600, 900   # wider and taller than any screen shape it is seen on
    defs = rgrad("glow", [(0, GOLD, 1), (0.3, ROSE, 1), (0.8, VIOLET, 1), (1, NAVY, 1)], 970, 350, 900)
    b = ['<rect width="%d" height="%d" fill="url(#glow)"/>' % (w, h), '<g transform="translate(350 130)">']
    b.append(kite(470, 300, -12, 1.25))
    for x, rot in ((250, -20), (690, 20)):
        b.append('<g transform="translate(%d 470) rotate(%d)">' % (x, rot))
        b.append('<path d="M-70,330 L-40,20 C-30,-10 30,-10 40,20 L70,330 Z" fill="%s" %s/>' % (NAVY, LINE))
        b.append('<ellipse cx="0" cy="0" rx="40" ry="30" fill="%s" %s/>' % ("#E9C9A6", LINE))
        b.append('</g>')
    b.append('</g>')
    save("c_hands.svg", w, h, "\n".join(b), defs)

def c_mend():
    """Close: the red scarf tied over the tear, Wren's hands at the knot."""
    w, h = 1600, 900
    defs = rgrad("glow", [(0, GOLD, 1), (0.35, ROSE, 1), (1, VIOLET, 1)], 650, 330, 1000)
    b = ['<rect width="%d" height="%d" fill="url(#glow)"/>' % (w, h), '<g transform="translate(350 130)">']
    b.append(kite(450, 300, 8, 1.25, patched=True))
    for x in (430, 620):
        b.append('<circle cx="%d" cy="%d" r="26" fill="%s" %s/>' % (x, 380, CREAM, LINE))
        b.append(limb([(x + 40 * (1 if x > 500 else -1), 780), (x, 400)], 34, GOLD))
    b.append('</g>')
    save("c_mend.svg", w, h, "\n".join(b), defs)

def gulls():
    """A single gull: perched (wings folded) and flying (wings up)."""
    body = '<ellipse cx="100" cy="110" rx="42" ry="22" fill="%s" %s/>' % (CREAM, LINE)
    head = '<circle cx="140" cy="88" r="16" fill="%s" %s/><path d="M154,88 l18,4 l-18,4 Z" fill="%s" %s/><circle cx="144" cy="84" r="3" fill="%s"/>' % (
        CREAM, LINE, GOLD, LINE, INK)
    tail = '<path d="M62,106 L30,96 L40,120 Z" fill="%s" %s/>' % ("#9AA0B8", LINE)
    sit = tail + body + head + '<path d="M70,104 C96,92 120,98 130,112 C110,120 86,120 70,104 Z" fill="%s" %s/>' % ("#9AA0B8", LINE)
    sit += '<path d="M92,130 l-4,22 M110,130 l4,22" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % GOLD
    fly = tail + body + head + '<path d="M84,104 C70,60 40,30 8,22 C40,54 56,90 70,110 Z M112,100 C120,60 150,30 188,26 C160,56 140,90 124,110 Z" fill="%s" %s/>' % ("#9AA0B8", LINE)
    save("gull_sit.svg", 200, 160, sit)
    save("gull_fly.svg", 200, 160, fly)

def d_sky():
    """Dawn: pale violet to rose to gold, a thin moon going."""
    w, h = 800, 460
    defs = grad("g", [(0, VIOLET, 1), (0.45, ROSE, 1), (0.75, GOLD, 1), (1, CREAM, 1)], box=(800, 460))
    body = '<rect width="%d" height="%d" fill="url(#g)"/>' % (w, h)
    body += '<circle cx="640" cy="80" r="14" fill="%s" opacity="0.7"/>' % CREAM
    save("d_sky.svg", w, h, body, defs)

def d_kite():
    """Comet, mended, flying high in the morning (tail streaming)."""
    save("d_kite.svg", 300, 520, kite(150, 170, 10, 0.95, patched=True))

def d_prow():
    """The bow of the ship at dawn, side on: the deck Wren stands on, the rail behind her, the stem rising to
    the bowsprit on the right; nothing above the rail, so the dawn sky and the sea show there. 2000 x 700,
    the deck's surface 150 from the top."""
    w, h = 2000, 700
    deck, hull = "#5A3A4E", NAVY
    b = []
    # the hull: along the deck to the bow, up the stem and down into the water
    b.append('<path d="M0,150 L1560,150 C1660,150 1730,120 1790,70 L1830,96 C1790,300 1720,520 1640,700 L0,700 Z" '
             'fill="%s" %s/>' % (hull, LINE))
    for y in range(260, 700, 70):
        b.append('<path d="M0,%d L%g,%d" stroke="%s" stroke-width="4" opacity="0.5"/>' % (y, 1740 - (y - 260) * 0.2, y, INK))
    b.append('<path d="M0,212 L1700,212" stroke="%s" stroke-width="6" opacity="0.9"/>' % GOLD)   # the gilt strake
    # the deck, seen a little from above, its planks running to the bow
    b.append('<path d="M0,150 L1560,150 C1620,150 1670,140 1700,128 L1700,200 L0,200 Z" fill="%s" %s/>' % (deck, LINE))
    for x in range(40, 1700, 120):
        b.append('<path d="M%d,152 L%d,198" stroke="%s" stroke-width="3" opacity="0.45"/>' % (x + 10, x, INK))
    # the far rail behind her: posts and the top rail, rising with the sheer to the bow
    b.append('<path d="M0,52 L1560,52 C1640,52 1720,30 1790,-4" fill="none" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % INK)
    for x in range(30, 1620, 110):
        top = 52 if x < 1560 else 52 - (x - 1560) * 0.3
        b.append('<rect x="%d" y="%g" width="12" height="%g" fill="%s"/>' % (x, top, 150 - top, INK))
    # the bowsprit and a coil of rope on the deck
    b.append('<path d="M1780,80 L1990,8" stroke="%s" stroke-width="18" stroke-linecap="round"/>' % INK)
    b.append('<ellipse cx="1260" cy="168" rx="70" ry="22" fill="%s" %s/>' % (CREAM, LINE))
    b.append('<ellipse cx="1260" cy="166" rx="40" ry="11" fill="none" stroke="%s" stroke-width="3" opacity="0.7"/>' % INK)
    b.append(lantern(420, 134, 1.3))   # standing on the deck
    save("d_prow.svg", w, h, "\n".join(b))

def d_line():
    """The kite's line: 1000 long, sagging a little below the straight way between its ends (the layer is
    turned and stretched to run from Wren's hand to the kite)."""
    save("d_line.svg", 1000, 40, '<path d="M0,8 Q500,30 1000,8" fill="none" stroke="%s" stroke-width="3" '
                                  'stroke-linecap="round"/>' % INK)

def c_wren_climb():
    # Wren on the ladder: the reaching pose, seen from behind the ladder's rungs
    save("c_wren_climb.svg", 320, 380, wren("reach"))

def c_wren_deck():
    save("c_wren_deck.svg", 320, 380, wren("lean"))

def c_wren_fly():
    # the kite line is its own layer, from her hand to the kite (d_line)
    body = wren("run", string=False)
    save("c_wren_fly.svg", 320, 380, body)

def c_boat():
    """The little boat with Wren rowing, seen side on."""
    w, h = 520, 320
    b = ['<circle cx="360" cy="120" r="110" fill="%s" opacity="0.18"/>' % GOLD]
    b.append('<path d="M30,210 L490,210 C470,270 420,300 350,302 L170,302 C100,298 50,262 30,210 Z" fill="%s" %s/>' % (RED, LINE))
    b.append('<path d="M50,234 L476,234" stroke="%s" stroke-width="3" opacity="0.7"/>' % CREAM)
    b.append('<path d="M360,210 L360,60" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % INK)
    b.append(lantern(360, 90, 1.2))
    b.append('<path d="M200,210 C196,160 210,130 232,120 C254,130 266,160 262,210 Z" fill="%s" %s/>' % (GOLD, LINE))
    b.append('<circle cx="238" cy="100" r="24" fill="%s" %s/>' % (CREAM, LINE))
    b.append('<path d="M214,100 C212,70 250,64 262,90 C250,84 236,86 226,104 Z" fill="%s" %s/>' % (INK, LINE))
    b.append('<path d="M222,124 C190,118 170,128 150,118 C166,138 196,140 226,136 Z" fill="%s" %s/>' % (RED, LINE))
    b.append('<path d="M250,160 L150,150 L60,270" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>' % INK)
    save("c_boat.svg", w, h, "\n".join(b))

ALL = [c_hull, c_deck, c_lines, lambda: tamsin("pole"), lambda: tamsin("hold"), c_hands, c_mend, gulls, d_sky,
       d_kite, d_prow, d_line, c_wren_climb, c_wren_deck, c_wren_fly, c_boat]
if __name__ == "__main__":
    for f in ALL:
        f()
