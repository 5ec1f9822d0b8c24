#!/usr/bin/env python3
"""Builds scenes/FirstScene-Test.yaml: pages, panels with their frame, camera and passive-motion scripts, and
the art layers with their per-step states. Layers are placed by where they sit on a 1280 x 720 screen with the
panel camera at rest (centre offset in pixels, y up), their distance from the camera and the texture's
resolution factor; place() turns that into panel-relative world positions (camera 10 units in front of the
panel's home, field of view 39.6 degrees: 100 screen pixels per unit at distance 10)."""
import json, re, sys, os

STEPS = 20
ROOT = sys.argv[1] if len(sys.argv) > 1 else "content"
OUT = os.path.join(ROOT, "scenes", "FirstScene-Test.yaml")
INK, NAVY, VIOLET, ROSE, GOLD, CREAM, TEAL, RED = ("#1E1B2E", "#2B3A67", "#6A4C93", "#E8736C",
                                                  "#F4B942", "#F6E7CB", "#3E8E7E", "#C8323C")
FOV = 39.6
SPRITE = lambda f: {"SpriteRenderer": {"sprite": "art/" + f}}

def size(f):
    t = open(os.path.join(ROOT, "art", f)).read(300)
    m = re.search(r'width="(\d+)" height="(\d+)"', t)
    return int(m.group(1)), int(m.group(2))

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

def script(table, start=0, end=STEPS):
    """table: {step: id}; each step takes the latest id at or before it; "End" where nothing is given yet."""
    out, cur = [], "End"
    for s in range(start, end):
        cur = table.get(s, cur)
        out.append(cur)
    return out

# ------------------------------------------------------------------ layers
class Layer:
    def __init__(self, f, ox, oy, d, res=1.0, name=None, keys=None):
        self.f, self.name = f, name or os.path.splitext(f)[0]
        self.base = dict(ox=ox, oy=oy, d=d, res=res, rot=0.0, color=[1, 1, 1, 1])
        self.keys = keys or {}          # step -> overrides of the base (ox, oy, d, res, rot, color)

    def state_at(self, step):
        st = dict(self.base)
        for k in sorted(self.keys):
            if k <= step:
                st.update(self.keys[k])
        return st

    @staticmethod
    def world(st):
        d = st["d"]
        return dict(position=r3([st["ox"] * d / 1000.0, st["oy"] * d / 1000.0, d - 10.0]),
                    rotation=[0, 0, round(st["rot"], 3)],
                    scale=r3([d / 10.0 * st["res"]] * 2 + [1]),
                    color=[round(c, 4) for c in st["color"]])

def layer_objects(panel_path, home, layers):
    objs = []
    for L in layers:
        states, ids, scr = [], {}, []
        for s in range(STEPS):
            w = Layer.world(L.state_at(s))
            key = json.dumps(w, sort_keys=True)
            if key not in ids:
                ids[key] = "k%d" % len(ids) if L.keys else "base"
                states.append(dict(id=ids[key], position=w["position"], rotation=w["rotation"], scale=w["scale"],
                                   color=w["color"]))
            scr.append(ids[key])
        first = states[0]
        objs.append({
            "name": L.name,
            "transform": {"position": r3([home[0] + first["position"][0], home[1] + first["position"][1],
                                          home[2] + first["position"][2]]),
                          "scale": first["scale"]},
            "components": [SPRITE(L.f), {"Artwork": {"panel": panel_path, "positionType": "Panel",
                                                     "startIndex": 0, "states": states, "stateScript": scr}}],
        })
    return objs

ON, OFF = [1, 1, 1, 1], [1, 1, 1, 0]
DUSK, NIGHTFALL = [0.62, 0.52, 0.86, 1], [0.36, 0.36, 0.62, 1]

# ------------------------------------------------------------------ the panels
PANELS = []

def panel(name, page, home, depth, frames, fscript, cams, cscript, pmscript, layers, **extra):
    PANELS.append(dict(name=name, page=page, home=home, depth=depth, frames=frames, fscript=fscript, cams=cams,
                       cscript=cscript, pmscript=pmscript, layers=layers, extra=extra))

