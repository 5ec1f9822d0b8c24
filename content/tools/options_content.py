"""The two options panels as scene objects (the main menu's and the in-comic one) and the window-mode resizer that
every scene carries. build_menus.py and build_scene.py add them to their scenes. Canvas pixels of the 1280 x 720
reference screen, y up, as in menu_content.py."""
from menu_content import INK, CREAM, rect, image, text, selection
from controls_content import CONTROLS_COMPONENTS, controls_panel

# Every text of the options panels, in one place.
OPTIONS_TEXTS = {
    "title": "Options",
    "master": "Master volume",
    "music": "Music volume",
    "effects": "Effects volume",
    "pan": "Inverted camera pan",
    "swipe": "Swipe to advance",
    "reading": "Text and reading",
    "fullhd": "Full HD",
    "fullscreen": "Full screen",
    "reload": "Live reload",
    "hud": "Author overlay (F3)",
    "autoread": "Hands-free reading (P)",
    "pace": "Reading pace",
    "controls": "Controls",
    "reset": "Reset to defaults",
    "back": "Back",
}

# The read-aloud panel's texts (opened from the reading panel's "Read aloud" row).
VOICE_TEXTS = {
    "title": "Read aloud",
    "voicing": "Read aloud (V)",
    "verbosity": "Voice reads",
    "rate": "Speech rate",
    "speechvolume": "Speech volume",
    "back": "Back",
}

# The reading panel's texts (opened from the "Reading..." row of either panel).
READING_TEXTS = {
    "title": "Reading",
    "textsize": "Text size",
    "soundcaptions": "Sound captions",
    "contrast": "High contrast",
    "fontcomic": "Font: the comic's own",
    "fontplain": "Font: plain (DejaVu Sans)",
    "fontdyslexic": "Font: OpenDyslexic",
    "motion": "Motion",
    "voice": "Read aloud",
    "back": "Back",
}

# The motion row's values, in the reader's order (full, reduced, still): one shows, the mode in force.
MOTION_VALUES = [("Full", "Full"), ("Reduced", "Reduced"), ("Still", "Still")]

ROW_W, ROW_H, PITCH = 600, 46, 54
# The card stays inside the 720-pixel reference screen: a long list packs its rows closer, down to a gap of
# 4 pixels between rows, and a list longer still is drawn smaller to fit.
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

# The reading pace's slider runs over the paces a reader can choose (AutoReadSettings.h), in words a minute:
# a step of the panel's 0.1 is 32 words, and the default 240 stands in the middle.
PACE_SLOWEST, PACE_FASTEST, PACE_DEFAULT = 80, 400, 240

def pace_row(name, label, y):
    """The reading pace: a slider like the volumes' with a shorter track, and the words a minute beside it
    (written by the panel)."""
    row = slider_row(name, label, y, (PACE_DEFAULT - PACE_SLOWEST) / (PACE_FASTEST - PACE_SLOWEST))
    track = row["children"][1]
    track["rect"] = rect(120, 0, 160, 20)
    # Words of its own, so that no question of the reader's is ever looked for in it; the panel writes the pace.
    row["children"].append({"name": "Value", "rect": rect(238, 0, 60, ROW_H),
                            "components": [text(str(PACE_DEFAULT), 22, INK, "MiddleRight")]})
    return row

def toggle_row(name, label, y, target, handler, extra_calls=()):
    """A switch: a button with its label and a check box whose tick shows while the switch is on."""
    calls = [{"target": target, "handler": handler}] + [{"target": target, "handler": h} for h in extra_calls]
    return {"name": name, "rect": rect(0, y, ROW_W, ROW_H),
            "components": [row_frame(), {"Button": {"onClick": calls}}],
            "children": [{"name": "Label", "rect": rect(-30, 0, 490, ROW_H), "components": [text(label, 24, INK, "MiddleLeft")]},
                         {"name": "Box", "rect": rect(250, 0, 36, 36), "components": [image(ART + "check_box.svg")],
                          "children": [{"name": "Check", "active": False, "rect": rect(0, 0, 36, 36),
                                        "components": [image(ART + "check_mark.svg")]}]}]}

