"""The sound of both chapters and of the main menu: audio tracks (continuous beds that fade with the steps),
an instrument sequencer (one-shot effects on their steps) and the menu soundtrack. The clips are made by
make_sounds.py into audio/."""

def track(name, clip, steps, volumes, loop=True, fade=2.0):
    """volumes: {step: volume} (held until the next); the first state is keyed at step 0."""
    states, script, cur = [], [], None
    for s in range(steps):
        if s in volumes:
            cur = "%s %d" % (name, s)
            states.append({"id": cur, "instrumentScriptIndex": s, "volume": volumes[s]})
            script.append("%d) %s" % (s, cur))
        else:
            script.append("Hold")
    if len(states) < 2:
        raise SystemExit("audio track %s needs at least two states" % name)
    return {"name": name.title() + " Track",
            "components": [{"AudioTrack": {"trackName": name, "doesLoop": loop, "clip": "audio/%s.ogg" % clip,
                                           "fadeTime": fade, "states": states, "stateScript": script}}]}

def instruments(steps, table):
    """table: [(name, clip, loop, {step: volume})]: one state per step for each instrument."""
    out = []
    for name, clip, loop, vols in table:
        out.append({"name": name, "doesLoop": loop, "clip": "audio/%s.ogg" % clip,
                    "states": [{"id": "%s %d" % (name, s), "instrumentScriptIndex": s, "volume": vols.get(s, 0)}
                               for s in range(steps)]})
    return {"name": "Sequencer", "components": [{"FolioSequencer": {"instruments": out}}]}

def triggers(table):
    return {"name": "Animation Sequencer",
            "components": [{"AnimationSequencer": {"triggers": [
                {"target": target, "triggerName": name, "timelineStep": step, "direction": direction}
                for target, name, step, direction in table]}}]}

def chapter_one_sound():
    steps = 20
    return [track("sea", "sea_loop", steps, {0: 0.55, 7: 0.8, 11: 0.5, 14: 0.65}),
            track("wind", "wind_loop", steps, {0: 0.25, 4: 0.5, 5: 0.9, 7: 0.6, 11: 0.3, 14: 0.15}),
            instruments(steps, [("gulls", "gulls", False, {5: 0.8, 9: 0.4}),
                                ("snap", "snap", False, {6: 1.0}),
                                ("lamp", "lamp_on", False, {12: 0.7}),
                                ("oars", "oars", False, {18: 0.8})])]

def chapter_two_sound():
    steps = 20
    return [track("sea", "sea_loop", steps, {0: 0.7, 4: 0.35, 13: 0.6, 16: 0.45}),
            track("night", "night_loop", steps, {0: 0.5, 13: 0.0}),
            track("dawn", "dawn_loop", steps, {0: 0.0, 13: 0.6, 19: 0.8}),
            instruments(steps, [("oars", "oars", False, {0: 0.8, 1: 0.8}),
                                ("creak", "creak", False, {3: 0.8, 4: 0.6}),
                                ("gull", "gulls", False, {10: 1.0}),
                                ("lamp", "lamp_on", False, {14: 0.6}),
                                ("wind", "wind_gust", False, {13: 0.8, 15: 0.9})]),
            triggers([("Page 2/Keeper Art/Gull", "TakeOff", 10, "ForwardOnly"), ("Page 2/Keeper Art/Gull", "Land", 9, "BackwardOnly"),
                      ("Page 3/Lamp Art/Lamp Beam", "Sweep", 14, "BothDirections")])]