# Page 1 — dusk
panel("Harbour", 1, [0, 0, 0], 0,
      frames=[fs("full", borderSize=0),
              fs("letterbox", **merge(framed(), widthVal=100, heightVal=50, maxAspectRatioVal=3.4, hAlignType="Center")),
              fs("band", **merge(TOP, framed(), widthVal=100, heightVal=50, maxAspectRatioVal=3.4, hAlignType="Center")),
              fs("bandOff", **merge(OFF_TOP, framed(), widthVal=100, heightVal=50, maxAspectRatioVal=3.4, hAlignType="Center"))],
      fscript=script({0: "full", 1: "letterbox", 2: "band", 4: "bandOff"}, end=5),
      cams=[cam("wide"), cam("headland", 4.0, 1.2)],
      cscript=script({0: "wide", 1: "headland"}, end=5),
      pmscript=script({0: "drift"}, end=5),
      layers=[Layer("h_sky.svg", 0, 0, 40, 2),
              Layer("h_clouds.svg", 0, 200, 30, keys={3: dict(ox=-90)}),
              Layer("h_hills.svg", -100, -29, 25),
              Layer("h_sea.svg", 100, -299, 20),
              Layer("h_headland.svg", 380, -70, 15),
              Layer("h_town.svg", -360, -150, 12),
              Layer("h_grass.svg", 0, -290, 6)])

panel("Hill", 1, [100, 0, 0], 1,
      frames=[fs("off", **merge(OFF_LEFT, BOTTOM, framed(), heightVal=360, heightUnits="Pixels", widthVal=1.7778, widthUnits="PercentPanelHeight")),
              fs("low", **merge(LEFT, BOTTOM, framed(), heightVal=360, heightUnits="Pixels", widthVal=1.7778, widthUnits="PercentPanelHeight")),
              fs("tall", **merge(LEFT, BOTTOM, framed(), widthVal=50, heightVal=100)),
              fs("tallOff", **merge(OFF_LEFT, BOTTOM, framed(), widthVal=50, heightVal=100))],
      fscript=script({1: "off", 2: "low", 4: "tall", 7: "tallOff"}, end=8),
      cams=[cam("hill"), cam("gust", 0.5, 0.2, 31), cam("reach", 0.6, 0.7, 34)],
      cscript=script({0: "hill", 5: "gust", 6: "reach"}, end=8),
      pmscript=script({0: "drift"}, end=8),
      layers=[Layer("h_sky.svg", 0, 60, 40, 2, name="hill_sky"),
              Layer("h_clouds.svg", 0, 260, 30, name="hill_clouds", keys={5: dict(ox=-260), 6: dict(ox=-420)}),
              Layer("k_hill.svg", -100, -190, 12),
              Layer("wren_run.svg", 60, -5, 8, 0.55, keys={4: dict(color=OFF)}),
              Layer("wren_lean.svg", 60, -5, 8, 0.55, keys={0: dict(color=OFF), 4: dict(color=ON), 6: dict(color=OFF)}),
              Layer("wren_reach.svg", 60, -5, 8, 0.55, keys={0: dict(color=OFF), 6: dict(color=ON)}),
              Layer("k_fence.svg", -330, -170, 6, 0.7),
              Layer("h_grass.svg", 0, -290, 5, 0.6, name="hill_grass")])

panel("Sky", 1, [200, 0, 0], 2,
      frames=[fs("off", **merge(OFF_RIGHT, BOTTOM, framed(), widthVal=50, heightVal=50)),
              fs("low", **merge(RIGHT, BOTTOM, framed(), widthVal=50, heightVal=50)),
              fs("tall", **merge(RIGHT, framed(), vPositionType="Center", widthVal=50, heightVal=100,
                                 minAspectRatioVal=0.5, vAlignType="Top")),
              fs("snap", **merge(RIGHT, framed(14, CREAM), vPositionType="Center", widthVal=50, heightVal=100,
                                 minAspectRatioVal=0.5, vAlignType="Top")),
              fs("full", borderSize=0),
              fs("top", **merge(TOP, framed(), widthVal=100, heightVal=55)),
              fs("topOff", **merge(OFF_TOP, framed(), widthVal=100, heightVal=55))],
      fscript=script({2: "off", 3: "low", 4: "tall", 6: "snap", 7: "full", 8: "top", 10: "topOff"}, end=11),
      cams=[cam("kite"), cam("high", 0.3, 1.0), cam("sea", 0, -6.0), cam("far", 0.6, -6.3), cam("sun", 2.2, -6.0, 22)],
      cscript=script({0: "kite", 4: "high", 7: "sea", 8: "far", 9: "sun"}, end=11),
      pmscript=script({0: "deep"}, end=11),
      layers=[Layer("s_sky.svg", 0, 300, 40, 2),
              Layer("s_sun.svg", 120, -473, 22),
              Layer("s_clouds.svg", 0, 200, 25, keys={5: dict(ox=-200), 6: dict(ox=-320), 7: dict(ox=-420)}),
              Layer("s_sea.svg", 0, -800, 20),
              Layer("s_gulls.svg", -150, 150, 12, keys={4: dict(ox=-60), 5: dict(ox=200, oy=260), 6: dict(ox=500, oy=420)}),
              Layer("s_kite.svg", 60, -60, 10, 0.8,
                    keys={4: dict(ox=40, oy=150, rot=-6), 5: dict(ox=70, oy=190, rot=9), 6: dict(ox=120, oy=230, rot=-28),
                          7: dict(ox=220, oy=-250, d=20, res=0.5, rot=-160), 8: dict(ox=180, oy=-360, d=30, res=0.3, rot=-300),
                          9: dict(ox=110, oy=-330, d=21, res=0.12, rot=-340)})])

