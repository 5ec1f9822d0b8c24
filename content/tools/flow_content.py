"""The scenes around the chapter: the intro ("IntroScene"), the closing titles ("TheEnd") and the credits
("Credits"), and what the chapter itself gains for the flow between them: its fade and its thumbnail menu.
Every text of these scenes is here. build_flow_scenes.py writes the three scenes; build_scene.py adds the
chapter's part. Canvas pixels of a 1280 x 720 reference screen, y up, origin at the centre of the parent."""
from menu_content import INK, NAVY, VIOLET, ROSE, GOLD, CREAM, TEAL, RED, rect, image, text, canvas, selection

# ------------------------------------------------------------------ texts
INTRO_PARAGRAPHS = [
    "The harbour town of Saltmere keeps its lighthouse painted red and cream, "
    "and reads its weather in the sky.",
    "For sixty years Wren's grandfather built kites in the loft above the chandlery. "
    "The last one he made was red, with a tail of six knots. He called it Comet.",
    "\u201cNever fly her when the gulls come inland,\u201d he used to say. "
    "\u201cThe wind that brings them takes whatever it can reach.\u201d",
    "He has been gone a year now. Every windy evening Wren climbs the hill with Comet "
    "and lets out the line until the kite is a red star above the sea.",
    "Tonight the gulls are flying inland.",
]
# Seconds: (duration, maxDuration) of each paragraph. The last stays longest: it leads into the chapter.
INTRO_TIMING = [(5.0, 3.0), (6.0, 3.0), (6.0, 3.0), (6.0, 3.0), (5.0, 2.5)]

THE_END = {"fall": "Kite Weather\nChapter 2", "end": "The End"}

CREDITS_TITLE = "Kite Weather"
CREDITS_LINES = [
    "A motion comic by the Folio team",
    "Story, drawings, motion and reader: the Folio team",
]
# The libraries the reader stands on, with their licences.
LIBRARIES = [
    ("SDL2, SDL2_image", "zlib License"),
    ("FreeType", "FreeType License"),
    ("HarfBuzz", "MIT License"),
    ("Fontconfig", "MIT-style Fontconfig License"),
    ("libepoxy", "MIT License"),
    ("Mesa (OpenGL)", "MIT License"),
    ("OpenAL Soft", "GNU LGPL 2.1 or later"),
    ("libsndfile", "GNU LGPL 2.1 or later"),
    ("libyaml", "MIT License"),
    ("JSON for Modern C++", "MIT License"),
    ("GLM", "MIT License"),
    ("CLI11", "BSD 3-Clause License"),
    ("libpng", "libpng License"),
    ("zlib", "zlib License"),
    ("Comic Neue (the lettering)", "SIL Open Font License 1.1"),
    ("DejaVu fonts", "Bitstream Vera and DejaVu License"),
    ("OpenDyslexic (Abelardo Gonzalez)", "CC BY 3.0"),
]
CREDITS_BACK = "Back to the main menu"
CREDITS_STUDIO = "Visit the studio"
CREDITS_THANKS = "Thank you for reading."

FLOW_COMPONENTS = {"AutoSave", "CreditsMenu", "FadeIn", "IntroSceneScript", "TheEndSceneTextFade", "BackToMM", "GoToAshgrovePage",
                   "FolioThumbnailMenu", "EventTrigger", "RawImage", "HorizontalLayoutGroup", "ScrollRect",
                   "RectMask"}

# ------------------------------------------------------------------ pieces
def fade_object(path, speed):
    """The scene's fade: an ink image over the whole screen, on a canvas above every other."""
    return {"name": "Fade", "rect": rect(stretch=True),
            "components": canvas(100) + [{"Image": {"color": INK, "raycastTarget": False}},
                                         {"FadeIn": {"fadeSpeed": speed}}]}

def camera(color=INK):
    return {"name": "Background Camera", "components": [{"Camera": {"depth": -10, "backgroundColor": color,
                                                                    "farClipPlane": 1}}]}

