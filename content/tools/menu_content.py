"""The menus as scene objects: the main menu scene (build_menus.py writes scenes/MainMenu.yaml) and the in-comic
menu with its question panel (build_scene.py adds them to the chapter). Canvas pixels of a 1280 x 720 reference
screen, y up, origin at the centre of the parent unless anchored otherwise."""

INK, NAVY, VIOLET, ROSE, GOLD, CREAM, TEAL, RED = ("#1E1B2E", "#2B3A67", "#6A4C93", "#E8736C",
                                                  "#F4B942", "#F6E7CB", "#3E8E7E", "#C8323C")
MENU_FONT = "DejaVu Sans"  # the plain family for menus (fonts-dejavu-core); balloons letter in Comic Neue
SLICE = [24, 24, 24, 24]

# Every text of the main menu scene, in one place.
MAIN_MENU_TEXTS = {
    "title": "Kite Weather",
    "subtitle": "a motion comic from Inkwell",
    "continue": "Continue",
    "new": "New game",
    "credits": "Credits",
    "store": "Lantern Tide",
    "options": "Options",
    "bookmarks": "Bookmarks",
    "exit": "Exit",
    "override": "Start a new game?\nYour place in the story will be lost.",
    "yes": "Yes",
    "no": "No",
}

# Every text of the in-comic menu, in one place (the questions themselves come from the code).
IN_COMIC_TEXTS = {
    "title": "Paused",
    "continue": "Continue",
    "menu": "Main menu",
    "options": "Options",
    "backlog": "Backlog",
    "bookmarks": "Bookmarks",
    "exit": "Exit",
    "yes": "Yes",
    "no": "No",
}

def rect(x=0, y=0, w=100, h=100, anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                "sizeDelta": [0, 0]}
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot), "anchoredPosition": [x, y],
            "sizeDelta": [w, h]}

def image(path, color=None, sliced=False, raycast=False):
    d = {"texture": path, "raycastTarget": raycast}
    if sliced:
        d.update({"imageType": "Sliced", "border": SLICE})
    if color:
        d["color"] = color
    return {"Image": d}

def text(t, size, color=INK, align="MiddleCenter", style="Normal"):
    return {"Text": {"text": t, "font": MENU_FONT, "fontSize": size, "fontStyle": style, "color": color,
                     "alignment": align, "raycastTarget": False}}

def canvas(order):
    return [{"Canvas": {"sortingOrder": order}},
            {"CanvasScaler": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}}]

def button(name, label, x, y, w, h, target, handler, size=30, interactable=True, anchor=(0.5, 0.5)):
    return {"name": name, "rect": rect(x, y, w, h, anchor=anchor),
            "components": [image("art/menu/menu_button.svg", sliced=True, raycast=True),
                           {"Button": {"interactable": interactable,
                                       "onClick": [{"target": target, "handler": handler}]}}],
            "children": [{"name": "Label", "rect": rect(stretch=True), "components": [text(label, size)]}]}

def selection(name, x, y, w, h, anchor=(0.5, 0.5), kite=True):
    """The gold frame that glides to the selected button; in a column, Comet flies beside it."""
    d = {"name": name, "active": False, "rect": rect(x, y, w + 16, h + 16, anchor=anchor),
         "components": [image("art/menu/menu_selection.svg", sliced=True)]}
    if kite:
        d["children"] = [{"name": "Kite", "rect": rect(-(w / 2) - 34, 0, 40, 60),
                          "components": [image("art/menu/menu_kite.svg")]}]
    return d

def ui_events(target, owner):
    pairs = (("Submit", "Submit"), ("SubmitMouse", "SubmitMouse"), ("TriggerMenu", "TriggerMenu"), ("Left", "Left"),
             ("Right", "Right"), ("MoveUp", "MoveUp"), ("MoveDown", "MoveDown"), ("ScrollWheel", "ScrollUI"),
             ("UIStick", "StickUi"))
    return [{"action": "UI/" + a, "target": target, "handler": "%s.%s" % (owner, h)} for a, h in pairs]