# Page 2 — the chase
panel("Path", 2, [300, 0, 0], 4,
      frames=[fs("off", **merge(OFF_BOTTOM, framed(), widthVal=100, heightVal=45)),
              fs("bottom", **merge(BOTTOM, framed(), widthVal=100, heightVal=45)),
              fs("full", borderSize=0),
              fs("strip", **merge(LEFT, framed(), vPositionType="Center", widthVal=35, heightVal=100)),
              fs("stripOff", **merge(OFF_LEFT, framed(), vPositionType="Center", widthVal=35, heightVal=100))],
      fscript=script({7: "off", 8: "bottom", 10: "full", 12: "strip", 13: "stripOff"}, end=14),
      cams=[cam("path"), cam("lower", 1.0, -0.8), cam("rocks", 2.6, -0.4), cam("wren", 3.2, -0.3, 30)],
      cscript=script({0: "path", 9: "lower", 10: "rocks", 12: "wren"}, end=14),
      pmscript=script({0: "drift"}, end=14),
      layers=[Layer("h_sky.svg", 0, 330, 40, 2, name="path_sky", keys={11: dict(color=DUSK), 12: dict(color=NIGHTFALL)}),
              Layer("s_sea.svg", 0, -160, 20, name="path_sea", keys={11: dict(color=DUSK), 12: dict(color=NIGHTFALL)}),
              Layer("p_cliff.svg", -120, -120, 10, keys={11: dict(color=DUSK), 12: dict(color=NIGHTFALL)}),
              Layer("wren_run.svg", -300, -10, 9, 0.32, name="path_wren_run",
                    keys={9: dict(ox=-20, oy=-120), 10: dict(ox=120, oy=-170, color=OFF)}),
              Layer("wren_reach.svg", 330, -122, 8, 0.4, name="path_wren_reach",
                    keys={0: dict(color=OFF), 10: dict(color=ON), 11: dict(color=DUSK), 12: dict(color=NIGHTFALL)}),
              Layer("p_rocks.svg", 0, -250, 7, keys={11: dict(color=DUSK), 12: dict(color=NIGHTFALL)})])

panel("Night", 2, [400, 0, 0], 3,
      frames=[fs("off", **merge(OFF_RIGHT, framed(), vPositionType="Center", widthVal=65, heightVal=100)),
              fs("right", **merge(RIGHT, framed(), vPositionType="Center", widthVal=65, heightVal=100)),
              fs("full", borderSize=0)],
      fscript=script({11: "off", 12: "right", 13: "full"}),
      cams=[cam("lamp", -2.6, 0.2), cam("wide"), cam("sea", 1.4, 0.2), cam("ship", 2.2, 1.2, 26),
            cam("rig", 4.0, 2.6, 16), cam("boat", 1.6, -0.8, 32), cam("last", 0.4, 0.4, 46)],
      cscript=script({0: "lamp", 13: "wide", 14: "sea", 15: "ship", 16: "rig", 17: "wide", 18: "boat", 19: "last"}),
      pmscript=script({0: "deep", 16: "calm", 17: "deep"}),
      layers=[Layer("n_sky.svg", 0, 100, 40, 2),
              Layer("n_moon.svg", -150, 230, 35),
              Layer("n_ship.svg", 120, 62, 21, 0.42),
              Layer("n_sea.svg", 0, -250, 20),
              Layer("n_headland.svg", -420, -70, 15),
              Layer("n_beam.svg", -330, 147, 14.9,
                    keys={0: dict(color=OFF, rot=20), 12: dict(color=ON, rot=14), 13: dict(rot=-4), 14: dict(rot=-20),
                          15: dict(rot=-8.5)}),
              Layer("n_boat.svg", 330, -200, 7, 0.8,
                    keys={0: dict(color=OFF), 18: dict(color=ON), 19: dict(ox=200, oy=-60, d=11)}),
              Layer("p_rocks.svg", -560, -300, 6, name="night_rocks", keys={0: dict(color=NIGHTFALL)})])

# Page 3 — night
panel("Face", 3, [500, 0, 0], 5,
      frames=[fs("off", **merge(OFF_LEFT, framed(4, GOLD), vPositionType="Center", widthVal=42, heightVal=100,
                                maxAspectRatioVal=0.75, hAlignType="Left")),
              fs("inset", **merge(LEFT, framed(4, GOLD), vPositionType="Center", widthVal=42, heightVal=100,
                                  maxAspectRatioVal=0.75, hAlignType="Left"))],
      fscript=script({16: "off", 17: "inset", 18: "off"}, end=19),
      cams=[cam("face")],
      cscript=script({0: "face"}, end=19),
      pmscript=script({0: "calm"}, end=19),
      layers=[Layer("n_face_bg.svg", 0, 0, 20, 4), Layer("n_face.svg", -20, -60, 9, 1)])

