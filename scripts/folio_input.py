"""Seeded random input scripts for folio's --input (one event per line: FRAME EVENT ARGS...), shared by
scripts/soak and scripts/killtest."""

KEYS = ["space", "enter", "escape", "backspace", "left", "right", "up", "down", "tab", "a", "s", "d", "w", "1"]
ADVANCE_KEYS = ["space", "right", "enter"]
PAD_BUTTONS = ["south", "east", "west", "north", "dpad_left", "dpad_right", "dpad_up", "dpad_down", "start", "select"]
SIZES = [(1, 1), (2, 3), (4096, 4096), (4096, 1), (1, 4096), (1280, 720), (1920, 1080), (1024, 768), (800, 1280)]


class Script:
    """Random input for one session: keys, clicks, wheel, touches, pad buttons, sticks, pads connected
    and removed, tilt, resizes, the menu key hammered."""

    def __init__(self, rng, frames, quit_at_end):
        self.rng, self.lines, self.size = rng, [], (1280, 720)
        held_pads = set()
        f = 1
        while f <= frames:
            r = rng.random()
            w, h = self.size
            if r < 0.20:  # the reader's own way on: advance
                k = rng.choice(ADVANCE_KEYS)
                self.add(f, f"key down {k}")
                self.add(f + 1, f"key up {k}")
            elif r < 0.27:  # a click somewhere
                x, y = rng.uniform(0, w), rng.uniform(0, h)
                b = rng.choice(["left", "left", "left", "right", "middle"])
                self.add(f, f"mouse move {x:.1f} {y:.1f}")
                self.add(f, f"mouse down {b}")
                self.add(f + rng.randint(0, 3), f"mouse up {b}")
            elif r < 0.30:
                self.add(f, f"wheel {rng.uniform(-3, 3):.2f} {rng.uniform(-5, 5):.2f}")
            elif r < 0.35:  # a swipe or a tap
                t = rng.randint(0, 9)
                x, y = rng.uniform(0, w), rng.uniform(0, h)
                self.add(f, f"touch begin {t} {x:.1f} {y:.1f}")
                n = rng.randint(0, 6)
                for i in range(1, n + 1):
                    x, y = x + rng.uniform(-200, 200), y + rng.uniform(-60, 60)
                    self.add(f + i, f"touch {rng.choice(['move', 'stationary'])} {t} {x:.1f} {y:.1f}")
                self.add(f + n + 1, f"touch {rng.choice(['end', 'end', 'cancel'])} {t} {x:.1f} {y:.1f}")
            elif r < 0.42:
                k = rng.choice(KEYS)
                self.add(f, f"key {rng.choice(['down', 'up'])} {k}")
            elif r < 0.49:
                b = rng.choice(PAD_BUTTONS)
                self.add(f, f"pad down {b}")
                self.add(f + rng.randint(1, 10), f"pad up {b}")
            elif r < 0.54:
                self.add(f, f"pad stick {rng.choice(['left', 'right'])} {rng.uniform(-1, 1):.3f} {rng.uniform(-1, 1):.3f}")
            elif r < 0.56:
                self.add(f, f"axis {rng.choice(['Horizontal', 'Vertical'])} {rng.uniform(-1, 1):.3f}")
            elif r < 0.58:
                p = rng.randint(0, 3)
                if p in held_pads:
                    self.add(f, f"pad removed {p}")
                    held_pads.discard(p)
                else:
                    self.add(f, f"pad connected {p}")
                    held_pads.add(p)
            elif r < 0.62:
                self.add(f, f"{rng.choice(['accel', 'gyro'])} {rng.uniform(-2, 2):.3f} {rng.uniform(-2, 2):.3f} "
                            f"{rng.uniform(-2, 2):.3f}")
            elif r < 0.625:  # a resize; huge screens come back soon (software GL draws them slowly)
                size = rng.choice(SIZES) if rng.random() < 0.6 else (rng.randint(1, 4096), rng.randint(1, 4096))
                self.add(f, f"resize {size[0]} {size[1]}")
                self.size = size
                if size[0] * size[1] > 1920 * 1080:
                    back = rng.choice(SIZES[5:])
                    self.add(f + rng.randint(1, 4), f"resize {back[0]} {back[1]}")
                    self.size = back
            elif r < 0.635:  # the menu key hammered
                key = rng.choice(["escape", "escape", "pad"])
                for i in range(rng.randint(3, 20)):
                    if key == "pad":
                        self.add(f + i, "pad down start" if i % 2 == 0 else "pad up start")
                    else:
                        self.add(f + i, f"key {'down' if i % 2 == 0 else 'up'} escape")
            f += rng.choice([1, 1, 2, 3, 5, 8])
        if quit_at_end:
            self.add(frames, "quit")

    def add(self, frame, event):
        self.lines.append((frame, event))

    def text(self):
        self.lines.sort(key=lambda l: l[0])
        return "".join(f"{f} {e}\n" for f, e in self.lines)
