"""The backlog and the bookmarks panels as scene objects: the backlog over each chapter, the bookmarks over each
chapter and over the main menu. The code fills their rows (src/app/menus/BacklogPanel.cpp, BookmarksPanel.cpp);
the words here are the panels' own, in English, and localize_ui.py gives them their French. Canvas pixels of the
1280 x 720 reference screen, y up, as in menu_content.py."""
from menu_content import INK, rect, image, text, selection

ART = "art/menu/"
CARD_W, CARD_H = 1000, 640
ROW_W = 900

READER_PANEL_TEXTS = {
    "backlog": "Backlog",
    "search": "Search",
    "no_lines": "No lines to show",
    "backlog_hint": "Type to search \u00b7 Up and down to choose \u00b7 Enter goes back to that beat \u00b7 Escape closes",
    "bookmarks": "Bookmarks",
    "no_bookmarks": "No bookmarks yet",
    "add": "Add here",
    "open": "Open",
    "rename": "Rename",
    "delete": "Delete",
    "back": "Back",
    "bookmarks_hint": "Enter opens \u00b7 N adds \u00b7 R renames \u00b7 X deletes \u00b7 Escape goes back",
}

def code_text(size, color=INK, align="MiddleLeft", style="Normal"):
    """A text the code writes (a line, a name, a count, a note): its LocalizedText has no key, so a note the code
    writes as one of the reader's own texts (src/app/menus/ShellTexts.h) shows in the reader's language."""
    return text("", size, color, align, style)

def small_button(name, label, x, y, w, h, target, handler):
    return {"name": name, "rect": rect(x, y, w, h),
            "components": [image(ART + "menu_button.svg", sliced=True, raycast=True),
                           {"Button": {"onClick": [{"target": target, "handler": handler}]}}],
            "children": [{"name": "Label", "rect": rect(stretch=True), "components": [text(label, 22)]}]}

def empty_note(words, y):
    """Shown in place of the rows when there are none (its own box: the rows' frames are hidden then)."""
    return {"name": "Empty", "active": False, "rect": rect(0, y, 600, 60),
            "children": [{"name": "Note", "rect": rect(stretch=True),
                          "components": [text(words, 26, INK, "MiddleCenter", "Italic")]}]}

def card(children):
    return {"name": "Card", "rect": rect(0, 0, CARD_W, CARD_H),
            "components": [image(ART + "menu_panel.svg", sliced=True)], "children": children}

def backlog_panel(path="Menu/Backlog"):
    T = READER_PANEL_TEXTS
    cp = path + "/Content/Card/"
    rows = [{"name": "Row %d" % (i + 1), "rect": rect(0, 150 - 62 * i, ROW_W, 56),
             "components": [image(ART + "menu_button.svg", sliced=True, raycast=True), {"Button": {}}],
             "children": [{"name": "Line", "rect": rect(0, 0, ROW_W - 64, 52), "components": [code_text(21)]}]}
             for i in range(7)]
    search = {"name": "Search", "rect": rect(0, 222, ROW_W, 48),
              "components": [image(ART + "menu_button.svg", sliced=True)],
              "children": [{"name": "Label", "rect": rect(-340, 0, 170, 44),
                            "components": [text(T["search"], 22, INK, "MiddleLeft", "Bold")]},
                           {"name": "Field", "rect": rect(85, 0, 700, 44), "components": [code_text(22)]}]}
    children = [{"name": "Title", "rect": rect(0, 282, 500, 50),
                 "components": [text(T["backlog"], 34, INK, "MiddleCenter", "Bold")]},
                {"name": "Position", "rect": rect(310, 282, 300, 40), "components": [code_text(20, align="MiddleRight")]},
                search,
                selection("Selection", 0, 150, ROW_W, 56, kite=False)] + rows + [
                empty_note(T["no_lines"], -40),
                {"name": "Hint", "rect": rect(-90, -282, 740, 50),
                 "components": [text(T["backlog_hint"], 17, INK, "MiddleLeft")]},
                small_button("Back", T["back"], 370, -282, 160, 46, path, "BacklogPanel.Close")]
    return {"name": path.split("/")[-1], "rect": rect(stretch=True),
            "components": [{"BacklogPanel": {"buttons": [cp + r["name"] for r in rows],
                                             "currentSelectionImage": cp + "Selection",
                                             "ContentPanel": path + "/Content", "field": cp + "Search/Field",
                                             "emptyNote": cp + "Empty", "position": cp + "Position"}}],
            "children": [{"name": "Content", "active": False, "rect": rect(stretch=True),
                          "components": [image(ART + "menu_dim.svg", raycast=True)],
                          "children": [card(children)]}]}

def bookmarks_panel(path):
    T = READER_PANEL_TEXTS
    cp = path + "/Content/Card/"
    rows = [{"name": "Row %d" % (i + 1), "rect": rect(0, 188 - 108 * i, ROW_W, 100),
             "components": [image(ART + "menu_button.svg", sliced=True, raycast=True), {"Button": {}}],
             "children": [{"name": "Thumb", "rect": rect(-355, 0, 160, 90),
                           "components": [{"RawImage": {"raycastTarget": False}}]},
                          {"name": "Name", "rect": rect(95, 16, 640, 40), "components": [code_text(26)]},
                          {"name": "Detail", "rect": rect(95, -22, 640, 30), "components": [code_text(18)]}]}
            for i in range(4)]
    actions = [("Add", T["add"], "AddHere"), ("Open", T["open"], "OpenSelected"), ("Rename", T["rename"], "RenameSelected"),
               ("Delete", T["delete"], "DeleteSelected"), ("Back", T["back"], "Close")]
    buttons = [small_button(n, l, -370 + 185 * i, -246, 170, 46, path, "BookmarksPanel." + h)
               for i, (n, l, h) in enumerate(actions)]
    children = [{"name": "Title", "rect": rect(0, 282, 500, 50),
                 "components": [text(T["bookmarks"], 34, INK, "MiddleCenter", "Bold")]},
                {"name": "Position", "rect": rect(310, 282, 300, 40), "components": [code_text(20, align="MiddleRight")]},
                selection("Selection", 0, 188, ROW_W, 100, kite=False)] + rows + [
                empty_note(T["no_bookmarks"], 80),
                {"name": "Note", "rect": rect(0, -196, 800, 34), "components": [code_text(20, align="MiddleCenter", style="Italic")]}
                ] + buttons + [
                {"name": "Hint", "rect": rect(0, -292, 900, 30),
                 "components": [text(T["bookmarks_hint"], 17, INK, "MiddleCenter")]}]
    return {"name": path.split("/")[-1], "rect": rect(stretch=True),
            "components": [{"BookmarksPanel": {"buttons": [cp + r["name"] for r in rows],
                                               "currentSelectionImage": cp + "Selection",
                                               "ContentPanel": path + "/Content", "emptyNote": cp + "Empty",
                                               "position": cp + "Position", "note": cp + "Note",
                                               "addButton": cp + "Add"}}],
            "children": [{"name": "Content", "active": False, "rect": rect(stretch=True),
                          "components": [image(ART + "menu_dim.svg", raycast=True)],
                          "children": [card(children)]}]}

def backlog_events(path="Menu/Backlog"):
    """The Player map's ways into the backlog while reading."""
    return [{"action": "Player/Backlog", "target": path, "handler": "BacklogPanel.OpenWhileReading"},
            {"action": "Player/BacklogWheel", "target": path, "handler": "BacklogPanel.WheelWhileReading"}]

READER_PANEL_COMPONENTS = {"BacklogPanel", "BookmarksPanel", "RawImage"}
