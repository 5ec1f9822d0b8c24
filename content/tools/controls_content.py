"""The Controls panel as scene objects: a card over either options panel with one row per action the reader can
rebind (the order of ReaderBindings::Actions() in src/app/input/ReaderBindings.cpp), four key places, four pad
buttons and a reset each, then reset all and back, the line that says what happened, and the small question
(swap, replace or cancel) for a control another action uses. options_content.py puts it under each options
panel and adds the row that opens it. The code writes the places' labels and every line it says; those texts
are CONTROLS_TEXTS, written to the locale files by build_scene.py. Canvas pixels of the 1280 x 720 reference
screen, y up; the card stays within the 1108 reference pixels a 1024 x 768 screen shows."""
from menu_content import INK, rect, image, text, selection

ART = "art/menu/"
PLACES = 4

# The static texts of the panel (localize_ui.py gives them their French).
TEXTS = {
    "row": "Controls",
    "title": "Controls",
    "keyboard": "Keyboard",
    "gamepad": "Gamepad",
    "reading": "While reading",
    "menus": "In menus",
    "reset": "Reset",
    "reset_all": "Reset all",
    "back": "Back",
    "swap": "Swap",
    "replace": "Replace",
    "cancel": "Cancel",
}

# The rows: (object name, section) in ReaderBindings' order; their names come from the code.
ROWS = [("Back", "reading"), ("Forward", "reading"), ("Menu", "reading"),
        ("MenuUp", "menus"), ("MenuDown", "menus"), ("MenuLeft", "menus"), ("MenuRight", "menus"),
        ("Confirm", "menus"), ("MenuBack", "menus")]

# What the code writes, by locale key: (English, French). The English is the code's own fallback
# (ControlsPanel::Texts()); a test checks that both agree.
CONTROLS_TEXTS = {
    "controls.player.left": ("Step back", "Reculer"),
    "controls.player.right": ("Step forward", "Avancer"),
    "controls.player.menu": ("Open the menu", "Ouvrir le menu"),
    "controls.ui.up": ("Menu up", "Menu : haut"),
    "controls.ui.down": ("Menu down", "Menu : bas"),
    "controls.ui.left": ("Menu left", "Menu : gauche"),
    "controls.ui.right": ("Menu right", "Menu : droite"),
    "controls.ui.submit": ("Confirm", "Valider"),
    "controls.ui.back": ("Back", "Retour"),
    "controls.hint": ("Choose a place and confirm to change it.", "Choisissez une case et validez pour la changer."),
    "controls.press-key": ("Press a key for \u201c{action}\u201d. Delete leaves the place empty.",
                           "Appuyez sur une touche pour \u00ab\u00a0{action}\u00a0\u00bb. Suppr laisse la case vide."),
    "controls.press-button": ("Press a pad button for \u201c{action}\u201d. Select leaves the place empty.",
                              "Appuyez sur un bouton de la manette pour \u00ab\u00a0{action}\u00a0\u00bb. Select laisse la case vide."),
    "controls.bound": ("{control} now does \u201c{action}\u201d.", "{control} sert maintenant \u00e0 \u00ab\u00a0{action}\u00a0\u00bb."),
    "controls.emptied": ("One place of \u201c{action}\u201d is empty now.", "Une case de \u00ab\u00a0{action}\u00a0\u00bb est vide."),
    "controls.kept": ("Nothing changed.", "Rien n'a chang\u00e9."),
    "controls.taken": ("{control} already does \u201c{other}\u201d.", "{control} sert d\u00e9j\u00e0 \u00e0 \u00ab\u00a0{other}\u00a0\u00bb."),
    "controls.refused-key": ("\u201c{action}\u201d must keep at least one key.",
                             "\u00ab\u00a0{action}\u00a0\u00bb doit garder au moins une touche."),
    "controls.refused-button": ("\u201c{action}\u201d must keep at least one button.",
                                "\u00ab\u00a0{action}\u00a0\u00bb doit garder au moins un bouton."),
    "controls.reset-one": ("\u201c{action}\u201d has its first controls again.",
                           "\u00ab\u00a0{action}\u00a0\u00bb retrouve ses commandes d'origine."),
    "controls.reset-all": ("Every control is back as it first was.", "Toutes les commandes sont revenues \u00e0 l'origine."),
    "controls.not-saved": ("The change is in force, but could not be saved for the next start.",
                           "Le changement s'applique, mais n'a pas pu \u00eatre enregistr\u00e9 pour la prochaine fois."),
    "controls.key.space": ("Space", "Espace"),
    "controls.key.enter": ("Enter", "Entr\u00e9e"),
    "controls.key.escape": ("Esc", "\u00c9chap"),
    "controls.key.backspace": ("\u232b", "\u232b"),
    "controls.key.tab": ("Tab", "Tab"),
    "controls.key.delete": ("Del", "Suppr"),
    "controls.key.insert": ("Ins", "Inser"),
    "controls.key.home": ("Home", "D\u00e9but"),
    "controls.key.end": ("End", "Fin"),
    "controls.key.page_up": ("Page \u2191", "Page \u2191"),
    "controls.key.page_down": ("Page \u2193", "Page \u2193"),
    "controls.key.left": ("\u2190", "\u2190"),
    "controls.key.right": ("\u2192", "\u2192"),
    "controls.key.up": ("\u2191", "\u2191"),
    "controls.key.down": ("\u2193", "\u2193"),
    "controls.key.left_shift": ("\u21e7 left", "\u21e7 gauche"),
    "controls.key.right_shift": ("\u21e7 right", "\u21e7 droite"),
    "controls.key.left_ctrl": ("Ctrl left", "Ctrl g."),
    "controls.key.right_ctrl": ("Ctrl right", "Ctrl d."),
    "controls.key.left_alt": ("Alt", "Alt"),
    "controls.key.right_alt": ("Alt Gr", "Alt Gr"),
    "controls.key.caps_lock": ("Caps", "Verr. maj"),
    "controls.key.keypad": ("Num {key}", "Pav\u00e9 {key}"),
    "controls.pad.dpad": ("D-pad {direction}", "Croix {direction}"),
    "controls.pad.cross": ("Cross", "Croix"),
    "controls.pad.circle": ("Circle", "Rond"),
    "controls.pad.square": ("Square", "Carr\u00e9"),
    "controls.pad.triangle": ("Triangle", "Triangle"),
}

