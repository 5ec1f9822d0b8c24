#!/usr/bin/env python3
"""Builds the chapter from the drawings in art/src: the stored layers in art/ (SVG documents sized for the screen, or
PNG for the soft backgrounds, rasterised by the svg2png build target) and scenes/FirstScene-Test.yaml with the pages, the
panels' frame, camera and passive-motion scripts and every layer's per-step states.

A layer is placed by where it sits on a 1280 x 720 screen with its panel's camera at rest: centre offset from the
screen centre in pixels (y up), distance from the camera, and the drawing's scale on screen. The camera stands 10
units in front of the panel's home with a field of view of 39.6 degrees, so 100 screen pixels make one unit at
distance 10; a layer at distance d is scaled by d / 10 to keep its pixels.

    cmake --build build --target svg2png
    python3 content/tools/draw_art.py content/art/src
    SVG2PNG=build/svg2png python3 content/tools/build_scene.py content

Soft light stored as a picture (the beam) is painted pixel by pixel by painted.py instead."""
import json, os, re, subprocess, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from menu_content import UI_COMPONENTS, in_comic_menu_objects  # noqa: E402
from reader_panels import READER_PANEL_COMPONENTS, backlog_events, backlog_panel, bookmarks_panel  # noqa: E402
from flow_content import FLOW_COMPONENTS, fade_object, thumbnail_menu_objects, thumbnail_menu_component  # noqa: E402
from scene_yaml import to_yaml  # noqa: E402
from options_content import OPTIONS_COMPONENTS, add_to_comic  # noqa: E402
from sound_content import chapter_one_sound  # noqa: E402
from caption_content import box, caption  # noqa: E402
from locale_texts import write_locales  # noqa: E402
from describe_content import descriptions, texts as described_texts  # noqa: E402
from localize_ui import localize, all_texts  # noqa: E402
from controls_content import CONTROLS_TEXTS  # noqa: E402
import build_menus, build_flow_scenes  # noqa: E402
from painted import PAINTED  # noqa: E402

STEPS = 20
ROOT = sys.argv[1] if len(sys.argv) > 1 else "content"
INK, NAVY, VIOLET, ROSE, GOLD, CREAM, TEAL, RED = ("#1E1B2E", "#2B3A67", "#6A4C93", "#E8736C",
                                                  "#F4B942", "#F6E7CB", "#3E8E7E", "#C8323C")
FOV = 39.6

def r3(v):
    return [round(x, 4) for x in v]

# ------------------------------------------------------------------ frame states
def fs(id, **kw):
    d = {"id": id}
    d.update(kw)
    return d

def framed(border=4, color=INK, margin=8):
    return dict(marginTopVal=margin, marginRightVal=margin, marginBottomVal=margin, marginLeftVal=margin,
                borderSize=border, borderColor=color)

LEFT = dict(hPositionType="Edge", hEdge="Left")
RIGHT = dict(hPositionType="Edge", hEdge="Right")
TOP = dict(vPositionType="Edge", vEdge="Top")
BOTTOM = dict(vPositionType="Edge", vEdge="Bottom")
OFF_LEFT = dict(hPositionType="Edge", hEdge="Right", rightVal=100, rightUnits="Percent")   # right edge at the left side
OFF_RIGHT = dict(hPositionType="Edge", hEdge="Left", leftVal=100, leftUnits="Percent")
OFF_TOP = dict(vPositionType="Edge", vEdge="Bottom", bottomVal=100, bottomUnits="Percent")
OFF_BOTTOM = dict(vPositionType="Edge", vEdge="Top", topVal=100, topUnits="Percent")

def merge(*ds, **kw):
    out = {}
    for d in ds:
        out.update(d)
    out.update(kw)
    return out

def cam(id, x=0.0, y=0.0, fov=FOV, z=-10.0):
    return {"id": id, "fieldOfViewVal": fov, "position": r3([x, y, z]), "orientationType": "Standard", "rotation": [0, 0, 0]}