def choice_row(name, label, y, target, handler, values, extra_calls=()):
    """A setting of a few values: a button with its label on the left and the value in force on the right; a
    press (or right) steps to the next value, left to the one before."""
    calls = [{"target": target, "handler": handler}] + [{"target": target, "handler": h} for h in extra_calls]
    words = [{"name": n, "active": i == 0, "rect": rect(stretch=True), "components": [text(w, 24, INK, "MiddleCenter", "Bold")]}
             for i, (n, w) in enumerate(values)]
    return {"name": name, "rect": rect(0, y, ROW_W, ROW_H),
            "components": [row_frame(), {"Button": {"onClick": calls}}],
            "children": [{"name": "Label", "rect": rect(-130, 0, 290, ROW_H), "components": [text(label, 24, INK, "MiddleLeft")]},
                         {"name": "Value", "rect": rect(165, 0, 230, ROW_H), "children": words}]}

def text_choice_row(name, label, y, target, handler, value):
    """A choice among a few that the reader writes out: its label on the left and, on the right, the choice in
    force (written into the Value text, which follows its words into the reader's language); pressing it takes
    the next."""
    return {"name": name, "rect": rect(0, y, ROW_W, ROW_H),
            "components": [row_frame(), {"Button": {"onClick": [{"target": target, "handler": handler}]}}],
            "children": [{"name": "Label", "rect": rect(-130, 0, 290, ROW_H), "components": [text(label, 24, INK, "MiddleLeft")]},
                         {"name": "Value", "rect": rect(140, 0, 250, ROW_H), "components": [text(value, 20, INK, "MiddleRight")]}]}

def button_row(name, label, y, target, handler, extra_calls=()):
    calls = [{"target": target, "handler": handler}] + [{"target": target, "handler": h} for h in extra_calls]
    return {"name": name, "rect": rect(0, y, ROW_W, ROW_H),
            "components": [row_frame(), {"Button": {"onClick": calls}}],
            "children": [{"name": "Label", "rect": rect(stretch=True), "components": [text(label, 26, INK)]}]}

def controls_row(name, label, y, panel_path, panel_calls=()):
    """The row that opens the Controls panel, which stands under the options panel (controls_content.py)."""
    row = button_row(name, label, y, panel_path + "/Controls", "ControlsPanel.Open")
    row["components"][1]["Button"]["onClick"] += [{"target": panel_path, "handler": h} for h in panel_calls]
    return row

def with_controls(options, path, localizer):
    """An options panel (at `path`) with its Controls panel over it."""
    options["children"].append(controls_panel(path + "/Controls", localizer))
    return options

def size_row(name, label, y):
    """The text size: its label, a track over 100 to 200 percent and the size it is at."""
    row = slider_row(name, label, y, value=0)
    row["components"][1]["Slider"].update({"minValue": 100, "maxValue": 200, "value": 100})
    row["children"][1]["rect"] = rect(100, 0, 140, 20)
    row["children"].append({"name": "Value", "rect": rect(232, 0, 84, ROW_H),
                            "components": [text("100 %", 22, INK, "MiddleRight")]})
    return row

def link_row(name, label, y, target, handler, extra_calls=()):
    """A row that opens another panel: its label on the left, an arrow on the right."""
    row = toggle_row(name, label, y, target, handler, extra_calls)
    row["children"][1] = {"name": "Arrow", "rect": rect(255, 0, 36, ROW_H), "components": [text("\u203a", 34, INK, "MiddleCenter", "Bold")]}
    return row

def card(path, title, rows, texts):
    """The card with the title, the rows in list order and the highlight; the built rows beside it."""
    pitch = max(ROW_H + 4, min(PITCH, (MAX_CARD_H - 100) / len(rows)))
    card_h = 100 + pitch * len(rows)
    top = card_h / 2 - 96
    built = [maker(key.capitalize(), texts[key], top - pitch * i) for i, (key, maker) in enumerate(rows)]
    c = {"name": "Card", "rect": rect(0, 0, ROW_W + 80, card_h),
         "components": [image(ART + "menu_panel.svg", sliced=True)],
         **({"transform": {"scale": [MAX_CARD_H / card_h, MAX_CARD_H / card_h, 1]}} if card_h > MAX_CARD_H else {}),
         "children": [{"name": "Title", "rect": rect(0, card_h / 2 - 44, 400, 52),
                       "components": [text(title, 36, INK, "MiddleCenter", "Bold")]},
                      selection("Selection", 0, top, ROW_W, ROW_H)] + built}
    card_path = path + "/Card/"
    for r in built:
        if "Slider" in r["components"][1]:
            r["components"][1]["Slider"]["fillRect"] = card_path + r["name"] + "/Track/Fill"
            r["components"][1]["Slider"]["handleRect"] = card_path + r["name"] + "/Track/Handle"
    return c, built

