#!/usr/bin/env python3
"""Draws the options panels' pictures as SVG into content/art/menu: the slider's track, fill and handle, the
check box with its tick, and the Controls panel's small frame for one key or button. Same palette and ink line as the menus (draw_menu_art.py).
Run: python3 content/tools/draw_options_art.py"""
import os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import draw_menu_art as art  # noqa: E402

def options_art():
    INK, GOLD, CREAM, RED = art.INK, art.GOLD, art.CREAM, art.RED
    # The slider's groove and the gold that fills it up to the value (nine-slice sources, round ends).
    art.save("slider_track.svg", 48, 24,
             '<rect x="2" y="2" width="44" height="20" rx="10" fill="%s" opacity="0.25" stroke="%s" stroke-width="3"/>'
             % (INK, INK))
    art.save("slider_fill.svg", 48, 24, '<rect x="2" y="2" width="44" height="20" rx="10" fill="%s" %s/>'
             % (GOLD, art.LINE.replace('stroke-width="4"', 'stroke-width="3"')))
    # The handle: a red bead with a cream glint.
    art.save("slider_handle.svg", 48, 48,
             '<circle cx="24" cy="24" r="19" fill="%s" %s/><circle cx="18" cy="17" r="5" fill="%s" opacity="0.8"/>'
             % (RED, art.LINE, CREAM))
    # The check box and the tick shown in it while a switch is on.
    art.save("check_box.svg", 48, 48, '<rect x="4" y="4" width="40" height="40" rx="10" fill="%s" %s/>'
             % (CREAM, art.LINE))
    art.save("check_mark.svg", 48, 48,
             '<path d="M11,25 L21,35 L38,12" fill="none" stroke="%s" stroke-width="7" stroke-linecap="round" '
             'stroke-linejoin="round"/>' % RED)

    # One place of the Controls panel: the button frame's cream and ink with short corners (a nine-slice source,
    # corners 12 px), so a key's name has the width of a small place.
    art.save("control_place.svg", 48, 48, '<rect x="3" y="3" width="42" height="42" rx="10" fill="%s" %s/>'
             % (CREAM, art.LINE.replace('stroke-width="4"', 'stroke-width="3"')))

if __name__ == "__main__":
    os.makedirs(art.OUT, exist_ok=True)
    options_art()
    print("wrote", art.OUT)