def pm_pair(id, hx, vy, rot=False):
    H = {"id": id, "input": "HorizontalTilt", "inputMinimumVal": -1, "inputMaximumVal": 1, "output": "Position",
         "outputProperty": "X", "outputMinimumVal": -hx, "outputMaximumVal": hx}
    V = {"id": id, "input": "VerticalTilt", "inputMinimumVal": -1, "inputMaximumVal": 1, "output": "Position",
         "outputProperty": "Y", "outputMinimumVal": -vy, "outputMaximumVal": vy}
    return H, V

PM = [pm_pair("drift", 0.3, 0.18), pm_pair("deep", 0.6, 0.3), pm_pair("calm", 0.12, 0.06)]
PM_H = [h for h, v in PM]
PM_V = [v for h, v in PM]

def script(table, start=0, end=None):
    """table: {step: id}; each step takes the latest id at or before it; "End" where nothing is given yet.
    `end` defaults to the chapter's step count."""
    end = STEPS if end is None else end
    out, cur = [], "End"
    for s in range(start, end):
        cur = table.get(s, cur)
        out.append(cur)
    return out

# ------------------------------------------------------------------ layers
# Only what is soft and far (skies, glows, the feathered beam, the seas, the clouds, the sun) is stored as a
# small PNG at a fraction of its screen size: magnified, it still reads as distance. Everything with an edge is SVG, which the reader
# rasterises at the size it is drawn, so hills, towns and decks stay as sharp as the figures at any screen
# size (a PNG large enough for a 4K screen would be several megabytes a layer). SVG documents are sized 1.2
# times their screen size at 1280 x 720 so that every camera (zooms up to 1.15) asks for the same
# rasterisation there.
SVG_HEADROOM = 1.2
PNG = {"h_sky": 0.25, "s_sky": 0.25, "n_sky": 0.35, "n_beam": 0.25, "n_glow": 0.25, "s_sun": 0.35,
       "h_clouds": 0.4, "h_sea": 0.4, "s_sea": 0.35, "n_sea": 0.35,
       # chapter 2
       "d_sky": 0.25}
USES = {}   # drawing -> the resolution factors it is used at

class Layer:
    def __init__(self, f, ox, oy, d, res=1.0, name=None, keys=None):
        self.src, self.name = f, name or f
        self.base = dict(ox=ox, oy=oy, d=d, res=res, rot=0.0, sx=1.0, color=[1, 1, 1, 1])
        self.keys = keys or {}          # step -> overrides of the base (ox, oy, d, res, rot, sx, color)
        USES.setdefault(f, set()).add(res)

    @property
    def file(self):
        return self.src + (".png" if self.src in PNG else ".svg")

    def ppu(self):
        """Pixels per unit that make the stored image as large in the world as the drawing at `res`."""
        vw, vh = size(self.src)
        return round(stored_size(self.src)[0] * 100.0 / (vw * self.base["res"]), 4)

    def state_at(self, step):
        st = dict(self.base)
        for k in sorted(self.keys):
            if k <= step:
                st.update(self.keys[k])
        return st

    def world(self, st):
        d = st["d"]
        k = d / 10.0 * st["res"] / self.base["res"]
        return dict(position=r3([st["ox"] * d / 1000.0, st["oy"] * d / 1000.0, d - 10.0]),
                    rotation=[0, 0, round(st["rot"], 3)], scale=r3([k * st["sx"], k, 1]),   # sx: stretched along its length
                    color=[round(c, 4) for c in st["color"]])

def size(src):
    t = open(os.path.join(ROOT, "art", "src", src + ".svg")).read(300)
    m = re.search(r'viewBox="0 0 (\d+) (\d+)"', t)
    return int(m.group(1)), int(m.group(2))

def stored_size(src):
    vw, vh = size(src)
    res = max(USES[src])
    k = PNG[src] if src in PNG else SVG_HEADROOM
    return max(1, round(vw * res * k)), max(1, round(vh * res * k))

def build_art():
    """art/src/NAME.svg -> art/NAME.svg (sized document) or art/NAME.png (rasterised)."""
    tool = os.environ.get("SVG2PNG", "svg2png")
    for src in sorted(USES):
        # An SVG used at several sizes is stored for the largest; each layer's pixels per unit make up the rest.
        w, h = stored_size(src)
        inp = os.path.join(ROOT, "art", "src", src + ".svg")
        if src in PAINTED:
            PAINTED[src](w, h, os.path.join(ROOT, "art", src + ".png"))
        elif src in PNG:
            subprocess.run([tool, inp, os.path.join(ROOT, "art", src + ".png"), str(w), str(h)], check=True)
        else:
            t = open(inp).read()
            t = re.sub(r'width="\d+" height="\d+"', 'width="%d" height="%d"' % (w, h), t, count=1)
            open(os.path.join(ROOT, "art", src + ".svg"), "w").write(t)

