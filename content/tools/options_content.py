"""The two options panels as scene objects (the main menu's and the in-comic one) and the window-mode resizer that
every scene carries. build_menus.py and build_scene.py add them to their scenes. Canvas pixels of the 1280 x 720
reference screen, y up, as in menu_content.py."""
from menu_content import INK, CREAM, rect, image, text, selection

# Every text of the options panels, in one place.
OPTIONS_TEXTS = {
    "title": "Options",
    "master": "Master volume",
    "music": "Music volume",
    "effects": "Effects volume",
    "pan": "Inverted camera pan",
    "swipe": "Swipe to advance",
    "soundcaptions": "Sound captions",
    "reading": "Reading",
    "reading_title": "Reading",
    "voicing": "Read aloud (V)",
    "verbosity": "Voice reads",
    "rate": "Speech rate",
    "speechvolume": "Speech volume",
    "fullhd": "Full HD",
    "fullscreen": "Full screen",
    "reload": "Live reload",
    "hud": "Author overlay (F3)",
    "reset": "Reset to defaults",
    "back": "Back",
}

ROW_W, ROW_H, PITCH = 600, 46, 54
# The card stays inside the 720-pixel reference screen: a long list packs its rows closer.
MAX_CARD_H = 700
ART = "art/menu/"

def bar(path):
    """The slider's track and fill: round-ended bars, sliced at their 10-pixel ends."""
    return {"Image": {"texture": path, "raycastTarget": False, "imageType": "Sliced", "border": [10, 10, 10, 10]}}

def row_frame():
    return image(ART + "menu_button.svg", sliced=True, raycast=True)

def slider_row(name, label, y, value=0.5, lo=0, hi=1):
    """A volume (or a rate from `lo` to `hi`): its label on the left, the track on the right; the fill and the
    handle follow the value."""
    at = (value - lo) / float(hi - lo)
    # the label keeps the row's left part for the longest of its languages, the track the right
    track = {"name": "Track", "rect": rect(165, 0, 230, 20),
             "components": [bar(ART + "slider_track.svg")],
             "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [value, 1], "pivot": [0, 0.5],
                                                    "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                           "components": [bar(ART + "slider_fill.svg")]},
                          {"name": "Handle", "rect": {"anchorMin": [at, 0.5], "anchorMax": [at, 0.5],
                                                      "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                                                      "sizeDelta": [36, 36]},
                           "components": [image(ART + "slider_handle.svg")]}]}
    return {"name": name, "rect": rect(0, y, ROW_W, ROW_H),
            "components": [row_frame(), {"Slider": {"minValue": lo, "maxValue": hi, "value": value,
                                                    "fillRect": None, "handleRect": None}}],
            "children": [{"name": "Label", "rect": rect(-130, 0, 290, ROW_H), "components": [text(label, 24, INK, "MiddleLeft")]},
                         track]}

def toggle_row(name, label, y, target, handler, extra_calls=()):
    """A switch: a button with its label and a check box whose tick shows while the switch is on."""
    calls = [{"target": target, "handler": handler}] + [{"target": target, "handler": h} for h in extra_calls]
    return {"name": name, "rect": rect(0, y, ROW_W, ROW_H),
            "components": [row_frame(), {"Button": {"onClick": calls}}],
            "children": [{"name": "Label", "rect": rect(-30, 0, 490, ROW_H), "components": [text(label, 24, INK, "MiddleLeft")]},
                         {"name": "Box", "rect": rect(250, 0, 36, 36), "components": [image(ART + "check_box.svg")],
                          "children": [{"name": "Check", "active": False, "rect": rect(0, 0, 36, 36),
                                        "components": [image(ART + "check_mark.svg")]}]}]}

def choice_row(name, label, y, target, handler, value):
    """A choice among a few: its label on the left and, on the right, the choice in force (the reader writes it
    into the Value text, which follows its words into the reader's language); pressing it takes the next."""
    return {"name": name, "rect": rect(0, y, ROW_W, ROW_H),
            "components": [row_frame(), {"Button": {"onClick": [{"target": target, "handler": handler}]}}],
            "children": [{"name": "Label", "rect": rect(-130, 0, 290, ROW_H), "components": [text(label, 24, INK, "MiddleLeft")]},
                         {"name": "Value", "rect": rect(140, 0, 250, ROW_H), "components": [text(value, 20, INK, "MiddleRight")]}]}

