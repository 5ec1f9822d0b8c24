#!/usr/bin/env python3
"""The engine layer's modules, lowest first. A module may include its own headers and those of the modules
below it; an include of one above it is named and fails the check (the build keeps the layers apart, this
keeps the modules inside the engine layer apart).

    python3 tests/cmake/scripts/module_order.py src/platform"""
import os
import re
import sys

ORDER = [
    ["base", "data"],                          # logging, time, paths inside a folder; JSON, Base64, UTF-8
    ["core"],                                  # objects, components, scenes, the frame
    ["reflect"],                               # field tables, loading values, copying objects
    ["system"],                                # files, preferences, display, device, application
    ["input"],
    ["audio", "content", "anim"],              # sound; content files and the images they name; animation
    ["speech"],                                # the reader's voice, played through audio
    ["render"],                                # the device, textures, cameras, drawing
    ["window", "ui"],
]
RANK = {m: i for i, group in enumerate(ORDER) for m in group}
INCLUDE = re.compile(r'^\s*#include "platform/([a-z]+)/', re.M)


def main(root):
    faults = []
    for folder, _, files in os.walk(root):
        rel = os.path.relpath(folder, root).split(os.sep)
        if rel[0] == ".":
            continue  # the layer's own registration sees every module
        module = rel[0]
        if module not in RANK:
            faults.append(f"{folder}: module '{module}' has no place in the order")
            continue
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                for used in INCLUDE.findall(f.read()):
                    if used not in RANK:
                        faults.append(f"{path}: includes unknown module '{used}'")
                    elif RANK[used] > RANK[module]:
                        faults.append(f"{path}: '{module}' includes '{used}', which sits above it")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} includes against the module order" if faults else "ok")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src/platform"))