def layer_objects(panel_path, home, layers):
    objs = []
    for L in layers:
        states, ids, scr = [], {}, []
        for s in range(STEPS):
            w = L.world(L.state_at(s))
            key = json.dumps(w, sort_keys=True)
            if key not in ids:
                ids[key] = "k%d" % len(ids) if L.keys else "base"
                states.append(dict(id=ids[key], position=w["position"], rotation=w["rotation"], scale=w["scale"],
                                   color=w["color"]))
            scr.append(ids[key])
        first = states[0]
        if panel_path:
            artwork = {"panel": panel_path, "positionType": "Panel", "startIndex": 0, "states": states, "stateScript": scr}
        else:
            # A simple panel is no Panel for an artwork to follow: such layers are placed in world space.
            for st in states:
                st["position"] = r3([home[i] + st["position"][i] for i in range(3)])
            artwork = {"positionType": "Global", "startIndex": 0, "states": states, "stateScript": scr}
        objs.append({
            "name": L.name,
            "transform": {"position": r3([home[0] + first["position"][0], home[1] + first["position"][1],
                                          home[2] + first["position"][2]]),
                          "scale": first["scale"]},
            "components": [{"SpriteRenderer": {"sprite": "art/" + L.file, "pixelsPerUnit": L.ppu()}},
                           {"Artwork": artwork}],
        })
    return objs

ON, OFF = [1, 1, 1, 1], [1, 1, 1, 0]
DUSK, NIGHTFALL = [0.62, 0.52, 0.86, 1], [0.36, 0.36, 0.62, 1]

# ------------------------------------------------------------------ the panels
PANELS = []

def panel(name, page, home, depth, frames, fscript, cams, cscript, pmscript, layers, **extra):
    """`captions`: Caption components for the panel's object; `objects`: more objects beside its art (animated
    props, sounds); the rest goes into the Panel component."""
    bg = extra.pop("background", INK)
    caps = extra.pop("captions", [])
    more = extra.pop("objects", [])
    PANELS.append(dict(name=name, page=page, home=home, depth=depth, frames=frames, fscript=fscript, cams=cams,
                       cscript=cscript, pmscript=pmscript, layers=layers, extra=extra, background=bg,
                       captions=caps, objects=more))

