#!/usr/bin/env python3
"""Draws the chapter's pictures as SVG into content/art/src (hand-placed shapes; seeded scatter for grass, stars and
glints). Run: python3 content/tools/draw_art.py content/art/src, then content/tools/build_scene.py."""
import math, os, random, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from painted import BEAM_EACH, BEAM_INNER, BEAM_PEAK, BEAM_WEDGES  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else "."
INK, NAVY, VIOLET, ROSE, GOLD, CREAM, TEAL, RED = ("#1E1B2E", "#2B3A67", "#6A4C93", "#E8736C",
                                                  "#F4B942", "#F6E7CB", "#3E8E7E", "#C8323C")
LINE = 'stroke="%s" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"' % INK

def save(name, w, h, body, defs=""):
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h))
    if defs:
        svg += "<defs>\n%s\n</defs>\n" % defs
    svg += body + "\n</svg>\n"
    with open(os.path.join(OUT, name), "w") as f:
        f.write(svg)

def grad(gid, stops, x1=0, y1=0, x2=0, y2=1, box=(1, 1)):
    """Linear gradient in user space; the coordinates are fractions of `box` (the layer's size)."""
    s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, c, a) for o, c, a in stops)
    return ('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>'
            % (gid, x1 * box[0], y1 * box[1], x2 * box[0], y2 * box[1], s))

def rgrad(gid, stops, cx, cy, r):
    s = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % (o, c, a) for o, c, a in stops)
    return ('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%g" cy="%g" r="%g" fx="%g" fy="%g">%s</radialGradient>'
            % (gid, cx, cy, r, cx, cy, s))

def ridge(w, base, pts, color, opacity=1.0, h=None):
    """A filled skyline: pts are (x, y) along the top edge, closed down to `base`."""
    d = "M0,%g " % base + " ".join("L%g,%g" % p for p in pts) + " L%g,%g Z" % (w, base)
    return '<path d="%s" fill="%s" opacity="%g"/>' % (d, color, opacity)

def smooth_ridge(w, base, ys, color, opacity=1.0):
    """Rounded hills through evenly spaced heights (quadratic joins)."""
    n = len(ys) - 1
    step = w / n
    d = "M0,%g L0,%g " % (base, ys[0])
    for i in range(n):
        x0, x1 = i * step, (i + 1) * step
        d += "Q%g,%g %g,%g " % (x0 + step / 2, min(ys[i], ys[i + 1]) - 18, x1, ys[i + 1])
    d += "L%g,%g Z" % (w, base)
    return '<path d="%s" fill="%s" opacity="%g"/>' % (d, color, opacity)

def cloud(cx, cy, s, color, opacity=1.0):
    """A flat cumulus: a row of circles on a flat base."""
    parts = []
    for dx, dy, r in [(-60, 0, 28), (-28, -16, 36), (12, -26, 44), (52, -10, 34), (80, 4, 24)]:
        parts.append('<circle cx="%g" cy="%g" r="%g"/>' % (cx + dx * s, cy + dy * s, r * s))
    parts.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g"/>' % (cx - 88 * s, cy - 2 * s, 192 * s, 30 * s, 15 * s))
    return '<g fill="%s" opacity="%g">%s</g>' % (color, opacity, "".join(parts))

def streak(x, y, w, h, color, opacity):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" opacity="%g"/>' % (x, y, w, h, h / 2, color, opacity)

# ---------------------------------------------------------------- Wren, a small puppet
def limb(pts, width, color):
    d = "M%g,%g " % pts[0] + " ".join("L%g,%g" % p for p in pts[1:])
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>'
            % (d, INK, width + 8, d, color, width))