# The grid, in card pixels from the card's centre.
CARD_W, CARD_H = 1040, 700
LABEL_W = 180
CELL_W, CELL_H, CELL_GAP, GROUP_GAP = 78, 36, 6, 18
RESET_W = 84
CELL_END = 12
ROW_PITCH = 42
GROUP_W = PLACES * CELL_W + (PLACES - 1) * CELL_GAP
CONTENT_W = LABEL_W + 12 + GROUP_W + CELL_GAP + GROUP_GAP + GROUP_W + 12 + RESET_W
LEFT = -CONTENT_W / 2  # the grid stands in the middle of the card

def cell_x(column):
    """Centre of a place: four keys, four pad buttons, then the row's reset."""
    x0 = LEFT + LABEL_W + 12 + CELL_W / 2
    if column < PLACES:
        return x0 + column * (CELL_W + CELL_GAP)
    if column < 2 * PLACES:
        return x0 + GROUP_GAP + column * (CELL_W + CELL_GAP)
    return x0 + GROUP_GAP + (2 * PLACES - 1) * (CELL_W + CELL_GAP) + CELL_W / 2 + 12 + RESET_W / 2

def group_centre(first):
    return (cell_x(first) + cell_x(first + PLACES - 1)) / 2

def place(name, x, y, w, label="", size=17):
    """One place of a row: a frame the pointer can hit and a label the code writes."""
    # short corners (draw_options_art.py): a place is small, and its name needs the width
    frame = image(ART + "control_place.svg", sliced=True, raycast=True)
    frame["Image"]["border"] = [CELL_END] * 4
    return {"name": name, "rect": rect(x, y, w, CELL_H),
            "components": [frame],
            "children": [{"name": "Label", "rect": rect(stretch=True), "components": [text(label, size)]}]}

