"""The sound of both chapters, of the main menu and of the intro, titles and credits: audio tracks (continuous beds that fade with the steps),
an instrument sequencer (one-shot effects on their steps) and the menu soundtrack. The clips are made by
make_sounds.py into audio/. Beds loop their clips for as long as they last; every scene's sound fades with
its picture (the scene's FadeIn). Every sound of a chapter has a caption for readers who cannot hear it
(describe_content.SOUNDS), on each state that can start it."""

from describe_content import sound_key

def track(chapter, name, clip, steps, volumes, fade=2.0):
    """A bed that lasts the whole chapter: its clip loops (loopClip) from step 0 to the last step.
    volumes: {step: volume}, held until the next key; step 0 must be keyed. The track's range runs from its
    second state to its last, so a silent opener comes first and a closing state holds the last volume at
    the chapter's last step."""
    if 0 not in volumes:
        raise SystemExit("audio track %s: step 0 needs a volume" % name)
    keyed = dict(volumes)
    last = max(keyed)
    if last < steps - 1:
        keyed[steps - 1] = keyed[last]
    caption = sound_key(chapter, name)
    states = [{"id": "%s opener" % name, "instrumentScriptIndex": 0, "volume": 0}]
    script = []
    for s in range(steps):
        if s in keyed:
            cur = "%s %d" % (name, s)
            # any state the bed is heard in may be the one it starts with (a jump from the thumbnails)
            states.append(dict({"id": cur, "instrumentScriptIndex": s, "volume": keyed[s]},
                               **({"soundCaption": caption} if keyed[s] > 0 else {})))
            script.append("%d) %s" % (s, cur))
        else:
            script.append("Hold")
    return {"name": name.title() + " Track",
            "components": [{"AudioTrack": {"trackName": name, "doesLoop": True, "loopClip": True,
                                           "clip": "audio/%s.ogg" % clip, "fadeTime": fade, "states": states,
                                           "stateScript": script}}]}

def bed(name, clip, volume):
    """A looping ambience for a scene outside the chapters: an effect (master x effects), faded with the
    scene's picture."""
    return {"name": name, "components": [{"AudioSource": {"clip": "audio/%s.ogg" % clip, "loop": True,
                                                         "playOnAwake": True, "volume": volume,
                                                         "mixGroup": "Effects"}}]}

def menu_music():
    """The menu theme: one soundtrack that lives on until the comic starts, at master x the music setting (the
    source's own volume is only where it starts, for its first frame)."""
    return {"name": "Music",
            "components": [{"AudioSource": {"clip": "audio/menu_theme.ogg", "loop": True, "playOnAwake": True,
                                            "volume": 0.6}},
                           {"SoundTrack": {"audioSource": "Music"}}]}

def intro_sound():
    """Under the intro's paragraphs: the harbour at dusk."""
    return [bed("Sea Bed", "sea_loop", 0.45), bed("Wind Bed", "wind_loop", 0.2)]

def the_end_sound():
    """Under the closing titles: the morning the comic ends in."""
    return [bed("Dawn Bed", "dawn_loop", 0.6), bed("Sea Bed", "sea_loop", 0.3)]

def credits_sound():
    """The credits after the comic bring the menu theme back (it carries on into the main menu); from the
    main menu's own credits button the theme already playing goes on and this one leaves at once."""
    return [menu_music()]

def instruments(chapter, steps, table):
    """table: [(name, clip, loop, {step: volume})]: one state per step for each instrument; the steps it sounds
    at carry its sound caption."""
    out = []
    for name, clip, loop, vols in table:
        caption = sound_key(chapter, name)
        out.append({"name": name, "doesLoop": loop, "clip": "audio/%s.ogg" % clip,
                    "states": [dict({"id": "%s %d" % (name, s), "instrumentScriptIndex": s, "volume": vols.get(s, 0)},
                                    **({"soundCaption": caption} if vols.get(s, 0) > 0 else {}))
                               for s in range(steps)]})
    return {"name": "Sequencer", "components": [{"FolioSequencer": {"instruments": out}}]}

def triggers(table):
    return {"name": "Animation Sequencer",
            "components": [{"AnimationSequencer": {"triggers": [
                {"target": target, "triggerName": name, "timelineStep": step, "direction": direction}
                for target, name, step, direction in table]}}]}

def chapter_one_sound():
    steps, CH = 20, "c1"
    return [track(CH, "sea", "sea_loop", steps, {0: 0.55, 7: 0.8, 11: 0.5, 14: 0.65}),
            track(CH, "wind", "wind_loop", steps, {0: 0.25, 4: 0.5, 5: 0.9, 7: 0.6, 11: 0.3, 14: 0.15}),
            instruments(CH, steps, [("gulls", "gulls", False, {5: 0.8, 9: 0.4}),
                                ("snap", "snap", False, {6: 1.0}),
                                ("lamp", "lamp_on", False, {12: 0.7}),
                                ("oars", "oars", False, {18: 0.8})])]

def chapter_two_sound():
    steps, CH = 20, "c2"
    return [track(CH, "sea", "sea_loop", steps, {0: 0.7, 4: 0.35, 13: 0.6, 16: 0.45}),
            track(CH, "night", "night_loop", steps, {0: 0.5, 13: 0.0}),
            track(CH, "dawn", "dawn_loop", steps, {0: 0.0, 13: 0.6, 19: 0.8}),
            instruments(CH, steps, [("oars", "oars", False, {0: 0.8, 1: 0.8}),
                                ("creak", "creak", False, {3: 0.8, 4: 0.6}),
                                ("gull", "gulls", False, {10: 1.0}),
                                ("lamp", "lamp_on", False, {14: 0.6}),
                                ("wind", "wind_gust", False, {13: 0.8, 15: 0.9})]),
            triggers([("Page 2/Keeper Art/Gull", "TakeOff", 10, "ForwardOnly"), ("Page 2/Keeper Art/Gull", "Land", 9, "BackwardOnly"),
                      ("Page 3/Lamp Art/Lamp Beam", "Sweep", 14, "BothDirections")])]