def chapter_one():
    """Kite Weather, chapter 1: "The Line" (twenty wordless steps; the beat sheet is STORY.md)."""
    global STEPS
    STEPS = 20
    PANELS.clear()
    # Page 1 — dusk
    panel("Harbour", 1, [0, 0, 0], 0,
          frames=[fs("full", borderSize=0),
                  fs("letterbox", **merge(framed(), widthVal=100, heightVal=50, maxAspectRatioVal=3.4, hAlignType="Center")),
                  fs("band", **merge(TOP, framed(), widthVal=100, heightVal=50, maxAspectRatioVal=3.4, hAlignType="Center")),
                  fs("bandOff", **merge(OFF_TOP, framed(), widthVal=100, heightVal=50, maxAspectRatioVal=3.4, hAlignType="Center"))],
          fscript=script({0: "full", 1: "letterbox", 2: "band", 4: "bandOff"}, end=5),
          cams=[cam("wide"), cam("headland", 3.3, 0.45)],
          cscript=script({0: "wide", 1: "headland"}, end=5),
          pmscript=script({0: "drift"}, end=5),
          layers=[Layer("h_sky", 0, 0, 40, 2),
                  Layer("h_sun", 140, -76, 39.9, 2),
                  Layer("h_clouds", 0, 200, 30, keys={3: dict(ox=-90)}),
                  Layer("h_hills", -100, -29, 25),
                  Layer("h_sea", 100, -299, 20),
                  Layer("h_headland", 380, -70, 15),
                  Layer("h_lighthouse", 530, 55, 14.9),
                  Layer("h_town", 40, -150, 12),
                  Layer("h_boats", -410, -180, 11.9),
                  Layer("h_grass", 0, -330, 6)],
          captions=[caption(20, [(0, 1, box("evening", "c1.evening", 24, 24, 440, 60))])])

    panel("Hill", 1, [100, 0, 0], 1,
          frames=[fs("off", **merge(OFF_LEFT, BOTTOM, framed(), widthVal=50, heightVal=0.5625, heightUnits="PercentPanelWidth")),
                  fs("low", **merge(LEFT, BOTTOM, framed(), widthVal=50, heightVal=0.5625, heightUnits="PercentPanelWidth")),
                  fs("tall", **merge(LEFT, BOTTOM, framed(), widthVal=50, heightVal=100)),
                  fs("tallOff", **merge(OFF_LEFT, BOTTOM, framed(), widthVal=50, heightVal=100))],
          fscript=script({1: "off", 2: "low", 4: "tall", 7: "tallOff"}, end=8),
          cams=[cam("hill"), cam("gust", 0.5, 0.2, 34.5), cam("reach", 0.6, 0.7, 36)],
          cscript=script({0: "hill", 5: "gust", 6: "reach"}, end=8),
          pmscript=script({0: "drift"}, end=8),
          layers=[Layer("h_sky", 0, 60, 40, 2, name="hill_sky"),
                  Layer("h_sun", 140, -16, 39.9, 2, name="hill_sun"),
                  Layer("h_clouds", 0, 260, 30, name="hill_clouds", keys={5: dict(ox=-260), 6: dict(ox=-420)}),
                  Layer("k_hill", -100, -260, 12),
                  Layer("wren_run", 60, -5, 8, 0.55, keys={4: dict(color=OFF)}),
                  Layer("wren_lean", 60, -5, 8, 0.55, keys={0: dict(color=OFF), 4: dict(color=ON), 6: dict(color=OFF)}),
                  Layer("wren_reach", 60, -5, 8, 0.55, keys={0: dict(color=OFF), 6: dict(color=ON)}),
                  Layer("k_fence", -330, -170, 6, 0.7),
                  Layer("h_grass", 0, -314, 5, 0.6, name="hill_grass")])

    CLOUDS = [(-420, 330, 24), (260, 250, 23), (-80, -40, 22), (420, -230, 21), (-380, -330, 20)]
    panel("Sky", 1, [200, 0, 0], 2,
          frames=[fs("off", **merge(OFF_RIGHT, BOTTOM, framed(), widthVal=50, heightVal=50)),
                  fs("low", **merge(RIGHT, BOTTOM, framed(), widthVal=50, heightVal=50)),
                  fs("tall", **merge(RIGHT, framed(), vPositionType="Center", widthVal=50, heightVal=100,
                                     minAspectRatioVal=0.5, vAlignType="Top")),
                  fs("snap", **merge(RIGHT, framed(14, GOLD), vPositionType="Center", widthVal=50, heightVal=100,
                                     minAspectRatioVal=0.5, vAlignType="Top", matteColor=[0.965, 0.906, 0.796, 0.55])),
                  fs("full", borderSize=0),
                  fs("top", **merge(TOP, framed(), widthVal=100, heightVal=55)),
                  fs("topOff", **merge(OFF_TOP, framed(), widthVal=100, heightVal=55))],
          fscript=script({2: "off", 3: "low", 4: "tall", 6: "snap", 7: "full", 8: "top", 10: "topOff"}, end=11),
          cams=[cam("kite"), cam("high", 0.3, 1.0), cam("sea", 0, -6.0), cam("far", 0.6, -6.3), cam("sun", 2.2, -6.0, 34.5)],
          cscript=script({0: "kite", 4: "high", 7: "sea", 8: "far", 9: "sun"}, end=11),
          pmscript=script({0: "deep"}, end=11),
          layers=[Layer("s_sky", 0, -40, 40, 2),
                  Layer("s_sun", 120, -473, 22)]
                 + [Layer("s_cloud_cream" if i % 2 == 0 else "s_cloud_rose", x, y, d, 1.0, name="cloud %d" % (i + 1),
                          keys={5: dict(ox=x - 200), 6: dict(ox=x - 330), 7: dict(ox=x - 430)})
                    for i, (x, y, d) in enumerate(CLOUDS)]
                 + [Layer("s_sea", 0, -800, 20),
                    Layer("s_gulls", -150, 150, 12, keys={4: dict(ox=-60), 5: dict(ox=200, oy=260), 6: dict(ox=500, oy=420)}),
                    Layer("s_kite", 60, -60, 10, 0.8,
                          keys={4: dict(ox=40, oy=150, rot=-6), 5: dict(ox=70, oy=190, rot=9), 6: dict(ox=120, oy=230, rot=-28),
                                7: dict(ox=220, oy=-250, d=20, res=0.5, rot=-160), 8: dict(ox=180, oy=-360, d=30, res=0.3, rot=-300),
                                9: dict(ox=90, oy=-400, d=19.5, res=0.12, rot=-340)})])

    # Page 2 — the chase
    panel("Path", 2, [300, 0, 0], 4,
          frames=[fs("off", **merge(OFF_BOTTOM, framed(), widthVal=100, heightVal=45)),
                  fs("bottom", **merge(BOTTOM, framed(), widthVal=100, heightVal=45)),
                  fs("full", borderSize=0),
                  fs("strip", **merge(LEFT, framed(), vPositionType="Center", widthVal=35, heightVal=100, matteColor=[0.416, 0.298, 0.576, 0.3])),
                  fs("stripOff", **merge(OFF_LEFT, framed(), vPositionType="Center", widthVal=35, heightVal=100, matteColor=[0.416, 0.298, 0.576, 0.3]))],
          fscript=script({7: "off", 8: "bottom", 10: "full", 12: "strip", 13: "stripOff"}, end=14),
          cams=[cam("path"), cam("lower", 1.0, -0.8), cam("rocks", 2.6, -0.4), cam("wren", 3.2, -0.3, 34.5)],
          cscript=script({0: "path", 9: "lower", 10: "rocks", 12: "wren"}, end=14),
          pmscript=script({0: "drift"}, end=14),
          layers=[Layer("h_sky", 0, 330, 40, 2, name="path_sky", keys={11: dict(color=DUSK), 12: dict(color=NIGHTFALL)}),
                  # the sun sets: it sinks behind the sea's edge as the colours drain
                  Layer("h_sun", 140, 254, 39.9, 2, name="path_sun", keys={11: dict(oy=40, color=DUSK), 12: dict(oy=-60, color=NIGHTFALL)}),
                  Layer("s_sea", 0, -160, 20, name="path_sea", keys={11: dict(color=DUSK), 12: dict(color=NIGHTFALL)}),
                  Layer("p_gulls", 380, 120, 16, keys={9: dict(ox=250, oy=150), 10: dict(ox=120, oy=170), 11: dict(color=DUSK), 12: dict(color=OFF)}),
                  Layer("p_cliff", -120, -120, 10, keys={11: dict(color=DUSK), 12: dict(color=NIGHTFALL)}),
                  Layer("wren_run_far", -345, -22, 9, 0.32,
                        keys={9: dict(ox=-130, oy=-115), 10: dict(ox=20, oy=-170, color=OFF)}),
                  Layer("wren_reach_far", 330, -122, 8, 0.4,
                        keys={0: dict(color=OFF), 10: dict(color=ON), 11: dict(color=DUSK), 12: dict(color=NIGHTFALL)}),
                  Layer("p_rocks", 400, -250, 7, keys={11: dict(color=DUSK), 12: dict(color=NIGHTFALL)})],
          captions=[caption(20, [(11, 11, box("gone", "c1.gone", 84, 24, 420, 60, horz="Left", vert="Bottom", frame=(1280, 720)))])])

    # Page 3 — night (the night sea is on this page: a chapter reopened on its last steps switches on this page alone)
    panel("Night", 3, [400, 0, 0], 3,
          frames=[fs("off", **merge(OFF_RIGHT, framed(), vPositionType="Center", widthVal=65, heightVal=100,
                                    matteColor=[0.118, 0.106, 0.18, 0.5])),
                  fs("right", **merge(RIGHT, framed(), vPositionType="Center", widthVal=65, heightVal=100,
                                      matteColor=[0.118, 0.106, 0.18, 0.2])),
                  fs("full", borderSize=0),
                  fs("close", borderSize=0, matteColor=[0.118, 0.106, 0.18, 0.4])],
          fscript=script({11: "off", 12: "right", 13: "full", 19: "close"}),
          cams=[cam("lamp", -2.6, 0.2), cam("wide"), cam("sea", 1.4, 0.2), cam("ship", 2.4, 1.1, 34.5),
                cam("boat", 1.6, -0.8, 34.5), cam("last", 0.3, 0.0)],
          cscript=script({0: "lamp", 13: "wide", 14: "sea", 15: "ship", 17: "wide", 18: "boat", 19: "last"}),
          pmscript=script({0: "deep"}),
          layers=[Layer("n_sky", 0, 100, 40, 2),
                  Layer("n_glow", -150, 230, 35.1, 1),
                  Layer("n_moon", -150, 230, 35),
                  # the ship is there only once the beam finds it, the kite in its lines once we look closer
                  Layer("n_ship", 120, 62, 21, 0.6, keys={0: dict(color=OFF), 15: dict(color=ON)}),
                  Layer("n_ship_kite", 120, 62, 20.9, 0.6, keys={0: dict(color=OFF), 16: dict(color=ON)}),
                  Layer("n_sea", 0, -250, 20),
                  Layer("n_headland", -420, -70, 15),
                  Layer("n_lighthouse", -270, 55, 14.9),
                  Layer("n_beam", -330, 147, 14.8,
                        keys={0: dict(color=OFF, rot=20), 12: dict(color=ON, rot=14), 13: dict(rot=-4), 14: dict(rot=-20),
                              15: dict(rot=-8.5)}),
                  Layer("n_boat", 330, -200, 7, 0.8,
                        keys={0: dict(color=OFF), 18: dict(color=ON), 19: dict(ox=-100, oy=-110, d=12, res=0.32)}),
                  Layer("p_rocks", -160, -300, 6, name="night_rocks", keys={0: dict(color=NIGHTFALL)})],
          # the chapter's last beat says it is over
          captions=[caption(20, [(19, 19, box("end", "c1.end", 0, 40, 340, 50, horz="Center", vert="Bottom"))])])

    panel("Rigging", 3, [500, 0, 0], 5,
          frames=[fs("off", **merge(OFF_TOP, framed(4, GOLD), hPositionType="Center", h=-8, hUnits="Percent", widthVal=44, heightVal=56,
                                    matteColor=[0.169, 0.227, 0.404, 1.0])),
                  fs("inset", **merge(TOP, framed(4, GOLD), hPositionType="Center", h=-8, hUnits="Percent", topVal=40, topUnits="Pixels",
                                      widthVal=44, heightVal=56, matteColor=[0.96, 0.73, 0.26, 0.0]))],
          fscript=script({15: "off", 16: "inset", 17: "off"}, end=18),
          cams=[cam("lines")],
          cscript=script({0: "lines"}, end=18),
          pmscript=script({0: "calm"}, end=18),
          layers=[Layer("n_glow", 120, -20, 30, 1, name="rigging_glow"), Layer("n_rigging", 0, 0, 10, 0.86)], background=NAVY)

    panel("Face", 3, [600, 0, 0], 6,
          frames=[fs("off", **merge(OFF_LEFT, framed(4, GOLD), vPositionType="Center", widthVal=42, heightVal=100,
                                    maxAspectRatioVal=0.75, hAlignType="Left")),
                  fs("inset", **merge(LEFT, framed(4, GOLD), vPositionType="Center", widthVal=42, heightVal=100,
                                      maxAspectRatioVal=0.75, hAlignType="Left"))],
          fscript=script({16: "off", 17: "inset", 18: "off"}, end=19),
          cams=[cam("face")],
          cscript=script({0: "face"}, end=19),
          pmscript=script({0: "calm"}, end=19),
          layers=[Layer("n_face_bg", 0, 0, 20, 1), Layer("n_face", -10, -140, 9, 0.82)])

    STARS = dict(name="Stars", page=3, home=[700, 0, 0], depth=7,
                 layers=[Layer("n_sky", 0, 100, 40, 2, name="stars_sky"), Layer("n_star", 0, 0, 30, name="first_star")])

    PAGES = [(1, 0, 6), (2, 7, 13), (3, 14, 19)]
    return dict(name="FirstScene-Test", steps=STEPS, panels=list(PANELS), stars=STARS, pages=PAGES,
                previous="MainMenu", next="SecondScene", objects=chapter_one_sound(),
                # seconds at full light: the wide dusk view of the harbour, with its one line
                first_read=3.0,
                # wordless beats held longer when the comic reads itself: the line snaps, the open sea, the
                # speck against the sun, night filling the screen
                pauses=[(6, 3.0), (7, 3.5), (9, 3.5), (13, 3.5)],
                title='Kite Weather, chapter 1: "The Line"', describe="c1")

