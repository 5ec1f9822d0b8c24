"""Kite Weather, chapter 2: "The Keeper of Lost Things" (scene SecondScene), for build_scene.py.

Twenty steps on three pages: the crossing to the lantern ship, the keeper and her lines of lost things, and
the flight home at dawn. Speech balloons point at Wren and Tamsin; narration boxes sit at every alignment;
a gull takes off and the lighthouse lamp sweeps through animation triggers."""
import math

from caption_content import box, balloon, caption
from sound_content import chapter_two_sound

DAWN = [1.0, 0.82, 0.86, 1]          # night drawings seen in the first light
MORNING = [1.0, 0.93, 0.9, 1]
FADED = [1, 1, 1, 0]

def define(B):
    B.STEPS = 20
    B.PANELS.clear()
    L, fs, merge, framed, cam, script = B.Layer, B.fs, B.merge, B.framed, B.cam, B.script
    ON, OFF = B.ON, B.OFF
    INK, GOLD, CREAM, NAVY = B.INK, B.GOLD, B.CREAM, B.NAVY

    # ---------------------------------------------------------------- page 1: the crossing (0-5)
    B.panel("Sea", 1, [1000, 0, 0], 0,
            frames=[fs("full", borderSize=0),
                    fs("left", **merge(B.LEFT, framed(), vPositionType="Center", widthVal=45, heightVal=100)),
                    fs("leftOff", **merge(B.OFF_LEFT, framed(), vPositionType="Center", widthVal=45, heightVal=100))],
            fscript=script({0: "full", 2: "left", 4: "leftOff"}, end=5),
            cams=[cam("wide"), cam("near", 0.8, 0.2, 34.5), cam("hull", 1.6, 0.3, 30)],
            cscript=script({0: "wide", 1: "near", 2: "hull"}, end=5),
            pmscript=script({0: "deep"}, end=5),
            layers=[L("n_sky", 0, 100, 40, 2, name="sea_sky"),
                    L("n_glow", -330, 250, 35.1, 1, name="sea_glow"),
                    L("n_moon", -330, 250, 35, name="sea_moon"),
                    L("n_ship", 200, 40, 21, 0.6, name="sea_ship"),
                    L("n_ship_kite", 200, 40, 20.9, 0.6, name="sea_ship_kite"),
                    L("n_sea", 0, -250, 20, name="sea_water"),
                    L("n_beam", -700, 150, 14.8, name="sea_beam", keys={0: dict(rot=-14), 1: dict(rot=-22), 2: dict(rot=-30)}),
                    L("c_boat", -260, -170, 9, 0.45,
                      keys={0: dict(res=0.3), 1: dict(ox=20, oy=-140, res=0.38), 2: dict(ox=100, oy=-110)})],
            captions=[caption(20, [(0, 0, box("sea", "c2.sea", 24, 24, 420, 60)),
                                   (1, 1, box("ladder", "c2.ladder", 84, 24, 380, 60, horz="Left", vert="Bottom", frame=(1280, 720)))])])

    B.panel("Hull", 1, [1100, 0, 0], 1,
            frames=[fs("off", **merge(B.OFF_RIGHT, framed(), vPositionType="Center", widthVal=55, heightVal=100)),
                    fs("right", **merge(B.RIGHT, framed(), vPositionType="Center", widthVal=55, heightVal=100)),
                    fs("rightOff", **merge(B.OFF_RIGHT, framed(), vPositionType="Center", widthVal=55, heightVal=100))],
            fscript=script({0: "off", 2: "right", 4: "rightOff"}, end=5),
            cams=[cam("foot", 0, -1.2), cam("climb", 0, 1.4)],
            cscript=script({0: "foot", 3: "climb"}, end=5),
            pmscript=script({0: "calm"}, end=5),
            layers=[L("n_sky", 0, 100, 40, 2, name="hull_sky"),
                    L("n_sea", 0, -420, 20, name="hull_sea"),
                    L("c_hull", 60, 80, 12, 0.6),
                    L("c_boat", -40, -330, 9, 0.45, name="hull_boat"),
                    L("c_wren_climb", 30, -250, 8, 0.4, keys={0: dict(color=OFF), 3: dict(oy=40, color=ON)})],
            captions=[caption(20, [(2, 2, box("ladder", "c2.climb", 24, 24, 330, 90, horz="Right", vert="Bottom")),
                                   (3, 3, box("up", "c2.up", 24, 90, 330, 60, horz="Right", vert="Top", frame=(688, 704)))])])

    # The deck at night: Wren over the rail, a voice out of the dark.
    B.panel("Deck", 1, [1200, 0, 0], 2,
            frames=[fs("off", **merge(B.OFF_BOTTOM, borderSize=0)), fs("full", borderSize=0),
                    fs("offLeft", **merge(B.OFF_LEFT, borderSize=0))],
            fscript=script({0: "off", 4: "full", 6: "offLeft"}, end=7),
            cams=[cam("deck", -1.2, 0), cam("voice", 0.6, 0.2, 34.5)],
            cscript=script({0: "deck", 5: "voice"}, end=7),
            pmscript=script({0: "drift"}, end=7),
            layers=[L("c_deck", 0, 40, 20, 1),
                    L("c_wren_deck", -420, -170, 8, 0.55)],
            captions=[caption(20, [(4, 4, box("nobody", "c2.nobody", 24, -40, 440, 60, horz="Left", vert="Center"))]),
                      # the voice comes from the dark beyond the right edge: the tail points off the panel
                      caption(20, [(5, 5, balloon("late", "c2.late", "tamsin", 0.8, 0.5, 320, 90, tail=90, rotation=-65))])])

    # ---------------------------------------------------------------- page 2: the keeper of lost things (6-12)
    B.panel("Keeper", 2, [1300, 0, 0], 3,
            frames=[fs("full", borderSize=0), fs("offRight", **merge(B.OFF_RIGHT, borderSize=0)),
                    fs("low", **merge(B.BOTTOM, framed(), widthVal=100, heightVal=52)),
                    fs("lowOff", **merge(B.OFF_BOTTOM, framed(), widthVal=100, heightVal=52))],
            fscript=script({0: "offRight", 6: "full", 8: "low", 9: "lowOff", 10: "full", 11: "lowOff", 12: "full"}, end=14),
            cams=[cam("two"), cam("low", 0, -1.0), cam("dawn", 0.4, 0.3, 36)],   # low: both of them, head to foot, under the lines
            cscript=script({0: "two", 8: "low", 10: "two", 12: "dawn"}, end=14),
            pmscript=script({0: "drift"}, end=14),
            layers=[L("c_deck", 0, 40, 20, 1, name="keeper_deck", keys={12: dict(color=DAWN)}),
                    L("tamsin_pole", 300, -110, 9, 0.62, keys={0: dict(color=OFF), 6: dict(color=ON), 12: dict(color=DAWN)}),
                    L("c_wren_deck", -300, -170, 8, 0.55, name="keeper_wren", keys={12: dict(color=DAWN)})],
            captions=[caption(20, [(6, 6, balloon("who", "c2.who", "wren", 0.29, 0.55, 330, 100, tail=60, rotation=-10)),
                                   (10, 10, balloon("thanks", "c2.mine", "wren", 0.29, 0.55, 240, 60, tail=60, rotation=-10))]),
                      caption(20, [(7, 7, balloon("keep", "c2.keep", "tamsin", 0.76, 0.42, 330, 100, tail=60, rotation=15)),
                                   (10, 10, balloon("torn", "c2.torn", "tamsin", 0.76, 0.42, 360, 100, tail=60, rotation=15)),
                                   (12, 12, balloon("dawn", "c2.dawn", "tamsin", 0.76, 0.42, 330, 100, tail=60, rotation=15))])],
            # The gull on the rail takes off when the reader gets to step 10 and is back when they return.
            objects=[gull([1300, 0, 0], B)])

    B.panel("Lines", 2, [1400, 0, 0], 4,
            frames=[fs("off", **merge(B.OFF_TOP, framed(4, GOLD), widthVal=100, heightVal=48)),
                    fs("top", **merge(B.TOP, framed(4, GOLD), widthVal=100, heightVal=48))],
            fscript=script({0: "off", 8: "top", 9: "off"}, end=10),
            cams=[cam("lines")],
            cscript=script({0: "lines"}, end=10),
            pmscript=script({0: "calm"}, end=10),
            layers=[L("c_lines", 0, 0, 14, 1)], background=NAVY,
            captions=[caption(20, [(8, 8, box("lost", "c2.lost", 0, 18, 560, 60, horz="Center", vert="Bottom"))])])

    B.panel("Hands", 2, [1500, 0, 0], 5,
            frames=[fs("off", **merge(B.OFF_RIGHT, borderSize=0)), fs("full", borderSize=0),
                    fs("offLeft", **merge(B.OFF_LEFT, borderSize=0))],
            fscript=script({0: "off", 9: "full", 10: "offLeft", 11: "full", 12: "offLeft"}, end=13),
            cams=[cam("hands"), cam("mend", 0.3, 0.1, 34.5)],
            cscript=script({0: "hands", 11: "mend"}, end=13),
            pmscript=script({0: "calm"}, end=13),
            layers=[L("c_hands", 0, 0, 14, 1, keys={11: dict(color=OFF)}),
                    L("c_mend", 0, 0, 13.9, 1, keys={0: dict(color=OFF), 11: dict(color=ON)})],
            captions=[caption(20, [(9, 9, balloon("comet", "c2.comet", "wren", 0.14, 0.93, 320, 90, tail=80, rotation=0)),
                                   (11, 11, box("scarf", "c2.scarf", 84, 24, 420, 90, horz="Left", vert="Bottom", frame=(1280, 720)))])])

    # ---------------------------------------------------------------- page 3: kite weather (13-19)
    B.panel("Prow", 3, [1600, 0, 0], 6,
            frames=[fs("full", borderSize=0), fs("off", **merge(B.OFF_RIGHT, borderSize=0)),
                    fs("left", **merge(B.LEFT, framed(), vPositionType="Center", widthVal=60, heightVal=100)),
                    fs("leftOff", **merge(B.OFF_LEFT, framed(), vPositionType="Center", widthVal=60, heightVal=100))],
            fscript=script({0: "off", 13: "full", 14: "left", 15: "full", 16: "leftOff"}, end=17),
            cams=[cam("prow"), cam("up", 0.4, 1.0, 36), cam("pull", 1.0, 0.8, 36)],
            cscript=script({0: "prow", 14: "up", 15: "pull"}, end=17),
            pmscript=script({0: "deep"}, end=17),
            # Wren on the bow, the kite on its line from her hand; the three stand at one depth, so the line
            # stays on hand and kite whatever the camera and the pointer do.
            layers=[L("d_sky", 0, 60, 40, 2),
                    L("s_cloud_rose", -360, 200, 24, 1.0, name="prow cloud 1", keys={15: dict(ox=-520)}),
                    L("s_cloud_cream", 380, 120, 23, 1.0, name="prow cloud 2", keys={15: dict(ox=200)}),
                    L("h_sea", 0, -300, 20, name="prow_sea"),
                    L("d_prow", 0, PROW_WREN[1] - 88 - 200, 8.1, 1, keys={0: dict(color=DAWN)}),
                    kite_line(L, PROW_KITE),
                    L("d_kite", *PROW_KITE[13][:2], 7.9, 0.6,
                      keys={k: dict(ox=v[0], oy=v[1], rot=v[2]) for k, v in PROW_KITE.items() if k != 13}),
                    L("c_wren_fly", PROW_WREN[0], PROW_WREN[1], 8, 0.55)],
            # Tamsin calls from the ship behind her: the tail points off the panel's left edge.
            captions=[caption(20, [(13, 13, balloon("up", "c2.upyougo", "wren", 0.36, 0.42, 300, 60, tail=70, rotation=-15)),
                                   (15, 15, balloon("hold", "c2.hold", "tamsin", 0.015, 0.42, 340, 90, tail=150, rotation=72))])])

    B.panel("Lamp", 3, [1700, 0, 0], 7,
            frames=[fs("off", **merge(B.OFF_RIGHT, framed(), vPositionType="Center", widthVal=40, heightVal=100)),
                    fs("right", **merge(B.RIGHT, framed(), vPositionType="Center", widthVal=40, heightVal=100))],
            fscript=script({0: "off", 14: "right", 15: "off"}, end=16),
            cams=[cam("lamp", 7.4, 1.3)],
            cscript=script({0: "lamp"}, end=16),
            pmscript=script({0: "calm"}, end=16),
            layers=[L("h_sky", 0, 0, 40, 2, name="lamp_sky", keys={0: dict(color=DAWN)}),
                    L("h_headland", 380, -70, 15, name="lamp_headland", keys={0: dict(color=DAWN)}),
                    L("h_lighthouse", 530, 55, 14.9, name="lamp_lighthouse")],
            captions=[caption(20, [(14, 14, box("lamp", "c2.lamp", 20, 90, 300, 90, horz="Right", vert="Top", frame=(496, 704)))])],
            objects=[lamp_beam([1700, 0, 0], B)])

    B.panel("Harbour", 3, [1800, 0, 0], 8,
            frames=[fs("off", **merge(B.OFF_BOTTOM, borderSize=0)), fs("full", borderSize=0),
                    fs("band", **merge(B.TOP, framed(), widthVal=100, heightVal=50, maxAspectRatioVal=3.4, hAlignType="Center"))],
            fscript=script({0: "off", 16: "full", 18: "band", 19: "full"}),
            cams=[cam("quay", -1.2, -0.4), cam("wide"), cam("end", 0.6, 0.6, 42)],
            cscript=script({0: "quay", 17: "wide", 19: "end"}),
            pmscript=script({0: "drift"}),
            layers=[L("h_sky", 0, 0, 40, 2, name="morning_sky", keys={0: dict(color=MORNING)}),
                    L("h_sun", 140, 76, 39.9, 2, name="morning_sun", keys={19: dict(oy=130)}),
                    L("h_clouds", 0, 200, 30, name="morning_clouds", keys={18: dict(ox=-120)}),
                    L("h_hills", -100, -29, 25, name="morning_hills"),
                    L("h_sea", 100, -299, 20, name="morning_sea"),
                    L("n_ship", 420, -40, 19.8, 0.6, name="ship_in_the_mist",
                      keys={0: dict(res=0.18, color=[1, 0.9, 0.95, 0.85]), 17: dict(ox=560, color=FADED)}),
                    L("h_headland", 380, -70, 15, name="morning_headland"),
                    L("h_lighthouse", 530, 55, 14.9, name="morning_lighthouse"),
                    L("h_town", 40, -150, 12, name="morning_town"),
                    L("h_boats", -410, -180, 11.9, name="morning_boats"),
                    L("c_boat", -60, -230, 10, 0.45, name="home_boat", keys={0: dict(res=0.25), 18: dict(color=OFF)}),
                    L("d_kite", 320, 220, 9, 0.6, name="morning_kite",
                      keys={0: dict(color=OFF), 19: dict(color=ON, res=0.22, rot=14)}),
                    L("h_grass", 0, -330, 6, name="morning_grass")],
            captions=[caption(20, [(16, 16, box("home", "c2.home", 24, 24, 460, 90, horz="Left", vert="Top")),
                                   (17, 17, box("mist", "c2.mist", 24, 90, 460, 90, horz="Right", vert="Top", frame=(1280, 720))),
                                   (19, 19, box("after", "c2.after", 0, 28, 560, 60, horz="Center", vert="Bottom"))]),
                      caption(20, [(17, 17, balloon("thanks", "c2.thanks", "wren", 0.44, 0.56, 280, 60, tail=50, rotation=10))])])

    B.panel("Hill", 3, [1900, 0, 0], 9,
            frames=[fs("off", **merge(B.OFF_BOTTOM, framed(), widthVal=100, heightVal=50)),
                    fs("bottom", **merge(B.BOTTOM, framed(), widthVal=100, heightVal=50))],
            fscript=script({0: "off", 18: "bottom", 19: "off"}),
            cams=[cam("hill", 0, -0.6)],
            cscript=script({0: "hill"}),
            pmscript=script({0: "drift"}),
            layers=[L("d_sky", 0, 60, 40, 2, name="hill_dawn_sky", keys={0: dict(color=MORNING)}),
                    L("k_hill", -100, -260, 12, name="morning_hill"),
                    L("d_kite", 330, 60, 10, 0.6, name="hill_kite", keys={0: dict(rot=-10)}),
                    L("c_wren_fly", -60, -150, 8, 0.55, name="hill_wren")],
            captions=[caption(20, [(18, 18, balloon("weather", "c2.weather", "wren", 0.5, 0.34, 260, 60, tail=50, rotation=-12))])])

    return dict(name="SecondScene", steps=B.STEPS, panels=list(B.PANELS), stars=None,
                pages=[(1, 0, 5), (2, 6, 12), (3, 13, 19)], previous="FirstScene-Test", next="TheEnd",
                objects=chapter_two_sound(), title='Kite Weather, chapter 2: "The Keeper of Lost Things"', describe="c2",
                # seconds at full light: the first caption, and the comic's last beat before the titles
                first_read=3.5, last_read=4.0,
                # wordless beats held longer when the comic reads itself: the lost things overhead, Comet rising
                # at first light, the kite pulling the ship, morning over the harbour
                pauses=[(8, 3.5), (13, 3.5), (15, 3.0), (16, 3.5)])