def intro_scene():
    """Five paragraphs down the screen, each with its full-HD layout beside it (one of the two is shown)."""
    texts, paragraphs = [], []
    top, step = 240, 118
    for i, (words, (duration, hold)) in enumerate(zip(INTRO_PARAGRAPHS, INTRO_TIMING)):
        y = top - step * i
        name = "Paragraph %d" % (i + 1)
        texts.append({"name": name, "rect": rect(0, y, 980, 110),
                      "components": [text(words, 25, CREAM, "MiddleCenter")]})
        texts.append({"name": name + " HD", "rect": rect(0, y, 1040, 110),
                      "components": [text(words, 24, CREAM, "MiddleCenter")]})
        paragraphs.append({"text": "Canvas/" + name, "wierdResText": "Canvas/" + name + " HD",
                           "duration": duration, "maxDuration": hold})
    texts[-2]["components"][0]["Text"]["fontStyle"] = "Italic"
    texts[-1]["components"][0]["Text"]["fontStyle"] = "Italic"
    kite = {"name": "Kite", "rect": rect(-110, 120, 90, 130, anchor=(1, 0)), "components": [image("art/s_kite.svg")]}
    return {"objects": [
        camera(),
        {"name": "Canvas", "rect": rect(stretch=True), "components": canvas(0), "children": texts + [kite]},
        fade_object("Fade", 2.0),
        {"name": "Intro", "components": [{"IntroSceneScript": {"fade": "Fade", "paragraphs": paragraphs,
                                                                "fadeoutTimer": 3.0, "textFadeInSpeed": 2.0,
                                                                "textFadeOutSpeed": 2.0}}]}]}

def the_end_scene():
    # Its auto-save runs as the titles are left (or the reader quits on them): the finished comic leaves a
    # fresh save game, so the main menu no longer offers to continue at the end of chapter 2.
    return {"objects": [
        {"name": "Save", "components": [{"AutoSave": {}}]},
        camera(),
        {"name": "Canvas", "rect": rect(stretch=True), "components": canvas(0), "children": [
            {"name": "TheFall", "rect": rect(0, 10, 1100, 220),
             "components": [text(THE_END["fall"], 64, CREAM, "MiddleCenter", "Bold")]},
            {"name": "TheEnd", "rect": rect(0, 10, 1100, 160),
             "components": [text(THE_END["end"], 72, GOLD, "MiddleCenter", "Italic")]}]},
        fade_object("Fade", 2.0),
        {"name": "Titles", "components": [{"TheEndSceneTextFade": {
            "TheFall": "Canvas/TheFall", "TheEnd": "Canvas/TheEnd", "StayDuration": 2.5, "FadeTime": 2.0,
            "StartFadeInTheEnd": 0.5, "FadeIn": "Fade"}}]}]}

def credits_button(name, label, x, y, w, h, components):
    # the label keeps clear of the frame's rounded ends (its 24-pixel slices)
    inset = dict(rect(stretch=True), sizeDelta=[-48, 0])
    return {"name": name, "rect": rect(x, y, w, h),
            "components": [image("art/menu/menu_button.svg", sliced=True, raycast=True)] + components,
            "children": [{"name": "Label", "rect": inset, "components": [text(label, 26)]}]}

def credits_scene():
    rows = []
    # Columns stay inside a 4:3 screen too (1024 x 768: the canvas is 1097 pixels wide there).
    col_x, top, gap = (-262, 262), 95, 36
    half = (len(LIBRARIES) + 1) // 2
    for i, (library, licence) in enumerate(LIBRARIES):
        col, row = divmod(i, half)
        rows.append({"name": "Library %d" % (i + 1), "rect": rect(col_x[col], top - gap * row, 520, 34),
                     "components": [text("%s \u2014 %s" % (library, licence), 18, CREAM, "MiddleCenter")]})
    # The gold frame on the selected button, under both, as in the other menus.
    frame = selection("Selection", -215, -300, 400, 58, kite=False)
    back = credits_button("Back", CREDITS_BACK, -215, -300, 400, 58, [
        {"Button": {}}, {"BackToMM": {"fade": "Fade", "clip": "audio/ui_click.wav"}}])
    studio = credits_button("Studio", CREDITS_STUDIO, 215, -300, 400, 58, [
        {"Button": {"onClick": [{"target": "Canvas/Studio", "handler": "GoToAshgrovePage.GoToPage"}]}},
        {"EventTrigger": {"onPointerEnter": [{"target": "Canvas/Studio", "handler": "GoToAshgrovePage.Hover"}],
                          "onPointerExit": [{"target": "Canvas/Studio", "handler": "GoToAshgrovePage.HoverExit"}]}},
        {"GoToAshgrovePage": {"butt": "Canvas/Studio"}}])
    children = [
        {"name": "Title", "rect": rect(0, 290, 900, 80),
         "components": [text(CREDITS_TITLE, 56, CREAM, "MiddleCenter", "Bold")]},
        {"name": "Makers", "rect": rect(0, 205, 1000, 80),
         "components": [text("\n".join(CREDITS_LINES), 26, GOLD, "MiddleCenter")]},
        {"name": "Built On", "rect": rect(0, 135, 900, 36),
         "components": [text("The reader stands on", 22, ROSE, "MiddleCenter", "Italic")]},
    ] + rows + [
        {"name": "Thanks", "rect": rect(0, -225, 900, 40),
         "components": [text(CREDITS_THANKS, 24, CREAM, "MiddleCenter", "Italic")]},
        frame, back, studio]
    # The keys move between the two buttons and press the selected one.
    ui = [{"action": "UI/" + a, "target": "Input", "handler": "CreditsMenu." + h}
          for a, h in (("Submit", "Submit"), ("Left", "Previous"), ("MoveUp", "Previous"), ("Right", "Next"),
                       ("MoveDown", "Next"), ("ScrollWheel", "ScrollUI"), ("UIStick", "StickUi"))]
    return {"objects": [
        camera(NAVY),
        {"name": "Canvas", "rect": rect(stretch=True), "components": canvas(0), "children": children},
        fade_object("Fade", 2.0),
        {"name": "Input", "components": [{"PlayerInput": {"actions": "Gravemoor", "defaultActionMap": "UI",
                                                          "events": ui}},
                                         {"PlayerInputErrorWorkaround": {}},
                                         {"CreditsMenu": {"buttons": ["Canvas/Back", "Canvas/Studio"],
                                                          "currentSelectionImage": "Canvas/Selection",
                                                          "uiClickClip": "audio/ui_click.wav"}}]},
        {"name": "EventSystem", "components": [{"EventSystem": {}}]}]}