def action_row(name, y):
    cells = [place("Key%d" % i, cell_x(i), 0, CELL_W) for i in range(PLACES)]
    cells += [place("Pad%d" % i, cell_x(PLACES + i), 0, CELL_W) for i in range(PLACES)]
    cells.append(place("Reset", cell_x(2 * PLACES), 0, RESET_W, TEXTS["reset"], 15))
    return {"name": name, "rect": rect(0, y, CARD_W, CELL_H),
            "children": [{"name": "Label", "rect": rect(LEFT + LABEL_W / 2, 0, LABEL_W, CELL_H),
                          "components": [text("", 19, INK, "MiddleLeft")]}] + cells}

def button(name, label, x, y, w, h, size=22):
    return {"name": name, "rect": rect(x, y, w, h),
            "components": [image(ART + "menu_button.svg", sliced=True, raycast=True)],
            "children": [{"name": "Label", "rect": rect(stretch=True), "components": [text(label, size)]}]}

def heading(name, label, x, y, w, size=20, align="MiddleCenter", style="Bold"):
    return {"name": name, "rect": rect(x, y, w, round(size * 1.6)), "components": [text(label, size, INK, align, style)]}

def question_object(card_path):
    """The question over the card: what the control does now, and swap, replace or cancel."""
    answers = [("Swap", TEXTS["swap"], -200), ("Replace", TEXTS["replace"], 0), ("Cancel", TEXTS["cancel"], 200)]
    card = {"name": "Card", "rect": rect(0, 0, 660, 230), "components": [image(ART + "menu_panel.svg", sliced=True)],
            "children": [{"name": "Text", "rect": rect(0, 42, 580, 100), "components": [text("", 24)]},
                         selection("Selection", 200, -58, 180, 52, kite=False)]
            + [button(n, l, x, -58, 180, 52) for n, l, x in answers]}
    return {"name": "Question", "active": False, "rect": rect(stretch=True),
            "components": [image(ART + "menu_dim.svg", raycast=True)], "children": [card]}, \
        [card_path + "Question/Card/" + n for n, _, _ in answers]

def controls_panel(path, localizer):
    """The panel, hidden until the options panel's Controls row opens it. `path`: where it stands in the scene;
    `localizer`: the object whose localizer answers for the texts the code writes."""
    T = TEXTS
    top = CARD_H / 2
    rows, y, children = [], top - 128, []
    children.append(heading("Title", T["title"], 0, top - 40, 400, 34))
    children.append(heading("Keyboard", T["keyboard"], group_centre(0), top - 84, 4 * CELL_W))
    children.append(heading("Gamepad", T["gamepad"], group_centre(PLACES), top - 84, 4 * CELL_W))
    section = None
    for name, sec in ROWS:
        if sec != section:
            section = sec
            children.append(heading(sec.capitalize(), T[sec], LEFT + 150, y, 300, 18, "MiddleLeft", "Italic"))
            y -= 32
        children.append(action_row(name, y))
        rows.append(name)
        y -= ROW_PITCH
    bottom_y = y - 14
    children.append(button("ResetAll", T["reset_all"], group_centre(0), bottom_y, 260, 46))
    children.append(button("Back", T["back"], group_centre(PLACES), bottom_y, 260, 46))
    children.append({"name": "Message", "rect": rect(0, bottom_y - 54, CARD_W - 80, 52),
                     "components": [text("", 19)]})
    card_path = path + "/Card/"
    # The question stands over the whole screen, beside the card rather than in it.
    question, answers = question_object(path + "/")
    card = {"name": "Card", "rect": rect(0, 0, CARD_W, CARD_H),
            "components": [image(ART + "menu_panel.svg", sliced=True)],
            # the highlight starts on the first place, where the code puts it too
            "children": [selection("Selection", cell_x(0), top - 128 - 32, CELL_W, CELL_H, kite=False)] + children}
    fields = {"rows": [card_path + r for r in rows], "resetAllButton": card_path + "ResetAll",
              "backButton": card_path + "Back", "message": card_path + "Message",
              "question": path + "/Question", "questionText": path + "/Question/Card/Text",
              "questionButtons": answers,
              "questionSelection": path + "/Question/Card/Selection",
              "currentSelectionImage": card_path + "Selection", "selectionImageSpeed": 12, "localizer": localizer}
    return {"name": path.split("/")[-1], "active": False, "rect": rect(stretch=True),
            "components": [image(ART + "menu_dim.svg", raycast=True), {"ControlsPanel": fields}],
            "children": [card, question]}

CONTROLS_COMPONENTS = {"ControlsPanel"}