# The prow: Wren's place and the kite's at each step (screen pixels from the centre with the camera at rest,
# y up; the kite's turn in degrees, counter-clockwise).
PROW_WREN = (-220, -90)
PROW_KITE = {13: (40, 110, 0), 14: (160, 200, -8), 15: (330, 215, 12)}
SPOOL = (55.0, 67.1)        # Wren's hand from her centre: her drawing's spool (260, 68 of 320 x 380) at 0.55
BRIDLE = (2.0, 65.2)        # the kite's line from its centre at no turn: the crossing of its spars, at 0.6
LINE_SAG = 12.0             # the line's ends stand this far above its drawing's middle (d_line.svg)

def kite_line(L, kite):
    """The kite's line as a layer turned and stretched, step by step, from Wren's hand to the kite's bridle."""
    def turned(v, deg):
        a = math.radians(deg)
        return v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a)
    hand = (PROW_WREN[0] + SPOOL[0], PROW_WREN[1] + SPOOL[1])
    states = {}
    for step, (kx, ky, rot) in kite.items():
        bx, by = turned(BRIDLE, rot)
        tip = (kx + bx, ky + by)
        dx, dy = tip[0] - hand[0], tip[1] - hand[1]
        angle = math.degrees(math.atan2(dy, dx))
        ox, oy = turned((0, LINE_SAG), angle)
        states[step] = dict(ox=round((hand[0] + tip[0]) / 2 - ox, 2), oy=round((hand[1] + tip[1]) / 2 - oy, 2),
                            rot=round(angle, 3), sx=round(math.hypot(dx, dy) / 1000.0, 4))
    first = min(states)
    base = states.pop(first)
    layer = L("d_line", base["ox"], base["oy"], 7.95, 1, name="kite_line", keys=states)
    layer.base.update(rot=base["rot"], sx=base["sx"])
    return layer