def button_row(name, label, y, target, handler, extra_calls=()):
    calls = [{"target": target, "handler": handler}] + [{"target": target, "handler": h} for h in extra_calls]
    return {"name": name, "rect": rect(0, y, ROW_W, ROW_H),
            "components": [row_frame(), {"Button": {"onClick": calls}}],
            "children": [{"name": "Label", "rect": rect(stretch=True), "components": [text(label, 26, INK)]}]}

def panel(path, kind, rows, title="title", marks=None):
    """The dim layer, the card with the title, the rows in list order and the highlight that glides over them.
    `rows`: (key, maker) pairs; each maker takes (name, label, y). `marks(card_path)`: the panel's fields that
    name its rows' parts (the check marks of the options panels by default)."""
    T = OPTIONS_TEXTS
    pitch = min(PITCH, (MAX_CARD_H - 100) / len(rows))
    card_h = 100 + pitch * len(rows)
    top = card_h / 2 - 96
    built = [maker(key.capitalize(), T[key], top - pitch * i) for i, (key, maker) in enumerate(rows)]
    card = {"name": "Card", "rect": rect(0, 0, ROW_W + 80, card_h),
            "components": [image(ART + "menu_panel.svg", sliced=True)],
            "children": [{"name": "Title", "rect": rect(0, card_h / 2 - 44, 400, 52),
                          "components": [text(T[title], 36, INK, "MiddleCenter", "Bold")]},
                         selection("Selection", 0, top, ROW_W, ROW_H)] + built}
    card_path = path + "/Card/"
    for r in built:
        if "Slider" in r["components"][1]:
            r["components"][1]["Slider"]["fillRect"] = card_path + r["name"] + "/Track/Fill"
            r["components"][1]["Slider"]["handleRect"] = card_path + r["name"] + "/Track/Handle"
    names = [r["name"] for r in built]
    fields = {"UIelements": [card_path + n for n in names], "currentSelectionImage": card_path + "Selection",
              "SliderSteps": 0.1}
    if marks:
        fields.update(marks(card_path))
    else:
        fields.update({"CameraPanButtonCheckMark": card_path + "Pan/Box/Check",
                       "swipeToAdanceButtonCheckMark": card_path + "Swipe/Box/Check",
                       "reloadCheckMark": card_path + "Reload/Box/Check", "hudCheckMark": card_path + "Hud/Box/Check"})
    if kind == "Options":
        fields["fullHDButtonCheckMark"] = card_path + "Fullhd/Box/Check"
        fields["FullscreenToggleCheckMark"] = card_path + "Fullscreen/Box/Check"
    return {"name": path.split("/")[-1], "rect": rect(stretch=True),
            "components": [image(ART + "menu_dim.svg", raycast=True), {kind: fields}],
            "children": [card]}