def reading_panel(path, options_path):
    """The reading panel: text size, sound captions, high contrast, the face, back. It lies over its
    options panel and hands the keys back to it when it closes."""
    t, k = path, "ReadingOptions."
    toggle = lambda h: (lambda n, l, y: toggle_row(n, l, y, t, k + h))
    rows = [("textsize", size_row), ("soundcaptions", toggle("ToggleSoundCaptions")), ("contrast", toggle("ToggleHighContrast")),
            ("fontcomic", toggle("ChooseComicFont")), ("fontplain", toggle("ChoosePlainFont")),
            ("fontdyslexic", toggle("ChooseDyslexicFont")),
            ("motion", lambda n, l, y: choice_row(n, l, y, t, k + "CycleMotion", MOTION_VALUES)),
            ("voice", lambda n, l, y: link_row(n, l, y, t, k + "OpenVoice")),
            ("back", lambda n, l, y: button_row(n, l, y, t, k + "GoBack"))]
    c, built = card(path, READING_TEXTS["title"], rows, READING_TEXTS)
    card_path = path + "/Card/"
    fields = {"optionsPanel": options_path, "UIelements": [card_path + r["name"] for r in built],
              "currentSelectionImage": card_path + "Selection", "SliderSteps": 25,
              "soundCaptionsCheckMark": card_path + "Soundcaptions/Box/Check",
              "highContrastCheckMark": card_path + "Contrast/Box/Check",
              "comicFontCheckMark": card_path + "Fontcomic/Box/Check",
              "plainFontCheckMark": card_path + "Fontplain/Box/Check",
              "dyslexicFontCheckMark": card_path + "Fontdyslexic/Box/Check",
              "textSizeValue": card_path + "Textsize/Value",
              "motionValues": [card_path + "Motion/Value/" + n for n, _ in MOTION_VALUES],
              "voicePanel": path.rsplit("/", 1)[0] + "/Voice"}
    return {"name": path.split("/")[-1], "rect": rect(stretch=True),
            "components": [image(ART + "menu_dim.svg", raycast=True), {"ReadingOptions": fields}],
            "children": [c]}