def gull(home, B):
    """A gull on the rail: perched until step 10, when it takes off over the sea (and lands again on the way
    back). Its own object beside the art, placed in the keeper's world, moved by its animator only."""
    d = 10.0
    sit, fly = "art/gull_sit.svg", "art/gull_fly.svg"
    B.USES.setdefault("gull_sit", set()).add(0.5)
    B.USES.setdefault("gull_fly", set()).add(0.5)
    start = [home[0] + 0.2, home[1] + 0.2, home[2] + d - 10]   # on the rail, between the two of them
    # steeply up past the mast, clear of the balloons either side of it
    up = [start[0] + 0.12 * d, start[1] + 0.45 * d, start[2]]
    k = round(d / 10.0, 4)
    ppu = round(200 * B.SVG_HEADROOM * 0.5 * 100.0 / (200 * 0.5), 4)
    return {"name": "Gull", "transform": {"position": B.r3(start), "scale": [k, k, 1]},
            "components": [{"SpriteRenderer": {"sprite": sit, "pixelsPerUnit": ppu}},
                           {"Animator": {"states": [
                               {"name": "perched", "loop": True, "curves": [
                                   {"property": "SpriteRenderer.sprite", "keys": [{"time": 0, "value": sit}]},
                                   {"property": "Transform.localPosition", "keys": [{"time": 0, "value": B.r3(start)}]}],
                                "transitions": [{"trigger": "TakeOff", "to": "flying"}]},
                               {"name": "flying", "curves": [
                                   {"property": "SpriteRenderer.sprite",
                                    "keys": [{"time": 0, "value": fly}, {"time": 0.15, "value": sit},
                                             {"time": 0.3, "value": fly}, {"time": 0.45, "value": sit},
                                             {"time": 0.6, "value": fly}]},
                                   {"property": "Transform.localPosition",
                                    "keys": [{"time": 0, "value": B.r3(start)}, {"time": 1.6, "value": B.r3(up)}]},
                                   {"property": "SpriteRenderer.color.a", "keys": [{"time": 1.2, "value": 1}, {"time": 1.6, "value": 0}]}],
                                "transitions": [{"trigger": "Land", "to": "perched"}]}]}}]}

