#!/usr/bin/env python3
"""Writes scenes/IntroScene.yaml, scenes/TheEnd.yaml and scenes/Credits.yaml from flow_content.py.
Run: python3 content/tools/build_flow_scenes.py content"""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flow_content import FLOW_COMPONENTS, intro_scene, the_end_scene, credits_scene  # noqa: E402
from menu_content import UI_COMPONENTS  # noqa: E402
from scene_yaml import to_yaml  # noqa: E402
from localize_ui import localize, language_object  # noqa: E402
from options_content import OPTIONS_COMPONENTS, with_window_resizer  # noqa: E402
from sound_content import intro_sound, the_end_sound, credits_sound  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else "content"
SCENES = [("IntroScene", intro_scene, intro_sound, "the intro before the first chapter"),
          ("TheEnd", the_end_scene, the_end_sound, "the closing titles"),
          ("Credits", credits_scene, credits_sound, "who made the comic and what the reader stands on")]

def write(root):
    for name, build, sound, what in SCENES:
        out = os.path.join(root, "scenes", name + ".yaml")
        scene = with_window_resizer(build())
        scene["objects"].extend(sound())  # sound_content.py
        localize(scene["objects"], "Language")
        scene["objects"].append(language_object())
        text = ("# Kite Weather: %s. Written by content/tools/build_flow_scenes.py (texts in flow_content.py).\n" % what
                + to_yaml(scene, UI_COMPONENTS | FLOW_COMPONENTS | OPTIONS_COMPONENTS | {"LocalizedText", "Localizer", "SoundTrack"}) + "\n")
        open(out, "w").write(text)
        print("wrote", out, len(text), "bytes")

if __name__ == "__main__":
    write(ROOT)
