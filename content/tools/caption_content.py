"""Captions of both chapters: narration boxes and speech balloons, as Caption components, and their texts.
Every caption text is a key into locale/<Language>.yaml; the English and French texts live in locale_texts.py.
Every state names its speaker: narration boxes the narrator, balloons who says them.

A box is placed in reference pixels (1280 x 720) from the edge of its panel's frame that its alignment names;
a balloon's tail tip is placed at fractions of the frame from its left and top edges, and its box sits above
the tip (the tail points straight down at rotation 0; a positive rotation leans the box to the right of the
tip, a negative one to its left). Boxes keep clear of the thumbnail button (bottom left: x from 84) and the
menu button (top right: y from 90)."""

import math
from locale_texts import TEXTS
from describe_content import SPEAKERS

NARRATION = "styles/narration.yaml"
BALLOON = "styles/balloon.yaml"
PAPER = [0.965, 0.906, 0.796, 1]        # cream boxes
WHITE = [1, 1, 1, 1]

def fitted(key, w, h, char_width, line_height, padding):
    """The box height that holds the longer of the key's texts (English or French), in reference pixels:
    at least `h`, one line of `line_height` for every `char_width`-wide character the width takes."""
    longest = max(len(s) for s in TEXTS[key])
    per_line = max(1, int((w - padding) / char_width))
    lines = math.ceil(longest / per_line)
    return max(h, int(lines * line_height + padding))

def box(id, key, x, y, w, h, horz="Left", vert="Top", shown=True, frame=None, speaker="narrator"):
    """`frame`: the panel frame's size on the reference screen, for a box that keeps clear of a button: its
    offsets are then fractions of the frame, so they grow with the screen as the buttons do."""
    h = fitted(key, w, h, 9.5, 27, 20)
    units = {}
    if frame:
        x, y = round(x * 100.0 / frame[0], 4), round(y * 100.0 / frame[1], 4)
        units = {"offsetUnitsX": "Percent", "offsetUnitsY": "Percent"}
    return {"id": id, "text": key, "layout": [x, y, w, h], "horzAlign": horz, "vertAlign": vert, **units,
            "color": PAPER if shown else PAPER[:3] + [0], "dropShadow": [3, 3], "dropShadowColor": [0.118, 0.106, 0.18, 0.6],
            "skin": NARRATION, "cornerRounding": 0.04, "speaker": speaker}

def balloon(id, key, speaker, tip_x, tip_y, w, h, tail=60, rotation=0, shown=True):
    """`speaker`: who says it, a speaker id of comic.yaml (describe_content.SPEAKERS)."""
    if speaker not in SPEAKERS:
        raise SystemExit("balloon %s: unknown speaker %s" % (id, speaker))
    h = fitted(key, w, h, 10.5, 28, 20)
    return {"id": id, "text": key, "layout": [tip_x, tip_y, w, h], "drawTail": True, "tailWidth": 34,
            "tailHeight": tail, "tailRotation": rotation, "color": WHITE if shown else WHITE[:3] + [0],
            "dropShadow": [4, 4], "dropShadowColor": [0.118, 0.106, 0.18, 0.7], "skin": BALLOON,
            "speaker": speaker}

def hidden(state):
    out = dict(state)
    out["id"] = state["id"] + " off"
    out["color"] = state["color"][:3] + [0]
    return out

def caption(steps, shows, localizer="Folio"):
    """shows: [(first step, last step, state)] in order. The box is hidden outside them; before its first
    showing and after each it waits transparent where it was (or will be), so it fades in and out in place."""
    states, script = [], ["" for _ in range(steps)]
    seen = {}
    def add(st):
        if st["id"] not in seen:
            seen[st["id"]] = st
            states.append(st)
        return st["id"]
    first = shows[0][2]
    for s in range(steps):
        script[s] = add(hidden(first))
    for i, (a, b, st) in enumerate(shows):
        for s in range(a, b + 1):
            script[s] = add(st)
        nxt = shows[i + 1][0] if i + 1 < len(shows) else steps
        for s in range(b + 1, nxt):
            script[s] = add(hidden(st))
    return {"localizer": localizer, "states": states, "stateScript": script}