# ------------------------------------------------------------------ the chapter's part
def chapter_thumbnails(scene_name, steps):
    return [{"thumbnail": "art/thumbnails/%s/step-%02d.png" % (scene_name, s), "step": s,
             "instantTransition": False} for s in range(steps)]

def thumbnail_menu_objects():
    """The canvas the renderer draws on, holding the thumbnail strip and its toggle, and the foreground
    camera beside it through which screen points are tested."""
    height = 100
    # The strip runs from the toggle's band to the right edge, so the toggle never covers a thumbnail.
    band = 80
    strip = {"name": "ThumbnailMenu", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                               "anchoredPosition": [0, -height], "sizeDelta": [-band, height]},
             "components": [{"Image": {"color": "#1E1B2ECC", "raycastTarget": False}},
                            {"ScrollRect": {"content": "Comic/Canvas/Menu/ThumbnailMenu/Viewport/Content",
                                            "viewport": "Comic/Canvas/Menu/ThumbnailMenu/Viewport",
                                            "vertical": False, "movementType": "Clamped"}}],
             "children": [{"name": "Viewport", "rect": rect(stretch=True), "components": [{"RectMask": {}}],
                           "children": [{"name": "Content",
                                         "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                                  "anchoredPosition": [0, 0], "sizeDelta": [2000, 0]},
                                         "components": [{"HorizontalLayoutGroup": {"spacing": 10,
                                                                                   "childAlignment": "MiddleLeft"}}]}]}]}
    toggle = {"name": "MenuButton", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                             "anchoredPosition": [12, 22], "sizeDelta": [56, 56]},
              "components": [image("art/menu/icon_thumbnails.svg", raycast=True), {"Button": {}}]}
    menu = {"name": "Menu", "rect": rect(stretch=True), "children": [strip, toggle]}
    # No scaler on this canvas: the captions' balloons are laid out in screen pixels, and a scaled canvas
    # would scale them again (off the panels at any screen but the reference one).
    canvas_obj = {"name": "Canvas", "rect": rect(stretch=True), "components": [{"Canvas": {"sortingOrder": 5}}],
                  "children": [{"name": "Mask", "rect": rect(stretch=True)}, menu]}
    fg = {"name": "Foreground Camera", "transform": {"position": [-2000, 0, 2000]},
          "components": [{"Camera": {"depth": 10, "clearFlags": "Depth", "cullingMask": 0, "farClipPlane": 1}}]}
    return [{"name": "Comic", "children": [canvas_obj, fg]}]

def thumbnail_menu_component(scene_name, steps):
    return {"FolioThumbnailMenu": {"useThumbnailMenu": True, "useMenuToggleButton": True,
                                   "openMenuIcon": "art/menu/icon_thumbnails.svg",
                                   "closeMenuIcon": "art/menu/icon_thumbnails_close.svg",
                                   "menuHeight": 100, "menuPadding": 10,
                                   "thumbnails": chapter_thumbnails(scene_name, steps),
                                   "buttonPrefab": "thumbnail_button", "eventSystemPrefab": "event_system"}}