# ------------------------------------------------------------------ emit
def panel_object(p):
    page = "Page %d" % p["page"]
    comp = {"homePosition": p["home"], "startIndex": 0,
            "frameStates": p["frames"], "frameStateScript": p["fscript"],
            "cameraStates": p["cams"], "cameraStateScript": p["cscript"],
            "passiveMotionStatesH": PM_H, "passiveMotionStatesV": PM_V, "passiveMotionStateScript": p["pmscript"]}
    comp.update(p["extra"])
    return {"name": p["name"],
            "transform": {"position": r3([p["home"][0], p["home"][1], p["home"][2] - 10])},
            "components": [{"Camera": {"depth": p["depth"], "backgroundColor": p["background"], "fieldOfView": FOV}},
                           {"Panel": comp}] + [{"Caption": c} for c in p["captions"]]}

def stars_object(s):
    H, V = pm_pair("stars", 0.5, 0.3)
    return {"name": s["name"],
            "transform": {"position": r3([s["home"][0], s["home"][1], s["home"][2] - 10])},
            "components": [{"Camera": {"depth": s["depth"], "backgroundColor": INK, "fieldOfView": FOV}},
                           {"SimplePanel": {"homePosition": s["home"], "gridSize": [4, 3], "gridPosition": [3, 0, 1, 1],
                                            # inside the night panel's border, with a gutter of its own, under the menu button
                                            "margins": {"top": 84, "right": 24, "bottom": 8, "left": 8},
                                            "borderSize": 4, "borderColor": CREAM,
                                            "cameraState": cam("moon", 0, 0), "passiveMotionHState": H,
                                            "passiveMotionVState": V}}]}

