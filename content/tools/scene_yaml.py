"""Writes scene trees as the scene files do: block style for objects, children and components, flow style (JSON)
for small values and states."""
import json

def to_yaml(v, components, indent=0):
    """Block style for objects and lists of objects; flow style (JSON) for small values and states. `components`:
    the component names whose field mappings are written in block style."""
    pad = "  " * indent
    if isinstance(v, dict):
        lines = []
        for k, x in v.items():
            if isinstance(x, dict) and not x:
                lines.append("%s%s: {}" % (pad, k))
            elif isinstance(x, (dict, list)) and k in ("objects", "children", "components") or (isinstance(x, dict) and k in components):
                lines.append("%s%s:" % (pad, k))
                lines.append(to_yaml(x, components, indent + 1))
            elif isinstance(x, list) and x and isinstance(x[0], dict) and k not in ("comicPages",):
                lines.append("%s%s:" % (pad, k))
                for item in x:
                    lines.append("%s  - %s" % (pad, json.dumps(item)))
            else:
                lines.append("%s%s: %s" % (pad, k, json.dumps(x)))
        return "\n".join(lines)
    if isinstance(v, list):
        lines = []
        for item in v:
            sub = to_yaml(item, components, indent + 1)
            lines.append("%s- %s" % (pad, sub.lstrip()))
        return "\n".join(lines)
    return pad + json.dumps(v)
