#!/usr/bin/env python3
"""Writes scenes/MainMenu.yaml from menu_content.py (build_scene.py runs it too, and writes the locale files).
Run: python3 content/tools/build_menus.py content"""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from menu_content import UI_COMPONENTS, main_menu_scene  # noqa: E402
from scene_yaml import to_yaml  # noqa: E402
from options_content import OPTIONS_COMPONENTS, add_to_main_menu  # noqa: E402
from localize_ui import localize, language_object  # noqa: E402
from flow_content import FLOW_COMPONENTS, fade_object  # noqa: E402
from sound_content import menu_music  # noqa: E402
from reader_panels import READER_PANEL_COMPONENTS, bookmarks_panel  # noqa: E402

MENU_FADE = 0.35   # seconds

def main_menu_with_fade():
    """The main menu fades in and out like every scene: its fade on top, and the menu leaves through it."""
    scene = main_menu_scene()
    for o in scene["objects"]:
        for c in o.get("components", []):
            if "UiManager" in c:
                c["UiManager"]["fade"] = "Fade"
                c["UiManager"]["BookmarksPanel"] = "Canvas/Bookmarks"
        # the bookmarks over the menu, opened from its row
        if o["name"] == "Canvas":
            o["children"].append(bookmarks_panel("Canvas/Bookmarks"))
    # The reader who opens the program reads the menu at once: its fade is short, in as it is out.
    scene["objects"].append(fade_object("Fade", MENU_FADE))
    return scene

ROOT = sys.argv[1] if len(sys.argv) > 1 else "content"

def write(root):
    out = os.path.join(root, "scenes", "MainMenu.yaml")
    scene = add_to_main_menu(main_menu_with_fade())
    # every text in the reader's language (localize_ui.py)
    localize(scene["objects"], "Language")
    scene["objects"].append(language_object())
    # The menu's music (content/tools/make_sounds.py): one soundtrack that lives on until the comic starts.
    scene["objects"].append(menu_music())
    text = ("# Kite Weather: the main menu. Written by content/tools/build_menus.py (texts in menu_content.py).\n"
            + to_yaml(scene, UI_COMPONENTS | FLOW_COMPONENTS | OPTIONS_COMPONENTS | READER_PANEL_COMPONENTS | {"SoundTrack", "LocalizedText", "Localizer"}) + "\n")
    open(out, "w").write(text)
    print("wrote", out, len(text), "bytes")

if __name__ == "__main__":
    write(ROOT)