def main_menu_options(path="Canvas/Options"):
    t, k = path, "Options."
    rows = [("master", slider_row), ("music", slider_row), ("effects", slider_row),
            ("pan", lambda n, l, y: toggle_row(n, l, y, t, k + "CallToggleCameraPan", [k + "ButtonDeselectAfterPress"])),
            ("swipe", lambda n, l, y: toggle_row(n, l, y, t, k + "SwipeToggle", [k + "ButtonDeselectAfterPress"])),
            ("reading", lambda n, l, y: button_row(n, l, y, t, k + "OpenReading", [k + "ButtonDeselectAfterPress"])),
            ("fullhd", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleFullHDViaButton", [k + "ButtonDeselectAfterPress"])),
            ("fullscreen", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleFullscreen", [k + "ButtonDeselectAfterPress"])),
            ("reload", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleLiveReload", [k + "ButtonDeselectAfterPress"])),
            ("hud", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleAuthorOverlay", [k + "ButtonDeselectAfterPress"])),
            ("reset", lambda n, l, y: button_row(n, l, y, t, k + "CallResetSettings", [k + "ButtonDeselectAfterPress"])),
            ("back", lambda n, l, y: button_row(n, l, y, t, k + "GoBack"))]
    p = panel(path, "Options", rows)
    p["components"][1]["Options"]["readingPanel"] = path.rsplit("/", 1)[0] + "/Reading"
    return p

def in_comic_options(path="Menu/Options"):
    t, k = path, "InGameOptions."
    rows = [("master", slider_row), ("effects", slider_row),
            ("pan", lambda n, l, y: toggle_row(n, l, y, t, k + "CallToggleCameraPan")),
            ("swipe", lambda n, l, y: toggle_row(n, l, y, t, k + "SwipeToggle")),
            ("reading", lambda n, l, y: button_row(n, l, y, t, k + "OpenReading")),
            ("reload", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleLiveReload")),
            ("hud", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleAuthorOverlay")),
            ("reset", lambda n, l, y: button_row(n, l, y, t, k + "CallResetSettings")),
            ("back", lambda n, l, y: button_row(n, l, y, t, k + "GoBack"))]
    p = panel(path, "InGameOptions", rows)
    p["components"][1]["InGameOptions"]["readingPanel"] = path.rsplit("/", 1)[0] + "/Reading"
    return p

def reading_options(path, parent):
    """How the reader likes to read, over the options panel at `parent` (either one): self-voicing and what it
    reads, its rate and volume, and the sound captions. Each is stored as it changes."""
    t, k = path, "ReadingOptions."
    rows = [("voicing", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleVoicing")),
            ("verbosity", lambda n, l, y: choice_row(n, l, y, t, k + "CycleVerbosity", "")),
            ("rate", lambda n, l, y: slider_row(n, l, y, 1.0, 0.5, 2.5)),
            ("speechvolume", lambda n, l, y: slider_row(n, l, y, 1.0)),
            ("soundcaptions", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleSoundCaptions")),
            ("back", lambda n, l, y: button_row(n, l, y, t, k + "GoBack"))]
    marks = lambda card: {"parentPanel": parent, "voicingCheckMark": card + "Voicing/Box/Check",
                          "verbosityText": card + "Verbosity/Value", "rateSlider": card + "Rate",
                          "volumeSlider": card + "Speechvolume",
                          "soundCaptionsCheckMark": card + "Soundcaptions/Box/Check"}
    return panel(path, "ReadingOptions", rows, "reading_title", marks)

def window_resizer():
    """Every scene keeps a desktop window at 16:9 and at least 1176 pixels wide."""
    return {"name": "Window", "components": [{"WindowModeResizer": {}}]}

def with_window_resizer(scene):
    scene["objects"].append(window_resizer())
    return scene

def find(objects, name):
    return next(o for o in objects if o["name"] == name)

def add_to_main_menu(scene):
    objs = scene["objects"]
    find(objs, "Canvas")["children"].append(main_menu_options())
    find(objs, "Canvas")["children"].append(reading_options("Canvas/Reading", "Canvas/Options"))
    menu = find(objs, "Menu")
    for c in menu["components"]:
        if "UiManager" in c:
            c["UiManager"]["OptionsPanel"] = "Canvas/Options"
    objs.append(window_resizer())
    return scene

def add_to_comic(objects):
    """`objects`: the chapter's objects with the in-comic menu among them."""
    menu = find(objects, "Menu")
    # Under the menu button, which stays on top to close the panel.
    menu["children"].insert(len(menu["children"]) - 1, in_comic_options())
    menu["children"].insert(len(menu["children"]) - 1, reading_options("Menu/Reading", "Menu/Options"))
    for c in menu["components"]:
        if "InGameMenu" in c:
            c["InGameMenu"]["OptionsPanel"] = "Menu/Options"
    objects.append(window_resizer())
    return objects

OPTIONS_COMPONENTS = {"Options", "InGameOptions", "ReadingOptions", "Slider", "WindowModeResizer"}