# Every scene fades in over FADE seconds, from 0.05 s and a frame after it opens.
FADE = 2.0
FADE_START = 0.1

def first_beat_delay(ch):
    """The wait before a fresh chapter moves on to step 1 by itself: the first beat is seen at full light for
    its reading time (ch["first_read"]) once the fade has lifted, not only through it."""
    return round(FADE_START + FADE + ch["first_read"], 2)

def scene(ch):
    reader = [{"action": "Player/" + a, "target": "Folio", "handler": "FolioController." + h}
              for a, h in (("Left", "Left"), ("Right", "Right"), ("MouseClick", "MouseClick"),
                           ("MouseClickRIght", "MouseClickRight"), ("Pan", "Cursor"), ("StickCursor", "GamepadStickCursor"),
                           ("AutoRead", "ToggleAutoRead"))]
    menu_objects, menu_events = in_comic_menu_objects()
    # The in-comic menu leaves the chapter with the chapter's own fade.
    for c in menu_objects[0]["components"]:
        if "InGameMenu" in c:
            c["InGameMenu"]["fade"] = "Fade"
            c["InGameMenu"]["BacklogPanel"] = "Menu/Backlog"
            c["InGameMenu"]["BookmarksPanel"] = "Menu/Bookmarks"
    # The backlog and the bookmarks, under the menu button (last), which stays on top to close them.
    menu_objects[0]["children"][-1:-1] = [backlog_panel("Menu/Backlog"), bookmarks_panel("Menu/Bookmarks")]
    menu_events = menu_events + backlog_events("Menu/Backlog")
    objs = [{"name": "Save", "components": [{"AutoLoad": {}}, {"AutoSave": {}}]},
            {"name": "Folio",
             "components": [{"FolioCore": {}}, {"FolioEventManager": {}},
                            {"FolioScene": dict({"stepCount": STEPS, "advanceOnStart": True,
                                                 "delayBeforeAdvance": first_beat_delay(ch),
                                                 "previousSceneName": ch["previous"], "nextSceneName": ch["next"],
                                                 "useLocalization": True, "localizer": "Folio",
                                                 # what each step shows, for readers who cannot see it
                                                 "descriptions": descriptions(ch["describe"])},
                                                # the comic's last beat is read before the fade to the titles
                                                **({"delayBeforeEnd": ch["last_read"]} if "last_read" in ch else {}),
                                                # hands-free reading holds these beats longer
                                                **({"pauses": [{"step": n, "seconds": t} for n, t in ch["pauses"]]}
                                                   if ch.get("pauses") else {}))},
                            # caption texts from locale/<Language>.yaml
                            {"Localizer": {}},
                            {"FolioController": {}},
                            {"FolioRenderer": {"referenceScreenSize": [1280, 720], "targetCanvas": "Comic/Canvas",
                                               "pooler": "poolers/captions.yaml"}},
                            thumbnail_menu_component(ch["name"], STEPS),
                            {"PlayerInput": {"actions": "Gravemoor", "defaultActionMap": "Player",
                                             "events": reader + menu_events}},
                            {"PlayerInputErrorWorkaround": {}}],
             # The background camera only paints the gutters: it stands beyond every panel's world, facing
             # away from it, and sees nothing.
             "children": [{"name": "Background Camera", "transform": {"position": [-1000, 0, 1000]},
                           "components": [{"Camera": {"depth": -10, "backgroundColor": CREAM, "farClipPlane": 1}}]}]},
            {"name": "Pages",
             "components": [{"PageHandler": {"comicPages": [
                 {"minIndex": a, "maxIndex": b, "pageObject": "Page %d" % n} for n, a, b in ch["pages"]]}}]}]
    for n, a, b in ch["pages"]:
        page = {"name": "Page %d" % n, "children": []}
        if n != 1:
            page["active"] = False
        for p in ch["panels"]:
            if p["page"] == n:
                page["children"].append(panel_object(p))
                page["children"].append({"name": p["name"] + " Art",
                                         "children": layer_objects("Page %d/%s" % (n, p["name"]), p["home"], p["layers"])
                                         + p["objects"]})
        stars = ch["stars"]
        if stars and stars["page"] == n:
            page["children"].append(stars_object(stars))
            page["children"].append({"name": "Stars Art",
                                     "children": layer_objects(None, stars["home"], stars["layers"])})
        objs.append(page)
    # the in-comic menu, its options and its questions in the reader's language, from the chapter's localizer
    return {"objects": localize(add_to_comic(objs + ch["objects"] + thumbnail_menu_objects() + menu_objects
                                             + [fade_object("Fade", FADE)]), "Folio")}