def dialog(texts, path, yes_handler, no_handler, question_text=""):
    """A yes/no dialog: a dim layer over the screen, a card with the question and two buttons side by side.
    Index 0 is yes (left) and index 1 no (right), so the button selected on opening is the harmless one."""
    card = {"name": "Card", "rect": rect(0, 0, 640, 300),
            "components": [image("art/menu/menu_panel.svg", sliced=True)],
            "children": [
                {"name": "Question", "rect": rect(0, 50, 560, 140), "components": [text(question_text, 32)]},
                selection("Selection", -130, -80, 200, 64, kite=False),
                button("Yes", texts["yes"], -130, -80, 200, 64, path, yes_handler),
                button("No", texts["no"], 130, -80, 200, 64, path, no_handler)]}
    return card

def shadow():
    return {"Shadow": {"effectColor": [0.118, 0.106, 0.18, 0.6], "effectDistance": [3, -3]}}

def main_menu_scene():
    T = MAIN_MENU_TEXTS
    # The column keeps its distance from the left edge at any screen shape; the backdrop, a little larger than
    # the reference screen, hangs from the right edge so the lighthouse always shows.
    left = (0, 0.5)
    bx, by, bw, bh, gap = 300, 160, 340, 58, 66
    labels = [("Continue", T["continue"], "UiManager.Continue"), ("NewGame", T["new"], "UiManager.StartGame"),
              ("Credits", T["credits"], "UiManager.Credits"), ("Store", T["store"], "UiManager.PlayVH"),
              ("Options", T["options"], "UiManager.Options"), ("Bookmarks", T["bookmarks"], "UiManager.Bookmarks"),
              ("Exit", T["exit"], "UiManager.Exit")]
    buttons = [button(n, l, bx, by - gap * i, bw, bh, "Menu", h, anchor=left) for i, (n, l, h) in enumerate(labels)]
    card = dialog(T, "Canvas/Popup", "PopupOverrideSave.Yes", "PopupOverrideSave.No", T["override"])
    popup = {"name": "Popup", "rect": rect(stretch=True),
             "components": [image("art/menu/menu_dim.svg", raycast=True),
                            {"PopupOverrideSave": {"buttons": ["Canvas/Popup/Card/Yes", "Canvas/Popup/Card/No"],
                                                   "currentSelectionImage": "Canvas/Popup/Card/Selection"}}],
             "children": [card]}
    canvas_obj = {"name": "Canvas", "rect": rect(stretch=True), "components": canvas(0),
                  "children": [
                      {"name": "Backdrop", "rect": rect(0, 0, 1480, 832, anchor=(1, 0.5), pivot=(1, 0.5)),
                       "components": [image("art/menu/menu_backdrop.svg")]},
                      {"name": "Title", "rect": rect(bx, 285, 600, 110, anchor=left),
                       "components": [text(T["title"], 66, CREAM, "MiddleCenter", "Bold"), shadow()]},
                      {"name": "Subtitle", "rect": rect(bx, 222, 600, 40, anchor=left),
                       "components": [text(T["subtitle"], 24, CREAM, "MiddleCenter", "Italic"), shadow()]},
                      {"name": "Buttons", "rect": rect(stretch=True),
                       "children": [selection("Selection", bx, by, bw, bh, anchor=left)] + buttons},
                      popup]}
    menu = {"name": "Menu",
            # The player input and the cursor rule come first: the menu reports its map when it is created.
            "components": [{"PlayerInput": {"actions": "Gravemoor", "defaultActionMap": "UI",
                                            "events": ui_events("Menu", "UiManager")}},
                           {"PlayerInputErrorWorkaround": {}},
                           {"AudioSource": {}},
                           {"UiManager": {"buttons": ["Canvas/Buttons/" + n for n, _, _ in labels],
                                          "currentSelectionImage": "Canvas/Buttons/Selection",
                                          "OverridePanel": "Canvas/Popup", "waitBeforeLoad": 1.0,
                                          "src": "Menu", "uiClickClip": "audio/ui_click.wav"}}]}
    objs = [{"name": "Save", "components": [{"AutoLoad": {}}]},
            {"name": "Background Camera", "components": [{"Camera": {"depth": -10, "backgroundColor": INK,
                                                                      "farClipPlane": 1}}]},
            menu, canvas_obj, {"name": "EventSystem", "components": [{"EventSystem": {}}]}]
    return {"objects": objs}