def voice_panel(path, reading_path):
    """Reading aloud, over the reading panel at `reading_path`: self-voicing and what it reads, its rate and
    volume. Each is stored as it changes."""
    t, k = path, "VoiceOptions."
    rows = [("voicing", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleVoicing")),
            ("verbosity", lambda n, l, y: text_choice_row(n, l, y, t, k + "CycleVerbosity", "")),
            ("rate", lambda n, l, y: slider_row(n, l, y, 1.0, 0.5, 2.5)),
            ("speechvolume", lambda n, l, y: slider_row(n, l, y, 1.0)),
            ("back", lambda n, l, y: button_row(n, l, y, t, k + "GoBack"))]
    c, built = card(path, VOICE_TEXTS["title"], rows, VOICE_TEXTS)
    card_path = path + "/Card/"
    fields = {"parentPanel": reading_path, "UIelements": [card_path + r["name"] for r in built],
              "currentSelectionImage": card_path + "Selection", "SliderSteps": 0.1,
              "voicingCheckMark": card_path + "Voicing/Box/Check", "verbosityText": card_path + "Verbosity/Value",
              "rateSlider": card_path + "Rate", "volumeSlider": card_path + "Speechvolume"}
    return {"name": path.split("/")[-1], "rect": rect(stretch=True),
            "components": [image(ART + "menu_dim.svg", raycast=True), {"VoiceOptions": fields}],
            "children": [c]}

def panel(path, kind, rows, reading_path):
    """The dim layer, the card with the title, the rows in list order and the highlight that glides over them.
    `rows`: (key, maker) pairs, the sliders first; each maker takes (name, label, y)."""
    the_card, built = card(path, OPTIONS_TEXTS["title"], rows, OPTIONS_TEXTS)
    card_path = path + "/Card/"
    names = [r["name"] for r in built]
    fields = {"UIelements": [card_path + n for n in names], "currentSelectionImage": card_path + "Selection",
              "SliderSteps": 0.1, "CameraPanButtonCheckMark": card_path + "Pan/Box/Check",
              "swipeToAdanceButtonCheckMark": card_path + "Swipe/Box/Check",
              "reloadCheckMark": card_path + "Reload/Box/Check", "hudCheckMark": card_path + "Hud/Box/Check",
              "readingPanel": reading_path,
              "autoReadCheckMark": card_path + "Autoread/Box/Check",
              "autoReadPaceSlider": card_path + "Pace", "autoReadPaceText": card_path + "Pace/Value"}
    if kind == "Options":
        fields["fullHDButtonCheckMark"] = card_path + "Fullhd/Box/Check"
        fields["FullscreenToggleCheckMark"] = card_path + "Fullscreen/Box/Check"
    return {"name": path.split("/")[-1], "rect": rect(stretch=True),
            "components": [image(ART + "menu_dim.svg", raycast=True), {kind: fields}],
            "children": [the_card]}

def main_menu_options(path="Canvas/Options", reading_path="Canvas/Reading"):
    t, k = path, "Options."
    rows = [("master", slider_row), ("music", slider_row), ("effects", slider_row),
            ("pan", lambda n, l, y: toggle_row(n, l, y, t, k + "CallToggleCameraPan", [k + "ButtonDeselectAfterPress"])),
            ("swipe", lambda n, l, y: toggle_row(n, l, y, t, k + "SwipeToggle", [k + "ButtonDeselectAfterPress"])),
            ("reading", lambda n, l, y: link_row(n, l, y, t, k + "OpenReading", [k + "ButtonDeselectAfterPress"])),
            ("fullhd", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleFullHDViaButton", [k + "ButtonDeselectAfterPress"])),
            ("fullscreen", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleFullscreen", [k + "ButtonDeselectAfterPress"])),
            ("reload", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleLiveReload", [k + "ButtonDeselectAfterPress"])),
            ("hud", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleAuthorOverlay", [k + "ButtonDeselectAfterPress"])),
            ("autoread", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleAutoRead", [k + "ButtonDeselectAfterPress"])),
            ("pace", pace_row),
            ("controls", lambda n, l, y: controls_row(n, l, y, t, [k + "ButtonDeselectAfterPress"])),
            ("reset", lambda n, l, y: button_row(n, l, y, t, k + "CallResetSettings", [k + "ButtonDeselectAfterPress"])),
            ("back", lambda n, l, y: button_row(n, l, y, t, k + "GoBack"))]
    return panel(path, "Options", rows, reading_path)

def in_comic_options(path="Menu/Options", reading_path="Menu/Reading"):
    t, k = path, "InGameOptions."
    rows = [("master", slider_row), ("effects", slider_row),
            ("pan", lambda n, l, y: toggle_row(n, l, y, t, k + "CallToggleCameraPan")),
            ("swipe", lambda n, l, y: toggle_row(n, l, y, t, k + "SwipeToggle")),
            ("reading", lambda n, l, y: link_row(n, l, y, t, k + "OpenReading")),
            ("reload", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleLiveReload")),
            ("hud", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleAuthorOverlay")),
            ("autoread", lambda n, l, y: toggle_row(n, l, y, t, k + "ToggleAutoRead")),
            ("pace", pace_row),
            ("controls", lambda n, l, y: controls_row(n, l, y, t)),
            ("reset", lambda n, l, y: button_row(n, l, y, t, k + "CallResetSettings")),
            ("back", lambda n, l, y: button_row(n, l, y, t, k + "GoBack"))]
    return panel(path, "InGameOptions", rows, reading_path)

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
    find(objs, "Canvas")["children"].append(with_controls(main_menu_options(), "Canvas/Options", "Language"))
    find(objs, "Canvas")["children"].append(reading_panel("Canvas/Reading", "Canvas/Options"))
    find(objs, "Canvas")["children"].append(voice_panel("Canvas/Voice", "Canvas/Reading"))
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
    menu["children"].insert(len(menu["children"]) - 1, with_controls(in_comic_options(), "Menu/Options", "Folio"))
    menu["children"].insert(len(menu["children"]) - 1, reading_panel("Menu/Reading", "Menu/Options"))
    menu["children"].insert(len(menu["children"]) - 1, voice_panel("Menu/Voice", "Menu/Reading"))
    for c in menu["components"]:
        if "InGameMenu" in c:
            c["InGameMenu"]["OptionsPanel"] = "Menu/Options"
    objects.append(window_resizer())
    return objects

OPTIONS_COMPONENTS = {"Options", "InGameOptions", "ReadingOptions", "VoiceOptions", "Slider", "WindowModeResizer"} | CONTROLS_COMPONENTS