def lamp_beam(home, B):
    """The lighthouse lamp, still turning in the first light: a beam that sweeps back and forth once the
    reader reaches step 14."""
    d = 14.8
    pos = B.r3([home[0] + 470 * d / 1000.0, home[1] + 147 * d / 1000.0, home[2] + d - 10])   # at the lamp room
    k = round(d / 10.0, 4)
    ppu = round(B.stored_size("n_beam")[0] * 100.0 / 1600, 4)
    return {"name": "Lamp Beam", "transform": {"position": pos, "scale": [k, k, 1]},
            "components": [{"SpriteRenderer": {"sprite": "art/n_beam.png", "pixelsPerUnit": ppu, "color": [1, 1, 1, 0]}},
                           {"Animator": {"states": [
                               {"name": "dark", "loop": True, "curves": [
                                   {"property": "SpriteRenderer.color.a", "keys": [{"time": 0, "value": 0}]}],
                                "transitions": [{"trigger": "Sweep", "to": "sweeping"}]},
                               {"name": "sweeping", "loop": True, "curves": [
                                   {"property": "SpriteRenderer.color.a", "keys": [{"time": 0, "value": 0.6}]},
                                   {"property": "Transform.localEulerAngles",
                                    "keys": [{"time": 0, "value": [0, 0, -20]}, {"time": 2, "value": [0, 0, 20]},
                                             {"time": 4, "value": [0, 0, -20]}]}],
                                "transitions": [{"trigger": "Rest", "to": "dark"}]}]}}]}