STARS = dict(name="Stars", page=3, home=[600, 0, 0], depth=6,
             layers=[Layer("n_sky.svg", 0, 100, 40, 2, name="stars_sky"), Layer("n_moon.svg", 0, 0, 30, name="stars_moon")])

PAGES = [(1, 0, 6), (2, 7, 13), (3, 14, 19)]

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
            "components": [{"Camera": {"depth": p["depth"], "backgroundColor": INK, "fieldOfView": FOV}},
                           {"Panel": comp}]}

def stars_object(s):
    H, V = pm_pair("stars", 0.5, 0.3)
    return {"name": s["name"],
            "transform": {"position": r3([s["home"][0], s["home"][1], s["home"][2] - 10])},
            "components": [{"Camera": {"depth": s["depth"], "backgroundColor": INK, "fieldOfView": FOV}},
                           {"SimplePanel": {"homePosition": s["home"], "gridSize": [4, 3], "gridPosition": [3, 0, 1, 1],
                                            "margins": {"top": 8, "right": 8, "bottom": 8, "left": 8},
                                            "borderSize": 4, "borderColor": CREAM,
                                            "cameraState": cam("moon", 0, 0), "passiveMotionHState": H,
                                            "passiveMotionVState": V}}]}

def scene():
    objs = [{"name": "Folio",
             "components": [{"FolioCore": {}}, {"FolioEventManager": {}},
                            {"FolioScene": {"stepCount": STEPS, "advanceOnStart": True, "delayBeforeAdvance": 1.0}},
                            {"FolioController": {}},
                            {"FolioRenderer": {"referenceScreenSize": [1280, 720]}}],
             "children": [{"name": "Background Camera",
                           "components": [{"Camera": {"depth": -10, "backgroundColor": INK}}]}]},
            {"name": "Pages",
             "components": [{"PageHandler": {"comicPages": [
                 {"minIndex": a, "maxIndex": b, "pageObject": "Page %d" % n} for n, a, b in PAGES]}}]}]
    for n, a, b in PAGES:
        page = {"name": "Page %d" % n, "children": []}
        if n != 1:
            page["active"] = False
        for p in PANELS:
            if p["page"] == n:
                page["children"].append(panel_object(p))
                page["children"].append({"name": p["name"] + " Art",
                                         "children": layer_objects("Page %d/%s" % (n, p["name"]), p["home"], p["layers"])})
        if STARS["page"] == n:
            page["children"].append(stars_object(STARS))
            page["children"].append({"name": "Stars Art",
                                     "children": layer_objects("Page %d/Stars" % n, STARS["home"], STARS["layers"])})
        objs.append(page)
    return {"objects": objs}

def to_yaml(v, indent=0):
    """Block style for objects and lists of objects; flow style (JSON) for small values and states."""
    pad = "  " * indent
    if isinstance(v, dict):
        lines = []
        for k, x in v.items():
            if isinstance(x, dict) and not x:
                lines.append("%s%s: {}" % (pad, k))
            elif isinstance(x, (dict, list)) and k in ("objects", "children", "components") or (isinstance(x, dict) and k in COMPONENTS):
                lines.append("%s%s:" % (pad, k))
                lines.append(to_yaml(x, indent + 1))
            elif isinstance(x, list) and x and isinstance(x[0], dict) and k not in ("comicPages",):
                lines.append("%s%s:" % (pad, k))
                for item in x:
                    lines.append("%s  - %s" % (pad, json.dumps(item)))
            else:
                lines.append("%s%s: %s" % (pad, k, json.dumps(x)))
        return "\n".join(lines)
    if isinstance(v, list):
        lines = []
        for item in v:
            sub = to_yaml(item, indent + 1)
            lines.append("%s- %s" % (pad, sub.lstrip()))
        return "\n".join(lines)
    return pad + json.dumps(v)

COMPONENTS = {"FolioCore", "FolioEventManager", "FolioScene", "FolioController", "FolioRenderer", "Camera", "Panel",
              "SimplePanel", "PageHandler", "Artwork", "SpriteRenderer"}

if __name__ == "__main__":
    text = ("# Kite Weather, chapter 1: \"The Line\". Written by content/tools/build_scene.py (see content/STORY.md).\n"
            + to_yaml(scene()) + "\n")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    open(OUT, "w").write(text)
    print("wrote", OUT, len(text), "bytes")