def in_comic_menu_objects():
    """The objects the chapter gains: the "Menu" canvas (menu button, pause panel, question panel) and the
    connections of the UI map and the Player map's TriggerMenu to the in-comic menu."""
    T = IN_COMIC_TEXTS
    bw, bh, gap, top = 320, 54, 64, 140
    labels = [("Continue", T["continue"], "InGameMenu.Continue"), ("ToMenu", T["menu"], "InGameMenu.Menu"),
              ("Options", T["options"], "InGameMenu.Options"), ("Backlog", T["backlog"], "InGameMenu.Backlog"),
              ("Bookmarks", T["bookmarks"], "InGameMenu.Bookmarks"), ("Exit", T["exit"], "InGameMenu.Exit")]
    buttons = [button(n, l, 0, top - gap * i, bw, bh, "Menu", h) for i, (n, l, h) in enumerate(labels)]
    # The pause panel and the question start hidden, so the first frame of the chapter shows neither.
    panel = {"name": "Panel", "active": False, "rect": rect(stretch=True),
             "components": [image("art/menu/menu_dim.svg", raycast=True)],
             "children": [{"name": "Card", "rect": rect(0, 0, 440, 500),
                           "components": [image("art/menu/menu_panel.svg", sliced=True)],
                           "children": [{"name": "Title", "rect": rect(0, 198, 380, 60),
                                         "components": [text(T["title"], 40, INK, "MiddleCenter", "Bold")]},
                                        selection("Selection", 0, top, bw, bh)] + buttons}]}
    card = dialog(T, "Menu/Question", "QuestionPanel.Yes", "QuestionPanel.No")
    question = {"name": "Question", "rect": rect(stretch=True),
                "components": [{"QuestionPanel": {"buttons": ["Menu/Question/Content/Card/Yes",
                                                              "Menu/Question/Content/Card/No"],
                                                  "currentSelectionImage": "Menu/Question/Content/Card/Selection",
                                                  "ContentPanel": "Menu/Question/Content",
                                                  "questionText": "Menu/Question/Content/Card/Question"}}],
                "children": [{"name": "Content", "active": False, "rect": rect(stretch=True),
                              "components": [image("art/menu/menu_dim.svg", raycast=True)], "children": [card]}]}
    menu_button = {"name": "MenuButton", "rect": rect(-56, -56, 72, 72, anchor=(1, 1)),
                   "components": [image("art/menu/icon_menu.svg", raycast=True),
                                  {"Button": {"onClick": [{"target": "Menu", "handler": "InGameMenu.OpenMenuViaButton"}]}}]}
    menu = {"name": "Menu", "rect": rect(stretch=True),
            "components": canvas(10) + [{"InGameMenu": {
                "buttons": ["Menu/Panel/Card/" + n for n, _, _ in labels],
                "currentSelectionImage": "Menu/Panel/Card/Selection", "ContentPanel": "Menu/Panel",
                "_QuestionPanel": "Menu/Question", "input": "Folio", "buttonSprite": "Menu/MenuButton",
                "buttonSpriteDefault": "art/menu/icon_menu.svg", "buttonSpriteOpened": "art/menu/icon_menu_open.svg",
                "src": "Menu", "uiClickClip": "audio/ui_click.wav"}}, {"AudioSource": {}}],
            # The menu button last, over the dim of the pause panel, the question and the options: it closes them.
            "children": [panel, question, menu_button]}
    events = ui_events("Menu", "InGameMenu") + [{"action": "Player/TriggerMenu", "target": "Menu",
                                                 "handler": "InGameMenu.TriggerMenu"}]
    return [menu, {"name": "EventSystem", "components": [{"EventSystem": {}}]}], events

UI_COMPONENTS = {"UiManager", "InGameMenu", "QuestionPanel", "PopupOverrideSave", "Canvas", "CanvasScaler", "Image",
                 "Text", "Button", "EventSystem", "AudioSource", "Shadow", "Camera", "PlayerInput", "PlayerInputErrorWorkaround", "AutoLoad"}