def wren(pose, string=True):
    """Wren in a 320 x 380 box, facing right. Returns the SVG body. Without `string`, the spool has no line
    drawn from it (a layer of its own draws the line to the kite)."""
    # Pose table: lean of the body (degrees, + leans forward), arms and legs as joint lists.
    P = {
        "run":   dict(lean=14, front=[(190, 140), (228, 110), (258, 72)], back=[(160, 144), (130, 180), (108, 204)],
                      legF=[(188, 248), (222, 294), (246, 336)], legB=[(146, 248), (118, 292), (82, 316)],
                      spool=(260, 68), string=[(260, 68), (320, 0)], scarf=1.0, head=(172, 82)),
        "lean":  dict(lean=-16, front=[(186, 142), (226, 122), (256, 96)], back=[(166, 146), (204, 130), (248, 104)],
                      legF=[(182, 248), (220, 290), (250, 340)], legB=[(150, 248), (140, 296), (128, 342)],
                      spool=(254, 98), string=[(254, 98), (320, 10)], scarf=1.6, head=(158, 84)),
        "reach": dict(lean=4, front=[(188, 138), (214, 96), (232, 40)], back=[(160, 144), (142, 190), (138, 226)],
                      legF=[(178, 248), (196, 296), (206, 342)], legB=[(154, 248), (138, 296), (124, 342)],
                      spool=None, string=None, scarf=1.2, head=(170, 84)),
    }[pose]
    lean = P["lean"]
    hx, hy = P["head"]
    s = []
    # scarf tail streams back in the wind
    k = P["scarf"]
    s.append('<path d="M150,124 C%g,%g %g,%g %g,%g C%g,%g %g,%g 152,140 Z" fill="%s" %s/>' % (
        120, 116 - 6 * k, 96 - 10 * k, 132 - 8 * k, 54 - 12 * k, 118 - 10 * k,
        80 - 6 * k, 146, 118, 150, RED, LINE))
    s.append(limb(P["back"], 22, "#D99A2B"))           # far sleeve, a shade darker
    s.append(limb(P["legB"], 16, INK))
    s.append('<ellipse cx="%g" cy="%g" rx="17" ry="10" fill="%s" %s/>' % (P["legB"][-1][0] - 2, P["legB"][-1][1] + 4, RED, LINE))
    s.append(limb(P["legF"], 16, INK))
    s.append('<ellipse cx="%g" cy="%g" rx="17" ry="10" fill="%s" %s/>' % (P["legF"][-1][0] + 4, P["legF"][-1][1] + 4, RED, LINE))
    # raincoat, leaning about the hips
    s.append('<g transform="rotate(%g 166 250)">' % lean)
    s.append('<path d="M148,120 L188,120 C202,160 214,206 226,250 L108,254 C118,206 132,160 148,120 Z" fill="%s" %s/>' % (GOLD, LINE))
    s.append('<path d="M168,128 L166,246" stroke="%s" stroke-width="3" opacity="0.55"/>' % INK)
    for by in (150, 180, 210):
        s.append('<circle cx="%g" cy="%g" r="4" fill="%s"/>' % (176, by, INK))
    s.append('<path d="M150,118 C162,130 180,130 192,118 L194,134 C180,144 160,144 148,134 Z" fill="%s" %s/>' % (RED, LINE))
    s.append('</g>')
    s.append(limb(P["front"], 22, GOLD))
    fx, fy = P["front"][-1]
    s.append('<circle cx="%g" cy="%g" r="11" fill="%s" %s/>' % (fx, fy, CREAM, LINE))
    if P["spool"]:
        sx, sy = P["spool"]
        s.append('<rect x="%g" y="%g" width="22" height="14" rx="4" fill="%s" %s/>' % (sx - 11, sy - 7, ROSE, LINE))
    if P["string"] and string:
        (ax, ay), (bx, by) = P["string"]
        s.append('<path d="M%g,%g L%g,%g" stroke="%s" stroke-width="2.5"/>' % (ax, ay, bx, by, INK))
    # head with a bob of hair; the shift follows the body lean
    shift = math.sin(math.radians(lean)) * 60
    s.append('<g transform="translate(%g 0)">' % shift)
    s.append('<circle cx="%g" cy="%g" r="38" fill="%s" %s/>' % (hx, hy, CREAM, LINE))
    s.append('<path d="M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" fill="%s" %s/>' % (
        hx - 40, hy + 16, hx - 50, hy - 30, hx - 10, hy - 56, hx + 34, hy - 28,
        hx + 40, hy - 20, hx + 40, hy - 10, hx + 30, hy - 12,
        hx + 10, hy - 22, hx - 6, hy - 8, hx - 14, hy + 10,
        hx - 20, hy + 26, hx - 30, hy + 34, hx - 40, hy + 16, INK, LINE))
    s.append('<circle cx="%g" cy="%g" r="4.5" fill="%s"/>' % (hx + 18, hy - 2, INK))
    s.append('<circle cx="%g" cy="%g" r="8" fill="%s" opacity="0.55"/>' % (hx + 14, hy + 16, ROSE))
    mouth = {"run": "M%g,%g q6,5 12,0", "lean": "M%g,%g q6,-3 12,0", "reach": "M%g,%g q5,6 10,0"}[pose]
    s.append('<path d="%s" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (mouth % (hx + 18, hy + 20), INK))
    s.append('</g>')
    return "\n".join(s)

# ---------------------------------------------------------------- world 1: the harbour at dusk
def h_sky():
    w, h = 800, 460
    defs = grad("g", [(0, VIOLET, 1), (0.35, ROSE, 1), (0.55, GOLD, 1), (0.64, CREAM, 1), (1, CREAM, 1)], box=(800, 460))
    defs += rgrad("glow", [(0, CREAM, 0.9), (0.35, GOLD, 0.55), (1, GOLD, 0)], 470, 270, 160)
    body = '<rect width="%d" height="%d" fill="url(#g)"/>' % (w, h)
    body += '<circle cx="470" cy="270" r="160" fill="url(#glow)"/>'
    save("h_sky.svg", w, h, body, defs)

def h_sun():
    save("h_sun.svg", 80, 80, '<circle cx="40" cy="40" r="30" fill="%s"/>' % CREAM)

def h_clouds():
    w, h = 1600, 360
    r = random.Random(3)
    body = []
    for i in range(16):
        y = 40 + r.random() * 260
        c = [VIOLET, ROSE, CREAM][i % 3] if y < 200 else [ROSE, CREAM][i % 2]
        ww = 180 + r.random() * 420
        body.append(streak(r.random() * (w - ww), y, ww, 8 + r.random() * 14, c, 0.35 + r.random() * 0.4))
    save("h_clouds.svg", w, h, "\n".join(body))

def h_hills():
    w, h = 1600, 200
    body = smooth_ridge(w, h, [120, 80, 104, 64, 110, 150, 186, 200, 200, 200, 200], VIOLET, 0.45)
    body += smooth_ridge(w, h, [170, 140, 152, 132, 160, 186, 200, 200, 200, 200, 200], VIOLET, 0.75)
    save("h_hills.svg", w, h, body)

def h_sea():
    w, h = 1800, 340
    defs = grad("g", [(0, ROSE, 1), (0.25, VIOLET, 1), (1, NAVY, 1)], box=(1800, 340))
    r = random.Random(5)
    body = ['<rect width="%d" height="%d" fill="url(#g)"/>' % (w, h)]
    for i in range(60):   # sun glints gather in a column under the sun
        y = 6 + (i / 60) ** 1.6 * (h - 20)
        spread = 30 + y * 0.9
        x = 1040 + (r.random() - 0.5) * 2 * spread
        ww = 20 + r.random() * (40 + y * 0.3)
        body.append(streak(x - ww / 2, y, ww, 2 + y * 0.02, [CREAM, GOLD][i % 2], 0.5 + r.random() * 0.4))
    for i in range(40):   # the swell elsewhere
        y = 30 + r.random() * (h - 40)
        ww = 40 + r.random() * 120
        body.append(streak(r.random() * w, y, ww, 2 + y * 0.015, VIOLET if y < 120 else INK, 0.35))
    save("h_sea.svg", w, h, "\n".join(body), defs)

def lighthouse(x, base, s, night=False):
    """Tower with red bands, gallery and lamp room. x = centre, base = ground line; s = scale."""
    out = ['<g transform="translate(%g %g) scale(%g)">' % (x, base, s)]
    wall, band = (CREAM, RED) if not night else ("#8C93B8", "#7A2A45")
    out.append('<path d="M-34,0 L-24,-220 L24,-220 L34,0 Z" fill="%s" %s/>' % (wall, LINE))
    for y0, y1 in ((-40, -80), (-120, -160)):
        t0, t1 = (34 - 10 * (-y0) / 220.0), (34 - 10 * (-y1) / 220.0)
        out.append('<path d="M%g,%g L%g,%g L%g,%g L%g,%g Z" fill="%s" %s/>' % (-t0, y0, -t1, y1, t1, y1, t0, y0, band, LINE))
    out.append('<rect x="-18" y="-200" width="10" height="16" rx="2" fill="%s"/>' % INK)
    out.append('<rect x="-36" y="-232" width="72" height="12" fill="%s" %s/>' % (INK, LINE))
    lamp = GOLD if not night else CREAM
    out.append('<rect x="-18" y="-262" width="36" height="30" fill="%s" %s/>' % (lamp, LINE))
    out.append('<path d="M-6,-262 L-6,-232 M6,-262 L6,-232" stroke="%s" stroke-width="3"/>' % INK)
    out.append('<path d="M-26,-262 L0,-286 L26,-262 Z" fill="%s" %s/>' % (RED if not night else "#7A2A45", LINE))
    out.append('<circle cx="0" cy="-290" r="5" fill="%s"/>' % INK)
    out.append('</g>')
    return "\n".join(out)

def headland(night=False):
    rock, rock2, grass = (VIOLET, INK, TEAL) if not night else (NAVY, INK, "#25404F")
    b = []
    b.append('<path d="M0,620 L40,470 C90,420 150,380 230,360 L520,330 C600,326 660,350 700,420 C730,480 750,560 760,620 Z" fill="%s"/>' % rock)
    b.append('<path d="M40,470 C90,520 120,560 150,620 L0,620 Z" fill="%s" opacity="0.6"/>' % rock2)
    b.append('<path d="M120,560 C170,470 230,430 300,420 C260,470 230,540 220,620 L150,620 Z" fill="%s" opacity="0.45"/>' % rock2)
    b.append('<path d="M40,470 C90,420 150,380 230,360 L520,330 C600,326 660,350 700,420 L690,436 C650,372 600,350 520,356 '
             'L240,384 C160,400 100,440 52,490 Z" fill="%s"/>' % grass)
    return "\n".join(b)

def buildings(night=False):
    """The tower and the keeper's cottage, in headland coordinates shifted by (-400, -20)."""
    b = ['<g transform="translate(-400 -20)">']
    wall = CREAM if not night else "#8C93B8"
    b.append('<path d="M560,338 L560,290 L600,262 L640,290 L640,338 Z" fill="%s" %s/>' % (wall, LINE))
    b.append('<path d="M552,294 L600,254 L648,294" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>' % (RED if not night else "#7A2A45"))
    b.append('<rect x="588" y="300" width="20" height="20" fill="%s" %s/>' % (GOLD, LINE))
    b.append(lighthouse(470, 340, 1.0, night))
    b.append('</g>')
    return "\n".join(b)

def h_headland():
    save("h_headland.svg", 760, 620, headland(False))
    save("h_lighthouse.svg", 260, 330, buildings(False))

def house(x, base, w, h, roof, wall, lit):
    s = ['<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x, base - h, w, h, wall)]
    s.append('<path d="M%g,%g L%g,%g L%g,%g Z" fill="%s"/>' % (x - 8, base - h, x + w / 2, base - h - w * 0.45, x + w + 8, base - h, roof))
    for i, (wx, wy) in enumerate(lit):
        s.append('<rect x="%g" y="%g" width="12" height="16" fill="%s"/>' % (x + wx, base - h + wy, GOLD))
    return "".join(s)

def h_town():
    w, h = 1800, 380
    r = random.Random(11)
    b = []
    b.append('<path d="M0,380 L0,250 L980,270 L1000,380 Z" fill="%s"/>' % NAVY)
    x = 0
    while x < 860:
        ww = 60 + r.random() * 60
        hh = 70 + r.random() * 90
        base = 290 + r.random() * 30
        lit = [(12 + r.random() * (ww - 40), 20 + r.random() * (hh - 50)) for _ in range(r.randint(0, 2))]
        b.append(house(x, base, ww, hh, [INK, VIOLET, RED][r.randint(0, 2)] if r.random() < 0.8 else INK,
                       [NAVY, VIOLET][r.randint(0, 1)], lit))
        if r.random() < 0.4:
            b.append('<rect x="%g" y="%g" width="10" height="26" fill="%s"/>' % (x + ww * 0.7, base - hh - 30, INK))
        x += ww + 4
    b.append('<rect x="0" y="300" width="%d" height="80" fill="%s"/>' % (w, INK))    # harbour wall and quay road
    for bx in range(940, w, 170):   # bollards along the road
        b.append('<rect x="%d" y="288" width="14" height="16" rx="4" fill="%s"/>' % (bx, INK))
    save("h_town.svg", w, h, "\n".join(b))

def h_boats():
    """The moored boats in front of the harbour wall, in town coordinates shifted by (0, -120)."""
    b = []
    for mx in (120, 330, 520, 760):
        b.append('<path d="M%g,190 L%g,30" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (mx, mx + 4, INK))
        b.append('<path d="M%g,40 L%g,172 L%g,172 Z" fill="%s" %s/>' % (mx + 8, mx + 8, mx + 72, CREAM, LINE))
        b.append('<path d="M%g,176 L%g,176 L%g,196 L%g,196 Z" fill="%s" %s/>' % (mx - 40, mx + 86, mx + 70, mx - 26, RED, LINE))
    save("h_boats.svg", 900, 200, "\n".join(b))

def grass(w, h, seed, dark=INK, light=TEAL, flowers=True, ground=True):
    r = random.Random(seed)
    b = []
    if ground:
        b.append('<path d="M0,%g Q%g,%g %g,%g L%g,%g L0,%g Z" fill="%s"/>' % (h * 0.78, w * 0.5, h * 0.62, w, h * 0.8, w, h, h, dark))
    for i in range(int(w / 9)):
        x = r.random() * w
        top = h * (0.15 + r.random() * 0.55)
        lean = (r.random() - 0.3) * 40
        b.append('<path d="M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" fill="%s"/>' % (
            x - 7, h * 0.9, x + lean * 0.3, (top + h) / 2, x + lean, top, x + lean * 0.3 + 4, (top + h) / 2, x + 7, h * 0.9,
            dark if r.random() < 0.7 else light))
    if flowers:
        for i in range(14):
            x, y = r.random() * w, h * (0.55 + r.random() * 0.3)
            b.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x, y, 4 + r.random() * 3, [GOLD, CREAM, ROSE][i % 3]))
    return "\n".join(b)

def h_grass():
    # blades in the top 220 pixels; the ground below runs on so that a taller panel never sees its lower edge
    save("h_grass.svg", 1800, 300, grass(1800, 220, 2) + '<rect x="0" y="200" width="1800" height="100" fill="%s"/>' % INK)

# ---------------------------------------------------------------- world 2: the hilltop
def k_hill():
    w, h = 1700, 560
    b = ['<path d="M0,560 L0,190 C300,120 700,70 1000,90 C1300,110 1550,170 1700,230 L1700,560 Z" fill="%s"/>' % TEAL]
    b.append('<path d="M0,560 L0,260 C380,190 800,170 1200,210 C1450,236 1600,280 1700,320 L1700,560 Z" fill="%s" opacity="0.35"/>' % INK)
    r = random.Random(8)
    for i in range(70):
        x = r.random() * w
        y = 120 + r.random() * 280
        if y < 100 + abs(x - 1000) * 0.1:
            continue
        b.append('<path d="M%g,%g l6,-16 l6,16" fill="none" stroke="%s" stroke-width="3" stroke-linecap="round" opacity="0.5"/>' % (x, y, INK))
    save("k_hill.svg", w, h, "\n".join(b))

def k_fence():
    w, h = 1500, 300
    b = []
    posts = [(40, 90), (230, 70), (420, 60), (610, 66), (800, 84), (990, 96), (1180, 104), (1370, 110)]
    for x, top in posts:
        b.append('<path d="M%g,%g L%g,%g L%g,%g L%g,%g Z" fill="%s" %s/>' % (x - 12, h, x - 10, top, x + 10, top - 6, x + 12, h, NAVY, LINE))
    for dy in (20, 90):
        d = "M0,%g " % (posts[0][1] + dy + 6) + " ".join("Q%g,%g %g,%g" % ((a[0] + b2[0]) / 2, max(a[1], b2[1]) + dy + 26, b2[0], b2[1] + dy)
                                                    for a, b2 in zip(posts, posts[1:]))
        b.append('<path d="%s" fill="none" stroke="%s" stroke-width="4"/>' % (d, INK))
    b.append(grass(w, 120, 13, flowers=False, ground=False).replace('<path', '<path transform="translate(0 180)"'))
    save("k_fence.svg", w, h, "\n".join(b))

def wrens():
    save("wren_run.svg", 320, 380, wren("run"))
    save("wren_lean.svg", 320, 380, wren("lean"))
    body = wren("reach")
    body += '<path d="M232,40 C250,60 236,90 256,110 C272,126 262,150 280,170" fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % INK
    save("wren_reach.svg", 320, 380, body)
    save("wren_run_far.svg", 320, 380, wren("run"))
    save("wren_reach_far.svg", 320, 380, body)

# ---------------------------------------------------------------- world 3: the sky over the sea
def s_sky():
    w, h = 700, 500
    defs = grad("g", [(0, NAVY, 1), (0.3, VIOLET, 1), (0.7, ROSE, 1), (1, GOLD, 1)], box=(700, 500))
    save("s_sky.svg", w, h, '<rect width="%d" height="%d" fill="url(#g)"/>' % (w, h), defs)

def s_cloud(name, color):
    save(name, 400, 200, cloud(190, 142, 1.8, VIOLET) + cloud(190, 130, 1.8, color))

def s_clouds():
    w, h = 1400, 1200
    r = random.Random(21)
    b = []
    for i in range(9):
        cx, cy = 100 + r.random() * 1200, 100 + i * 120 + r.random() * 40
        s = 0.9 + r.random() * 1.2
        b.append(cloud(cx, cy + 10 * s, s, VIOLET, 1.0))
        b.append(cloud(cx, cy, s, [CREAM, ROSE][i % 2], 1.0))
    save("s_clouds.svg", w, h, "\n".join(b))

def s_kite():
    w, h = 260, 480
    b = []
    b.append('<path d="M130,12 L218,116 L130,250 L42,116 Z" fill="%s" %s/>' % (RED, LINE))
    b.append('<path d="M130,12 L130,250 M42,116 L218,116" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % INK)
    b.append('<path d="M130,12 L218,116 L130,116 Z" fill="%s" opacity="0.25"/>' % CREAM)
    b.append('<path d="M130,116 L130,250 L42,116 Z" fill="%s" opacity="0.18"/>' % INK)
    b.append('<path d="M130,250 C160,290 100,320 130,360 C160,400 110,430 130,470" fill="none" stroke="%s" stroke-width="3"/>' % INK)
    for y, x in ((300, 126), (360, 130), (420, 124)):
        b.append('<path d="M%g,%g l-18,-10 l0,20 Z M%g,%g l18,-10 l0,20 Z" fill="%s" %s/>' % (x, y, x, y, CREAM, LINE))
    save("s_kite.svg", w, h, "\n".join(b))

def s_gulls():
    w, h = 440, 240
    r = random.Random(4)
    b = []
    for i in range(7):
        x, y, s = 30 + r.random() * 360, 30 + r.random() * 180, 0.6 + r.random() * 0.8
        b.append('<path d="M%g,%g q%g,%g %g,%g q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>' % (
            x, y, 14 * s, -14 * s, 28 * s, 0, 14 * s, -14 * s, 28 * s, 0, INK, 3 + s * 1.5))
    save("s_gulls.svg", w, h, "\n".join(b))

def s_sun():
    w, h = 900, 900
    defs = rgrad("glow", [(0, CREAM, 1), (0.36, GOLD, 1), (0.42, GOLD, 0.6), (1, ROSE, 0)], 450, 450, 450)
    save("s_sun.svg", w, h, '<circle cx="450" cy="450" r="450" fill="url(#glow)"/><circle cx="450" cy="450" r="150" fill="%s"/>' % CREAM, defs)

def s_sea():
    w, h = 1800, 600
    defs = grad("g", [(0, GOLD, 1), (0.08, ROSE, 1), (0.25, VIOLET, 1), (0.6, NAVY, 1), (1, NAVY, 1)], box=(1800, 600))
    r = random.Random(7)
    b = ['<rect width="%d" height="%d" fill="url(#g)"/>' % (w, h)]
    for i in range(80):
        y = 4 + (r.random() ** 1.5) * (h - 10)
        ww = 30 + r.random() * 160
        near = abs(r.gauss(900, 200 + y))
        b.append(streak(r.gauss(900, 120 + y * 1.2) - ww / 2, y, ww, 2 + y * 0.02,
                        [CREAM, GOLD, VIOLET][i % 3] if y < 200 else [ROSE, INK][i % 2], 0.55))
    save("s_sea.svg", w, h, "\n".join(b), defs)

# ---------------------------------------------------------------- world 4: the cliff path
def p_cliff():
    w, h = 1500, 560
    b = []
    b.append('<path d="M0,0 C200,20 380,90 520,190 C660,290 760,380 980,430 C1160,470 1340,480 1500,490 L1500,560 L0,560 Z" fill="%s"/>' % TEAL)
    b.append('<path d="M0,120 C200,130 380,190 520,270 C680,360 800,440 1000,480 C1200,516 1360,520 1500,524 L1500,560 L0,560 Z" fill="%s" opacity="0.4"/>' % INK)
    # the path: a cream ribbon winding down the slope
    b.append('<path d="M60,40 C260,70 420,150 540,240 C650,322 760,400 940,450 C1080,488 1240,500 1500,506" fill="none" stroke="%s" stroke-width="34" stroke-linecap="round" opacity="0.95"/>' % CREAM)
    b.append('<path d="M60,40 C260,70 420,150 540,240 C650,322 760,400 940,450 C1080,488 1240,500 1500,506" fill="none" stroke="%s" stroke-width="4" stroke-dasharray="2 26" stroke-linecap="round" opacity="0.6"/>' % VIOLET)
    r = random.Random(31)
    for i in range(26):   # boulders along the slope
        x = r.random() * w
        y = 60 + x * 0.3 + r.random() * 180
        if y > 540:
            continue
        rx = 14 + r.random() * 30
        b.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' % (x, y, rx, rx * 0.6, [VIOLET, INK][i % 2]))
    save("p_cliff.svg", w, h, "\n".join(b))

def p_rocks():
    w, h = 2600, 420
    b = ['<rect x="0" y="%d" width="%d" height="120" fill="%s"/>' % (h - 120, w, INK)]
    r = random.Random(17)
    x = -40
    while x < w:
        ww = 120 + r.random() * 200
        hh = 80 + r.random() * 160
        b.append('<path d="M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z" fill="%s"/>' % (
            x, h, x + ww * 0.15, h - hh * 0.7, x + ww * 0.45, h - hh, x + ww * 0.8, h - hh * 0.8, x + ww, h, INK))
        b.append('<path d="M%g,%g L%g,%g L%g,%g Z" fill="%s" opacity="0.7"/>' % (
            x + ww * 0.15, h - hh * 0.7, x + ww * 0.45, h - hh, x + ww * 0.35, h, VIOLET))
        x += ww * 0.8
    # a flat ledge at the far end, where Wren stops
    b.append('<path d="M1180,%d L1200,150 L1260,128 L1420,124 L1470,140 L1500,%d Z" fill="%s"/>' % (h, h, INK))
    b.append('<path d="M1200,150 L1260,128 L1420,124 L1440,134 L1260,142 Z" fill="%s" opacity="0.8"/>' % VIOLET)
    save("p_rocks.svg", w, h, "\n".join(b))

# ---------------------------------------------------------------- world 5: night
def n_sky():
    w, h = 800, 500
    defs = grad("g", [(0, INK, 1), (0.6, NAVY, 1), (0.9, VIOLET, 1), (1, VIOLET, 1)], box=(800, 500))
    r = random.Random(41)
    b = ['<rect width="%d" height="%d" fill="url(#g)"/>' % (w, h)]
    for i in range(160):
        x, y = r.random() * w, (r.random() ** 1.4) * h * 0.85
        b.append('<circle cx="%.1f" cy="%.1f" r="%.2f" fill="%s" opacity="%.2f"/>' % (x, y, 0.5 + r.random() * 1.2, CREAM, 0.4 + r.random() * 0.6))
    save("n_sky.svg", w, h, "\n".join(b), defs)

def crescent(cx, cy, r, bx, by, br):
    """The part of circle (cx, cy, r) outside circle (bx, by, br), as one path of two arcs."""
    dx, dy = bx - cx, by - cy
    d = math.hypot(dx, dy)
    a = (r * r - br * br + d * d) / (2 * d)
    h = math.sqrt(r * r - a * a)
    mx, my = cx + a * dx / d, cy + a * dy / d
    p1 = (mx + h * dy / d, my - h * dx / d)
    p2 = (mx - h * dy / d, my + h * dx / d)
    return "M%.2f,%.2f A%g,%g 0 1 0 %.2f,%.2f A%g,%g 0 0 1 %.2f,%.2f Z" % (p1[0], p1[1], r, r, p2[0], p2[1], br, br, p1[0], p1[1])

def n_moon():
    w, h = 400, 400
    save("n_moon.svg", 130, 130, '<path d="%s" fill="%s"/>' % (crescent(65, 65, 58, 91, 51, 52), CREAM))
    defs = rgrad("glow", [(0, CREAM, 0.5), (0.3, CREAM, 0.18), (1, VIOLET, 0)], 200, 200, 200)
    save("n_glow.svg", w, h, '<circle cx="200" cy="200" r="200" fill="url(#glow)"/>', defs)

def n_star():
    """The first stars of the evening for the corner inset: one bright four-pointed star and a few faint ones."""
    w, h = 400, 300
    r = random.Random(47)
    defs = rgrad("glow", [(0, CREAM, 0.55), (0.35, GOLD, 0.15), (1, VIOLET, 0)], 200, 140, 110)
    b = ['<circle cx="200" cy="140" r="110" fill="url(#glow)"/>']
    b.append('<path d="M200,92 Q206,134 248,140 Q206,146 200,188 Q194,146 152,140 Q194,134 200,92 Z" fill="%s"/>' % CREAM)
    for i in range(9):
        x, y = 20 + r.random() * 360, 20 + r.random() * 260
        if abs(x - 200) < 70 and abs(y - 140) < 70:
            continue
        s = 3 + r.random() * 5
        b.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="%.2f"/>' % (x, y, s * 0.35, CREAM, 0.6 + r.random() * 0.4))
    save("n_star.svg", w, h, "\n".join(b), defs)

def n_sea():
    w, h = 1800, 380
    defs = grad("g", [(0, VIOLET, 1), (0.15, NAVY, 1), (1, INK, 1)], box=(1800, 380))
    r = random.Random(43)
    b = ['<rect width="%d" height="%d" fill="url(#g)"/>' % (w, h)]
    for i in range(90):
        y = 4 + (r.random() ** 1.3) * (h - 10)
        ww = 20 + r.random() * (40 + y * 0.5)
        b.append(streak(r.random() * w, y, ww, 1.5 + y * 0.015, [CREAM, VIOLET, NAVY][i % 3], 0.25 + 0.35 * (i % 3 == 0)))
    save("n_sea.svg", w, h, "\n".join(b), defs)

def n_headland():
    save("n_headland.svg", 760, 620, headland(True))
    save("n_lighthouse.svg", 260, 330, buildings(True))

def n_beam():
    w, h = 1600, 240
    defs = ""
    defs += grad("r", [(0, GOLD, 0), (1, CREAM, BEAM_PEAK)], 0, 0, 800, 0)
    defs += grad("q", [(0, CREAM, BEAM_PEAK), (1, GOLD, 0)], 800, 0, 1600, 0)
    # Feathered: nested wedges, each narrower and faint, so the beam's sides fade out instead of ending on
    # a hard edge. The stored picture is painted from the same numbers by painted.beam: rasterised, these
    # translucent wedges band.
    b = ""
    n = BEAM_WEDGES
    for i in range(n):
        f = 1.0 - (1 - BEAM_INNER) * i / (n - 1)  # the spread of this wedge, the outermost first
        a, c = 120 - 120 * f, 120 + 120 * f
        b += '<path d="M800,116 L1600,%g L1600,%g L800,124 Z" fill="url(#q)" opacity="%g"/>' % (a, c, BEAM_EACH)
        b += '<path d="M800,116 L0,%g L0,%g L800,124 Z" fill="url(#r)" opacity="%g"/>' % (a, c, BEAM_EACH)
    save("n_beam.svg", w, h, b, defs)

def n_ship():
    w, h = 700, 560
    b = []
    b.append('<path d="M60,440 L640,440 C620,490 580,520 520,530 L170,530 C120,520 80,490 60,440 Z" fill="%s" %s/>' % (NAVY, LINE))
    b.append('<path d="M90,470 L610,470" stroke="%s" stroke-width="3" opacity="0.6"/>' % VIOLET)
    for mx, top in ((230, 60), (430, 30)):
        b.append('<path d="M%g,440 L%g,%g" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % (mx, mx, top, INK))
        for y, span in ((top + 60, 110), (top + 170, 140), (top + 280, 160)):
            b.append('<path d="M%g,%g L%g,%g" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % (mx - span / 2, y, mx + span / 2, y, INK))
            b.append('<path d="M%g,%g C%g,%g %g,%g %g,%g L%g,%g C%g,%g %g,%g %g,%g Z" fill="%s" opacity="0.55"/>' % (
                mx - span / 2 + 6, y + 4, mx - span / 3, y + 40, mx + span / 3, y + 40, mx + span / 2 - 6, y + 4,
                mx + span / 2 - 10, y + 90, mx + span / 4, y + 100, mx - span / 4, y + 100, mx - span / 2 + 10, y + 90, VIOLET))
    b.append('<path d="M20,200 L230,60 L430,30 L680,240 M230,60 L60,440 M430,30 L640,440" fill="none" stroke="%s" stroke-width="2.5" opacity="0.9"/>' % INK)
    for lx, ly in ((150, 430), (330, 422), (540, 430), (430, 150)):   # lanterns nobody carries
        b.append('<circle cx="%g" cy="%g" r="26" fill="%s" opacity="0.25"/>' % (lx, ly, GOLD))
        b.append('<rect x="%g" y="%g" width="14" height="18" rx="3" fill="%s" %s/>' % (lx - 7, ly - 9, GOLD, LINE))
    save("n_ship.svg", w, h, "\n".join(b))
    # Comet, caught in the top lines: its own layer over the ship, so the kite can be found after the ship
    save("n_ship_kite.svg", w, h,
         '<g transform="translate(520 96) rotate(28) scale(0.36)">'
         '<path d="M0,-120 L88,-16 L0,118 L-88,-16 Z" fill="%s" stroke="%s" stroke-width="10" stroke-linejoin="round"/>'
         '<path d="M0,-120 L0,118 M-88,-16 L88,-16" stroke="%s" stroke-width="12"/>'
         '<path d="M0,118 C30,160 -30,200 0,250" fill="none" stroke="%s" stroke-width="8"/></g>' % (RED, INK, INK, INK))

def n_boat():
    w, h = 420, 300
    defs = rgrad("glow", [(0, GOLD, 0.8), (0.4, GOLD, 0.3), (1, GOLD, 0)], 250, 110, 100)
    b = []
    b.append('<circle cx="250" cy="110" r="100" fill="url(#glow)"/>')
    b.append('<path d="M40,200 L380,200 C360,250 320,270 260,272 L140,272 C90,268 56,240 40,200 Z" fill="%s" %s/>' % (RED, LINE))
    b.append('<path d="M60,222 L366,222" stroke="%s" stroke-width="3" opacity="0.7"/>' % CREAM)
    # Wren from behind, seated, lantern raised on a pole
    b.append('<path d="M170,200 C166,160 176,128 196,118 C216,128 228,160 226,200 Z" fill="%s" %s/>' % (GOLD, LINE))
    b.append('<circle cx="198" cy="104" r="22" fill="%s" %s/>' % (INK, LINE))
    b.append('<path d="M180,124 C150,120 130,130 112,120 C128,138 156,140 182,136 Z" fill="%s" %s/>' % (RED, LINE))
    b.append('<path d="M214,140 L252,96 L254,58" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>' % INK)
    b.append('<rect x="242" y="60" width="24" height="30" rx="4" fill="%s" %s/>' % (GOLD, LINE))
    b.append('<path d="M120,196 L40,240" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % INK)   # oar
    save("n_boat.svg", w, h, "\n".join(b), defs)

def n_face():
    w, h = 640, 520
    b = []
    # Wren in close-up, three-quarter view to the right, lit from the right by the lamp
    b.append('<path d="M150,520 C160,430 220,388 320,380 C430,388 500,440 520,520 Z" fill="%s" %s/>' % (GOLD, LINE))
    b.append('<path d="M230,400 C280,430 380,430 430,396 L440,440 C380,470 280,470 226,444 Z" fill="%s" %s/>' % (RED, LINE))
    b.append('<path d="M226,420 C160,420 100,440 30,410 C80,460 160,470 230,450 Z" fill="%s" %s/>' % (RED, LINE))
    b.append('<ellipse cx="330" cy="250" rx="128" ry="140" fill="%s" %s/>' % (CREAM, LINE))
    b.append('<path d="M330,110 C410,110 458,170 456,250 C440,200 400,180 360,186 C320,192 300,170 290,150 '
             'C270,190 240,220 214,300 C196,360 188,380 170,380 C190,330 170,260 200,190 C220,140 270,110 330,110 Z" fill="%s" %s/>' % (INK, LINE))
    b.append('<path d="M214,300 C180,330 150,350 120,344 C150,330 168,300 190,270 Z" fill="%s" %s/>' % (INK, LINE))   # hair in the wind
    b.append('<path d="M372,236 l42,-12" stroke="%s" stroke-width="7" stroke-linecap="round"/>' % INK)   # brow, set
    b.append('<ellipse cx="394" cy="262" rx="9" ry="12" fill="%s"/>' % INK)
    b.append('<circle cx="397" cy="258" r="3" fill="%s"/>' % CREAM)
    b.append('<path d="M382,330 l34,-4" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % INK)   # mouth, firm
    b.append('<circle cx="414" cy="300" r="16" fill="%s" opacity="0.5"/>' % ROSE)
    b.append('<path d="M452,170 C474,230 470,320 430,372 C452,300 456,230 452,170 Z" fill="%s" opacity="0.6"/>' % GOLD)   # lamp light rim
    save("n_face.svg", w, h, "\n".join(b))

def n_face_bg():
    w, h = 720, 880
    defs = rgrad("glow", [(0, GOLD, 1), (0.25, ROSE, 1), (0.6, VIOLET, 1), (1, NAVY, 1)], 640, 300, 700)
    save("n_face_bg.svg", w, h, '<rect width="%d" height="%d" fill="%s"/><circle cx="640" cy="300" r="700" fill="url(#glow)"/>' % (w, h, NAVY), defs)

def p_gulls():
    w, h = 420, 200
    r = random.Random(9)
    b = []
    for i in range(5):
        x, y, s = 30 + r.random() * 360, 30 + r.random() * 140, 0.5 + r.random() * 0.6
        b.append('<path d="M%g,%g q%g,%g %g,%g q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>' % (
            x, y, 14 * s, -12 * s, 28 * s, 2 * s, 14 * s, -14 * s, 28 * s, -2 * s, CREAM, 3 + s * 1.5))
    save("p_gulls.svg", w, h, "\n".join(b))

def n_rigging():
    """Close on the ship's top lines: Comet caught, lit by a lantern nobody carries."""
    w, h = 640, 480
    b = []
    b.append('<path d="M120,480 L150,0 M470,480 L500,0" stroke="%s" stroke-width="18" stroke-linecap="round"/>' % INK)
    for y, x0, x1 in ((110, 20, 300), (300, 0, 320), (150, 330, 640), (360, 320, 640)):
        b.append('<path d="M%g,%g L%g,%g" stroke="%s" stroke-width="12" stroke-linecap="round"/>' % (x0, y, x1, y + 6, INK))
    for y, x0, x1 in ((122, 40, 280), (316, 20, 300), (164, 350, 620)):
        b.append('<path d="M%g,%g C%g,%g %g,%g %g,%g L%g,%g C%g,%g %g,%g %g,%g Z" fill="%s" opacity="0.5"/>' % (
            x0, y, x0 + 40, y + 90, x1 - 40, y + 90, x1, y, x1 - 20, y + 150, x1 - 80, y + 170, x0 + 80, y + 170, x0 + 20, y + 150, VIOLET))
    b.append('<path d="M0,40 L640,260 M0,420 L500,0 M640,60 L150,0 M80,480 L640,120" stroke="%s" stroke-width="3" fill="none"/>' % INK)
    # the lantern, swinging on its hook
    b.append('<circle cx="250" cy="230" r="70" fill="%s" opacity="0.22"/>' % GOLD)
    b.append('<path d="M250,160 L250,200" stroke="%s" stroke-width="4"/>' % INK)
    b.append('<rect x="228" y="200" width="44" height="56" rx="8" fill="%s" %s/>' % (GOLD, LINE))
    b.append('<path d="M236,210 L264,210 M236,246 L264,246" stroke="%s" stroke-width="3"/>' % INK)
    # Comet, tangled and torn at one corner
    b.append('<g transform="translate(410 250) rotate(24)">')
    b.append('<path d="M0,-150 L110,-20 L0,150 L-110,-20 Z" fill="%s" %s/>' % (RED, LINE))
    b.append('<path d="M0,-150 L0,150 M-110,-20 L110,-20" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % INK)
    b.append('<path d="M0,-150 L110,-20 L0,-20 Z" fill="%s" opacity="0.25"/>' % CREAM)
    b.append('<path d="M40,60 L64,30 L52,78 Z" fill="%s"/>' % NAVY)
    b.append('<path d="M0,150 C40,200 -40,240 0,290" fill="none" stroke="%s" stroke-width="4"/>' % INK)
    b.append('<path d="M2,200 l-22,-12 l0,24 Z M2,200 l22,-12 l0,24 Z" fill="%s" %s/>' % (CREAM, LINE))
    b.append('</g>')
    b.append('<path d="M300,120 C360,180 380,230 420,260 C450,290 520,300 640,330" fill="none" stroke="%s" stroke-width="3"/>' % INK)
    save("n_rigging.svg", w, h, "\n".join(b))

ALL = [h_sky, h_sun, h_clouds, h_hills, h_sea, h_headland, h_town, h_boats, h_grass, k_hill, k_fence, wrens,
       s_sky, lambda: s_cloud("s_cloud_cream.svg", CREAM), lambda: s_cloud("s_cloud_rose.svg", ROSE), s_kite, s_gulls,
       s_sun, s_sea, p_cliff, p_rocks, p_gulls, n_sky, n_moon, n_star, n_sea, n_headland, n_beam, n_ship, n_boat, n_rigging,
       n_face, n_face_bg]
if __name__ == "__main__":
    for f in ALL:
        f()