COMPONENTS = {"FolioCore", "FolioEventManager", "FolioScene", "FolioController", "FolioRenderer", "Camera", "Panel",
              "SimplePanel", "PageHandler", "Artwork", "SpriteRenderer", "PlayerInput", "AutoLoad", "AutoSave",
              "PlayerInputErrorWorkaround", "Caption", "Localizer", "Animator", "AudioTrack", "FolioSequencer",
              "AnimationSequencer", "LocalizedText"}

def write_chapter(ch):
    global STEPS
    STEPS = ch["steps"]
    text = ("# %s. Written by content/tools/build_scene.py (see content/STORY.md).\n" % ch["title"]
            + to_yaml(scene(ch), COMPONENTS | UI_COMPONENTS | FLOW_COMPONENTS | OPTIONS_COMPONENTS) + "\n")
    out = os.path.join(ROOT, "scenes", ch["name"] + ".yaml")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    open(out, "w").write(text)
    print("wrote", out, len(text), "bytes")

if __name__ == "__main__":
    import chapter_two
    chapters = [chapter_one(), chapter_two.define(sys.modules[__name__])]
    build_art()
    for ch in chapters:
        write_chapter(ch)
    build_menus.write(ROOT)
    build_flow_scenes.write(ROOT)
    # what the Controls panel's code writes, by its own keys
    write_locales(ROOT, {**all_texts(), **described_texts(), **CONTROLS_TEXTS})
